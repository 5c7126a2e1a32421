// ProbList: the probabilities of the numbered subtrees, kept in the order they were
// entered, and two small equality tests.
//
// The list is doubly linked: its header holds the oldest and the newest entry, every entry
// a link to the next newer and the next older one.  `EnterProb` appends the newest entry;
// the grammar text writes the list from the oldest to the newest, so that the k-th
// probability written belongs to subtree code k.
//
// Entries come from a pool owned by this module (a grammar of millions of subtrees keeps
// one small block per entry without a heap header each).  They live until
// ResetProbList(); `CrProbs` starts a new empty list and leaves the old entries in the
// pool.
#pragma once

#include "vartok.h"

namespace vartok {

struct ProbEntry {
  double prob;
  ProbEntry* newer;  // toward the newest entry; null at the newest
  ProbEntry* older;  // toward the oldest entry; null at the oldest
};

struct ProbHeader {
  ProbEntry* oldest;
  ProbEntry* newest;
};

// The current list; null until the first EnterProb or CrProbs.
extern ProbHeader* Probabilities;

// Appends the probability as the newest entry (the header is created on first use).
void EnterProb(double prob);
// Installs a new empty list.
void CrProbs();
// A new entry whose older link is `entry`; the given entry's newer link points to it.
ProbEntry* ProbEnStack(double prob, ProbEntry* entry);
// A new entry without links.
ProbEntry* FillProb(double prob);

// Walks from `entry` toward newer (F) or older (B) entries, the given one first.
template <class F>
void ProbPtrMapF(ProbEntry* entry, F&& fn) {
  for (ProbEntry* at = entry; at;) {
    ProbEntry* next = at->newer;
    fn(at);
    at = next;
  }
}
template <class F>
void ProbPtrMapB(ProbEntry* entry, F&& fn) {
  for (ProbEntry* at = entry; at;) {
    ProbEntry* next = at->older;
    fn(at);
    at = next;
  }
}

// Direction 1: every entry from the oldest to the newest; 0: from the newest to the
// oldest; any other value calls nothing.
template <class F>
void MapOnProbabilities(F&& fn, int direction) {
  if (!Probabilities) return;
  if (direction == 1) {
    ProbPtrMapF(Probabilities->oldest, fn);
  } else if (direction == 0) {
    ProbPtrMapB(Probabilities->newest, fn);
  }
}

// 1 when the two are equal (the name test compares bytes; two nulls are equal), else 0;
// the answer is also stored in *result.
int EqProbs(double a, double b, int* result);
int EqSyms(const char* a, const char* b, int* result);

// Writes one probability of the grammar text (PRBLOGof) and breaks the line after every
// eighth (the counter `probcount` runs over the whole process).
void ShowProb(const ProbEntry* entry);
extern int probcount;

// Every entry released, no list, probcount 0.
void ResetProbList();

}  // namespace vartok
