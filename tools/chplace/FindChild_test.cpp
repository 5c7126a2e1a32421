/*
 * Runs the child search on small codes files and compares what it writes with entries worked out
 * by hand. Each list of records goes through WriteNodeRecords into a temporary file, FindAllChs
 * turns it into child places, and Run reads these back as texts such as "(12, 24)". Offsets count
 * bytes and a record takes 12, so 12 names the second record and 24 the third. One test compares
 * the entries with those of the scanning variant, and others call the comparison and key functions
 * directly.
 */
#include "FindChild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace vartok::findchild {
namespace {

// A codes file in a temporary file, and the child places FindAllChs writes for it.
class ChildPlaceRun {
 public:
  // The tail goes after the records as raw bytes, so a test can end the file in the middle of a
  // record.
  explicit ChildPlaceRun(const std::vector<NodeRecord>& records, const std::string& tail = "")
      : codes_(std::tmpfile()), places_(std::tmpfile()) {
    WriteNodeRecords(codes_, records.data(), records.size());
    std::fwrite(tail.data(), 1, tail.size(), codes_);
    std::fflush(codes_);
  }
  ~ChildPlaceRun() {
    std::fclose(codes_);
    std::fclose(places_);
  }
  // The destructor closes both streams, so a copy would close them a second time.
  ChildPlaceRun(const ChildPlaceRun&) = delete;
  ChildPlaceRun& operator=(const ChildPlaceRun&) = delete;

  // The entries as "(left, right)" texts, and what went to standard output.
  std::vector<std::string> Run(std::string* stdout_text = nullptr) {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(FindAllChs(codes_, places_));
    std::fflush(stdout);
    std::string printed = ::testing::internal::GetCapturedStdout();
    if (stdout_text) *stdout_text = printed;
    std::fflush(places_);
    std::fseek(places_, 0, SEEK_END);
    long size = std::ftell(places_);
    std::vector<ChildPlace> entries;
    EXPECT_TRUE(ReadChildPlaces(places_, 0, static_cast<int32_t>(size / 8), &entries));
    // The division by 8 above drops an incomplete last entry; this check on the remainder reports
    // one.
    EXPECT_EQ(size % 8, 0);
    std::vector<std::string> texts;
    for (const ChildPlace& e : entries) {
      texts.push_back("(" + std::to_string(e.left) + ", " + std::to_string(e.right) + ")");
    }
    return texts;
  }

  FILE* codes() { return codes_; }

 private:
  FILE* codes_;
  FILE* places_;
};

using Texts = std::vector<std::string>;

TEST(FindChildTest, LinksTheExampleRecordsToTheirChildren) {
  // (5,3,1) has a substitution site on its left, so only its right child (5,7) is
  // searched, and it is absent.
  ChildPlaceRun run({{5, 1, 0}, {5, 2, 0}, {5, 3, 1}});
  std::string printed;
  EXPECT_EQ(run.Run(&printed), (Texts{"(12, 24)", "(-1, -1)", "(-1, -1)"}));
  EXPECT_EQ(printed, "\n^^^^^^^^^\n");
}

TEST(FindChildTest, AnEmptyCodesFileGivesNoEntries) {
  ChildPlaceRun run({});
  std::string printed;
  EXPECT_TRUE(run.Run(&printed).empty());
  EXPECT_EQ(printed, "\n^^^^^^^^^\n");
}

TEST(FindChildTest, TheOpenChildrenCodeChoosesTheSidesSearched) {
  struct Case {
    int open;
    const char* entry;
  } cases[] = {{0, "(24, 36)"}, {1, "(-1, 36)"}, {2, "(24, -1)"}, {3, "(-1, -1)"}, {7, "(-1, -1)"}};
  // The children (4,2) and (4,3) are the third and fourth records, at 24 and 36. Code 7 stands for
  // the values outside 0 to 3, which search neither side.
  for (const Case& c : cases) {
    // The children come after an unrelated record, out of order.
    ChildPlaceRun run({{4, 1, c.open}, {9, 2, 0}, {4, 2, 0}, {4, 3, 0}});
    EXPECT_EQ(run.Run()[0], c.entry) << "open-children code " << c.open;
  }
}

TEST(FindChildTest, TheSearchStaysInsideTheSubtreeCode) {
  // The children's own codes exist, but in other subtrees.
  ChildPlaceRun run({{5, 1, 0}, {4, 2, 0}, {6, 3, 0}, {6, 1, 0}});
  // Only (6,1) finds a child: (6,3) at 24, although that record comes earlier in the file.
  EXPECT_EQ(run.Run(), (Texts{"(-1, -1)", "(-1, -1)", "(-1, -1)", "(-1, 24)"}));
}

TEST(FindChildTest, SubtreeCodesUseTheWholeUnsignedRange) {
  const int32_t big = 10'000'000;
  const int32_t huge = static_cast<int32_t>(4'000'000'000u);  // stored as unsigned on file
  ChildPlaceRun run({{huge, 1, 0}, {big, 5, 0}, {big, 1, 2}, {huge, 3, 0}, {big, 2, 0}});
  // (huge,1) finds (huge,3) at 36. (big,1,2) searches its left only and finds (big,2) at 48, whose
  // own right child is (big,5) at 12.
  EXPECT_EQ(run.Run(), (Texts{"(-1, 36)", "(-1, -1)", "(48, -1)", "(-1, -1)", "(-1, 12)"}));
  EXPECT_EQ(RelateNodes({huge, 1, 0}, {big, 1, 0}), 2);  // unsigned: huge comes after big
  EXPECT_EQ(CodeREL({big, 2, 0}, {big, 2, 3}), 1);
  EXPECT_EQ(RelateNodes({big, 1, 0}, {big, 2, 0}), 0);
}

TEST(FindChildTest, OwnCodesWhoseChildrenPassThirtyTwoBitsHaveNone) {
  const int32_t deep = static_cast<int32_t>(0x80000000u);  // its children would be 2^32, 2^32+1
  // Cut to 32 bits, 2^32 and 2^32 + 1 become 0 and 1. The records (1,0) and (1,1) are there to be
  // found wrongly if the key wraps.
  ChildPlaceRun run({{1, deep, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(run.Run()[0], "(-1, -1)");
}

TEST(FindChildTest, ATrailingPartialRecordIsIgnoredAndEqualRecordsGiveTheFirst) {
  // Both (2,2) records match the left child's key, since the open-children code is not compared;
  // the one at 12 wins over the one at 24.
  ChildPlaceRun run({{2, 1, 0}, {2, 2, 0}, {2, 2, 1}}, std::string("\x01\x02\x03", 3));
  EXPECT_EQ(run.Run(), (Texts{"(12, -1)", "(-1, -1)", "(-1, -1)"}));
}

TEST(FindChildTest, TheScanningVariantGivesTheSameEntries) {
  std::mt19937 random(11);
  std::vector<NodeRecord> records;
  for (int i = 0; i < 400; ++i) {
    // There are 12 * 15 = 180 code pairs for 400 records, so equal records are certain and the
    // first-in-file rule is tested too.
    records.push_back(NodeRecord{static_cast<int32_t>(random() % 12),
                                 static_cast<int32_t>(1 + random() % 15),
                                 static_cast<int32_t>(random() % 4)});
  }
  ChildPlaceRun run(records);
  Texts entries = run.Run();
  ASSERT_EQ(entries.size(), records.size());
  int found = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    ChildPlace pair;
    FindChildrenOf(run.codes(), records[i], &pair);
    EXPECT_EQ(entries[i], "(" + std::to_string(pair.left) + ", " + std::to_string(pair.right) + ")")
        << "record " << i;
    found += (pair.left >= 0) + (pair.right >= 0);
  }
  EXPECT_GT(found, 100);  // the data exercise both outcomes
  // The subtree codes drawn are 0 to 11, so 99 has no record.
  NodeRecord key{99, 1, 0};
  EXPECT_EQ(SearchChs(run.codes(), key), -1);
}

TEST(FindChildTest, ChildKeysAndEmptyPairs) {
  NodeRecord key;
  // Open-children code 1 rules out a left search, yet the left key is still computed: ComputeChOf
  // does not choose the sides.
  ASSERT_TRUE(ComputeChOf({5, 3, 1}, 1, &key));
  EXPECT_EQ(key.subtree, 5);
  EXPECT_EQ(key.own, 6);
  ASSERT_TRUE(ComputeChOf({5, 3, 1}, 2, &key));
  EXPECT_EQ(key.own, 7);
  ChildPlace pair{3, 4};
  InitChStr(&pair);
  EXPECT_EQ(pair.left, -1);
  EXPECT_EQ(pair.right, -1);
}

}  // namespace
}  // namespace vartok::findchild
