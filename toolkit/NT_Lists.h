// NT_Lists: the element chain of a symbol set.
//
// An element holds its own copy of a key, the next element and the symbol's rules record
// (null until the first rule is recorded).  A sorted chain is in the order of KeyComp,
// which is the byte order of strcmp: the compiled grammar tables rely on it because the
// parser searches them by binary search with strcmp.
#pragma once

#include "NT_Rules.h"
#include "vartok.h"

namespace vartok::symsets {

struct NT_Elem {
  char* key;
  NT_Elem* next;
  NT_RulesRec* rules;
};

// The element's key against a text: negative, 0 or positive as strcmp.
int KeyComp(const NT_Elem* elem, const char* key);
int CompareLists(const NT_Elem* elem, const char* key);  // the same as KeyComp

NT_Elem* EnterKey(const char* text);               // a new element with a copy of the text
NT_Elem* CreateList();                             // the empty list (null)
NT_Elem* Next(const NT_Elem* elem);                // the next element, or null
int InElm(const char* text, const NT_Elem* elem);  // 1 when elem exists and has that key

// The last element whose key is not greater than the text; the first element when even
// that one is greater.  *pos is its 1-based position, 0 for an empty list.
NT_Elem* Search(const char* text, NT_Elem* first, int* pos);
// Inserts a new element in key order unless the key is present; *is_new tells which.
// Returns the (possibly new) first element.
NT_Elem* Enter(const char* text, NT_Elem* first, int* is_new);
// The insertion step of Enter: a new element after `at` when at's key is smaller, before
// it (the new element links to `at`) when greater.  Returns the new element, or null when
// the keys are equal.
NT_Elem* EnterElem(const char* text, NT_Elem* at);
NT_Elem* EnterNotSorted(const char* text, NT_Elem* first);  // pushed in front; new first

template <class F>
void ListMap(NT_Elem* first, F&& fn) {  // fn(element, next element)
  for (NT_Elem* elem = first; elem;) {
    NT_Elem* next = elem->next;
    fn(elem, next);
    elem = next;
  }
}

template <class F>
void ListMapExt(NT_Elem* first, F&& fn) {  // fn(element, next element, element)
  for (NT_Elem* elem = first; elem;) {
    NT_Elem* next = elem->next;
    fn(elem, next, elem);
    elem = next;
  }
}

template <class F>
void MapOnList(NT_Elem* first, F&& fn) {  // fn(element)
  for (NT_Elem* elem = first; elem;) {
    NT_Elem* next = elem->next;
    fn(elem);
    elem = next;
  }
}

void FreeElem(NT_Elem* elem);   // key, rules record and element
void FreeList(NT_Elem* first);  // every element of the chain

}  // namespace vartok::symsets
