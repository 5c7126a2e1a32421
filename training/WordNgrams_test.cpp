#include "WordNgrams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace vartok::training {
namespace {

std::string Arpa(const WordNgramCounter& counter) {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  counter.WriteArpa(out);
  std::fclose(out);
  std::string arpa(text, size);
  std::free(text);
  return arpa;
}

TEST(WordNgramsTest, TerminalsBecomeNgramWords) {
  EXPECT_EQ(NgramWordOf("dog_"), "dog");
  EXPECT_EQ(NgramWordOf("xxxunknownfING_"), "xxxunknownfING");
  EXPECT_EQ(NgramWordOf("ZUS_"), "ZUS");
  EXPECT_EQ(NgramWordOf("NP"), "NP");
}

// Two sentences, "a b" and "a c", counted by hand.  Predicted tokens: a b SMARKER a c
// SMARKER (N = 6).  Bigrams: SMARKER a 2, a b 1, a c 1, b SMARKER 1, c SMARKER 1, so
// n1 = 4, n2 = 1 and D = 4 / 6.  lambda(SMARKER) = D / 2 = 1/3, lambda(a) = 2D / 2 = 2/3,
// lambda(b) = lambda(c) = D = 2/3.
//   P(a | SMARKER) = (2 - D) / 2 + 1/3 * 2/6 = 7/9
//   P(b | a) = P(c | a) = (1 - D) / 2 + 2/3 * 1/6 = 5/18
//   P(SMARKER | b) = P(SMARKER | c) = (1 - D) + 2/3 * 2/6 = 5/9
TEST(WordNgramsTest, ProbabilitiesOfTwoSentencesAsCountedByHand) {
  WordNgramCounter counter;
  counter.AddSentence({"a", "b"}, 1.0);
  counter.AddSentence({"a", "c"}, 1.0);
  counter.AddSentence({}, 1.0);  // no words: nothing counted
  EXPECT_EQ(counter.sentences(), 2);
  EXPECT_NEAR(counter.Discount(), 4.0 / 6, 1e-12);

  const std::string arpa = Arpa(counter);
  std::istringstream lines(arpa);
  std::string line;
  std::vector<std::string> head;
  for (int k = 0; k < 5 && std::getline(lines, line); ++k) head.push_back(line);
  EXPECT_EQ(head,
            (std::vector<std::string>{"\\data\\", "ngram 1=4", "ngram 2=5", "", "\\1-grams:"}));
  struct Expected {
    double log_p, log_bow;
  };
  const std::map<std::string, Expected> unigrams = {
      {"SMARKER", {std::log10(2.0 / 6), std::log10(1.0 / 3)}},
      {"a", {std::log10(2.0 / 6), std::log10(2.0 / 3)}},
      {"b", {std::log10(1.0 / 6), std::log10(2.0 / 3)}},
      {"c", {std::log10(1.0 / 6), std::log10(2.0 / 3)}},
  };
  const std::map<std::string, double> bigrams = {
      {"SMARKER a", std::log10(7.0 / 9)}, {"a b", std::log10(5.0 / 18)},
      {"a c", std::log10(5.0 / 18)},      {"b SMARKER", std::log10(5.0 / 9)},
      {"c SMARKER", std::log10(5.0 / 9)},
  };
  std::vector<std::string> order;
  for (auto [word, expected] : unigrams) {
    ASSERT_TRUE(std::getline(lines, line));
    double log_p = 0, log_bow = 0;
    char name[32];
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t%31s\t%lf", &log_p, name, &log_bow), 3) << line;
    EXPECT_EQ(name, word);  // sorted bytewise: SMARKER before the small letters
    EXPECT_NEAR(log_p, expected.log_p, 1e-6) << word;
    EXPECT_NEAR(log_bow, expected.log_bow, 1e-6) << word;
  }
  std::getline(lines, line);
  std::getline(lines, line);
  EXPECT_EQ(line, "\\2-grams:");
  for (auto [pair, log_p] : bigrams) {
    ASSERT_TRUE(std::getline(lines, line));
    double read = 0;
    char w1[32], w2[32];
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t%31s %31s", &read, w1, w2), 3) << line;
    EXPECT_EQ(std::string(w1) + " " + w2, pair);
    EXPECT_NEAR(read, log_p, 1e-6) << pair;
  }
  std::getline(lines, line);
  std::getline(lines, line);
  EXPECT_EQ(line, "\\end\\");
}

}  // namespace
}  // namespace vartok::training
