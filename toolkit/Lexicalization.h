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
// THIS_HEAD_CH asks the same of a chart item of the active grammar.  The lexical rule
// lookups and the lexical sets read the active grammar's tables (DefsGrammar); a lexical
// set is a growable set of rule numbers (DinamicSets) in a LexSetRecord of its caller.
#pragma once

#include <string_view>

#include "DinamicSets.h"
#include "chart/Chart.h"
#include "vartok.h"

namespace vartok {

// The record that holds a lexical set: unary rule numbers of the active grammar, in the
// order they were added, each once.  The set is the record's (FreeLexof releases it).
struct LexSetRecord {
  DinSet* lexset = nullptr;
  int found = 0;  // AddLexOnlyForThisPT found a rule for its tag
};

int IsModifier(std::string_view name);   // contains "-L@" or "-R@"
int NotModifier(std::string_view name);  // the negation
int ECNF_MARKED(std::string_view name);  // an intermediate symbol

// Rule kinds as in the grammar tables: 1 unary, 2 binary, 3 terminal, 4 epsilon.
// 1 when child k (1 or 2) of the rule is its head, 0 when not, -1 for a binary rule
// whose names decide no head (neither child a modifier, the second no intermediate).
int THIS_HEAD_CH_ByNames(int kind, std::string_view first, std::string_view second, int k);

// 1 when child k (1 or 2) of the item is its head, by the names of its rule's right side
// (THIS_HEAD_CH_ByNames).  A binary item whose names decide no head ends the process with
// "err: what is head of  LHS --> FIRST SECOND" and the item (PItem) on standard error.
int THIS_HEAD_CH(const Item* item, int k);

// The terminal rule of the nonterminal (a code) whose terminal is "xxx" followed by the
// name of the terminal (a code): its number, or -1 when there is none or the terminal's
// name is "---" (code -1).
int LexicalRuleOf(int nonterminal, int terminal);

// Adds every unary rule whose left side's tag (EX_INTERN_REP_OF_POSTAG) is `tag`, and sets
// record->found when there is one.
void AddLexOnlyForThisPT(LexSetRecord* record, std::string_view tag);
// Adds every unary rule whose left side's tag is `tag` and whose right side's word
// (EX_INTERN_REP_OF_WORD) is `word`.
void AddLexForPTandWord(LexSetRecord* record, std::string_view tag, std::string_view word);
void AddToLexSetOf(LexSetRecord* record, int rule);
void FreeLexof(LexSetRecord* record);  // the set released, the record empty again

// The unification hooks of lexical sets: no unification is done.
int AddLexSet();
int LexUnify();
void InitUnificationFor();

}  // namespace vartok
