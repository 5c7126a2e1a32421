/*
 * Checks the sorted chain: where Search stops, how Enter and EnterElem place or refuse keys, and
 * what the small helpers do with null. Keys prints a chain as text, so one comparison covers
 * content and order.
 */
#include "NT_Lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vartok::symsets {
namespace {

std::string Keys(NT_Elem* first) {
  std::string out;
  MapOnList(first, [&](NT_Elem* e) { (out += e->key) += ' '; });
  return out;
}

// The first element is reassigned on every turn because a smaller key takes its place.
NT_Elem* Sorted(std::initializer_list<const char*> keys) {
  NT_Elem* first = CreateList();
  for (const char* key : keys) first = Enter(key, first, nullptr);
  return first;
}

TEST(NTListsTest, SearchFindsTheLastElementNotGreaterThanTheText) {
  NT_Elem* list = Sorted({"a", "b", "c"});
  struct Case {
    const char* text;
    const char* found;
    int pos;
  } cases[] = {{"bb", "b", 2}, {"0", "a", 1}, {"a", "a", 1}, {"c", "c", 3}, {"zz", "c", 3}};
  // "bb" stops at b, position 2, as c is already greater. "0" is below every key, yet the result
  // is still a at position 1, so callers must compare the key themselves.
  for (const Case& c : cases) {
    int pos = -1;
    NT_Elem* found = Search(c.text, list, &pos);
    EXPECT_STREQ(found->key, c.found) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
  int pos = -1;
  EXPECT_EQ(Search("a", CreateList(), &pos), nullptr);
  EXPECT_EQ(pos, 0);
  FreeList(list);
}

TEST(NTListsTest, EnterKeepsStrcmpOrderAndReportsNewKeys) {
  NT_Elem* first = nullptr;
  std::vector<int> fresh;
  // The second a is refused, hence the single 0 in the flags. Upper case sorts before lower case
  // in byte order, and b_ follows its own prefix b.
  for (const char* key : {"b", "a", "c", "a", "B", "b_"}) {
    int is_new = -1;
    first = Enter(key, first, &is_new);
    fresh.push_back(is_new);
  }
  EXPECT_EQ(Keys(first), "B a b b_ c ");
  EXPECT_EQ(fresh, (std::vector<int>{1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(first->rules, nullptr);
  FreeList(first);
}

TEST(NTListsTest, EnterElemInsertsAfterSmallerBeforeGreaterAndNothingWhenEqual) {
  NT_Elem* b = EnterKey("b");
  NT_Elem* c = EnterElem("c", b);
  EXPECT_EQ(b->next, c);
  // The new element links to b, but nothing tells the caller's chain, so a must be used as the
  // first element from here on.
  NT_Elem* a = EnterElem("a", b);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(EnterElem("b", b), nullptr);
  EXPECT_EQ(Keys(a), "a b c ");
  FreeList(a);
}

TEST(NTListsTest, SmallOperations) {
  NT_Elem* first = EnterNotSorted("a", EnterNotSorted("b", CreateList()));
  EXPECT_EQ(Keys(first), "a b ");
  EXPECT_EQ(InElm("a", first), 1);
  EXPECT_EQ(InElm("b", first), 0);
  EXPECT_EQ(InElm("a", nullptr), 0);
  EXPECT_STREQ(Next(first)->key, "b");
  EXPECT_EQ(Next(nullptr), nullptr);
  EXPECT_LT(CompareLists(first, "b"), 0);
  EXPECT_EQ(KeyComp(first, "a"), 0);

  std::string pairs;
  ListMap(first, [&](NT_Elem* e, NT_Elem* next) {
    pairs += std::string(e->key) + ">" + (next ? next->key : "-") + " ";
  });
  ListMapExt(first, [&](NT_Elem* e, NT_Elem*, NT_Elem* same) { pairs += e == same ? "=" : "!"; });
  EXPECT_EQ(pairs, "a>b b>- ==");
  FreeList(first);
}

}  // namespace
}  // namespace vartok::symsets
