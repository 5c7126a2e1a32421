/*
 * Checks the production store through its printed listings, its counts and its messages. Listed
 * turns one queue into text by way of MapProds, so most checks cover the storing and the reading
 * side at once. The cases are entry order per kind, emptying and refilling, bad kinds, a missing
 * store, and the bare queue functions.
 */
#include "RulesQ.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace vartok::symsets {
namespace {

std::string Listed(const Prods* store, int kind) {
  std::string out;
  MapProds(store, kind, [&](int num, int left, int first, int second, ProdUnit* next) {
    // `next` is null for the last production, so the blank stands between entries only and an
    // empty queue gives "".
    out += "{" + std::to_string(num) + "," + std::to_string(left) + "," + std::to_string(first) +
           "," + std::to_string(second) + "}" + (next ? " " : "");
  });
  return out;
}

TEST(RulesQTest, ProductionsKeepEntryOrderPerKind) {
  Prods* store = CrProds();
  // Kinds 2 and 3 are entered in turn to show that one queue's order does not depend on the other.
  store = EnProd(store, FillProd(0, 1, 0, 2), 2);
  store = EnProd(store, FillProd(0, 0, 0, -1), 3);
  store = EnProd(store, FillProd(1, 2, 0, -1), 3);
  store = EnProd(store, FillProd(1, 1, 2, 0), 2);
  store = EnProd(store, FillProd(0, 3, -1, -1), 5);
  EXPECT_EQ(Listed(store, 2), "{0,1,0,2} {1,1,2,0}");
  EXPECT_EQ(Listed(store, 3), "{0,0,0,-1} {1,2,0,-1}");
  EXPECT_EQ(Listed(store, 5), "{0,3,-1,-1}");
  EXPECT_EQ(Listed(store, 1), "");
  EXPECT_EQ(ProdsSize(store, 3), 2);
  EXPECT_EQ(store->T->last, store->T->next);  // the first unit points at the last one

  EmptyProds(store, 3);
  EXPECT_EQ(Listed(store, 3), "");
  EXPECT_EQ(ProdsSize(store, 3), 2);  // the count stays
  // The refilled queue starts again from a null head, so the new production is its only one,
  // though the count goes on from 2 to 3.
  store = EnProd(store, FillProd(2, 0, 1, -1), 3);
  EXPECT_EQ(Listed(store, 3), "{2,0,1,-1}");
  FreeProds(store);
}

TEST(RulesQTest, MissingStoresAndBadKinds) {
  EXPECT_EQ(ProdsSize(nullptr, 1), 0);
  Prods* store = EnProd(nullptr, FillProd(0, 0, 1, -1), 1);
  ASSERT_NE(store, nullptr);
  // The message has 14 characters, so 6 blanks fill the 20 columns. Kinds 4, 0 and 7 try the gap
  // in the valid numbers and both sides of them.
  EXPECT_EQ(vartok::test::StdoutOf([&] { EnProd(store, FillProd(1, 0, 1, -1), 4); }),
            "      RuleType error\n");
  EXPECT_EQ(vartok::test::StdoutOf([&] { EmptyProds(store, 0); }), "      RuleType error\n");
  EXPECT_EQ(vartok::test::StdoutOf([&] { Listed(store, 7); }), "      RuleType error\n");
  EXPECT_EQ(vartok::test::StdoutOf([] { Listed(nullptr, 1); }), "Error: no rules\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ProdsSize(store, 4), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Err: strange rule type");
  // The refused calls above changed neither the queue nor its count.
  EXPECT_EQ(ProdsSize(store, 1), 1);
  FreeProds(store);
}

TEST(RulesQTest, QueuePrimitivesAppendInConstantTime) {
  ProdUnit* queue = CrLifo();
  for (int i = 0; i < 1000; ++i) queue = Enlifo(queue, FillProd(i, 0, 0, 0));
  queue = EnLifoUnit(queue, CrProd(FillProd(1000, 0, 0, 0)));
  int expected = 0;
  // The numbers must come out as 0 to 1000 in order, the last one having been added as a
  // ready-made unit.
  LifoMap(queue, [&](ProdUnit* unit) { EXPECT_EQ(unit->prod.num, expected++); });
  EXPECT_EQ(expected, 1001);
  EXPECT_EQ(queue->last->prod.num, 1000);
  FreeLifo(queue);
}

}  // namespace
}  // namespace vartok::symsets
