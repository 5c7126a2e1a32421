/*
 * Compares the signatures, terminals, tag-word helpers and stores of the unknown-word module with
 * literal results. That module works on process-wide settings, so a test sets _which_corpus,
 * _USE_ZQUOTE or core.LEXICALIZED_WSJ itself before the calls that read them. Trace output is
 * collected by a TraceCapture, and calls that end the process run inside EXPECT_EXIT, in a child
 * whose exit status and message are matched.
 */
#include "UnknownWords.h"

#include <gtest/gtest.h>

#include <string>

#include "Primitives.h"
#include "test_support.h"

namespace vartok {
namespace {

// Resets before and after each test, so that no test depends on what an earlier one left and a
// changed setting does not reach whatever runs next in the process.
class UnknownWordsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(UnknownWordsTest, SignaturesByLanguage) {
  // The order of the tests decides the result. "walking" has 7 characters, so "king" is tried
  // first and is no class, then "ing" gives ING. "tomato" has 6, too few for length 4, and falls
  // through "ato" and "to" to "o". "cat" has 3, fewer than the 1 + 3 that even a one-letter suffix
  // needs.
  struct Case {
    int corpus;
    const char* word;
    int first;
    const char* terminal;
  } cases[] = {
      {0, "Boston", 1, "xxxunknownFSTW_"},
      {0, "Boston", 0, "xxxunknowniCAP_"},
      {0, "walking", 0, "xxxunknownfING_"},
      {0, "walking_", 0, "xxxunknownfING_"},    // the terminal's "_" goes first
      {0, "nations", 0, "xxxunknownfIONwSx_"},  // 7 characters: room for "ions"
      {0, "sing", 0, "xxxunknown_"},            // too short for "ing", no "g" class
      {0, "3-4", 0, "xxxunknownfDASH_"},
      {0, "1999", 1, "xxxunknownfDASH_"},  // "FSTW" needs a capital
      {0, "xNUMx", 0, "xxxunknownfNUM_"},
      {0, "NUMBERS", 0, "xxxunknownfNUM_"},  // "NUM" before "CAP"
      {0, "cats", 0, "xxxunknownfSx_"},      // 4 characters: room for "s"
      {0, "cat", 0, "xxxunknown_"},
      {0, "tomato", 0, "xxxunknownfOx_"},
      {0, "happily", 0, "xxxunknownfLY_"},       // "pily" and "ily" are no classes
      {0, "sessions", 0, "xxxunknownfIONwSx_"},  // four letters tried before "ons"/"s"
      {0, "walked", 0, "xxxunknownfED_"},
      {0, "nationality", 0, "xxxunknownfITY_"},
      {0, "1950s", 0, "xxxunknownfSx_"},  // a suffix class before "DASH"
      {0, "", 0, "xxxunknown_"},
      {2, "Haus", 0, "xxxunknowniCAP_"},
      {2, "haus", 0, "xxxunknown_"},
      {2, "walking", 0, "xxxunknown_"},   // German has no suffix classes
      {2, "Haus", 1, "xxxunknowniCAP_"},  // nor "FSTW"
      {4, "Boston", 1, "xxxunknown_"},
      {9, "Boston", 1, "xxxunknown_"},
  };
  for (const Case& c : cases) {
    _which_corpus = c.corpus;
    EXPECT_EQ(UnknownWExten(c.word, c.first), c.terminal) << c.corpus << " " << c.word;
  }
}

TEST_F(UnknownWordsTest, SignatureAloneAndItsTerminalOnTheTrace) {
  _which_corpus = 0;
  EXPECT_EQ(GetMorph("walking", 0), "fING");
  EXPECT_EQ(GetMorph("Boston", 1), "FSTW");
  EXPECT_EQ(GetMorph("sing", 0), "");
  _which_corpus = 4;
  EXPECT_EQ(GetMorph("walking", 0), "");

  test::TraceCapture trace;
  // Corpus 2 prints fING although German never produces that signature: printing does not check
  // the signature against the language. Corpus 7 writes nothing, which leaves the last two bars
  // side by side.
  for (int corpus : {0, 2, 4, 7}) {
    _which_corpus = corpus;
    PrintUnknownWExten("fING");
    PRS("|");
  }
  EXPECT_EQ(trace.Text(), "xxxunknownfING_|xxxunknownfING_|xxxunknown_||");
}

TEST_F(UnknownWordsTest, SuffixCheckNeedsThreeMoreCharacters) {
  // One string serves all the calls, so the expected values also show that each step appends and
  // that a Check returning 0 leaves the text alone.
  std::string result;
  EXPECT_EQ(Check("ions", 4, result), 0);  // 4 < 4 + 3
  EXPECT_EQ(Check("xxxions", 4, result), 1);
  EXPECT_EQ(result, "IONwSx");
  EXPECT_EQ(Check("xxing", 3, result), 0);
  EXPECT_EQ(Check("xxxing", 3, result), 1);
  EXPECT_EQ(result, "IONwSxING");
  CheckSPECaft("a1", result);
  EXPECT_EQ(result, "IONwSxINGDASH");
}

TEST_F(UnknownWordsTest, ZWords) {
  EXPECT_EQ(InZARRAYIII("xZLCBx"), 1);
  EXPECT_STREQ(PosTagForZAWord("xZLCBx"), "ZLRB");
  EXPECT_STREQ(PosTagForZAWord("ZDSH_"), "ZCL");
  EXPECT_STREQ(PosTagForZAWord("DELETE"), "RP");
  EXPECT_STREQ(PosTagForZAWord("ZRRBZLP"), "ZLP");  // table order, not text order
  // The Penn comma and colon, as the tree readers write them, are no Z words.
  EXPECT_EQ(InZARRAYIII("ZCM_"), 0);
  EXPECT_EQ(InZARRAYIII("ZCL_"), 0);
  EXPECT_EQ(PosTagForZAWord("word_"), nullptr);
  // The same word gave 1 above, so the 0 below can only come from the setting.
  _USE_ZQUOTE = 1;
  EXPECT_EQ(InZARRAYIII("xZLCBx"), 0);
}

TEST_F(UnknownWordsTest, BannedWordsPrintOncePerSlot) {
  testing::internal::CaptureStderr();
  SaveBannedWord("ZLCB", 3);
  SaveBannedWord("odd_", 3);
  // Reading the captured text ends the capture, so the message of the later save into slot 4 is
  // not part of this comparison.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "saved banned word:  ZLCB\nsaved banned word:  odd_\n");
  test::TraceCapture trace;
  PrintBannedWord(3, 1, 1);
  PRS("|");
  PrintBannedWord(3, 1, 1);  // written already
  PrintBannedWord(4, 1, 1);  // empty
  SaveBannedWord("ZRCB", 4);
  PrintBannedWord(4, 0, 0);  // marked when it was empty
  PrintBannedWord(199, 0, 0);
  // ZLCB contains a Z pattern and gets that pattern's tag, while odd_ has none and gets XX.
  // Nothing follows the bar: a slot that is marked or empty writes no commas either, though two of
  // those calls asked for both.
  EXPECT_EQ(trace.Text(), ",(ZLRB,[(ZLCB_,[])]),(XX,[(odd_,[])]),|");
  // 200 is the first slot past the end, 199 above the last valid one. The anchored pattern also
  // requires that the range is tested before the "saved banned word" message is written.
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        SaveBannedWord("ZLP", 200);
      },
      ::testing::ExitedWithCode(1), "^Err: banned-word slot 200 is outside 0..199\n$");
}

TEST_F(UnknownWordsTest, TokensOfTagWordLabels) {
  EXPECT_EQ(ExtractToken("NP-john-3", 2).value(), "john");
  EXPECT_EQ(ExtractToken("NP-john", 2).value(), "john");
  EXPECT_FALSE(ExtractToken("NP", 2).has_value());
  EXPECT_EQ(ExtractToken("NP", 1).value(), "NP");
  EXPECT_EQ(ExtractToken("NP-john", 1).value(), "NP");
  EXPECT_FALSE(ExtractToken(nullptr, 1).has_value());
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        ExtractToken("NP-john", 3);
      },
      ::testing::ExitedWithCode(1), "^Err: lexicalization request is weird !\n$");

  // The string is reused without clearing: each call replaces its content, and a label without a
  // hyphen still arrives whole although no position is returned.
  std::string out;
  EXPECT_EQ(RemoveHeadFromName("VP--x-y", out), 2u);
  EXPECT_EQ(out, "VP");
  EXPECT_EQ(RemoveHeadFromName("NP-SBJ", out), 2u);
  EXPECT_EQ(out, "NP");
  EXPECT_FALSE(RemoveHeadFromName("NP", out).has_value());
  EXPECT_EQ(out, "NP");

  // In X-Y2-Z the digit follows Y, so the hyphen just before Y and all text after it stay. In
  // VP-TPC-1 the digit follows a hyphen, not a letter, so both hyphens go.
  struct Case {
    const char* tag;
    const char* result;
  } cases[] = {
      {"V-A-N3", "VA-N3"}, {"VP-TPC-1", "VPTPC1"}, {"N3", "N3"}, {"", ""},
      {"A-B", "AB"},       {"X-Y2-Z", "X-Y2-Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(remove_minusFromPT(c.tag).value(), c.result) << c.tag;
  EXPECT_FALSE(remove_minusFromPT(nullptr).has_value());
  // One character more than the longest tag accepted.
  const std::string long_tag(300, 'A');
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        remove_minusFromPT(long_tag.c_str());
      },
      ::testing::ExitedWithCode(1), "^Err in remove_minusFromPT\n$");
}

TEST_F(UnknownWordsTest, InternalRepresentations) {
  std::string part;
  // The first character is dropped and the part ends at "%", which comes before the "@", so
  // "-LLvb-R" is lost as well.
  EXPECT_EQ(ExtractLexicalizationFrom("xNN-john%-LLvb-R@", part), "NN-john");
  EXPECT_EQ(ExtractLexicalizationFrom("x", part), "");
  EXPECT_EQ(EX_INTERN_REP_OF_POSTAG("xNN-john"), "NN");
  EXPECT_EQ(EX_INTERN_REP_OF_WORD("xNN-john"), "john");
  EXPECT_EQ(ExtractWordRepFrom("xNN"), "");
  // The dropped first character is here the "p" of the added "postag-", so the label keeps its own
  // "x", unlike "xNN-john" above.
  EXPECT_EQ(EX_INTERN_REP_OF_WORD("xjohn"), "xjohn");  // read as postag-xjohn
  // Lower-casing gives "npxa", dropping the first character "pxa"; without a hyphen the kind-1
  // token is the whole of it.
  EXPECT_EQ(TRANS_TO_INTERN_REP_OF_POSTAG("npxA"), "pxa");
  EXPECT_EQ(TRANS_TO_INTERN_REP_OF_WORD("xNN-john"), "john");
}

TEST_F(UnknownWordsTest, SentenceWordArray) {
  EXPECT_EQ(Lex_In_Sen("xNN-mary"), 1);  // not lexicalized: every word is in
  core.LEXICALIZED_WSJ = 1;
  UpdateRepresArrayForSentence("xNN-john", 3);
  UpdateRepresArrayForSentence("xVB-john", 3);  // stored once
  UpdateRepresArrayForSentence("sss", 3);
  // "a0" and "john": the second label repeats the word under another tag, and "sss" adds nothing.
  EXPECT_EQ(ArrayOfRepsCount(), 2);
  // The tag VBZ was never entered; only the word token is looked up.
  EXPECT_EQ(Lex_In_Sen("xVBZ-john"), 1);
  EXPECT_EQ(Lex_In_Sen("xNN-mary"), 0);
  EXPECT_EQ(Lex_In_Sen("xNN-"), 1);  // no word token
  EXPECT_EQ(Lex_In_Sen("ssss"), 1);
  // Creating the array anew would lose "john" and bring the count down to 1.
  InitArrayOfReps(10);  // created already
  EXPECT_EQ(ArrayOfRepsCount(), 2);
}

}  // namespace
}  // namespace vartok
