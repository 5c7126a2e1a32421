/*
 * Looks up subtree activity in an array it neither allocates nor frees, and resets the two
 * per-word tables to null.
 */
#include "OptimizeLexicals.h"

#include <cstdlib>

namespace vartok {

int* SubtreeArrayActivity = nullptr;
int SubtreeArraySize = 0;
int _Initialization_Done = 0;
PList* ArrayOfSubTreeListPerWord = nullptr;
int* ArrayOfListLengthPerWord = nullptr;

int CheckSubtreeActivity(int code) {
  if (!SubtreeArrayActivity || code < 0 || code >= SubtreeArraySize) return 1;
  return SubtreeArrayActivity[code];
}

void Init_ArrayOfAllSubtreeWords() {
  // Clearing both pointers afterwards keeps a second call from freeing them twice.
  std::free(ArrayOfSubTreeListPerWord);
  std::free(ArrayOfListLengthPerWord);
  ArrayOfSubTreeListPerWord = nullptr;
  ArrayOfListLengthPerWord = nullptr;
}

void InitializeSubtreeActivity() {}

}  // namespace vartok
