/*
 * Checks how labels are split into phrasal part and head, by fixed labels and expected strings.
 * General_Strip is driven by globals.CorpusKind and sets _IDEN_STR as it runs; the tests that call
 * the separator-based strips directly set _IDEN_STR by hand first. The later tests cover the exit
 * on a malformed Markov condition and the 0 or 1 answers about tags, words and preterminals.
 * Corpus kind, OVIS switch and separator are process-wide, so each test sets those it depends on.
 */
#include "StripNodeHead.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace vartok {
namespace {

// The reset runs on both sides of each test because the strips read global settings that a
// neighbouring test may have changed.
class StripNodeHeadTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

// Each row fixes one route. In NP--john-SBJ the separator starts at 2, so the head starts at 4 and
// stops at the next hyphen; NP and -SBJ join to NP-SBJ. An "@" ends the head too but comes back as
// a hyphen, hence NP-x.
TEST_F(StripNodeHeadTest, GeneralStripByCorpusKind) {
  struct Case {
    int kind;
    int ovis_semantics;
    const char* label;
    const char* dst;
    const char* head;
    const char* separator;
  } cases[] = {
      {1, 0, "VP", "VP", "", "--"},
      {1, 0, "NP--john-SBJ", "NP-SBJ", "john", "--"},
      {1, 0, "NP--john@x", "NP-x", "john", "--"},
      {1, 0, "NP--john", "NP", "john", "--"},
      {5, 0, "NP--john-SBJ", "NP-SBJ", "john", "--"},
      {2, 0, "NP-LLjohn-SBJ", "NP-SBJ", "john", "--"},
      {2, 0, "NPxloc", "NPxloc", "", "--"},
      {2, 1, "NPxloc", "NPbkfsXYZ", "loc", "--"},
      {2, 1, "xxx", "xxx", "", "--"},
      {2, 1, "NP-RRjan", "NP", "jan", "--"},
      {3, 0, "NP-SBJ", "NP-SBJ", "", "-"},
      {3, 0, "NP-LLjohn-SBJ", "NP-SBJ", "john", "-"},
      {3, 0, "NP-LLjohn", "NP", "john", "-"},
      {3, 0, "NP-LLjohnXthe-SBJ", "NP-RRjohn-SBJ", "john", "-"},
      {4, 0, "NN-xsing", "NN-X@", "sing", "-"},
      {4, 0, "NN-f-s", "NN-s-X@", "", "-"},
      {4, 0, "NN", "NN", "", "-"},
      {4, 0, "NN-LLfoo-x", "NN-x", "foo", "-"},
  };
  for (const Case& c : cases) {
    globals.CorpusKind = c.kind;
    globals.OvisSemantics = static_cast<uint8_t>(c.ovis_semantics);
    // Both outputs start with a value no strip produces, so an output that was not written fails
    // the row instead of passing as empty.
    std::string dst = "unset", head = "unset";
    General_Strip(c.label, dst, head);
    EXPECT_EQ(dst, c.dst) << c.kind << " " << c.label;
    EXPECT_EQ(head, c.head) << c.kind << " " << c.label;
    EXPECT_EQ(_IDEN_STR, c.separator) << c.kind << " " << c.label;
  }
  // A kind without a strip must leave both outputs as the caller had them.
  globals.CorpusKind = 6;
  std::string dst = "unset", head = "unset";
  General_Strip("NP--john", dst, head);
  EXPECT_EQ(dst, "unset");
  EXPECT_EQ(head, "unset");
}

TEST_F(StripNodeHeadTest, StripHeadPOSTAGParts) {
  _IDEN_STR = "--";
  std::string phrasal, head, rest;
  StripHeadPOSTAG("NP--john-SBJ", phrasal, head, rest);
  EXPECT_EQ(phrasal, "NP");
  EXPECT_EQ(head, "john");
  EXPECT_EQ(rest, "-SBJ");

  rest = "kept";
  StripHeadPOSTAG("NP-SBJ", phrasal, head, rest);
  EXPECT_EQ(phrasal, "NP-SBJ");
  EXPECT_EQ(head, "");
  EXPECT_EQ(rest, "kept");

  // A separator at the very end leaves an empty head.
  _IDEN_STR = "-";
  // The rest still holds "kept" from the step above, and a head that runs to the end of the label
  // need not write it.
  rest.clear();
  // The separator starts at 2, so the head would start at 4, beyond the 3 characters of the label;
  // the split has to stop at the end.
  StripHeadPOSTAG("NP-", phrasal, head, rest);
  EXPECT_EQ(phrasal, "NP");
  EXPECT_EQ(head, "");
  EXPECT_EQ(rest, "");

  // Before General_Strip has set a separator, nothing is split.
  _IDEN_STR.clear();
  StripHeadPOSTAG("NP--john", phrasal, head, rest);
  EXPECT_EQ(phrasal, "NP--john");
  EXPECT_EQ(head, "");
}

TEST_F(StripNodeHeadTest, ComposedSymbolsAndPrinting) {
  _IDEN_STR = "--";
  std::string dst, head;
  StripComposedSym("VP--walks-TPC", dst, head);
  EXPECT_EQ(dst, "VP-TPC");
  EXPECT_EQ(head, "walks");
  EXPECT_EQ(test::StdoutOf([] { PrintStripped("NP--john-SBJ"); }),
            "(NP--john-SBJ)  (john)  (NP-SBJ)\n");
  EXPECT_EQ(test::StdoutOf([] { PrintStripped("VP"); }), "(VP)  ()  (VP)\n");
}

TEST_F(StripNodeHeadTest, SingleStripVariants) {
  std::string dst, head;
  Strip_Semantics("NPxloc", dst, head);
  EXPECT_EQ(dst + "|" + head, "NPbkfsXYZ|loc");
  // The outputs are reused without clearing: the head must lose the "loc" of the call before.
  Strip_Semantics("NP", dst, head);
  EXPECT_EQ(dst + "|" + head, "NP|");
  Strip_1_MarkovCond("NP-RRjohn-SBJ-2", dst, head);
  EXPECT_EQ(dst + "|" + head, "NP-SBJ-2|john");
  // The "X" changes the result: NP-LLjohn gives the phrasal part NP in the table above, while here
  // the head stays in it behind -RR and "Xthe" is dropped.
  Strip_2_MarkovCond("NP-LLjohnXthe", dst, head);
  EXPECT_EQ(dst + "|" + head, "NP-RRjohn|john");
  _IDEN_STR = "-";
  Strip_Morphology("NN", dst, head);
  EXPECT_EQ(dst + "|" + head, "NN|");
  Strip_Hebrew("NN-L@x", dst, head);  // a marker sends it to the Markov strip, which finds none
  EXPECT_EQ(dst + "|" + head, "NN-L@x|");
}

TEST_F(StripNodeHeadTest, MalformedMarkovConditionEndsTheProcess) {
  std::string dst, head;
  // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run. The
  // capital J is what makes the condition malformed.
  EXPECT_EXIT((test::OnlyStderrVisible(), Strip_1_MarkovCond("NP-LLJohn", dst, head)),
              ::testing::ExitedWithCode(1), "^Err: Markov Name NP-LLJohn contains -LL\\[a-z\\]\n$");
  // Here nothing follows the marker; the message names -LL for an -RR label too.
  EXPECT_EXIT((test::OnlyStderrVisible(), Strip_2_MarkovCond("NP-RR", dst, head)),
              ::testing::ExitedWithCode(1), "^Err: Markov Name NP-RR contains -LL\\[a-z\\]\n$");
}

TEST_F(StripNodeHeadTest, PosTagAgainstWord) {
  struct Case {
    int kind;
    const char *tag, *word;
    int want;
  } cases[] = {{1, "NP-SBJ", "NP_", 1}, {1, "DT", "the_", 0},         {1, ",", ",_", 1},
               {1, "CD", "CD_x_", 1},   {4, "yyCM-x", "yyCMUUx_", 1}, {4, "A-B", "A_", 0},
               {3, "NN", "NN", 1}};
  // The corpus kind is part of the case: under kind 1 NP-SBJ matches NP_, under kind 4 A-B does
  // not match A_.
  for (const Case& c : cases) {
    globals.CorpusKind = c.kind;
    EXPECT_EQ(Q_POSTAG_EQ_WORD(c.tag, c.word), c.want) << c.tag << " " << c.word;
  }
  // The loop leaves kind 3 behind, so the kind is set again before the node version is checked.
  globals.CorpusKind = 1;
  char tag[] = "CC", word[] = "CC_";
  CfgNode leaf{};
  leaf.label = word;
  CfgNode* kids[] = {&leaf};
  CfgNode pre{};
  pre.label = tag;
  pre.child_count = 1;
  pre.children = kids;
  EXPECT_EQ(POSTAG_EQ_WORD(&pre), 1);
  EXPECT_EQ(POSTAG_EQ_WORD(&leaf), 0);
}

// Only the plain NP over the single word john_ gives 1. The other rows each break a condition:
// semantics in the label, the XYZ marker, a second child, or a word without its final underscore.
TEST_F(StripNodeHeadTest, SemanticsOfAPreterminal) {
  struct Case {
    const char *label, *word;
    int children, want;
  } cases[] = {{"NPxloc", "loc_", 1, 0},
               {"NP", "john_", 1, 1},
               {"NPXYZ", "x_", 1, 0},
               {"NP", "john_", 2, 0},
               {"NP", "john", 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Q_Strip_SemanticsForNode(c.label, c.word, c.children), c.want) << c.label;
  }
}

}  // namespace
}  // namespace vartok
