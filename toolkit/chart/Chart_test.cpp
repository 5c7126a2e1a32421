/*
 * Checks the chart's building blocks one layer at a time without running the parser: items, the
 * table's visiting orders, entries, the item hash table, and finally the run-ending, list and
 * sentence helpers. Items are made by hand from the rule numbers of one small grammar, so the
 * expected symbols and printed forms can be read off that grammar. Some steps go through the
 * shared `core` state, which holds the sentence, its length and the current table.
 */
#include "chart/Chart.h"

#include <gtest/gtest.h>

#include <set>

#include "Probab.h"
#include "SetsHashed.h"
#include "chart/ChartArena.h"
#include "chart/ItemHash.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// NP 0, S 1, VP 2; binary 0 S NP VP; terminal 0 NP john_, 1 VP runs_; unary 0 S VP.
const char* const kGrammar = "S NP VP ; john_ runs_ ; S NP VP ; NP john_ ; VP runs_ ; S VP ; #";

class ChartTest : public test::GrammarFixture {
 protected:
  ChartTest() : GrammarFixture(kGrammar) {}
};

TEST_F(ChartTest, ItemsTheirSymbolsAndTheirIdentity) {
  // The arguments of NewItem are rule, kind, dot, start and end. Dot 3 ends a binary item and dot
  // 2 leaves it waiting for its second child, whereas unary and terminal items are already ended
  // at dot 2.
  Item* s = NewItem(0, kBinaryRule, 3, 0, 2);
  Item* wait = NewItem(0, kBinaryRule, 2, 0, 1);
  Item* np = NewItem(0, kTermRule, 2, 0, 1);
  Item* su = NewItem(0, kUnaryRule, 2, 1, 2);
  EXPECT_EQ((std::vector<int>{LHS_OfItem(s), RHS1_OfItem(s), RHS2_OfItem(s)}),
            (std::vector<int>{1, 0, 2}));
  // -1 marks a missing nonterminal: a terminal rule has none on its right side, and a unary rule
  // lacks the second.
  EXPECT_EQ((std::vector<int>{LHS_OfItem(np), RHS1_OfItem(np), RHS2_OfItem(np)}),
            (std::vector<int>{0, -1, -1}));
  EXPECT_EQ((std::vector<int>{LHS_OfItem(su), RHS1_OfItem(su), RHS2_OfItem(su)}),
            (std::vector<int>{1, 2, -1}));
  EXPECT_EQ(GetTerminalOfItemIfAny(np), 0);
  EXPECT_EQ(GetTerminalOfItemIfAny(s), -1);
  EXPECT_EQ((std::vector<std::string>{PartOfItem(s, 0), PartOfItem(s, 1), PartOfItem(s, 2)}),
            (std::vector<std::string>{"S", "NP", "VP"}));
  EXPECT_EQ((std::vector<std::string>{PartOfItem(np, 1), PartOfItem(np, 2)}),
            (std::vector<std::string>{"john_", "---"}));
  EXPECT_EQ(EndedItem(s) + EndedItem(np) + EndedItem(su), 3);
  EXPECT_EQ(EndedItem(wait), 0);
  EXPECT_EQ(StartSymbolsItem(s), 1);
  EXPECT_EQ(StartSymbolsItem(wait), 0);
  EXPECT_EQ(StartSymbolsItem(np), 0);
  // Each unequal pair differs in one part of the identity: first the end, then the dot, then the
  // kind.
  EXPECT_EQ(EqItem(s, NewItem(0, kBinaryRule, 3, 0, 2)), 1);
  EXPECT_EQ(EqItem(s, NewItem(0, kBinaryRule, 3, 0, 1)), 0);
  EXPECT_EQ(EqItem(s, NewItem(0, kBinaryRule, 2, 0, 2)), 0);
  EXPECT_EQ(EqItem(np, NewItem(0, kUnaryRule, 2, 0, 1)), 0);
  // Only the span counts here, so a waiting binary item and a lexical item over (0, 1) match.
  EXPECT_EQ(Same_Entry_Items(wait, np), 1);
  EXPECT_EQ(Same_Entry_Items(s, np), 0);
  EXPECT_TRUE(IsZeroProb(s->prob[0]) && IsZeroProb(s->prob[1]));
  EXPECT_EQ(s->RuleNumG1, 0);  // grammar 1 is active

  int rule = -1, dot = -1, kind = -1;
  AppToItem(wait, [&](int r, int d, int k) { rule = r, dot = d, kind = k; });
  EXPECT_EQ((std::vector<int>{rule, dot, kind}), (std::vector<int>{0, 2, kBinaryRule}));

  // The copy is taken after su has one child and then gets a second; su must still count one.
  ItemAddedBy(su, NewItem(1, kTermRule, 2, 1, 2));
  Item* copy = CpyItem(su);
  EXPECT_EQ(EqItem(copy, su), 1);
  ItemAddedBy(copy, np);
  EXPECT_EQ(su->AddedBy.count, 1u);  // the copy's list is its own
  EXPECT_EQ(copy->AddedBy.count, 2u);
  FreeItem(copy);
  EXPECT_EQ(copy->state, kFreedItem);
  EXPECT_EQ(copy->AddedBy.count, 0u);

  testing::internal::CaptureStderr();
  PItem(s);
  PItem(wait);
  VPItem(su);
  // The star shows the dot. su is expected on level 1 because its child over the same span is
  // lexical and lies on level 0.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[0,2] <S -> NP VP*>\n[0,1] <S -> NP* VP>\n"
            "[1,2] <S -> VP*> level 1 state 0 rule 0 kind 1 (first grammar 0)\n");
}

TEST_F(ChartTest, TableMapsVisitEverySpanInTheOrdersGiven) {
  const int n = 4;
  // Four words give 4 + 3 + 2 + 1 = 10 spans, visited as (3,4), (2,3), (2,4), (1,2) and so on.
  ChartTable* table = CrTable(n);
  std::vector<std::pair<int, int>> order, reverse;
  MapOnTableEntries(table, n, [&](int i, int j, Entry** cell) {
    EXPECT_EQ(cell, ENTRY_Of(table, i, j));
    order.emplace_back(i, j);
  });
  RevMapOnTableEntries(table, n, [&](int i, int j, Entry**) { reverse.emplace_back(i, j); });
  ASSERT_EQ(order.size(), 10u);
  using Spans = std::vector<std::pair<int, int>>;
  // Ten visits and ten distinct spans together mean that no span is skipped or repeated.
  std::set<std::pair<int, int>> distinct(order.begin(), order.end());
  EXPECT_EQ(distinct.size(), 10u);
  EXPECT_EQ(reverse, Spans(order.rbegin(), order.rend()));
  // Each span after all shorter spans inside it.
  for (std::size_t a = 0; a < order.size(); ++a) {
    for (std::size_t b = a + 1; b < order.size(); ++b) {
      auto [i, j] = order[a];
      auto [k, l] = order[b];
      // A later span inside an earlier one would mean that the larger entry had been built from a
      // part not yet complete.
      EXPECT_FALSE(i <= k && l <= j)
          << "(" << k << "," << l << ") comes after (" << i << "," << j << ")";
    }
  }
  std::vector<std::pair<int, int>> spans;
  MapOnEntriesForSpan(table, 2, n, [&](int i, int j, Entry**) { spans.emplace_back(i, j); });
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 2}, {1, 3}, {2, 4}}));
  spans.clear();
  MapOnEntriesBetweenIJ(table, 1, 3, [&](int i, int j, Entry**) { spans.emplace_back(i, j); });
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{2, 3}, {1, 2}, {1, 3}}));
  spans.clear();
  // This map is passed no table, so it has to find the current one in shared state.
  MapOnWGsSetOfEntries([&](int i, int j, Entry**) { spans.emplace_back(i, j); });
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
}

TEST_F(ChartTest, EntriesAreMadeUpdatedAndCompacted) {
  core._sen_length = 2;
  ChartTable* table = CrTable(2);
  EXPECT_EQ(*ENTRY_Of(table, 0, 1), nullptr);
  Entry* entry = NewEntry(table, 0, 1, 1);
  EXPECT_EQ(*ENTRY_Of(table, 0, 1), entry);
  // The last argument of NewEntry decides whether the entry gets a FastLHS index: 1 makes it, 0
  // leaves it null.
  EXPECT_NE(entry->FastLHS, nullptr);
  EXPECT_EQ(NewEntry(table, 1, 2, 0)->FastLHS, nullptr);
  Item* np = NewItem(0, kTermRule, 2, 0, 1);
  Item* other = NewItem(1, kTermRule, 2, 0, 1);
  UpdateEntry(table, np, 0, 1);
  UpdateEntry(table, other, 0, 1);
  UpdateEntry(table, NewItem(0, kTermRule, 2, 0, 2), 0, 2);  // creates the entry
  EXPECT_EQ(SetSize(*ENTRY_Of(table, 0, 2)), 1);
  // The start sets follow the left sides of the items entered: rule 0 gives NP and rule 1 gives
  // VP, while no S item was entered at 0.
  EXPECT_TRUE(InStarts(StartsAt(table, 0), 0));  // NP starts at 0
  EXPECT_TRUE(InStarts(StartsAt(table, 0), 2));  // VP too
  EXPECT_FALSE(InStarts(StartsAt(table, 0), 1));
  // A non-default state is set so that the check below can tell whether compaction carries it over
  // to the new entry.
  entry->state = 1;
  // FreeItem only marks the item; it is CompactEntry that rebuilds the entry without it, leaving
  // np alone.
  FreeItem(other);
  CompactEntry(table, 0, 1, 1);
  Entry* compacted = *ENTRY_Of(table, 0, 1);
  EXPECT_NE(compacted, entry);
  EXPECT_EQ(compacted->state, 1);
  EXPECT_EQ(SetSize(compacted), 1);
  EXPECT_EQ(SeekItem(np, compacted), np);
  EXPECT_FALSE(InStarts(StartsAt(table, 0), 2) && SetSize(*ENTRY_Of(table, 0, 2)) == 0);
  FreeTable(table, 2);
  EXPECT_EQ(core.THETABLE, nullptr);
}

TEST_F(ChartTest, ItemHashTablesFindEqualItemsAndKeepTheirOrder) {
  HashTB* table = InitHashTB();
  std::vector<Item*> items;
  // The rule number k differs in every round, so all 1000 items are distinct although spans repeat
  // every seven rounds.
  for (int k = 0; k < 1000; ++k) {
    Item* item = NewItem(k, k % 2 ? kBinaryRule : kUnaryRule, 2, k % 7, k % 7 + 1);
    int is_new = 0;
    EXPECT_EQ(EnterHT(item, table, &is_new), item);
    EXPECT_EQ(is_new, 1);
    items.push_back(item);
  }
  int is_new = 1;
  // An equal but separate object: 500 is even, hence unary, and 500 % 7 = 3 gives the span (3, 4).
  // Entering it must return the stored item, not this one.
  Item* again = NewItem(500, kUnaryRule, 2, 500 % 7, 500 % 7 + 1);
  EXPECT_EQ(EnterHT(again, table, &is_new), items[500]);
  EXPECT_EQ(is_new, 0);
  Item** cell = SearchHT(again, table);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, items[500]);
  // The same rule, kind and span with another dot is a different item.
  EXPECT_EQ(SearchHT(NewItem(500, kUnaryRule, 3, 3, 4), table), nullptr);
  std::vector<Item*> visited;
  HashTMap(table, [&](Item* item) { visited.push_back(item); });
  // Visits follow the order of entry, not the hash order.
  EXPECT_EQ(visited, items);
  FreeItem(items[3]);
  HashTB* compact = CompactHashT(table);
  EXPECT_EQ(compact->count, 999u);
  EXPECT_EQ(SearchHT(items[3], compact), nullptr);
  EXPECT_EQ(*SearchHT(items[4], compact), items[4]);
  HashTB* copy = CPHashTable(table);
  // Copying keeps the freed item, unlike compaction, and the count of 1000 also shows that
  // compaction left its source table as it was.
  EXPECT_EQ(copy->count, 1000u);
  visited.clear();
  XHashTMapEnded(copy, [&](Item* item) { visited.push_back(item); });
  EXPECT_EQ(visited.size(), 999u / 2 + 1);  // the unary items (items[3] was freed; it is binary)
}

TEST_F(ChartTest, TheEndOfARunAndSmallServices) {
  // EXPECT_EXIT runs the call in a child process, so the real exit does not end the test program.
  EXPECT_EXIT(EXIT(3), ::testing::ExitedWithCode(3), "");
  // With this handler EXIT throws instead of ending the process; the null handler set afterwards
  // takes it out again.
  SetExitHandler(ThrowParseExit);
  try {
    EXIT(6);
    FAIL();
  } catch (const ParseExit& e) {
    EXPECT_EQ(e.code, 6);
  }
  SetExitHandler(nullptr);
  EXPECT_EQ(Negate(0), 1);
  EXPECT_EQ(Negate(5), 0);
  int x = 1;
  // Null cells stand on both sides of the one holding x, so removal is tried at the head, where
  // the list pointer changes, and at the tail.
  PList list = CrPList(nullptr);
  list->next = CrPList(&x);
  list->next->next = CrPList(nullptr);
  list = RemoveIfNULL(list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->elem, &x);
  EXPECT_EQ(list->next, nullptr);
  FreePListN(list);
  Word* words = test::Sentence("john_ runs_");
  EXPECT_EQ(core._sen_length, 2);
  EXPECT_EQ(core.S, words);
  std::string seen;
  MapSentenceWG_L(words,
                  [&](Word* w) { seen += std::string(w->text) + std::to_string(w->position); });
  EXPECT_EQ(seen, "john_0runs_1");
  EXPECT_EQ(IsSentence(), 1);
}

}  // namespace
}  // namespace vartok
