/*
 * Holds one slot array per cacheable rule kind and frees, replaces and hands out the records in
 * them. ArrayOf pairs a kind with its array and recorded size, so saving and fetching test a rule
 * number against the same bound. A save makes the arrays on first use, and neither does anything
 * while core._USE_RAM is off.
 */
#include "RAMcodes.h"

#include <cstdlib>

#include "Primitives.h"

namespace vartok {

R_Apps** _TermRApps = nullptr;
R_Apps** _UnaryRApps = nullptr;
R_Apps** _BinaryRApps = nullptr;

namespace {

// The sizes the arrays were made with (the active grammar may change afterwards).
int term_size = 0, unary_size = 0, binary_size = 0;

R_Apps*** ArrayOf(int kind, int** size) {
  switch (kind) {
    case kTermRule:
      *size = &term_size;
      return &_TermRApps;
    case kUnaryRule:
      *size = &unary_size;
      return &_UnaryRApps;
    case kBinaryRule:
      *size = &binary_size;
      return &_BinaryRApps;
    default:
      return nullptr;
  }
}

void ReleaseArray(R_Apps**& array, int& size) {
  if (!array) return;
  for (int k = 0; k < size; ++k) FreeRApps(array[k]);
  std::free(array);
  array = nullptr;
  size = 0;
}

}  // namespace

void InitializeRAM_RApps() {
  // Must come before the sizes change: releasing walks the old arrays with the counts they were
  // made with.
  ReleaseRAM_RApps();
  if (!core._USE_RAM) return;
  term_size = grammar.TRSize;
  unary_size = grammar.URSize;
  binary_size = grammar.BRSize;
  _TermRApps = static_cast<R_Apps**>(MultAlloc(term_size, sizeof(R_Apps*)));
  _UnaryRApps = static_cast<R_Apps**>(MultAlloc(unary_size, sizeof(R_Apps*)));
  _BinaryRApps = static_cast<R_Apps**>(MultAlloc(binary_size, sizeof(R_Apps*)));
}

void SaveRAppsInRAM(int kind, R_Apps* record, int number) {
  int* size = nullptr;
  R_Apps*** array = ArrayOf(kind, &size);
  if (!core._USE_RAM || !array) return;
  // This also fills in the count that size points to, so the range check below sees the new value.
  if (!*array) InitializeRAM_RApps();
  if (number < 0 || number >= *size) return;
  // The replaced record is freed here, so a pointer fetched earlier for this slot becomes invalid.
  FreeRApps((*array)[number]);
  (*array)[number] = record;
}

R_Apps* FetchRAppsFromRAM(int kind, int number) {
  int* size = nullptr;
  R_Apps*** array = ArrayOf(kind, &size);
  if (!core._USE_RAM || !array || !*array || number < 0 || number >= *size) return nullptr;
  return (*array)[number];
}

void ReleaseRAM_RApps() {
  ReleaseArray(_TermRApps, term_size);
  ReleaseArray(_UnaryRApps, unary_size);
  ReleaseArray(_BinaryRApps, binary_size);
}

}  // namespace vartok
