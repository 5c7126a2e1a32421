/*
 * Writes items as dotted rules, and answers whether an item is ended, how two levels compare and
 * what stays in an added-by list without a given child. ShowItemOn takes its stream from the
 * caller, while the other printers write to TraceOut(); the versions that take an item get its
 * rule and kind through AppToItem. Symbol names pass through Put, so a null name still prints.
 */
#include "ShowItem.h"

#include "DefsGrammar.h"
#include "SetsHashed.h"
#include "chart/ChartArena.h"

namespace vartok {

namespace {

const char* FirstName(int rule, int kind) {
  int rhs1 = RHS1_OfR(rule, kind);
  // A lexical rule has a terminal code on its right side, hence TName and not Name. An epsilon
  // rule gives an empty string because Put would turn null into "---".
  if (kind == kTermRule) return TName(rhs1);
  if (kind == kEpsRule) return "";
  return Name(rhs1);
}

void Put(FILE* stream, const char* text) {
  std::fputs(text ? text : "---", stream);
}

}  // namespace

void ShowItemOn(FILE* stream, int rule, int dot, int kind) {
  std::fputs("<", stream);
  Put(stream, Name(LHS_OfR(rule, kind)));
  std::fputs(" -> ", stream);
  WRDot(1, dot, stream);
  Put(stream, FirstName(rule, kind));
  WRDot(2, dot, stream);
  if (kind == kBinaryRule) {
    std::fputs(" ", stream);
    Put(stream, Name(RHS2_OfR(rule, kind)));
    WRDot(3, dot, stream);
  }
  std::fputs(">", stream);
}

void ShowItem(int rule, int dot, int kind) {
  ShowItemOn(TraceOut(), rule, dot, kind);
}

void ShowLHS(int rule, int kind) {
  Put(TraceOut(), Name(LHS_OfR(rule, kind)));
}

void ShowRHS1(int rule, int kind) {
  Put(TraceOut(), FirstName(rule, kind));
}

void ShowRHS2(int rule, int kind) {
  Put(TraceOut(), kind == kBinaryRule ? Name(RHS2_OfR(rule, kind)) : "---");
}

void PLHS(const Item* item) {
  AppToItem(item, [](int rule, int, int kind) { ShowLHS(rule, kind); });
}

void PRHS1(const Item* item) {
  AppToItem(item, [](int rule, int, int kind) { ShowRHS1(rule, kind); });
}

void PRHS2(const Item* item) {
  AppToItem(item, [](int rule, int, int kind) { ShowRHS2(rule, kind); });
}

void PRHS1V(const Item* item) {
  PRHS1(item);
  std::fputs("\n", TraceOut());
}

int IsEnded_Item(const Item* item) {
  switch (item->kind) {
    case kUnaryRule:
    case kTermRule:
      return item->dot == 2 ? 1 : 0;
    case kBinaryRule:
      return item->dot == 3 ? 1 : 0;
    case kEpsRule:
      return 1;
    default:
      std::fputs("Err: item type undefined\n", stdout);
      return 0;
  }
}

// Rebuilds the list from empty. Without child a, a cell with children a and b gets a new list
// holding b, and a cell with a alone is dropped.
void Disconnect(Item* item, const Item* child) {
  if (!item || item->AddedBy.count == 0) return;
  AddedByList old = item->AddedBy;
  FreeAddedByOf(item);
  for (const AddedByCell& cell : old) {
    if (cell.elem == child && !cell.data) continue;
    if (!cell.data) {
      AppendAddedBy(item, cell.elem, nullptr);
      continue;
    }
    // A copy of the child list without the child; the cell goes when nothing is left.
    PList head = nullptr, *tail = &head;
    for (PList c = cell.data; c; c = c->next) {
      if (c->elem == child) continue;
      PList copy = ChartNew<PListCell>();
      copy->elem = c->elem;
      *tail = copy;
      tail = &copy->next;
    }
    // A cell whose earlier item is the child itself goes too, even when other children remain.
    if (head && cell.elem != child) AppendAddedBy(item, cell.elem, head);
  }
}

// Equal levels give 1 whichever way round the items are passed; out may be null.
int LarLevel(const Item* a, const Item* b, int* out) {
  int answer = a->level >= b->level ? 1 : 0;
  if (out) *out = answer;
  return answer;
}

}  // namespace vartok
