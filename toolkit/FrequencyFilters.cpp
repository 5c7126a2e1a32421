/*
 * Keeps two flag arrays over tree-bank positions 1 to size: the current activity and the marks for
 * the next round. CreateActivityArrays has to come first, since the updates go to Fatal on a
 * position outside the arrays. Marks collect in Next_Activity until UpdateCurrFromNext applies
 * them.
 */
#include "FrequencyFilters.h"

#include <cstdlib>

#include "Primitives.h"

namespace vartok {

int* Current_Activity = nullptr;
int* Next_Activity = nullptr;

namespace {

int size = 0;  // N of the arrays

void Check(int position) {
  if (position < 1 || position > size || !Current_Activity) {
    Fatal(stderr, "Err: activity update %d\n", position);
  }
}

}  // namespace

void FreeActivityArrays() {
  std::free(Current_Activity);
  std::free(Next_Activity);
  Current_Activity = Next_Activity = nullptr;
  size = 0;
}

void CreateActivityArrays() {
  FreeActivityArrays();
  size = globals.NumOfTBNodes > 0 ? globals.NumOfTBNodes : 0;
  // One extra element, because positions count from 1.
  Current_Activity = static_cast<int*>(MultAlloc(size + 1, sizeof(int)));
  Next_Activity = static_cast<int*>(MultAlloc(size + 1, sizeof(int)));
  for (int k = 0; k <= size; ++k) Current_Activity[k] = 1;
  std::fprintf(stderr, "There are %d nodes in tree-bank\n", size);
}

void UpdateCurrentActivity(int position, int value) {
  Check(position);
  Current_Activity[position] = value;
}

void UpdateNextActivity(int position, int value) {
  Check(position);
  Next_Activity[position] = value;
}

void UpdateNextActivityT(int position) {
  UpdateNextActivity(position, 1);
}

void UpdateCurrFromNext() {
  for (int k = 1; k <= size; ++k) {
    // Activity only shrinks here: an unmarked position is switched off, but a mark does not revive
    // an inactive one. Clearing the marks readies the next round.
    if (!Next_Activity[k]) Current_Activity[k] = 0;
    Next_Activity[k] = 0;
  }
  std::fprintf(stderr, "Num of active nodes %d\n", HowManyActive());
}

void InitializeNextActivity() {
  for (int k = 0; k <= size && Next_Activity; ++k) Next_Activity[k] = 0;
}

int HowManyActive() {
  int active = 0;
  for (int k = 1; k <= size && Current_Activity; ++k) active += Current_Activity[k] != 0;
  return active;
}

// Unlike the updates, a query outside the range just answers 0.
int Q_NodeActive(int position) {
  if (position < 1 || position > size || !Current_Activity) return 0;
  return Current_Activity[position];
}

}  // namespace vartok
