// FrequencyFilters: activity flags over the nodes of the treebank, positions 1..N where
// N is globals.NumOfTBNodes.  The current flags say which nodes are active; the next
// flags collect the nodes to keep for the following round.
#pragma once

#include "vartok.h"

namespace vartok {

extern int* Current_Activity;  // indexes 0..N
extern int* Next_Activity;

// Both arrays, every current flag 1 and every next flag 0; "There are %d nodes in
// tree-bank\n" (N) on standard error.
void CreateActivityArrays();
// A position outside 1..N: "Err: activity update %d\n" on standard error, status 1.
void UpdateCurrentActivity(int position, int value);
void UpdateNextActivity(int position, int value);
void UpdateNextActivityT(int position);  // sets 1
// Nodes not marked in the next array become inactive; the next array is cleared;
// "Num of active nodes %d\n" on standard error.
void UpdateCurrFromNext();
void InitializeNextActivity();
int HowManyActive();
int Q_NodeActive(int position);
void FreeActivityArrays();

}  // namespace vartok
