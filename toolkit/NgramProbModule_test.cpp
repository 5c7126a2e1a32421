#include "NgramProbModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "DefsGrammar.h"
#include "DerivForest.h"
#include "Probab.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

// Terminal codes: a_ 0, b_ 1, c_ 2, zz_ 3 (zz has no n-gram).
const char* const kGrammar = R"(S ;
a_ b_ c_ zz_ ;
S a_ ; S b_ ; S c_ ; S zz_ ;
#)";
constexpr int A = 0, B = 1, C = 2, ZZ = 3;

// Written out of order on purpose: the reader sorts.  c has no backoff weight (0.0).
const char* const kArpa = R"(a comment line before the data
\data\
ngram 1=4
ngram 2=4

\1-grams:
-0.6	a	-0.3
-1.0	SMARKER	-0.5
-0.9	b	-0.2
-1.2	c

\2-grams:
-0.4	a b
-0.2	SMARKER a
-0.7	c zz
-0.1	b SMARKER

\end\
)";

class NgramProbTest : public test::GrammarFixture {
 protected:
  NgramProbTest() : GrammarFixture(kGrammar) {}
  void Install() {
    NgramTables tables;
    std::string error;
    ASSERT_TRUE(ReadArpaNgrams(kArpa, "test.arpa", &tables, &error)) << error;
    InstallNgrams(std::move(tables));
    core._ngram_is_used = 1;
  }
};

TEST_F(NgramProbTest, ProbabilitiesWithBackoffAndBoundaries) {
  Install();
  // Expected values: the table's numbers, and for unseen bigrams P(w2) + bow(w1).
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"P(b|a) seen", GetNgramProbFor(A, B), -0.4},
      {"P(a|b) backs off: P(a) bow(b)", GetNgramProbFor(B, A), -0.6 - 0.2},
      {"P(c|a) backs off: P(c) bow(a)", GetNgramProbFor(A, C), -1.2 - 0.3},
      {"P(a|c): c has bow 0.0", GetNgramProbFor(C, A), -0.6},
      {"P(a|SMARKER) seen", GetStartProbOf(A), -0.2},
      {"P(b|SMARKER) backs off", GetStartProbOf(B), -0.9 - 0.5},
      {"P(SMARKER|b) seen", GetEndProbOf(B), -0.1},
      {"P(SMARKER|a) backs off", GetEndProbOf(A), -1.0 - 0.3},
      {"P(b|a)/P(b)", GetNgramRatioFor(A, B), -0.4 + 0.9},
      {"P(a|SMARKER)/P(a)", GetStartRatioOf(A), -0.2 + 0.6},
      {"P(SMARKER|b)/P(SMARKER)", GetEndRatioOf(B), -0.1 + 1.0},
      {"P(SMARKER|a)/P(SMARKER)", GetEndRatioOf(A), -1.3 + 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12) << c.what;
}

TEST_F(NgramProbTest, NothingInUseOrNothingInstalledLeavesScoresAlone) {
  core._ngram_is_used = 1;  // used, but no tables: the first use initializes empty ones
  EXPECT_EQ(GetNgramProbFor(A, B), 0.0);
  EXPECT_EQ(NgramArraysInitialized, 1);
  EXPECT_EQ(ThereAreNgrams, 0);
  Install();
  core._ngram_is_used = 0;  // installed, not used
  for (double p : {GetNgramProbFor(A, B), GetNgramRatioFor(A, B), GetStartProbOf(A),
                   GetEndProbOf(A), GetStartRatioOf(A), GetEndRatioOf(A)}) {
    EXPECT_EQ(p, 0.0);
  }
  core._ngram_is_used = 1;  // installed tables survive the first use
  EXPECT_NEAR(GetNgramProbFor(A, B), -0.4, 1e-12);
}

TEST_F(NgramProbTest, WordsAreTerminalsWithoutTheirFinalUnderscore) {
  EXPECT_EQ(NgramWordOf(A), "a");
  EXPECT_EQ(NgramWordOf(-1), "---");
}

TEST_F(NgramProbTest, CombinationOfForestRecords) {
  Install();
  DFPtr left{}, right{};
  left.RightTerm = A;
  left.Ngram = -0.5;
  right.LeftTerm = B;
  right.Ngram = -1.0;
  EXPECT_NEAR(NgramProbOfComb(&left, &right, 2), -1.0 - 0.4, 1e-12);
  EXPECT_NEAR(NgramProbFuncForRight(&left, &right, 2), -0.5 - 1.0 - 0.4, 1e-12);
  EXPECT_TRUE(IsZeroProb(NgramProbOfComb(&left, &right, 1)));
  EXPECT_TRUE(IsZeroProb(NgramProbFuncForRight(&left, &right, 1)));
  EXPECT_EQ(NgramProbUseCondition(2), 1);
  core._ngram_is_used = 0;
  EXPECT_EQ(NgramProbUseCondition(2), 0);
  EXPECT_TRUE(IsZeroProb(NgramProbOfComb(&left, &right, 2)));
}

TEST_F(NgramProbTest, UnknownWords) {
  Install();
  // A seen bigram whose second word has no unigram: the ratio reports it and divides by
  // the marker.
  testing::internal::CaptureStderr();
  EXPECT_NEAR(GetNgramRatioFor(C, ZZ), -0.7 - 1000.0, 1e-9);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Err vartok: Unigram probability not found (unknown word zz ?)\n!!");
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        GetNgramProbFor(A, ZZ);
      },
      ::testing::ExitedWithCode(1),
      "^Err vartok: Unigram probability not found \\(unknown word zz \\?\\)\n!!"
      "Err vartok: backoff bigram probability not found \\(unknown word \\(a,zz\\) \\?\\)\n!!$");
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        GetNgramProbFor(ZZ, A);
      },
      ::testing::ExitedWithCode(1),
      "^Err vartok: Unigram BKf rate not found \\(unknown word zz \\?\\)\n!!$");
  // The item being processed follows the message.
  Item* item = NewItem(3, kTermRule, 2, 0, 1);
  DEBUGITEM = item;
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        GetNgramProbFor(ZZ, A);
      },
      ::testing::ExitedWithCode(1), "^Err vartok: Unigram BKf rate not found .*!!\\[0,1\\] <S -> zz_\\*>\n$");
  DEBUGITEM = nullptr;
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        SearchInNgramArray(3, "a");
      },
      ::testing::ExitedWithCode(1), "^Err vartok: undefined NGRAM kind\n$");
}

TEST(NgramReaderTest, RefusesMalformedFiles) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"-1.0 a\n", "f, line 1: no \\data\\ line: not an n-gram file in ARPA form"},
      {"\\data\\\nngram 1=1\n\\1-grams:\n-1.0 a\n", "f, line 4: the file ends before \\end\\"},
      {"\\data\\\nngram 1=2\n\\1-grams:\n-1.0 a\n\\end\\\n",
       "f: the header announces 2 1-grams, the file holds 1"},
      {"\\data\\\nngram 1=1\n\\1-grams:\nx a\n\\end\\\n",
       "f, line 4: \"x\" is not a log10 probability"},
      {"\\data\\\nngram 1=1\n\\1-grams:\n-1 a b c\n\\end\\\n",
       "f, line 4: expected a probability, 1 word and an optional backoff weight"},
      {"\\data\\\nngram 1=2\n\\1-grams:\n-1 a\n-2 a\n\\end\\\n",
       "f: the unigram \"a\" is listed twice"},
      {"\\data\\\nngram 1=1\n\\2-grams:\n", "f, line 3: section \\2-grams: without its "
                                          "\"ngram 2=\" line in the header"},
      {"\\data\\\nbigram 1=1\n", "f, line 2: expected \"ngram N=COUNT\" in the header"},
      {"\\data\\\nngram 1=0\n\\end\\\nmore\n", "f, line 4: text after \\end\\"},
  };
  for (const Case& c : cases) {
    NgramTables tables;
    std::string error;
    EXPECT_FALSE(ReadArpaNgrams(c.text, "f", &tables, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(NgramReaderTest, HigherOrdersAreSkippedAndFilesLoaded) {
  test::ResetToolkitState();
  const char* text =
      "\\data\\\nngram 1 = 2\nngram 2=1\nngram 3=1\n\\1-grams:\n-1 a -0.5\n-2 b\n"
      "\\2-grams:\n-0.5 a b -0.1\n\\3-grams:\n-0.1 a b a\n\\end\\\n";
  auto path = std::filesystem::temp_directory_path() / "vartok-ngram-test.arpa";
  std::ofstream(path) << text;
  std::string error;
  ASSERT_TRUE(LoadNgramFile(path.string(), &error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(ThereAreNgrams, 1);
  ASSERT_EQ(GlobalNgram.UnigramCount, 2);
  ASSERT_EQ(GlobalNgram.BigramCount, 1);
  EXPECT_EQ(GlobalNgram.Bigrams[0].key, "a_b");
  EXPECT_EQ(GlobalNgram.Bigrams[0].backoff, 0.0);
  EXPECT_EQ(GlobalNgram.Unigrams[1].backoff, 0.0);
  EXPECT_FALSE(LoadNgramFile(path.string(), &error));
  EXPECT_EQ(error.rfind(path.string() + ": cannot be read", 0), 0u) << error;
  test::ResetToolkitState();
}

}  // namespace
}  // namespace vartok
