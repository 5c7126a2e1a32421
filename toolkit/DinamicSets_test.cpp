/*
 * Checks growth, lookup, copying, printing and the fatal exits of the integer sets. Expected
 * capacities follow from growth in steps of two, and the sets are rebuilt in each test, so the
 * tests share no state. The fatal cases run in child processes, which leaves the parent's sets
 * intact to be freed.
 */
#include "DinamicSets.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace vartok {
namespace {

TEST(DinamicSetsTest, GrowsByTwoAndIgnoresPresentValues) {
  DinSet* set = CrDinSet(0);
  EXPECT_EQ(set->capacity, 0);
  // From no slots, 5 forces growth to 2. The repeated 5 meets a full set and must leave it at 2; 9
  // then takes it to 4 and 2 takes it to 6.
  struct Step {
    int value, count, capacity;
  } steps[] = {{5, 1, 2}, {7, 2, 2}, {5, 2, 2}, {9, 3, 4}, {1, 4, 4}, {2, 5, 6}};
  for (const Step& s : steps) {
    set = Enter_DinSet(set, s.value);
    EXPECT_EQ(set->count, s.count) << s.value;
    EXPECT_EQ(set->capacity, s.capacity) << s.value;
  }
  EXPECT_EQ(set->items[4], 2);
  EXPECT_EQ(set->items[5], -1);
  EXPECT_EQ(PlaceInSet(set, 9), 2);
  EXPECT_EQ(PlaceInSet(set, 4), -1);
  EXPECT_EQ(MemberInSet(set, 1), 1);
  EXPECT_EQ(MemberInSet(nullptr, 1), 0);
  std::string seen;
  MapOnDinSet(set, [&](int v) { seen += std::to_string(v); });
  EXPECT_EQ(seen, "57912");
  FreeDinSet(set);

  DinSet* from_null = Enter_DinSet(nullptr, 3);
  EXPECT_EQ(from_null->capacity, 2);
  EXPECT_EQ(from_null->items[1], -1);
  FreeDinSet(from_null);
}

TEST(DinamicSetsTest, AdaptKeepsASetWithRoom) {
  DinSet* set = CrDinSet(3);
  EXPECT_EQ(AdaptDinSet(set), set);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(set->items[i], -1);
  FreeDinSet(set);
}

TEST(DinamicSetsTest, CopyAndPrint) {
  DinSet* source = Enter_DinSet(Enter_DinSet(CrDinSet(2), 4), 8);
  // Filled with three values so that slot 2 holds 3 beforehand; the -1 expected there shows that
  // the copy clears the tail.
  DinSet* target = Enter_DinSet(Enter_DinSet(Enter_DinSet(CrDinSet(3), 1), 2), 3);
  CopyDinSet(target, source);
  EXPECT_EQ(target->count, 2);
  EXPECT_EQ(target->items[0], 4);
  EXPECT_EQ(target->items[1], 8);
  EXPECT_EQ(target->items[2], -1);

  test::TraceCapture trace;
  std::string out = test::StdoutOf([&] { PrintDinSet(source); });
  EXPECT_EQ(trace.Text(), "4  8  ");
  EXPECT_EQ(out, "\n");
  FreeDinSet(source);
  FreeDinSet(target);
}

TEST(DinamicSetsDeathTest, CopyIntoASmallerOrMissingSetEndsTheProcess) {
  DinSet* source = Enter_DinSet(Enter_DinSet(CrDinSet(2), 4), 8);
  DinSet* small = CrDinSet(1);
  // The comma expression restricts the output first, inside the child, because the anchored
  // pattern must match all of standard error.
  EXPECT_EXIT((test::OnlyStderrVisible(), CopyDinSet(small, source)), ::testing::ExitedWithCode(1),
              "^Err: size of source and target !!\n$");
  EXPECT_EXIT((test::OnlyStderrVisible(), CopyDinSet(nullptr, source)),
              ::testing::ExitedWithCode(1), "^Err: size of source and target !!\n$");
  // A negative capacity requests no array, so the exit comes from the range check.
  EXPECT_EXIT((test::OnlyStderrVisible(), CrDinSet(-1)), ::testing::ExitedWithCode(1),
              "^Err: dinamic sets failure\n$");
  FreeDinSet(source);
  FreeDinSet(small);
}

}  // namespace
}  // namespace vartok
