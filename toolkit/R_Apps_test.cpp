/*
 * Checks rule records, the cache, the chart core's buffers and the fatal range errors against the
 * small kCodesGrammar. Expected nodes are written as triples of subtree, own code and open, so
 * whole records compare as vectors. Tests switch core._USE_RAM themselves, because the same
 * request takes another path and returns another pointer when the cache is on.
 */
#include "R_Apps.h"

#include <gtest/gtest.h>

#include "RAMcodes.h"
#include "chart/GrammarBinding.h"
#include "test_grammar.h"
#include "test_grammar_codes.h"
#include "test_support.h"

namespace vartok {
namespace {

using Record = std::vector<int>;

Record R(const NodeRecord* n) {
  // A null node becomes an empty vector, so a missing record shows up as a mismatch instead of a
  // crash.
  return n ? Record{n->subtree, n->own, n->open} : Record{};
}

class R_AppsTest : public test::GrammarFixture {
 protected:
  R_AppsTest() : GrammarFixture(test::kCodesGrammar) {}
};

TEST_F(R_AppsTest, ARulesRecordsAreItsRootsAndOtherNodes) {
  struct Case {
    int number, kind;
    std::vector<Record> roots, others;
  } cases[] = {
      {0, kBinaryRule, {{0, 1, 3}, {2, 1, 1}}, {}},
      {1, kBinaryRule, {{1, 1, 2}}, {{2, 3, 0}}},
      {0, kTermRule, {{3, 1, 0}}, {{1, 3, 0}, {2, 2, 0}}},
      {2, kTermRule, {}, {{2, 6, 0}}},
      {0, kUnaryRule, {{5, 1, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + "/" + std::to_string(c.kind));
    // Both settings must yield the same nodes: 0 reads through GetR_A, 1 goes through the cached
    // copy.
    for (int use_ram : {0, 1}) {
      core._USE_RAM = use_ram;
      const R_Apps* record = R_AppsOf(c.number, c.kind);
      ASSERT_NE(record, nullptr);
      std::vector<Record> roots, others;
      for (int k = 0; k < record->RootsNum; ++k) roots.push_back(R(NodePtrOf(k, record, 1)));
      for (int k = 0; k < record->OthersNum; ++k) others.push_back(R(NodePtrOf(k, record, 2)));
      EXPECT_EQ(roots, c.roots);
      EXPECT_EQ(others, c.others);
      // RootsNum is the first index past the end, since indexes count from 0.
      EXPECT_EQ(NodePtrOf(record->RootsNum, record, 1), nullptr);
      EXPECT_EQ(NodePtrOf(0, record, 3), nullptr);
    }
  }
  // An unknown kind gives null, unlike a bad rule number of a known kind, which ends the process.
  EXPECT_EQ(R_AppsOf(0, 5), nullptr);
}

TEST_F(R_AppsTest, WithTheCacheOnTheSecondRequestIsServedFromMemory) {
  core._USE_RAM = 0;
  // With the flag off this makes no arrays, so the fetch below finds nothing even after the rule
  // was read.
  InitializeRAM_RApps();
  R_Apps* first = R_AppsOf(1, kBinaryRule);
  EXPECT_EQ(FetchRAppsFromRAM(kBinaryRule, 1), nullptr);
  EXPECT_EQ(R_AppsOf(1, kBinaryRule), first);  // the chart core's buffer, read again

  core._USE_RAM = 1;
  InitializeRAM_RApps();
  // New arrays start with empty slots; the record appears only once R_AppsOf has asked for it.
  EXPECT_EQ(FetchRAppsFromRAM(kBinaryRule, 1), nullptr);
  R_Apps* cached = R_AppsOf(1, kBinaryRule);
  EXPECT_EQ(FetchRAppsFromRAM(kBinaryRule, 1), cached);
  // The cache holds its own copy, so its address differs from the record read through the buffer,
  // though the node arrays are shared.
  EXPECT_NE(cached, first);
  EXPECT_EQ(R_AppsOf(1, kBinaryRule), cached);
  EXPECT_EQ(R(cached->Others), (Record{2, 3, 0}));
  EXPECT_EQ(FetchRAppsFromRAM(kEpsRule, 0), nullptr);  // epsilon rules are never cached
  EXPECT_EQ(FetchRAppsFromRAM(kTermRule, 99), nullptr);
}

TEST_F(R_AppsTest, ChildPlacesComeThroughTheBuffers) {
  const ChildPlace* places = GetChildPlacesFor(1, kBinaryRule);
  ASSERT_NE(places, nullptr);
  EXPECT_EQ((std::vector<int>{places[0].left, places[0].right, places[1].left, places[1].right}),
            (std::vector<int>{-1, -1, 96, -1}));
  EXPECT_EQ(GetChildPlacesFor(0, kBinaryRule)[1].right, 36);
  EXPECT_EQ(GetChildPlacesFor(0, kEpsRule), nullptr);

  core._USE_RAM = 1;
  R_AppsOf(1, kBinaryRule);  // cached now; the buffer must still learn its slot
  // Now a cache hit, so the slot reaches buffer 1 through IntoBuffPPtr and not through GetR_A.
  IR_AppsOf(1, kBinaryRule, 1);
  IR_AppsOf(2, kTermRule, 2);
  EXPECT_EQ(WhichBuf, 2);
  // Asking for the child rule with buffer 2 must leave the parent's child places in buffer 1 as
  // they were.
  EXPECT_EQ(PtrToChsBuff(), places);
  ASSERT_NE(BfPtr2(), nullptr);
  EXPECT_EQ((std::vector<int>{BfPtr2()->Place, BfPtr2()->RootsNum, BfPtr2()->OthersNum}),
            (std::vector<int>{96, 0, 1}));
  // The left child of other node 0 of VP -> V NP lies at 96: index (96 - 96) / 12 = 0 of
  // the child rule's records, past its 0 roots: other node 0.
  EXPECT_EQ((places[1].left - BfPtr2()->Place) / 12 - BfPtr2()->RootsNum, 0);
  ResetBuffering();
  EXPECT_EQ(PtrToChsBuff(), nullptr);
  EXPECT_EQ(BfPtr2(), nullptr);
}

TEST_F(R_AppsTest, RecordsNodesAndTheirIndexes) {
  R_Apps* record = R_AppsOf(0, kTermRule);
  // A pointer into the array is resolved by position, whereas the probe below is a separate object
  // and has to be found by its codes.
  EXPECT_EQ(ArrNumOf(record, &record->Others[1], 2), 1);
  NodeRecord probe{1, 3, 0};
  EXPECT_EQ(ArrNumOf(record, &probe, 2), 0);
  NodeRecord absent{9, 9, 0};
  EXPECT_EQ(ArrNumOf(record, &absent, 2), -1);
  // The same codes are absent from class 1, whose single root is (3, 1), so the search stays
  // within the class asked for.
  EXPECT_EQ(ArrNumOf(record, &probe, 1), -1);
  EXPECT_EQ(ArrNumOf(nullptr, &probe, 1), -1);

  R_Apps* own = NewRApps();
  own->Roots = NewNP(2);
  own->RootsNum = 2;
  R_Apps* copy = CopyRApps(own);
  EXPECT_EQ(copy->Roots, own->Roots);
  FreeRApps(copy);  // shares the arrays: leaves them alone
  // Empties the record but keeps it allocated, so its fields can still be read before FreeRApps
  // releases it.
  FreePartsOfRApps(own);
  EXPECT_EQ(own->RootsNum, 0);
  EXPECT_EQ(own->Roots, nullptr);
  FreeRApps(own);
  EXPECT_EQ(NewNP(0), nullptr);
  CPtr* pair = NewCPtr();
  EXPECT_EQ(pair->first + pair->second, 0);
  std::free(pair);

  test::TraceCapture trace;
  ShowR_Apps(record);
  ShowR_Apps(nullptr);
  // Rule 0 of the terminal kind has one root and two other nodes, hence "1 2".
  EXPECT_EQ(trace.Text(), "1 2\nNULL RA\n");
}

// Apart from -1, each number is the first one past its kind's rules: one unary, two binary and
// three terminal rules. There are no epsilon rules, so even 0 is out of range.
TEST_F(R_AppsTest, RuleNumbersOutOfRangeEndTheRun) {
  struct Case {
    int number, kind;
    const char* message;
  } cases[] = {
      {-1, kBinaryRule, "Err: UNVALID_RNUM in R_AppsOf -1 2\n"},
      {1, kUnaryRule, "Err1: in R_AppsOf 1\n"},
      {2, kBinaryRule, "Err2: in R_AppsOf 2\n"},
      {0, kEpsRule, "Err3: in R_AppsOf 0\n"},
      {3, kTermRule, "Err4: in R_AppsOf 3\n"},
  };
  for (const Case& c : cases) {
    // The statement runs in a child process, so ending the run there does not stop the remaining
    // cases; the message is matched against its standard error.
    EXPECT_EXIT(
        {
          test::OnlyStderrVisible();
          R_AppsOf(c.number, c.kind);
        },
        ::testing::ExitedWithCode(1), c.message)
        << c.message;
  }
}

}  // namespace
}  // namespace vartok
