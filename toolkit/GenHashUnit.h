// GenHashUnit: the entries (units) of the generic string hash tables.
//
// A unit owns a copy of its key and carries its number (1, 2, 3 ... in order of arrival in
// its table), how often the key was entered, and a log10 probability that starts as the
// zero value.
#pragma once

#include "vartok.h"

namespace vartok {

struct HUnit {
  char* key;
  int num;
  int freq;
  double prob;
};

// A unit with a copy of the key, the number, frequency 1 and the zero probability.  A
// failed allocation ends the process with "Err: allocation failed in NewUnit\n".
HUnit* NewUnit(const char* key, int num);
void FreeNewUP(HUnit* unit);
// 1 when the two units' keys are equal (strcmp); the answer is also stored in *equal.
int EqUnitKey(const HUnit* a, const HUnit* b, int* equal);
// 1 when both are the same unit; also stored in *equal.
int EqUnitPtrs(const HUnit* a, const HUnit* b, int* equal);
int UnitNum(const HUnit* unit);
int UnitFreqOf(const HUnit* unit);
// The number itself; a negative number (a key that was not found) ends the process with
// "Err: Unit number is < 0, i.e. key not found in HASHTABLE\n" on standard output.
int UnitNumOK(int num);
template <class F>
void MapOnUnitsKey(const HUnit* unit, F&& fn) {  // fn(key)
  if (unit) fn(unit->key);
}
void ShowFreqOf(const HUnit* unit);  // "%d  %s\n" (frequency, key) to the trace output
void ShowOUT(const HUnit* unit);     // "%d  %s \n" (frequency, key) to fpOUT

}  // namespace vartok
