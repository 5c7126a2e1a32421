/*
 * Head questions are answered from symbol names alone, while rule lookups and lexical sets read
 * the active grammar, which must be in place first. The item version of the head test fetches the
 * children's names, delegates to the name-only version and turns its undecided answer into a fatal
 * exit. Both set-filling searches scan all unary rules and store their hits through one function.
 */
#include "Lexicalization.h"

#include <string>

#include "DefsGrammar.h"
#include "UnknownWords.h"

namespace vartok {

namespace {
bool Has(std::string_view name, std::string_view part) {
  return name.find(part) != std::string_view::npos;
}
}  // namespace

int IsModifier(std::string_view name) {
  return Has(name, "-L@") || Has(name, "-R@") ? 1 : 0;
}

int NotModifier(std::string_view name) {
  return IsModifier(name) ? 0 : 1;
}

int ECNF_MARKED(std::string_view name) {
  // A modifier marker itself contains "@", so modifiers have to be excluded explicitly.
  return Has(name, "@") && !IsModifier(name) ? 1 : 0;
}

int THIS_HEAD_CH_ByNames(int kind, std::string_view first, std::string_view second, int k) {
  switch (kind) {
    case 1:
      // The child number is not looked at, so a unary rule answers 1 even for k = 2.
      return 1;
    case 2:
      break;
    default:
      return 0;
  }
  const bool m1 = IsModifier(first), m2 = IsModifier(second);
  if (m1 && m2) return 0;
  if (m1) return k == 2 ? 1 : 0;
  if (m2) return k == 1 ? 1 : 0;
  // With no modifiers, "NP" and "VP@" make child 1 the head, while "NP" and "VP" give -1 for
  // either k.
  if (!ECNF_MARKED(second)) return -1;
  return k == 1 ? 1 : 0;
}

int THIS_HEAD_CH(const Item* item, int k) {
  // The rule kind is tested before each lookup, so a right-side symbol is requested only where the
  // rule has one.
  const char* first =
      item->kind == kBinaryRule || item->kind == kUnaryRule ? Name(RHS1_OfItem(item)) : "";
  const char* second = item->kind == kBinaryRule ? Name(RHS2_OfItem(item)) : "";
  const int head = THIS_HEAD_CH_ByNames(item->kind, first, second, k);
  if (head >= 0) return head;
  const std::string lhs = Name(LHS_OfItem(item));
  std::fprintf(stderr, "err: what is head of  %s --> %s %s\n", lhs.c_str(), first, second);
  PItem(item);
  Fatal(stderr, "%s", "");
}

int LexicalRuleOf(int nonterminal, int terminal) {
  const std::string word = TName(terminal);
  if (word == "---") return -1;
  const std::string lhs = Name(nonterminal);
  // A terminal named "dog" is looked up as "xxxdog".
  return RNumOfT(lhs.c_str(), ("xxx" + word).c_str());
}

namespace {
// Every unary rule of the active grammar with its left and right side's names.
template <class F>
void ForEachUnaryRule(F&& fn) {
  MapOnAllNonterminals([&](NTStruct* record, int) {
    MapOn_Rules_Of(record, kUnaryRule, [&](int rule) {
      const std::string lhs = Name(LHS_OfR(rule, kUnaryRule));
      const std::string rhs = Name(RHS1_OfR(rule, kUnaryRule));
      fn(rule, lhs, rhs);
    });
  });
}
}  // namespace

void AddLexOnlyForThisPT(LexSetRecord* record, std::string_view tag) {
  ForEachUnaryRule([&](int rule, const std::string& lhs, const std::string&) {
    if (EX_INTERN_REP_OF_POSTAG(lhs) != tag) return;
    AddToLexSetOf(record, rule);
    // A search without a hit leaves the flag as it was, so a reused record can still show an
    // earlier success unless FreeLexof was called between.
    record->found = 1;
  });
}

void AddLexForPTandWord(LexSetRecord* record, std::string_view tag, std::string_view word) {
  ForEachUnaryRule([&](int rule, const std::string& lhs, const std::string& rhs) {
    if (EX_INTERN_REP_OF_POSTAG(lhs) == tag && EX_INTERN_REP_OF_WORD(rhs) == word) {
      AddToLexSetOf(record, rule);
    }
  });
}

void AddToLexSetOf(LexSetRecord* record, int rule) {
  // The set starts as null, so the returned pointer must be stored back or the first rule would be
  // lost.
  record->lexset = Enter_DinSet(record->lexset, rule);
}

void FreeLexof(LexSetRecord* record) {
  // Resetting the record after the release keeps lexset from pointing at freed memory and also
  // clears found.
  FreeDinSet(record->lexset);
  *record = LexSetRecord{};
}

int AddLexSet() {
  return 1;
}

int LexUnify() {
  return 1;
}

void InitUnificationFor() {}

}  // namespace vartok
