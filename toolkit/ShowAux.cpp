#include "ShowAux.h"

#include <cstdio>
#include <string>
#include <vector>

#include "SetsHashed.h"
#include "chart/ChartArena.h"
#include "chart/PointerMap.h"

namespace vartok {

std::string CountText(double count) {
  char text[64];
  if (count < 9007199254740992.0) {
    std::snprintf(text, sizeof text, "%.0f", count);
  } else {
    std::snprintf(text, sizeof text, "%.6e", count);
  }
  return text;
}

namespace {

// Sums of counts over lists that many items share (Chart.h): the child lists of the
// cells of ended binary items (one per entry and symbol) and the shared added-by arrays
// of the unary and dot-2 items of a span.  Each is summed once per sentence.
template <class Key>
class SharedSums {
 public:
  template <class Sum>
  double Of(const Key* key, Sum&& sum) {
    if (generation_ != ChartGeneration()) {
      sums_.Clear();
      generation_ = ChartGeneration();
    }
    if (double* known = sums_.Find(key)) return *known;
    double value = sum();
    sums_.Put(key, value);
    return value;
  }

 private:
  PointerMap<double> sums_;
  uint64_t generation_ = 0;
};

SharedSums<PListCell> child_list_sums;
SharedSums<AddedByCell> shared_array_sums;

double ChildrenCount(PList children) {
  return child_list_sums.Of(children, [&] {
    double sum = 0;
    for (PList c = children; c; c = c->next) sum += NumOfNodesInItem(static_cast<Item*>(c->elem));
    return sum;
  });
}

double CellsCount(const AddedByList& cells) {
  // The items the cells point to lie apart: ask for them all first, so that their
  // fetches overlap.
  for (const AddedByCell& cell : cells) __builtin_prefetch(cell.elem);
  double sum = 0;
  for (const AddedByCell& cell : cells) sum += NumOfNodesInItem(cell.elem);
  return sum;
}

}  // namespace

double NumOfNodesInItem(Item* item) {
  if (item->flags & kCounted) return item->count;
  double count = 0;
  if (item->kind == kTermRule) {
    count = 1;
  } else {
    switch (item->dot) {
      case 1:
        break;
      case 2:
        if (item->flags & kSharedAddedBy) {
          count = shared_array_sums.Of(item->AddedBy.cells,
                                       [&] { return CellsCount(item->AddedBy); });
        } else {
          count = CellsCount(item->AddedBy);
        }
        break;
      case 3:
        for (const AddedByCell& cell : item->AddedBy) __builtin_prefetch(cell.elem);
        for (const AddedByCell& cell : item->AddedBy) {
          count += NumOfNodesInItem(cell.elem) * ChildrenCount(cell.data);
        }
        break;
      default:
        Fatal(stdout, "error: default value for Dot in ShowAux");
    }
  }
  item->count = count;
  item->flags |= kCounted;
  return count;
}

void NumOfNodesInPF(const ParForest* forest) {
  FILE* out = TraceOut();
  std::fprintf(out, "length:%d  Number of parses:", core._sen_length);
  if (!forest) {
    std::fputs("  0 (empty parse-forest)", out);
  } else if (!forest->StartItems) {
    std::fputs("  0 (no start items)", out);
  } else {
    double sum = 0;
    for (PList c = forest->StartItems; c; c = c->next) {
      sum += NumOfNodesInItem(static_cast<Item*>(c->elem));
    }
    std::fputs(CountText(sum).c_str(), out);
  }
  std::fputs("\n", out);
}

void CountNodesInTAB(ChartTable* table, int n) {
  long count = 0;
  if (table) {
    for (int length = 1; length <= n; ++length) {
      MapOnEntriesForSpan(table, length, n, [&](int, int, Entry** cell) {
        SetsMapValid(*cell, [&](Item*) { ++count; });
      });
    }
  }
  std::fprintf(TraceOut(), "%d %ld\n", n, count);
}

}  // namespace vartok
