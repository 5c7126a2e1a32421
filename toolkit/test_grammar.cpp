/*
 * Builds a working grammar for tests by running the real gramcomp and chplace in a scratch folder,
 * then loading and binding the result. The constructor's steps depend on one another, and an early
 * return leaves grammar_ null, which ok() reports. ParseWords then works on whichever grammar is
 * active, taking a sentence through tagging and parsing by way of the shared `core` state.
 */
#include "test_grammar.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DefsGrammar.h"
#include "chart/ChartParse.h"
#include "chart/GrammarBinding.h"
#include "test_support.h"

namespace vartok::test {

namespace {

// Runs a tool in `dir` with its output discarded; its exit status.
int Run(const std::string& dir, const std::string& command) {
  // The cd takes effect in the shell that std::system starts, not in the test process. Leak
  // detection is switched off so that a leak in a sanitized tool does not turn its exit status
  // into a failure.
  std::string line =
      "cd '" + dir + "' && ASAN_OPTIONS=detect_leaks=0 " + command + " >tool.out 2>tool.err";
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TestGrammar::TestGrammar(const std::string& text, int number) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vartok-grammar-XXXXXX").string();
  // mkdtemp writes the folder's name over the X characters, so it needs a modifiable buffer.
  dir_ = mkdtemp(pattern.data());
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // gramcomp starts.
  std::ofstream(dir_ + "/grammar.txt") << text;
  std::string n = std::to_string(number);
  std::string number_arg = number > 0 ? " -N " + n : "";
  int status =
      Run(dir_, std::string(VARTOK_TEST_GRAMCOMP) + number_arg + " -i grammar.txt -o grammar.c");
  std::string out = Slurp(dir_ + "/tool.out");
  // Anything on standard output counts as a refusal, even with exit status 0.
  if (status != 0 || !out.empty()) {
    ADD_FAILURE() << "gramcomp refused the test grammar (status " << status << "):\n"
                  << out << Slurp(dir_ + "/tool.err");
    return;
  }
  if (Run(dir_, std::string(VARTOK_TEST_CHPLACE) + number_arg) != 0) {
    ADD_FAILURE() << "chplace failed:\n" << Slurp(dir_ + "/tool.err");
    return;
  }
  c_text_ = Slurp(dir_ + "/grammar.c");
  std::string error;
  grammar_ = LoadGrammarText(dir_ + "/grammar.c", &error);
  if (!grammar_) {
    ADD_FAILURE() << error;
    return;
  }
  BindGrammar(number, grammar_->tables(), dir_);
  InitGrammarNum(number);
}

TestGrammar::~TestGrammar() {
  std::error_code ignored;
  // The overload with an error code does not throw on a file system error, which would end the
  // program from a destructor.
  std::filesystem::remove_all(dir_, ignored);
}

void GrammarFixture::SetUp() {
  ResetToolkitState();
  grammar_ = std::make_unique<TestGrammar>(text_);
  // A fatal failure in SetUp makes GoogleTest skip the test body, so bodies can rely on a bound
  // grammar.
  ASSERT_TRUE(grammar_->ok());
}

void GrammarFixture::TearDown() {
  grammar_.reset();
  ResetToolkitState();
}

Word* Sentence(const std::vector<std::string>& words) {
  std::vector<const char*> texts;
  // The pointers refer into `words`, which outlives the call below.
  for (const std::string& w : words) texts.push_back(w.c_str());
  return NewSentence(texts.data(), nullptr, static_cast<int>(texts.size()));
}

Word* Sentence(const std::string& blank_separated) {
  std::istringstream in(blank_separated);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return Sentence(words);
}

ChartTable* ParseWords(const std::string& blank_separated) {
  Word* sentence = Sentence(blank_separated);
  int n = core._sen_length;
  core.ERROR = 0;
  int* tags = TagSentence(sentence);
  // A first failure is not final: the flag is cleared and TagUnknownWs gets the same tags to work
  // on. Only a second error gives up, and the tags are freed on both ways out.
  if (core.ERROR) {
    core.ERROR = 0;
    TagUnknownWs(sentence, tags);
  }
  if (core.ERROR) {
    std::free(tags);
    return nullptr;
  }
  ChartTable* table = nullptr;
  PARSE(&table, tags, n, nullptr);
  std::free(tags);
  return table;
}

}  // namespace vartok::test
