// GramWriter: the output helpers of the grammar compiler gramcomp.
//
// The compiler's reader (tools/gramcomp) parses the grammar text and writes the tables;
// these helpers own everything else it produces:
//   * the generated C text goes through WRITE/WRITEI, symbol names inside identifiers
//     through WRITEX, the grammar number text G through WGNum;
//   * the node records of the rules: every code list "[s o c, s o c, ...]" of a rule is
//     collected by UpdateCCode/UpdateCodes and handed over with UpdateRCs once the rule
//     is entered; UpdateRCs writes the rule's records to the codes file and keeps its
//     slot (R_AppsPlace); WR_DECLARATIONS and WR_Codes write the slot arrays;
//   * the numbers after "##" (R_W_ProbsI) become the array IVTheProbOfG, written at the
//     end of input.
// The generated names and the codes-file layout are described in GrammarTables.h,
// CodesFile.h and docs/compiled-grammar.md.
//
// State lives in one record (Writer()); ResetGramWriter puts it back to its start.
// Bad codes and probabilities end the process through Fatal with a message that names
// the input line (Writer().line, when the reader sets it).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "CodesFile.h"
#include "GrammarTables.h"
#include "RulesQ.h"
#include "vartok.h"

namespace vartok::gramwriter {

struct WriterState {
  FILE* out = nullptr;    // the generated text; null means standard output
  FILE* codes = nullptr;  // the codes file (not written while null)
  std::string codes_name;
  std::string gnum = "0";                       // G, the grammar number in names
  const symsets::Prods* productions = nullptr;  // the compiler's rule store
  const int* line = nullptr;                    // current input line, for messages

  std::vector<std::string> code_numbers;  // the numbers of the code being read
  std::vector<NodeRecord> rule_codes;     // the codes of the rule being read
  std::vector<R_AppsPlace> slots[4];      // per kind: T, U, B, Eps
  int64_t records = 0;                    // node records written to the codes file
  int64_t max_subtree = -1;               // the largest subtree code written
  std::vector<double> probs;              // the numbers read, in input order
};

WriterState& Writer();
void ResetGramWriter();

// Codes of the current rule closed so far; the reader hands it to UpdateRCs and resets it.
extern int CCodes;

// Appends to the generated text.
void WRITE(std::string_view text);
void WRITEI(long long value);  // decimal
// Appends the identifier form of a symbol name (FormX).
void WRITEX(const char* name);
// Appends G.
void WGNum();

// The identifier form of a name: letters and digits stand for themselves, every other
// byte is "_" and one letter ("_" _U, "-" _M, "%" _P, "^" _C, "@" _A, others _X and two
// hex digits), and the form ends with "_".  Distinct names give distinct forms, and no
// form is another form followed by "COUNT", so L and L "COUNT" never meet.
std::string FormX(const char* name);

// 1 when the name is a terminal: it carries an underscore.
int TerminalSym(const char* name);

// Called once before reading: a fresh probability list, no codes, no slots.
void CrWord_Hash();
// Called once after the terminal section: empty code lists and slot arrays.
void InitCLists();

// end 0: one number token (optional signs, digits, ".", digits, optional "e", a sign and
// digits) joins the probabilities.  end 1: writes IVTheProbOfG with its size
// IVTheProbOfSizeG, and warns on standard error when a subtree code written to the codes
// file has no probability.
void R_W_ProbsI(const char* text, int end);
// The value of a number token: as many "-" as make it negative, "." alone is 0.
double ProbOfNumberToken(const char* text);

// One number of the code being read (a run of digits).
void UpdateCCode(const char* text);
// Closes the code being read: three numbers become one node record of the rule and
// CCodes grows by one.  A code without numbers (an empty list, a trailing comma) is
// ignored.
void UpdateCodes();
// The rule `num` of compiler kind `kind` (1 U, 2 B, 3 T, 5 Eps) is finished with `count`
// codes.  When the rule was entered into the rule store, its records go to the codes
// file (roots first, then the others, each part sorted by CompareNodeCodes) and its slot
// is kept; otherwise (a rule error) the codes are dropped.
void UpdateRCs(int num, int kind, int count);

// The declarations after the tables: the slot record and IVCodesSizeG.
void WR_DECLARATIONS();
// The slot arrays IVT_R_AppsG, IVU_R_AppsG, IVB_R_AppsG, IVEps_R_AppsG.
void WR_Codes();

}  // namespace vartok::gramwriter
