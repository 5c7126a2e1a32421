#include "InsideOutside.h"

#include <cstring>
#include <unordered_map>

#include "CodeType.h"
#include "DERFOREST.h"
#include "ForestShapes.h"
#include "ItemLevels.h"
#include "Probab.h"
#include "R_Apps.h"
#include "SetsHashed.h"
#include "ShowItem.h"
#include "chart/ChartArena.h"
#include "chart/GrammarBinding.h"
#include "chart/PointerMap.h"
#include "tnew.h"

namespace vartok {

double _Lambda_LRR = 1.0;
int WHAT_TO_COMPUTE = 1;
int PRINT_CHOSEN_TREE = 1;

namespace {

double sentence_prob = ZERO_PROB;
const Item* chosen_start = nullptr;

// The per-entry sums of recall rates (probabilities summed), keyed by texts.
using ProbTable = std::unordered_map<std::string, double>;
ProbTable RecallRatePerNonT_Array, ParentChRecallRate_Array, ProductionRecallRate_Array;

void ENT2HTableAddProb(ProbTable& table, const std::string& key, double p) {
  auto [at, is_new] = table.try_emplace(key, p);
  if (!is_new) at->second = SumProbs(at->second, p);
}

double TableProb(const ProbTable& table, const std::string& key) {
  auto at = table.find(key);
  return at == table.end() ? ZERO_PROB : at->second;
}

bool Ended(const Item* item) {
  return IsEnded_Item(item) == 1;
}

// Scaled linear value of a log10 probability (0 for the zero value).
double Linear(double p) {
  return IsZeroProb(p) ? 0.0 : POWER(p);
}

double FromLinear(double x) {
  return x > 0 ? Trans_2_log10(x) : ZERO_PROB;
}

// The child records of record `rec` (of `item`'s rule, class node_class) on `side` in
// child item `child`: fn(child record).  A substitution site gives every valid root, else
// the child node named by the child-place file (mapped through the child's positions).
template <class Fn>
void ForChildRecords(const DFPtr* rec, int node_class, const Item* child, int side,
                     const R_Apps* apps, const ChildPlace* places, Fn&& fn) {
  ICPtr* cf = child->forest;
  if (!cf) return;
  const NodeRecord* node =
      node_class == 1 ? &apps->Roots[rec->NodeIndex] : &apps->Others[rec->NodeIndex];
  if (IsOpenCh(node->open, side)) {
    for (int r = 0; r < cf->RootsNum; ++r) {
      if (cf->RootValid[r] == 1) fn(&cf->Roots[r]);
    }
    return;
  }
  int place = node_class == 1 ? rec->NodeIndex : apps->RootsNum + rec->NodeIndex;
  int found = 0;
  int idx = ChildIndexOf(places, place, WhatPlacePtr(child->RuleNum, child->kind), side, &found);
  if (!found) return;
  int rule_count = cf->RuleOthersNum;
  if (idx >= rule_count) Fatal(stderr, "Err: Problems in ApplToSingle %u\n", idx);
  int r = cf->OtherPos[idx];
  if (r < 0) return;
  if (r >= cf->OthersNum) Fatal(stderr, "Err: Problems in ApplToSingle %u\n", r);
  if (cf->OtherValid[r] == 1) fn(&cf->Others[r]);
}

void AddOutside(DFPtr* record, double mass) {
  if (IsZeroProb(mass)) return;
  record->prob[0] = SumProbs(record->prob[0], mass);
  if (record->Owner) record->Owner->flags &= static_cast<uint8_t>(~kNotReached);
}

// Outside mass that reaches an item's substitution sites is the same for each of its root
// records: it waits in the item's prob[1] (unused until the global recall) and is given
// to every valid root when the item is processed.
void AddRootOutside(Item* child, double mass) {
  if (IsZeroProb(mass)) return;
  child->prob[1] = SumProbs(child->prob[1], mass);
  child->flags &= static_cast<uint8_t>(~kNotReached);
}

// Outside mass for the roots of every item of a list of second children (the ended items
// of one left side over one span, shared by many added-by cells): summed per list and
// handed to the items when their span's turn comes.
PointerMap<double> pending_lists;
std::unordered_map<long, std::vector<PList>> pending_by_span;

void AddListRootOutside(PList list, double mass) {
  if (IsZeroProb(mass) || !list) return;
  if (double* known = pending_lists.Find(list)) {
    *known = SumProbs(*known, mass);
    return;
  }
  pending_lists.Put(list, mass);
  const Item* first = static_cast<const Item*>(list->elem);
  pending_by_span[static_cast<long>(first->start) * 65536 + first->end].push_back(list);
}

void HandOutListOutside(int i, int j) {
  auto at = pending_by_span.find(static_cast<long>(i) * 65536 + j);
  if (at == pending_by_span.end()) return;
  for (PList list : at->second) {
    double mass = *pending_lists.Find(list);
    for (PList c = list; c; c = c->next) {
      Item* child = static_cast<Item*>(c->elem);
      if (child && child->state != kFreedItem && child->forest) AddRootOutside(child, mass);
    }
  }
  pending_by_span.erase(at);
}

// The first child of the largest global recall in a list of second children.
PointerMap<const Item*> best_of_list;

const Item* BestOfList(PList list) {
  if (const Item** known = best_of_list.Find(list)) return *known;
  const Item* child = nullptr;
  for (PList c = list; c; c = c->next) {
    const Item* ci = static_cast<const Item*>(c->elem);
    if (!ci || ci->state != 1) continue;
    if (!child || (!IsZeroProb(ci->prob[1]) &&
                   (IsZeroProb(child->prob[1]) || ci->prob[1] > child->prob[1]))) {
      child = ci;
    }
  }
  best_of_list.Put(list, child);
  return child;
}

void ResetItemMarks(Item* item) {
  item->flags = static_cast<uint8_t>((item->flags & ~kDoneFlag) | kNotReached);
  item->prob[1] = ZERO_PROB;
  if (!item->forest) return;
  for (int h = 0; h < item->forest->ShapesNum; ++h) item->forest->SOut[h] = ZERO_PROB;
  for (int c = 1; c <= 2; ++c) {
    MapOnNodesOf(item->forest, c, [](DFPtr* r, int*) { r->prob[0] = r->prob[1] = ZERO_PROB; });
  }
}

void AddShapeOutside(Item* child, int local, double mass) {
  if (IsZeroProb(mass)) return;
  child->forest->SOut[local] = SumProbs(child->forest->SOut[local], mass);
  child->flags &= static_cast<uint8_t>(~kNotReached);
}

// The outside pass of an item in the shape form (ForestShapes.h): the outside mass of
// each shape passes to the child shapes, to the roots of the child items at
// substitution sites, and for an ended binary item to its first-child stage.
void ProcessOutsideShapes(Item* item) {
  ICPtr* f = item->forest;
  const RuleShapes& rs = ActiveShapes().Of(item->kind, item->RuleNum);
  if (!IsZeroProb(item->prob[1])) {
    for (int h = 0; h < f->ShapesNum; ++h) {
      if (IsZeroProb(rs.root_weight[h]) || IsZeroProb(f->SIn[h])) continue;
      f->SOut[h] = SumProbs(f->SOut[h], MultProbs(item->prob[1], rs.root_weight[h]));
    }
  }
  item->prob[1] = ZERO_PROB;
  if (item->kind == kTermRule || item->kind == kEpsRule) return;
  if (item->AddedBy.count == 0) Fatal(stderr, "Err: NO ADDEDBY !!\n");
  if (item->kind == kBinaryRule && item->dot == 3) {
    for (const AddedByCell& cell : item->AddedBy) {
      Item* earlier = cell.elem;
      if (!earlier || earlier->state == kFreedItem || !earlier->forest) continue;
      if (earlier->dot != 2) {
        std::fflush(TraceOut());
        std::fprintf(stderr, "ERROR EXCH: %d %d\n", Ended(earlier) ? 1 : 0, 0);
        PItem(earlier);
        Fatal(stderr, "%s", "");
      }
      const ICPtr* e = earlier->forest;
      if (!rs.sites[1].empty()) {
        double list_in = RootInsideOfList(cell.data);
        double to_list = ZERO_PROB;
        for (int k = 0; k < e->ActiveNum; ++k) {
          int h = e->Active[k];
          if (!(rs.site_mask[h] & 2) || IsZeroProb(f->SOut[h])) continue;
          AddShapeOutside(earlier, h, MultProbs(f->SOut[h], list_in));
          to_list = SumProbs(to_list, MultProbs(f->SOut[h], e->SIn[h]));
        }
        AddListRootOutside(cell.data, to_list);
      }
      if (rs.links[1].empty()) continue;
      for (PList c = cell.data; c; c = c->next) {
        Item* second = static_cast<Item*>(c->elem);
        if (!second || second->state == kFreedItem || !second->forest) continue;
        auto [lo, hi] = rs.Links(1, second->kind, second->RuleNum);
        for (const ChildLink* l = lo; l != hi; ++l) {
          double out = f->SOut[l->shape], left = e->SIn[l->shape];
          double right = second->forest->SIn[l->child_local];
          if (IsZeroProb(out) || IsZeroProb(left) || IsZeroProb(right)) continue;
          AddShapeOutside(earlier, l->shape, MultProbs(out, right));
          AddShapeOutside(second, l->child_local, MultProbs(out, left));
        }
      }
    }
  } else {
    for (const AddedByCell& cell : item->AddedBy) {
      Item* child = cell.elem;
      if (!child || child->state == kFreedItem || !child->forest) continue;
      double to_roots = ZERO_PROB;
      for (int h : rs.sites[0]) {
        if (!IsZeroProb(f->SOut[h]) && !IsZeroProb(f->SIn[h]))
          to_roots = SumProbs(to_roots, f->SOut[h]);
      }
      AddRootOutside(child, to_roots);
      auto [lo, hi] = rs.Links(0, child->kind, child->RuleNum);
      for (const ChildLink* l = lo; l != hi; ++l) {
        double out = f->SOut[l->shape];
        if (IsZeroProb(out) || IsZeroProb(f->SIn[l->shape])) continue;
        if (!IsZeroProb(child->forest->SIn[l->child_local]))
          AddShapeOutside(child, l->child_local, out);
      }
    }
  }
}

void ProcessOutside(Item* item) {
  if (item->state != 1 || (item->flags & kDoneFlag) || (item->flags & kNotReached)) return;
  ICPtr* f = item->forest;
  if (f && f->ShapesNum > 0) {
    ProcessOutsideShapes(item);
    item->prob[0] = Ended(item) ? RecallRateOfItem(item, sentence_prob) : ZERO_PROB;
    item->flags |= kDoneFlag;
    return;
  }
  if (f && !IsZeroProb(item->prob[1])) {
    for (int r = 0; r < f->RootsNum; ++r) {
      if (f->RootValid[r] == 1) f->Roots[r].prob[0] = SumProbs(f->Roots[r].prob[0], item->prob[1]);
    }
  }
  item->prob[1] = ZERO_PROB;
  const bool ended = Ended(item);
  if (f && item->kind != kTermRule && item->kind != kEpsRule) {
    if (item->AddedBy.count == 0) Fatal(stderr, "Err: NO ADDEDBY !!\n");
    const R_Apps* apps = R_AppsOf(item->RuleNum, item->kind);
    const ChildPlace* places = GetChildPlacesFor(item->RuleNum, item->kind);
    for (int node_class = 1; node_class <= 2; ++node_class) {
      int count = node_class == 1 ? f->RootsNum : f->OthersNum;
      DFPtr* records = node_class == 1 ? f->Roots : f->Others;
      int* valid = node_class == 1 ? f->RootValid : f->OtherValid;
      for (int k = 0; k < count; ++k) {
        DFPtr* rec = &records[k];
        if (valid[k] != 1 || IsZeroProb(rec->prob[0])) continue;
        double own = ended ? CodeProbability(item, rec, node_class) : 0.0;
        double out = MultProbs(rec->prob[0], own);
        const NodeRecord* node =
            node_class == 1 ? &apps->Roots[rec->NodeIndex] : &apps->Others[rec->NodeIndex];
        if (item->kind == kBinaryRule && item->dot == 3) {
          for (const AddedByCell& cell : item->AddedBy) {
            Item* earlier = cell.elem;
            if (!earlier || earlier->state == kFreedItem) continue;
            if (earlier->dot != 2 || !earlier->forest) {
              std::fflush(TraceOut());
              std::fprintf(stderr, "ERROR EXCH: %d %d\n", Ended(earlier) ? 1 : 0, 0);
              PItem(earlier);
              Fatal(stderr, "%s", "");
            }
            int p = -1;
            if (!IsValidCodeN(earlier->forest, rec->NodeIndex, node_class, &p)) continue;
            DFPtr* left = &(node_class == 1 ? earlier->forest->Roots : earlier->forest->Others)[p];
            double temp = out;  // the temporary slot of the first-child stage
            double to_left = ZERO_PROB;
            for (PList c = cell.data; c; c = c->next) {
              Item* second = static_cast<Item*>(c->elem);
              if (!second || second->state == kFreedItem || !second->forest) continue;
              if (IsOpenCh(node->open, 2)) {
                // Every root of every second child: the same outside for each, handed
                // out per list.
                break;
              } else {
                ForChildRecords(rec, node_class, second, 2, apps, places, [&](DFPtr* q) {
                  to_left = SumProbs(to_left, MultProbs(temp, q->Inside));
                  AddOutside(q, MultProbs(temp, left->Inside));
                });
              }
            }
            if (IsOpenCh(node->open, 2)) {
              to_left = MultProbs(temp, RootInsideOfList(cell.data));
              AddListRootOutside(cell.data, MultProbs(temp, left->Inside));
            }
            AddOutside(left, to_left);
          }
        } else {
          for (const AddedByCell& cell : item->AddedBy) {
            Item* child = cell.elem;
            if (!child || child->state == kFreedItem || !child->forest) continue;
            if (IsOpenCh(node->open, 1)) {
              AddRootOutside(child, out);
            } else {
              ForChildRecords(rec, node_class, child, 1, apps, places,
                              [&](DFPtr* q) { AddOutside(q, out); });
            }
          }
        }
      }
    }
  }
  item->prob[0] = ended ? RecallRateOfItem(item, sentence_prob) : ZERO_PROB;
  item->flags |= kDoneFlag;
}

void ReverseLevelsOfEntry(Entry** cell, const ItemFn& fn) {
  if (cell && *cell) RevMapOnLevelsOf(*cell, fn);
}

const char* LhsName(const Item* item) {
  return PartOfItem(item, 0);
}

void WriteTree(std::string& out, const Item* item) {
  if (!item) return;
  if (!Ended(item)) {
    bool first = true;
    for (PList c = item->BestChildren; c; c = c->next) {
      if (!c->elem) continue;
      if (!first) out += ",";
      first = false;
      WriteTree(out, static_cast<const Item*>(c->elem));
    }
    return;
  }
  out += "(";
  out += LhsName(item);
  out += ",[";
  if (item->kind == kTermRule) {
    out += "(";
    out += PartOfItem(item, 1);
    out += ",[])";
  } else {
    PList c = item->BestChildren;
    if (c && c->elem) WriteTree(out, static_cast<const Item*>(c->elem));
    if (c && c->next && c->next->elem) {
      out += ",";
      WriteTree(out, static_cast<const Item*>(c->next->elem));
    }
  }
  out += "])";
}

CfgNode* TreeNode(const char* label, int kind) {
  CfgNode* node = TNEW_CFGNODE();
  node->label = tstrdup(label);
  node->kind = kind;
  return node;
}

// The nodes an item contributes under its parent: an ended item one node, a first-child
// stage the nodes of its best children.
void CollectTreeNodes(const Item* item, std::vector<CfgNode*>& out) {
  if (!item) return;
  if (!Ended(item)) {
    for (PList c = item->BestChildren; c; c = c->next) {
      CollectTreeNodes(static_cast<const Item*>(c->elem), out);
    }
    return;
  }
  CfgNode* node = TreeNode(LhsName(item), 1);
  std::vector<CfgNode*> children;
  if (item->kind == kTermRule) {
    children.push_back(TreeNode(PartOfItem(item, 1), 2));
  } else {
    for (PList c = item->BestChildren; c; c = c->next) {
      CollectTreeNodes(static_cast<const Item*>(c->elem), children);
    }
  }
  node->child_count = static_cast<uint16_t>(children.size());
  if (!children.empty()) {
    node->children = static_cast<CfgNode**>(talloc(sizeof(CfgNode*) * children.size()));
    for (std::size_t k = 0; k < children.size(); ++k) node->children[k] = children[k];
  }
  out.push_back(node);
}

}  // namespace

double SentenceProbability() {
  return sentence_prob;
}

const Item* ChosenStartItem() {
  return chosen_start;
}

void ResetInsideOutside() {
  _Lambda_LRR = 1.0;
  WHAT_TO_COMPUTE = 1;
  PRINT_CHOSEN_TREE = 1;
  sentence_prob = ZERO_PROB;
  chosen_start = nullptr;
  RecallRatePerNonT_Array.clear();
  ParentChRecallRate_Array.clear();
  ProductionRecallRate_Array.clear();
}

double InsideProbOfItemRoots(const Item* item) {
  if (!item || !item->forest) return ZERO_PROB;
  if (item->forest->RootsFolded) return item->forest->RootInsideSum;
  double sum = ZERO_PROB;
  const ICPtr* f = item->forest;
  for (int k = 0; k < f->RootsNum; ++k) {
    if (f->RootValid[k] == 1) sum = SumProbs(sum, f->Roots[k].Inside);
  }
  return sum;
}

double InsideXOutsideOfItem(const Item* item) {
  const ICPtr* f = item ? item->forest : nullptr;
  if (!f) return ZERO_PROB;
  double sum = ZERO_PROB;
  int roots = 0, others = 0;
  for (int h = 0; h < f->ShapesNum; ++h) {
    if (IsZeroProb(f->SIn[h]) || IsZeroProb(f->SOut[h])) continue;
    sum = SumProbs(sum, MultProbs(f->SIn[h], f->SOut[h]));
    ++roots;
  }
  for (int k = 0; k < f->RootsNum; ++k) {
    if (f->RootValid[k] != 1 || IsZeroProb(f->Roots[k].prob[0])) continue;
    sum = SumProbs(sum, MultProbs(f->Roots[k].Inside, f->Roots[k].prob[0]));
    ++roots;
  }
  for (int k = 0; k < f->OthersNum; ++k) {
    if (f->OtherValid[k] != 1 || IsZeroProb(f->Others[k].prob[0])) continue;
    sum = SumProbs(sum, MultProbs(f->Others[k].Inside, f->Others[k].prob[0]));
    ++others;
  }
  if (IsZeroProb(sum) && NonEmptyICPtr(f)) {
    std::fflush(TraceOut());
    std::fprintf(stderr, "Err5 InsideXOutsideOfItem %6.6e %6.6e (%d,%d))\n", Linear(sum),
                 Linear(sentence_prob), roots, others);
    PItem(item);
    Fatal(stderr, "\n");
  }
  return sum;
}

double RecallRateOfItem(const Item* item, double sentence_probability) {
  if (!Ended(item)) return ZERO_PROB;
  double io = InsideXOutsideOfItem(item);
  if (IsZeroProb(io)) return ZERO_PROB;
  return DevideProbs(io, sentence_probability);
}

void ComputeOutsidePerItem(ChartTable* table, PList start_items, int n) {
  if (!start_items) return;
  RevMapOnTableEntries(table, n,
                       [](int, int, Entry** cell) { ReverseLevelsOfEntry(cell, ResetItemMarks); });
  sentence_prob = ZERO_PROB;
  for (PList c = start_items; c; c = c->next) {
    Item* start = static_cast<Item*>(c->elem);
    if (!start || !start->forest) continue;
    sentence_prob = SumProbs(sentence_prob, InsideProbOfItemRoots(start));
    AddRootOutside(start, 0.0);  // probability 1 on every root record
  }
  pending_lists.Clear();
  pending_by_span.clear();
  RevMapOnTableEntries(table, n, [](int i, int j, Entry** cell) {
    HandOutListOutside(i, j);
    ReverseLevelsOfEntry(cell, ProcessOutside);
    ReverseLevelsOfEntry(cell, [](Item* item) {
      item->flags = static_cast<uint8_t>((item->flags & ~kDoneFlag) | kNotReached);
    });
  });
}

void ComputeCombinProbPerItem(ChartTable* table, PList start_items, int n) {
  if (WHAT_TO_COMPUTE == 1) ComputeOutsidePerItem(table, start_items, n);
}

std::string StringOfProduction(const Item* item) {
  std::string key = PartOfItem(item, 0);
  key += " ";
  key += PartOfItem(item, 1);
  if (item->kind == kBinaryRule) {
    key += " ";
    key += PartOfItem(item, 2);
  } else if (item->kind == kUnaryRule) {
    key += "---";
  }
  return key;
}

std::string StringOfPA_CH(const Item* item, int side) {
  if (side == 2 && item->kind != kBinaryRule) return "---";
  std::string key = PartOfItem(item, 0);
  key += side == 1 ? "-L-" : "-R-";
  key += PartOfItem(item, side == 1 ? 1 : 2);
  return key;
}

double AvgProbs(double a, double b) {
  return FromLinear((Linear(a) + Linear(b)) / 2);
}

double InterploteMetrics(double production, double nonterminal, double parent_child) {
  double side = (1 - _Lambda_LRR) / 2;
  return FromLinear(_Lambda_LRR * Linear(production) + side * Linear(nonterminal) +
                    side * Linear(parent_child));
}

int AverageQ(const Item* item) {
  if (item->start != 0 || item->end != core._sen_length) return 1;
  const char* lhs = LhsName(item);
  return std::strcmp(lhs, "sss") == 0 || std::strcmp(lhs, "ssss") == 0 ? 0 : 1;
}

void UpdateLhsRR(Item* item) {
  ENT2HTableAddProb(RecallRatePerNonT_Array, LhsName(item), item->prob[0]);
  ENT2HTableAddProb(ParentChRecallRate_Array, StringOfPA_CH(item, 1), item->prob[0]);
  if (item->kind == kBinaryRule) {
    ENT2HTableAddProb(ParentChRecallRate_Array, StringOfPA_CH(item, 2), item->prob[0]);
  }
  ENT2HTableAddProb(ProductionRecallRate_Array, StringOfProduction(item), item->prob[0]);
}

void UpdateItemFromLhsRR(Item* item) {
  if (std::strstr(LhsName(item), "sss")) {
    item->prob[0] = ZERO_PROB;
    return;
  }
  double production = TableProb(ProductionRecallRate_Array, StringOfProduction(item));
  double lhs = TableProb(RecallRatePerNonT_Array, LhsName(item));
  double pc = TableProb(ParentChRecallRate_Array, StringOfPA_CH(item, 1));
  if (item->kind == kBinaryRule) {
    pc = AvgProbs(pc, TableProb(ParentChRecallRate_Array, StringOfPA_CH(item, 2)));
  }
  item->prob[0] = InterploteMetrics(production, lhs, pc);
}

void UpdateRecallRatePerNonT(Entry** cell) {
  RecallRatePerNonT_Array.clear();
  ParentChRecallRate_Array.clear();
  ProductionRecallRate_Array.clear();
  if (!cell || !*cell) return;
  if (_Lambda_LRR == 1.0) {
    // The blend is the production's sum alone, and an entry holds one ended item per
    // rule: each item keeps its own rate (the "sss" tops none).
    SetsMapEnded(*cell, [](Item* item) {
      if (item->state == 1 && std::strstr(LhsName(item), "sss")) item->prob[0] = ZERO_PROB;
    });
    return;
  }
  SetsMapEnded(*cell, [](Item* item) {
    if (item->state == 1) UpdateLhsRR(item);
  });
  SetsMapEnded(*cell, [](Item* item) {
    if (item->state == 1) UpdateItemFromLhsRR(item);
  });
}

double MaxGRR_Lst(const Item* item, PList* best_children) {
  if (item->AddedBy.count == 0) Fatal(stderr, "Err: NO ADDEDBY !!\n");
  double best = ZERO_PROB;
  const Item* best_earlier = nullptr;
  const Item* best_child = nullptr;
  for (const AddedByCell& cell : item->AddedBy) {
    const Item* earlier = cell.elem;
    if (!earlier || earlier->state != 1) continue;
    const Item* child = cell.data ? BestOfList(cell.data) : nullptr;
    double child_best = child ? child->prob[1] : ZERO_PROB;
    double value = SumProbs(earlier->prob[1], child_best);
    if (!best_earlier || (!IsZeroProb(value) && (IsZeroProb(best) || value > best))) {
      best = value;
      best_earlier = earlier;
      best_child = child;
    }
  }
  if (best_children) {
    PList list = nullptr;
    if (best_earlier) {
      list = ChartNew<PListCell>();
      list->elem = const_cast<Item*>(best_earlier);
      if (best_child) {
        list->next = ChartNew<PListCell>();
        list->next->elem = const_cast<Item*>(best_child);
      }
    }
    *best_children = list;
  }
  return best;
}

void MaxGRR_PerItem(Item* item) {
  if (item->flags & kDoneFlag) return;
  if (item->state != 1) return;
  if (item->kind == kTermRule) {
    item->prob[1] = item->prob[0];
  } else if (item->kind == kBinaryRule) {
    double best = MaxGRR_Lst(item, &item->BestChildren);
    item->prob[1] = Ended(item) ? SumProbs(best, item->prob[0]) : best;
  } else if (item->kind == kUnaryRule) {
    double best = MaxGRR_Lst(item, &item->BestChildren);
    const Item* child =
        item->BestChildren ? static_cast<const Item*>(item->BestChildren->elem) : nullptr;
    if (AverageQ(item) == 0 || !child) {
      item->prob[1] = best;
    } else {
      // The chain's span counts once: the child's own rate is replaced by the mean of the
      // two rates.  In linear terms, so that no intermediate difference can go below 0.
      double value = Linear(best) - Linear(child->prob[0]) +
                     (Linear(child->prob[0]) + Linear(item->prob[0])) / 2;
      item->prob[1] = FromLinear(value);
    }
  } else {
    return;
  }
  item->flags |= kDoneFlag;
}

void ApplyMaxGRRToEntryPerItem(Entry** cell) {
  UpdateRecallRatePerNonT(cell);
  if (!cell || !*cell) return;
  SetsMap(*cell, [](Item* item) {
    item->flags &= static_cast<uint8_t>(~kDoneFlag);
    item->prob[1] = ZERO_PROB;
  });
  MapOnLevelsOf(*cell, MaxGRR_PerItem);
  SetsMap(*cell, [](Item* item) { item->flags &= static_cast<uint8_t>(~kDoneFlag); });
}

void ShowThisItemNode(FILE* stream, const Item* item) {
  std::fputs(ChosenTreeText(item).c_str(), stream);
}

std::string ChosenTreeText(const Item* item) {
  std::string out;
  WriteTree(out, item);
  return out;
}

namespace {

void WriteCfg(std::string& out, const CfgNode* node) {
  out += "(";
  out += node->label;
  out += ",[";
  for (int k = 0; k < node->child_count; ++k) {
    if (k) out += ",";
    WriteCfg(out, node->children[k]);
  }
  out += "])";
}

}  // namespace

std::string BracketedTreeText(const CfgNode* root) {
  std::string out;
  if (root) WriteCfg(out, root);
  return out;
}

CfgNode* ChosenTreeOf(const Item* item) {
  std::vector<CfgNode*> nodes;
  CollectTreeNodes(item, nodes);
  if (nodes.empty()) return nullptr;
  nodes.front()->address = 1;
  return nodes.front();
}

void ShowMaxGRR(const Item* item) {
  std::fprintf(stderr, "Recall rate: %6.6e\n", Linear(item->prob[1]));
  std::fflush(stderr);
  if (!PRINT_CHOSEN_TREE) return;
  ShowThisItemNode(TraceOut(), item);
  std::fputs(".\n", TraceOut());
}

void ShowSSSS_GRR(const Item* item) {
  ShowMaxGRR(item);
}

void SumUpAndPrint(int i, int j, Entry** cell) {
  double sum = ZERO_PROB;
  if (cell && *cell) {
    SetsMap(*cell, [&](Item* item) {
      if (item->kind == kTermRule && item->state == 1) sum = SumProbs(sum, item->prob[0]);
    });
  }
  std::fprintf(stderr, "Sum of recall rate for (%d, %d) = %6.6e \n", i, j, Linear(sum));
}

void PrintSumTermItems(ChartTable* table, int n) {
  MapOnEntriesForSpan(table, 1, n, SumUpAndPrint);
}

void PRINT_IDEN_ALG() {
  double side = (1 - _Lambda_LRR) / 2;
  std::fprintf(fpOUT, "CFPR (%1.2f%%) + LRR (%1.2f%%) + PaCh (%1.2f%%)\n", side, _Lambda_LRR, side);
}

void MaxGlobalRecallRate(ChartTable* table, PList start_items, int n) {
  chosen_start = nullptr;
  std::fputs("\n", stderr);
  if (!start_items) {
    PRINT_IDEN_ALG();
    EXIT(6);
  }
  if (WHAT_TO_COMPUTE == 1) ComputeOutsidePerItem(table, start_items, n);
  std::fprintf(stderr, "Sentence Probability %6.6e\n", Linear(sentence_prob));
  best_of_list.Clear();
  MapOnTableEntries(table, n, [](int, int, Entry** cell) { ApplyMaxGRRToEntryPerItem(cell); });
  best_of_list.Clear();
  PRINT_IDEN_ALG();
  const Item* best = nullptr;
  for (PList c = start_items; c; c = c->next) {
    const Item* s = static_cast<const Item*>(c->elem);
    if (!s || !s->BestChildren) continue;
    if (!best ||
        (!IsZeroProb(s->prob[1]) && (IsZeroProb(best->prob[1]) || s->prob[1] > best->prob[1]))) {
      best = s;
    }
  }
  if (!best) EXIT(6);
  chosen_start = best;
  ShowMaxGRR(best);
  PrintSumTermItems(table, n);
}

}  // namespace vartok
