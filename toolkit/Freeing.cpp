/*
 * Releases subtree nodes and lists; FreeRPtr recurses through the children, so a descendant shared
 * by two nodes would be freed twice.
 */
#include "Freeing.h"

#include <cstdlib>

namespace vartok {

void FreeRPtr(SubtreeNode* node) {
  if (!node) return;
  PListMapV(node->children, [](void* child) { FreeRPtr(static_cast<SubtreeNode*>(child)); });
  FreePListN(node->children);
  FreePListC(node->unary_above);
  FreePListC(node->unary_under);
  delete node;
}

void FreeANode(SubtreeNode* node) {
  FreeRPtr(node);
}

void FreePListC(PList list) {
  PListMapV(list, [](void* elem) { std::free(elem); });
  FreePListN(list);
}

}  // namespace vartok
