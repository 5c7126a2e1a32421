#include "ParseForest.h"

#include <gtest/gtest.h>

#include "SetsHashed.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

const char* const kGrammar = R"(sss S NP VP V ;
john_ sees_ mary_ ;
sss S [0 1 1] ;
S NP VP [1 1 3] ;
S NP V [2 1 3] ;
VP V NP [3 1 3] ;
NP john_ [4 1 0] ;
NP mary_ [5 1 0] ;
V sees_ [6 1 0] ;
##
0.0 -0.3 -0.3 0.0 -0.3 -0.3 0.0
)";

class ParseForestTest : public test::GrammarFixture {
 protected:
  ParseForestTest() : GrammarFixture(kGrammar) {}
};

std::string Spans(PList list) {
  std::string text;
  for (PList c = list; c; c = c->next) {
    const Item* item = static_cast<const Item*>(c->elem);
    text += "(" + std::to_string(item->start) + "," + std::to_string(item->end) + ")";
  }
  return text;
}

TEST_F(ParseForestTest, ChunksAreTheStartItemsNoLongerChunkWasBuiltFrom) {
  // "john_ sees_ mary_": a sentence over (0, 3) and one over (0, 2) ("john sees") that the
  // whole parse does not use: two chunks, the longer first.
  ChartTable* table = test::ParseWords("john_ sees_ mary_");
  ASSERT_NE(table, nullptr);
  ParForest* chunks = GenChunks(table, 3);
  EXPECT_EQ(Spans(chunks->StartItems), "(0,3)(0,2)");
  FreeParForest(chunks);
  ParForest* inside = GenChunksBetweenIJII(table, 0, 2);
  EXPECT_EQ(Spans(inside->StartItems), "(0,2)");
  FreeParForest(inside);
  PList all = AllStartItems(table, 3);
  EXPECT_EQ(Spans(all), "(0,3)(0,2)");
  FreePListN(all);
}

TEST_F(ParseForestTest, MarkingVariants) {
  ChartTable* table = test::ParseWords("john_ sees_ mary_");
  ParForest* forest = InitParF();
  forest->StartItems = StartItemsList(table, 3);
  // The left spine of sss -> S over (0, 3): sss, S -> NP VP *, its first-child stage and
  // NP; VP and its words stay unmarked.
  MarkPFLeftSpineOnly(forest->StartItems);
  int marked = 0;
  MapOnTableEntries(table, 3, [&](int, int, Entry** cell) {
    SetsMapValid(*cell, [&](Item*) { ++marked; });
  });
  EXPECT_EQ(marked, 4);
  // On a fresh chart, depths below the start item: sss 0, S 1, its first-child stage
  // S -> NP * VP and its second child VP 2, then NP (john) below the first-child stage, and
  // VP -> V * NP and NP (mary) below VP, 3; V below VP -> V * NP, 4.  Per entry in
  // entry order (lexical items first).
  ChartTable* fresh = test::ParseWords("john_ sees_ mary_");
  PList start = StartItemsList(fresh, 3);
  MarkPFOLD(start);
  std::string depths;
  for (auto [i, j] : {std::pair{0, 3}, {0, 1}, {1, 3}, {1, 2}, {2, 3}}) {
    SetsMapValid(*ENTRY_Of(fresh, i, j), [&](Item* item) { depths += std::to_string(item->spare); });
  }
  EXPECT_EQ(depths, "10" "32" "2" "43" "3");
  FreePListN(start);
  {
    test::TraceCapture trace;
    ShowParF(forest);
    EXPECT_EQ(trace.Text(), "\nThe Parse Forest is\nStarts\n[0,3] <sss -> S*>\n\n-----\nEnds\n\n");
  }
  FreeParForest(forest);
}

}  // namespace
}  // namespace vartok
