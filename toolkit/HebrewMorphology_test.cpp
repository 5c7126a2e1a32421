#include "HebrewMorphology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnknownWords.h"
#include "test_support.h"

namespace vartok {
namespace {

class HebrewMorphologyTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }

  // A grammar whose terminals are `words`, coded by position.
  void Bind(std::vector<std::string> words) {
    words_ = std::move(words);
    SetTerminalTable({[this](const std::function<void(const char*)>& fn) {
                        for (const std::string& w : words_) fn(w.c_str());
                      },
                      [this](const char* word) {
                        for (std::size_t i = 0; i < words_.size(); ++i) {
                          if (words_[i] == word) return static_cast<int>(i);
                        }
                        return -1;
                      }});
  }
  std::vector<std::string> words_;
};

TEST_F(HebrewMorphologyTest, DistanceOfPaddedTexts) {
  struct Case {
    const char* a;
    const char* b;
    float distance;  // by hand: -0.25/i equal, +0.5/i against "b", +1/i otherwise
  } cases[] = {
      {"ab", "ab", -0.375f},  // -0.25 - 0.125
      {"a", "ac", 0.0f},      // -0.25, then padding "b" against c: +0.25
      {"a", "ab", -0.375f},   // the padding agrees with the letter b
      {"ab", "ac", 0.0f},     // a real b counts like padding
      {"x", "y", 1.0f},      {"abc", "xbz", 1.0f - 0.125f + 1.0f / 3.0f},
      {"", "", 0.0f},        {"", "cc", 0.5f + 0.25f},  // padding "bb" against "cc"
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Distance(c.a, c.b), c.distance) << c.a << " " << c.b;
    EXPECT_FLOAT_EQ(Distance(c.b, c.a), c.distance) << c.b << " " << c.a;
  }
  EXPECT_EQ(Pad_String("a", 3), "abb");
  EXPECT_EQ(Pad_String("abcd", 3), "abcd");
}

TEST_F(HebrewMorphologyTest, NearestTerminalAmongAll) {
  _PoSTagSequencesInput = 1;
  EXPECT_EQ(FindMostSimilarWord("cot_"), "xxxunknown");  // no grammar bound
  // cot: cat and cut both -0.25 + 0.5 - 0.25/3; dog 1 - 0.125 + 1/3.
  Bind({"dog_", "cat_", "cut_"});
  EXPECT_EQ(FindMostSimilarWord("cot_"), "cat");  // the earlier of two equal distances
  _which_corpus = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(UnknownWExten("cot_", 0), "cat_");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: word cot_ is unknown: has been replaced by similar word cat\n");
}

TEST_F(HebrewMorphologyTest, LowerCasedWordOrUnknownTerminal) {
  Bind({"xxxunknown_", "xxxshalom"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(FindMostSimilarWord("Shalom"), "xxxshalom");
  EXPECT_EQ(FindMostSimilarWord("todah"), "xxxunknown_");
  EXPECT_EQ(FindMostSimilarWord("betttt"), "txxxunknown_");  // no message for these
  EXPECT_EQ(FindMostSimilarWord("allla"), "lxxxunknown_");
  EXPECT_EQ(FindMostSimilarWord("rrrtttt"), "txxxunknown_");  // "ttt" is tried first
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "trying xxxshalom instead of Shalom (1)\n"
            "trying xxxunknown_ instead of todah (0)\n");
  _which_corpus = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(UnknownWExten("Shalom", 0), "xxxshalom_");
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace vartok
