// Freeing: releasing subtree nodes (Update.h) and lists of malloc'd elements.
#pragma once

#include "Primitives.h"
#include "Update.h"
#include "vartok.h"

namespace vartok {

// Releases the node with all its descendants: the children first, each the same way,
// then the list cells (with the names of its unary chains), then the node.  Null is
// ignored.  FreeANode is the same operation.
void FreeRPtr(SubtreeNode* node);
void FreeANode(SubtreeNode* node);
// Releases every element (with free) and then the cells.
void FreePListC(PList list);

}  // namespace vartok
