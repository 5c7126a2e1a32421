#include "core/testing/core_test.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/readtrees.h"

namespace arbora {

int ScriptedScreen::ask(const Notice& notice) {
  std::string answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  } else if (!notice.buttons.empty()) {
    answer = notice.buttons.front();
  }
  notices.push_back({notice, answer});
  auto it = std::find(notice.buttons.begin(), notice.buttons.end(), answer);
  if (it == notice.buttons.end()) {
    ADD_FAILURE() << "scripted answer \"" << answer << "\" is no button of the notice \""
                  << notice.text << "\"";
    return 0;
  }
  return static_cast<int>(it - notice.buttons.begin());
}

namespace {
void throw_fatal(const std::string& message) {
  throw FatalError(message);
}
}  // namespace

ThrowOnFatal::ThrowOnFatal() : previous_(set_fatal_hook(throw_fatal)) {}
ThrowOnFatal::~ThrowOnFatal() {
  set_fatal_hook(previous_);
}

CoreTest::CoreTest() : previous_screen_(set_screen(&screen_)) {
  reset_state();
}

CoreTest::~CoreTest() {
  reset_state();
  set_screen(previous_screen_);
}

void CoreTest::read_text(const std::string& text) {
  auto in = CorpusInput::from_text(text);
  read_forest(*in);
}

void CoreTest::expect_tables_exact(const std::string& when) {
  std::vector<std::string> problems = check_tables();
  if (problems.empty()) return;
  std::string shown;
  for (std::size_t i = 0; i < problems.size() && i < 12; ++i) shown += "\n  " + problems[i];
  ADD_FAILURE() << problems.size() << " problem(s) in the tables" << (when.empty() ? "" : " ")
                << when << ":" << shown;
}

}  // namespace arbora

namespace arbora {

ScratchDir::ScratchDir(bool enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "arbora_test_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch folder";
  path_ = pattern;
  if (enter) {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here)) previous_ = here;
    if (::chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
  }
}

ScratchDir::~ScratchDir() {
  if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back";
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::file(const std::string& name, const std::string& text) const {
  std::string p = at(name);
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string bracketed(const Node* node) {
  std::string out;
  if (node->first_dtr) out += '(';
  out += node->syn_tag ? node->syn_tag : "<null>";
  if (node->sem_tag) out += std::string("|") + node->sem_tag;
  if (node->lex_item) out += std::string("/") + node->lex_item;
  for (const Node* d = node->first_dtr; d; d = d->next_sister) out += " " + bracketed(d);
  if (node->first_dtr) out += ')';
  return out;
}

}  // namespace arbora
