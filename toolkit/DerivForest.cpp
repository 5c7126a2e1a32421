/*
 * Builds, copies, queries and visits the derivation forests held by chart items. A forest keeps
 * records of two classes, roots (1) and others (2), each class with a position map and validity
 * flags. A node's index in the rule goes through the map to a record index, and that index selects
 * both the record and its flag; mixing up the two kinds of index is the main thing to avoid. A
 * record reaches its grammar node through its owner item's rule, so the owner has to be set before
 * the node codes are asked for. Storage comes from the chart arena, and probabilities are
 * logarithms with ZERO_PROB standing for zero.
 */
#include "DerivForest.h"

#include <cmath>

#include "CodeType.h"
#include "NgramProbModule.h"
#include "Probab.h"
#include "chart/ChartArena.h"
#include "chart/GrammarBinding.h"

namespace vartok {

ICPtr* NewICPtr() {
  return ChartNew<ICPtr>();
}

void InitDerFPtr(DFPtr* record) {
  *record = DFPtr{};
  // Zeroed fields would mislead here: a log probability of 0.0 means certainty and terminal code 0
  // is a real word, so ZERO_PROB and -1 are written over them.
  record->prob[0] = record->prob[1] = ZERO_PROB;
  record->MPD = record->Inside = record->Ngram = ZERO_PROB;
  record->NodeClass = 1;
  record->LeftTerm = record->RightTerm = -1;
}

// Gives null for a count of zero or less. NodeIndex equals the position in the array, which gives
// the ascending order that BFIND needs.
DFPtr* ALLDerFPtr(int count, int node_class) {
  if (count <= 0) return nullptr;
  auto* records = static_cast<DFPtr*>(ChartAlloc(sizeof(DFPtr) * count));
  for (int k = 0; k < count; ++k) {
    InitDerFPtr(&records[k]);
    records[k].NodeIndex = k;
    records[k].NodeClass = static_cast<int8_t>(node_class);
  }
  return records;
}

// Sets only the identity of a record; probabilities and children keep what they held, so a fresh
// record must go through InitDerFPtr first.
void FillDFPtr(DFPtr* record, Item* owner, int index, int node_class, int open_code) {
  record->Owner = owner;
  record->NodeIndex = index;
  record->NodeClass = static_cast<int8_t>(node_class);
  record->OpenCode = static_cast<int8_t>(open_code);
}

namespace {

// The starting map sends every rule index to the record of the same number, as a new forest has
// one record for each node of the rule.
int* Identity(int count) {
  if (count <= 0) return nullptr;
  int* map = static_cast<int*>(ChartAlloc(sizeof(int) * count));
  for (int k = 0; k < count; ++k) map[k] = k;
  return map;
}

}  // namespace

// A class with no nodes gets null arrays together with a count of 0, so loops bounded by the count
// never touch them.
ICPtr* InitICPtr(int roots, int others) {
  ICPtr* f = NewICPtr();
  f->RootInsideSum = f->RootMPD = ZERO_PROB;
  f->RootsNum = f->RuleRootsNum = roots;
  f->OthersNum = f->RuleOthersNum = others;
  f->RootPos = Identity(roots);
  f->OtherPos = Identity(others);
  f->RootValid = roots > 0 ? ChartNew<int>(roots) : nullptr;
  f->OtherValid = others > 0 ? ChartNew<int>(others) : nullptr;
  f->Roots = ALLDerFPtr(roots, 1);
  f->Others = ALLDerFPtr(others, 2);
  return f;
}

// Makes one record for each node of the rule, owned by the item and carrying the node's open code.
// Null apps give an empty forest, not a null one.
ICPtr* CpyR_Apps(const R_Apps* apps, Item* item) {
  int roots = apps ? apps->RootsNum : 0, others = apps ? apps->OthersNum : 0;
  ICPtr* f = InitICPtr(roots, others);
  for (int k = 0; k < roots; ++k) FillDFPtr(&f->Roots[k], item, k, 1, apps->Roots[k].open);
  for (int k = 0; k < others; ++k) FillDFPtr(&f->Others[k], item, k, 2, apps->Others[k].open);
  return f;
}

void CpyDerFPtr(DFPtr* to, const DFPtr* from) {
  *to = *from;
}

// Copies everything except the owner, so the record stays attached to the item that holds the new
// forest.
void CpyDerFPtrEx(DFPtr* to, const DFPtr* from) {
  Item* owner = to->Owner;
  *to = *from;
  to->Owner = owner;
}

// Carries over which node the record stands for and resets the rest, so probabilities return to
// ZERO_PROB and children are dropped.
void CpyDerFPtr_Partial(DFPtr* to, const DFPtr* from) {
  Item* owner = to->Owner;
  InitDerFPtr(to);
  FillDFPtr(to, owner, from->NodeIndex, from->NodeClass, from->OpenCode);
}

// Copies the first `roots` and `others` records of the source for another item. A nonzero keep
// takes over flags and full contents; zero keeps only the node identities, with all flags 0.
ICPtr* CpyICPtr(const ICPtr* source, int keep, Item* item, int roots, int others) {
  VT_ASSERT(source && roots <= source->RootsNum && others <= source->OthersNum);
  ICPtr* f = NewICPtr();
  f->RootInsideSum = f->RootMPD = ZERO_PROB;
  f->RootsNum = roots;
  f->OthersNum = others;
  f->RuleRootsNum = source->RuleRootsNum;
  f->RuleOthersNum = source->RuleOthersNum;
  auto copy_ints = [](const int* from, int count, bool values) -> int* {
    if (count <= 0) return nullptr;
    int* to = static_cast<int*>(ChartAlloc(sizeof(int) * count));
    // The loop writes every element, including the zeros, so nothing depends on what ChartAlloc
    // leaves in the memory.
    for (int k = 0; k < count; ++k) to[k] = values ? from[k] : 0;
    return to;
  };
  // The maps keep the rule's full length even when fewer records are copied. With 5 rule roots, an
  // identity map and roots = 3, index 4 still maps to 4, which IsValidCodeN rejects because only 3
  // records exist.
  f->RootPos = copy_ints(source->RootPos, source->RuleRootsNum, true);
  f->OtherPos = copy_ints(source->OtherPos, source->RuleOthersNum, true);
  f->RootValid = copy_ints(source->RootValid, roots, keep != 0);
  f->OtherValid = copy_ints(source->OtherValid, others, keep != 0);
  f->Roots = ALLDerFPtr(roots, 1);
  f->Others = ALLDerFPtr(others, 2);
  for (int k = 0; k < roots; ++k) {
    // The owner goes in first because both copy functions preserve the destination's owner.
    f->Roots[k].Owner = item;
    keep ? CpyDerFPtrEx(&f->Roots[k], &source->Roots[k])
         : CpyDerFPtr_Partial(&f->Roots[k], &source->Roots[k]);
  }
  for (int k = 0; k < others; ++k) {
    f->Others[k].Owner = item;
    keep ? CpyDerFPtrEx(&f->Others[k], &source->Others[k])
         : CpyDerFPtr_Partial(&f->Others[k], &source->Others[k]);
  }
  return f;
}

// Gives back no memory. With both counts at 0, the visitors find no records and index lookups fail
// their range check.
void FreeICPtr(ICPtr* forest) {
  if (forest) forest->RootsNum = forest->OthersNum = 0;
}

void FreeDFPtr(DFPtr* record) {
  if (record) InitDerFPtr(record);
}

// Drops only the link to the children; the record's probabilities and identity remain, unlike in
// FreeDFPtr.
void FreeInsideDFPtr(DFPtr* record) {
  if (record) record->Children = nullptr;
}

void FreeDFPsListOfChNodes(DFPtr* record) {
  FreeInsideDFPtr(record);
}

int RootsSizeOfDF(const ICPtr* forest) {
  return forest ? forest->RootsNum : 0;
}

int OthersSizeOfDF(const ICPtr* forest) {
  return forest ? forest->OthersNum : 0;
}

// Only a flag of exactly 1 counts; any other nonzero value is treated as not valid. Flags may be
// null when count is 0.
int NumOfValids(const int* flags, int count) {
  int n = 0;
  for (int k = 0; k < count; ++k) n += flags[k] == 1;
  return n;
}

// A forest with shapes is judged by its inside sum for the roots, any other by its root flags.
int NonEmptyRootsICPtr(const ICPtr* forest) {
  if (forest && forest->ShapesNum > 0) return !IsZeroProb(forest->RootInsideSum);
  return forest && NumOfValids(forest->RootValid, forest->RootsNum) > 0;
}

// With shapes, one nonzero inside value is enough. Without them, a valid record of either class
// makes the forest nonempty.
int NonEmptyICPtr(const ICPtr* forest) {
  if (forest && forest->ShapesNum > 0) {
    for (int h = 0; h < forest->ShapesNum; ++h) {
      if (!IsZeroProb(forest->SIn[h])) return 1;
    }
    return 0;
  }
  return forest &&
         (NonEmptyRootsICPtr(forest) || NumOfValids(forest->OtherValid, forest->OthersNum) > 0);
}

// Takes an index in the rule, not a record index, and answers whether a record for that node
// exists and is flagged 1.
int IsValidCodeN(const ICPtr* forest, int index, int node_class, int* record_index) {
  if (!forest) {
    std::fputs("IsValidCode Err: ICP NULL\n", TraceOut());
    return 0;
  }
  const int* pos = node_class == 1 ? forest->RootPos : forest->OtherPos;
  int rule_count = node_class == 1 ? forest->RuleRootsNum : forest->RuleOthersNum;
  int count = node_class == 1 ? forest->RootsNum : forest->OthersNum;
  if (index < 0 || index >= rule_count) return 0;
  int r = pos[index];
  // A negative map entry, or one past the records held, means that the node has no record in this
  // forest.
  if (r < 0 || r >= count) return 0;
  // Written before the flag is read, so the caller also learns the place of a record that exists
  // but is not valid. When no record exists the output is left untouched.
  if (record_index) *record_index = r;
  return (node_class == 1 ? forest->RootValid : forest->OtherValid)[r] == 1;
}

// Expects a record index, already mapped; UpdateValidCodeN is the form for an index in the rule.
// An index out of range is ignored.
void UpdateValidCode(ICPtr* forest, int record_index, int node_class, int value) {
  if (!forest) {
    std::fputs("UpdateValidCode Err: ICP NULL\n", TraceOut());
    return;
  }
  int count = node_class == 1 ? forest->RootsNum : forest->OthersNum;
  if (record_index < 0 || record_index >= count) return;
  (node_class == 1 ? forest->RootValid : forest->OtherValid)[record_index] = value;
}

void UpdateValidCodeN(ICPtr* forest, int index, int node_class, int value) {
  if (!forest) {
    std::fputs("UpdateValidCode Err: ICP NULL\n", TraceOut());
    return;
  }
  const int* pos = node_class == 1 ? forest->RootPos : forest->OtherPos;
  int rule_count = node_class == 1 ? forest->RuleRootsNum : forest->RuleOthersNum;
  if (index < 0 || index >= rule_count) return;
  UpdateValidCode(forest, pos[index], node_class, value);
}

int DotOf(const DFPtr* record) {
  return record && record->Owner ? record->Owner->dot : -1;
}

// NodeIndex counts within the nodes of the owner's rule, so the rule number, kind and node class
// must all be right to reach the intended node.
const NodeRecord* NodeOfDFP(const DFPtr* record) {
  if (!record || !record->Owner) return nullptr;
  R_Apps* apps = R_AppsOf(record->Owner->RuleNum, record->Owner->kind);
  return NodePtrOf(record->NodeIndex, apps, record->NodeClass);
}

int TreeCodeOfDFP(const DFPtr* record) {
  return TreeCodeOfNP(NodeOfDFP(record));
}

int OwnCodeOfDFP(const DFPtr* record) {
  return OwnCodeOfNP(NodeOfDFP(record));
}

// Numbers the two children from the parent's own code: code 3 gives 6 for side 1 and 7 for side 2.
// A negative own code gives -1, so a missing node does not yield a false child code.
int Ch_OwnCodeOfDFP(const DFPtr* record, int side) {
  int own = OwnCodeOfDFP(record);
  return own < 0 ? -1 : 2 * own + (side == 2 ? 1 : 0);
}

// One setting reduces all items, the other only those of terminal rules. A null item can therefore
// count as reduced only under the first.
int Version_Reduced(const Item* item) {
  return core.RedDerForest == 1 || (core.RedDF_CEntries == 1 && item && item->kind == kTermRule);
}

int ChDF_Reduced(const Item* child) {
  return Version_Reduced(child);
}

void MapOnNodesOf(ICPtr* forest, int node_class, const DFPtrFn& fn) {
  if (!forest) return;
  int count = node_class == 1 ? forest->RootsNum : forest->OthersNum;
  DFPtr* records = node_class == 1 ? forest->Roots : forest->Others;
  int* valid = node_class == 1 ? forest->RootValid : forest->OtherValid;
  // fn receives the address of the flag as well, so it can change a record's validity during the
  // visit.
  for (int k = 0; k < count; ++k) fn(&records[k], &valid[k]);
}

void MapOnNodesOfV(ICPtr* forest, int node_class, const DFPtrFn& fn) {
  MapOnNodesOf(forest, node_class, [&](DFPtr* r, int* valid) {
    // The flag is read when the visit reaches the record, so a callback that clears a later flag
    // also removes that record from the same walk.
    if (*valid == 1) fn(r, valid);
  });
}

// Reduced items have all their records visited with the flags left to fn; for other items, records
// not flagged 1 are skipped.
void Map_OnCodesOf(Item* item, int node_class, const DFPtrFn& fn) {
  if (!item) return;
  if (Version_Reduced(item)) {
    MapOnNodesOf(item->forest, node_class, fn);
  } else {
    MapOnNodesOfV(item->forest, node_class, fn);
  }
}

// Mixes the two scores as plain probabilities, with weights 0.6666 and 0.3334 that add up to 1,
// and returns to log10. MPD comes back unmixed when n-grams are off, when either value is exactly
// 0.0, or when both stand for zero.
double InterpolatedProb(const DFPtr* record) {
  double mpd = record->MPD;
  if (!core._ngram_is_used || mpd == 0.0 || record->Ngram == 0.0) return mpd;
  if (IsZeroProb(mpd) && IsZeroProb(record->Ngram)) return mpd;
  // ZERO_PROB is a marker for probability zero, so it contributes 0.0 directly instead of being
  // raised to a power.
  double a = IsZeroProb(mpd) ? 0.0 : 0.6666 * POWER(mpd);
  double b = IsZeroProb(record->Ngram) ? 0.0 : 0.3334 * POWER(record->Ngram);
  return a + b > 0 ? Trans_2_log10(a + b) : ZERO_PROB;
}

double MultDFProbability(const Item* item, const DFPtr* record, int node_class) {
  return MultProbs(record->MPD, CodeProbability(item, record, node_class));
}

// By default the two log probabilities are multiplied. With the word-graph method they are mixed
// as plain probabilities, lambda weighting the word and 1 - lambda the node.
double IpMultProbs(double node_prob, double word_prob) {
  if (!core._WORDGRAPH_PROBS_METHOD) return MultProbs(word_prob, node_prob);
  double lambda = core._Lambda_WG;
  double a = IsZeroProb(word_prob) ? 0.0 : lambda * POWER(word_prob);
  double b = IsZeroProb(node_prob) ? 0.0 : (1 - lambda) * POWER(node_prob);
  return a + b > 0 ? Trans_2_log10(a + b) : ZERO_PROB;
}

double StartEndNgramProb(const Item* item, int terminal) {
  // Zero is the log of one, so an item touching neither end of the sentence gets a neutral factor.
  // An item that spans the whole sentence takes both the start and the end probability.
  double p = 0.0;
  if (item->start == 0) p = MultProbs(p, GetStartProbOf(terminal));
  if (item->end == core._sen_length) p = MultProbs(p, GetEndProbOf(terminal));
  return p;
}

int DetermineNumOfWs(const Item* item, int) {
  return item ? item->end - item->start : 0;
}

// Needs records in ascending NodeIndex order, the order ALLDerFPtr creates; an absent index gives
// null.
DFPtr* BFIND(DFPtr* records, int count, int index) {
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (records[mid].NodeIndex == index) return &records[mid];
    if (records[mid].NodeIndex < index) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return nullptr;
}

int BFINDCode(const NodeRecord* nodes, int count, const NodeRecord* node) {
  // Wraps the bare array as the roots of a temporary rule entry so that ArrNumOf can search it as
  // class 1. The cast is there only because the field is not const.
  R_Apps part{count, 0, const_cast<NodeRecord*>(nodes), nullptr, 0};
  return ArrNumOf(&part, node, 1);
}

int BFINDCodeG(const R_Apps* apps, int node_class, const NodeRecord* node) {
  return ArrNumOf(apps, node, node_class);
}

// Converts a child's stored byte offset into its index among the "others" nodes of the child slot.
// In a slot of 3 roots and 4 others, an offset 5 records past Place gives j = 5 and returns 2,
// while j = 1 is a root and gives -1.
int ChildIndexOf(const ChildPlace* places, int place_index, const R_AppsPlace* child_slot, int side,
                 int* found) {
  if (found) *found = 0;
  if (!places || !child_slot) return -1;
  int32_t off = side == 1 ? places[place_index].left : places[place_index].right;
  // Offsets before the slot are refused ahead of the division, which rounds toward zero and would
  // turn a small negative distance into record 0.
  if (off < 0 || off < child_slot->Place) return -1;
  int64_t j = (static_cast<int64_t>(off) - child_slot->Place) / kNodeRecordBytes;
  if (j < child_slot->RootsNum || j >= child_slot->RootsNum + child_slot->OthersNum) return -1;
  if (found) *found = 1;
  return static_cast<int>(j - child_slot->RootsNum);
}

// Works on the shared child buffers, which must have been filled for the wanted parent and child
// before the call. If either is missing, a message goes to the trace output and the result is -1.
int WhereIsChildOf(int index, int side, int* found) {
  const ChildPlace* places = PtrToChsBuff();
  const R_AppsPlace* child = BfPtr2();
  if (!places || !child) {
    std::fputs("Error Problems with buffering\n", TraceOut());
    if (found) *found = 0;
    return -1;
  }
  return ChildIndexOf(places, index, child, side, found);
}

}  // namespace vartok
