/*
 * Finds, for each node record of a codes file, the byte offsets of its left and right child
 * records. FindAllChs loads the whole file into AllCodes, orders the index and then looks up and
 * writes a pair per record; FindChildrenOf gets a single pair by scanning the file instead. Both
 * derive a child's key with ComputeChOf and use -1 for a side that is not searched or not found.
 */
#include "FindChild.h"

#include <algorithm>

#include "vartok.h"

namespace vartok::findchild {

CodeTrees AllCodes;

namespace {

// Subtree code in the high half, own code in the low half, so one comparison orders by subtree
// first. The casts through uint32_t stop a negative own code from spreading sign bits into the
// subtree half.
uint64_t CodeKey(const NodeRecord& r) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(r.subtree)) << 32) |
         static_cast<uint32_t>(r.own);
}

// Whether the child on `side` is searched: 0 both sides, 1 the right only, 2 the left
// only, any other code (3) neither.
bool SearchedSide(int32_t open, int side) {
  return open == 0 || (open == 2 && side == 1) || (open == 1 && side == 2);
}

}  // namespace

int RelateNodes(const NodeRecord& a, const NodeRecord& b) {
  uint64_t ka = CodeKey(a), kb = CodeKey(b);
  if (ka < kb) return 0;
  return ka == kb ? 1 : 2;
}

int CodeREL(const NodeRecord& a, const NodeRecord& b) {
  return RelateNodes(a, b);
}

void CodeTrees::EnterTree(const CodeItem& item) {
  chain_.push_back(item);
}

// Must run after the last EnterTree and before FindTree, which sees only the indexed items. Equal
// codes stay in entry order, so a lookup meets the earliest duplicate.
void CodeTrees::Order() {
  order_.resize(chain_.size());
  for (std::size_t i = 0; i < chain_.size(); ++i) {
    order_[i] = Key{CodeKey(chain_[i].rec), static_cast<uint32_t>(i)};
  }
  std::sort(order_.begin(), order_.end(), [](const Key& a, const Key& b) {
    return a.code != b.code ? a.code < b.code : a.index < b.index;
  });
  runs_.clear();
  if (order_.empty()) return;
  const uint64_t max_code = order_.back().code >> 32;
  // With sparse subtree codes the table would dwarf the index, so runs_ stays empty and FindTree
  // searches the whole index.
  if (max_code >= 4 * static_cast<uint64_t>(order_.size()) + 1024) return;
  runs_.assign(max_code + 2, 0);
  for (const Key& key : order_) ++runs_[(key.code >> 32) + 1];
  // Prefix sums turn counts into run starts: subtree codes 1, 1, 3 give runs_ = 0 0 2 2 3, so code
  // 1 occupies positions 0 to 1 and code 3 position 2.
  for (std::size_t s = 1; s < runs_.size(); ++s) runs_[s] += runs_[s - 1];
}

// Returns the first item not below the probe, which may be a larger one; the caller must test for
// equality. Null means that every indexed item is smaller.
const CodeItem* CodeTrees::FindTree(const NodeRecord& probe) const {
  const uint64_t code = CodeKey(probe);
  auto first = order_.begin(), last = order_.end();
  if (!runs_.empty()) {
    // Inside the run of the probe's subtree code; everything before it is smaller and
    // everything after it larger, so the result is that of the whole index.
    const uint64_t subtree = code >> 32;
    if (subtree + 1 >= runs_.size()) return nullptr;
    first = order_.begin() + runs_[subtree];
    last = order_.begin() + runs_[subtree + 1];
  }
  auto at =
      std::lower_bound(first, last, code, [](const Key& key, uint64_t c) { return key.code < c; });
  return at == order_.end() ? nullptr : &chain_[at->index];
}

void CodeTrees::clear() {
  chain_.clear();
  order_.clear();
  runs_.clear();
}

CodeItem FillItem(const NodeRecord& record, int32_t offset) {
  return CodeItem{record, offset};
}

int GetFromFile(FILE* codes, int64_t offset, NodeRecord* buffer) {
  if (fseeko(codes, static_cast<off_t>(offset), SEEK_SET) != 0) {
    Fatal(stdout, "Error in Seeking codes file.\n");
  }
  // Seeking past the end succeeds, so the end of the file shows up here as a failed read; a
  // partial last record also gives 0.
  return std::fread(buffer, sizeof(NodeRecord), 1, codes) == 1 ? 1 : 0;
}

// Children are numbered as in a binary heap: left 2*own, right 2*own + 1. Record (2,1,1) has its
// right child at (2,3), and (2,3,0) its left child at (2,6). The 64-bit product exposes a child
// code that 32 bits cannot hold, and then there is no key.
bool ComputeChOf(const NodeRecord& record, int side, NodeRecord* key) {
  uint64_t own = 2 * static_cast<uint64_t>(static_cast<uint32_t>(record.own)) + (side == 2);
  if (own > UINT32_MAX) return false;
  key->subtree = record.subtree;
  key->own = static_cast<int32_t>(static_cast<uint32_t>(own));
  key->open = 0;
  return true;
}

int32_t SearchForChs(const CodeItem& item, int side) {
  NodeRecord key;
  if (!ComputeChOf(item.rec, side, &key)) return -1;
  const CodeItem* found = AllCodes.FindTree(key);
  return (found && RelateNodes(found->rec, key) == 1) ? found->offset : -1;
}

ChildPlace Find_Chs(const CodeItem& item, FILE* out) {
  ChildPlace pair;
  InitChStr(&pair);
  if (SearchedSide(item.rec.open, 1)) pair.left = SearchForChs(item, 1);
  if (SearchedSide(item.rec.open, 2)) pair.right = SearchForChs(item, 2);
  if (out) WriteChildPlaces(out, &pair, 1);
  return pair;
}

bool FindAllChs(FILE* codes, FILE* chplace) {
  if (fseeko(codes, 0, SEEK_SET) != 0) Fatal(stdout, "Error in Seeking codes file.\n");
  AllCodes.clear();
  std::vector<NodeRecord> block(4096);  // 48 KB a read
  int64_t offset = 0;
  for (;;) {
    std::size_t got = std::fread(block.data(), sizeof(NodeRecord), block.size(), codes);
    for (std::size_t i = 0; i < got; ++i, offset += kNodeRecordBytes) {
      if (offset > INT32_MAX) {
        Fatal(stderr,
              "Err: the codes file holds records beyond byte 2147483647, which a child place "
              "cannot point to\n");
      }
      AllCodes.EnterTree(FillItem(block[i], static_cast<int32_t>(offset)));
    }
    if (got < block.size()) break;
  }
  // Every record is entered before the first search, because a child may stand anywhere in the
  // file relative to its parent.
  AllCodes.Order();
  std::fputs("\n^^^^^^^^^\n", stdout);
  AllCodes.TreeLMap([&](const CodeItem& item) { Find_Chs(item, chplace); });
  return std::ferror(chplace) == 0;
}

// Reads record by record from the start and returns the first match, so it needs no index but
// costs a pass over the file for a missing key.
int32_t SearchChs(FILE* codes, const NodeRecord& key) {
  NodeRecord record;
  for (int64_t offset = 0; GetFromFile(codes, offset, &record) == 1; offset += kNodeRecordBytes) {
    if (RelateNodes(record, key) == 1)
      return offset > INT32_MAX ? -1 : static_cast<int32_t>(offset);
  }
  return -1;
}

void FindChildrenOf(FILE* codes, const NodeRecord& record, ChildPlace* pair) {
  InitChStr(pair);
  NodeRecord key;
  if (SearchedSide(record.open, 1) && ComputeChOf(record, 1, &key)) {
    pair->left = SearchChs(codes, key);
  }
  if (SearchedSide(record.open, 2) && ComputeChOf(record, 2, &key)) {
    pair->right = SearchChs(codes, key);
  }
}

void InitChStr(ChildPlace* pair) {
  pair->left = -1;
  pair->right = -1;
}

}  // namespace vartok::findchild
