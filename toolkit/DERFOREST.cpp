/*
 * Computes, for chart items, the best derivation value and the summed inside value per node of the
 * item's rule, working upwards from the words. CompDFTable and CompDFEntrySemiI walk the entries
 * and hand items to CompItem, which takes one of two routes: the shape form with one value per
 * shape, or the literal form, which combines records through MultICPs, MulAll and Update1By2 and
 * then applies node probabilities. Both routes end by storing the root sum and root maximum in the
 * item's forest. Children must be finished before their parents, because a child without a forest
 * is skipped and a missing first-child stage is a fatal error. Calls share the cache of list
 * folds, the warning flag and ForestFastPath.
 */
#include "DERFOREST.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "CodeType.h"
#include "ForestShapes.h"
#include "ItemLevels.h"
#include "NgramProbModule.h"
#include "OptimizeLexicals.h"
#include "Probab.h"
#include "R_Apps.h"
#include "ShowItem.h"
#include "chart/ChartArena.h"
#include "chart/GrammarBinding.h"
#include "chart/PointerMap.h"

namespace vartok {

int ForestFastPath = 1;

namespace {

bool unary_warning_given = false;

// Null counters mean that no count is wanted, as in the MulAll call made from CompItemShapes.
void AddCount(Duo* counters, int node_class) {
  if (!counters) return;
  (node_class == 1 ? counters->first : counters->second) += 1;
}

// The unary order check of a child in the parent's entry.
void CheckUnaryOrder(const Item* parent, const Item* child) {
  // Items of an entry are built lower levels first. A child at level 0 under a parent at level 1
  // is in order, but a child at level 1 under that parent may still lack its forest when the
  // parent reads it.
  if (!Same_Entry_Items(parent, child) || child->level < parent->level) return;
  if (core._Allow_Same_Level || unary_warning_given) return;
  unary_warning_given = true;
  std::fprintf(stderr,
               "\n Warning:possibly dangerous dependency order between unary items\n entry P "
               "<%d,%d> Ch <%d,%d> (%d <= %d) \n",
               parent->start, parent->end, child->start, child->end, parent->level, child->level);
  fPItem(stderr, parent);
  fPItem(stderr, child);
  std::fputs("\n", stderr);
}

// a > b, the zero value below every probability.
bool Greater(double a, double b) {
  // The zero value is tested apart and not compared as a number: zero against zero gives false,
  // and a real probability beats zero.
  if (IsZeroProb(a)) return false;
  return IsZeroProb(b) || a > b;
}

// The best and the summed root record of a child item (the fold of a substitution site
// over every valid root record).
struct RootFold {
  DFPtr* best = nullptr;
  double inside = ZERO_PROB;
};

RootFold FoldRoots(ICPtr* forest) {
  RootFold fold;
  for (int k = 0; k < forest->RootsNum; ++k) {
    if (forest->RootValid[k] != 1) continue;
    DFPtr* r = &forest->Roots[k];
    // The first valid record is taken even when its MPD is zero; after that only a strictly
    // greater one replaces it, so a tie stays with the earlier record.
    if (!fold.best || Greater(r->MPD, fold.best->MPD)) fold.best = r;
    fold.inside = SumProbs(r->Inside, fold.inside);
  }
  return fold;
}

// Takes `child` as the target's best child on `side` (the MPD and edge terminals).
void TakeBestChild(DFPtr* target, DFPtr* child, int side) {
  target->MPD = child->MPD;
  // A first child is the whole derivation so far, so both edge terminals come from it. A second
  // child moves only the right edge and leaves LeftTerm alone.
  if (side == 1) {
    target->BestLeft = child;
    target->LeftTerm = child->LeftTerm;
    target->RightTerm = child->RightTerm;
    target->TermsKnown = child->TermsKnown;
    target->Ngram = child->Ngram;
  } else {
    target->BestRight = child;
    target->RightTerm = child->RightTerm;
    target->TermsKnown = child->TermsKnown;
    target->Ngram = NgramProbOfComb(target, child, 2);
  }
}

// Settings that need pairs of records, child lists or subtree activity take the literal route. The
// test is made anew for each item, yet neither form can read the inner nodes of the other, so
// these settings must not change while a chart is being built.
bool UseFastPath() {
  return ForestFastPath && !core._ngram_is_used && !core._Whole_DFSpace &&
         !core._WORDGRAPH_PROBS_METHOD && !SubtreeArrayActivity;
}

// The fold of a finished item's roots, kept in its forest.
void FinishRootFold(ICPtr* forest) {
  // Has to run after RedToValids_Mult: only then do the records hold their node probabilities, and
  // BestRoot must point into the final arrays, not into those the reduction replaces.
  if (!forest) return;
  RootFold fold = FoldRoots(forest);
  forest->RootInsideSum = fold.inside;
  forest->BestRoot = fold.best;
  forest->RootMPD = fold.best ? fold.best->MPD : ZERO_PROB;
  forest->RootsFolded = 1;
}

// A list of second children (shared by many added-by cells: the ended items of one left
// side over one span) folded once: the sum of their root insides and the first best root.
struct ListFold {
  double inside = ZERO_PROB;
  double mpd = ZERO_PROB;
  bool any = false;
};
// Keyed by the address of a list's first cell. A fold keeps the root values its children had at
// the first request, so they must be finished by then; later changes are not picked up within the
// same generation.
PointerMap<ListFold> list_folds;
uint64_t list_folds_generation = ~UINT64_C(0);

const ListFold& FoldOfList(PList list) {
  // Cells of a new chart may lie at old addresses, so a new generation empties the cache before
  // the lookup.
  if (list_folds_generation != ChartGeneration()) {
    list_folds.Clear();
    list_folds_generation = ChartGeneration();
  }
  if (ListFold* known = list_folds.Find(list)) return *known;
  ListFold fold;
  for (PList c = list; c; c = c->next) {
    Item* child = static_cast<Item*>(c->elem);
    if (!child || child->state == kFreedItem || !child->forest) continue;
    const ICPtr* cf = child->forest;
    // Children with a zero root sum are passed over, so `any` stays false when nothing in the list
    // can fill the site.
    if (IsZeroProb(cf->RootInsideSum)) continue;
    if (!fold.any || Greater(cf->RootMPD, fold.mpd)) fold.mpd = cf->RootMPD;
    fold.any = true;
    fold.inside = SumProbs(cf->RootInsideSum, fold.inside);
  }
  list_folds.Put(list, fold);
  return *list_folds.Find(list);
}

// ---- The shape form (ForestShapes.h).

// The forest record and its arrays in one block, the record's first line aligned to a
// cache line: inside, MPD and outside per shape, and room for the active list.
ICPtr* NewShapeForest(const Item* item) {
  const RuleShapes& rs = ActiveShapes().Of(item->kind, item->RuleNum);
  int n = static_cast<int>(rs.shapes.size());
  constexpr std::size_t kLine = 64;
  // Rounding up to a multiple of 16 keeps the double arrays aligned: a size of 200 becomes 215
  // and, with the low four bits cleared, 208.
  std::size_t head = (sizeof(ICPtr) + 15) & ~std::size_t{15};
  // The spare place keeps the arrays from being empty for a rule without shapes. With n = 3 a
  // double array takes 32 bytes, so SMpd starts 32 and Active 96 bytes after SIn.
  std::size_t doubles = sizeof(double) * (n + 1);
  auto* block =
      static_cast<char*>(ChartAlloc(kLine + head + 3 * doubles + sizeof(int32_t) * (n + 1)));
  // Moves up by 0 to 63 bytes, which the extra kLine in the request covers. An address with
  // remainder 16 moves by 48; for an aligned one the outer remainder turns 64 into 0.
  block += (kLine - reinterpret_cast<uintptr_t>(block) % kLine) % kLine;
  ICPtr* f = new (block) ICPtr{};
  f->RootInsideSum = f->RootMPD = ZERO_PROB;
  f->ShapesNum = n;
  f->SIn = reinterpret_cast<double*>(block + head);
  f->SMpd = f->SIn + (n + 1);
  f->SOut = f->SMpd + (n + 1);
  f->Active = reinterpret_cast<int32_t*>(f->SOut + (n + 1));
  // SMpd is read only where SIn is set, SOut is set by the outside pass.
  for (int h = 0; h < n; ++h) f->SIn[h] = ZERO_PROB;
  const R_AppsPlace* slot = WhatPlacePtr(item->RuleNum, item->kind);
  f->RuleRootsNum = slot ? slot->RootsNum : 0;
  f->RuleOthersNum = slot ? slot->OthersNum : 0;
  return f;
}

void FinishShapeForest(const Item* item) {
  ICPtr* f = item->forest;
  const RuleShapes& rs = ActiveShapes().Of(item->kind, item->RuleNum);
  double sum = ZERO_PROB, best = ZERO_PROB;
  f->ActiveNum = 0;
  for (int h = 0; h < f->ShapesNum; ++h) {
    if (IsZeroProb(f->SIn[h])) continue;
    // Listed before the root weight is looked at, since a shape without one can still be extended
    // by a second child or linked from a parent.
    f->Active[f->ActiveNum++] = h;
    if (IsZeroProb(rs.root_weight[h])) continue;
    sum = SumProbs(sum, MultProbs(rs.root_weight[h], f->SIn[h]));
    double m = MultProbs(rs.root_max[h], f->SMpd[h]);
    if (Greater(m, best)) best = m;
  }
  if (f->ActiveNum == 0) f->Active = nullptr;
  f->RootInsideSum = sum;
  f->RootMPD = best;
  f->RootsFolded = 1;
}

// in/mpd of `target` shape h += the part (sum and maximum).
inline void AddPart(ICPtr* target, int h, double in, double mpd) {
  // A zero SIn marks the first part, which must overwrite SMpd because that array starts unset.
  // Later parts add up in one and compete in the other: two parts of log10 value -1 give an inside
  // of about -0.699 and an MPD of -1.
  if (IsZeroProb(target->SIn[h])) {
    target->SIn[h] = in;
    target->SMpd[h] = mpd;
    return;
  }
  target->SIn[h] = SumProbs(target->SIn[h], in);
  if (Greater(mpd, target->SMpd[h])) target->SMpd[h] = mpd;
}

void CompItemShapes(Item* item) {
  const RuleShapes& rs = ActiveShapes().Of(item->kind, item->RuleNum);
  ICPtr* f = item->forest = NewShapeForest(item);
  if (item->kind == kTermRule) {
    // Shapes of a word item get the bare word probability; subtree probabilities come in through
    // the root weights and in FromShape.
    double w = ProbOfWordOrOne(item);
    for (int h = 0; h < f->ShapesNum; ++h) f->SIn[h] = f->SMpd[h] = w;
    FinishShapeForest(item);
    return;
  }
  if (item->AddedBy.count == 0) Fatal(stderr, "Err: an item without occurrences list ?\n");
  // At dot 2 a binary item has only its first child, so it is built like a unary item, from side 0
  // of the shape tables.
  if (item->kind == kUnaryRule || item->dot == 2) {
    for (const AddedByCell& cell : item->AddedBy) {
      Item* child = cell.elem;
      if (!child || child->state == kFreedItem || !child->forest) continue;
      CheckUnaryOrder(item, child);
      const ICPtr* cf = child->forest;
      if (!IsZeroProb(cf->RootInsideSum)) {
        for (int h : rs.sites[0]) AddPart(f, h, cf->RootInsideSum, cf->RootMPD);
      }
      // Links are followed even when the child's root sum is zero, because an inner node can have
      // a derivation where no root has one.
      auto [lo, hi] = rs.Links(0, child->kind, child->RuleNum);
      for (const ChildLink* l = lo; l != hi; ++l) {
        if (!IsZeroProb(cf->SIn[l->child_local])) {
          AddPart(f, l->shape, cf->SIn[l->child_local], cf->SMpd[l->child_local]);
        }
      }
    }
  } else {
    for (const AddedByCell& cell : item->AddedBy) {
      Item* earlier = cell.elem;
      if (!earlier || earlier->state == kFreedItem) continue;
      if (!earlier->forest) Fatal(stderr, "Err1: in MulAll\n");
      if (earlier->RuleNum != item->RuleNum) MulAll(item, earlier, nullptr, nullptr);  // reports
      // Both stages belong to the same rule here, so one shape number indexes the arrays of the
      // earlier item and of this one.
      const ICPtr* e = earlier->forest;
      if (!rs.sites[1].empty()) {
        // One product with the folded sum replaces a product per child: a first child of 0.5 with
        // second children of 0.2 and 0.1 gives 0.5 times 0.3, or 0.15, the same as 0.1 plus 0.05.
        const ListFold& fold = FoldOfList(cell.data);
        if (fold.any) {
          for (int k = 0; k < e->ActiveNum; ++k) {
            int h = e->Active[k];
            if (!(rs.site_mask[h] & 2)) continue;
            AddPart(f, h, MultProbs(e->SIn[h], fold.inside), MultProbs(e->SMpd[h], fold.mpd));
          }
        }
      }
      if (rs.links[1].empty()) continue;
      // A link needs one particular node of the child, which the folded root values don't hold, so
      // the list is walked child by child.
      for (PList c = cell.data; c; c = c->next) {
        const Item* child = static_cast<const Item*>(c->elem);
        if (!child || child->state == kFreedItem || !child->forest) continue;
        const ICPtr* cf = child->forest;
        auto [lo, hi] = rs.Links(1, child->kind, child->RuleNum);
        for (const ChildLink* l = lo; l != hi; ++l) {
          double left = e->SIn[l->shape], right = cf->SIn[l->child_local];
          if (IsZeroProb(left) || IsZeroProb(right)) continue;
          AddPart(f, l->shape, MultProbs(left, right),
                  MultProbs(e->SMpd[l->shape], cf->SMpd[l->child_local]));
        }
      }
    }
  }
  FinishShapeForest(item);
}

}  // namespace

double RootInsideOfList(PList list) {
  return FoldOfList(list).inside;
}

namespace {

// The shape form's value of a record: its shape's, times P(subtree) for a root.
double FromShape(const Item* item, int node_class, int index, bool mpd) {
  const ICPtr* f = item->forest;
  const RuleShapes& rs = ActiveShapes().Of(item->kind, item->RuleNum);
  // Places count the roots first and the others behind them: with RuleRootsNum 3, other node 2 is
  // at place 5.
  int place = node_class == 1 ? index : f->RuleRootsNum + index;
  if (place < 0 || place >= static_cast<int>(rs.record_local.size())) return ZERO_PROB;
  int local = rs.record_local[place];
  // SIn is tested even when the MPD is wanted, since SMpd has no meaning where SIn is zero.
  if (IsZeroProb(f->SIn[local])) return ZERO_PROB;
  double v = (mpd ? f->SMpd : f->SIn)[local];
  // A binary item at dot 2 has not completed its root, so the subtree probability is left out
  // until dot 3.
  bool ended = item->kind != kBinaryRule || item->dot == 3;
  if (node_class != 1 || !ended) return v;
  R_Apps* apps = R_AppsOf(item->RuleNum, item->kind);
  return MultProbs(v, ProbOf(NodePtrOf(index, apps, 1)));
}

}  // namespace

double RecordInside(const Item* item, int node_class, int index) {
  const ICPtr* f = item ? item->forest : nullptr;
  if (!f) return ZERO_PROB;
  // The forest itself tells its form, not ForestFastPath, so a later change of that switch doesn't
  // disturb reading. In the literal form IsValidCodeN turns the node number into a position, as a
  // reduced array need not keep node k at place k.
  if (f->ShapesNum > 0) return FromShape(item, node_class, index, false);
  int r = -1;
  if (!IsValidCodeN(f, index, node_class, &r)) return ZERO_PROB;
  return (node_class == 1 ? f->Roots : f->Others)[r].Inside;
}

double RecordMPD(const Item* item, int node_class, int index) {
  const ICPtr* f = item ? item->forest : nullptr;
  if (!f) return ZERO_PROB;
  if (f->ShapesNum > 0) return FromShape(item, node_class, index, true);
  int r = -1;
  if (!IsValidCodeN(f, index, node_class, &r)) return ZERO_PROB;
  return (node_class == 1 ? f->Roots : f->Others)[r].MPD;
}

// Also switches the fast path on again, so a caller that wants the literal form must clear
// ForestFastPath after this call. Cached folds are left alone, as they follow the chart
// generation.
void ResetDerForestState() {
  unary_warning_given = false;
  ForestFastPath = 1;
}

int MultDFPtrs(DFPtr* target, DFPtr* child, int side, const NodeRecord* target_node,
               const NodeRecord* child_node) {
  if (!IsViable(target_node, child_node, side)) return 0;
  int flag = 0;
  // Interpolated scores only decide which child is best; TakeBestChild stores the child's plain
  // MPD, and the inside sum takes in each viable child, chosen or not.
  double child_score = InterpolatedProb(child);
  double target_score = InterpolatedProb(target);
  if (IsZeroProb(target->MPD) && !target->BestLeft && !target->BestRight) {
    flag = 1;  // a target still at the zero value takes its first child
  } else {
    MaxProbs(target_score, child_score, &flag);
    flag = flag == 0 && child_score != target_score;  // strictly larger only
  }
  if (flag) TakeBestChild(target, child, side);
  if (core._Whole_DFSpace) {
    auto* cell = ChartNew<PListCell>();
    cell->elem = child;
    cell->next = target->Children;
    target->Children = cell;
  }
  target->Inside = SumProbs(child->Inside, target->Inside);
  return 1;
}

void MultICPs(Item* item, ICPtr* target, Item* child, int side, Duo* counters) {
  ICPtr* cf = child->forest;
  if (!target || !cf) return;
  R_Apps* tapps = IR_AppsOf(item->RuleNum, item->kind, 1);
  R_Apps* capps = IR_AppsOf(child->RuleNum, child->kind, 2);
  if (!tapps || !capps) Fatal(stderr, "Err: Problems in MultICPs\n");
  const ChildPlace* places = GetChildPlacesFor(item->RuleNum, item->kind);
  const R_AppsPlace* child_slot = WhatPlacePtr(child->RuleNum, child->kind);
  for (int node_class = 1; node_class <= 2; ++node_class) {
    int count = node_class == 1 ? target->RootsNum : target->OthersNum;
    DFPtr* records = node_class == 1 ? target->Roots : target->Others;
    int* valid = node_class == 1 ? target->RootValid : target->OtherValid;
    const NodeRecord* nodes = node_class == 1 ? tapps->Roots : tapps->Others;
    for (int k = 0; k < count; ++k) {
      DFPtr* rec = &records[k];
      // The node is found by NodeIndex, not by k, because the two can differ once records have
      // been dropped.
      const NodeRecord* node = &nodes[rec->NodeIndex];
      if (!CheckSubtreeActivity(node->subtree)) continue;
      int accepted = 0;
      if (TakeRsOnly(node, side)) {
        for (int r = 0; r < cf->RootsNum; ++r) {
          if (cf->RootValid[r] != 1) continue;
          DFPtr* crec = &cf->Roots[r];
          accepted |= MultDFPtrs(rec, crec, side, node, &capps->Roots[crec->NodeIndex]);
        }
      } else {
        // The child-place table is addressed with roots before others. Away from a substitution
        // site one inner node of the child can match, and if it has no valid record the target
        // record stays as it is.
        int place = node_class == 1 ? rec->NodeIndex : tapps->RootsNum + rec->NodeIndex;
        int found = 0;
        int idx = ChildIndexOf(places, place, child_slot, side, &found);
        int r = -1;
        if (found && IsValidCodeN(cf, idx, 2, &r)) {
          if (r < 0 || r >= cf->OthersNum) Fatal(stderr, "Err: Problems in MultICPs %u\n", r);
          accepted = MultDFPtrs(rec, &cf->Others[r], side, node, &capps->Others[idx]);
        }
      }
      // Only the first accepted child raises the count; later ones add to a record that is already
      // valid.
      if (accepted && valid[k] != 1) {
        valid[k] = 1;
        AddCount(counters, node_class);
      }
    }
  }
}

void MultItems(Item* item, ICPtr* target, Item* child, int side, Duo* counters) {
  MultICPs(item, target, child, side, counters);
}

// The copy gathers the second children alone: its inside is their sum, and the first child's value
// is multiplied in later by Update1By2. Its records must keep the order of the earlier forest,
// since Update1By2 pairs the two by position.
ICPtr* MulAll(Item* item, Item* earlier, PList children, Duo* counters) {
  if (!earlier->forest) Fatal(stderr, "Err1: in MulAll\n");
  if (earlier->RuleNum != item->RuleNum) {
    std::fflush(TraceOut());
    std::fprintf(stderr, "Err2: in MulAll\n  old=%d  new=%d  (A->BC* old=%d new=%d)\n",
                 earlier->RuleNumG1, earlier->RuleNum, item->RuleNumG1, item->RuleNum);
    POldItem(earlier);
    POldItem(item);
    PItem(earlier);
    Fatal(stderr, "%s", "");
  }
  ICPtr* copy =
      CpyICPtr(earlier->forest, 0, item, earlier->forest->RootsNum, earlier->forest->OthersNum);
  for (PList c = children; c; c = c->next) {
    MultItems(item, copy, static_cast<Item*>(c->elem), 2, counters);
  }
  return copy;
}

void Update1By2(Item* item, ICPtr* copy, int node_class, Item* earlier) {
  ICPtr* f = item->forest;
  ICPtr* e = earlier->forest;
  int copy_count = node_class == 1 ? copy->RootsNum : copy->OthersNum;
  int item_count = node_class == 1 ? f->RuleRootsNum : f->RuleOthersNum;
  if (item_count < copy_count) {
    if (node_class == 1) Fatal(stderr, "RProblems in Update1By2 in DERIVATION");
    std::fflush(TraceOut());
    std::fprintf(stderr, "OProblems in Update1By2 in DERIVATION\n");
    std::fprintf(stderr, "\n*********%d %d %d\n", f->OthersNum, copy->OthersNum, e->OthersNum);
    PItem(item);
    std::fprintf(stderr, "--Res--%d \n", f->OthersNum);
    PItem(copy->OthersNum ? copy->Others[0].Owner : item);
    std::fprintf(stderr, "--Giv--%d \n", copy->OthersNum);
    PItem(earlier);
    std::fprintf(stderr, "--OrigGivI--%d \n", e->OthersNum);
    Fatal(stderr, "\n*********");
  }
  DFPtr* crecs = node_class == 1 ? copy->Roots : copy->Others;
  int* cvalid = node_class == 1 ? copy->RootValid : copy->OtherValid;
  DFPtr* erecs = node_class == 1 ? e->Roots : e->Others;
  int* evalid = node_class == 1 ? e->RootValid : e->OtherValid;
  for (int k = 0; k < copy_count; ++k) {
    // A product needs both halves: the copy's flag says that a second child fitted, the earlier
    // record's flag that a first child did.
    if (cvalid[k] != 1 || evalid[k] != 1) continue;
    DFPtr* c = &crecs[k];
    DFPtr* l = &erecs[k];
    int r = -1;
    // Only the position is wanted, so the result is not tested: the item's own record may still be
    // invalid and becomes valid at the end of this step.
    IsValidCodeN(f, c->NodeIndex, node_class, &r);
    if (r < 0) continue;
    DFPtr* t = &(node_class == 1 ? f->Roots : f->Others)[r];
    double inside = MultProbs(c->Inside, l->Inside);
    t->Inside = SumProbs(t->Inside, inside);
    double mpd = MultProbs(c->MPD, l->MPD);
    if (IsZeroProb(t->MPD) || Greater(mpd, t->MPD)) {
      t->MPD = mpd;
      // The left half comes from the earlier stage and the right half from the copy. Both pointers
      // lead to records of the child items, not of the copy.
      t->BestLeft = l->BestLeft;
      t->BestRight = c->BestRight;
      t->LeftTerm = l->LeftTerm;
      t->RightTerm = c->RightTerm;
      t->TermsKnown = l->TermsKnown && c->TermsKnown;
      t->Ngram = c->Ngram;
    }
    if (core._Whole_DFSpace) {
      auto* cell = ChartNew<PListCell>();
      cell->elem = c;
      cell->next = t->Children;
      t->Children = cell;
    }
    (node_class == 1 ? f->RootValid : f->OtherValid)[r] = 1;
  }
}

void RedToValids_Mult(Item* item, Duo*) {
  ICPtr* f = item->forest;
  if (!f) return;
  // Word items got their node probabilities in InitValuesICP; multiplying here as well would apply
  // them twice.
  if (item->kind != kTermRule) {
    for (int node_class = 1; node_class <= 2; ++node_class) {
      MapOnNodesOfV(f, node_class, [&](DFPtr* r, int*) {
        double own = CodeProbability(item, r, node_class);
        r->MPD = MultProbs(r->MPD, own);
        r->Inside = MultProbs(r->Inside, own);
      });
    }
  }
  if (!Version_Reduced(item)) return;
  // Only the valid records stay, in node order; the position maps follow.
  for (int node_class = 1; node_class <= 2; ++node_class) {
    int count = node_class == 1 ? f->RootsNum : f->OthersNum;
    // References to the forest's own pointers, so the assignments below replace its arrays.
    DFPtr*& records = node_class == 1 ? f->Roots : f->Others;
    int*& valid = node_class == 1 ? f->RootValid : f->OtherValid;
    int* pos = node_class == 1 ? f->RootPos : f->OtherPos;
    int rule_count = node_class == 1 ? f->RuleRootsNum : f->RuleOthersNum;
    int kept = NumOfValids(valid, count);
    DFPtr* out = ALLDerFPtr(kept, node_class);
    int* out_valid = kept ? ChartNew<int>(kept) : nullptr;
    // Nodes whose record is dropped keep -1. With nodes 0, 1, 2 and flags 1, 0, 1, two records are
    // kept and the positions become 0, -1, 1.
    for (int m = 0; m < rule_count; ++m) pos[m] = -1;
    int w = 0;
    for (int k = 0; k < count; ++k) {
      if (valid[k] != 1) continue;
      out[w] = records[k];
      out_valid[w] = 1;
      pos[records[k].NodeIndex] = w;
      ++w;
    }
    // Records that point at the moved records are the item's own children only through
    // later items, which are built after this one: nothing to relink.
    records = out;
    valid = out_valid;
    (node_class == 1 ? f->RootsNum : f->OthersNum) = kept;
  }
}

void MarkZerosUnValid(ICPtr* forest, int* roots, int* others) {
  if (!core._APPLY_PRUNE || !forest) return;
  for (int node_class = 1; node_class <= 2; ++node_class) {
    MapOnNodesOfV(forest, node_class, [&](DFPtr* r, int* valid) {
      // Only the flag changes and the record keeps its place. The counter may be null and is not
      // lowered below zero.
      if (!IsZeroProb(r->MPD)) return;
      *valid = 0;
      int* counter = node_class == 1 ? roots : others;
      if (counter && *counter > 0) --*counter;
    });
  }
}

ICPtr* GetICPOfItem(Item* item) {
  ICPtr* f = CpyR_Apps(R_AppsOf(item->RuleNum, item->kind), item);
  InitInternOfICP(item, f);
  return f;
}

void InitInternOfICP(Item* item, ICPtr* forest) {
  if (!forest) Fatal(stderr, "Err: initializing NULL ICP\n");
  InitValuesICP(item, forest);
}

void InitValuesICP(Item* item, ICPtr* forest) {
  R_Apps* apps = R_AppsOf(item->RuleNum, item->kind);
  double w = ProbOfWordOrOne(item);
  int term = GetTerminalOfItemIfAny(item);
  for (int node_class = 1; node_class <= 2; ++node_class) {
    MapOnNodesOf(forest, node_class, [&](DFPtr* r, int* valid) {
      const NodeRecord* node = NodePtrOf(r->NodeIndex, apps, node_class);
      double value = w;
      // Only a root carries a subtree probability; other nodes keep the bare word value.
      if (node_class == 1) {
        double s = ProbOf(node);
        value = core._WORDGRAPH_PROBS_METHOD ? IpMultProbs(s, w) : MultProbs(w, s);
      }
      r->MPD = r->Inside = value;
      r->LeftTerm = r->RightTerm = term;
      r->TermsKnown = 1;
      r->Ngram = 0.0;
      *valid = CheckSubtreeActivity(node->subtree) ? 1 : 0;
    });
  }
}

void CompItem(Item* item, int new_flag, Duo* counters) {
  if (item->forest && grammar.GrammarNumber == 2 && new_flag) {
    std::fflush(TraceOut());
    std::fputs("Err: this item already has a derivation forest !!\n", stderr);
    PItem(item);
    Fatal(stderr, "%s", "");
  }
  // These items get no forest, so a parent that meets one as a child gains nothing from it.
  if (item->kind == kEpsRule) return;
  // The shape route makes a new forest whatever new_flag says and leaves the counters alone.
  if (UseFastPath()) {
    CompItemShapes(item);
    return;
  }
  if (item->kind == kTermRule) {
    item->forest = GetICPOfItem(item);
    RedToValids_Mult(item, counters);
    FinishRootFold(item->forest);
    return;
  }
  // With new_flag 0 the products are added to the forest the item already has, which must
  // therefore exist.
  if (new_flag) item->forest = CpyR_Apps(IR_AppsOf(item->RuleNum, item->kind, 1), item);
  if (!item->forest) Fatal(stderr, "Err: initializing NULL ICP\n");
  if (item->AddedBy.count == 0) Fatal(stderr, "Err: an item without occurrences list ?\n");
  if (item->kind == kUnaryRule || item->dot == 2) {
    for (const AddedByCell& cell : item->AddedBy) {
      Item* child = cell.elem;
      if (!child || child->state == kFreedItem) continue;
      CheckUnaryOrder(item, child);
      MultItems(item, item->forest, child, 1, counters);
    }
  } else {
    for (const AddedByCell& cell : item->AddedBy) {
      Item* earlier = cell.elem;
      if (!earlier || earlier->state == kFreedItem) continue;
      ICPtr* copy = MulAll(item, earlier, cell.data, counters);
      Update1By2(item, copy, 1, earlier);
      Update1By2(item, copy, 2, earlier);
      FreeICPtr(copy);
    }
  }
  // Node probabilities go in once, after the last child; inside the loops they would multiply the
  // earlier sums again.
  RedToValids_Mult(item, counters);
  FinishRootFold(item->forest);
}

void CompDFEntry(Entry** cell, Duo* counters) {
  if (!cell || !*cell) return;
  MapOnLevelsOf(*cell, [&](Item* item) {
    // Items that already have a forest are left out, so a repeated call on an entry doesn't add
    // their derivations twice.
    if (item->state != kFreedItem && !item->forest) CompItem(item, 1, counters);
  });
}

void CompDFTable(ChartTable* table, int n, Duo* counters) {
  if (core.Interleaved || core.Semi_Interleaved) return;
  std::fputs("Constructing the derivation-space ...", stderr);
  for (int k = 1; k <= n; ++k) {
    // Here k is the span length and j the end: for n = 3 and k = 2 the entries are (0,2) and
    // (1,3). Shorter spans come first because binary items draw on them.
    for (int j = k; j <= n; ++j) CompDFEntry(ENTRY_Of(table, j - k, j), counters);
    std::fprintf(stderr, "(%d)", k);
  }
  std::fputs("\n", stderr);
}

void CompDFEntrySemiI(ChartTable* table, int i, int j, Duo* counters, int ended_pass,
                      int unary_pass, int prune) {
  if (!core.Semi_Interleaved || !core._DisambiguateB) return;
  if (!ended_pass && unary_pass)
    Fatal(stderr, "Err: unaries are always ended (CompDFEntrySemiI)\n");
  Entry** cell = ENTRY_Of(table, i, j);
  if (!cell || !*cell) return;
  // An item is built once, from the children finished by then. Unary and dot 2 items can have
  // children in this same entry, so the ended pass has to come first, then the unary one, then the
  // items not ended.
  auto chosen = [&](const Item* item) {
    if (unary_pass) return item->kind == kUnaryRule;
    bool ended = IsEnded_Item(item) == 1;
    return ended_pass ? ended && item->kind != kUnaryRule : !ended;
  };
  auto build = [&](Item* item) {
    if (item->state == kFreedItem || item->forest || !chosen(item)) return;
    CompItem(item, 1, counters);
    // Has to follow CompItem, which reads the children from this list.
    if (core._PARSER_VERSION == 2 && core.ParsingMethod == 1) FreeAddedByOf(item);
    if (prune && core._APPLY_PRUNE) item->flags |= kPrunedHere;
  };
  if (grammar.GrammarNumber == 1 || core.ParsingMethod == 1) {
    MapOnLevelsOfEnded(*cell, build);
  } else {
    MapOnLevelsOf(*cell, build);
  }
}

}  // namespace vartok
