#include "SetsHashed.h"

#include <gtest/gtest.h>

#include "DefsGrammar.h"
#include "chart/ChartArena.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// Codes: NP 0, S 1, VP 2.  Binary rules: 0 S NP VP, 1 VP VP NP, 2 S VP NP.  Unary:
// 0 S VP.  Terminal: 0 NP a_, 1 VP b_.
const char* const kGrammar =
    "S NP VP ; a_ b_ ; S NP VP ; VP VP NP ; S VP NP ; S VP ; NP a_ ; VP b_ ; #";

std::vector<Item*> Collect(const std::function<void(const ItemFn&)>& map) {
  std::vector<Item*> items;
  map([&](Item* item) { items.push_back(item); });
  return items;
}

class SetsHashedTest : public test::GrammarFixture {
 protected:
  SetsHashedTest() : GrammarFixture(kGrammar) {}
  void SetUp() override {
    GrammarFixture::SetUp();
    core._sen_length = 5;
  }
};

TEST_F(SetsHashedTest, FastIndexesAreBuiltByGrammarAndSentenceSize) {
  struct Case {
    int nonterminals, n, i, j, remain, lexicalized, use;
  } cases[] = {
      {3000, 50, 0, 7, 0, 0, 1},  // small grammar, sentence up to 60
      {3000, 61, 0, 7, 0, 0, 0},  // n > 60: limit 24
      {4001, 61, 0, 7, 0, 0, 0},  {5000, 500, 0, 7, 0, 0, 0},
      {5000, 450, 0, 7, 0, 0, 0},  // limit 24 since n > 60
      {5000, 60, 3, 9, 0, 0, 1},   // limit 500
      {25000, 30, 0, 7, 0, 0, 1},  // n <= 40 and a short span
      {25000, 50, 0, 7, 0, 0, 0}, {25000, 24, 0, 7, 0, 0, 1},
      {50001, 5, 0, 3, 0, 0, 0},   // never for a huge grammar
      {10, 5, 0, 0, 0, 0, 0},      // never for the span (0, 0)
      {50001, 5, 0, 3, 1, 0, 1},   // _REMAIN_FAST wins
      {60000, 20, 0, 3, 0, 1, 1},  // lexicalized, short sentence
      {60000, 21, 0, 3, 0, 1, 0},
  };
  for (const Case& c : cases) {
    grammar.NonTSize = c.nonterminals;
    core._sen_length = c.n;
    _REMAIN_FAST = c.remain;
    core.LEXICALIZED_WSJ = c.lexicalized;
    EXPECT_EQ(USE_FAST_ARRAYS(c.i, c.j), c.use)
        << c.nonterminals << " nonterminals, " << c.n << " words, (" << c.i << "," << c.j << ")";
  }
}

TEST_F(SetsHashedTest, FastIndexesAreReleasedOnlyForLargeRuns) {
  struct Case {
    int nonterminals, roots, n, size, remain, release;
  } cases[] = {
      {100, 0, 70, 10000, 1, 0},  // never with _REMAIN_FAST
      {50001, 0, 5, 1, 0, 1},     // always for a huge grammar
      {4000, 199999, 70, 10000, 0, 0}, {4000, 200000, 70, 10000, 0, 1},
      {4000, 200000, 25, 10000, 0, 0},  // short sentence
      {4000, 200000, 70, 499, 0, 0},    // small entry
      {4001, 0, 70, 500, 0, 1},
  };
  for (const Case& c : cases) {
    grammar.NonTSize = c.nonterminals;
    TotalRootsNum = c.roots;
    core._sen_length = c.n;
    _REMAIN_FAST = c.remain;
    EXPECT_EQ(FREE_FAST_ARRAYS(c.size), c.release)
        << c.nonterminals << "/" << c.roots << "/" << c.n << "/" << c.size;
  }
}

TEST_F(SetsHashedTest, AnItemAddedTwiceCountsOnceAndIsIndexedBySymbol) {
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast indexes" : "sparse indexes");
    Entry* set = InitSet(0, 2);
    if (!fast) FreeFastExtension(set);
    EXPECT_EQ(set->state, 2);
    EXPECT_EQ(ThisRuleNo(set), -1);
    EXPECT_EQ(ThisDot(set), -2);
    Item* s1 = NewItem(0, kBinaryRule, 3, 0, 2);    // S NP VP *
    Item* s2 = NewItem(2, kBinaryRule, 3, 0, 2);    // S VP NP *
    Item* wait = NewItem(1, kBinaryRule, 2, 0, 2);  // VP VP * NP
    Item* su = NewItem(0, kUnaryRule, 2, 0, 2);     // S VP
    for (Item* item : {s1, wait, s2, su}) set = Add(item, set);
    set = Add(NewItem(0, kBinaryRule, 3, 0, 2), set);  // equal to s1
    EXPECT_EQ(SetSize(set), 4);
    EXPECT_EQ(SetSizeEnded(set), 3);
    EXPECT_EQ(SetSizeOths(set), 1);
    EXPECT_EQ(HeadOfSet(set), s1);
    EXPECT_EQ(IsHeadOf(s1, set), 1);
    EXPECT_EQ(ThisRuleNo(set), 0);
    EXPECT_EQ(ThisDot(set), 3);
    EXPECT_EQ(SeekItem(NewItem(2, kBinaryRule, 3, 0, 2), set), s2);
    EXPECT_EQ(SeekItem(NewItem(2, kBinaryRule, 2, 0, 2), set), nullptr);

    // Ended items by left side, newest first; waiting items by the symbol they wait for.
    EXPECT_EQ(Collect([&](const ItemFn& f) { MapOnLHSEnded(set, 1, f); }),
              (std::vector<Item*>{su, s2, s1}));
    EXPECT_EQ(Collect([&](const ItemFn& f) { MapOnLHSEndedByNonT(set, "S", f); }),
              (std::vector<Item*>{su, s2, s1}));
    EXPECT_EQ(Collect([&](const ItemFn& f) { MapOnRHS2Oths(set, 0, f); }),
              std::vector<Item*>{wait});
    EXPECT_TRUE(Collect([&](const ItemFn& f) { MapOnLHSEnded(set, 2, f); }).empty());
    EXPECT_EQ(IsErLHSEnded(set, 1), 1);
    EXPECT_EQ(IsErRHS2Oths(set, 0), 1);
    // Without flag arrays the question cannot be answered: "maybe" (1).
    EXPECT_EQ(IsErLHSEnded(set, 2), fast ? 0 : 1);
    EXPECT_EQ(LHSEndedList(set, 2), nullptr);
    EXPECT_EQ(MapOnLHSEndedUntill(set, 1, [&](Item* i) { return i == s2; }), s2);
    std::vector<std::pair<int, Item*>> all;
    MapAllRHS2Oths(set, [&](int sym, Item* item) { all.emplace_back(sym, item); });
    EXPECT_EQ(all, (std::vector<std::pair<int, Item*>>{{0, wait}}));

    // Validity, entry order, compaction.
    s2->state = 1;
    EXPECT_EQ(Collect([&](const ItemFn& f) { SetsMapValid(set, f); }), std::vector<Item*>{s2});
    EXPECT_EQ(Collect([&](const ItemFn& f) { SetsMapEnded(set, f); }),
              (std::vector<Item*>{s1, s2, su}));
    EXPECT_EQ(Collect([&](const ItemFn& f) { SetsMapOths(set, f); }), std::vector<Item*>{wait});
    EXPECT_EQ(Collect([&](const ItemFn& f) { MapOnLHSEndedValid(set, 1, f); }),
              std::vector<Item*>{s2});
    FreeItem(s1);
    EXPECT_EQ(Collect([&](const ItemFn& f) { XSetsMap(set, f); }),
              (std::vector<Item*>{wait, s2, su}));
    set = XSetsCompact(set);
    EXPECT_EQ(SetSize(set), 3);
    EXPECT_EQ(Collect([&](const ItemFn& f) { MapOnLHSEnded(set, 1, f); }),
              (std::vector<Item*>{su, s2}));
    Entry* copy = CopySet(set);
    EXPECT_EQ(SetSize(copy), 3);
    EXPECT_EQ(SeekItem(su, copy), su);
    ReleaseChartMemory();
  }
  EXPECT_EQ(SetSize(CreateSet()), 0);
}

TEST_F(SetsHashedTest, XAddKeepsTheMoreProbableWord) {
  Word* words = test::Sentence("a_ a_ a_");
  Word *w1 = words, *w2 = words->next, *w3 = words->next->next;
  UpdateProb(w1, -2.0);
  UpdateProb(w2, -1.0);
  UpdateProb(w3, -3.0);
  Item* present = NewItem(0, kTermRule, 2, 0, 1);
  present->word = w1;
  Entry* set = XAdd(present, nullptr);
  Item* better = NewItem(0, kTermRule, 2, 0, 1);
  better->word = w2;
  XAdd(better, set);
  EXPECT_EQ(SetSize(set), 1);
  EXPECT_EQ(present->word, w2);  // its own was lower
  Item* worse = NewItem(0, kTermRule, 2, 0, 1);
  worse->word = w3;
  XAdd(worse, set);
  EXPECT_EQ(present->word, w2);  // its own is strictly higher
  Item* same = NewItem(0, kTermRule, 2, 0, 1);
  same->word = w1;
  UpdateProb(w1, -1.0);
  XAdd(same, set);
  EXPECT_EQ(present->word, w1);  // a tie: the new word
}

TEST_F(SetsHashedTest, AddedByListsAndLevels) {
  Item* child = NewItem(0, kTermRule, 2, 0, 1);
  Item* other = NewItem(1, kTermRule, 2, 0, 1);
  Item* unary = NewItem(0, kUnaryRule, 2, 0, 1);
  ItemAddedBy(unary, child);
  EXPECT_EQ(unary->level, 1);
  child->level = 3;
  ItemEAddedBy(unary, child);
  EXPECT_EQ(unary->level, 4);
  ItemAddedBy(unary, other);
  std::vector<Item*> cells;
  MapDAddedBy(unary, [&](Item* elem, PList data) {
    cells.push_back(elem);
    EXPECT_EQ(data, nullptr);
  });
  EXPECT_EQ(cells, (std::vector<Item*>{child, child, other}));

  // A child in another entry leaves the level alone.
  Item* far = NewItem(1, kBinaryRule, 3, 0, 3);
  Item* early = NewItem(1, kBinaryRule, 2, 0, 1);
  early->level = 5;
  PList second = CrPList(other);
  ItemAddedByWithChildren(far, early, second);
  ItemEDAddedBy(far, child);
  EXPECT_EQ(far->level, 0);
  MapDAddedBy(far, [&](Item* elem, PList data) {
    EXPECT_EQ(elem, early);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->elem, child);
    EXPECT_EQ(data->next, second);  // pushed in front of the child list, which stays as it was
  });
  EXPECT_EQ(second->next, nullptr);
  FreePListN(second);

  // A shared list is copied before it changes.
  Item* a = NewItem(0, kUnaryRule, 2, 2, 3);
  Item* b = NewItem(2, kBinaryRule, 2, 2, 3);
  ItemAddedBy(a, NewItem(1, kTermRule, 2, 2, 3));
  b->AddedBy = a->AddedBy;
  a->flags |= kSharedAddedBy;
  b->flags |= kSharedAddedBy;
  ItemAddedBy(b, child);
  EXPECT_EQ(a->AddedBy.count, 1u);
  EXPECT_EQ(b->AddedBy.count, 2u);
  test::TraceCapture trace;
  PrintAddedBy(far);
  EXPECT_EQ(trace.Text(), "<VP -> VP NP*>   AddedBy: <VP -> VP* NP> \n");
}

}  // namespace
}  // namespace vartok
