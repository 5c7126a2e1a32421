/*
 * Checks the printed form of items, the test for ended items, the removal of children and the
 * comparison of levels. The fixture loads one small grammar, so code 0 stands for a known rule in
 * each rule kind, and the tests build their items directly with NewItem instead of parsing.
 * Printed text is read back through TraceCapture or StdoutOf.
 */
#include "ShowItem.h"

#include <gtest/gtest.h>

#include "SetsHashed.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// Binary 0 S NP VP; unary 0 S VP; terminal 0 NP john_; epsilon 0 VP.
const char* const kGrammar = "S NP VP ; john_ ; S NP VP ; S VP ; NP john_ ; VP ; #";

class ShowItemTest : public test::GrammarFixture {
 protected:
  ShowItemTest() : GrammarFixture(kGrammar) {}
};

TEST_F(ShowItemTest, TheDotStandsWhereTheItemIs) {
  struct Case {
    int rule, dot, kind;
    const char* text;
  } cases[] = {
      {0, 1, kBinaryRule, "<S -> *NP VP>"}, {0, 2, kBinaryRule, "<S -> NP* VP>"},
      {0, 3, kBinaryRule, "<S -> NP VP*>"}, {0, 1, kUnaryRule, "<S -> *VP>"},
      {0, 2, kUnaryRule, "<S -> VP*>"},     {0, 2, kTermRule, "<NP -> john_*>"},
      {0, 2, kEpsRule, "<VP -> *>"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the text of one item out of the next comparison.
    test::TraceCapture trace;
    ShowItem(c.rule, c.dot, c.kind);
    EXPECT_EQ(trace.Text(), c.text);
  }
  // One capture collects all the calls below: S, NP and VP from the binary item, john_ with the
  // newline of PRHS1V, then "---" because a unary rule has no second symbol.
  test::TraceCapture trace;
  Item* item = NewItem(0, kBinaryRule, 2, 0, 1);
  PLHS(item);
  PRHS1(item);
  PRHS2(item);
  PRHS1V(NewItem(0, kTermRule, 2, 0, 1));
  ShowRHS2(0, kUnaryRule);
  EXPECT_EQ(trace.Text(), "SNPVPjohn_\n---");
}

TEST_F(ShowItemTest, EndedItemsByKindAndDot) {
  struct Case {
    int kind, dot, ended;
  } cases[] = {{kUnaryRule, 2, 1},  {kUnaryRule, 1, 0},  {kTermRule, 2, 1},
               {kBinaryRule, 2, 0}, {kBinaryRule, 3, 1}, {kEpsRule, 1, 1}};
  for (const Case& c : cases) {
    Item* item = NewItem(0, c.kind, c.dot, 0, 1);
    EXPECT_EQ(IsEnded_Item(item), c.ended) << c.kind << "/" << c.dot;
    EXPECT_EQ(EndedItem(item), c.ended);
  }
  Item* odd = NewItem(0, kTermRule, 2, 0, 1);
  // The kind is overwritten on a finished item so that the switch reaches its default branch.
  odd->kind = 9;
  EXPECT_EQ(test::StdoutOf([&] { EXPECT_EQ(IsEnded_Item(odd), 0); }), "Err: item type undefined\n");
}

// The binary item starts with two cells, e1 with children a and b, and e2 with a alone. Removing a
// must leave one cell, e1 with b, while the caller's lists keep their contents.
TEST_F(ShowItemTest, DisconnectRemovesAChildWithoutTouchingSharedLists) {
  Item* a = NewItem(0, kTermRule, 2, 1, 2);
  Item* b = NewItem(0, kTermRule, 2, 1, 2);
  b->RuleNum = 1;  // a second item over the same span
  Item* e1 = NewItem(0, kBinaryRule, 2, 0, 1);
  Item* e2 = NewItem(0, kBinaryRule, 2, 0, 1);
  PList both = CrPList(a);
  both->next = CrPList(b);
  PList only_a = CrPList(a);
  Item* item = NewItem(0, kBinaryRule, 3, 0, 2);
  ItemAddedByWithChildren(item, e1, both);
  ItemAddedByWithChildren(item, e2, only_a);
  Disconnect(item, a);
  ASSERT_EQ(item->AddedBy.count, 1u);  // the cell of e2 had nothing else
  EXPECT_EQ(item->AddedBy.cells[0].elem, e1);
  ASSERT_NE(item->AddedBy.cells[0].data, nullptr);
  EXPECT_EQ(item->AddedBy.cells[0].data->elem, b);
  EXPECT_EQ(item->AddedBy.cells[0].data->next, nullptr);
  EXPECT_EQ(both->next->elem, b);  // the original list is as it was
  EXPECT_EQ(both->elem, a);

  // Cells of a unary item carry no child list, so here the child is matched against the cell's own
  // item.
  Item* unary = NewItem(0, kUnaryRule, 2, 1, 2);
  ItemAddedBy(unary, a);
  ItemAddedBy(unary, b);
  Disconnect(unary, a);
  ASSERT_EQ(unary->AddedBy.count, 1u);
  EXPECT_EQ(unary->AddedBy.cells[0].elem, b);
  FreePListN(both);
  FreePListN(only_a);

  // Starting at -1, a value neither answer uses, shows that LarLevel really writes its result.
  int larger = -1;
  a->level = 2;
  b->level = 2;
  EXPECT_EQ(LarLevel(a, b, &larger), 1);
  EXPECT_EQ(larger, 1);
  b->level = 3;
  EXPECT_EQ(LarLevel(a, b, &larger), 0);
  EXPECT_EQ(larger, 0);
}

}  // namespace
}  // namespace vartok
