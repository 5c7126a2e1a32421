// FindChild: finds, for every node record of a codes file, the records of its two
// children, and writes the child-place file (formats in toolkit/CodesFile.h).
//
// The children of the record (s, k, c) are the records (s, 2k) on the left and
// (s, 2k + 1) on the right, searched only on the sides that are not substitution sites
// (c = 0: both sides, 1: the right only, 2: the left only, 3 or any other: neither).  A side that
// is not searched or whose child has no record gets -1.  The search never leaves the record's own
// subtree code.
//
// Search structure: every record becomes a CodeItem (record and byte offset).  AllCodes
// keeps them in file order (the chain that the entries are written in) and, once
// ordered, an index sorted by (subtree code, own code) as unsigned integers, ties in
// file order: the records of one subtree code form one sorted run of it, searched by
// binary search.  When the subtree codes are dense (the largest is below four times the
// number of records, as in a numbered treebank grammar), a table by subtree code gives
// each code's run directly; otherwise the run is found by binary search too.  Subtree
// codes take the whole 32-bit range.  When two records are equal, the first one in the
// file is the one found.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "CodesFile.h"

namespace vartok::findchild {

// A tree node: one record and its byte offset in the codes file.
struct CodeItem {
  NodeRecord rec;
  int32_t offset;
};

// The order of codes: 0 when a comes first, 1 when both are equal, 2 when a comes
// after b; by subtree code, then own code, both unsigned.  The open-children code takes
// no part.  CodeREL is the same comparison.
int RelateNodes(const NodeRecord& a, const NodeRecord& b);
int CodeREL(const NodeRecord& a, const NodeRecord& b);

// The records of a codes file, in file order and ordered for search.
class CodeTrees {
 public:
  // Adds a node at the end of the chain.  The index is stale until Order runs.
  void EnterTree(const CodeItem& item);
  // Builds the search index over every node entered.
  void Order();
  // The first node (in code order, then file order) that does not come before the probe,
  // or null when none does; the caller checks equality with RelateNodes.
  const CodeItem* FindTree(const NodeRecord& probe) const;
  // fn(node) for every node of the chain, in file order.
  template <class F>
  void TreeLMap(F&& fn) const {
    for (const CodeItem& item : chain_) fn(item);
  }
  std::size_t size() const { return chain_.size(); }
  void clear();

 private:
  struct Key {
    uint64_t code;  // subtree code << 32 | own code
    uint32_t index;
  };
  std::vector<CodeItem> chain_;
  std::vector<Key> order_;
  std::vector<uint32_t> runs_;  // dense codes: order_ index of each code's run, and an end
};

// The records of the current run.
extern CodeTrees AllCodes;

CodeItem FillItem(const NodeRecord& record, int32_t offset);

// Reads the record at byte offset `offset` into *buffer; 1 when a whole record was read,
// 0 at the end.  A seek that fails writes "Error in Seeking codes file.\n" on standard
// output and ends the process with status 1.
int GetFromFile(FILE* codes, int64_t offset, NodeRecord* buffer);

// The key of the child on `side` (1 left, 2 right): the same subtree code, own code 2k
// or 2k + 1.  False when that own code does not fit 32 bits (there is no such child).
bool ComputeChOf(const NodeRecord& record, int side, NodeRecord* key);

// The offset of the record of the node's child on `side` in AllCodes, or -1.
int32_t SearchForChs(const CodeItem& item, int side);

// The node's child-place entry, written to `out` when out is not null.
ChildPlace Find_Chs(const CodeItem& item, FILE* out);

// Reads the whole codes file into AllCodes, writes "\n^^^^^^^^^\n" on standard output
// and then one entry per record to the child-place file.  A trailing part shorter than
// a record is ignored.  False when the child-place file cannot be written.
bool FindAllChs(FILE* codes, FILE* chplace);

// The variant without search structures: scans the codes file from offset 0 for the
// first record equal to the key; its offset, or -1.
int32_t SearchChs(FILE* codes, const NodeRecord& key);
// The child-place entry of a record by SearchChs.
void FindChildrenOf(FILE* codes, const NodeRecord& record, ChildPlace* pair);
// Both halves -1.
void InitChStr(ChildPlace* pair);

}  // namespace vartok::findchild
