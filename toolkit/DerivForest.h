// DerivForest: the records of an item's derivation forest and their operations.
//
// ICPtr, the forest of one item: one forest record (DFPtr) per node of the item's rule
// (its rule applications, R_Apps.h) that can stand over the item's span, roots and other
// nodes apart.  The position maps give, for a node index of the rule, the index of its
// record (-1 when the node was dropped); the valid flags mark the records that take part.
// DFPtr, one node over one item: the best children of its most probable derivation, the
// probabilities (log10, ZERO_PROB until set), its node index and class, and the terminals
// at the edges of its span.
//
// Memory: forests live in the chart arena (chart/ChartArena.h) with the items they belong
// to; FreeICPtr only unlinks, the memory goes with ReleaseChartMemory() after the
// sentence.  The building of forests over a chart is DERFOREST.h.
#pragma once

#include <cstdint>
#include <functional>

#include "CodesFile.h"
#include "Primitives.h"
#include "R_Apps.h"
#include "chart/Chart.h"

namespace vartok {

struct DFPtr {
  DFPtr* BestLeft;  // left (or only) child of the most probable derivation
  DFPtr* BestRight;
  Item* Owner;
  PList Children;     // every child record combined into this one (when kept)
  double prob[2];     // slots of the disambiguation: outside, temporary
  double MPD;         // most probable derivation of this node
  double Inside;      // sum over its derivations
  double Ngram;       // n-gram probability of its words
  int32_t NodeIndex;  // within its class
  int8_t NodeClass;   // 1 root, 2 other
  int8_t OpenCode;    // the node's open-children code
  int8_t TermsKnown;  // the two terminals below are known
  int32_t LeftTerm;   // leftmost terminal code of the span, -1 unknown
  int32_t RightTerm;  // rightmost terminal code, -1 unknown
};

struct ICPtr {
  // The fields that every combination and the outside pass read come first, in one cache
  // line; a shape forest's arrays follow the record in the same block (NewShapeForest),
  // so an item's forest costs few cache misses however scattered the chart is.
  //
  // The shape form of the fast path (ForestShapes.h): no records, one inside, MPD and
  // outside mass per shape of the rule (log10, ZERO_PROB when the shape has no
  // derivation here).
  double* SIn;
  double* SMpd;
  double* SOut;
  int32_t* Active;  // the shapes with a derivation here, upwards
  int ShapesNum;
  int ActiveNum;
  // Once the item is finished (RedToValids_Mult): the sum of the valid root records'
  // inside probabilities and the first valid root of the largest MPD, which is what a
  // substitution site above the item takes.
  double RootInsideSum;
  double RootMPD;   // the best root's MPD
  int RootsFolded;  // the two sums above are set
  int RootsNum;
  int OthersNum;
  // Node counts of the rule (the position maps' lengths; equal to the record counts
  // until the forest is reduced).
  int RuleRootsNum;
  int RuleOthersNum;
  DFPtr* BestRoot;
  int* RootPos;  // node index -> record index, -1 dropped
  int* OtherPos;
  int* RootValid;  // per record: 1 takes part
  int* OtherValid;
  DFPtr* Roots;  // the records
  DFPtr* Others;
};

// ---- Records.
ICPtr* NewICPtr();  // empty, no arrays
// A fresh forest of `roots` root and `others` other records (position maps the identity,
// records initialised, all invalid).
ICPtr* InitICPtr(int roots, int others);
// One record per node of the rule applications: node indices, classes and open codes
// filled in, owner `item`, all invalid.
ICPtr* CpyR_Apps(const R_Apps* apps, Item* item);
// A copy of `source` for owner `item` with `roots` and `others` records: keep 1 keeps the
// probabilities, best children and valid flags, keep 0 resets them (zero values, invalid).
ICPtr* CpyICPtr(const ICPtr* source, int keep, Item* item, int roots, int others);
void FreeICPtr(ICPtr* forest);                 // unlinks (arena memory)
DFPtr* ALLDerFPtr(int count, int node_class);  // `count` initialised records
void InitDerFPtr(DFPtr* record);               // zero values, no links, terminals -1
void FillDFPtr(DFPtr* record, Item* owner, int index, int node_class, int open_code);
void CpyDerFPtr(DFPtr* to, const DFPtr* from);          // everything
void CpyDerFPtrEx(DFPtr* to, const DFPtr* from);        // everything but the owner
void CpyDerFPtr_Partial(DFPtr* to, const DFPtr* from);  // node identity only, rest reset
void FreeDFPtr(DFPtr* record);
void FreeInsideDFPtr(DFPtr* record);        // drops the child list
void FreeDFPsListOfChNodes(DFPtr* record);  // the same

// ---- Queries.
int RootsSizeOfDF(const ICPtr* forest);
int OthersSizeOfDF(const ICPtr* forest);
int NonEmptyICPtr(const ICPtr* forest);       // some valid record
int NonEmptyRootsICPtr(const ICPtr* forest);  // some valid root record
// 1 when node `index` of `node_class` has a valid record; *record_index receives the
// record's index (through the position map).  Null forest: "IsValidCode Err: ICP
// NULL\n" on the trace output, 0.
int IsValidCodeN(const ICPtr* forest, int index, int node_class, int* record_index);
// Sets the valid flag of record `record_index` (UpdateValidCode) or of the record of
// node `index` (UpdateValidCodeN).  Null forest: "UpdateValidCode Err: ICP NULL\n".
void UpdateValidCode(ICPtr* forest, int record_index, int node_class, int value);
void UpdateValidCodeN(ICPtr* forest, int index, int node_class, int value);
int NumOfValids(const int* flags, int count);
int DotOf(const DFPtr* record);
int TreeCodeOfDFP(const DFPtr* record);  // -1 without a node
int OwnCodeOfDFP(const DFPtr* record);
int Ch_OwnCodeOfDFP(const DFPtr* record, int side);  // 2k or 2k+1
int Version_Reduced(const Item* item);  // the item's forest is reduced to valid records
int ChDF_Reduced(const Item* child);
// The rule's node record of a forest record.
const NodeRecord* NodeOfDFP(const DFPtr* record);

// ---- Maps: fn(record, valid flag).
using DFPtrFn = std::function<void(DFPtr*, int*)>;
void MapOnNodesOf(ICPtr* forest, int node_class, const DFPtrFn& fn);
void MapOnNodesOfV(ICPtr* forest, int node_class, const DFPtrFn& fn);
// All records when the item's forest is reduced, else the valid ones.
void Map_OnCodesOf(Item* item, int node_class, const DFPtrFn& fn);

// ---- Probabilities.
// MPD blended with the n-gram probability: log10(0.6666 10^MPD + 0.3334 10^ngram);
// the MPD unchanged when it or the n-gram value is 0.0.
double InterpolatedProb(const DFPtr* record);
// The record's MPD times the node probability of the item's rule (CodeProbability).
double MultDFProbability(const Item* item, const DFPtr* record, int node_class);
double IpMultProbs(double node_prob, double word_prob);
// The n-gram probability of `terminal` at the sentence's edges the item touches: after
// the start marker when it starts at 0, before the end marker when it ends at the last
// word (NgramProbModule.h: 0.0 while n-grams are off or no tables are installed).
double StartEndNgramProb(const Item* item, int terminal);
int DetermineNumOfWs(const Item* item, int terminal);
// ---- Search.
// The record with node index `index` among `count` records ordered by node index
// (binary search); null when absent.
DFPtr* BFIND(DFPtr* records, int count, int index);
// The node with the codes of `node` among the rule's records of a class (RelateCodes
// order): its index, -1 when absent.
int BFINDCode(const NodeRecord* nodes, int count, const NodeRecord* node);
int BFINDCodeG(const R_Apps* apps, int node_class, const NodeRecord* node);
// The index of node `index`'s child on `side` among the child rule's other nodes, read
// from the child-place entries of the parent rule (`places`, roots first) and the child
// rule's slot; -1 (and *found 0) when the side has no child record or it lies outside
// the child rule.  The first form reads both through the chart core's buffers
// (PtrToChsBuff's rule is the parent, BfPtr2 the child): "Error Problems with
// buffering\n" on the trace output when they are not loaded.
int WhereIsChildOf(int index, int side, int* found);
int ChildIndexOf(const ChildPlace* places, int place_index, const R_AppsPlace* child_slot, int side,
                 int* found);

}  // namespace vartok
