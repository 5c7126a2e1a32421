// CodeType: how the nodes of one subtree relate, read off their node records
// (CodesFile.h): the root has own code 1; the children of own code k have 2k (left, side
// 1) and 2k+1 (right, side 2); the open-children code says which children are
// substitution sites (1 the left, 2 the right, 3 both).
#pragma once

#include "CodesFile.h"

namespace vartok {

int IsRoot(const NodeRecord* node);        // own code 1
int TreeCodeOfNP(const NodeRecord* node);  // subtree code, -1 for null
int OwnCodeOfNP(const NodeRecord* node);   // own code, -1 for null
// 1 when the child on that side (1 left, 2 right) is a substitution site.
int IsOpenCh(int open_code, int side);
int TakeRsOnly(const NodeRecord* node, int side);
// The child may stand under the parent on that side: a root when the side is a
// substitution site, else the parent's own child in the same subtree.
int IsViable(const NodeRecord* parent, const NodeRecord* child, int side);
// The same relation without the substitution case.
int Parent(const NodeRecord* parent, const NodeRecord* child, int side);
// -1, 0 or 1 by subtree code, then own code.
int RelateCodes(const NodeRecord* a, const NodeRecord* b);

}  // namespace vartok
