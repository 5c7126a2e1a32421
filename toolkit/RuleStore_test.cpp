/*
 * Runs the rule store, the symbol trees and the number tokens against exact expected text. The
 * rule test builds two small trees, numbers them, feeds their nodes to UpdateRules and compares
 * what ShowRules writes. The other tests check who owns a rejected name and how values that are
 * not finite are written.
 */
#include "RuleStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Freeing.h"
#include "Primitives.h"
#include "Probab.h"
#include "Update.h"
#include "test_support.h"

namespace vartok {
namespace {

// The rule store is one static object, so rules left by one test would show in the counts of the
// next.
class RuleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(RuleStoreTest, RulesKeepTheirRecordsInArrivalOrder) {
  SubtreeNode* a = test::Subtree("S(NP(john_) VP)");
  SubtreeNode* b = test::Subtree("S(NP VP(V(walks_)))");
  InitCodes(a);
  InitCodes(b);
  // UpdateRules copies the codes a node holds at the time of the call, so the two numbering steps
  // must run on the node first.
  for (SubtreeNode* root : {a, b}) {
    MapOnRoots(root, [](SubtreeNode* node) {
      UpdateChC(node);
      UpdateOTS(node);
      UpdateRules(node);
    });
  }
  EXPECT_EQ(NumOfStoredRules(), 4);    // S NP VP, NP john_, VP V, V walks_
  EXPECT_EQ(NumOfStoredRecords(), 5);  // the sites NP and VP form none
  test::TraceCapture trace;
  ShowRules();
  // "S NP VP" occurs in both trees and so has two records, the first tree's in front. They end in
  // 2 where VP is the site and in 1 where NP is.
  EXPECT_EQ(trace.Text(),
            "S NP VP [0 1 2, 1 1 1] ;\n"
            "NP john_ [0 2 0] ;\n"
            "VP V [1 3 0] ;\n"
            "V walks_ [1 6 0] ;\n");
  FreeRPtr(a);
  FreeRPtr(b);
}

TEST_F(RuleStoreTest, SearchTreesKeepEachNameOnceInOrderOfEntry) {
  SymbolTree* tree = nullptr;
  std::vector<char*> rejected;
  for (const char* name : {"S", "NP", "S", "VP", "NP"}) {
    char* copy = NewStringOf(name);
    // The odd starting value shows that EnterTree sets the flag in both cases. The second "S" and
    // the second "NP" are refused and remain the caller's to free.
    int flag = 7;
    tree = EnterTree(copy, tree, &flag);
    if (!flag) rejected.push_back(copy);
  }
  std::string order;
  TreeMap(tree, [&](const char* name) { order += std::string(name) + " "; });
  EXPECT_EQ(order, "S NP VP ");
  EXPECT_EQ(rejected.size(), 2u);
  EXPECT_EQ(SymbolTreeSize(tree), 3);
  for (char* copy : rejected) std::free(copy);
  FreeSymbolTree(tree);
  EXPECT_EQ(SymbolTreeSize(nullptr), 0);
}

TEST_F(RuleStoreTest, ProbabilitiesAreNumberTokensOfTheGrammarText) {
  struct Case {
    double prob;
    const char* token;
  } cases[] = {{std::log10(0.25), "-0.602060"},
               {0.0, "0.000000"},
               {-12.5, "-12.500000"},
               {ZERO_PROB, "-2.2250738585072014e-308"},
               {-std::numeric_limits<double>::infinity(), "-2.2250738585072014e-308"},
               {std::numeric_limits<double>::quiet_NaN(), "-2.2250738585072014e-308"}};
  for (const Case& c : cases) EXPECT_EQ(ProbabilityToken(c.prob), c.token) << c.prob;
  test::TraceCapture trace;
  PRBLOGof(-1.0);
  EXPECT_EQ(trace.Text(), "-1.000000 ");
}

}  // namespace
}  // namespace vartok
