/*
 * Keeps a set of symbols as a linked chain with a count and, once ordered, an array of pointers
 * into that chain. Add and AddNotSorted grow the chain, OrderSet sorts it and publishes the array
 * through TermArray or NonTArray, and the lookups use binary search when an array exists and the
 * chain otherwise. ReplaceArray keeps the published pointers in step when a set's array is swapped
 * or dropped. The count must match the chain length, because array building and tail views are
 * computed from it.
 */
#include "NT_Sets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Primitives.h"

namespace vartok::symsets {

int StateOfReading = 0;
NT_Elem** TermArray = nullptr;
NT_Elem** NonTArray = nullptr;

namespace {
// Gives the set a new array (or none), releasing the old one and keeping the compiler's
// TermArray/NonTArray pointing at the live array.
void ReplaceArray(NT_Set* set, NT_Elem** array) {
  NT_Elem** old = set->array;
  set->array = array;
  // Without this return, a published pointer that is still null would equal the null old array and
  // be set to an array OrderSet never published.
  if (!old) return;
  if (TermArray == old) TermArray = array;
  if (NonTArray == old) NonTArray = array;
  std::free(old);
}
}  // namespace

NT_Set* CreateSet() {
  return nullptr;
}

NT_Set* InitSet() {
  // Add reads the first, count and array fields of a new header at once, so AllocElem has to hand
  // back zeroed storage.
  return static_cast<NT_Set*>(AllocElem(sizeof(NT_Set)));
}

NT_Set* Add(const char* text, NT_Set* set) {
  if (!set) set = InitSet();
  int is_new = 0;
  set->first = Enter(text, set->first, &is_new);
  if (is_new) {
    ++set->count;
    // The new array is built from the chain before the old one is freed.
    if (set->array) ReplaceArray(set, AssignArray(set));
  }
  return set;
}

NT_Set* AddNotSorted(const char* text, NT_Set* set) {
  if (!set) set = InitSet();
  set->first = EnterNotSorted(text, set->first);
  ++set->count;
  if (set->array) ReplaceArray(set, nullptr);
  return set;
}

NT_Elem** AssignArray(const NT_Set* set) {
  if (!set || set->count <= 0) return nullptr;
  NT_Elem** array = static_cast<NT_Elem**>(MultAlloc(set->count, sizeof(NT_Elem*)));
  int filled = 0;
  for (NT_Elem* elem = set->first; elem && filled < set->count; elem = elem->next) {
    array[filled++] = elem;
  }
  // A short chain would leave the last slots unset, and later lookups would follow them.
  if (filled < set->count) Fatal(stderr, "Error in copying to array\n");
  return array;
}

// Sorts the element pointers, relinks the chain in that order, stores the array in the
// set and in the compiler's TermArray (terminal section) or NonTArray, and sets the kind
// flag accordingly.  An empty set gets no array; its kind flag takes the reading state.
void OrderSet(NT_Set* set) {
  if (!set) return;
  if (!set->first || set->count <= 0) {
    set->kind = StateOfReading;
    return;
  }
  NT_Elem** array = AssignArray(set);
  // Stable sorting keeps elements with equal keys, which AddNotSorted permits, in their previous
  // chain order.
  std::stable_sort(array, array + set->count,
                   [](const NT_Elem* a, const NT_Elem* b) { return CompareH(a, b) < 0; });
  for (int i = 0; i + 1 < set->count; ++i) array[i]->next = array[i + 1];
  // The last element may still point at its old successor: c, a, b sorted to a, b, c would leave c
  // linked to a, a cycle.
  array[set->count - 1]->next = nullptr;
  set->first = array[0];
  ReplaceArray(set, array);
  if (StateOfReading != 0) {
    TermArray = array;
    set->kind = 1;
  } else {
    NonTArray = array;
    set->kind = 0;
  }
}

NT_Set* AssignSet(const NT_Set* set) {
  if (!set) return nullptr;
  NT_Set* copy = InitSet();
  NT_Elem* last = nullptr;
  int copied = 0;
  for (NT_Elem* elem = set->first; elem && copied < set->count; elem = elem->next, ++copied) {
    NT_Elem* twin = EnterKey(elem->key);
    if (last) {
      last->next = twin;
    } else {
      copy->first = twin;
    }
    last = twin;
  }
  // Storing the number copied, not the source count, keeps AssignArray from running short.
  copy->count = copied;
  copy->kind = set->kind;
  copy->array = AssignArray(copy);
  return copy;
}

int SeekArray(const char* text, NT_Elem* const* array, int count) {
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int order = KeyComp(array[mid], text);
    if (order == 0) return mid;
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

NT_Set SubSetFrom(const NT_Set* set, int index) {
  if (!set || !set->array || index < 0 || index >= set->count) {
    return NT_Set{nullptr, 0, set ? set->kind : 0, nullptr};
  }
  return NT_Set{set->array[index], set->count - index, set->kind, set->array + index};
}

NT_Set Seek(const char* text, const NT_Set* set) {
  if (!set) return NT_Set{nullptr, 0, 0, nullptr};
  if (!set->first) return *set;
  if (set->array) {
    int index = SeekArray(text, set->array, set->count);
    // A missing key yields the whole set, so callers must compare the first element's key, as
    // UpdateData and DataSize do.
    return SubSetFrom(set, index < 0 ? 0 : index);
  }
  int pos = 0;
  NT_Elem* found = Search(text, set->first, &pos);
  // Search reports positions from 1: a hit at position 2 of 3 leaves 3 - 2 + 1 = 2 elements.
  return NT_Set{found, set->count - pos + 1, set->kind, nullptr};
}

int Member(const char* text, const NT_Set* set) {
  if (!set || !text) return 0;
  if (set->array) return SeekArray(text, set->array, set->count) >= 0 ? 1 : 0;
  for (NT_Elem* elem = set->first; elem; elem = elem->next) {
    if (InElm(text, elem)) return 1;
  }
  return 0;
}

NT_Set UpdateData(int rule, const char* text, NT_Set* set, int kind, int index) {
  if (!set) return NT_Set{nullptr, 0, 0, nullptr};
  NT_Set from =
      (index >= 0 && set->array && index < set->count) ? SubSetFrom(set, index) : Seek(text, set);
  if (from.first && InElm(text, from.first)) {
    // EnRule may return a different queue head, so its result is stored back.
    from.first->rules = EnRule(from.first->rules, rule, kind);
  }
  return from;
}

int SetSize(const NT_Set* set) {
  return set ? set->count : 0;
}

int DataSize(const char* text, const NT_Set* set, int kind) {
  NT_Set from = Seek(text, set);
  if (!from.first || !InElm(text, from.first)) return 0;
  return RulesSize(from.first->rules, kind);
}

void Print(const char* text) {
  std::fprintf(stderr, "%s\n", text);
}

int Compare(const void* a, const void* b) {
  return CompareH(*static_cast<NT_Elem* const*>(a), *static_cast<NT_Elem* const*>(b));
}

int CompareH(const NT_Elem* a, const NT_Elem* b) {
  return KeyComp(a, b->key);
}

void SORT(NT_Elem** array, int count) {
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (CompareH(array[i], array[j]) > 0) std::swap(array[i], array[j]);
    }
  }
}

void FreeSet(NT_Set* set) {
  if (!set) return;
  FreeList(set->first);
  // Passing null also clears TermArray or NonTArray if either still points at this array.
  ReplaceArray(set, nullptr);
  std::free(set);
}

bool SetsMapCheck(const NT_Set* set) {
  if (!set) {
    std::fputs("Err: empty set", stderr);
    return false;
  }
  if (!set->first) {
    std::fputs("Err: empty List", stderr);
    return false;
  }
  return true;
}

}  // namespace vartok::symsets
