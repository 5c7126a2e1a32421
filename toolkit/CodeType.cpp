/*
 * Decides how two nodes relate by arithmetic on their codes, without walking a tree. IsViable
 * first asks TakeRsOnly whether the side is open, then demands either a root or the relation that
 * Parent computes. RelateCodes needs two non-null records, unlike the others, which accept null.
 */
#include "CodeType.h"

#include <cstdint>

namespace vartok {

int IsRoot(const NodeRecord* node) {
  return node && node->own == 1 ? 1 : 0;
}

int TreeCodeOfNP(const NodeRecord* node) {
  return node ? node->subtree : -1;
}

int OwnCodeOfNP(const NodeRecord* node) {
  return node ? node->own : -1;
}

int IsOpenCh(int open_code, int side) {
  return open_code == 3 || (open_code == 1 && side == 1) || (open_code == 2 && side == 2) ? 1 : 0;
}

int TakeRsOnly(const NodeRecord* node, int side) {
  return node ? IsOpenCh(node->open, side) : 0;
}

int Parent(const NodeRecord* parent, const NodeRecord* child, int side) {
  if (!parent || !child || (side != 1 && side != 2)) return 0;
  // Computed in 64 bits because doubling a large own code would overflow int32. Own code 3 gives 6
  // on the left and 7 on the right.
  int64_t own = int64_t{parent->own} * 2 + (side == 2 ? 1 : 0);
  return child->subtree == parent->subtree && int64_t{child->own} == own ? 1 : 0;
}

int IsViable(const NodeRecord* parent, const NodeRecord* child, int side) {
  if (!parent || !child) return 0;
  // An open side accepts roots alone, so even a record that Parent would match is refused here.
  if (TakeRsOnly(parent, side)) return IsRoot(child);
  return Parent(parent, child, side);
}

int RelateCodes(const NodeRecord* a, const NodeRecord* b) {
  uint32_t sa = static_cast<uint32_t>(a->subtree), sb = static_cast<uint32_t>(b->subtree);
  if (sa != sb) return sa < sb ? -1 : 1;
  uint32_t oa = static_cast<uint32_t>(a->own), ob = static_cast<uint32_t>(b->own);
  if (oa != ob) return oa < ob ? -1 : 1;
  return 0;
}

}  // namespace vartok
