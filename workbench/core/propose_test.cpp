// The proposer on small corpora whose candidates and probabilities are
// counted by hand, through the scripted screen; every test ends with the
// statistics compared with a full recount.
#include "core/propose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/button.h"
#include "core/state.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

class ProposeTest : public TreeWindowTest {
 protected:
  // The candidates of a node: its tag and probability, in list order.
  struct Candidate {
    std::string tag;
    double prob;
  };
  static std::vector<Candidate> candidates(const ProposalNode* p) {
    std::vector<Candidate> out;
    for (const ProposalEntry* e = p->entries; e; e = e->next) {
      const char* t = e->tag()->label;
      out.push_back({t ? t : "(none)", e->prob});
    }
    return out;
  }
  static std::string tree_text(int i) { return bracketed(state.forest[std::size_t(i)].root); }
  // The selected nodes of tree i in pre-order, as their syntactic tags.
  static std::string selected(int i) {
    std::string out;
    do_with(state.forest[std::size_t(i)].root, [&](Node* n) {
      if (n->selected) out = std::string(n->syn_tag) + (out.empty() ? "" : " ") + out;
      return 1;
    });
    return out;
  }
};

// Two checked sentences of john and walks, one of mary; the last tree is to
// be proposed for. By hand: john gives x (1); walks gives y (2/3) and z
// (1/3). The contexts of x under S (position 1 of 2) are a and b, once each;
// y stands twice under S|a at position 2, z once under S|b. So S|a gets
// 1 * 1/2 * 2/3 * 2/2 = 1/3 and S|b gets 1 * 1/2 * 1/3 * 1/1 = 1/6.
constexpr const char* kSentences =
    "*((S|a N|x/john V|y/walks))\n"
    "*((S|b N|x/john V|z/walks))\n"
    "*((S|a N|x/mary V|y/walks))\n"
    "((S N/john V/walks))\n";

TEST_F(ProposeTest, CandidatesAndProbabilitiesFromTheParentContexts) {
  read_text(kSentences);
  auto tree = make_p_tree(state.forest[3].root);
  ProposalNode* s = tree->root;
  ProposalNode* john = s->first;
  ProposalNode* walks = john->next;
  ASSERT_EQ(candidates(john).size(), 1u);
  EXPECT_DOUBLE_EQ(candidates(john)[0].prob, 1.0);
  ASSERT_EQ(candidates(walks).size(), 2u);
  EXPECT_EQ(candidates(walks)[0].tag, "y");
  EXPECT_DOUBLE_EQ(candidates(walks)[0].prob, 2.0 / 3);
  EXPECT_DOUBLE_EQ(candidates(walks)[1].prob, 1.0 / 3);
  auto c = candidates(s);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].tag, "a");
  EXPECT_DOUBLE_EQ(c[0].prob, 1.0 / 3);
  EXPECT_EQ(c[1].tag, "b");
  EXPECT_DOUBLE_EQ(c[1].prob, 1.0 / 6);
  // The choice of each daughter is kept with the candidate.
  EXPECT_EQ(s->entries->next->dtrs[1]->lexlink->sem->label, std::string("z"));
  free_p_tree(tree);

  window_.current = 3;
  propose(&window_);
  EXPECT_EQ(tree_text(3), "(S|a N|x/john V|y/walks)");
  EXPECT_EQ(selected(3), "");
  EXPECT_TRUE(screen_.notices.empty());
  EXPECT_EQ(state.MODIFIED, 3);  // every node is edited
  EXPECT_EQ(screen_.repaints.back(), &window_);
}

TEST_F(ProposeTest, WithoutCheckedTreesEveryNodeIsNoMatchAndEveryInnerNodeSelected) {
  read_text("((S (NP DET|the/the N/dog) (VP V|bark/barks)))\n((S N/x))\n");
  propose(&window_);
  EXPECT_EQ(tree_text(0),
            "(S|NO_MATCH (NP|NO_MATCH DET|NO_MATCH/the N|NO_MATCH/dog) "
            "(VP|NO_MATCH V|NO_MATCH/barks))");
  EXPECT_EQ(selected(0), "S NP VP");
  EXPECT_EQ(proposer.prob_break, 1);
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "The annotation of the selected nodes\n\x1b\n\t\t\tcould not be inferred from their "
            "daughters");
  EXPECT_EQ(screen_.notices[0].notice.buttons, std::vector<std::string>{"Ok"});
  EXPECT_FALSE(screen_.notices[0].notice.beep);
}

TEST_F(ProposeTest, AWordsTagsByTheirShareOfItsCheckedOccurrences) {
  // w occurs three times in checked trees: under N with a, under N with b,
  // under V with c. The one-word tree N/w gets a and b at 1/3 each; the
  // earlier of the two in the word's list wins.
  struct Case {
    const char* corpus;
    const char* wins;
  } cases[] = {
      {"*((S|s N|a/w))\n*((S|s N|b/w))\n*((S|s V|c/w))\n((N/w))\n", "a"},
      {"*((S|s N|b/w))\n*((S|s N|a/w))\n*((S|s V|c/w))\n((N/w))\n", "b"},
  };
  for (const Case& k : cases) {
    reset_state();
    read_text(k.corpus);
    auto tree = make_p_tree(state.forest[3].root);
    auto c = candidates(tree->root);
    ASSERT_EQ(c.size(), 2u) << k.corpus;
    EXPECT_DOUBLE_EQ(c[0].prob, 1.0 / 3);
    EXPECT_DOUBLE_EQ(c[1].prob, 1.0 / 3);
    free_p_tree(tree);
    batch_propose(3);
    EXPECT_EQ(tree_text(3), std::string("N|") + k.wins + "/w") << k.corpus;
    expect_tables_exact(k.corpus);
  }
}

TEST_F(ProposeTest, ACheckedTreeIsUncheckedAndNoLongerCountsItself) {
  read_text("*((S|s N|n/w))\n((S N/v))\n");
  propose(&window_);
  EXPECT_FALSE(state.forest[0].checked);
  EXPECT_EQ(tree_text(0), "(S|NO_MATCH N|NO_MATCH/w)");
  EXPECT_EQ(selected(0), "S");
  EXPECT_EQ(state.MODIFIED, 2);
}

TEST_F(ProposeTest, ADaughterWithoutCandidatesGetsNoMatchAndIsSelected) {
  read_text(
      "*((S|a N|x/john V|y/walks))\n"
      "((S N/john (VP V/unknown)))\n");
  batch_propose(1);
  EXPECT_EQ(tree_text(1), "(S|a N|x/john (VP|NO_MATCH V|NO_MATCH/unknown))");
  EXPECT_EQ(selected(1), "VP");
  EXPECT_EQ(proposer.prob_break, 1);
}

TEST_F(ProposeTest, ProposingTwiceGivesTheSameTags) {
  read_text(kSentences);
  window_.current = 3;
  propose(&window_);
  const std::string first = tree_text(3);
  propose(&window_);
  EXPECT_EQ(tree_text(3), first);
}

TEST_F(ProposeTest, ATagIsMadeOncePerNode) {
  // john has two tags, both seen under S|a at position 1: S|a is made once,
  // with one candidate per choice of john (x1, x2) and walks (y).
  read_text(
      "*((S|a N|x1/john V|y/walks))\n"
      "*((S|a N|x2/john V|y/walks))\n"
      "((S N/john V/walks))\n");
  auto tree = make_p_tree(state.forest[2].root);
  auto c = candidates(tree->root);
  ASSERT_EQ(c.size(), 2u);
  // x1: 1/2 * 1/1, y: 1 * 2/2.
  EXPECT_DOUBLE_EQ(c[0].prob, 0.5);
  EXPECT_EQ(tree->root->entries->dtrs[0]->lexlink->sem->label, std::string("x1"));
  EXPECT_EQ(tree->root->entries->next->dtrs[0]->lexlink->sem->label, std::string("x2"));
}

TEST_F(ProposeTest, ANodeOfMoreThanSixteenDaughters) {
  std::string checked = "*((S|s", unchecked = "((S";
  for (int i = 1; i <= 20; ++i) {
    checked += " N|t" + std::to_string(i) + "/w" + std::to_string(i);
    unchecked += " N/w" + std::to_string(i);
  }
  read_text(checked + "))\n" + unchecked + "))\n");
  batch_propose(1);
  EXPECT_EQ(tree_text(1), bracketed(state.forest[0].root));
  EXPECT_EQ(selected(1), "");
}

TEST_F(ProposeTest, TheSelectionOfADaughterIsCutBackToItsBest) {
  // u1..uK each once under X|s, X|r1 and X|r2; v twice under X|s. For S = s
  // the word's candidates are selected in its list order, u1..uK (3 each)
  // before v (2), and v's factor 2/W beats every u's 1/W. With K = 254 v is
  // the 255th selected and wins; with K = 255 it is the 256th: the
  // selection is sorted by probability, v (the least probable) is cut, and
  // the first candidate, u1 under the first tag of its contexts, wins.
  for (int k : {254, 255}) {
    reset_state();
    std::string corpus;
    for (int i = 1; i <= k; ++i)
      for (const char* tag : {"s", "r1", "r2"})
        corpus += std::string("*((X|") + tag + " N|u" + std::to_string(i) + "/w))\n";
    corpus += "*((X|s N|v/w))\n*((X|s N|v/w))\n((X N/w))\n";
    read_text(corpus);
    const int last = state.amount - 1;
    batch_propose(last);
    EXPECT_EQ(tree_text(last), k == 254 ? "(X|s N|v/w)" : "(X|s N|u1/w)") << k;
    expect_tables_exact(std::to_string(k));
  }
}

TEST_F(ProposeTest, ANodeOfTooManyCombinationsTakesTheTagsOfItsCategory) {
  read_text(kSentences);
  set_max_candidates(1);  // S|a fits, S|b would make a second
  batch_propose(3);
  // S's own tags: a twice, b once in checked trees.
  EXPECT_EQ(tree_text(3), "(S|a N|x/john V|y/walks)");
  EXPECT_EQ(selected(3), "S");
}

}  // namespace
}  // namespace arbora
