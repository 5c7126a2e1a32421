/*
 * Answers questions about the active grammar and turns a sentence into terminal codes. A lookup
 * usually goes from a name to a code by binary search, from the code to a record in one of three
 * nonterminal arrays, from the record to its list of rule numbers of one kind, and from a number
 * to the rule record. Bad codes, names or null records pass down this chain as null or -1, so the
 * list loops simply run zero times. Two pieces of state are shared: grammar.G_Array, the current
 * array that several lookups switch, and core.ERROR, which terminal lookups raise. Tagging must
 * come before the unknown-word step, which works on the codes it leaves.
 */
#include "DefsGrammar.h"

#include <cstdlib>
#include <cstring>

#include "Primitives.h"

namespace vartok {

int _glob_allow_unk4all = 1;

namespace {

constexpr const char* kNoSymbol = "---";
constexpr const char* kUnknownTerminal = "xxxunknown_";
constexpr double kUnknownWordProb = -10.0;

// Any other selector gives null, which NT_Ptr_Of answers with a null record while leaving the
// current array as it was.
NTStruct* ArrayOf(int which) {
  switch (which) {
    case 1:
      return grammar.NTArray;
    case 2:
      return grammar.Rhs1Array;
    case 3:
      return grammar.Rhs2Array;
    default:
      return nullptr;
  }
}

// Binary search by strcmp over `count` records whose name `name_of` gives.
template <class Record, class NameOf>
int Search(const Record* records, int count, const char* name, NameOf name_of) {
  // strcmp needs two real strings, so a null name counts as not found. An empty table needs no
  // test of its own: hi starts at -1 and the loop is skipped.
  if (!records || !name) return -1;
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    // Adding half the gap to lo keeps the value within int, where lo + hi could overflow.
    int mid = lo + (hi - lo) / 2;
    // The records must be sorted in strcmp's byte order. With NP, S, S-SBJ, VP and the name VP,
    // mid goes 1, 2, 3 and the answer is 3.
    int c = std::strcmp(name_of(records[mid]), name);
    if (c == 0) return mid;
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// Being noreturn, this lets the searches carry on below the call knowing that the kind is not
// terminal.
[[noreturn]] void NoTermRules() {
  Fatal(stderr, "Err: In DefsGrammar, this function expects no term rules\n");
}

// The head decides the layout: one ending in a newline puts the rule on its own line, otherwise
// the rule follows on the same line. Null names are replaced by "---" because %s must not receive
// null, and the second symbol is written for binary rules only.
void RuleWarning(const char* head, const char* lhs, const char* rhs1, const char* rhs2, int kind) {
  FILE* out = TraceOut();
  std::fprintf(out, "%s%s-->%s ", head, lhs ? lhs : kNoSymbol, rhs1 ? rhs1 : kNoSymbol);
  if (kind == kBinaryRule) std::fputs(rhs2 ? rhs2 : kNoSymbol, out);
  std::fputs("\n", out);
}

// Null equals nothing, not even another null, so a code for which Name or TName gives null cannot
// match a missing argument.
bool SameName(const char* a, const char* b) {
  return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

// The current array changes on every call, even for -1 or a bad code. After a lookup in Rhs1Array,
// a call to Name in between makes NT_Ptr_OfI read NTArray instead.
const char* Name(int code) {
  grammar.G_Array = grammar.NTArray;
  if (code == -1) return kNoSymbol;
  if (code < 0 || code >= grammar.NonTSize) return nullptr;
  return grammar.NTArray[code].NT;
}

const char* TName(int code) {
  if (code == -1) return kNoSymbol;
  if (code < 0 || code >= grammar.TermsSize) return nullptr;
  return grammar.TermsArray[code].Term;
}

int NT_NUM_Of(const char* name) {
  return Search(grammar.NTArray, grammar.NonTSize, name, [](const NTStruct& r) { return r.NT; });
}

int T_NUM_Of(const char* word) {
  int code = Search(grammar.TermsArray, grammar.TermsSize, word,
                    [](const TermStruct& r) { return r.Term; });
  // The flag is raised here but not lowered on success, so a caller that wants to test it must
  // clear it first.
  if (code < 0) core.ERROR = 1;
  return code;
}

NTStruct* NT_Ptr_Of(int code, int array) {
  NTStruct* records = ArrayOf(array);
  // The switch happens before the code is checked, so an out-of-range code returns null and still
  // changes the current array.
  if (records) grammar.G_Array = records;
  if (!records || code < 0 || code >= grammar.NonTSize) return nullptr;
  return &records[code];
}

// The result depends on whichever call last set the current array, so fetch the record before
// calling anything that may switch it.
NTStruct* NT_Ptr_OfI(int code) {
  if (!grammar.G_Array || code < 0 || code >= grammar.NonTSize) return nullptr;
  return &grammar.G_Array[code];
}

const char* NT_Name_Of(const NTStruct* record) {
  return record ? record->NT : nullptr;
}

const char* Term_Name_Of(const TermStruct* record) {
  return record ? record->Term : nullptr;
}

TermStruct* Term_Ptr_Of(int code) {
  if (code < 0 || code >= grammar.TermsSize) return nullptr;
  return &grammar.TermsArray[code];
}

RDomain* T_Rules_Of(const TermStruct* record) {
  return record ? record->TRules : nullptr;
}

int T_R_Count_Of(const TermStruct* record) {
  return record ? record->TCount : -1;
}

// The list carries no length or end mark; its length is R_Count_Of for the same record and kind.
// Records from Rhs1Array list the rules in which the symbol comes first on the right side, not
// those it heads.
RDomain* Rules_Of(const NTStruct* record, int kind) {
  if (!record) return nullptr;
  switch (kind) {
    case kUnaryRule:
      return record->URules;
    case kBinaryRule:
      return record->BRules;
    case kTermRule:
      return record->TRules;
    case kEpsRule:
      return record->EpsRules;
    default:
      return nullptr;
  }
}

// The -1 for a null record or bad kind makes loops of the form k < count run zero times, which
// spares callers a null test on the list.
int R_Count_Of(const NTStruct* record, int kind) {
  if (!record) return -1;
  switch (kind) {
    case kUnaryRule:
      return record->UCount;
    case kBinaryRule:
      return record->BCount;
    case kTermRule:
      return record->TCount;
    case kEpsRule:
      return record->EpsCount;
    default:
      return -1;
  }
}

// Numbers run separately within each kind, so unary rule 0 and binary rule 0 are different rules
// and a number means nothing without its kind.
RuleStruct* RulePtr_Of(int number, int kind) {
  int size = 0;
  RuleStruct* rules = grammar.RulesOf(kind, &size);
  if (!rules || number < 0 || number >= size) return nullptr;
  return &rules[number];
}

int LHS_Of(const RuleStruct* rule) {
  return rule ? rule->lhs : -1;
}
int RHS1_Of(const RuleStruct* rule) {
  return rule ? rule->rhs1 : -1;
}
int RHS2_Of(const RuleStruct* rule) {
  return rule ? rule->rhs2 : -1;
}
int LHS_OfR(int number, int kind) {
  return LHS_Of(RulePtr_Of(number, kind));
}
int RHS1_OfR(int number, int kind) {
  return RHS1_Of(RulePtr_Of(number, kind));
}
int RHS2_OfR(int number, int kind) {
  return RHS2_Of(RulePtr_Of(number, kind));
}

// Walks the left side's list of the kind and returns the first match. A unary search ignores rhs2,
// so any value may be passed there.
int RuleNumOfNT(int lhs, int rhs1, int rhs2, int kind) {
  if (kind == kTermRule) NoTermRules();
  const NTStruct* record = NT_Ptr_Of(lhs, 1);
  const RDomain* rules = Rules_Of(record, kind);
  int count = R_Count_Of(record, kind);
  for (int k = 0; k < count; ++k) {
    // An epsilon rule has no right side to compare, so the first on the list is the answer
    // whatever rhs1 and rhs2 hold.
    if (kind == kEpsRule) return rules[k];
    const RuleStruct* rule = RulePtr_Of(rules[k], kind);
    if (rule->rhs1 == rhs1 && (kind == kUnaryRule || rule->rhs2 == rhs2)) return rules[k];
  }
  return -1;
}

int RuleNumOfT(int nt, int t) {
  const NTStruct* record = NT_Ptr_Of(nt, 1);
  const RDomain* rules = Rules_Of(record, kTermRule);
  int count = R_Count_Of(record, kTermRule);
  for (int k = 0; k < count; ++k) {
    // In a terminal rule rhs1 is a terminal code, so it must be compared with t and not with a
    // nonterminal code.
    if (grammar.TRules[rules[k]].rhs1 == t) return rules[k];
  }
  return -1;
}

// The left nonterminal is found by name, then its rules of the kind are compared by the
// names of their right-side symbols.  A left side that does not exist is reported like a
// rule that does not exist (a warning and -1), so that callers translating rules between
// grammars give their own message; only a kind outside 1..4 ends the process.
int RNumOfNT_ByLHS(const char* lhs, const char* rhs1, const char* rhs2, int kind) {
  if (kind == kTermRule) NoTermRules();
  if (kind < kUnaryRule || kind > kEpsRule) Fatal(stderr, "Err: in DefsG... count < 0\n");
  int code = NT_NUM_Of(lhs);
  const NTStruct* record = NT_Ptr_Of(code, 1);
  if (!record) {
    // The code is -1 here, so Name prints "---" in place of the name that was asked for.
    RuleWarning("Warning: RuleNumOf: There is a non-existing rule  ", Name(code), rhs1, rhs2, kind);
    return -1;
  }
  const RDomain* rules = Rules_Of(record, kind);
  int count = R_Count_Of(record, kind);
  for (int k = 0; k < count; ++k) {
    if (kind == kEpsRule) return rules[k];
    const RuleStruct* rule = RulePtr_Of(rules[k], kind);
    if (SameName(Name(rule->rhs1), rhs1) &&
        (kind != kBinaryRule || SameName(Name(rule->rhs2), rhs2))) {
      return rules[k];
    }
  }
  RuleWarning("Warning: RuleNumOf: There is a non-existing rule\n", lhs, rhs1, rhs2, kind);
  return -1;
}

// Starts from the first right-side symbol in Rhs1Array and compares the left name. A warning is
// written only when that symbol does not exist; a list without a match gives -1 silently.
int RNumOfNT_ByRHS1(const char* lhs, const char* rhs1, const char* rhs2, int kind) {
  if (kind == kTermRule) NoTermRules();
  const NTStruct* record = NT_Ptr_Of(NT_NUM_Of(rhs1), 2);
  if (!record) {
    RuleWarning("Warning: RuleNumOf: There is a non-existing rule\n", lhs, rhs1, rhs2, kind);
    return -1;
  }
  const RDomain* rules = Rules_Of(record, kind);
  int count = R_Count_Of(record, kind);
  for (int k = 0; k < count; ++k) {
    const RuleStruct* rule = RulePtr_Of(rules[k], kind);
    if (!rule) continue;
    // Name makes NTArray current on each pass. The search is unaffected because the record and its
    // list were fetched before the loop.
    if (SameName(Name(rule->lhs), lhs) &&
        (kind != kBinaryRule || SameName(Name(rule->rhs2), rhs2))) {
      return rules[k];
    }
  }
  return -1;
}

// Words are compared through TName instead of being looked up with T_NUM_Of, so an absent word
// leaves core.ERROR alone.
int RNumOfT(const char* nt, const char* word) {
  const NTStruct* record = NT_Ptr_Of(NT_NUM_Of(nt), 1);
  const RDomain* rules = Rules_Of(record, kTermRule);
  int count = R_Count_Of(record, kTermRule);
  for (int k = 0; k < count; ++k) {
    if (SameName(TName(grammar.TRules[rules[k]].rhs1), word)) return rules[k];
  }
  return -1;
}

void MapOn_Rules_Of(const NTStruct* record, int kind, const std::function<void(int)>& fn) {
  const RDomain* rules = Rules_Of(record, kind);
  int count = R_Count_Of(record, kind);
  for (int k = 0; k < count; ++k) fn(rules[k]);
}

// The fields are read directly here, so the null test that Rules_Of and R_Count_Of provide
// elsewhere has to be made first.
void TMapOn_Rules_Of(const TermStruct* record, const std::function<void(int)>& fn) {
  if (!record) return;
  for (int k = 0; k < record->TCount; ++k) fn(record->TRules[k]);
}

void MapOnAllNonterminals(const std::function<void(NTStruct*, int)>& fn) {
  // Set before the first call so that fn can use NT_Ptr_OfI, as long as fn does not switch arrays
  // itself.
  grammar.G_Array = grammar.NTArray;
  for (int code = 0; code < grammar.NonTSize; ++code) fn(&grammar.NTArray[code], code);
}

void Map_On_All_Terminals(const std::function<void(const char*)>& fn) {
  for (int code = 0; code < grammar.TermsSize; ++code) fn(grammar.TermsArray[code].Term);
}

void WRDot(int position, int dot, FILE* stream) {
  if (position == dot) std::fputc('*', stream);
}

const char* GetUnknownSym() {
  return kUnknownTerminal;
}

// One pass counts the words and a second fills the array, so codes[k] belongs to the k-th word of
// the list. The other tagging functions rely on that pairing.
int* TagSentence(Word* sentence) {
  int n = 0;
  for (Word* w = sentence; w; w = w->next) ++n;
  if (n == 0) return nullptr;
  int* codes = static_cast<int*>(MultAlloc(n, sizeof(int)));
  int k = 0;
  for (Word* w = sentence; w; w = w->next, ++k) {
    codes[k] = T_NUM_Of(w->text);
    if (codes[k] < 0) {
      core.ERROR = 1;
      // T_NUM_Of has already raised core.ERROR; this second flag tells the caller that the cause
      // was an unknown word.
      core.ErIsUnknownW = 1;
      w->unknown = 1;
    }
  }
  return codes;
}

int* TagUnknownWs(Word* sentence, int* codes) {
  core.ERROR = 0;
  if (!codes) return nullptr;
  int k = 0;
  for (Word* w = sentence; w; w = w->next, ++k) {
    if (codes[k] != -1) continue;
    // When the grammar lacks this terminal the lookup fails for each unknown word, and the codes
    // stay -1.
    int unknown = T_NUM_Of(kUnknownTerminal);
    if (unknown >= 0) {
      codes[k] = unknown;
      UpdateProb(w, kUnknownWordProb);
      core.ERROR = 0;
    } else {
      std::fprintf(stderr, "Cannot find words %s and %s\n", w->text, kUnknownTerminal);
      core.ERROR = 1;
    }
    std::fprintf(stderr, "working with %s for (%s)\n", kUnknownTerminal, w->text);
  }
  return codes;
}

// Call this before TagUnknownWs, which overwrites the -1 entries that it looks for.
void PrintUnknownWs(Word* sentence, const int* codes) {
  if (!codes) return;
  int k = 0;
  for (Word* w = sentence; w; w = w->next, ++k) {
    if (codes[k] == -1) std::fprintf(TraceOut(), "%s\n", w->text);
  }
}

}  // namespace vartok
