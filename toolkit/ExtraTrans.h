// ExtraTrans: the tree transformations of the tree converter (wide coordinations
// rewritten into right-linear chains) and the toolkit's common label predicates.
//
// The transformations work on CfgNode trees (cfgtree.h) and use only a node's label, child
// count and children.  New nodes and children arrays come from the tree arena.  Two
// fixed label tables: the separators "ZCM", "ZCL", "ZSCL", "KON" (PUNCT_ARRAY) and the
// coordination "KON" (CO_ORD_ARRAY); a label "contains" an entry when the entry occurs in
// it anywhere.
#pragma once

#include <string>

#include "cfgtree.h"
#include "vartok.h"

namespace vartok {

inline constexpr int MAX_RIGHT_LINEAR_CHILDREN = 16;  // wider nodes exclude their tree

extern const char* const PUNCT_ARRAY[4];
extern const char* const CO_ORD_ARRAY[1];

// Trees seen by TransformTree (counted when it returns from a top call), from 1.
extern int treenumber;

// 1 when both texts are null or both are equal texts (byte-wise); 0 otherwise, also when
// exactly one of them is null.
int EQ_Strings(const char* a, const char* b);

// Transforms the whole tree (TransThisNodeCommas on every node with more than one child,
// parents before children).  1 when every node then has at most 16 children; otherwise
// 0, with "excluding tree-number: %d, node %s with %d children\n" on standard error for
// each node that is too wide.  `top` is 1 for the root call, which counts the tree.
int TransformTree(CfgNode* node, int top);

// Splits the node once at its first separator child after position 0.
void TransThisNode(CfgNode* node);
// As TransThisNode, only for a label without "_" that begins with "C", with more than 3
// children of which more than one is a separator.
void TransThisNodeCommas(CfgNode* node);
// Splits the node once at a run of equal adjacent children (more than 2 equal pairs).
void TransThisNodeRepitition(CfgNode* node);
// Splits the node once at an alternation of children (x y x y).
void TransThisNodeRepititionII(CfgNode* node);
// Keeps children 0 to k and moves children k + 1 to n - 1 under a new last child labelled
// StrudelOf(name); nothing when fewer than 2 children follow position k.
void RightLinearAfter_ChNum(CfgNode* node, int k, const char* name);
int TransformRightLinearQ(const CfgNode* node);  // 1 when TransThisNodeCommas would split
int NumberOfCOMMA_Chs(const CfgNode* node);      // children that contain a separator

int InPUNCT_ARRAY(const char* text);
int InCO_ORDINATION_ARRAY(const char* text);
int HasStrudel(const char* text);         // 1 when the text contains "@"
std::string StrudelOf(const char* text);  // text + "@", unchanged when it has an "@"

}  // namespace vartok
