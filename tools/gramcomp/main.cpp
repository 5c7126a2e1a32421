// gramcomp: compiles a context-free grammar text into C tables and a codes file.
//
// Grammar text: the nonterminals, ";", the terminals, ";", the rules each ended by ";",
// then "#".  A rule is a left side and zero, one (unary or terminal rule) or two (binary
// rule) right-side symbols, optionally followed by code lists "[s o c, s o c]" that give
// the node records of the rule; the numbers after "##" are the log10 probabilities of the
// subtrees, by subtree code.  Terminals carry an underscore ("john_").
//
// The generated C text (standard output or -o) grows as the input is read:
//
//   header        #ifndef IVGrammarNumber ... char CodeBINNameG[] = ".CodesList.binN";
//                 char ChPlBINNameG[] = ".ChildPlace.binN";
//   after the nonterminals   #define IVStartNonterminalG c, #define IVNonTSizeG n
//   after the terminals      #define IVTermsSizeG n
//   at "#"        the rule counts IV{T,U,B,Eps}GRSize, the rule arrays IV{Eps,T,U,B}GRules
//                 ("\n" before every rule whose running count is a multiple of 9), the
//                 rule lists of every nonterminal in each role and of every terminal
//                 ("\n" after every ninth number), IVNTArrayG, IVRhs1ArrayG, IVRhs2ArrayG,
//                 IVTermsArrayG, then the slot arrays IV{T,U,B,Eps}_R_AppsG
//   at the end    IVTheProbOfG, the probabilities after "##"
//
// Symbol codes are positions in the name-sorted (strcmp) sets; rules are numbered per
// kind in input order.  G is the grammar number (0 to 2), N the -N argument text (empty
// for grammar 0).  The record types are in toolkit/GrammarTables.h; the full description
// of the text and of the codes file is docs/compiled-grammar.md.
#include "main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CodesFile.h"
#include "GramWriter.h"
#include "NT_Sets.h"
#include "Primitives.h"
#include "RulesQ.h"
#include "SafeFile.h"
#include "vartok.h"

extern FILE* yyin;
extern int yylineno;
int yylex();
void yyrestart(FILE* input);

namespace vartok::gramcomp {

using namespace symsets;
using namespace gramwriter;

int AnalyseR(const char* symbol);
int UpDateAll();
void ENTERrule();

namespace {

// Rule kinds of the compiler.
constexpr int kUnary = 1, kBinary = 2, kTerm = 3, kEps = 5;

// The current rule.
struct CRuleRec {
  int kind;
  int left, first, second;  // codes, -1 when absent
  NT_Elem* left_pos;        // set elements of the left side (Nonterminals), the first
  NT_Elem* rhs1_pos;        // right-side symbol (Rhs1Nons), the second (Rhs2Nons) and
  NT_Elem* rhs2_pos;        // the terminal (Terminals)
  NT_Elem* term_pos;
  int num;
};

NT_Set* Nonterminals = nullptr;
NT_Set* Terminals = nullptr;
NT_Set* Rhs1Nons = nullptr;
NT_Set* Rhs2Nons = nullptr;
NT_Set* CurrentSet = nullptr;  // the unsorted set of the section being read
Prods* Productions = nullptr;

CRuleRec CRule;
int CRside = 0;
std::string CU_LHS, CU_RHS1, CU_RHS2;
int NError = 1;
bool HashSeen = false;
bool StartSeen = false;
std::string StartNont;

int GrammarNum = 0;
std::string GrammarArg;  // the text of -N
std::string CODESFNAME;

// Running counts of the generated text's line breaks.
long RulesWritten = 0;
long NumbersWritten = 0;

constexpr const char* kHelp =
    "Usage: gramcomp [-i grammarfile] [-o outputfile] [-N number] [grammarfile [outputfile]]\n"
    "\n"
    "Compiles a grammar text (standard input by default) into C tables (standard output\n"
    "by default) and writes the node records of the rules to the codes file\n"
    "\".CodesList.bin\" in the working directory, followed by the -N text for a grammar\n"
    "number above 0.  Run chplace afterwards for the child-place file.  Both outputs\n"
    "replace the old files only when the whole run succeeded; a run that fails (status\n"
    "1, one message) leaves them as they were.\n"
    "\n"
    "  -i FILE    the grammar text\n"
    "  -o FILE    the C text\n"
    "  -N NUMBER  the grammar number, 0 to 2; every generated name carries it\n"
    "\n"
    "Grammar text: nonterminals ; terminals ; rules, each ended by ; then #\n"
    "  S NP VP ; john_ ; S NP VP [0 1 0, 7 1 2] ; NP john_ [0 2 0] ; #\n"
    "A rule is a left side with none, one or two right-side symbols and optional code\n"
    "lists of node records (subtree code, own code, open-children code).  The numbers\n"
    "after \"##\" are the log10 probabilities of the subtrees, by subtree code.\n"
    "The tables are described in docs/compiled-grammar.md.\n";

void USAGE() {
  std::fputs("Options: -i <inputfile>\n", stdout);
  std::fputs("Options: -o <outputfile>\n", stdout);
  std::fputs("Options: -N #    # is the grammar number\n", stdout);
}

// The code of a name in a sorted set, or -1.
int CodeIn(const NT_Set* set, const std::string& name) {
  if (!set || !set->array) return -1;
  return SeekArray(name.c_str(), set->array, set->count);
}

void CRInit() {
  CRule = CRuleRec{kBinary, -1, -1, -1, nullptr, nullptr, nullptr, nullptr, -1};
}

// ---- the generated text ------------------------------------------------------------

void WriteHeader() {
  WRITE("#ifndef IVGrammarNumber\n");
  WRITE("#define IVGrammarNumber  ");
  WGNum();
  WRITE("\n");
  WRITE("#endif\n");
  WRITE("/*defines the names of the binary code files for the parser */\n");
  std::string n = GrammarNum > 0 ? GrammarArg : std::string();
  std::string quoted;
  for (char c : n) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  WRITE("char CodeBINName");
  WGNum();
  WRITE("[] = \".CodesList.bin" + quoted + "\";\n");
  WRITE("char ChPlBINName");
  WGNum();
  WRITE("[] = \".ChildPlace.bin" + quoted + "\";\n");
  WRITE("/*-----------------------------------*/\n");
}

void WriteNonTDecs() {
  WRITE("#define IVStartNonterminal");
  WGNum();
  WRITE(" ");
  WRITEI(CodeIn(Nonterminals, StartNont));
  WRITE("\n");
  WRITE("#define ");
  WRITE("IVNonTSize");
  WGNum();
  WRITE(" ");
  WRITEI(SetSize(Nonterminals));
  WRITE("\n");
  WRITE("/* enum ");
  WRITE("Nonterminals");
  WRITE("  */\n");
}

void WriteTermDecs() {
  WRITE("#define ");
  WRITE("IVTermsSize");
  WGNum();
  WRITE(" ");
  WRITEI(SetSize(Terminals));
  WRITE("\n");
  WRITE("/* enum ");
  WRITE("Terminals");
  WRITE("  */\n");
}

// The rule array of one kind.
void WriteRuleArray(const char* k, int kind) {
  if (ProdsSize(Productions, kind) == 0) {
    WRITE("struct RuleStruct  *IV");
    WRITE(k);
    WGNum();
    WRITE("Rules = NULL;\n");
    return;
  }
  WRITE("struct RuleStruct IV");
  WRITE(k);
  WGNum();
  WRITE("Rules[IV");
  WRITE(k);
  WGNum();
  WRITE("RSize");
  WRITE("] = {");
  MapProds(Productions, kind, [](int, int left, int first, int second, ProdUnit* next) {
    if (RulesWritten % 9 == 0) WRITE("\n");
    ++RulesWritten;
    WRITE("{");
    WRITEI(left);
    WRITE(",");
    WRITEI(first);
    WRITE(",");
    WRITEI(second);
    WRITE("}");
    if (next) WRITE(", ");
  });
  WRITE("};\n");
}

// L = prefix kind G X(name), the name of one rule list.
void WriteListName(const char* prefix, const char* k, const char* name) {
  WRITE(prefix);
  WRITE(k);
  WGNum();
  WRITEX(name);
}

// The rule list of one symbol in one role for one kind.
void WriteRuleList(const char* prefix, const char* k, int kind, const NT_Elem* elem) {
  int count = RulesSize(elem->rules, kind);
  WRITE("#define ");
  WriteListName(prefix, k, elem->key);
  WRITE("COUNT ");
  if (count == 0) {
    WRITE("0");
    WRITE("\n");
    WRITE("#define ");
    WriteListName(prefix, k, elem->key);
    WRITE("  NULL\n");
    return;
  }
  WRITEI(count);
  WRITE("\n");
  WRITE("RDomain ");
  WriteListName(prefix, k, elem->key);
  WRITE("[");
  WriteListName(prefix, k, elem->key);
  WRITE("COUNT");
  WRITE("]");
  WRITE(" =  {");
  MapRules(elem->rules, kind, [](int num, RuleUnit* next) {
    WRITEI(num);
    if (next) WRITE(", ");
    if (++NumbersWritten % 9 == 0) WRITE("\n");
  });
  WRITE("};\n");
}

struct KindName {
  const char* k;
  int kind;
};
constexpr KindName kListKinds[4] = {{"T", kTerm}, {"U", kUnary}, {"B", kBinary}, {"Eps", kEps}};

// The lists and the array of the nonterminals in one role.
void WriteNTArray(const NT_Set* set, const char* prefix, const char* array_name) {
  for (int i = 0; i < set->count; ++i) {
    for (const KindName& kn : kListKinds) WriteRuleList(prefix, kn.k, kn.kind, set->array[i]);
  }
  WRITE("struct NTStruct IV");
  WRITE(array_name);
  WGNum();
  WRITE("[IVNonTSize");
  WGNum();
  WRITE("] = {\n");
  for (int i = 0; i < set->count; ++i) {
    const char* name = set->array[i]->key;
    if (i > 0) WRITE(",\n ");
    WRITE("{\"");
    WRITE(name);
    WRITE("\",");
    for (int j = 0; j < 4; ++j) {
      if (j > 0) WRITE(", ");
      WriteListName(prefix, kListKinds[j].k, name);
      WRITE(", ");
      WriteListName(prefix, kListKinds[j].k, name);
      WRITE("COUNT");
    }
    WRITE(", ");
    PRB(0.0);  // into the generated text: the trace output is the output while writing
    WRITE("}");
  }
  WRITE("\n}; /* End of ");
  WRITE(array_name);
  WRITE(" */\n");
}

void WriteTermsArray() {
  WRITE("/* TermsArray ****/\n");
  WRITE("/* struct TermStruct {\n");
  WRITE("char *Term;\n");
  WRITE("RDomain *TRules;\n");
  WRITE("RDomain TCount;\n");
  WRITE("};\n */\n");
  for (int i = 0; i < Terminals->count; ++i) WriteRuleList("_", "T", kTerm, Terminals->array[i]);
  WRITE("struct TermStruct IVTermsArray");
  WGNum();
  WRITE("[IVTermsSize");
  WGNum();
  WRITE("] = {\n");
  for (int i = 0; i < Terminals->count; ++i) {
    const char* word = Terminals->array[i]->key;
    if (i > 0) WRITE(",\n ");
    WRITE("{\"");
    WRITE(word);
    WRITE("\",");
    WriteListName("_", "T", word);
    WRITE(", ");
    WriteListName("_", "T", word);
    WRITE("COUNT");
    WRITE("}");
  }
  WRITE("\n}; /* End of TermsArray */\n");
}

// Everything written at "#".
void WriteTables() {
  FILE* out = Writer().out ? Writer().out : stdout;
  FILE* trace = TraceOut();
  SetTraceOut(out);

  WRITE("/* struct RuleStruct {\n");
  WRITE("       NTDomain lhs; \n");
  WRITE("       TDomain rhs1; \n");
  WRITE("       NTDomain rhs2; \n");
  WRITE("};\n */");
  WRITE("/** ** *** *****/\n");
  for (const KindName& kn : kListKinds) {
    WRITE("#define IV");
    WRITE(kn.k);
    WGNum();
    WRITE("RSize  ");
    WRITEI(ProdsSize(Productions, kn.kind));
    WRITE("\n");
  }
  WRITE("/********** Now write all rules **********/\n");
  WRITE("/** Eps Rules **/\n");
  WriteRuleArray("Eps", kEps);
  WRITE("/** Term Rules **/\n");
  WriteRuleArray("T", kTerm);
  WRITE("/** Unary Rules **/\n");
  WriteRuleArray("U", kUnary);
  WRITE("/** Binary Rules **/\n");
  WriteRuleArray("B", kBinary);
  WRITE("\n/** The nonterminals arrays ***/\n");

  WRITE("/* struct NTStruct {\n");
  WRITE("        char *NT;\n");
  WRITE("        RDomain *TRules;\n");
  WRITE("        RDomain TCount;\n");
  WRITE("        RDomain *URules;\n");
  WRITE("        RDomain UCount;\n");
  WRITE("        RDomain *BRules;\n");
  WRITE("        RDomain BCount;\n");
  WRITE("        RDomain *EpsRules;\n");
  WRITE("        RDomain EpsCount;\n");
  WRITE("};*/\n");
  WriteNTArray(Nonterminals, "_", "NTArray");
  WriteNTArray(Rhs1Nons, "_Rhs1", "Rhs1Array");
  WriteNTArray(Rhs2Nons, "_Rhs2", "Rhs2Array");
  WriteTermsArray();

  WR_DECLARATIONS();
  WR_Codes();
  std::fflush(out);
  SetTraceOut(trace == stdout ? nullptr : trace);
}

// ---- reading ---------------------------------------------------------------------

// The end of a section or of a rule.
void TN_Decs() {
  switch (StateOfReading) {
    case 0:
      if (SetSize(CurrentSet) == 0) Fatal(stderr, "Err: a grammar without non-terminals !\n");
      OrderSet(CurrentSet);
      Nonterminals = CurrentSet;
      WriteNonTDecs();
      std::fflush(Writer().out ? Writer().out : stdout);
      Rhs1Nons = AssignSet(Nonterminals);
      Rhs2Nons = AssignSet(Nonterminals);
      std::fputs("finished with non-terminals...\n", stderr);
      CurrentSet = CreateSet();
      StateOfReading = 1;
      break;
    case 1:
      if (SetSize(CurrentSet) == 0) Fatal(stderr, "Err: a grammar without terminals !\n");
      OrderSet(CurrentSet);
      Terminals = CurrentSet;
      CurrentSet = nullptr;
      WriteTermDecs();
      std::fputs("finished with terminals...\n", stderr);
      std::fflush(Writer().out ? Writer().out : stdout);
      StateOfReading = 2;
      CRInit();
      InitCLists();
      break;
    case 2:
      NError = UpDateAll();
      UpdateRCs(CRule.num, CRule.kind, CCodes);
      CCodes = 0;
      CRInit();
      CRside = 0;
      break;
    case 3:
      std::fputs("Err: (;) appeared amid codes\n", TraceOut());
      break;
    default:
      break;
  }
}

}  // namespace

// Enters the current rule into the rule store and the symbols' rule queues.
void ENTERrule() {
  const int kind = CRule.kind;
  const int second = (kind == kBinary) ? CRule.second : -1;
  const int first = (kind == kEps) ? -1 : CRule.first;
  Productions = EnProd(Productions, FillProd(CRule.num, CRule.left, first, second), kind);
  UpdateData(CRule.num, CU_LHS.c_str(), Nonterminals, kind, CRule.left);
  if (kind == kTerm) UpdateData(CRule.num, CU_RHS1.c_str(), Terminals, kind, CRule.first);
  if (kind == kUnary || kind == kBinary) {
    UpdateData(CRule.num, CU_RHS1.c_str(), Rhs1Nons, kind, CRule.first);
  }
  if (kind == kBinary) UpdateData(CRule.num, CU_RHS2.c_str(), Rhs2Nons, kind, CRule.second);
}

// One symbol of a rule; the result becomes NError.
int AnalyseR(const char* symbol) {
  switch (CRside) {
    case 0: {
      CRInit();
      CU_LHS = symbol;
      CU_RHS1.clear();
      CU_RHS2.clear();
      int code = CodeIn(Nonterminals, CU_LHS);
      if (code < 0) {
        std::fputs("\n Error: %5: unknown symbol ", stderr);
        std::fputs(symbol, stderr);
        std::fputs("\n", stderr);
        return 0;
      }
      CRule.left = code;
      CRule.left_pos = Nonterminals->array[code];
      CRule.kind = kEps;
      CRside = 1;
      return 1;
    }
    case 1: {
      CU_RHS1 = symbol;
      int code = TerminalSym(symbol) ? CodeIn(Terminals, CU_RHS1) : -1;
      if (code >= 0) {
        CRule.first = code;
        CRule.term_pos = Terminals->array[code];
        CRule.kind = kTerm;
        CRside = 3;
        return 1;
      }
      code = CodeIn(Nonterminals, CU_RHS1);
      if (code >= 0) {
        CRule.first = code;
        CRule.rhs1_pos = Rhs1Nons->array[code];
        CRule.kind = kUnary;
        CRside = 2;
        return 1;
      }
      std::fprintf(stdout,
                   "6:Error: unknown symbol %s, (possibly missing underscores in terminals)\n"
                   "  -- \n",
                   symbol);
      return 0;
    }
    case 2: {
      CU_RHS2 = symbol;
      int code = CodeIn(Nonterminals, CU_RHS2);
      if (code < 0) {
        std::fputs("7:Err: unknown symbol\n", stderr);
        return 0;
      }
      CRule.second = code;
      CRule.rhs2_pos = Rhs2Nons->array[code];
      CRule.kind = kBinary;
      CRside = 3;
      return 1;
    }
    case 3:
      Fatal(stderr, "8:Err: rule soort: TOO LONG  %s-->%s %s %s \n", CU_LHS.c_str(),
            CU_RHS1.c_str(), CU_RHS2.c_str(), symbol);
    default:
      std::fputs("9:Err: rule soort\n", stderr);
      return 0;
  }
}

// The end of a rule: checks its shape and enters it; the result becomes NError.
int UpDateAll() {
  CRule.num = ProdsSize(Productions, CRule.kind);
  const int kind = CRule.kind;
  if (CRside == 0) {
    std::fputs("1:Rule too short\n", stdout);
    return 0;
  }
  if ((CRside == 1 && kind == kEps) || (CRside == 2 && kind == kUnary) ||
      (CRside == 3 && (kind == kBinary || kind == kTerm))) {
    ENTERrule();
    return 1;
  }
  if (CRside == 1 || CRside == 2) {
    std::fputs("2:Err: Smg is wrong\n", stdout);
    return 0;
  }
  if (CRside == 3) {
    std::fputs("3:smg is wrong\n", stdout);
    return 0;
  }
  std::fputs("4:smg is wrong here\n", stdout);
  return 0;
}

// ---- token actions -----------------------------------------------------------------

void DoNumber(const char* text) {
  R_W_ProbsI(text, 0);
}

void DoSymbol(const char* text) {
  if (NError != 1 || HashSeen) return;
  switch (StateOfReading) {
    case 0:
    case 1:
      CurrentSet = AddNotSorted(text, CurrentSet);
      if (!StartSeen) {
        StartSeen = true;
        StartNont = text;
      }
      break;
    case 2:
      NError = AnalyseR(text);
      break;
    case 3:
      UpdateCCode(text);
      break;
    default:
      break;
  }
}

void DoHash() {
  if (HashSeen) return;
  HashSeen = true;
  if (StateOfReading < 2) {
    Fatal(stderr, "Err: \"#\" before the end of the %s section\n",
          StateOfReading == 0 ? "nonterminal" : "terminal");
  }
  WriteTables();
}

void DoComma() {
  if (StateOfReading == 3) {
    UpdateCodes();
  } else {
    std::fputs("ERR\n", stdout);
  }
}

void DoSemicolon() {
  if (NError == 1 && !HashSeen) TN_Decs();
}

void DoOpenCodes() {
  if (StateOfReading != 2) Fatal(stderr, "ERR: codes are only for rules\n");
  StateOfReading = 3;
}

void DoCloseCodes() {
  if (StateOfReading != 3) Fatal(stderr, "ERR: There were no codes yet\n");
  UpdateCodes();
  StateOfReading = 2;
}

void DoOther(char c) {
  std::fputc(c, stdout);
}

}  // namespace vartok::gramcomp

namespace vartok::gramcomp {

void ResetRun() {
  // The run's symbol sets and rule store are released here, so that runs in one process
  // do not pile them up.  Between the end of a section and the start of the next,
  // CurrentSet may be the very set that Nonterminals or Terminals names.
  if (CurrentSet != Nonterminals && CurrentSet != Terminals) symsets::FreeSet(CurrentSet);
  symsets::FreeSet(Nonterminals);
  symsets::FreeSet(Terminals);
  symsets::FreeSet(Rhs1Nons);
  symsets::FreeSet(Rhs2Nons);
  symsets::FreeProds(Productions);
  Nonterminals = Terminals = Rhs1Nons = Rhs2Nons = CurrentSet = nullptr;
  Productions = nullptr;
  symsets::TermArray = symsets::NonTArray = nullptr;
  CRInit();
  CRside = 0;
  CU_LHS.clear();
  CU_RHS1.clear();
  CU_RHS2.clear();
  NError = 1;
  HashSeen = StartSeen = false;
  StartNont.clear();
  GrammarNum = 0;
  GrammarArg.clear();
  CODESFNAME.clear();
  RulesWritten = NumbersWritten = 0;
  symsets::StateOfReading = 0;
  gramwriter::ResetGramWriter();
  yylineno = 1;
  if (yyin && yyin != stdin) std::fclose(yyin);
  yyin = nullptr;
  optind = 1;
}

}  // namespace vartok::gramcomp

int vartok::gramcomp::Run(int argc, char** argv) {
  using namespace vartok;
  using namespace vartok::gramcomp;
  using vartok::gramwriter::Writer;

  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }

  // The files are opened once the whole command line is read, so that an output is
  // never opened (and emptied) before it is known not to be the grammar file.
  const char* input_name = nullptr;
  const char* output_name = nullptr;
  int opt;
  while ((opt = getopt(argc, argv, "i:o:N:")) != -1) {
    switch (opt) {
      case 'i':
        input_name = optarg;
        break;
      case 'o':
        output_name = optarg;
        break;
      case 'N':
        GrammarNum = std::atoi(optarg);
        GrammarArg = optarg;
        break;
      default:
        USAGE();
        return 1;
    }
  }
  if (argc - optind > 2) {
    USAGE();
    return 1;
  }
  if (optind < argc && !input_name) input_name = argv[optind];
  if (optind + 1 < argc && !output_name) output_name = argv[optind + 1];

  // The whole command line is checked before any output is opened: a run that
  // refuses its arguments leaves every file as it was.
  if (GrammarNum >= 3) Fatal(stderr, "Err: not legal ( -N<num>:  0<= <num> <= 2 )\n");
  if (GrammarNum < 0) Fatal(stderr, "Err: grammar number is not legal (choose > 0)\n");
  if (input_name) {
    // A grammar that cannot be read ends the run at once (a folder opens but
    // cannot be read).
    FILE* in = std::fopen(input_name, "r");
    struct stat st;
    if (!in || fstat(fileno(in), &st) != 0 || S_ISDIR(st.st_mode))
      Fatal(stderr, "Can't open %s\n", input_name);
    yyin = in;
  }
  if (!yyin) yyin = stdin;
  auto refuse_input = [](const std::string& name) {
    if (IsInputFile(yyin, name.c_str())) {
      Fatal(stderr, "Err: %s is the input file: not overwriting it\n", name.c_str());
    }
  };
  CODESFNAME = CodesFileName(GrammarNum, GrammarArg);
  if (output_name) refuse_input(output_name);
  refuse_input(CODESFNAME);

  // Both outputs are written beside their names and replace the old files only
  // when the whole run succeeded.
  fileio::SafeFile out_file(output_name ? output_name : "");
  if (output_name && !out_file.open()) Fatal(stderr, "Can't open %s\n", output_name);
  FILE* out = output_name ? out_file.stream() : stdout;
  fileio::SafeFile codes_file(CODESFNAME);
  if (!codes_file.open()) Fatal(stderr, "Can't open %s\n", CODESFNAME.c_str());

  if (!output_name) {
    static char out_buffer[1 << 20];
    std::setvbuf(out, out_buffer, _IOFBF, sizeof out_buffer);
  }
  auto& writer = Writer();
  writer.out = out;
  writer.gnum = std::to_string(GrammarNum);
  writer.line = &yylineno;
  WriteHeader();
  writer.codes = codes_file.stream();
  writer.codes_name = CODESFNAME;

  symsets::StateOfReading = 0;
  CurrentSet = symsets::CreateSet();
  Productions = symsets::CrProds();
  writer.productions = Productions;
  CrWord_Hash();
  CRInit();
  yyrestart(yyin);
  yylex();
  if (!HashSeen) {
    Fatal(stderr, "Err: the grammar text ends without \"#\"; no tables were written\n");
  }
  R_W_ProbsI(nullptr, 1);

  if (yyin != stdin) std::fclose(yyin);
  yyin = nullptr;
  if (!output_name && (std::fflush(stdout) != 0 || std::ferror(stdout)))
    Fatal(stderr, "Err: cannot write standard output\n");
  if (output_name && !out_file.finish()) Fatal(stderr, "Err: cannot write %s\n", output_name);
  if (!codes_file.finish()) Fatal(stderr, "Err: cannot write %s\n", CODESFNAME.c_str());
  if ((output_name && !out_file.commit()) || !codes_file.commit())
    Fatal(stderr, "Err: cannot write %s\n", output_name ? output_name : CODESFNAME.c_str());
  return 0;
}

#ifndef GRAMCOMP_NO_MAIN
int main(int argc, char** argv) {
  return vartok::gramcomp::Run(argc, argv);
}
#endif
