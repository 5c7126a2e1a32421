/*
 * Runs the grammar output helpers against temporary files and compares the exact text, records and
 * messages. The fixture points the shared writer state at fresh files and a new rule store. Codes
 * feeds number lists through UpdateCCode and UpdateCodes, and Rule then enters a rule and hands
 * over what was collected, so Codes comes before the Rule it belongs to. The tests for names and
 * number tokens need no state and run without the fixture.
 */
#include "GramWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Probab.h"
#include "test_support.h"

namespace vartok::gramwriter {
namespace {

class GramWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetToolkitState();
    out_ = std::tmpfile();
    codes_ = std::tmpfile();
    ASSERT_TRUE(out_ && codes_);
    Writer().out = out_;
    Writer().codes = codes_;
    Writer().codes_name = ".CodesList.bin";
    // The writer keeps the address, so its messages show the current value of line_, the 7 in the
    // expected texts.
    Writer().line = &line_;
    store_ = symsets::CrProds();
    Writer().productions = store_;
    // These two calls clear only lists and totals; the files, the name and the store set above
    // remain.
    CrWord_Hash();
    InitCLists();
  }
  void TearDown() override {
    // Clears the writer's pointers before the files and the store behind them are released.
    ResetGramWriter();
    std::fclose(out_);
    std::fclose(codes_);
    symsets::FreeProds(store_);
  }

  std::string Text() { return test::ReadAll(out_); }

  std::vector<NodeRecord> Records() {
    std::fflush(codes_);
    std::vector<NodeRecord> records;
    std::fseek(codes_, 0, SEEK_END);
    // A node record takes 12 bytes, three int32 values, so the file size divided by 12 is the
    // record count.
    long size = std::ftell(codes_);
    EXPECT_TRUE(ReadNodeRecords(codes_, 0, static_cast<int32_t>(size / 12), &records));
    return records;
  }

  // Reads one code list "s o c, s o c" as the scanner hands it over.
  void Codes(const std::vector<std::vector<const char*>>& codes) {
    // Every inner list is closed by UpdateCodes, so a list of two or four numbers reaches its
    // count check.
    for (const auto& code : codes) {
      for (const char* number : code) UpdateCCode(number);
      UpdateCodes();
    }
  }

  // Enters a rule of that kind into the rule store and finishes it with its codes.
  void Rule(int kind) {
    // The size before the rule is entered serves as its number, counted from 0. EnProd has to run
    // before UpdateRCs, which drops the codes unless the store holds num + 1 rules.
    int num = symsets::ProdsSize(store_, kind);
    symsets::EnProd(store_, symsets::FillProd(num, 0, 0, -1), kind);
    UpdateRCs(num, kind, CCodes);
    // UpdateRCs leaves CCodes alone; after a rule with codes, the old count would make its
    // assertion fail for the next rule.
    CCodes = 0;
  }

  FILE* out_ = nullptr;
  FILE* codes_ = nullptr;
  int line_ = 7;
  symsets::Prods* store_ = nullptr;
};

TEST(FormXTest, NamesKeepTheirLettersAndEscapeTheRest) {
  struct Case {
    const char* name;
    const char* form;
  } cases[] = {
      {"NP", "NP_"},
      {"john_", "john_U_"},
      {"S-SBJ", "S_MSBJ_"},
      {"NP^S", "NP_CS_"},
      {"VP%%%NN", "VP_P_P_PNN_"},
      {"CNP@", "CNP_A_"},
      {"12", "12_"},
      {"3rd_", "3rd_U_"},
      {"a.b", "a_X2Eb_"},
      {"\xe9t\xe9", "_XE9t_XE9_"},
  };
  // The last case holds bytes above 127, which must come out as two hex digits each.
  for (const Case& c : cases) EXPECT_EQ(FormX(c.name), c.form) << c.name;
}

TEST(FormXTest, DistinctNamesGiveDistinctIdentifiersAlsoWithCOUNT) {
  // Every name of up to three characters over the symbol alphabet, and names that end in
  // the list suffix.
  const std::string alphabet = "aZ0_-%^@CNOUT";
  // NPCOUNT becomes NPCOUNT_, while the form of NP with the suffix is NP_COUNT, so the two stay
  // apart.
  std::vector<std::string> names = {"NPCOUNT", "NP_COUNT", "COUNT", "_COUNT"};
  for (char a : alphabet) {
    names.emplace_back(1, a);
    for (char b : alphabet) {
      names.push_back(std::string{a, b});
      for (char c : alphabet) names.push_back(std::string{a, b, c});
    }
  }
  std::set<std::string> forms;
  // The 13 characters give 13 + 169 + 2197 names, plus the four above. None repeats, so a failed
  // insert means that two different names share a form. The alphabet holds C and U, which also
  // serve as escape letters: "^" gives _C_ but "_C" gives _UC_.
  for (const std::string& name : names) {
    std::string form = FormX(name.c_str());
    EXPECT_TRUE(forms.insert(form).second) << name << " -> " << form;
    EXPECT_EQ(form.find("__"), std::string::npos) << form;
    EXPECT_EQ(form.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789_"),
              std::string::npos)
        << form;
  }
  for (const std::string& form : forms) {
    EXPECT_EQ(forms.count(form + "COUNT"), 0u) << form;
  }
}

TEST(GramWriterTermTest, TerminalsCarryAnUnderscore) {
  EXPECT_EQ(TerminalSym("john_"), 1);
  // The underscore counts at any position, not only at the end.
  EXPECT_EQ(TerminalSym("A_B"), 1);
  EXPECT_EQ(TerminalSym("NP"), 0);
  EXPECT_EQ(TerminalSym("CNP@"), 0);
}

TEST(GramWriterProbTest, NumberTokensTakeTheirSignsFromEveryMinus) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"-0.5", -0.5}, {"--0.5", 0.5},       {"+-+.25", -0.25}, {".", 0.0},
      {"5.", 5.0},    {"-1.5e-3", -1.5e-3}, {"0.000000", 0.0}, {"+2.0e+2", 200.0},
  };
  // Two minus signs cancel, so "--0.5" is 0.5, while "+-+.25" holds one and is -0.25.
  for (const Case& c : cases) EXPECT_EQ(ProbOfNumberToken(c.text), c.value) << c.text;
  // The bit pattern is the smallest normal double with the sign bit set, so both sign and
  // magnitude must survive exactly.
  EXPECT_EQ(std::bit_cast<uint64_t>(ProbOfNumberToken("-2.2250738585072014e-308")),
            UINT64_C(0x8010000000000000));
}

TEST_F(GramWriterTest, ProbabilitiesBecomeTheSubtreeArrayAtTheEnd) {
  // Ten values cross the line break after the eighth. The token -0.301030 prints as -0.30103,
  // since the shortest form drops the final zero.
  for (const char* p : {"-0.5", "-1.25", "-0.75", "-2.0", "-1.5", "-0.301030", "-3.5", "-0.125",
                        "-1.0", "-2.2250738585072014e-308"}) {
    R_W_ProbsI(p, 0);
  }
  R_W_ProbsI(nullptr, 1);
  EXPECT_EQ(Text(),
            "/* log10 probability of every subtree, by subtree code */\n"
            "#define IVTheProbOfSize0 10\n"
            "double IVTheProbOf0[IVTheProbOfSize0] = {\n"
            "-0.5, -1.25, -0.75, -2.0, -1.5, -0.30103, -3.5, -0.125, \n"
            "-1.0, -2.2250738585072014e-308};\n");
}

TEST_F(GramWriterTest, NoProbabilitiesGiveANullArray) {
  Writer().gnum = "2";
  R_W_ProbsI(nullptr, 1);
  EXPECT_EQ(Text(),
            "/* log10 probability of every subtree, by subtree code */\n"
            "#define IVTheProbOfSize2 0\n"
            "double *IVTheProbOf2 = NULL;\n");
}

TEST_F(GramWriterTest, SubtreeCodesWithoutProbabilityAreReported) {
  Codes({{"0", "1", "0"}, {"3", "1", "0"}});
  // The codes raise max_subtree to 3, while the single probability below covers only code 0.
  Rule(5);
  R_W_ProbsI("-0.5", 0);
  ::testing::internal::CaptureStderr();
  R_W_ProbsI(nullptr, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: the codes name subtree codes up to 3, but only 1 probabilities follow "
            "\"##\"\n");
}

TEST_F(GramWriterTest, RuleRecordsAreRootsThenOthersEachInCodeOrder) {
  // Binary rule 0: roots (8,1) and (3,1), others (0,3), (3,2), (0,2) in input order.
  Codes({{"0", "3", "2"}, {"8", "1", "3"}, {"3", "2", "0"}, {"3", "1", "2"}, {"0", "2", "0"}});
  // Read before Rule, which sets the counter back to 0.
  EXPECT_EQ(CCodes, 5);
  Rule(2);
  // Terminal rule 0 without codes, then terminal rule 1 with one.
  Rule(3);
  Codes({{"4", "6", "0"}});
  Rule(3);

  std::vector<NodeRecord> records = Records();
  std::vector<std::vector<int>> got;
  for (const NodeRecord& r : records) got.push_back({r.subtree, r.own, r.open});
  // Within each part the subtree code decides first and then the own code, so (0,2) precedes (0,3)
  // and (3,2).
  EXPECT_EQ(got, (std::vector<std::vector<int>>{
                     {3, 1, 2}, {8, 1, 3}, {0, 2, 0}, {0, 3, 2}, {3, 2, 0}, {4, 6, 0}}));
  // The slot arrays follow SlotIndex and not the kind number: binary rules are at index 2,
  // terminal rules of kind 3 at index 0.
  ASSERT_EQ(Writer().slots[2].size(), 1u);
  EXPECT_EQ(Writer().slots[2][0].Place, 0);
  EXPECT_EQ(Writer().slots[2][0].RootsNum, 2);
  EXPECT_EQ(Writer().slots[2][0].OthersNum, 3);
  ASSERT_EQ(Writer().slots[0].size(), 2u);
  // Five records of 12 bytes lie ahead, and the rule without codes adds none, so both terminal
  // slots begin at byte 60.
  EXPECT_EQ(Writer().slots[0][0].Place, 60);
  EXPECT_EQ(Writer().slots[0][0].RootsNum + Writer().slots[0][0].OthersNum, 0);
  EXPECT_EQ(Writer().slots[0][1].Place, 60);
  EXPECT_EQ(Writer().slots[0][1].OthersNum, 1);

  WR_DECLARATIONS();
  WR_Codes();
  std::string text = Text();
  EXPECT_NE(text.find("#define IVCodesSize0 6\n"), std::string::npos) << text;
  // The arrays come out as T, U, B, Eps, although the binary rule was finished first.
  EXPECT_NE(text.find("struct R_AppsPlace IVT_R_Apps0[IVT0RSize] = {\n{60,0,0}, {60,0,1}};\n"
                      "struct R_AppsPlace  *IVU_R_Apps0 = NULL;\n"
                      "struct R_AppsPlace IVB_R_Apps0[IVB0RSize] = {\n{0,2,3}};\n"
                      "struct R_AppsPlace  *IVEps_R_Apps0 = NULL;\n"),
            std::string::npos)
      << text;
}

TEST_F(GramWriterTest, SlotArraysBreakAfterEveryEighthSlot) {
  // Nine rules without codes give nine zero slots; the ninth starts a new line after the comma and
  // blank of the eighth.
  for (int i = 0; i < 9; ++i) Rule(1);
  WR_Codes();
  EXPECT_NE(Text().find("struct R_AppsPlace IVU_R_Apps0[IVU0RSize] = {\n"
                        "{0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}, "
                        "\n{0,0,0}};\n"),
            std::string::npos)
      << Text();
}

TEST_F(GramWriterTest, EmptyCodesAreIgnoredAndARuleNotEnteredDropsItsCodes) {
  UpdateCodes();  // "[ ]" or a trailing comma
  EXPECT_EQ(CCodes, 0);
  Codes({{"1", "1", "0"}});
  // A rule that failed: the store did not grow, so the number is not the last one.
  UpdateRCs(symsets::ProdsSize(store_, 2), 2, CCodes);
  CCodes = 0;
  EXPECT_TRUE(Writer().slots[2].empty());
  EXPECT_TRUE(Records().empty());
  // Had the dropped code stayed in rule_codes, the count of 1 would not match the two codes then
  // collected.
  Codes({{"2", "1", "0"}});
  Rule(2);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].subtree, 2);
}

TEST_F(GramWriterTest, BadCodesEndTheRunNamingTheLine) {
  struct Case {
    std::vector<const char*> numbers;
    const char* message;
  } cases[] = {
      {{"NP"}, "^Err: line 7: \"NP\" in a code list is not a number\n$"},
      {{"1", "2"},
       "^Err: line 7: a code of 2 numbers; a code is three: subtree code, own code, "
       "open-children code\n$"},
      {{"1", "2", "0", "4"}, "^Err: line 7: a code of 4 numbers"},
      {{"1", "0", "0"}, "^Err: line 7: code 1 0 0 out of range"},
      {{"1", "1", "4"}, "^Err: line 7: code 1 1 4 out of range"},
      {{"2147483648", "1", "0"}, "^Err: line 7: code 2147483648 1 0 out of range"},
  };
  // The statement runs in a child process, so codes fed by one case do not remain for the next.
  // The value 2147483648 is one more than int32 holds.
  for (const Case& c : cases) {
    EXPECT_EXIT((test::OnlyStderrVisible(), Codes({c.numbers})), ::testing::ExitedWithCode(1),
                c.message);
  }
  // The message is matched as a regular expression, hence the escaped plus sign.
  EXPECT_EXIT((test::OnlyStderrVisible(), R_W_ProbsI("1.0e+999", 0)), ::testing::ExitedWithCode(1),
              "^Err: line 7: the probability 1.0e\\+999 is out of range\n$");
}

}  // namespace
}  // namespace vartok::gramwriter
