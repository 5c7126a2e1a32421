// ShowItem: items as text, and the questions about an item's dot and level that the
// item printers and the forest modules ask.
//
// An item prints as "<", its left side, " -> ", its first right-side symbol (the word
// of a lexical rule) and, for a binary rule, " " and the second, then ">"; a "*" stands
// at the dot: dot 1 before the first symbol, dot 2 right after the first (before the
// blank and the second), dot 3 after the second.  <S -> NP* VP> waits for a VP;
// <S -> NP VP*> is ended.
#pragma once

#include <cstdio>

#include "chart/Chart.h"

namespace vartok {

// On the trace output.
void ShowItem(int rule, int dot, int kind);
void ShowLHS(int rule, int kind);
void ShowRHS1(int rule, int kind);
void ShowRHS2(int rule, int kind);
// The same on a given stream.
void ShowItemOn(FILE* stream, int rule, int dot, int kind);
// The names of an item's symbols, on the trace output; PRHS1V adds a newline.
void PLHS(const Item* item);
void PRHS1(const Item* item);
void PRHS2(const Item* item);
void PRHS1V(const Item* item);

// 1 when ended: a unary or lexical item at dot 2, a binary item at dot 3, an epsilon
// item always.  Another kind: "Err: item type undefined\n" on standard output and 0.
int IsEnded_Item(const Item* item);
// Removes the child from the item's added-by list (from the child lists of a binary
// item's cells first); cells left without anything are dropped.  Shared lists are
// copied, never changed.
void Disconnect(Item* item, const Item* child);
// 1 when a's level is not below b's; *out gets the same answer.
int LarLevel(const Item* a, const Item* b, int* out);

}  // namespace vartok
