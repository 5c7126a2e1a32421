/*
 * Exercises the symbol sets through both of their forms, the bare chain and the ordered chain with
 * its array. The helpers flatten a chain or an array into a string of keys, so order, length and
 * duplicates are compared in one step. The reading state and the published arrays are globals, so
 * the fixture resets the toolkit before each test, and a test that changes the state does so
 * before calling OrderSet. Sets are freed by the test that made them, while headers returned by
 * Seek are views and are not freed.
 */
#include "NT_Sets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_support.h"

namespace vartok::symsets {
namespace {

// The limit ends the walk after 1000 elements, so a chain linked into a cycle gives a wrong string
// instead of an endless loop.
std::string Keys(const NT_Elem* first, int limit = 1000) {
  std::string out;
  for (const NT_Elem* e = first; e && limit-- > 0; e = e->next) (out += e->key) += ' ';
  return out;
}

// A set without an array gives an empty string, whatever its count.
std::string ArrayKeys(const NT_Set& set) {
  std::string out;
  for (int i = 0; set.array && i < set.count; ++i) (out += set.array[i]->key) += ' ';
  return out;
}

// Each key is pushed in front, so the chain runs backwards: c, a, b is stored as b, a, c.
NT_Set* Unsorted(std::initializer_list<const char*> keys) {
  NT_Set* set = CreateSet();
  for (const char* key : keys) set = AddNotSorted(key, set);
  return set;
}

class NTSetsTest : public ::testing::Test {
 protected:
  void SetUp() override { vartok::test::ResetToolkitState(); }
};

TEST_F(NTSetsTest, AddSortsAndCountsNewKeysAddNotSortedPushesAndAlwaysCounts) {
  NT_Set* sorted = CreateSet();
  for (const char* key : {"b", "a", "c", "a"}) sorted = Add(key, sorted);
  // The second "a" finds the element already there, so four calls leave three elements.
  EXPECT_EQ(Keys(sorted->first), "a b c ");
  EXPECT_EQ(SetSize(sorted), 3);

  NT_Set* pushed = Unsorted({"b", "a", "c", "a"});
  EXPECT_EQ(Keys(pushed->first), "a c a b ");
  EXPECT_EQ(SetSize(pushed), 4);
  EXPECT_EQ(SetSize(nullptr), 0);
  FreeSet(sorted);
  FreeSet(pushed);
}

TEST_F(NTSetsTest, OrderSetSortsRelinksAndPublishesTheArrayByReadingState) {
  NT_Set* nonterminals = Unsorted({"VP", "S", "NP", "ADJP"});
  OrderSet(nonterminals);
  EXPECT_EQ(Keys(nonterminals->first), "ADJP NP S VP ");
  EXPECT_EQ(ArrayKeys(*nonterminals), "ADJP NP S VP ");
  EXPECT_EQ(nonterminals->kind, 0);
  EXPECT_EQ(NonTArray, nonterminals->array);

  StateOfReading = 1;
  NT_Set* terminals = Unsorted({"walks_", "john_", "Mary_"});
  OrderSet(terminals);
  // Uppercase letters sort before lowercase ones, which puts Mary_ ahead of john_.
  EXPECT_EQ(Keys(terminals->first), "Mary_ john_ walks_ ");
  EXPECT_EQ(terminals->kind, 1);
  EXPECT_EQ(TermArray, terminals->array);
  EXPECT_EQ(NonTArray, nonterminals->array);

  NT_Set* empty = InitSet();
  OrderSet(empty);
  EXPECT_EQ(empty->array, nullptr);
  // An empty set copies the reading state, which is 1 at this point, into its kind.
  EXPECT_EQ(empty->kind, 1);

  // Adding to an ordered set keeps its array complete and the published pointer live.
  StateOfReading = 0;
  nonterminals = Add("PP", nonterminals);
  EXPECT_EQ(ArrayKeys(*nonterminals), "ADJP NP PP S VP ");
  EXPECT_EQ(NonTArray, nonterminals->array);
  // Pushing in front breaks the order: the set has no array until it is ordered again.
  nonterminals = AddNotSorted("AA", nonterminals);
  EXPECT_EQ(nonterminals->array, nullptr);
  EXPECT_EQ(NonTArray, nullptr);
  // With the array gone, Seek has to find S by Search along a chain that now starts with AA.
  EXPECT_STREQ(Seek("S", nonterminals).first->key, "S");
  FreeSet(nonterminals);
  // AddNotSorted had already cleared the pointer, and freeing a set without an array leaves it
  // null.
  EXPECT_EQ(NonTArray, nullptr);
  FreeSet(terminals);
  FreeSet(empty);
}

TEST_F(NTSetsTest, AssignSetCopiesKeysCountKindAndArrayWithoutRules) {
  NT_Set* set = Unsorted({"c", "a", "b"});
  OrderSet(set);
  // Index -1 makes UpdateData look the key up itself; the rule gives the source something the copy
  // must lack.
  UpdateData(7, "b", set, 1, -1);
  NT_Set* copy = AssignSet(set);
  EXPECT_EQ(Keys(copy->first), "a b c ");
  EXPECT_EQ(ArrayKeys(*copy), "a b c ");
  EXPECT_EQ(copy->count, 3);
  EXPECT_EQ(copy->kind, set->kind);
  EXPECT_NE(copy->array, set->array);
  EXPECT_NE(copy->first, set->first);
  // Entry 1 is b, the element that received rule 7 in the source set.
  EXPECT_EQ(copy->array[1]->rules, nullptr);
  EXPECT_EQ(DataSize("b", set, 1), 1);
  EXPECT_EQ(AssignSet(nullptr), nullptr);
  FreeSet(set);
  FreeSet(copy);
}

TEST_F(NTSetsTest, SeekAndSubSetFrom) {
  NT_Set* sorted = Unsorted({"d", "b", "a", "c"});
  OrderSet(sorted);
  struct Case {
    const char* text;
    const char* first;
    // The key c sits at index 2 of 4, leaving 4 - 2 = 2 elements; bb and zz are missing, so they
    // give the whole set from a.
    int count;
  } cases[] = {{"a", "a", 4}, {"c", "c", 2}, {"d", "d", 1}, {"bb", "a", 4}, {"zz", "a", 4}};
  for (const Case& c : cases) {
    NT_Set from = Seek(c.text, sorted);
    EXPECT_STREQ(from.first->key, c.first) << c.text;
    EXPECT_EQ(from.count, c.count) << c.text;
    EXPECT_EQ(ArrayKeys(from), Keys(from.first)) << c.text;
  }
  NT_Set sub = SubSetFrom(sorted, 2);
  EXPECT_STREQ(sub.first->key, "c");
  EXPECT_EQ(sub.count, 2);
  // Index 4 equals the count, the first value past the end.
  EXPECT_EQ(SubSetFrom(sorted, 4).first, nullptr);
  EXPECT_EQ(SubSetFrom(sorted, -1).first, nullptr);

  // Without an array the element comes from Search.
  NT_Set* plain = CreateSet();
  for (const char* key : {"a", "b", "c"}) plain = Add(key, plain);
  NT_Set from = Seek("bb", plain);
  EXPECT_STREQ(from.first->key, "b");
  // For the missing bb, Search stops at b in position 2, so the count is 3 - 2 + 1 = 2.
  EXPECT_EQ(from.count, 2);
  EXPECT_EQ(Seek("x", nullptr).first, nullptr);
  EXPECT_EQ(Member("c", plain), 1);
  EXPECT_EQ(Member("bb", plain), 0);
  EXPECT_EQ(Member("d", sorted), 1);
  EXPECT_EQ(Member("e", sorted), 0);
  FreeSet(sorted);
  FreeSet(plain);
}

TEST_F(NTSetsTest, UpdateDataRecordsRulesOnlyOnTheMatchingElement) {
  NT_Set* set = Unsorted({"VP", "S", "NP"});
  OrderSet(set);  // NP S VP
  NT_Set from = UpdateData(0, "S", set, 2, -1);
  EXPECT_STREQ(from.first->key, "S");
  EXPECT_EQ(from.count, 2);
  // Entry 1 is S in the order NP, S, VP, so this rule joins rule 0 in the same queue.
  UpdateData(3, "S", set, 2, 1);
  UpdateData(1, "NP", set, 3, 0);
  UpdateData(9, "XX", set, 2, -1);  // absent: nothing recorded
  UpdateData(9, "VP", set, 2, 1);   // entry 1 is S, not VP: nothing recorded
  EXPECT_EQ(DataSize("S", set, 2), 2);
  EXPECT_EQ(DataSize("NP", set, 3), 1);
  EXPECT_EQ(DataSize("VP", set, 2), 0);
  // Seek answers XX with the whole set, headed by NP; the key comparison in DataSize turns that
  // into 0.
  EXPECT_EQ(DataSize("XX", set, 2), 0);
  EXPECT_EQ(set->array[2]->rules, nullptr);

  std::string numbers;
  // Mode 1 maps the rules of the first element only, so a view starting at S is needed to reach
  // its queue.
  NT_Set s = Seek("S", set);
  SetsMap(
      &s, [&](int num, RuleUnit*) { numbers += std::to_string(num); }, 1, 2);
  std::string keys;
  SetsMap(
      set, [&](NT_Elem* e, NT_Elem*) { keys += e->key; }, 0, 0);
  SetsMapExten(
      set, [&](NT_Elem* e) { keys += e->key; }, 0, 0);
  EXPECT_EQ(numbers, "03");
  EXPECT_EQ(keys, "NPSVPNPSVP");
  FreeSet(set);
}

TEST_F(NTSetsTest, MapsOnMissingOrEmptySetsSayWhy) {
  int calls = 0;
  auto count = [&](NT_Elem*, NT_Elem*) { ++calls; };
  ::testing::internal::CaptureStderr();
  SetsMap(static_cast<NT_Set*>(nullptr), count, 0, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Err: empty set");
  NT_Set* empty = InitSet();
  ::testing::internal::CaptureStderr();
  SetsMap(empty, count, 0, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Err: empty List");
  EXPECT_EQ(calls, 0);

  NT_Set* one = Add("NP", nullptr);
  // The element exists but has no rules, so the set check passes and the message comes from the
  // rule mapping, on standard output.
  EXPECT_EQ(vartok::test::StdoutOf([&] {
              SetsMap(
                  one, [](int, RuleUnit*) {}, 1, 1);
            }),
            "Error: no rules\n");
  ::testing::internal::CaptureStderr();
  Print("NP");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "NP\n");
  FreeSet(empty);
  FreeSet(one);
}

TEST_F(NTSetsTest, ExchangeSortAndComparisons) {
  NT_Set* set = Unsorted({"b", "c", "a", "B"});
  NT_Elem** array = AssignArray(set);
  EXPECT_STREQ(array[0]->key, "B");  // list order: the last pushed comes first
  SORT(array, set->count);
  std::string keys;
  for (int i = 0; i < set->count; ++i) keys += array[i]->key;
  EXPECT_EQ(keys, "Babc");
  // Compare takes the addresses of array slots, as qsort passes them, while CompareH takes the
  // elements themselves.
  EXPECT_LT(Compare(&array[0], &array[1]), 0);
  EXPECT_GT(CompareH(array[3], array[2]), 0);
  // AssignArray did not store this array in the set, so FreeSet would not release it.
  std::free(array);
  FreeSet(set);
}

TEST_F(NTSetsTest, ArrayOfACountTheListCannotFillEndsTheProcess) {
  NT_Set* set = Unsorted({"a", "b"});
  // A count of 3 over two elements leaves the last slot unfilled, the case AssignArray refuses.
  set->count = 3;
  EXPECT_EXIT((vartok::test::OnlyStderrVisible(), AssignArray(set)), ::testing::ExitedWithCode(1),
              "^Error in copying to array\n$");
  // The exit happens in the death test's child process, so the set is still alive here and has to
  // be freed.
  set->count = 2;
  FreeSet(set);
}

}  // namespace
}  // namespace vartok::symsets
