// The proposer on small corpora whose candidates and probabilities are
// counted by hand, through the scripted screen; every test ends with the
// statistics compared with a full recount.
#include "core/propose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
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

TEST_F(ProposeTest, ANodeKeepsTheFirstMostProbableCandidateOfEachTag) {
  // john has x1 twice under S|a, x2 once under S|a and once under S|b, x3
  // once under S|b. S|a is tried once (for x1, not again for x2) and keeps
  // its combination with x1 (2/5 * 2/2 against x2's 2/5 * 1/2); for S|b x2
  // (2/5 * 1/2) and x3 (1/5 * 1/1) tie and the first, x2, is kept.
  read_text(
      "*((S|a N|x1/john V|y/walks))\n"
      "*((S|a N|x1/john V|y/walks))\n"
      "*((S|a N|x2/john V|y/walks))\n"
      "*((S|b N|x3/john V|y/walks))\n"
      "*((S|b N|x2/john V|y/walks))\n"
      "((S N/john V/walks))\n");
  auto tree = make_p_tree(state.forest[5].root);
  auto c = candidates(tree->root);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].tag, "a");
  // x1: 2/5 * 2/2; y: 5/5 * 3/5 (three of its five contexts are S|a).
  EXPECT_DOUBLE_EQ(c[0].prob, 0.4 * 0.6);
  EXPECT_EQ(tree->root->entries->dtrs[0]->lexlink->sem->label, std::string("x1"));
  EXPECT_EQ(c[1].tag, "b");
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

// ---- Against the literal computation ----------------------------------------------

// The proposal computed literally: every candidate of every node is kept,
// for every candidate of the first daughter and every usable context, with
// every combination of the daughters' selections in odometer order; the
// root's list sorted. Its tags (and the nodes it selects) are what
// batch_propose must write. `cut` tells whether some selection reached the
// cut, and `too_big` whether some node had more than `limit` candidates
// (the case is then skipped).
class LiteralProposal {
 public:
  struct Entry {
    LabelLink* link = nullptr;
    LexLink* lexlink = nullptr;
    std::vector<int> dtrs;  // index into each daughter's entries, -1: none
    double prob = 0;
    LabelEntry* tag() const { return lexlink ? lexlink->sem : link->other; }
  };
  struct PNode {
    Node* node;
    LabelEntry* category;
    LexEntry* word = nullptr;
    std::vector<PNode> kids;
    std::vector<Entry> entries;
  };
  bool cut = false;
  bool too_big = false;
  std::vector<std::pair<std::string, bool>> result;  // per node in pre-order: tag, selected

  explicit LiteralProposal(Node* root, std::size_t limit = 20000) : limit_(limit) {
    PNode p = make(root);
    fill(p);
    if (too_big) return;
    std::stable_sort(p.entries.begin(), p.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.prob > b.prob; });
    std::vector<std::pair<Node*, std::pair<std::string, bool>>> out;
    put(p, p.entries.empty() ? nullptr : &p.entries[0], out);
    // Pre-order of the tree.
    std::vector<Node*> order;
    collect(root, order);
    for (Node* n : order)
      for (auto& [node, r] : out)
        if (node == n) result.push_back(r);
  }

 private:
  static void collect(Node* n, std::vector<Node*>& order) {
    order.push_back(n);
    for (Node* d = n->first_dtr; d; d = d->next_sister) collect(d, order);
  }

  PNode make(Node* n) {
    PNode p{n, search(n->syn_tag, n->lex_item ? TERM : NONTERM, true), nullptr, {}, {}};
    if (n->lex_item) p.word = searchlex(n->lex_item, true);
    for (Node* d = n->first_dtr; d; d = d->next_sister) p.kids.push_back(make(d));
    return p;
  }

  static const ParentEntry* contexts(const Entry& e) {
    return e.lexlink ? e.lexlink->parents : e.link->parents;
  }

  void nodtrs(PNode& p) {
    const int n = static_cast<int>(p.kids.size());
    for (LabelLink* l = p.category->links; l; l = l->next) {
      if (l->checked_count <= 0) continue;
      bool occurs = n == 0;
      for (int i = 0; i < n && !occurs; ++i)
        for (LabelLink* dl = p.kids[i].category->links; dl && !occurs; dl = dl->next)
          for (ParentEntry* e = dl->parents; e && !occurs; e = e->next)
            occurs = e->parent_sem == l->other && e->parent_syn == p.category &&
                     e->dtr_nr == i + 1 && e->nr_of_dtrs == n && e->checked_count > 0;
      if (occurs)
        p.entries.push_back({l, nullptr, {}, double(l->checked_count) / p.category->checked_count});
    }
  }

  void fill(PNode& p) {
    for (PNode& k : p.kids) fill(k);
    if (too_big) return;
    if (p.kids.empty() && p.word) {
      for (LexLink* l = p.word->lexlinks; l; l = l->next)
        if (l->syn == p.category && l->checked_count > 0)
          p.entries.push_back({nullptr, l, {}, double(l->checked_count) / p.word->checked_count});
      return;
    }
    if (p.kids.empty()) return nodtrs(p);
    const int n = static_cast<int>(p.kids.size());
    int k = 0;
    while (k < n && p.kids[k].entries.empty()) ++k;
    if (k < n) {
      for (const Entry& q : p.kids[k].entries)
        for (const ParentEntry* e = contexts(q); e; e = e->next) {
          if (e->parent_syn != p.category || e->dtr_nr != k + 1 || e->nr_of_dtrs != n ||
              e->checked_count <= 0 || !search_link(p.category, e->parent_sem))
            continue;
          combine(p, e->parent_sem);
          if (too_big) return;
        }
    }
    if (p.entries.empty()) nodtrs(p);
  }

  struct Sel {
    int index;
    double factor;
  };

  void combine(PNode& p, LabelEntry* s) {
    const int n = static_cast<int>(p.kids.size());
    std::vector<std::vector<Sel>> sel(n);
    for (int i = 0; i < n; ++i) {
      const std::vector<Entry>& ds = p.kids[i].entries;
      if (ds.empty()) continue;
      for (int j = 0; j < int(ds.size()); ++j) {
        int total = 0, cnt = 0;
        for (const ParentEntry* e = contexts(ds[j]); e; e = e->next)
          if (e->parent_syn == p.category && e->dtr_nr == i + 1 && e->nr_of_dtrs == n) {
            total += e->checked_count;
            if (e->parent_sem == s && e->checked_count > 0) cnt = e->checked_count;
          }
        if (cnt == 0) continue;
        sel[i].push_back({j, ds[j].prob * cnt / total});
        if (sel[i].size() == 256) {
          cut = true;
          std::stable_sort(sel[i].begin(), sel[i].end(), [&](const Sel& a, const Sel& b) {
            return ds[a.index].prob > ds[b.index].prob;
          });
          sel[i].resize(249);
        }
      }
      if (sel[i].empty()) return;
    }
    std::vector<std::size_t> odometer(n, 0);
    while (true) {
      Entry e{search_link(p.category, s), nullptr, std::vector<int>(n, -1), 1.0};
      for (int i = 0; i < n; ++i)
        if (!sel[i].empty()) {
          e.dtrs[i] = sel[i][odometer[i]].index;
          e.prob *= sel[i][odometer[i]].factor;
        }
      p.entries.push_back(e);
      if (p.entries.size() > limit_) {
        too_big = true;
        return;
      }
      int i = 0;
      for (; i < n; ++i) {
        if (sel[i].empty()) continue;
        if (++odometer[i] < sel[i].size()) break;
        odometer[i] = 0;
      }
      if (i == n) return;
    }
  }

  void put(PNode& p, const Entry* e,
           std::vector<std::pair<Node*, std::pair<std::string, bool>>>& out) {
    const char* tag = e ? e->tag()->label : NO_MATCH;
    out.push_back({p.node, {tag ? tag : "", false}});
    std::size_t mine = out.size() - 1;
    if (e && !e->dtrs.empty()) {
      for (std::size_t i = 0; i < p.kids.size(); ++i)
        put(p.kids[i], e->dtrs[i] < 0 ? nullptr : &p.kids[i].entries[e->dtrs[i]], out);
    } else if (!p.kids.empty()) {
      out[mine].second.second = true;
      for (PNode& k : p.kids) {
        std::stable_sort(k.entries.begin(), k.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.prob > b.prob; });
        put(k, k.entries.empty() ? nullptr : &k.entries[0], out);
      }
    }
  }

  std::size_t limit_;
};

// A small random grammar's treebank: a few categories, words and tags, so
// that tags are shared, contexts repeat and daughters lack candidates.
std::string random_corpus(std::uint32_t seed, int checked, int unchecked) {
  std::uint32_t x = seed * 2654435761u + 1;
  auto below = [&x](int n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<int>(x % static_cast<std::uint32_t>(n));
  };
  const char* phrases[] = {"S", "NP", "VP", "PP"};
  const char* parts[] = {"N", "V", "DET", "P"};
  const char* formulas[] = {"d1", "d2", "f(d1,d2)", "g(d2)", "and(d1,d2,d3)"};
  std::function<std::string(int, bool)> node = [&](int depth, bool tagged) -> std::string {
    std::string tag;
    if (depth >= 3 || below(3) == 0) {
      const int p = below(4);
      if (tagged || below(2)) tag = "|t" + std::to_string(below(3));
      return std::string(parts[p]) + tag + "/w" + std::to_string(p) + std::to_string(below(4));
    }
    if (tagged || below(2)) tag = std::string("|") + formulas[below(5)];
    std::string out = std::string("(") + phrases[below(4)] + tag;
    const int n = 1 + below(3);
    for (int i = 0; i < n; ++i) out += " " + node(depth + 1, tagged);
    return out + ")";
  };
  std::string text;
  for (int i = 0; i < checked; ++i) text += "*(" + node(0, true) + ")\n";
  for (int i = 0; i < unchecked; ++i) text += "(" + node(0, false) + ")\n";
  return text;
}

TEST_F(ProposeTest, WritesWhatTheLiteralComputationWrites) {
  int compared = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    reset_state();
    read_text(random_corpus(seed, 40, 8));
    for (int t = 40; t < state.amount; ++t) {
      LiteralProposal literal(state.forest[t].root);
      if (literal.too_big || literal.cut) continue;
      batch_propose(t);
      std::vector<Node*> order;
      std::function<void(Node*)> preorder = [&](Node* n) {
        order.push_back(n);
        for (Node* d = n->first_dtr; d; d = d->next_sister) preorder(d);
      };
      preorder(state.forest[t].root);
      ASSERT_EQ(order.size(), literal.result.size());
      for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->sem_tag ? order[i]->sem_tag : "", literal.result[i].first)
            << "seed " << seed << ", tree " << t << ", node " << i << ": " << tree_text(t);
        EXPECT_EQ(order[i]->selected, literal.result[i].second)
            << "seed " << seed << ", tree " << t << ", node " << i;
      }
      ++compared;
    }
    expect_tables_exact("seed " + std::to_string(seed));
  }
  EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace arbora
