/*
 * Translates rule numbers from grammar 1 to grammar 2 by way of names: a rule is spelled out in
 * grammar 1, looked up by that spelling in grammar 2, checked and stored. The rule accessors read
 * whichever grammar is active, so the order of the switches decides what a number means.
 * ConstructG1toG2 fills one vector per rule kind, and TransFormRNum later answers from those
 * vectors without switching grammars.
 */
#include "G12G2.h"

#include <cstdio>

#include "DefsGrammar.h"
#include "ExtraTrans.h"
#include "chart/GrammarBinding.h"
#include "vartok.h"

namespace vartok {

G1toG2* GlobalG1toG2 = nullptr;

void UseInternGrammar(int k) { InitGrammarNum(k); }

G1toG2* NewG1toG2(int unary, int binary, int terminal, int epsilon) {
  auto* map = new G1toG2;
  map->UnaryCount = unary;
  map->BinaryCount = binary;
  map->TermCount = terminal;
  map->EpsCount = epsilon;
  map->Unary.assign(unary, -1);
  map->Binary.assign(binary, -1);
  map->Term.assign(terminal, -1);
  map->Eps.assign(epsilon, -1);
  return map;
}

void FreeG1toG2() {
  delete GlobalG1toG2;
  GlobalG1toG2 = nullptr;
}

RuleNames NamesOfRule(int r, int kind) {
  // A std::string cannot be built from a null pointer, so a missing name becomes text that can
  // still be compared and printed.
  auto text = [](const char* name) { return std::string(name ? name : "---"); };
  RuleNames names;
  names.lhs = text(Name(LHS_OfR(r, kind)));
  if (kind == kTermRule) {
    names.rhs1 = text(TName(RHS1_OfR(r, kind)));
    names.rhs2 = "---";
  } else {
    names.rhs1 = text(Name(RHS1_OfR(r, kind)));
    names.rhs2 = kind == kBinaryRule ? text(Name(RHS2_OfR(r, kind))) : "---";
  }
  return names;
}

void VerifyG1toG2(int kind, const RuleNames& first, const RuleNames& second) {
  bool same_lhs = EQ_Strings(first.lhs.c_str(), second.lhs.c_str());
  bool same_rhs1 = EQ_Strings(first.rhs1.c_str(), second.rhs1.c_str());
  if (kind == kTermRule) {
    if (!same_lhs || !same_rhs1) Fatal(stderr, "Err in translating G1toG2 (TERM RULE)!!\n");
    return;
  }
  if (!same_lhs || !same_rhs1) {
    Fatal(stderr, "Err in translating G1toG2  (LHS or RHS1): %s -->%s  vs %s-->%s\n",
          first.lhs.c_str(), first.rhs1.c_str(), second.lhs.c_str(), second.rhs1.c_str());
  }
  if (kind == kBinaryRule && !EQ_Strings(first.rhs2.c_str(), second.rhs2.c_str())) {
    Fatal(stderr, "Err in translating G1toG2 (RHS2) !!\n");
  }
}

int TransFormRNumII(int r, int kind) {
  UseInternGrammar(1);
  // The names are copied into strings while grammar 1 is active; after the switch the same r would
  // denote a rule of grammar 2.
  const RuleNames first = NamesOfRule(r, kind);
  UseInternGrammar(2);
  // The second name is passed for binary rules only. Other kinds pass null, so the placeholder
  // "---" is not looked up as a symbol.
  int found = kind == kTermRule
                  ? RNumOfT(first.lhs.c_str(), first.rhs1.c_str())
                  : RNumOfNT_ByLHS(first.lhs.c_str(), first.rhs1.c_str(),
                                   kind == kBinaryRule ? first.rhs2.c_str() : nullptr, kind);
  if (found == -1) {
    std::fflush(stdout);
    if (kind == kTermRule) {
      std::fputs("Err in TransFormRNumII\n", stderr);
    } else {
      std::fprintf(stderr, "Err in TransFormRNumII %s --> %s %s \n", first.lhs.c_str(),
                   first.rhs1.c_str(), first.rhs2.c_str());
    }
    std::fflush(stderr);
    EXIT(1);
  }
  // The found number belongs to grammar 2, so its names must be read before the switch back to
  // grammar 1.
  VerifyG1toG2(kind, first, NamesOfRule(found, kind));
  UseInternGrammar(1);
  return found;
}

void ConstructG1toG2() {
  UseInternGrammar(1);
  // The sizes come from the active grammar, hence the switch first. TransFormRNumII restores
  // grammar 1 on return, so each pass of the loop below starts from it.
  G1toG2* map = NewG1toG2(grammar.URSize, grammar.BRSize, grammar.TRSize, grammar.EpsRSize);
  const struct {
    int kind;
    std::vector<int>* numbers;
  } order[] = {{kUnaryRule, &map->Unary},
               {kBinaryRule, &map->Binary},
               {kTermRule, &map->Term},
               {kEpsRule, &map->Eps}};
  for (const auto& part : order) {
    for (std::size_t r = 0; r < part.numbers->size(); ++r) {
      (*part.numbers)[r] = TransFormRNumII(static_cast<int>(r), part.kind);
    }
  }
  // The old table goes only once the new one is complete, so a repeated call replaces the mapping.
  FreeG1toG2();
  GlobalG1toG2 = map;
}

int TransFormRNum(const Item* item) {
  const G1toG2* map = GlobalG1toG2;
  int mapped = -1;
  if (map) {
    const std::vector<int>* numbers = nullptr;
    switch (item->kind) {
      case kUnaryRule: numbers = &map->Unary; break;
      case kBinaryRule: numbers = &map->Binary; break;
      case kTermRule: numbers = &map->Term; break;
      case kEpsRule: numbers = &map->Eps; break;
      default: break;
    }
    // A number outside the vector leaves mapped at -1. With two terminal rules, a terminal item
    // with RuleNum 2 fails this test and ends in the Fatal call below.
    if (numbers && item->RuleNum >= 0 && item->RuleNum < static_cast<int>(numbers->size())) {
      mapped = (*numbers)[item->RuleNum];
    }
  }
  if (mapped == -1) {
    std::fprintf(TraceOut(), "%d %d\n", item->RuleNum, item->kind);
    if (map) {
      std::fprintf(TraceOut(), "%d %d %d %d\n", map->UnaryCount, map->BinaryCount,
                   map->TermCount, map->EpsCount);
    } else {
      std::fprintf(TraceOut(), "0 0 0 0\n");
    }
    Fatal(stderr, "Err: unknown rule number ...\n");
  }
  return mapped;
}

}  // namespace vartok
