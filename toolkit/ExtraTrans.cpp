/*
 * Rewrites wide CfgNode nodes by splitting their tail into a new last child. The TransThisNode
 * variants each choose a split position and a name, and RightLinearAfter_ChNum does the actual
 * split for all of them. TransformTree applies the comma variant to a node before visiting its
 * children, so a fresh chain is visited too and may split again. The number in its messages comes
 * from the global treenumber, which moves on after a top call.
 */
#include "ExtraTrans.h"

#include <cstdio>
#include <cstring>

namespace vartok {

const char* const PUNCT_ARRAY[4] = {"ZCM", "ZCL", "ZSCL", "KON"};
const char* const CO_ORD_ARRAY[1] = {"KON"};

int treenumber = 1;

namespace {

bool ContainsEntry(const char* text, const char* const* table, int size) {
  if (!text) return false;
  for (int i = 0; i < size; ++i) {
    if (std::strstr(text, table[i])) return true;
  }
  return false;
}

const char* LabelOf(const CfgNode* node) {
  return node ? node->label : nullptr;
}

// The first child at a position k >= 1 whose label contains a separator; -1 when none.
int FirstSeparatorAfterFirst(const CfgNode* node) {
  for (int k = 1; k < node->child_count; ++k) {
    if (InPUNCT_ARRAY(LabelOf(node->children[k]))) return k;
  }
  return -1;
}

bool CommasApply(const CfgNode* node) {
  return node && node->children && node->label && !std::strchr(node->label, '_') &&
         node->label[0] == 'C' && node->child_count > 3 && NumberOfCOMMA_Chs(node) > 1;
}

// At least two children must follow position k, as a chain over one child would not make the node
// narrower. A k of -1, meaning no separator, is refused as well.
bool SplitChangesNode(const CfgNode* node, int k) {
  int n = node->child_count;
  return k >= 0 && k != n && n - k - 1 >= 2;
}

}  // namespace

int EQ_Strings(const char* a, const char* b) {
  if (!a || !b) return (!a && !b) ? 1 : 0;
  return std::strcmp(a, b) == 0 ? 1 : 0;
}

int InPUNCT_ARRAY(const char* text) {
  return ContainsEntry(text, PUNCT_ARRAY, 4) ? 1 : 0;
}

int InCO_ORDINATION_ARRAY(const char* text) {
  return ContainsEntry(text, CO_ORD_ARRAY, 1) ? 1 : 0;
}

int HasStrudel(const char* text) {
  return text && std::strchr(text, '@') ? 1 : 0;
}

std::string StrudelOf(const char* text) {
  std::string name = text ? text : "";
  if (!HasStrudel(text)) name += '@';
  return name;
}

int NumberOfCOMMA_Chs(const CfgNode* node) {
  if (!node || !node->children) return 0;
  int count = 0;
  for (int i = 0; i < node->child_count; ++i) count += InPUNCT_ARRAY(LabelOf(node->children[i]));
  return count;
}

// With six children and k = 1, children 2 to 5 go to the chain and the node keeps 0 and 1 plus the
// chain, three in all. The child nodes are shared by pointer, not copied.
void RightLinearAfter_ChNum(CfgNode* node, int k, const char* name) {
  if (!node || !node->children || !SplitChangesNode(node, k)) return;
  const int n = node->child_count;
  CfgNode* chain = TNEW_CFGNODE();
  chain->label = tstrdup(StrudelOf(name).c_str());
  chain->kind = 1;
  chain->child_count = static_cast<uint16_t>(n - k - 1);
  chain->children = static_cast<CfgNode**>(talloc(chain->child_count * sizeof(CfgNode*)));
  std::memcpy(chain->children, node->children + k + 1, chain->child_count * sizeof(CfgNode*));

  CfgNode** kept = static_cast<CfgNode**>(talloc((k + 2) * sizeof(CfgNode*)));
  std::memcpy(kept, node->children, (k + 1) * sizeof(CfgNode*));
  kept[k + 1] = chain;
  node->children = kept;
  node->child_count = static_cast<uint16_t>(k + 2);
}

void TransThisNode(CfgNode* node) {
  if (!node || !node->children) return;
  int k = FirstSeparatorAfterFirst(node);
  if (k >= 0) RightLinearAfter_ChNum(node, k, node->label);
}

void TransThisNodeCommas(CfgNode* node) {
  if (!CommasApply(node)) return;
  int k = FirstSeparatorAfterFirst(node);
  if (k >= 0) RightLinearAfter_ChNum(node, k, node->label);
}

int TransformRightLinearQ(const CfgNode* node) {
  return CommasApply(node) && SplitChangesNode(node, FirstSeparatorAfterFirst(node)) ? 1 : 0;
}

// Equal pairs are counted over the whole node, and the split goes just before the first. For A B B
// B B there are three pairs, so A is kept and a "B@" chain takes the four B; when the run starts
// at 0, its first child stays outside the chain.
void TransThisNodeRepitition(CfgNode* node) {
  if (!node || !node->children) return;
  int pairs = 0;
  int first = -1;
  for (int i = 1; i < node->child_count; ++i) {
    if (EQ_Strings(LabelOf(node->children[i - 1]), LabelOf(node->children[i]))) {
      if (first < 0) first = i - 1;
      ++pairs;
    }
  }
  if (pairs <= 2) return;
  int k = first > 0 ? first - 1 : first;
  RightLinearAfter_ChNum(node, k, LabelOf(node->children[k + 1]));
}

void TransThisNodeRepititionII(CfgNode* node) {
  if (!node || !node->children || node->child_count < 4) return;
  const int n = node->child_count;
  int b = -1;
  for (int i = 2; i <= n - 2; ++i) {
    if (EQ_Strings(LabelOf(node->children[i - 2]), LabelOf(node->children[i])) &&
        EQ_Strings(LabelOf(node->children[i - 1]), LabelOf(node->children[i + 1]))) {
      // Here b is the index of the second child in the x y x y pattern.
      b = i - 1;
      break;
    }
  }
  std::string name;
  if (HasStrudel(node->label) || b < 0) {
    name = node->label ? node->label : "";
  } else {
    name = std::string(LabelOf(node->children[b])) + LabelOf(node->children[b - 1]);
  }
  // Children before the pattern are kept outside the chain. For D x y x y, b is 2 and becomes 0,
  // so D stays and "yx@" takes the rest; for x y x y, b stays 1 and the chain takes the second x
  // y.
  if (b > 1) b -= 2;
  if (b >= 0) RightLinearAfter_ChNum(node, b, name.c_str());
}

int TransformTree(CfgNode* node, int top) {
  if (!node) return 1;
  // Seven children N KON N KON N KON N under "CX" become N KON "CX@" with five, and that chain
  // splits once more to leave three. Splitting before the width test lets such nodes pass it.
  if (node->child_count > 1) TransThisNodeCommas(node);
  int result = 1;
  if (node->child_count > MAX_RIGHT_LINEAR_CHILDREN) {
    std::fprintf(stderr, "excluding tree-number: %d, node %s with %d children\n", treenumber,
                 node->label, node->child_count);
    std::fflush(stderr);
    result = 0;
  }
  for (int i = 0; node->children && i < node->child_count; ++i) {
    int child = TransformTree(node->children[i], 0);
    // A failure sticks, but the walk goes on so that further nodes that are too wide are also
    // reported.
    if (result == 1) result = child;
  }
  if (top == 1) ++treenumber;
  return result;
}

}  // namespace vartok
