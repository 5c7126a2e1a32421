// NT_Sets: sorted symbol sets with per-symbol rule queues, the nonterminal and terminal
// sets of the grammar compiler.
//
// A set header holds the first element, the element count, a kind flag (1 for a set
// ordered while the compiler reads terminals, 0 for nonterminals) and, once the set is
// ordered, an array of its element pointers in KeyComp order.  A set owns its elements
// and its array.  Seek, SubSetFrom and UpdateData return headers by value that view a
// tail of a set (its elements and, where present, its array) and own nothing.
//
// These are the grammar compiler's symbol sets; the chart's item sets are a different
// structure in their own namespace.
#pragma once

#include <type_traits>

#include "NT_Lists.h"
#include "NT_Rules.h"
#include "vartok.h"

namespace vartok::symsets {

struct NT_Set {
  NT_Elem* first;
  int count;
  int kind;
  NT_Elem** array;
};

// The grammar compiler's reading state (0 nonterminal section, 1 terminal section,
// 2 rules, 3 inside a code list) and the arrays of its last ordered terminal and
// nonterminal sets.  OrderSet reads the state and sets the matching array.
extern int StateOfReading;
extern NT_Elem** TermArray;
extern NT_Elem** NonTArray;

NT_Set* CreateSet();  // null: the empty set
NT_Set* InitSet();    // an empty header

// Inserts in key order when absent, counting only new elements; creates the header when
// the set is null.  An ordered set's array is rebuilt to include the new element.
NT_Set* Add(const char* text, NT_Set* set);
// Pushes in front and always counts; creates the header when the set is null.  The set
// loses its array (it is no longer in order) until OrderSet runs again.
NT_Set* AddNotSorted(const char* text, NT_Set* set);

// Sorts an unsorted set, relinks it in order and gives it its array (see the .cpp).
void OrderSet(NT_Set* set);
// An array of count element pointers in list order.  Fewer elements than count end the
// process with "Error in copying to array\n" on standard error.
NT_Elem** AssignArray(const NT_Set* set);
// A copy: the same keys in the same order without rules, the same count and kind flag,
// and its own array.
NT_Set* AssignSet(const NT_Set* set);

// The index of the key in a sorted array, or -1.
int SeekArray(const char* text, NT_Elem* const* array, int count);
// A header from the element with that key to the end.  With an array a missing key gives
// the whole set; without one the element is found by Search.
NT_Set Seek(const char* text, const NT_Set* set);
// A header starting at array entry index (empty when out of range or without an array).
NT_Set SubSetFrom(const NT_Set* set, int index);
int Member(const char* text, const NT_Set* set);
// Finds the element (array entry index, or Seek when index is -1); when its key equals
// the text, appends the rule number to its queue of that kind.  Returns the header from
// the element on.
NT_Set UpdateData(int rule, const char* text, NT_Set* set, int kind, int index);

int SetSize(const NT_Set* set);  // 0 for null
int DataSize(const char* text, const NT_Set* set, int kind);
void Print(const char* text);  // "%s\n" on standard error

// qsort-style comparison of two NT_Elem* slots, a direct comparison of two elements, and
// a plain exchange sort of an element array, all by KeyComp.
int Compare(const void* a, const void* b);
int CompareH(const NT_Elem* a, const NT_Elem* b);
void SORT(NT_Elem** array, int count);

void FreeSet(NT_Set* set);  // elements, rules records, array and header

// Writes "Err: empty set" for a null set and "Err: empty List" for a set without
// elements (standard error, no newline); true when the set can be mapped.
bool SetsMapCheck(const NT_Set* set);

// mode 0: fn(element, next element) over the elements; mode 1: fn(rule number, next
// unit) over the rule queue of that kind of the set's first element.  A callable that
// does not take the arguments of the chosen mode is not called.
template <class F>
void SetsMap(const NT_Set* set, F&& fn, int mode, int kind) {
  if (!SetsMapCheck(set)) return;
  if (mode == 0) {
    if constexpr (std::is_invocable_v<F&, NT_Elem*, NT_Elem*>) ListMap(set->first, fn);
  } else if (mode == 1) {
    if constexpr (std::is_invocable_v<F&, int, RuleUnit*>) MapRules(set->first->rules, kind, fn);
  }
}

// As SetsMap, with fn(element) in mode 0.
template <class F>
void SetsMapExten(const NT_Set* set, F&& fn, int mode, int kind) {
  if (!SetsMapCheck(set)) return;
  if (mode == 0) {
    if constexpr (std::is_invocable_v<F&, NT_Elem*>) MapOnList(set->first, fn);
  } else if (mode == 1) {
    if constexpr (std::is_invocable_v<F&, int, RuleUnit*>) MapRules(set->first->rules, kind, fn);
  }
}

}  // namespace vartok::symsets
