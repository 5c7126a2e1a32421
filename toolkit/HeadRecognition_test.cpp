#include "HeadRecognition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CorpusSpecific.h"
#include "test_support.h"

namespace vartok::heads {
namespace {

class HeadRecognitionTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

struct Heads {
  int h1, h2, h3;
  bool operator==(const Heads&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Heads& h) {
  return out << h.h1 << "," << h.h2 << "," << h.h3;
}
Heads HeadsOf(RPtr node) {
  return {node->head1, node->head2, node->head3};
}

TEST_F(HeadRecognitionTest, HebrewRulesPickTheHeads) {
  struct Case {
    const char* parent;
    std::initializer_list<const char*> children;
    Heads heads;
  } cases[] = {
      {"S", {"NP", "PREDP", "VP"}, {2, 0, 0}},  // PREDP sets state 12, which blocks VP
      {"S", {"NP", "VP"}, {2, 0, 0}},
      {"S", {"VP", "PREDP"}, {1, 2, 0}},  // VP first (state 11) does not block PREDP
      {"S", {"PREDP", "PREDP"}, {1, 0, 0}},
      {"S", {"H", "VP", "NP"}, {2, 0, 0}},     // after H, VP sets state 11: NP is no head
      {"S-SBJ", {"NP", "VP"}, {2, 0, 0}},      // second character "-": an S parent
      {"SBAR", {"NP", "VP"}, {0, 0, 0}},       // second character a letter: no S parent
      {"VP", {"VB", "VPX"}, {0, 0, 0}},        // the VP rule needs an S parent
      {"NP", {"H", "NN", "ADJP"}, {2, 3, 0}},  // every child after a leading H
      {"NP", {"H", "NN", "ADJP", "PP"}, {2, 3, 4}},
      {"NP", {"NN", "H", "ADJP"}, {0, 0, 0}},  // H only counts at position 1
  };
  Which_Corpus = 2;
  for (const Case& c : cases) {
    RPtr node = test::FlatRTree(c.parent, c.children);
    FindHead(node);
    EXPECT_EQ(HeadsOf(node), c.heads) << RTreeString(node);
  }
}

TEST_F(HeadRecognitionTest, FourthHeadIsFatal) {
  Which_Corpus = 2;
  RPtr node = test::FlatRTree("NP", {"H", "NN", "ADJP", "PP", "ADJP"});
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        FindHead(node);
      },
      ::testing::ExitedWithCode(1), "^Error: Number of head-children is not 1,2 or 3\n$");
}

TEST_F(HeadRecognitionTest, DefaultTreebankHeadIsTheFirstChildUnlessExcluded) {
  RPtr node = test::FlatRTree("VP", {"NP", "VBD", "PP"});
  FindHead(node);
  EXPECT_EQ(HeadsOf(node), (Heads{1, 0, 0}));
  RPtr excluded = test::FlatRTree("VP", {"NP", "VBD"});
  excluded->no_head_search = 1;
  FindHead(excluded);
  EXPECT_EQ(HeadsOf(excluded), (Heads{0, 0, 0}));
  RPtr tag = NthChild(node, 1);
  FindHead(tag);
  EXPECT_EQ(HeadsOf(tag), (Heads{0, 0, 0}));
}

TEST_F(HeadRecognitionTest, CorrectHeadForByCategory) {
  struct Case {
    const char* parent;
    std::initializer_list<const char*> children;
    int head;
  } cases[] = {
      {"NP-SBJ", {"DT", "JJ", "NN", "ZCM"}, 4},  // NP: the last child
      {"VP", {"ADVP", "VBD", "NP"}, 2},          // left to right, VBD before NP
      {"VP", {"ADVP-TMP", "VBD", "NP-CLR"}, 2},  // function tags do not count
      {"VP", {"VP", "CC", "VP"}, 1},
      {"VP", {"NN", "NP"}, 1},        // NN comes before NP in the list
      {"PP", {"RB", "IN", "NP"}, 2},  // right to left for IN
      {"ADVP", {"RB", "RB"}, 2},      // right to left: the last RB
      {"ADVP", {"DT", "DT"}, 2},      // no candidate: the first from the right
      {"ADJP", {"CD", "CD"}, 1},      // no candidate: the first from the left
      {"S", {"NP", "ZCM", "VP", "."}, 3},
      {"SBAR", {"IN", "S"}, 1},
      {"QP", {"$", "CD", "CD"}, 1},      // "$" is the table's ZDOL
      {"WHNP", {"JJ", "WP$"}, 2},        // "WP$" is the table's WPS
      {"LST", {"ZCL", "LS"}, 2},         // LS comes before ZCL in the list
      {"UCP", {"ADJP", "CC", "NP"}, 3},  // no candidates, right to left
      {"PRN", {"ZCM", "NP", "ZCM"}, 1},  // no candidates, left to right
  };
  for (const Case& c : cases) {
    RPtr node = test::FlatRTree(c.parent, c.children);
    FindHead(node);
    CorrectHeadFor(node);
    EXPECT_EQ(node->head1, c.head) << RTreeString(node);
  }
}

TEST_F(HeadRecognitionTest, CategoryWithoutProcedureKeepsItsHeadAndWarns) {
  RPtr node = test::FlatRTree("X", {"NN", "VB"});
  node->head1 = 2;
  testing::internal::CaptureStderr();
  CorrectHeadFor(node);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: no head procedure found for non-terminal X\n");
  EXPECT_EQ(node->head1, 2);
  RPtr tag = NthChild(node, 1);  // a POS-tag node is left alone
  CorrectHeadFor(tag);
  EXPECT_EQ(tag->head1, 0);
}

TEST_F(HeadRecognitionTest, HeadTableIsSortedAndItsListsAreNamed) {
  for (int i = 1; i < NT_HEAD_SIZE; ++i) {
    EXPECT_LT(std::strcmp(NT_HEAD_Array[i - 1].category, NT_HEAD_Array[i].category), 0) << i;
  }
  struct Named {
    const char* category;
    const char* const* list;
    int size;
  } named[] = {
      {"ADJP", ADJP_HEADS, 18},    {"ADVP", ADVP_HEADS, 13},    {"CONJP", CONJP_HEADS, 3},
      {"LST", LST_HEADS, 2},       {"NAC", NAC_HEADS, 17},      {"PP", PP_HEADS, 6},
      {"PRT", PRT_HEADS, 1},       {"QP", QP_HEADS, 12},        {"RRC", RRC_HEADS, 5},
      {"S", S_HEADS, 8},           {"SBAR", SBAR_HEADS, 11},    {"SBARQ", SBARQ_HEADS, 5},
      {"SINV", SINV_HEADS, 10},    {"SQ", SQ_HEADS, 7},         {"VP", VP_HEADS, 13},
      {"WHADJP", WHADJP_HEADS, 4}, {"WHADVP", WHADVP_HEADS, 2}, {"WHNP", WHNP_HEADS, 6},
      {"WHPP", WHPP_HEADS, 3},
  };
  for (const Named& n : named) {
    const NT_HEAD* entry = HeadTableEntry(n.category);
    ASSERT_NE(entry, nullptr) << n.category;
    EXPECT_EQ(entry->candidates, n.list) << n.category;
    EXPECT_EQ(entry->count, n.size) << n.category;
  }
  for (const char* empty : {"FRAG", "INTJ", "PRN", "UCP"}) {
    ASSERT_NE(HeadTableEntry(empty), nullptr) << empty;
    EXPECT_EQ(HeadTableEntry(empty)->count, 0) << empty;
  }
  EXPECT_EQ(HeadTableEntry("NP"), nullptr);
  EXPECT_EQ(HeadTableEntry("SBARX"), nullptr);
}

}  // namespace
}  // namespace vartok::heads
