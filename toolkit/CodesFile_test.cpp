/*
 * Pins down the names, the byte layout and the read behaviour of the two grammar files, using
 * temporary files. One test compares raw bytes, so a change to entry sizes or byte order fails
 * there even if writing and reading still agree with each other. Another writes five records with
 * their child places and reads parts of both back by the same codes-file offsets.
 */
#include "CodesFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

namespace vartok {
namespace {

std::string Bytes(FILE* file) {
  return test::ReadAll(file);
}

TEST(CodesFileTest, NamesCarryTheNumberTextAboveGrammarZero) {
  struct Case {
    int num;
    const char* arg;
    const char* codes;
    const char* places;
  } cases[] = {
      {0, "", ".CodesList.bin", ".ChildPlace.bin"},
      {0, "0", ".CodesList.bin", ".ChildPlace.bin"},
      {2, "2", ".CodesList.bin2", ".ChildPlace.bin2"},
      {1, "01", ".CodesList.bin01", ".ChildPlace.bin01"},  // the text, not the number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    EXPECT_EQ(CodesFileName(c.num, c.arg), c.codes);
    EXPECT_EQ(ChildPlaceFileName(c.num, c.arg), c.places);
  }
}

TEST(CodesFileTest, RecordsAndEntriesAreLittleEndianInt32) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The value 0x01020304 has four different bytes, so its place in the file reveals the byte
  // order; -1 must come out as four 0xff bytes.
  const NodeRecord records[] = {{1, 2, 3}, {0x01020304, -1, 0}};
  ASSERT_TRUE(WriteNodeRecords(file, records, 2));
  const ChildPlace places[] = {{12, -1}};
  ASSERT_TRUE(WriteChildPlaces(file, places, 1));
  // The length is given because the text contains zero bytes, at the first of which a plain C
  // string would end. Two records of 12 bytes and one entry of 8 make 32.
  const std::string want(
      "\x01\0\0\0\x02\0\0\0\x03\0\0\0"
      "\x04\x03\x02\x01\xff\xff\xff\xff\0\0\0\0"
      "\x0c\0\0\0\xff\xff\xff\xff",
      32);
  EXPECT_EQ(Bytes(file), want);
  std::fclose(file);
}

TEST(CodesFileTest, ReadsRecordsAndTheChildPlacesOfTheSameRecords) {
  FILE* codes = std::tmpfile();
  FILE* places = std::tmpfile();
  std::vector<NodeRecord> records;
  std::vector<ChildPlace> entries;
  for (int i = 0; i < 5; ++i) {
    // The subtree code equals the index, so a record read back tells which one it was; the entries
    // below carry their index in the same way.
    records.push_back(NodeRecord{i, 1, 0});
    entries.push_back(ChildPlace{i * 12, -i});
  }
  ASSERT_TRUE(WriteNodeRecords(codes, records.data(), records.size()));
  ASSERT_TRUE(WriteChildPlaces(places, entries.data(), entries.size()));

  std::vector<NodeRecord> got;
  // Offset 24 is record 2, so three records reach exactly to the end of the file.
  ASSERT_TRUE(ReadNodeRecords(codes, 24, 3, &got));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].subtree, 2);
  EXPECT_EQ(got[2].subtree, 4);
  // Offset 60 is the end of the five records. Reading nothing there succeeds and still empties the
  // vector filled by the previous read.
  EXPECT_TRUE(ReadNodeRecords(codes, 60, 0, &got));
  EXPECT_TRUE(got.empty());
  // A short read counts as failure and yields no partial result.
  EXPECT_FALSE(ReadNodeRecords(codes, 36, 3, &got));  // only two records left
  EXPECT_TRUE(got.empty());

  std::vector<ChildPlace> got_places;
  // The offset is one of the codes file: 36 / 12 = 3, so reading starts at byte 24 of the
  // child-place file.
  ASSERT_TRUE(ReadChildPlaces(places, 36, 2, &got_places));  // records 3 and 4
  ASSERT_EQ(got_places.size(), 2u);
  EXPECT_EQ(got_places[0].left, 36);
  EXPECT_EQ(got_places[1].right, -4);
  EXPECT_FALSE(ReadChildPlaces(places, 30, 1, &got_places));  // not a record's offset
  std::fclose(codes);
  std::fclose(places);
}

TEST(CodesFileTest, CodeOrderIsSubtreeThenOwnCode) {
  EXPECT_EQ(CompareNodeCodes({5, 3, 0}, {5, 4, 0}), -1);
  EXPECT_EQ(CompareNodeCodes({4, 9, 0}, {5, 1, 0}), -1);
  EXPECT_EQ(CompareNodeCodes({5, 1, 2}, {5, 1, 0}), 0);  // the open-children code takes no part
  EXPECT_EQ(CompareNodeCodes({6, 1, 0}, {5, 7, 0}), 1);
}

}  // namespace
}  // namespace vartok
