/*
 * Turns the modifiers on either side of a phrase's head into chains of binary nodes, and splices
 * such chains between nodes that must stay as they are. CutListOfComps splits a modifier list into
 * groups, and ConcatGroups then chains or keeps each group and joins the results in order. List
 * cells change hands along the way: the WComp builders release the list they are given, while
 * MakeLeftLinear_CompXX leaves that to its caller.
 */
#include "Complements.h"

#include <cstdlib>

#include "ExtensionTrans.h"
#include "LexicalizeGen.h"

namespace vartok::heads {

namespace {

RPtr HeadChild(RPtr H) {
  if (H->head_cell) return ElemAs<RNode>(H->head_cell);
  return HeadChildOf(H);
}

bool StandsAlone(RPtr node) {
  return node->complement || A_ZSYMBOL(node);
}

PList Append(PList list, PList tail, PList& last) {
  // An empty part must leave `last` alone, or the next part would lose its link to the list.
  if (!tail) return list;
  if (last) {
    last->next = tail;
  } else {
    list = tail;
  }
  last = PL_Last_Of(tail);
  return list;
}

template <class Chain>
PList ConcatGroups(PList groups, RPtr H, int& count, Chain chain) {
  PList result = nullptr, last = nullptr;
  for (PList group = groups; group; group = group->next) {
    PList cells = static_cast<PList>(group->elem);
    // Looking at the first cell is enough, because CutListOfComps never puts a standalone node in
    // a run with others.
    if (!StandsAlone(ElemAs<RNode>(cells))) {
      int n = 0;
      // The chain's own count is dropped; the length is taken from the spliced list below, which
      // also includes the nodes kept as they are.
      cells = chain(cells, H, n);
    }
    result = Append(result, cells, last);
  }
  FreePListN(groups);
  count = 0;
  for (PList cell = result; cell; cell = cell->next) ++count;
  return result;
}

}  // namespace

int A_ZSYMBOL(RPtr node) {
  return InZARRAYII(node->label);
}

PList MakeRightLinearWComp(PList list, RPtr H, int& count) {
  count = 0;
  if (!list) return nullptr;
  count = 1;
  PList stack = nullptr;
  PList result = MakeRightLinear(list, H, nullptr, HeadChild(H), stack);
  FreePList(stack);
  FreePListN(list);
  return result;
}

PList MakeLeftLinear_CompXX(PList list, RPtr H, int& count, RPtr prev, RPtr second_prev) {
  count = 0;
  if (!list) return nullptr;
  count = 1;
  PList stack = nullptr;
  PList result = MakeLeftLinear(list, H, second_prev, prev, stack);
  FreePList(stack);
  return result;
}

PList MakeLeftLinearWComp(PList list, RPtr H, int& count) {
  PList nearest_first = RotatePL(list);
  if (!nearest_first || !CC_Base_COORDINATED(H)) {
    PList result = MakeLeftLinear_CompXX(nearest_first, H, count, HeadChild(H), nullptr);
    FreePListN(nearest_first);
    return result;
  }
  RPtr conjunction = ElemAs<RNode>(nearest_first);
  // The conjunction is nearest to the head, so the chain starts after it and takes it as previous
  // modifier, with the head child before that. If there is nothing else, the chain is empty with
  // count 0, and the unary node alone brings it to 1.
  PList result = MakeLeftLinear_CompXX(nearest_first->next, H, count, conjunction, HeadChild(H));
  RPtr unary = FillRPtr(CrPList(conjunction), 1, conjunction->label + "-L@", 1);
  unary->head_word = conjunction->head_word;
  unary->head_text = conjunction->head_text;
  unary->word_number = conjunction->word_number;
  result = EnterP(unary, result);
  ++count;
  FreePListN(nearest_first);
  return result;
}

PList CutListOfComps(PList list, int& flag) {
  flag = 0;
  if (!list) return nullptr;
  int rest_flag = 0;
  // Works from the end of the list: for a, X, c, d with X standing alone, d opens a group, c joins
  // it, X becomes its own group and raises the flag, and a then has to open a new one.
  PList groups = CutListOfComps(list->next, rest_flag);
  if (StandsAlone(ElemAs<RNode>(list))) {
    list->next = nullptr;
    flag = 1;
    return EnterPStack(list, groups);
  }
  if (groups && !rest_flag) {
    // The run after this cell goes on: this cell begins it.
    list->next = static_cast<PList>(groups->elem);
    groups->elem = list;
    return groups;
  }
  list->next = nullptr;
  return EnterPStack(list, groups);
}

PList RConcatListsFrom(PList groups, RPtr H, int& count) {
  return ConcatGroups(groups, H, count, MakeRightLinearWComp);
}

PList LConcatListsFrom(PList groups, RPtr H, int& count) {
  return ConcatGroups(groups, H, count, MakeLeftLinearWComp);
}

}  // namespace vartok::heads
