// Lexicalization: queries of head-marked grammars, the grammars read off trees that
// LexicalizeGen (or HeadMarkov) turned into head-driven Markov chains.
//
// Name conventions: a nonterminal whose name contains "-L@" is a left modifier, one with
// "-R@" a right modifier; a name with "@" and neither marker is an intermediate symbol
// (HeadMarkov's "<phrase>@").  In the binary rules of such grammars the head child is
// decided by the names alone (THIS_HEAD_CH_ByNames):
//   unary rule: its child; terminal and epsilon rules: none;
//   binary rule: both children modifiers: none; only the first: the second child; only
//   the second: the first child; neither: the first child when the second is an
//   intermediate symbol, otherwise the rule has no head by these conventions.
// The chart-item form THIS_HEAD_CH, the lexical rule lookups and the lexical sets read
// the grammar tables and chart items of the chart core and are built on this.
#pragma once

#include <string_view>

#include "vartok.h"

namespace vartok {

int IsModifier(std::string_view name);   // contains "-L@" or "-R@"
int NotModifier(std::string_view name);  // the negation
int ECNF_MARKED(std::string_view name);  // an intermediate symbol

// Rule kinds as in the grammar tables: 1 unary, 2 binary, 3 terminal, 4 epsilon.
// 1 when child k (1 or 2) of the rule is its head, 0 when not, -1 for a binary rule
// whose names decide no head (neither child a modifier, the second no intermediate).
int THIS_HEAD_CH_ByNames(int kind, std::string_view first, std::string_view second, int k);

// The unification hooks of lexical sets: no unification is done.
int AddLexSet();
int LexUnify();
void InitUnificationFor();

}  // namespace vartok
