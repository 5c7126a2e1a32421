/*
 * Exercises the string hash table through its public functions, with expected buckets, numbers and
 * averages small enough to work out by hand. Each test starts from a fresh table made by the
 * fixture and checks entering, lookup, statistics, probabilities or removal. Cases that end the
 * process run as exit tests in a child process, so the parent's table is unaffected by them.
 */
#include "GenHASHTABLE.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Probab.h"
#include "test_support.h"

namespace vartok {
namespace {

// Owns one table per test. FreeHTable releases the units and lists but not the struct, so
// tear-down frees the block separately afterwards.
class GenHashTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetToolkitState();
    table = NewHTable();
  }
  void TearDown() override {
    FreeHTable(table);
    std::free(table);
  }
  // Writes each unit as key#number:frequency in visiting order, so one string comparison checks
  // order, numbering and counts together.
  std::string Visit() {
    std::string out;
    MapOnHTableUnits(table, [&](HUnit* u) {
      out +=
          std::string(u->key) + "#" + std::to_string(u->num) + ":" + std::to_string(u->freq) + " ";
    });
    return out;
  }
  HTable* table = nullptr;
};

TEST_F(GenHashTableTest, AnagramsShareABucketAndStayDistinctUnits) {
  EXPECT_EQ(BucketOf("ab"), BucketOf("ba"));
  // The sum 97 + 98 = 195 is below 5001, so the modulo leaves it unchanged.
  EXPECT_EQ(BucketOf("ab"), 'a' + 'b');
  HUnit* ab = ENT2HTable(table, "ab");
  HUnit* ba = ENT2HTable(table, "ba");
  ENT2HTable(table, "a");
  EXPECT_NE(ab, ba);
  EXPECT_EQ(UnitNumOf(table, "ab"), 1);
  EXPECT_EQ(UnitNumOf(table, "ba"), 2);
  EXPECT_EQ(NumOfUnitsInHT(table), 3);
  // Buckets in ascending order, each from its newest unit.
  EXPECT_EQ(Visit(), "a#3:1 ba#2:1 ab#1:1 ");
  std::string keys;
  MapOnHTableKey(table, [&](const char* k) { keys += k; });
  EXPECT_EQ(keys, "abaab");
}

TEST_F(GenHashTableTest, RepeatedEntriesCountOnTheUnitAndTheTable) {
  int is_new = -1;
  // The first pass creates the unit and the other two repeat it, so the flag left behind is 0.
  for (int i = 0; i < 3; ++i) ENT2HTableI(table, "NP", &is_new);
  EXPECT_EQ(is_new, 0);
  ENT2HTableI(table, "VP", &is_new);
  EXPECT_EQ(is_new, 1);
  EXPECT_EQ(FindUnitInHT(table, "NP")->freq, 3);
  EXPECT_EQ(NumOfUnitsInHT(table), 2);
  EXPECT_EQ(table->repeated, 2);
  EXPECT_EQ(TotalFreqOf(table), 4);
  // Two repeated entries over two units.
  EXPECT_DOUBLE_EQ(AverageFreq(table), 1.0);
  // Differences from the average 1.0: 2 and 0.
  EXPECT_FLOAT_EQ(FreqStdDev(table), std::sqrt(2.0f));
  EXPECT_STREQ(MaxFreqKeyOf(table), "NP");
  // The query itself enters "PP" as the third unit; in the same way the next one raises the
  // frequency of "NP" from 3 to 4.
  EXPECT_EQ(UnitNumOfEn(table, "PP"), 3);
  EXPECT_EQ(UnitNumOfEn(table, "NP"), 1);
  EXPECT_EQ(FindUnitInHT(table, "NP")->freq, 4);
}

TEST_F(GenHashTableTest, OneKeyThreeTimes) {
  for (int i = 0; i < 3; ++i) ENT2HTable(table, "np");
  EXPECT_EQ(NumOfUnitsInHT(table), 1);
  EXPECT_EQ(table->repeated, 2);
  EXPECT_EQ(FindUnitInHT(table, "np")->freq, 3);
  // The first entry is not a repeat, so 2 repeats over 1 unit give 2.0; the frequency 3 then
  // differs from it by 1.
  EXPECT_DOUBLE_EQ(AverageFreq(table), 2.0);
  EXPECT_FLOAT_EQ(FreqStdDev(table), 1.0f);
}

TEST_F(GenHashTableTest, NullKeysAndEmptyTables) {
  EXPECT_EQ(ENT2HTable(table, nullptr), nullptr);
  EXPECT_EQ(ENT2HTableUpdateProb(table, nullptr, -1.0), 0);
  EXPECT_EQ(UnitNumOfEn(table, nullptr), 0);
  EXPECT_EQ(FindUnitInHT(table, nullptr), nullptr);
  EXPECT_EQ(UnitNumOf(table, "absent"), -1);
  EXPECT_EQ(NumOfUnitsInHT(table), 0);
  EXPECT_EQ(AverageFreq(table), 0.0);
  EXPECT_EQ(FreqStdDev(table), 0.0);
  EXPECT_EQ(AverageFreq(nullptr), 0.0);
  // Starts as an ordinary value, so the check below shows that the call wrote the zero value even
  // without a unit to report.
  double prob = 0.0;
  EXPECT_EQ(MaxProbKeyOf(table, &prob), nullptr);
  EXPECT_TRUE(IsZeroProb(prob));
  EXPECT_EQ(MaxFreqKeyOf(table), nullptr);
  EXPECT_EQ(String2Int(nullptr), -1);
  EXPECT_EQ(String2Int(""), -1);
  EXPECT_EQ(String2Int("ab"), 195);
  // As a signed byte 0xE9 is 233 - 256 = -23.
  EXPECT_EQ(String2Int("\xe9"), -23);
}

TEST_F(GenHashTableTest, Probabilities) {
  EXPECT_EQ(ENT2HTableUpdateProb(table, "a", -1.0), 1);
  // The second call replaces -1.0 instead of adding to it, and returns 0 because the key exists.
  EXPECT_EQ(ENT2HTableUpdateProb(table, "a", -2.0), 0);
  EXPECT_EQ(HASHProbOf(table, "a"), -2.0);
  EXPECT_EQ(ENT2HTableAddProb(table, "b", -1.0), 1);
  EXPECT_EQ(ENT2HTableAddProb(table, "b", -1.0), 0);
  // Two probabilities of 0.1 add up to 0.2, so the stored logarithm is about -0.699.
  EXPECT_NEAR(HASHProbOf(table, "b"), std::log10(0.2), 1e-12);
  ENT2HTable(table, "c");  // keeps the zero value
  // Copies the exact value of "b", which makes a true tie; both exceed the -2.0 of "a".
  ENT2HTableUpdateProb(table, "d", HASHProbOf(table, "b"));

  double prob = 0.0;
  // The zero value is lowest although it is numerically the largest; b and d tie and the
  // first found (bucket order: b before d) wins.
  EXPECT_STREQ(MaxProbKeyOf(table, &prob), "b");
  EXPECT_NEAR(prob, std::log10(0.2), 1e-12);

  ResetProbOfHTable(table);
  EXPECT_TRUE(IsZeroProb(HASHProbOf(table, "a")));
  // With every unit at the zero value none replaces the first one visited, and "a" has the lowest
  // bucket, 97.
  EXPECT_STREQ(MaxProbKeyOf(table, &prob), "a");
  EXPECT_TRUE(IsZeroProb(prob));
}

TEST_F(GenHashTableTest, RemoveAndFree) {
  ENT2HTable(table, "ab");
  ENT2HTable(table, "ba");
  ENT2HTable(table, "ab");
  // Both entries of "ab" live in one unit, so a single removal makes the key disappear, while "ba"
  // in the same bucket keeps its number 2.
  RemoveHEntryOf(table, "ab");
  EXPECT_EQ(FindUnitInHT(table, "ab"), nullptr);
  EXPECT_NE(FindUnitInHT(table, "ba"), nullptr);
  EXPECT_EQ(Visit(), "ba#2:1 ");
  EXPECT_EQ(UnitNumOfEn(table, "new"), 3);  // numbers never repeat after a removal
  FreeHTable(table);
  EXPECT_EQ(NumOfUnitsInHT(table), 0);
  EXPECT_EQ(Visit(), "");
  // Unlike a removal, FreeHTable sets the unit count to 0, so numbering starts again at 1.
  EXPECT_EQ(UnitNumOfEn(table, "x"), 1);

  HTable* fresh = AllocHashTable();
  InitHTable(fresh);
  EXPECT_EQ(NumOfUnitsInHT(fresh), 0);
  // No key was entered, so there are no units or lists to release before the block.
  std::free(fresh);
}

TEST_F(GenHashTableTest, BadKeysEndTheProcess) {
  // The comma expression limits the visible output first, so the anchored pattern has to match all
  // that the failing call writes to standard error.
  EXPECT_EXIT((test::OnlyStderrVisible(), ENT2HTable(table, "")), ::testing::ExitedWithCode(1),
              "^Err: BucketOf\n$");
  // The byte 0xE9 counts -23: a key of such bytes has a negative sum.
  EXPECT_EXIT((test::OnlyStderrVisible(), ENT2HTable(table, "\xe9\xe9\xe9")),
              ::testing::ExitedWithCode(1), "^Err: BucketOf\n$");
  EXPECT_EXIT((test::OnlyStderrVisible(), FindUnitInHT(table, "")), ::testing::ExitedWithCode(1),
              "^Err: BucketOfStr\n$");
  EXPECT_EXIT((test::OnlyStderrVisible(), HASHProbOf(table, "absent")),
              ::testing::ExitedWithCode(1), "^Err: HASHProbOf$");
  EXPECT_EXIT((test::OnlyStderrVisible(), CheckHashPlace(5001, "key")),
              ::testing::ExitedWithCode(1), "^Err: place in HASH is 5001  for key...\n$");
  // The message for a negative place is split over two streams. Here the trace goes to standard
  // error and only standard output is shown; the next check covers the trace half.
  EXPECT_EXIT((SetTraceOut(stderr), test::OnlyStdoutVisible(), CheckHashPlace(-4, "key")),
              ::testing::ExitedWithCode(1), "^place is < 0 in HASHTABLE$");
  EXPECT_EXIT((test::OnlyTraceVisible(), CheckHashPlace(-4, "key")), ::testing::ExitedWithCode(1),
              "^\n string is:key\n$");
  // The sum is -23 + 97 + 98 + 99 = 271. The literal is split because a, b and c are hex digits
  // and would otherwise be read as part of the escape.
  EXPECT_EQ(ENT2HTable(table,
                       "\xe9"
                       "abc")
                ->num,
            1);  // a positive sum is accepted
}

TEST_F(GenHashTableTest, AnEmptyCellInABucketEndsTheProcess) {
  int bucket = BucketOf("k");
  // Plants a cell without a unit at the front of the bucket of "k", so the lookup meets it before
  // any key comparison.
  table->buckets[bucket] = EnterPStack(nullptr, table->buckets[bucket]);
  EXPECT_EXIT((test::OnlyStderrVisible(), FindUnitInHT(table, "k")), ::testing::ExitedWithCode(1),
              "^Err: NULL in CMPRule\n$");
  // The lookup failed in a child process, so the planted cell still exists here. Clearing the head
  // as well keeps tear-down from walking a released list.
  FreePListN(table->buckets[bucket]);
  table->buckets[bucket] = nullptr;
}

}  // namespace
}  // namespace vartok
