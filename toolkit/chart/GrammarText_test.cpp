/*
 * Checks the reader of compiled grammar texts from both sides: a text freshly made by gramcomp
 * must load into tables with known contents, and damaged copies must be refused with a message
 * that gives the source name and line. Both tests take their text from a TestGrammar, whose
 * CText() goes to ReadGrammarText as a pointer and a size. The refusal test derives bad texts by
 * cutting, replacing or appending, so its markers depend on the exact spelling gramcomp uses.
 */
#include "chart/GrammarText.h"

#include <gtest/gtest.h>

#include <bit>

#include "Probab.h"
#include "test_grammar.h"
#include "test_grammar_codes.h"
#include "test_support.h"

namespace vartok {
namespace {

// A TestGrammar also binds and activates its grammar in the toolkit's global state, so a reset on
// both sides keeps one test's grammar out of the next.
class GrammarTextTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

// A null list gives an empty vector whatever the count says, so a missing list shows up as a
// failed comparison and not as a read through null.
std::vector<int> List(const RDomain* rules, int count) {
  return rules ? std::vector<int>(rules, rules + count) : std::vector<int>();
}

TEST_F(GrammarTextTest, TheTablesAreThoseOfTheText) {
  // The last probability is the zero value, which must come back bit for bit.
  std::string grammar_text = std::string(test::kCodesGrammar) + " -2.2250738585072014e-308\n";
  test::TestGrammar compiled(grammar_text, 2);
  ASSERT_TRUE(compiled.ok());
  std::string error;
  auto loaded = ReadGrammarText(compiled.CText().data(), compiled.CText().size(), "g.c", &error);
  ASSERT_NE(loaded, nullptr) << error;
  const GrammarTablesRef& t = loaded->tables();
  EXPECT_EQ(loaded->number(), 2);
  EXPECT_EQ(t.StartNonterminal, 1);
  EXPECT_EQ(t.NonTSize, 4);
  EXPECT_EQ(t.TermsSize, 3);
  EXPECT_EQ((std::vector<int>{t.TRSize, t.URSize, t.BRSize, t.EpsRSize}),
            (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(t.EpsRules, nullptr);
  EXPECT_EQ(t.Eps_R_Apps, nullptr);
  EXPECT_EQ((std::vector<int>{t.BRules[1].lhs, t.BRules[1].rhs1, t.BRules[1].rhs2}),
            (std::vector<int>{3, 2, 0}));
  EXPECT_EQ((std::vector<int>{t.TRules[2].lhs, t.TRules[2].rhs1, t.TRules[2].rhs2}),
            (std::vector<int>{2, 2, -1}));
  EXPECT_STREQ(t.NTArray[0].NT, "NP");
  EXPECT_STREQ(t.Rhs2Array[0].NT, "NP");
  // The lists hold indexes into the rule arrays. B rule 1 is {3,2,0}, so index 1 must turn up in
  // Rhs2Array[0]; U rule 0 is listed both under left side 1 and under right side 3.
  EXPECT_EQ(List(t.NTArray[1].BRules, t.NTArray[1].BCount), std::vector<int>{0});
  EXPECT_EQ(List(t.NTArray[1].URules, t.NTArray[1].UCount), std::vector<int>{0});
  EXPECT_EQ(List(t.Rhs1Array[3].URules, t.Rhs1Array[3].UCount), std::vector<int>{0});
  EXPECT_EQ(List(t.Rhs2Array[0].BRules, t.Rhs2Array[0].BCount), std::vector<int>{1});
  EXPECT_EQ(t.NTArray[0].URules, nullptr);
  EXPECT_EQ(t.NTArray[0].Prob, 0.0);
  EXPECT_STREQ(t.TermsArray[2].Term, "sees_");
  EXPECT_EQ(List(t.TermsArray[2].TRules, t.TermsArray[2].TCount), std::vector<int>{2});
  EXPECT_EQ(
      (std::vector<int>{t.B_R_Apps[1].Place, t.B_R_Apps[1].RootsNum, t.B_R_Apps[1].OthersNum}),
      (std::vector<int>{24, 1, 1}));
  EXPECT_EQ(t.CodesSize, 10);
  // This must be an ASSERT: indexes 3 and 6 are read next and would lie outside a shorter array.
  ASSERT_EQ(t.TheProbOfSize, 7);
  EXPECT_EQ(t.TheProbOf[3], -0.25);
  EXPECT_EQ(std::bit_cast<uint64_t>(t.TheProbOf[6]), std::bit_cast<uint64_t>(ZERO_PROB));
  EXPECT_STREQ(t.CodeBINName, ".CodesList.bin2");
  EXPECT_STREQ(t.ChPlBINName, ".ChildPlace.bin2");
}

TEST_F(GrammarTextTest, ATextThatGramcompDidNotWriteIsRefusedWithItsLine) {
  test::TestGrammar compiled(test::kCodesGrammar);
  ASSERT_TRUE(compiled.ok());
  const std::string& text = compiled.CText();
  // Keeps what stands before the first occurrence of the marker. A marker that is absent makes
  // find return npos, and the whole, valid text comes back, so the case then fails because the
  // text is accepted.
  auto cut = [&](const std::string& marker) { return text.substr(0, text.find(marker)); };
  // Changes the first occurrence only. If `from` is absent, replace throws std::out_of_range, so a
  // stale pattern cannot pass unnoticed.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"cut before the slots", cut("#define IVCodesSize1"), "g.c, line"},
      {"cut inside a rule array", cut("{3,2,0}"), "expected"},
      {"cut before the probabilities", cut("#define IVTheProbOfSize1"),
       "IVTheProbOf1 (cut short?)"},
      {"a rule array of the wrong size", replaced("#define IVB1RSize  2", "#define IVB1RSize  3"),
       "IVB1Rules holds 2 rules, not 3"},
      {"a list count that lies", replaced("#define _T1NP_COUNT 1", "#define _T1NP_COUNT 2"),
       "holds 1 rule numbers, not 2"},
      {"a symbol code out of range", replaced("{1,0,3}", "{1,0,9}"),
       "a B rule with a symbol code out of range"},
      {"an unknown declaration", text + "int x[2] = {1, 2};\n",
       "unexpected declaration of type \"int\""},
      {"a comment left open", text + "/* ...", "a comment that is not closed"},
      {"no text at all", "", "the text has no"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ReadGrammarText(c.text.data(), c.text.size(), "g.c", &error), nullptr) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(error.rfind("g.c, line ", 0), 0u) << c.what << ": " << error;
  }
  // A text that ends right after an array's "[": the byte beyond the end (a digit here)
  // is not the array's size.
  std::string bracket = text.substr(0, text.find('[') + 1) + "7";
  std::string error;
  EXPECT_EQ(ReadGrammarText(bracket.data(), bracket.size() - 1, "g.c", &error), nullptr);
  EXPECT_NE(error.find("expected a name, found the end of the text"), std::string::npos) << error;
  EXPECT_EQ(LoadGrammarText("/nonexistent/grammar.c", &error), nullptr);
  // `error` still holds the message of the previous call, so exact equality also shows that the
  // loader replaces the string and does not append to it.
  EXPECT_EQ(error, "/nonexistent/grammar.c: No such file or directory");
}

}  // namespace
}  // namespace vartok
