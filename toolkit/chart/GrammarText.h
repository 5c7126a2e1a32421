// GrammarText: a grammar's tables loaded at run time from the C text that gramcomp
// wrote (docs/compiled-grammar.md), so that a driver can use a grammar without
// compiling that text: the tables are the same arrays, value for value, that the
// compiler would build from it.
//
// The reader knows the forms gramcomp writes and nothing more: "#define NAME VALUE"
// lines (VALUE a number, NULL or absent), "#ifndef"/"#endif", comments, and
// declarations "TYPE NAME[DIM] = {...};", "TYPE *NAME = NULL;" and
// "char NAME[] = "...";" of the types char, RDomain, double and struct RuleStruct,
// NTStruct, TermStruct, R_AppsPlace.  Every table the parser reads must be present and
// of its declared size; probabilities come back bit for bit (strtod of the shortest
// round-trip text).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vartok.h"

namespace vartok {

class LoadedGrammar {
 public:
  // The tables, pointing into this object's storage (valid while it lives).
  const GrammarTablesRef& tables() const { return tables_; }
  int number() const { return number_; }

 private:
  friend class GrammarTextReader;
  GrammarTablesRef tables_;
  int number_ = -1;
  std::vector<RuleStruct> rules_[4];  // T, U, B, Eps
  std::vector<NTStruct> nts_[3];      // NTArray, Rhs1Array, Rhs2Array
  std::vector<TermStruct> terms_;
  std::vector<R_AppsPlace> slots_[4];  // T, U, B, Eps
  std::vector<double> probs_;
  std::vector<RDomain> lists_;  // every rule list, one after the other
  std::string names_;           // symbol names, each followed by a null byte
  std::string code_name_, place_name_;
};

// The grammar in the C text at `path`; null with a message ("FILE, line N: WHAT") in
// *error when the file cannot be read or is not a text that gramcomp wrote.
std::unique_ptr<LoadedGrammar> LoadGrammarText(const std::string& path, std::string* error);
// The same from a text in memory (`source` names it in messages).
std::unique_ptr<LoadedGrammar> ReadGrammarText(const char* text, std::size_t size,
                                               const std::string& source, std::string* error);

}  // namespace vartok
