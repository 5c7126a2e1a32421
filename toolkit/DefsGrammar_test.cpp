/*
 * Checks the grammar lookups, rule searches, visitors and sentence tagging against one small
 * grammar whose codes and rule numbers are written out beside its text. Most tests share a fixture
 * that loads this grammar; the last one builds its own, without the unknown-word terminal.
 * Expected values are literal codes, so a change to the grammar text shifts numbers across many
 * tests. Flags in core are cleared by hand wherever a test reads them.
 */
#include "DefsGrammar.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

using test::TestGrammar;

// Nonterminal codes by name: NP 0, S 1, S-SBJ 2, VP 3; terminals: john_ 0, runs_ 1,
// xxxunknown_ 2.  Rules by kind, in text order:
//   terminal 0 NP john_, 1 VP runs_, 2 NP xxxunknown_, 3 NP runs_
//   unary    0 S VP, 1 S-SBJ NP, 2 S NP
//   binary   0 S NP VP, 1 S S-SBJ VP, 2 S NP S
//   epsilon  0 VP, 1 NP, 2 VP
const char* const kGrammar = R"(S NP VP S-SBJ ;
john_ runs_ xxxunknown_ ;
S NP VP ; NP john_ ; VP runs_ ; S VP ; S-SBJ NP ; S S-SBJ VP ; VP ; NP ;
NP xxxunknown_ ; S NP S ; S NP ; NP runs_ ; VP ;
#)";

// Hands the grammar text to the base fixture, so each test below starts with these tables as the
// active grammar.
class DefsGrammarTest : public test::GrammarFixture {
 protected:
  DefsGrammarTest() : GrammarFixture(kGrammar) {}
};

TEST_F(DefsGrammarTest, NamesAndCodesBothWays) {
  EXPECT_STREQ(Name(-1), "---");
  EXPECT_STREQ(TName(-1), "---");
  EXPECT_STREQ(Name(0), "NP");
  EXPECT_STREQ(Name(2), "S-SBJ");
  EXPECT_STREQ(TName(2), "xxxunknown_");
  // Four nonterminals take codes 0 to 3, so 4 is the first code past the end; likewise 3 for the
  // three terminals.
  EXPECT_EQ(Name(4), nullptr);  // at the table size
  EXPECT_EQ(TName(3), nullptr);
  EXPECT_EQ(Name(-2), nullptr);
  EXPECT_EQ(NT_NUM_Of("VP"), 3);
  EXPECT_EQ(NT_NUM_Of("S-SBJ"), 2);
  EXPECT_EQ(NT_NUM_Of("PP"), -1);
  // S is listed first in the text but has code 1, because codes follow the sorted names and NP
  // sorts before it.
  EXPECT_EQ(grammar.StartNonterminal, 1);

  // T_NUM_Of raises the flag without lowering it, so it is cleared here; otherwise the check after
  // runs_ could see an old value.
  core.ERROR = 0;
  EXPECT_EQ(T_NUM_Of("runs_"), 1);
  EXPECT_EQ(core.ERROR, 0);
  EXPECT_EQ(T_NUM_Of("walks_"), -1);
  EXPECT_EQ(core.ERROR, 1);
}

TEST_F(DefsGrammarTest, RecordsOfTheThreeArraysAndTheCurrentOne) {
  NTStruct* np = NT_Ptr_Of(0, 1);
  EXPECT_EQ(grammar.G_Array, grammar.NTArray);
  EXPECT_EQ(R_Count_Of(np, kTermRule), 3);
  // NP heads terminal rules 0, 2 and 3; rule 1 belongs to VP, hence the gap in the list.
  EXPECT_EQ(std::vector<int>(Rules_Of(np, kTermRule), Rules_Of(np, kTermRule) + 3),
            (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(R_Count_Of(np, kEpsRule), 1);
  NTStruct* np_first = NT_Ptr_Of(0, 2);
  EXPECT_EQ(grammar.G_Array, grammar.Rhs1Array);
  // NT_Ptr_OfI takes no array argument, so getting the same pointer shows that the Rhs1Array
  // lookup above made that array current.
  EXPECT_EQ(NT_Ptr_OfI(0), np_first);
  EXPECT_EQ(R_Count_Of(np_first, kBinaryRule), 2);  // S NP VP, S NP S
  EXPECT_EQ(R_Count_Of(np_first, kUnaryRule), 2);   // S-SBJ NP, S NP
  EXPECT_STREQ(NT_Name_Of(NT_Ptr_Of(3, 3)), "VP");
  // In Rhs2Array the count covers binary rules with VP in second place: S NP VP and S S-SBJ VP.
  EXPECT_EQ(R_Count_Of(NT_Ptr_Of(3, 3), kBinaryRule), 2);
  // There is no array 4, whereas the next check uses a real array with a code past the end.
  EXPECT_EQ(NT_Ptr_Of(0, 4), nullptr);
  EXPECT_EQ(NT_Ptr_Of(7, 1), nullptr);
  EXPECT_EQ(NT_Name_Of(nullptr), nullptr);
  EXPECT_EQ(R_Count_Of(nullptr, kUnaryRule), -1);

  TermStruct* runs = Term_Ptr_Of(1);
  EXPECT_STREQ(Term_Name_Of(runs), "runs_");
  EXPECT_EQ(T_R_Count_Of(runs), 2);
  // runs_ appears in terminal rules 1 (VP) and 3 (NP), so the second entry of its list is 3.
  EXPECT_EQ(T_Rules_Of(runs)[1], 3);
  EXPECT_EQ(Term_Ptr_Of(3), nullptr);

  EXPECT_EQ(LHS_OfR(1, kBinaryRule), 1);
  EXPECT_EQ(RHS1_OfR(1, kBinaryRule), 2);
  EXPECT_EQ(RHS2_OfR(1, kBinaryRule), 3);
  EXPECT_EQ(RHS1_OfR(2, kTermRule), 2);  // a terminal code
  // The rule exists and its own second symbol is -1. The -1 on the next line has another source:
  // binary rules end at 2, so number 3 has no record.
  EXPECT_EQ(RHS2_OfR(0, kUnaryRule), -1);
  EXPECT_EQ(LHS_OfR(3, kBinaryRule), -1);
  EXPECT_EQ(RulePtr_Of(0, 5), nullptr);
}

// Each row holds a label, the result of one search and the expected rule number. The searches run
// while the table is being built, before any row is compared.
TEST_F(DefsGrammarTest, RuleSearchesByCodeAndByName) {
  struct Case {
    const char* what;
    int got, want;
  } cases[] = {
      {"binary by codes", RuleNumOfNT(1, 2, 3, kBinaryRule), 1},
      {"binary, second differs", RuleNumOfNT(1, 0, 0, kBinaryRule), -1},
      {"unary compares the first only", RuleNumOfNT(1, 0, 99, kUnaryRule), 2},
      {"epsilon: first of the left side", RuleNumOfNT(3, 7, 7, kEpsRule), 0},
      {"epsilon of NP", RuleNumOfNT(0, -1, -1, kEpsRule), 1},
      {"epsilon: none for S", RuleNumOfNT(1, -1, -1, kEpsRule), -1},
      {"left side out of range", RuleNumOfNT(9, 0, 3, kBinaryRule), -1},
      {"terminal rule", RuleNumOfT(0, 1), 3},
      {"terminal rule absent", RuleNumOfT(3, 0), -1},
      {"by left name", RNumOfNT_ByLHS("S", "NP", "S", kBinaryRule), 2},
      {"by left name, unary", RNumOfNT_ByLHS("S-SBJ", "NP", nullptr, kUnaryRule), 1},
      {"by left name, epsilon", RNumOfNT_ByLHS("VP", nullptr, nullptr, kEpsRule), 0},
      {"by first name", RNumOfNT_ByRHS1("S", "S-SBJ", "VP", kBinaryRule), 1},
      {"by first name, unary", RNumOfNT_ByRHS1("S", "VP", nullptr, kUnaryRule), 0},
      {"by first name, no match", RNumOfNT_ByRHS1("VP", "NP", "VP", kBinaryRule), -1},
      {"by names, terminal", RNumOfT("NP", "xxxunknown_"), 2},
      {"by names, terminal absent", RNumOfT("VP", "john_"), -1},
      {"by names, no such left side", RNumOfT("PP", "john_"), -1},
  };
  // The label is printed on failure, since the numbers alone would not tell which search went
  // wrong.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Covers both ways for a left-side search to fail, an unmatched rule and an absent left side, and
// the absent first symbol of a right-side search. The text is compared exactly, so the differing
// heads and the space after a unary rule matter.
TEST_F(DefsGrammarTest, RulesThatDoNotExistAreReportedOnTheTraceOutput) {
  test::TraceCapture trace;
  EXPECT_EQ(RNumOfNT_ByLHS("S", "VP", "NP", kBinaryRule), -1);
  // PP is not in the grammar, so the expected line shows "---" as its left side, and the rule
  // follows the head without a line break.
  EXPECT_EQ(RNumOfNT_ByLHS("PP", "P", "NP", kBinaryRule), -1);
  EXPECT_EQ(RNumOfNT_ByLHS("S", "S", nullptr, kUnaryRule), -1);
  EXPECT_EQ(RNumOfNT_ByRHS1("S", "PP", "VP", kBinaryRule), -1);
  EXPECT_EQ(trace.Text(),
            "Warning: RuleNumOf: There is a non-existing rule\nS-->VP NP\n"
            "Warning: RuleNumOf: There is a non-existing rule  ----->P NP\n"
            "Warning: RuleNumOf: There is a non-existing rule\nS-->S \n"
            "Warning: RuleNumOf: There is a non-existing rule\nS-->PP VP\n");
}

// The calls end the process, so each runs in a child that must exit with code 1 and write the
// given message to standard error.
TEST_F(DefsGrammarTest, SearchesForTerminalRulesOrUnknownKindsEndTheRun) {
  test::ResetToolkitState();  // the death tests run in children without the grammar's files
  const char* kNoTerm = "Err: In DefsGrammar, this function expects no term rules\n";
  EXPECT_EXIT(RuleNumOfNT(0, 0, -1, kTermRule), ::testing::ExitedWithCode(1), kNoTerm);
  EXPECT_EXIT(RNumOfNT_ByLHS("S", "NP", "VP", kTermRule), ::testing::ExitedWithCode(1), kNoTerm);
  EXPECT_EXIT(RNumOfNT_ByRHS1("S", "NP", "VP", kTermRule), ::testing::ExitedWithCode(1), kNoTerm);
  // Kind 7 passes the terminal-rule test and is stopped by the range check after it. The message
  // is matched as a pattern, in which the dots match any character, including themselves.
  EXPECT_EXIT(RNumOfNT_ByLHS("S", "NP", "VP", 7), ::testing::ExitedWithCode(1),
              "Err: in DefsG... count < 0\n");
}

// Visitors must follow list order for rules and ascending code order for symbols, so results are
// gathered in sequence and compared whole.
TEST_F(DefsGrammarTest, MapsVisitListsAndSymbolsInOrder) {
  std::vector<int> rules;
  MapOn_Rules_Of(NT_Ptr_Of(1, 1), kBinaryRule, [&](int r) { rules.push_back(r); });
  EXPECT_EQ(rules, (std::vector<int>{0, 1, 2}));
  rules.clear();
  TMapOn_Rules_Of(Term_Ptr_Of(1), [&](int r) { rules.push_back(r); });
  EXPECT_EQ(rules, (std::vector<int>{1, 3}));
  std::string names;
  MapOnAllNonterminals([&](NTStruct* r, int code) { names += r->NT + std::to_string(code) + " "; });
  EXPECT_EQ(names, "NP0 S1 S-SBJ2 VP3 ");
  names.clear();
  Map_On_All_Terminals([&](const char* w) { names += std::string(w) + " "; });
  EXPECT_EQ(names, "john_ runs_ xxxunknown_ ");
}

// Follows one sentence through tagging, printing and the fallback. walks_ and swims_ are absent
// from the grammar, so positions 1 and 3 go from -1 to 2, the code of xxxunknown_.
TEST_F(DefsGrammarTest, TaggingFallsBackOnTheUnknownWordTerminal) {
  Word* sentence = test::Sentence("john_ walks_ runs_ swims_");
  core.ERROR = core.ErIsUnknownW = 0;
  int* codes = TagSentence(sentence);
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ((std::vector<int>(codes, codes + 4)), (std::vector<int>{0, -1, 1, -1}));
  EXPECT_EQ(core.ERROR, 1);
  EXPECT_EQ(core.ErIsUnknownW, 1);
  EXPECT_EQ(sentence->next->unknown, 1);
  EXPECT_EQ(sentence->unknown, 0);
  {
    test::TraceCapture trace;
    // Has to run before TagUnknownWs, after which no -1 would be left to print.
    PrintUnknownWs(sentence, codes);
    EXPECT_EQ(trace.Text(), "walks_\nswims_\n");
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(TagUnknownWs(sentence, codes), codes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "working with xxxunknown_ for (walks_)\nworking with xxxunknown_ for (swims_)\n");
  EXPECT_EQ(core.ERROR, 0);
  EXPECT_EQ((std::vector<int>(codes, codes + 4)), (std::vector<int>{0, 2, 1, 2}));
  // Only the replaced words get the fixed lexical probability; john_ on the next line keeps 0.0.
  EXPECT_EQ(sentence->next->LexProb, -10.0);
  EXPECT_EQ(sentence->LexProb, 0.0);
  // The array is malloc'd, and TagUnknownWs returned the same pointer, so one free is enough.
  std::free(codes);
  EXPECT_EQ(TagSentence(test::Sentence("")), nullptr);
  EXPECT_EQ(TagUnknownWs(nullptr, nullptr), nullptr);
  EXPECT_STREQ(GetUnknownSym(), "xxxunknown_");
}

// With no xxxunknown_ in the grammar the fallback cannot replace b_, so its code stays -1 and
// core.ERROR is 1 at the end.
TEST(DefsGrammarNoUnknown, WithoutTheUnknownWordTerminalTaggingFails) {
  test::ResetToolkitState();
  TestGrammar g("S ; a_ ; S a_ ; #");
  ASSERT_TRUE(g.ok());
  Word* sentence = test::Sentence("a_ b_");
  int* codes = TagSentence(sentence);
  testing::internal::CaptureStderr();
  TagUnknownWs(sentence, codes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot find words b_ and xxxunknown_\nworking with xxxunknown_ for (b_)\n");
  EXPECT_EQ(core.ERROR, 1);
  EXPECT_EQ(codes[1], -1);
  std::free(codes);
  // Clears the shared state again so that this test's grammar does not carry over into later
  // tests.
  test::ResetToolkitState();
}

}  // namespace
}  // namespace vartok
