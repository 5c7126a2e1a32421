// The derivation forest and the recall-rate disambiguation against a brute-force
// enumeration of the derivations of a small DOP grammar, written by hand as its
// elementary trees:
//
//   s0  sss -> [T]                     s7  A -> a         s8  B -> b      s9  C -> c
//   s1  T -> [S]                 0.6   s2  T -> (S -> [X] [C])                  0.4
//   s3  S -> [X] [C]             0.3   s4  S -> [A] [Y]                         0.3
//   s10 S -> (X -> [A] [B]) [C]  0.2   s12 S -> [A] (Y -> (B -> b) [C])         0.2
//   s5  X -> [A] [B]             0.7   s11 X -> (A -> a) [B]                    0.3
//   s6  Y -> [B] [C]             1.0
// ([N] a substitution site).  For "a b c": P(S -> X C parse) = 0.6 x 0.5 + 0.4 = 0.7,
// P(S -> A Y parse) = 0.6 x 0.5 = 0.3, the sentence probability 1.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DERFOREST.h"
#include "InsideOutside.h"
#include "ParseForest.h"
#include "Probab.h"
#include "SetsHashed.h"
#include "ShowItem.h"
#include "chart/ChartArena.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

constexpr const char* kDopGrammar = R"(sss T S X Y A B C ;
a_ b_ c_ ;
sss T [0 1 1] ;
T S [1 1 1, 2 1 0] ;
S X C [3 1 3, 10 1 2, 2 2 3] ;
S A Y [4 1 3, 12 1 1] ;
X A B [5 1 3, 11 1 2, 10 2 3] ;
Y B C [6 1 3, 12 3 2] ;
A a_ [7 1 0, 11 2 0] ;
B b_ [8 1 0, 12 6 0] ;
C c_ [9 1 0] ;
##
0.0 -0.2218487496163564 -0.3979400086720376 -0.5228787452803376 -0.5228787452803376
-0.1549019599857432 0.0 0.0 0.0 0.0 -0.6989700043360188 -0.5228787452803376
-0.6989700043360188
)";

// ---- The brute force: the elementary trees node by node, independent of the grammar
// tables.  A node has a label and up to two children, each a site, an inner node (own
// code 2k, 2k+1) or a word.
struct TNode {
  std::string label;
  std::vector<std::string> kids;  // labels (words for a preterminal)
  std::vector<bool> site;
  bool lexical = false;
};

struct Dop {
  std::map<std::pair<int, int>, TNode> nodes;
  std::map<std::string, std::vector<int>> roots;  // subtrees by root label
  std::map<int, double> prob;                     // linear
  std::vector<std::string> words;

  void Add(int s, int own, const std::string& label, std::vector<std::string> kids,
           std::vector<bool> site, bool lexical = false) {
    nodes[{s, own}] = TNode{label, std::move(kids), std::move(site), lexical};
    if (own == 1) roots[label].push_back(s);
  }
};

Dop ToyDop() {
  Dop d;
  d.Add(0, 1, "sss", {"T"}, {true});
  d.Add(1, 1, "T", {"S"}, {true});
  d.Add(2, 1, "T", {"S"}, {false});
  d.Add(2, 2, "S", {"X", "C"}, {true, true});
  d.Add(3, 1, "S", {"X", "C"}, {true, true});
  d.Add(4, 1, "S", {"A", "Y"}, {true, true});
  d.Add(5, 1, "X", {"A", "B"}, {true, true});
  d.Add(6, 1, "Y", {"B", "C"}, {true, true});
  d.Add(7, 1, "A", {"a_"}, {false}, true);
  d.Add(8, 1, "B", {"b_"}, {false}, true);
  d.Add(9, 1, "C", {"c_"}, {false}, true);
  d.Add(10, 1, "S", {"X", "C"}, {false, true});
  d.Add(10, 2, "X", {"A", "B"}, {true, true});
  d.Add(11, 1, "X", {"A", "B"}, {false, true});
  d.Add(11, 2, "A", {"a_"}, {false}, true);
  d.Add(12, 1, "S", {"A", "Y"}, {true, false});
  d.Add(12, 3, "Y", {"B", "C"}, {false, true});
  d.Add(12, 6, "B", {"b_"}, {false}, true);
  d.prob = {{0, 1.0}, {1, 0.6}, {2, 0.4}, {3, 0.3},  {4, 0.3},  {5, 0.7}, {6, 1.0},
            {7, 1.0}, {8, 1.0}, {9, 1.0}, {10, 0.2}, {11, 0.3}, {12, 0.2}};
  return d;
}

// One derivation: its probability and the constituents it uses ("LHS RHS... i j").
struct Derivation {
  double p;
  std::multiset<std::string> items;
};
using Derivations = std::vector<Derivation>;

Derivations Cross(const Derivations& a, const Derivations& b) {
  Derivations out;
  for (const auto& x : a) {
    for (const auto& y : b) {
      Derivation d{x.p * y.p, x.items};
      d.items.insert(y.items.begin(), y.items.end());
      out.push_back(d);
    }
  }
  return out;
}

Derivations Node(const Dop& d, int s, int own, int i, int j);

// The derivations of a substitution site X over (i, j): every subtree rooted X.
Derivations Site(const Dop& d, const std::string& x, int i, int j) {
  Derivations out;
  auto at = d.roots.find(x);
  if (at == d.roots.end()) return out;
  for (int s : at->second) {
    for (Derivation r : Node(d, s, 1, i, j)) {
      r.p *= d.prob.at(s);
      out.push_back(r);
    }
  }
  return out;
}

Derivations Child(const Dop& d, int s, int own, int side, int i, int j) {
  const TNode& n = d.nodes.at({s, own});
  return n.site[side] ? Site(d, n.kids[side], i, j) : Node(d, s, 2 * own + side, i, j);
}

// The derivations of the fragment below node (s, own) over (i, j), without P(s).
Derivations Node(const Dop& d, int s, int own, int i, int j) {
  const TNode& n = d.nodes.at({s, own});
  std::string key = n.label;
  for (const auto& k : n.kids) key += " " + k;
  key += " " + std::to_string(i) + " " + std::to_string(j);
  Derivations out;
  if (n.lexical) {
    if (j == i + 1 && d.words[i] == n.kids[0]) out.push_back({1.0, {}});
  } else if (n.kids.size() == 1) {
    out = Child(d, s, own, 0, i, j);
  } else {
    for (int k = i + 1; k < j; ++k) {
      Derivations c = Cross(Child(d, s, own, 0, i, k), Child(d, s, own, 1, k, j));
      out.insert(out.end(), c.begin(), c.end());
    }
  }
  for (auto& r : out) r.items.insert(key);
  return out;
}

double Sum(const Derivations& ds) {
  double s = 0;
  for (const auto& d : ds) s += d.p;
  return s;
}

double Max(const Derivations& ds) {
  double m = 0;
  for (const auto& d : ds) m = std::max(m, d.p);
  return m;
}

double Lin(double p) {
  return IsZeroProb(p) ? 0.0 : POWER(p);
}

std::string ItemKey(const Item* item) {
  std::string key = PartOfItem(item, 0);
  key += std::string(" ") + PartOfItem(item, 1);
  if (item->kind == kBinaryRule) key += std::string(" ") + PartOfItem(item, 2);
  return key + " " + std::to_string(item->start) + " " + std::to_string(item->end);
}

class ForestTest : public test::GrammarFixture {
 protected:
  ForestTest() : GrammarFixture(kDopGrammar) {}
  void TearDown() override {
    ResetInsideOutside();
    ResetDerForestState();
    test::GrammarFixture::TearDown();
  }

  // Parses, marks the complete parses, builds the forest; the start items.
  // Without a complete parse every item of the chart keeps its forest.
  PList Build(const std::string& sentence, int fast = 1) {
    ForestFastPath = fast;
    table_ = test::ParseWords(sentence);
    EXPECT_NE(table_, nullptr);
    n_ = core._sen_length;
    forest_ = GenParF(table_, n_);
    if (!ParForestEmpty(forest_)) FreeUnvalidItems(table_, n_);
    Duo counters{0, 0};
    CompDFTable(table_, n_, &counters);
    return forest_->StartItems;
  }
  void ForItems(const std::function<void(Item*)>& fn) {
    MapOnTableEntries(table_, n_, [&](int, int, Entry** cell) {
      if (*cell) SetsMap(*cell, fn);
    });
  }
  ~ForestTest() override {
    if (forest_) FreeParForest(forest_);
  }

  ChartTable* table_ = nullptr;
  ParForest* forest_ = nullptr;
  int n_ = 0;
};

// MPD and inside of every record of every item (ended items and first-child stages)
// equal the brute force; every node with a derivation has a valid record.
TEST_F(ForestTest, EveryRecordEqualsTheBruteForce) {
  for (const char* sentence : {"a_ b_ c_", "a_ b_", "b_ c_"}) {
    for (int mode : {0, 1, 2}) {  // shapes, records, records reduced to the valid ones
      SCOPED_TRACE(std::string(sentence) + " mode " + std::to_string(mode));
      core.RedDerForest = mode == 2;
      Build(sentence, mode == 0);
      Dop d = ToyDop();
      d.words.clear();
      for (Word* w = core.S; w; w = w->next) d.words.push_back(w->text);
      int records = 0;
      ForItems([&](Item* item) {
        ASSERT_NE(item->forest, nullptr) << ItemKey(item);
        R_Apps* apps = R_AppsOf(item->RuleNum, item->kind);
        for (int c = 1; c <= 2; ++c) {
          int count = c == 1 ? apps->RootsNum : apps->OthersNum;
          for (int k = 0; k < count; ++k) {
            const NodeRecord& node = (c == 1 ? apps->Roots : apps->Others)[k];
            Derivations ds = item->dot == 2 && item->kind == kBinaryRule
                                 ? Child(d, node.subtree, node.own, 0, item->start, item->end)
                                 : Node(d, node.subtree, node.own, item->start, item->end);
            double own = item->dot == 3 || item->kind != kBinaryRule
                             ? (node.own == 1 ? d.prob.at(node.subtree) : 1.0)
                             : 1.0;
            double inside = RecordInside(item, c, k);
            bool valid = !IsZeroProb(inside);
            EXPECT_EQ(valid, Sum(ds) > 0)
                << ItemKey(item) << " node " << node.subtree << "," << node.own;
            if (!valid) continue;
            EXPECT_NEAR(Lin(inside), own * Sum(ds), 1e-12) << ItemKey(item);
            EXPECT_NEAR(Lin(RecordMPD(item, c, k)), own * Max(ds), 1e-12) << ItemKey(item);
            ++records;
          }
        }
      });
      EXPECT_GT(records, 0);
      FreeParForest(forest_);
      forest_ = nullptr;
      ReleaseChartMemory();
    }
  }
}

// Outside x inside of every ended item is the probability of the derivations that use
// it; its recall rate that divided by the sentence probability; summed over a span's
// items, the sentence probability times the span's expected number of constituents.
TEST_F(ForestTest, OutsideTimesInsideIsTheMassOfTheDerivationsThroughAnItem) {
  for (int fast : {1, 0}) {
    SCOPED_TRACE(fast ? "fast" : "literal");
    PList start = Build("a_ b_ c_", fast);
    Dop d = ToyDop();
    d.words = {"a_", "b_", "c_"};
    Derivations all = Site(d, "sss", 0, 3);
    ASSERT_NEAR(Sum(all), 1.0, 1e-12);
    ComputeOutsidePerItem(table_, start, n_);
    EXPECT_NEAR(Lin(SentenceProbability()), Sum(all), 1e-12);
    std::map<std::pair<int, int>, double> span_io, span_expected;
    ForItems([&](Item* item) {
      if (IsEnded_Item(item) != 1) return;
      std::string key = ItemKey(item);
      double through = 0;
      for (const auto& der : all) through += der.items.count(key) ? der.p : 0.0;
      EXPECT_NEAR(Lin(InsideXOutsideOfItem(item)), through, 1e-12) << key;
      EXPECT_NEAR(Lin(item->prob[0]), through / Sum(all), 1e-12) << key;
      span_io[{item->start, item->end}] += Lin(InsideXOutsideOfItem(item));
      for (const auto& der : all)
        span_expected[{item->start, item->end}] += der.items.count(key) * der.p;
    });
    for (const auto& [span, io] : span_io) EXPECT_NEAR(io, span_expected[span], 1e-12);
    // By hand: X over (0, 2) is in the S -> X C parse only.
    EXPECT_NEAR((span_io[{0, 2}]), 0.7, 1e-12);
    EXPECT_NEAR((span_io[{1, 3}]), 0.3, 1e-12);
    FreeParForest(forest_);
    forest_ = nullptr;
    ReleaseChartMemory();
  }
}

// The chosen tree, its recall rate (hand count: three words 1 each, X 0.7, S 0.7, the
// chain T over S counts its span once as the mean of 0.7 and 1, the sss top nothing:
// 4.55) and the lines of the run.
TEST_F(ForestTest, MaximalGlobalRecallChoosesTheTreeAndCountsUnaryChainsOnce) {
  PList start = Build("a_ b_ c_");
  test::TraceCapture trace;
  testing::internal::CaptureStderr();
  MaxGlobalRecallRate(table_, start, n_);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(trace.Text(), "(sss,[(T,[(S,[(X,[(A,[(a_,[])]),(B,[(b_,[])])]),(C,[(c_,[])])])])]).\n");
  EXPECT_NE(err.find("Sentence Probability 1.000000e+00\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Recall rate: 4.550000e+00\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Sum of recall rate for (2, 3) = 1.000000e+00 \n"), std::string::npos);
  EXPECT_EQ(BracketedTreeText(ChosenTreeOf(ChosenStartItem())) + ".\n", trace.Text());
}

// Blending: lambda 1 keeps each item's own rate; lambda 0.5 mixes in the left side's and
// the parent-child sums of the span: S -> X C gets 0.5 x 0.7 + 0.25 x (0.7 + 0.3) +
// 0.25 x mean(0.7, 0.7) = 0.775.  The "sss" top gets nothing.
TEST_F(ForestTest, BlendingWithLambda) {
  for (double lambda : {1.0, 0.5}) {
    PList start = Build("a_ b_ c_");
    ComputeOutsidePerItem(table_, start, n_);
    _Lambda_LRR = lambda;
    UpdateRecallRatePerNonT(ENTRY_Of(table_, 0, 3));
    std::map<std::string, double> rate;
    SetsMapEnded(*ENTRY_Of(table_, 0, 3),
                 [&](Item* item) { rate[ItemKey(item)] = Lin(item->prob[0]); });
    EXPECT_NEAR(rate["S X C 0 3"], lambda == 1.0 ? 0.7 : 0.775, 1e-12);
    EXPECT_NEAR(rate["T S 0 3"], 1.0, 1e-12);  // alone with its left side and its pair
    EXPECT_EQ(rate["sss T 0 3"], 0.0);
    FreeParForest(forest_);
    forest_ = nullptr;
    ReleaseChartMemory();
  }
}

// The searches: a record by node index, a node by its codes; a node dropped by the
// reduction of a forest answers through its position map as invalid.
TEST_F(ForestTest, SearchesAndReducedForests) {
  const NodeRecord nodes[] = {{3, 1, 0}, {5, 2, 1}, {5, 7, 0}, {9, 1, 3}};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(BFINDCode(nodes, 4, &nodes[k]), k);
  const NodeRecord absent{5, 3, 0};
  EXPECT_EQ(BFINDCode(nodes, 4, &absent), -1);

  // Reduced forests: only valid records, the position maps follow.
  core.RedDerForest = 1;
  Build("a_ b_ c_", 0);
  ForItems([&](Item* item) {
    ICPtr* f = item->forest;
    EXPECT_EQ(NumOfValids(f->RootValid, f->RootsNum), f->RootsNum);
    for (int k = 0; k < f->RuleRootsNum; ++k) {
      int r = -1;
      if (!IsValidCodeN(f, k, 1, &r)) continue;
      EXPECT_EQ(BFIND(f->Roots, f->RootsNum, k), &f->Roots[r]);
    }
    EXPECT_EQ(BFIND(f->Roots, f->RootsNum, f->RuleRootsNum), nullptr);
  });
}

// No start item: the blend line on fpOUT and exit code 6.
TEST_F(ForestTest, NoStartItemEndsWithExitCode6) {
  Build("a_ b_");
  EXPECT_EXIT(
      {
        test::OnlyStdoutVisible();
        MaxGlobalRecallRate(table_, nullptr, n_);
      },
      testing::ExitedWithCode(6), "");
}

}  // namespace
}  // namespace vartok
