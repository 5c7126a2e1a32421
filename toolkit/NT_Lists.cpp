/*
 * Keeps symbol names in a singly linked chain, sorted when built through Enter. Enter lets Search
 * find the place and EnterElem link the element in; the caller must store the returned first
 * element, since it can change. An element owns its key and rules record, and FreeElem releases
 * both.
 */
#include "NT_Lists.h"

#include <cstdlib>
#include <cstring>

#include "Primitives.h"

namespace vartok::symsets {

int KeyComp(const NT_Elem* elem, const char* key) {
  return std::strcmp(elem->key, key);
}

int CompareLists(const NT_Elem* elem, const char* key) {
  return KeyComp(elem, key);
}

NT_Elem* EnterKey(const char* text) {
  // Neither next nor rules is set here, so AllocElem has to deliver zeroed memory.
  NT_Elem* elem = static_cast<NT_Elem*>(AllocElem(sizeof(NT_Elem)));
  elem->key = NewStringOf(text ? text : "");
  return elem;
}

NT_Elem* CreateList() {
  return nullptr;
}

NT_Elem* Next(const NT_Elem* elem) {
  return elem ? elem->next : nullptr;
}

int InElm(const char* text, const NT_Elem* elem) {
  return (elem && text && std::strcmp(elem->key, text) == 0) ? 1 : 0;
}

NT_Elem* Search(const char* text, NT_Elem* first, int* pos) {
  int at = 0;
  NT_Elem* found = first;
  if (first) {
    at = 1;
    // Equal keys are stepped onto, so a present key is itself the result and EnterElem can detect
    // it.
    while (found->next && KeyComp(found->next, text) <= 0) {
      found = found->next;
      ++at;
    }
  }
  if (pos) *pos = at;
  return found;
}

NT_Elem* EnterElem(const char* text, NT_Elem* at) {
  int order = KeyComp(at, text);
  if (order == 0) return nullptr;
  NT_Elem* elem = EnterKey(text);
  if (order < 0) {
    elem->next = at->next;
    at->next = elem;
  } else {
    // No predecessor is relinked, so inserting before an element works only when it is the first.
    elem->next = at;
  }
  return elem;
}

NT_Elem* Enter(const char* text, NT_Elem* first, int* is_new) {
  if (!first) {
    if (is_new) *is_new = 1;
    return EnterKey(text);
  }
  NT_Elem* at = Search(text, first, nullptr);
  NT_Elem* elem = EnterElem(text, at);
  if (is_new) *is_new = elem ? 1 : 0;
  // Search only returns an element greater than the text when it is the first one.
  return (elem && elem->next == first) ? elem : first;
}

NT_Elem* EnterNotSorted(const char* text, NT_Elem* first) {
  NT_Elem* elem = EnterKey(text);
  elem->next = first;
  return elem;
}

void FreeElem(NT_Elem* elem) {
  if (!elem) return;
  std::free(elem->key);
  FreeRules(elem->rules);
  std::free(elem);
}

void FreeList(NT_Elem* first) {
  MapOnList(first, [](NT_Elem* elem) { FreeElem(elem); });
}

}  // namespace vartok::symsets
