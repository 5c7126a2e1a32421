/*
 * Exercises the n-gram and head-pair counters through the text they print and, in between, through
 * the bigram hash table. The fixture turns a list of tags into a linked chain of word positions
 * and passes it to SavePosBigrams, which adds to tables shared by the sentences of a test.
 * Printing comes after all sentences, because the printed figures are shares of the totals so far,
 * and Lines() then reads the shared temporary file back. Both SetUp and TearDown reset the toolkit
 * state, so counts from one test do not reach the next.
 */
#include "BigramProduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace vartok {
namespace {

// A run of three minuses shows the limit: the first two become one, the third stays, so "---"
// gives "--" and not "-".
TEST(BigramProductionTest, RemoveOneMinFromReducesOnlyTheFirstPair) {
  struct Case {
    const char *name, *want;
  } cases[] = {
      {"NP--SBJ--1", "NP-SBJ--1"}, {"NP-SBJ", "NP-SBJ"}, {"---", "--"}, {"--", "-"}, {"", ""},
      {"NP--john@x", "NP-john@x"}};
  for (const Case& c : cases) EXPECT_EQ(RemoveOneMinFrom(c.name), c.want) << c.name;
  // No length limit: a long name keeps every character.
  std::string longname(2000, 'a');
  EXPECT_EQ(RemoveOneMinFrom(longname + "--x"), longname + "-x");
}

class NgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetToolkitState();
    out_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    // Both streams go to one file, so Lines() serves the n-gram tests and the phrase-head test
    // alike.
    fpNGRAMS = fpWXPGRAMS = out_;
  }
  void TearDown() override {
    test::ResetToolkitState();
    std::fclose(out_);
  }

  // The sentence of these tags; a tag in parentheses is a removed position.
  void Sentence(std::vector<std::string> tags) {
    // The vector gets its full size here and does not grow later, so the address of words[i + 1]
    // taken below stays valid.
    std::vector<WordPosition>& words = sentences_.emplace_back(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
      bool removed = tags[i].front() == '(';
      // Drops both parentheses: "(ZCM)" has 5 characters, and substr(1, 3) leaves "ZCM". A tag
      // must not be empty, since front() is called on it.
      const std::string& name =
          names_.emplace_back(removed ? tags[i].substr(1, tags[i].size() - 2) : tags[i]);
      words[i] = WordPosition{name.c_str(), i + 1 < tags.size() ? &words[i + 1] : nullptr,
                              removed ? 0 : 1};
    }
    SavePosBigrams(words.data());
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream text(test::ReadAll(out_));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  FILE* out_ = nullptr;
  // Owns the positions for the whole test; adding at the end of a deque leaves earlier elements
  // where they are.
  std::deque<std::vector<WordPosition>> sentences_;
  std::deque<std::string> names_;  // stable, so the positions may point at them
};

TEST_F(NgramTest, TermsOfBigramsAndUnigrams) {
  // The current tag is the first argument and the previous one the second, but the term lists them
  // in sentence order. The term stays open at its end, because the printed line goes on with the
  // frequency and the closing parenthesis.
  EXPECT_EQ(ConstructBigram("xxxNN", "xxxDT"), "(xxxBI,[(xxxDT,[]),(xxxNN,[])]");
  EXPECT_EQ(ConstructUnigram("xxxNN"), "(xxxUI,[(xxxNN,[])]");
}

TEST_F(NgramTest, ASentenceTaggedDtNnGivesThreeBigramsAndThreeUnigrams) {
  Sentence({"DT", "NN"});
  PrintNgrams();
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  // Bigrams are printed before unigrams, so the six lines split in the middle. Each half is sorted
  // to keep the test independent of the order in which a table yields its entries.
  std::vector<std::string> bigrams(lines.begin(), lines.begin() + 3);
  std::vector<std::string> unigrams(lines.begin() + 3, lines.end());
  std::sort(bigrams.begin(), bigrams.end());
  std::sort(unigrams.begin(), unigrams.end());
  // Each of three entries of its table: 1/3.
  EXPECT_EQ(bigrams, (std::vector<std::string>{
                         "(xxxBI,[(xxxDT,[]),(xxxNN,[])],3.333333e-01).",
                         "(xxxBI,[(xxxNN,[]),(xxxstop,[])],3.333333e-01).",
                         "(xxxBI,[(xxxstart,[]),(xxxDT,[])],3.333333e-01).",
                     }));
  EXPECT_EQ(unigrams, (std::vector<std::string>{
                          "(xxxUI,[(xxxDT,[])],3.333333e-01).",
                          "(xxxUI,[(xxxNN,[])],3.333333e-01).",
                          "(xxxUI,[(xxxstop,[])],3.333333e-01).",
                      }));
}

TEST_F(NgramTest, RemovedPositionsAreSpannedAndCountsAreRelativeFrequencies) {
  Sentence({"DT", "(ZCM)", "NN--X"});  // the comma is skipped; NN--X enters as NN-X
  Sentence({"DT"});
  // Bigrams: (start,DT) twice, (DT,NN-X), (NN-X,stop), (DT,stop): 5 entries.
  EXPECT_EQ(FindUnitInHT(Bigram_Hash, "(xxxBI,[(xxxstart,[]),(xxxDT,[])]")->freq, 2);
  EXPECT_NE(FindUnitInHT(Bigram_Hash, "(xxxBI,[(xxxDT,[]),(xxxNN-X,[])]"), nullptr);
  // The removed tag forms no pair of its own; DT is paired with the tag after it instead.
  EXPECT_EQ(FindUnitInHT(Bigram_Hash, "(xxxBI,[(xxxDT,[]),(xxxZCM,[])]"), nullptr);
  // Counts distinct terms, not occurrences: five bigrams were entered, but (start,DT) twice, which
  // leaves 4. Its printed share is 2/5.
  EXPECT_EQ(NumOfUnitsInHT(Bigram_Hash), 4);
  PrintNgrams();
  std::vector<std::string> lines = Lines();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "(xxxBI,[(xxxstart,[]),(xxxDT,[])],4.000000e-01)."),
      lines.end());
  // Unigrams DT twice, NN-X, stop twice: 5 entries.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(xxxUI,[(xxxstop,[])],4.000000e-01)."),
            lines.end());
}

TEST_F(NgramTest, PhraseHeadWordPairs) {
  // Only the three plain NP entries show up in the result: dog 2 of 3 and cat 1 of 3. The NP@, NN
  // and dog nodes add neither a line nor to the total.
  const XPNode tree[] = {{"NP", 1, 0, "dog"},  {"NP", 1, 0, "dog"}, {"NP", 1, 0, "cat"},
                         {"NP@", 1, 0, "dog"}, {"NN", 1, 1, "dog"}, {"dog", 0, 0, "dog"}};
  SaveWordXPPairs(tree);
  WriteXPPairs();
  std::vector<std::string> lines = Lines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"(NP,[(cat,[])],3.333333e-01)",
                                             "(NP,[(dog,[])],6.666667e-01)"}));
}

}  // namespace
}  // namespace vartok
