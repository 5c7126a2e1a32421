/*
 * Allocates, frees, compares and prints the heap records that serve as hash table entries. A unit
 * and its key copy are separate malloc blocks, so a unit from NewUnit is released through
 * FreeNewUP, which frees both.
 */
#include "GenHashUnit.h"

#include <cstdlib>
#include <cstring>

#include "Probab.h"

namespace vartok {

HUnit* NewUnit(const char* key, int num) {
  HUnit* unit = static_cast<HUnit*>(std::malloc(sizeof(HUnit)));
  char* copy = key ? strdup(key) : nullptr;
  if (!unit || (key && !copy)) Fatal(stderr, "Err: allocation failed in NewUnit\n");
  *unit = HUnit{copy, num, 1, ZERO_PROB};
  return unit;
}

void FreeNewUP(HUnit* unit) {
  if (!unit) return;
  std::free(unit->key);
  std::free(unit);
}

int EqUnitKey(const HUnit* a, const HUnit* b, int* equal) {
  // Two null keys do not count as equal, not even when a unit is compared with itself.
  int eq = (a && b && a->key && b->key && std::strcmp(a->key, b->key) == 0) ? 1 : 0;
  if (equal) *equal = eq;
  return eq;
}

int EqUnitPtrs(const HUnit* a, const HUnit* b, int* equal) {
  int eq = a == b ? 1 : 0;
  if (equal) *equal = eq;
  return eq;
}

int UnitNum(const HUnit* unit) {
  // A null unit gives -1, the negative value that UnitNumOK treats as a key not found.
  return unit ? unit->num : -1;
}

int UnitFreqOf(const HUnit* unit) {
  return unit ? unit->freq : 0;
}

int UnitNumOK(int num) {
  if (num < 0) Fatal(stdout, "Err: Unit number is < 0, i.e. key not found in HASHTABLE\n");
  return num;
}

void ShowFreqOf(const HUnit* unit) {
  if (unit) std::fprintf(TraceOut(), "%d  %s\n", unit->freq, unit->key);
}

void ShowOUT(const HUnit* unit) {
  if (unit) std::fprintf(fpOUT ? fpOUT : stdout, "%d  %s \n", unit->freq, unit->key);
}

}  // namespace vartok
