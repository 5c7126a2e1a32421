// G12G2: the mapping of the first grammar's rules onto the second grammar's (two-grammar
// parsing hands the items of grammar 1 over to grammar 2).
//
// ConstructG1toG2 builds, once per run, the table GlobalG1toG2: for every rule number of
// grammar 1, per kind, the number of the rule of grammar 2 with the same left side and
// right-side names (a terminal rule: the same left side and word).  Both grammars must be
// bound (chart/GrammarBinding.h); the lookups switch between them with InitGrammarNum
// (UseInternGrammar) and leave grammar 1 active.
//
// Failures:
//   * a rule of grammar 1 that grammar 2 lacks: "Err in TransFormRNumII\n" (terminal
//     rule) or "Err in TransFormRNumII %s --> %s %s \n" (left, first, second name) on
//     standard error; the run ends through EXIT(1): the two grammars do not fit, no
//     sentence can be parsed with them.
//   * a found rule whose names differ (a damaged table): "Err in translating G1toG2 (TERM
//     RULE)!!\n", "Err in translating G1toG2  (LHS or RHS1): %s -->%s  vs %s-->%s\n" or
//     "Err in translating G1toG2 (RHS2) !!\n" on standard error, status 1.
//   * TransFormRNum of a rule without a mapping: the trace output gets "%d %d\n" (rule
//     number, kind) and the four rule counts "%d %d %d %d\n"; then "Err: unknown rule
//     number ...\n" on standard error, status 1.
#pragma once

#include <string>
#include <vector>

#include "chart/Chart.h"

namespace vartok {

// Grammar 1's rule counts and, per kind, grammar 2's number of each grammar-1 rule (-1
// not mapped).  The epsilon array is empty when grammar 1 has no epsilon rules.
struct G1toG2 {
  int UnaryCount = 0, BinaryCount = 0, TermCount = 0, EpsCount = 0;
  std::vector<int> Unary, Binary, Term, Eps;
};

extern G1toG2* GlobalG1toG2;  // null until ConstructG1toG2

// Makes grammar k (1 or 2) the active one.
void UseInternGrammar(int k);

G1toG2* NewG1toG2(int unary, int binary, int terminal, int epsilon);  // all -1
void ConstructG1toG2();
// Grammar 2's number of rule r of the kind of grammar 1 (grammar 1 active again after).
int TransFormRNumII(int r, int kind);
// The mapped number of the item's rule (its number and kind) from GlobalG1toG2.
int TransFormRNum(const Item* item);
// The mapping released (GlobalG1toG2 null).
void FreeG1toG2();

// The names of one rule: left side, first and second right-side name (the word of a
// terminal rule as the first), "---" where the rule has none.
struct RuleNames {
  std::string lhs, rhs1, rhs2;
};
RuleNames NamesOfRule(int r, int kind);  // in the active grammar
// The check of step 4: grammar 2's rule must carry grammar 1's names (see Failures).
void VerifyG1toG2(int kind, const RuleNames& first, const RuleNames& second);

}  // namespace vartok
