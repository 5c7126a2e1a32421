#include "HeadMarkov.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CorpusSpecific.h"
#include "GrammarNames.h"
#include "LexicalizeGen.h"
#include "RPtrTree.h"
#include "SubtreeStore.h"
#include "test_support.h"

namespace vartok::heads {
namespace {

class HeadMarkovTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

// A tree in the Penn style with words as the tree readers write them ("the_").
std::string Penn(const CfgNode* node) {
  if (!node->children) return node->kind == 2 ? node->label : "(" + std::string(node->label) + ")";
  std::string out = "(" + std::string(node->label);
  for (unsigned j = 0; j < node->child_count; ++j) out += " " + Penn(node->children[j]);
  return out + ")";
}

std::string Binarized(const std::string& penn, const MarkovOptions& options) {
  testing::internal::CaptureStderr();
  CfgNode* tree = HeadMarkovBinarize(test::PennTree(penn), options, 1);
  testing::internal::GetCapturedStderr();
  return Penn(tree);
}

TEST_F(HeadMarkovTest, BinaryHeadDrivenForm) {
  struct Case {
    const char* what;
    MarkovOptions options;
    const char* penn;
    const char* binary;
  } cases[] = {
      {"h1 v1",
       {},
       "(TOP (S (NP (DT the) (NN man)) (VP (VBD left)) (. .)))",
       "(TOP (S (S-RRvp-L@ (NP (NP-RRnn-L@ (DT the_)) (NN man_))) "
       "(S@ (VP (VBD left_)) (S-LLvp-R@ (. ._)))))"},
      {"h0",
       {.horizontal = 0},
       "(TOP (S (NP (DT the) (NN man)) (VP (VBD left)) (. .)))",
       "(TOP (S (S-L@ (NP (NP-L@ (DT the_)) (NN man_))) (S@ (VP (VBD left_)) (S-R@ (. ._)))))"},
      {"h1 v2",
       {.vertical = 2},
       "(TOP (S (NP (DT the) (NN man)) (VP (VBD left)) (. .)))",
       "(TOP (Stop (Stop-RRvp-L@ (NPs (NPs-RRnn-L@ (DT the_)) (NN man_))) "
       "(Stop@ (VPs (VBD left_)) (Stop-LLvp-R@ (. ._)))))"},
      {"h2 path 1",
       {.horizontal = 2, .head_path = 1},
       "(VP (VBD ate) (NP (NN fish)) (PP (IN with) (NP (NN forks))))",
       "(VP--%VBD (VBD ate_) (VP--%VBD-LLvbdXxnm-R@ (NP--%NN (NN fish_)) (VP--%VBD-LLnpXvbd-R@ "
       "(PP--%IN (IN with_) (PP--%IN-LLinXxnm-R@ (NP--%NN (NN forks_)))))))"},
      {"raised comma",
       {.raise_punctuation = true},
       "(S (NP (NP (NN x)) (ZCM ,)) (VP (VBD left)))",  // NP's head is no longer the comma
       "(S (S-RRvp-L@ (S-RRzcm-L@ (NP (NP (NN x_)))) (ZCM ZCM_)) (VP (VBD left_)))"},
      {"comma head",
       {},
       "(S (NP (NP (NN x)) (ZCM ,)) (VP (VBD left)))",
       "(S (S-RRvp-L@ (NP (NP-RRzcm-L@ (NP (NN x_))) (ZCM ZCM_))) (VP (VBD left_)))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Binarized(c.penn, c.options), c.binary) << c.what;
    tfree();
  }
  EXPECT_EQ(RPtrPoolSize(), 0);
}

TEST_F(HeadMarkovTest, SettingsHoldOnlyDuringACall) {
  settings._MarkovConds = 7;
  Binarized("(S (NP (NN he)) (VP (VBD left)))", {.horizontal = 2, .two_step = true});
  EXPECT_EQ(settings._MarkovConds, 7);
  EXPECT_EQ(settings.TranformToMarkov, 0);
}

TEST_F(HeadMarkovTest, UndoGivesTheTreebankTreeBack) {
  struct Case {
    MarkovOptions options;
    const char* binary;  // read with read_ptb, which adds "_" to the words
    const char* tree;
  } cases[] = {
      {{.vertical = 2},
       "(S (S-RRvp-L@ (NPs (NN he))) (S@ (VPs (VBD left)) (S-LLvp-R@ (. .))))",
       "(S (NP (NN he_)) (VP (VBD left_)) (. ._))"},
      // a parse may put other chains together than the treebank had
      {{.horizontal = 0, .head_path = 1},
       "(S--%VBD (S-L@ (S-L@ (NP--%NN (NN he))) (ADVP--%RB (RB often))) (VP--%VBD (VBD left)))",
       "(S (NP (NN he_)) (ADVP (RB often_)) (VP (VBD left_)))"},
      // start and stop symbols and two-step chains
      {{.two_step = true},
       "(VP (VP-RRvbd-L@ (VP-L@ (xxxstart xxxstart))) (VBD left) "
       "(VP-LLvbd-R@ (VP-R@ (xxxstop xxxstop))))",
       "(VP (VBD left_))"},
      // an empty constituent
      {{.head_path = 1},
       "(S--%VBD (S-L@ (NP--%)) (VP--%VBD (VBD left)))",
       "(S (NP) (VP (VBD left_)))"},
      // a parent category that does not end the name stays
      {{.vertical = 2}, "(S (NPx (NN he)))", "(S (NPx (NN he_)))"},
  };
  for (const Case& c : cases) {
    CfgNode* tree = test::PennTree(c.binary);
    UndoHeadMarkov(tree, c.options);
    EXPECT_EQ(Penn(tree), c.tree) << c.binary;
    EXPECT_DOUBLE_EQ(tree->children[0]->address, 96.0) << c.binary;
  }
}

TEST_F(HeadMarkovTest, OptionsAreChecked) {
  EXPECT_EQ(MarkovOptionsError({}), "");
  EXPECT_EQ(MarkovOptionsError({.horizontal = 3}), "the horizontal Markov order must be 0, 1 or 2");
  EXPECT_EQ(MarkovOptionsError({.vertical = 0}), "the vertical Markov order must be 1 or 2");
  EXPECT_EQ(MarkovOptionsError({.head_path = -1}), "the head-path length must not be negative");
  EXPECT_EQ(MarkovOptionsError({.horizontal = 0, .two_step = true}),
            "two-step chains need a horizontal Markov order of 1 or 2");
  CfgNode* tree = test::PennTree("(S (NP (NN he)))");
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        HeadMarkovBinarize(tree, {.vertical = 3}, 1);
      },
      ::testing::ExitedWithCode(1), "^Err: the vertical Markov order must be 1 or 2\n$");
}

TEST_F(HeadMarkovTest, UnknownWordClasses) {
  WordClassFn word_class = UnknownWordClass;  // the extraction's word-class function
  EXPECT_EQ(word_class("Boston_", true), "xxxunknownFSTW_");
  EXPECT_EQ(word_class("Boston_", false), "xxxunknowniCAP_");
  EXPECT_EQ(word_class("walking_", false), "xxxunknownfING_");
  EXPECT_TRUE(IsGrammarSymbol(word_class("3-4_", false)));
}

// Every tree of a treebank (the first `limit` trees) comes back binary and is undone
// exactly, under option sets that use every name feature.  The whole WSJ sample goes
// through bench/heads (CTest head_markov_roundtrip).
// Adjacency needs every constituent to cover a word, so it has a set of its own.
const MarkovOptions kEveryName = {.horizontal = 2,
                                  .vertical = 2,
                                  .head_path = 2,
                                  .head_sister = true,
                                  .complements = true,
                                  .two_step = true,
                                  .coordination = true};
const MarkovOptions kAdjacency = {.adjacency = true};

// Every label as the extraction names it for the grammar text (GrammarNames.h).
void ToGrammarNames(CfgNode* node) {
  const bool word = node->kind == 2;
  node->label = tstrdup((word ? TerminalName(node->label) : NonterminalName(node->label)).c_str());
  for (unsigned j = 0; node->children && j < node->child_count; ++j)
    ToGrammarNames(node->children[j]);
}

// True when gramcomp reads every label of the tree as one symbol.
bool AllGrammarSymbols(const CfgNode* node) {
  if (!IsGrammarSymbol(node->label)) return false;
  for (unsigned j = 0; node->children && j < node->child_count; ++j) {
    if (!AllGrammarSymbols(node->children[j])) return false;
  }
  return true;
}

int RoundTrip(FILE* in, const std::string& source, int limit, bool adjacency,
              bool grammar_names = false) {
  std::vector<MarkovOptions> option_sets = {MarkovOptions{}, kEveryName};
  if (adjacency) option_sets.push_back(kAdjacency);
  CfgTree holder;
  holder.source = source;
  int trees = 0;
  testing::internal::CaptureStderr();
  for (read_ptb(in, &holder); holder.root && trees < limit; read_ptb(in, &holder)) {
    ++trees;
    if (grammar_names) ToGrammarNames(holder.root);
    const std::string original = Penn(holder.root);
    for (const MarkovOptions& options : option_sets) {
      CfgNode* binary = HeadMarkovBinarize(holder.root, options, trees);
      EXPECT_LE(MaxChildCount(binary), 2) << "tree " << trees << ": " << Penn(binary);
      if (grammar_names) {
        EXPECT_TRUE(AllGrammarSymbols(binary)) << Penn(binary);
      }
      UndoHeadMarkov(binary, options);
      EXPECT_EQ(Penn(binary), original) << "tree " << trees;
    }
    tfree();
  }
  testing::internal::GetCapturedStderr();
  return trees;
}

void RoundTripFile(const std::string& path, int limit, bool grammar_names = false) {
  FILE* in = std::fopen(path.c_str(), "r");
  if (!in) GTEST_SKIP() << path << " is not on this machine";
  EXPECT_EQ(RoundTrip(in, path, limit, true, grammar_names), limit);
  std::fclose(in);
}

TEST_F(HeadMarkovTest, RoundTripOfOddTrees) {
  std::string bank =
      "(S (NP) (VP (VBD left)))\n"                               // an empty constituent
      "(NN x)\n"                                                 // a tag alone
      "(S hello (NP (NN x)) (VP (VBD y) (PP (IN a) (NP))))\n"    // a word without a tag
      "(X (Y (Z (NN a) (NN b) (NN c) (NN d) (NN e) (NN f))))\n"  // categories off the table
      "(NP (NP (NN a)) (con and) (NP (NN b)))\n";                // a coordination
  FILE* in = fmemopen(bank.data(), bank.size(), "r");
  EXPECT_EQ(RoundTrip(in, "odd trees", 100, false), 5);
  std::fclose(in);
}

TEST_F(HeadMarkovTest, RoundTripOfTheExampleTreebank) {
  RoundTripFile(VARTOK_SOURCE_DIR "/examples/penn-sample.mrg", 300);
}

// Trees whose labels are grammar names (as the extraction prepares them) give names that
// gramcomp reads as symbols, the chain names included.
TEST_F(HeadMarkovTest, RoundTripOfGrammarNamedTrees) {
  RoundTripFile(VARTOK_SOURCE_DIR "/../shared/data/wsj-sample/train.mrg", 200, true);
}

TEST_F(HeadMarkovTest, RoundTripOfTheWsjSample) {
  RoundTripFile(VARTOK_SOURCE_DIR "/../shared/data/wsj-sample/train.mrg", 300);
}

}  // namespace
}  // namespace vartok::heads
