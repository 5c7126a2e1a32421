// OptimizeLexicals: whether a subtree is active for the current input.  Without an
// activity array every subtree is active.
#pragma once

#include "Primitives.h"

namespace vartok {

extern int* SubtreeArrayActivity;  // by subtree code, optional
extern int SubtreeArraySize;       // its length
extern int _Initialization_Done;
extern PList* ArrayOfSubTreeListPerWord;  // per-word subtree lists (empty)
extern int* ArrayOfListLengthPerWord;

// SubtreeArrayActivity[code] when the array exists and holds the code, else 1.
int CheckSubtreeActivity(int code);
void Init_ArrayOfAllSubtreeWords();  // the per-word lists empty
void InitializeSubtreeActivity();    // no effect

}  // namespace vartok
