/*
 * Checks the symbol tables through their public functions: key reduction, counting, bucket order,
 * index growth, sorting, short names and the fatal messages. The tests work on the process-wide
 * global and subtree tables, so the fixture resets the toolkit state around each of them, and
 * expected numbers such as 0 for a first symbol rely on starting from empty tables. Fatal paths
 * run in death tests, whose child process exits while the test itself carries on.
 */
#include "SymbolHTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace vartok {
namespace {

class SymbolHTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
  // The tables are static objects, so these pointers stay valid while their contents are reset.
  SymTab* global = Ptr2GlobalSymTab();
  SymTab* subtree = Ptr2SubtreeSymTab();
};

TEST_F(SymbolHTablesTest, DoubledMinusNamesTheSameSymbol) {
  Symbol* a = Add_Symbol(global, "NP--SBJ", 1.0);
  Symbol* b = Add_Symbol(global, "NP-SBJ", 1.0);
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a->name, "NP-SBJ");
  EXPECT_EQ(a->occurrences, 2.0);
  EXPECT_EQ(Search_GSymTab("NP--SBJ"), a);
  EXPECT_EQ(Search_symbol(global, "NP-SBJ"), a);
  // This name reduces to "NP-SBJ-1", which was not added. The failed search creates nothing, so
  // the count below is still 1.
  EXPECT_EQ(Search_GSymTab("NP-SBJ--1"), nullptr);
  EXPECT_EQ(global->count, 1);
}

TEST_F(SymbolHTablesTest, AddSymbolAccumulatesAndTotalsNonterminalsOnly) {
  Symbol* np = Add_Symbol(global, "np", 1.0);
  Add_Symbol(global, "np", 2.0);
  EXPECT_EQ(np->occurrences, 3.0);
  EXPECT_EQ(np->number, 0);
  EXPECT_EQ(np->kind, 1);
  EXPECT_EQ(np->created, 1);
  EXPECT_EQ(global->total, 3.0);
  // The trailing "_" makes this kind 2, so its 5.0 reaches the symbol's own occurrences while the
  // total stays at 1 + 2 = 3.
  Symbol* john = Add_Symbol(global, "john_", 5.0);
  EXPECT_EQ(john->kind, 2);
  EXPECT_EQ(john->number, 1);
  EXPECT_EQ(global->total, 3.0);
  EXPECT_EQ(global->count, 2);

  EXPECT_EQ(Decrement_Symbol(global, np), np);
  EXPECT_EQ(np->occurrences, 2.0);
  EXPECT_EQ(global->total, 2.0);
  Decrement_Symbol(global, john);
  EXPECT_EQ(global->total, 2.0);
  EXPECT_EQ(Decrement_Symbol(global, nullptr), nullptr);

  // The amounts are sums of powers of two and exact in binary, so comparing doubles for equality
  // is sound here: 3.0 - 0.5 gives exactly 2.5.
  UpdSymOccur(np, 1.0);
  UpdSymLostAmount(np, 0.5);
  UpdSymDiscProb(np, 0.25);
  UpdSymBkfProb(np, 0.125);
  EXPECT_EQ(np->occurrences, 3.0);
  EXPECT_EQ(DiscountedOccurencesOf(np), 2.5);
  EXPECT_EQ(np->disc_prob, 0.25);
  EXPECT_EQ(np->bkf_prob, 0.125);
  EXPECT_EQ(MaskedSYMBOL_Of(np), 0);
  np->masked = 7;
  EXPECT_EQ(MaskedSYMBOL_Of(np), 7);
  EXPECT_EQ(MaskedSYMBOL_Of(nullptr), 0);
}

TEST_F(SymbolHTablesTest, SubtreeTableIsSeparateAndKeepsNoTotal) {
  char* slot_name = const_cast<char*>("VP");
  // A given slot wins over the last argument; the next call passes no slot and so falls back to
  // that argument, reaching the same symbol.
  Symbol* vp = Add_SymbolSUB(subtree, &slot_name, 2.0, "ignored");
  EXPECT_STREQ(vp->name, "VP");
  Add_SymbolSUB(subtree, nullptr, 1.0, "VP");
  EXPECT_EQ(vp->occurrences, 3.0);
  EXPECT_EQ(subtree->total, 0.0);
  EXPECT_EQ(Search_SubSymTab("VP"), vp);
  EXPECT_EQ(Search_GSymTab("VP"), nullptr);
  EXPECT_EQ(FreqOfSymByNameSUB("VP"), 3.0);
  // The number is the caller's 9 and not the table's count, yet the count still rises to 2.
  EXPECT_EQ(add_symbolSUB(subtree, nullptr, 9, "PP")->number, 9);
  EXPECT_EQ(subtree->count, 2);
}

TEST_F(SymbolHTablesTest, BucketsAreWeightedSumsAndChainsHoldTheNewestFirst) {
  EXPECT_EQ(WhichBucket("a"), 97);
  EXPECT_EQ(WhichBucket("ab"), 97 + 2 * 98);
  // The byte 0xE9 is -23 when signed, which wraps to 4294967273 and leaves bucket 29552.
  EXPECT_EQ(WhichBucket("\xe9"), (4294967296LL - 23) % 90001);  // signed bytes, unsigned sum
  // 97 + 2 * 98 == 99 + 2 * 97: one bucket.
  EXPECT_EQ(WhichBucket("ab"), WhichBucket("ca"));
  Symbol* first = Add_Symbol(global, "ab", 1.0);
  Symbol* second = Add_Symbol(global, "ca", 1.0);
  int bucket = WhichBucket("ab");
  EXPECT_EQ(global->buckets[bucket], second);
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(Search_InBucket(global->buckets[bucket], "ab"), first);
  EXPECT_EQ(Search_GSymTab("ca"), second);
  EXPECT_EQ(Search_InBucket(global->buckets[bucket], "zz"), nullptr);

  std::vector<std::string> order;
  MapOnSymbol_HT(global, [&](Symbol* s) { order.push_back(s->name); });
  // Both symbols sit in bucket 293, so the order seen by the map is purely that of the chain,
  // newest first.
  EXPECT_EQ(order, (std::vector<std::string>{"ca", "ab"}));

  Symbol* extra = NewSymbol("x_", 4);
  EXPECT_EQ(extra->kind, 2);
  // By its own sum "x_" belongs in bucket 120 + 2*95 = 310, but it is forced into 293. It is still
  // found below because searches by name use the index and not the chains.
  EXPECT_EQ(EnterToBucket(global, bucket, extra), second);
  EXPECT_EQ(global->buckets[bucket], extra);
  EXPECT_EQ(Search_GSymTab("x_"), extra);
  // A symbol entered again under a present name is the one found, as at a chain's head.
  Symbol* again = NewSymbol("ab", 9);
  EnterToBucket(global, bucket, again);
  // The older "ab" remains further down the chain. The index finds the new symbol because its slot
  // was overwritten, and the chain walk finds it because it comes first.
  EXPECT_EQ(Search_GSymTab("ab"), again);
  EXPECT_EQ(Search_InBucket(global->buckets[bucket], "ab"), again);
}

TEST_F(SymbolHTablesTest, ManySymbolsStayFindable) {
  // Enough names to make the index grow from 1024 slots to 16384, with doublings at the 513th,
  // 1025th, 2049th and 4097th. A slot lost while moving would show up as a null result below.
  for (int i = 0; i < 5000; ++i) Add_Symbol(global, ("w" + std::to_string(i) + "_").c_str(), 1.0);
  for (int i = 0; i < 5000; ++i) {
    Symbol* s = Search_GSymTab(("w" + std::to_string(i) + "_").c_str());
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->number, i);
  }
  int seen = 0;
  // Counts through the chains, independently of the index that the searches above went through.
  MapOnSymbol_HT(global, [&](Symbol*) { ++seen; });
  EXPECT_EQ(seen, 5000);
}

TEST_F(SymbolHTablesTest, CurrentKind) {
  EXPECT_EQ(TheSymTab(2), global);
  EXPECT_EQ(Current_Table_Kind, 2);
  EXPECT_EQ(Ptr2SubtreeSymTabNew(1), global);
  EXPECT_EQ(Current_Table_Kind, 1);
  // The refused kind must leave the current kind at 1, which the next line confirms.
  EXPECT_EQ(Ptr2SubtreeSymTabNew(3), nullptr);
  EXPECT_EQ(Current_Table_Kind, 1);
  EXPECT_EXIT((test::OnlyStderrVisible(), Ptr2SubtreeSymTabNew(0)), ::testing::ExitedWithCode(1),
              "^Error: The kind of symtab in Ptr2 is wrong\n$");
}

TEST_F(SymbolHTablesTest, CompactNamesRoundTrip) {
  struct Case {
    int n;
    const char* name;
  } cases[] = {{0, "<"}, {66, "~"}, {67, "=<"}, {68, "=="}, {67 * 67, "=<<"}, {4488, "~~"}};
  // The cases sit where the digit count changes: 66 is the last one-digit number, 4488 = 66*67 +
  // 66 the last with two digits, and 67*67 = 4489 the first with three.
  for (const Case& c : cases) {
    EXPECT_EQ(NewNameFromNum(c.n), c.name) << c.n;
    EXPECT_EQ(NumFromNewName(c.name), c.n) << c.name;
  }
  EXPECT_EQ(NumFromNewName(nullptr), -1);
  EXPECT_EQ(NumFromNewName(""), -1);
  // The "a" is a valid digit, 97 - 60 = 37, but the space gives 32 - 60 = -28 and spoils the whole
  // text.
  EXPECT_EQ(NumFromNewName("a b"), -1);
  EXPECT_EQ(NewNameFromNumII(255), "aFF");
  EXPECT_EQ(NewNameFromNumII(0), "a0");
}

TEST_F(SymbolHTablesTest, SortingNumbersByDescendingFrequency) {
  Add_Symbol(global, "rare", 1.0);
  Add_Symbol(global, "common", 9.0);
  Add_Symbol(global, "middle_", 4.0);
  globals.SortSymbols = 0;
  // With sorting switched off the call returns before building an array, so "rare" keeps its
  // insertion number 0.
  AlignAndSort(global);
  EXPECT_EQ(_ARRAY_SIZE, 0);  // only when asked for
  EXPECT_EQ(Search_GSymTab("rare")->number, 0);

  globals.SortSymbols = 1;
  AlignAndSort(global);
  ASSERT_EQ(_ARRAY_SIZE, 3);
  EXPECT_EQ(Search_GSymTab("common")->number, 0);
  EXPECT_EQ(Search_GSymTab("middle_")->number, 1);
  EXPECT_EQ(Search_GSymTab("rare")->number, 2);
  // Rank 1 is written as the second digit, "=". The two lines after it go the other way, from
  // digit 0 and hexadecimal 2 back to the names at those indexes.
  EXPECT_EQ(MakeShorterName("middle_"), "=");
  EXPECT_STREQ(OrigNameFromNew("<"), "common");
  EXPECT_STREQ(OrigNameFromNewII("a2"), "rare");
  EXPECT_EQ(OrigNameFromNew(nullptr), nullptr);
  EXPECT_EQ(OrigNameFromNewII(nullptr), nullptr);
  EXPECT_EQ(FreqOfSymByName("middle_"), 4.0);

  std::string printed = test::StdoutOf(PrintArray);
  EXPECT_EQ(printed,
            "                        common    0  9.000000\n"
            "                       middle_    1  4.000000\n"
            "                          rare    2  1.000000\n");
}

TEST_F(SymbolHTablesTest, FreqOfSymBeforeTheArrayIsBuiltIsTheSymbolsOwn) {
  Add_Symbol(global, "x", 2.0);
  EXPECT_EQ(FreqOfSymByName("x"), 2.0);
}

TEST_F(SymbolHTablesTest, InitEmptiesTheTableAndItsNumberArray) {
  Add_Symbol(global, "a", 1.0);
  Add_Symbol(subtree, "b", 1.0);
  AlignArray_SymTab(global);
  EXPECT_EQ(_ARRAY_SIZE, 1);
  init_sym_table(subtree);
  EXPECT_EQ(_ARRAY_SIZE, 1);  // built from the other table
  init_sym_table(global);
  EXPECT_EQ(GlobSymTabArray, nullptr);
  EXPECT_EQ(global->count, 0);
  EXPECT_EQ(global->total, 0.0);
  EXPECT_EQ(Search_GSymTab("a"), nullptr);
  // The count restarted at 0, so the new symbol is numbered from the beginning again.
  EXPECT_EQ(Add_Symbol(global, "a", 1.0)->number, 0);

  // An array made directly has no source table, and its entries are null until something fills
  // them.
  CrGlobSymTabArray(4);
  EXPECT_EQ(_ARRAY_SIZE, 4);
  EXPECT_EQ(GlobSymTabArray[3], nullptr);
}

TEST_F(SymbolHTablesTest, FailuresEndTheProcessWithTheirMessages) {
  using test::OnlyStderrVisible;
  // The refused space is itself printed, which is why three spaces stand before the code 32.
  EXPECT_EXIT((OnlyStderrVisible(), Add_Symbol(global, "NP SBJ", 1.0)),
              ::testing::ExitedWithCode(1),
              "^1Err: NP SBJ contains strange charachter   \\(32\\)\n$");
  EXPECT_EXIT((OnlyStderrVisible(), Search_GSymTab("a\tb")), ::testing::ExitedWithCode(1),
              "^1Err: a\tb contains strange charachter \t \\(9\\)\n$");
  EXPECT_EXIT((OnlyStderrVisible(), MakeShorterName("absent")), ::testing::ExitedWithCode(1),
              "^Err: shorter name of absent is not found\n$");
  EXPECT_EXIT((OnlyStderrVisible(), OrigNameFromNew("")), ::testing::ExitedWithCode(1),
              "^Error: name \\(\\) receives -1\n$");
  // Well-formed text for 4488, but no array has been built, so no entry exists for it. The empty
  // text above fails earlier, as -1.
  EXPECT_EXIT((OnlyStderrVisible(), OrigNameFromNew("~~")), ::testing::ExitedWithCode(1),
              "^Error: name \\(~~\\) receives 4488\n$");
  EXPECT_EXIT((OnlyStderrVisible(), FreqOfSymByName("absent")), ::testing::ExitedWithCode(1),
              "^Err: look FreqOfSym absent\n$");
  EXPECT_EXIT((OnlyStderrVisible(), FreqOfSymByNameSUB("absent")), ::testing::ExitedWithCode(1),
              "^Err: look FreqOfSym absent\n$");
}

TEST_F(SymbolHTablesTest, AcceptedCharacters) {
  // Everything but white space, the null character and 0xFF may stand in a name, including
  // the tree syntax characters and bytes above 127.
  for (const char* name : {"(a)", "a,b:c", "NP^S", "VP%%%NN", "#NP", "CNP@", "\xe9t\xe9_", "."}) {
    EXPECT_NE(Add_Symbol(global, name, 1.0), nullptr) << name;
    EXPECT_NE(Search_GSymTab(name), nullptr) << name;
  }
  // The byte 0xFF is reported as -1 because the message prints it as a signed char.
  EXPECT_EXIT((test::OnlyStderrVisible(), Add_Symbol(global, "a\xff", 1.0)),
              ::testing::ExitedWithCode(1), "contains strange charachter .* \\(-1\\)\n$");
}

}  // namespace
}  // namespace vartok
