/*
 * Builds the chart of a sentence bottom-up, one span at a time. PARSE seeds the one-word entries
 * and calls Complete on each span, starts downwards and ends upwards, so the shorter spans a
 * combination reads are already filled. Complete first joins the two halves at every split into
 * ended binary items, then closes the span under unary rules and adds the items waiting for a
 * second symbol. The closure takes nonterminals in rank order, so the child list of a nonterminal
 * is complete before anything is built over it. Work tables indexed by rule are shared by all
 * spans and must be emptied after each one.
 */
#include "chart/ChartParse.h"

#include <functional>
#include <queue>
#include <vector>

#include "DefsGrammar.h"
#include "SetsHashed.h"
#include "chart/ChartArena.h"
#include "chart/GrammarBinding.h"

namespace vartok {

namespace {

// The bit of Item::flags that the flags in Chart.h (1 to 64) leave free. It must be clear again
// once a component's levels are set, or a later LevelOf would return early with an old level.
constexpr uint8_t kLevelDone = 128;  // work mark of the level computation

// Per-span work space, sized by the active grammar: the items of the span being built
// by rule number, so that finding an item never hashes.
struct Scratch {
  uint64_t grammar = 0;                      // BoundGrammar::id
  std::vector<Item*> unary, waiting, ended;  // by rule: A -> B, A -> B * C, A -> B C *
  std::vector<int> touched_unary, touched_waiting, touched_ended;
  // A nonterminal counts as queued or finished when its slot equals `stamp`, so raising `stamp`
  // resets both arrays without touching them.
  std::vector<uint32_t> queued, finished;  // by nonterminal: stamps of the current span
  uint32_t stamp = 0;
  // The combinations of one span, (ended item, earlier item, child list), and per binary
  // rule the number of its cells, so that each item's cells go into one array.
  struct Pair {
    Item* item;
    Item* earlier;
    PList children;
  };
  // Between two calls of Combine, `pairs` is empty and each slot of `cell_count` is 0; Combine
  // restores both before it returns.
  std::vector<Pair> pairs;
  std::vector<int> cell_count;
};

// One work space serves all spans and is remade when the grammar id changes, because its arrays
// are sized and indexed by that grammar's rule and nonterminal numbers. Stamps start at 0 and
// Close raises the stamp before using it, so a fresh slot never looks queued.
Scratch& ScratchFor(const BoundGrammar* g) {
  static Scratch s;
  if (s.grammar != g->id) {
    s = Scratch{};
    s.grammar = g->id;
    s.unary.assign(g->tables.URSize, nullptr);
    s.waiting.assign(g->tables.BRSize, nullptr);
    s.ended.assign(g->tables.BRSize, nullptr);
    s.queued.assign(g->tables.NonTSize, 0);
    s.finished.assign(g->tables.NonTSize, 0);
    s.cell_count.assign(g->tables.BRSize, 0);
  }
  return s;
}

// Resets just the slots that were filled, so the cost follows the items of the span and not the
// number of rules in the grammar.
void Clear(std::vector<Item*>& items, std::vector<int>& touched) {
  for (int r : touched) items[r] = nullptr;
  touched.clear();
}

bool HasChild(const Item* item, const Item* child) {
  for (const AddedByCell& c : item->AddedBy) {
    if (c.elem == child) return true;
  }
  return false;
}

// Building one span.
class SpanBuilder {
 public:
  SpanBuilder(ChartTable* table, int i, int j)
      : table_(table),
        i_(i),
        j_(j),
        g_(ActiveBinding()),
        s_(ScratchFor(g_)),
        t_(g_->tables),
        entry_(*ENTRY_Of(table, i, j)) {
    if (!entry_) entry_ = NewEntry(table, i, j, 1);
    // A lexical entry or a span completed before already holds items; loading them makes the
    // builder extend those instead of creating a second item for the same rule.
    if (entry_->count > 0) Preload();
  }

  // The tables outlive the builder, and a pointer left in them would be taken for an item of the
  // next span. For the same reason two builders must not be alive at once.
  ~SpanBuilder() {
    Clear(s_.unary, s_.touched_unary);
    Clear(s_.waiting, s_.touched_waiting);
    Clear(s_.ended, s_.touched_ended);
  }

  void Combine();
  void Close();
  // The entry rebuilt without its freed items (the scratch tables forget them).
  void Rebuild() {
    Clear(s_.unary, s_.touched_unary);
    Clear(s_.waiting, s_.touched_waiting);
    Clear(s_.ended, s_.touched_ended);
    CompactEntry(table_, i_, j_, 1);
    // The cell is read again because compaction may put a different entry in it.
    entry_ = *ENTRY_Of(table_, i_, j_);
    Preload();
  }

 private:
  void Preload();
  Item* Make(std::vector<Item*>& by_rule, std::vector<int>& touched, int rule, int kind, int dot);
  void Queue(int nt);
  void Finalize(int b, bool inside_done);
  void CloseCyclic(int rank);
  bool DependsOn(Item* from, const Item* target, int rank);
  int LevelOf(Item* item, int rank);
  void LinkAll(Item* item, PList children, AddedByList* shared, int max_level);

  ChartTable* table_;
  int i_, j_;
  // Declared before s_ and t_, which are initialised from it; members are initialised in
  // declaration order.
  const BoundGrammar* g_;
  Scratch& s_;
  const GrammarTablesRef& t_;
  Entry* entry_;
  std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>,
                      std::greater<std::pair<int, int>>>
      heap_;  // (rank, nonterminal)
  std::vector<Item*> work_;
};

// Fills the by-rule tables from the entry. Lexical items match no branch: they are never looked up
// by rule here.
void SpanBuilder::Preload() {
  SetsMap(entry_, [&](Item* item) {
    if (item->kind == kUnaryRule && item->dot == 2) {
      s_.unary[item->RuleNum] = item;
      s_.touched_unary.push_back(item->RuleNum);
    } else if (item->kind == kBinaryRule && item->dot == 2) {
      s_.waiting[item->RuleNum] = item;
      s_.touched_waiting.push_back(item->RuleNum);
    } else if (item->kind == kBinaryRule && item->dot == 3) {
      s_.ended[item->RuleNum] = item;
      s_.touched_ended.push_back(item->RuleNum);
    }
  });
}

// The caller must have found the rule's slot empty. Recording the rule in `touched` is what lets
// Clear find the slot again.
Item* SpanBuilder::Make(std::vector<Item*>& by_rule, std::vector<int>& touched, int rule, int kind,
                        int dot) {
  Item* item = NewItem(rule, kind, dot, i_, j_);
  AddNewItem(item, entry_);
  by_rule[rule] = item;
  touched.push_back(rule);
  return item;
}

// Works in two passes: the first finds the combinations, makes missing items and counts cells per
// rule; the second writes the cells. Knowing the counts first allows one exact allocation per new
// item, with no regrowth.
void SpanBuilder::Combine() {
  for (int k = i_ + 1; k < j_; ++k) {
    const Entry* left = *ENTRY_Of(table_, i_, k);
    const Entry* right = *ENTRY_Of(table_, k, j_);
    if (!left || !right || left->others == 0 || right->ended == 0) continue;
    auto pair = [&](PList waiting, PList children) {
      for (PList w = waiting; w; w = w->next) {
        Item* earlier = static_cast<Item*>(w->elem);
        if (earlier->state == kFreedItem) continue;
        Item* item = s_.ended[earlier->RuleNum];
        if (!item) item = Make(s_.ended, s_.touched_ended, earlier->RuleNum, kBinaryRule, 3);
        ++s_.cell_count[earlier->RuleNum];
        s_.pairs.push_back({item, earlier, children});
      }
    };
    // Walks the index with fewer symbols and looks each one up in the other; both branches find
    // the same pairs. With 3 awaited symbols on the left and 200 left sides on the right, that is
    // 3 lookups instead of 200.
    if (left->rhs2.count <= right->lhs.count) {
      for (uint32_t x = 0; x < left->rhs2.count; ++x) {
        const EntryIndex::Slot& slot = left->rhs2.slots[x];
        if (PList children = LHSEndedList(right, slot.sym)) pair(slot.list, children);
      }
    } else {
      for (uint32_t x = 0; x < right->lhs.count; ++x) {
        const EntryIndex::Slot& slot = right->lhs.slots[x];
        if (PList waiting = RHS2OthsList(left, slot.sym)) pair(waiting, slot.list);
      }
    }
  }
  // Each item's cells in one array, exactly as many as it gets (an item that was in the
  // entry before keeps its list and grows it).
  for (int rule : s_.touched_ended) {
    // Items loaded from an earlier pass that gained nothing have count 0 and are skipped.
    if (int count = s_.cell_count[rule]) {
      Item* item = s_.ended[rule];
      if (item->AddedBy.count == 0 && !(item->flags & kSharedAddedBy)) {
        item->AddedBy.cells = static_cast<AddedByCell*>(ChartAlloc(sizeof(AddedByCell) * count));
        item->AddedBy.cap = static_cast<uint32_t>(count);
      }
      s_.cell_count[rule] = 0;
    }
  }
  // Pairs were recorded with k rising, so each list gets its splits upwards. A rule combining at k
  // = 2 and k = 4 gets an array of two cells, in that order.
  for (const Scratch::Pair& p : s_.pairs) {
    AddedByList& list = p.item->AddedBy;
    if (list.count < list.cap && !(p.item->flags & kSharedAddedBy)) {
      list.cells[list.count++] = AddedByCell{p.earlier, p.children};
    } else {
      AppendAddedBy(p.item, p.earlier, p.children);
    }
  }
  s_.pairs.clear();
}

void SpanBuilder::Queue(int nt) {
  if (s_.queued[nt] == s_.stamp || s_.finished[nt] == s_.stamp) return;
  s_.queued[nt] = s_.stamp;
  heap_.emplace(g_->unary_rank[nt], nt);
}

// Gives the item the children: the shared array when the item is new, else one by one.
void SpanBuilder::LinkAll(Item* item, PList children, AddedByList* shared, int max_level) {
  // The array is built when the first new item needs it, and later new items over the same
  // nonterminal reuse it. Each item copies the list header but points to the same cells, so the
  // shared flag must be set for later changes to copy them first. The level goes above the highest
  // child: with children at levels 0 and 2 it becomes 3.
  if (item->AddedBy.count == 0) {
    if (shared->count == 0) {
      uint32_t count = 0;
      for (PList c = children; c; c = c->next) ++count;
      shared->cells = static_cast<AddedByCell*>(ChartAlloc(sizeof(AddedByCell) * count));
      shared->cap = count;
      for (PList c = children; c; c = c->next) {
        Item* child = static_cast<Item*>(c->elem);
        if (child->state != kFreedItem)
          shared->cells[shared->count++] = AddedByCell{child, nullptr};
      }
    }
    item->AddedBy = *shared;
    item->flags |= kSharedAddedBy;
    if (item->level <= max_level) item->level = static_cast<int16_t>(max_level + 1);
    return;
  }
  for (PList c = children; c; c = c->next) {
    Item* child = static_cast<Item*>(c->elem);
    // An item kept from an earlier pass may already have some of these children, so duplicates and
    // the item itself are left out.
    if (child->state != kFreedItem && child != item && !HasChild(item, child)) {
      ItemAddedBy(item, child);
    }
  }
}

// Every item with left side b is known: build the items over b (unary rules towards
// higher components; with inside_done also those inside b's own component, which the
// cyclic closure has already made) and the items waiting after b.
void SpanBuilder::Finalize(int b, bool inside_done) {
  s_.finished[b] = s_.stamp;
  const NTStruct& over = t_.Rhs1Array[b];
  // Nothing can follow a span that ends at n, so waiting items are not built there.
  if (over.UCount == 0 && (over.BCount == 0 || j_ == table_->n)) return;
  PList children = LHSEndedList(entry_, b);
  if (!children) return;
  int max_level = 0;
  for (PList c = children; c; c = c->next) {
    max_level = std::max<int>(max_level, static_cast<Item*>(c->elem)->level);
  }
  AddedByList shared{nullptr, 0, 0};
  int rank = g_->unary_rank[b];
  for (int k = 0; k < over.UCount; ++k) {
    int rule = over.URules[k];
    int a = t_.URules[rule].lhs;
    // Rules that stay inside the component were linked by CloseCyclic with its cycle check;
    // linking them here would bypass that check.
    if (inside_done && g_->unary_rank[a] == rank) continue;
    Item* item = s_.unary[rule];
    if (!item) item = Make(s_.unary, s_.touched_unary, rule, kUnaryRule, 2);
    LinkAll(item, children, &shared, max_level);
    Queue(a);
  }
  if (j_ == table_->n) return;
  const uint64_t* starts = StartsAt(table_, j_);
  for (int k = 0; k < over.BCount; ++k) {
    int rule = over.BRules[k];
    // A waiting item is made only if its second symbol has an ended item starting at j. This
    // relies on all spans starting at j being complete, which the order in PARSE ensures.
    if (!InStarts(starts, t_.BRules[rule].rhs2)) continue;
    Item* item = s_.waiting[rule];
    if (!item) item = Make(s_.waiting, s_.touched_waiting, rule, kBinaryRule, 2);
    LinkAll(item, children, &shared, max_level);
  }
}

// True when `from` was built, inside this span and component, from `target`.
bool SpanBuilder::DependsOn(Item* from, const Item* target, int rank) {
  std::vector<Item*> stack{from}, seen;
  bool found = false;
  while (!stack.empty() && !found) {
    Item* item = stack.back();
    stack.pop_back();
    if (item == target) {
      found = true;
      break;
    }
    if (item->flags & kVisitMark) continue;
    item->flags |= kVisitMark;
    seen.push_back(item);
    // The walk goes no deeper at items built from outside the component, since unary rules lead
    // only towards higher ranks and such children cannot lead back to the target.
    if (item->kind != kUnaryRule || g_->unary_rank[t_.URules[item->RuleNum].rhs1] != rank) continue;
    for (const AddedByCell& c : item->AddedBy) stack.push_back(c.elem);
  }
  // The marks are cleared on both outcomes; one left behind would cut off a later search.
  for (Item* item : seen) item->flags &= static_cast<uint8_t>(~kVisitMark);
  return found;
}

// Raises the level above all children, depth first, visiting each item once. The recursion ends
// because CloseCyclic admits no link that closes a cycle.
int SpanBuilder::LevelOf(Item* item, int rank) {
  if (item->flags & kLevelDone) return item->level;
  item->flags |= kLevelDone;
  work_.push_back(item);
  if (item->kind == kUnaryRule && item->start == i_ && item->end == j_ &&
      g_->unary_rank[t_.URules[item->RuleNum].rhs1] == rank) {
    for (const AddedByCell& c : item->AddedBy) {
      int level = LevelOf(c.elem, rank);
      if (level >= item->level) item->level = static_cast<int16_t>(level + 1);
    }
  }
  return item->level;
}

// The nonterminals of one cyclic component: unary items inside the component are made
// from a work list of the component's items, each child added unless it was built from
// the item; then levels are set, and the component's nonterminals are finalized.
void SpanBuilder::CloseCyclic(int rank) {
  std::vector<int> members;
  std::vector<Item*> queue;
  for (uint32_t x = 0; x < entry_->lhs.count; ++x) {
    int nt = entry_->lhs.slots[x].sym;
    if (g_->unary_rank[nt] != rank) continue;
    members.push_back(nt);
    for (PList c = entry_->lhs.slots[x].list; c; c = c->next) {
      Item* item = static_cast<Item*>(c->elem);
      if (item->state != kFreedItem) queue.push_back(item);
    }
  }
  // Indexed, because the queue grows inside the loop. Take rules A -> B and B -> A and a binary
  // item for B: A -> B gets the binary item as child, B -> A gets A -> B, and adding B -> A under
  // A -> B is refused because it was built from it. The levels become 0, 1 and 2.
  for (std::size_t q = 0; q < queue.size(); ++q) {
    Item* child = queue[q];
    const NTStruct& over = t_.Rhs1Array[LHS_OfItem(child)];
    for (int k = 0; k < over.UCount; ++k) {
      int rule = over.URules[k];
      int a = t_.URules[rule].lhs;
      if (g_->unary_rank[a] != rank) continue;
      Item* item = s_.unary[rule];
      if (!item) {
        item = Make(s_.unary, s_.touched_unary, rule, kUnaryRule, 2);
        queue.push_back(item);
        if (s_.finished[a] != s_.stamp && s_.queued[a] != s_.stamp) members.push_back(a);
        s_.queued[a] = s_.stamp;
      }
      if (child == item || HasChild(item, child) || DependsOn(child, item, rank)) continue;
      AppendAddedBy(item, child, nullptr);
    }
  }
  for (Item* item : queue) LevelOf(item, rank);
  for (Item* item : work_) item->flags &= static_cast<uint8_t>(~kLevelDone);
  work_.clear();
  // Other members may still be in the heap; the stamp makes Close skip them.
  for (int nt : members) s_.finished[nt] = s_.stamp;
  for (int nt : members) Finalize(nt, true);
}

void SpanBuilder::Close() {
  ++s_.stamp;
  // Seeds the heap with the left sides already present; Finalize queues those that unary rules
  // add.
  for (uint32_t x = 0; x < entry_->lhs.count; ++x) Queue(entry_->lhs.slots[x].sym);
  while (!heap_.empty()) {
    auto [rank, nt] = heap_.top();
    heap_.pop();
    if (s_.finished[nt] == s_.stamp) continue;
    if (g_->unary_cyclic[nt]) {
      CloseCyclic(rank);
    } else {
      Finalize(nt, false);
    }
  }
}

}  // namespace

// Adds one ended item per rule of the terminal `tag`. A tag without a terminal record leaves the
// entry without new items.
void InitLexicalEntry(ChartTable* table, int i, Word* word, int tag) {
  Entry** cell = ENTRY_Of(table, i, i + 1);
  if (!*cell) NewEntry(table, i, i + 1, 1);
  const TermStruct* term = Term_Ptr_Of(tag);
  for (int k = 0; term && k < term->TCount; ++k) {
    Item* item = NewItem(term->TRules[k], kTermRule, 2, i, i + 1);
    item->word = word;
    AddNewItem(item, *cell);
  }
  InvalidateStarts(table, i);
}

void Complete(ChartTable* table, int i, int j, Duo* counters) {
  Complete(table, i, j, counters, nullptr);
}

void Complete(ChartTable* table, int i, int j, Duo*, const CombineHook& after_combine) {
  if (!ActiveBinding()) Fatal(stderr, "Err: no active grammar to parse with\n");
  SpanBuilder span(table, i, j);
  // A one-word span has no split point.
  if (j - i >= 2) span.Combine();
  // The hook sees the combined items before anything is built over them, so items it frees do not
  // become children in the closure.
  if (after_combine && after_combine(*ENTRY_Of(table, i, j))) span.Rebuild();
  span.Close();
  InvalidateStarts(table, i);
}

ChartTable* PARSE(ChartTable** table, int* tags, int n, Duo* counters) {
  if (n < 1) EXIT(4);
  if (!*table) *table = CrTable(n);
  ChartTable* t = *table;
  core.THETABLE = t;
  std::vector<Word*> words(n, nullptr);
  int k = 0;
  for (Word* w = core.S; w && k < n; w = w->next) words[k++] = w;
  // For n = 3 the order is (2,3), (1,2), (1,3), (0,1), (0,2), (0,3). A lexical entry the caller
  // has already filled is kept, and its tag is not read.
  for (int i = n - 1; i >= 0; --i) {
    if (!*ENTRY_Of(t, i, i + 1)) InitLexicalEntry(t, i, words[i], tags[i]);
    for (int j = i + 1; j <= n; ++j) Complete(t, i, j, counters);
  }
  return t;
}

ChartSize SizeOfChart(ChartTable* table, int n) {
  ChartSize size;
  MapOnTableEntries(table, n, [&](int, int, Entry** cell) {
    SetsMap(*cell, [&](Item* item) {
      ++size.items;
      size.ended += EndedItem(item);
      // Cells in shared arrays are left out of the total, not counted once per array.
      if (!(item->flags & kSharedAddedBy)) {
        size.cells += item->AddedBy.count;
      }
    });
  });
  return size;
}

}  // namespace vartok
