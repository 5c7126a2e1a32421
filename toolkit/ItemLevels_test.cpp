/*
 * Entries are built from items with chosen levels, and the visiting order of the walks is compared
 * with sequences worked out by hand. RuleNum serves as an item's identity, so an expected list
 * reads as positions in the list of levels given to the helper. Arrays filled directly and the
 * fatal exits have tests of their own.
 */
#include "ItemLevels.h"

#include <gtest/gtest.h>

#include "chart/ChartArena.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

class ItemLevelsTest : public test::GrammarFixture {
 protected:
  ItemLevelsTest() : GrammarFixture("S A ; a_ ; S A ; A a_ ; #") {}

  // An entry of items with the given levels, in this order.
  Entry* EntryOf(const std::vector<int>& levels) {
    Entry* set = InitSet(0, 1);
    for (std::size_t k = 0; k < levels.size(); ++k) {
      Item* item = NewItem(0, kTermRule, 2, 0, 1);
      item->RuleNum = static_cast<int32_t>(k);  // distinct items
      item->level = static_cast<int16_t>(levels[k]);
      item->state = k % 2 ? 1 : 0;
      items_.push_back(item);
      AddNewItem(item, set);
    }
    return set;
  }
  std::vector<int> Order(const std::function<void(const Entry*, const ItemFn&)>& map,
                         const Entry* set) {
    std::vector<int> order;
    map(set, [&](Item* item) { order.push_back(item->RuleNum); });
    return order;
  }

  std::vector<Item*> items_;
};

TEST_F(ItemLevelsTest, LevelsUpwardsAndWithinALevelTheEntryBackwards) {
  // Items 0..5 on levels 2, 0, 1, 0, 2, 1.
  Entry* set = EntryOf({2, 0, 1, 0, 2, 1});
  // Level 0 holds items 1 and 3, level 1 holds 2 and 5, level 2 holds 0 and 4. Reading each from
  // the back gives 3 1, then 5 2, then 4 0.
  EXPECT_EQ(Order(MapOnLevelsOf, set), (std::vector<int>{3, 1, 5, 2, 4, 0}));
  // The pairs change places but keep their inner order, so this is not the list above read
  // backwards.
  EXPECT_EQ(Order(RevMapOnLevelsOf, set), (std::vector<int>{4, 0, 5, 2, 3, 1}));
  EXPECT_EQ(Order(MapOnLevelsOfV, set), (std::vector<int>{3, 1, 5}));  // odd ones are valid
  EXPECT_EQ(Order(RevMapOnLevelsOfV, set), (std::vector<int>{5, 3, 1}));
  // All six items appear although half have state 0, so the ended walk does not depend on
  // validity.
  EXPECT_EQ(Order(MapOnLevelsOfEnded, set), (std::vector<int>{3, 1, 5, 2, 4, 0}));

  std::string trace;
  ExMapOnLevelsOfEntry(
      set, [&](Item* item) { trace += std::to_string(item->RuleNum); },
      [&](int level) { trace += "|" + std::to_string(level) + " "; });
  // Each bar follows its level's items because the callback runs after them; the empty levels 3 to
  // 19 leave no mark.
  EXPECT_EQ(trace, "31|0 52|1 40|2 ");
  trace.clear();
  Controlled_MapOnLevelsOf(
      set, [&](Item* item) { trace += std::to_string(item->RuleNum); },
      [&](int level) { trace += "|" + std::to_string(level) + " "; },
      [](const Item* item, int a, int b) { return item->RuleNum >= a && item->RuleNum <= b; }, 2,
      4);
  // The range 2 to 4 leaves one item per level: 3 on level 0, 2 on level 1 and 4 on level 2.
  EXPECT_EQ(trace, "3|0 2|1 4|2 ");
}

TEST_F(ItemLevelsTest, LevelArrays) {
  StaticArray* array = CrStaticArray();
  Entry* set = EntryOf({1, 0});
  (void)set;
  for (Item* item : items_) EnterToArr(array, item);
  std::vector<int> order;
  MapOnStaticArr(array, [&](Item* item) { order.push_back(item->RuleNum); });
  RevMapOnStaticArr(array, [&](Item* item) { order.push_back(item->RuleNum); });
  // Item 0 is on level 1 and item 1 on level 0. The upward walk adds 1, 0 and the downward walk
  // adds 0, 1 to the same vector.
  EXPECT_EQ(order, (std::vector<int>{1, 0, 0, 1}));
  InitStaticArray(array);
  order.clear();
  MapOnStaticArr(array, [&](Item* item) { order.push_back(item->RuleNum); });
  EXPECT_TRUE(order.empty());
  FreeStaticArray(array);
}

TEST_F(ItemLevelsTest, ALevelOutsideTheArrayOrNoArrayEndsTheRun) {
  Item* item = NewItem(0, kTermRule, 2, 0, 1);
  item->level = 20;
  StaticArray array;
  EXPECT_EXIT((test::OnlyStderrVisible(), EnterToArr(&array, item)), ::testing::ExitedWithCode(1),
              "^Err: in EnterToArr in ItemLevels \\(level 20\\)\n$");
  item->level = -1;
  EXPECT_EXIT((test::OnlyStderrVisible(), EnterToArr(&array, item)), ::testing::ExitedWithCode(1),
              "\\(level -1\\)");
  // The item still has level -1, yet the message is about the array, which shows that the null
  // check comes first.
  EXPECT_EXIT((test::OnlyStderrVisible(), EnterToArr(nullptr, item)), ::testing::ExitedWithCode(1),
              "^Err: StaticArray not initialized\n$");
}

}  // namespace
}  // namespace vartok
