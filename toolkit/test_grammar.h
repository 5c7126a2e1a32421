// A grammar for the toolkit's tests, made the way a model is: the grammar text is
// compiled by the built gramcomp (and chplace adds the child places) in a scratch folder,
// the generated C text is loaded (GrammarText.h) and bound as the grammar of the given
// number, which becomes active.  Also a sentence of word records and a parse of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/Chart.h"
#include "chart/GrammarText.h"

namespace vartok::test {

class TestGrammar {
 public:
  // Compiles and binds; fails the calling test (ADD_FAILURE) and stays unbound when
  // gramcomp refuses the text.
  explicit TestGrammar(const std::string& text, int number = 1);
  ~TestGrammar();
  TestGrammar(const TestGrammar&) = delete;
  TestGrammar& operator=(const TestGrammar&) = delete;

  bool ok() const { return grammar_ != nullptr; }
  const std::string& dir() const { return dir_; }
  const std::string& CText() const { return c_text_; }  // the generated text

 private:
  std::string dir_;
  std::string c_text_;
  std::unique_ptr<LoadedGrammar> grammar_;
};

// A test over one grammar: a clean toolkit state, the grammar compiled and bound as
// grammar 1 before each test, everything reset after it.
class GrammarFixture : public ::testing::Test {
 protected:
  explicit GrammarFixture(const char* text) : text_(text) {}
  void SetUp() override;
  void TearDown() override;

 private:
  const char* text_;
  std::unique_ptr<TestGrammar> grammar_;
};

// Word records of the words (each word is its own terminal) as the current input.
Word* Sentence(const std::vector<std::string>& words);
Word* Sentence(const std::string& blank_separated);

// Tags the current input (unknown words get "xxxunknown_" when the grammar has it) and
// parses it; the chart, or null when tagging failed.
ChartTable* ParseWords(const std::string& blank_separated);

}  // namespace vartok::test
