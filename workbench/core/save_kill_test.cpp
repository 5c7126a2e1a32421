// Saving survives a kill at any moment: a child process (save_kill_child)
// saves or exports a large corpus while the test kills it with SIGKILL at a
// random moment. After every kill each file on disk is byte for byte its old
// or its new version, the backup copy is whole, and after the next successful
// save no temporary file is left beside the files.
//
// ARBORA_KILL_TRIALS sets the number of trials (default 12, as CI runs it;
// scripts/fuzz runs 100). Each trial takes about half a second, most of it the
// file system's sync.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "(missing)";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

std::vector<std::string> folder() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the child; after "ready", kills it once `delay` has passed (never when
// delay is negative). Returns true when the child ran to its end with status 0.
bool run_child(const std::vector<std::string>& args, std::chrono::microseconds delay) {
  int out[2];
  if (::pipe(out) != 0) return false;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv;
    static std::string program = SAVE_KILL_CHILD;
    argv.push_back(program.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char ready[6] = {};
  ssize_t got = ::read(out[0], ready, sizeof ready);
  EXPECT_EQ(got, 6) << "the child did not get ready";
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(out[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SaveKillTest : public ::testing::Test {
 protected:
  SaveKillTest() {
    char name[] = "/tmp/arbora_kill_XXXXXX";
    dir_ = ::mkdtemp(name);
    old_ = fs::current_path();
    fs::current_path(dir_);
    // About 1.5 MB, so that a save takes long enough to be hit in every part.
    for (int i = 0; i < 25000; ++i)
      corpus_ += "((S|s" + std::to_string(i % 97) + " (NP DET/the N|n/man" + std::to_string(i) +
                 ") (VP|v V/walks ADV/slowly)))\n";
  }
  ~SaveKillTest() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // The files a write may change, their old texts, and the arguments of the child.
  struct Mode {
    const char* name;
    std::vector<std::string> args;
    const char* written;  // the file the write is for
    std::map<std::string, std::string> old_files;
    std::map<std::string, std::string> new_files{};  // filled by a run to the end
    std::chrono::microseconds duration{0};           // of the write, after "ready"
  };

  void restore(const Mode& mode) {
    put("c.corpus", corpus_);
    for (const auto& [name, text] : mode.old_files) put(name, text);
  }

  fs::path dir_, old_;
  std::string corpus_;
};

TEST_F(SaveKillTest, EveryFileIsOldOrNewAfterAKill) {
  const char* env = std::getenv("ARBORA_KILL_TRIALS");
  const int trials = env ? std::atoi(env) : 12;
  Mode modes[] = {
      {"save", {"save", "c.corpus"}, "c.corpus", {{"c.corpus", ""}, {"c.corpus.bak", "the previous backup\n"}}},
      {"export",
       {"export", "c.corpus", "c.dop"},
       "c.dop",
       {{"c.corpus", ""},
        {"c.dop", "old terms\n"},
        {".encoding", "old encoding\n"},
        {"underlying_CFG", "old grammar\n"}}},
  };
  // The old and new versions, from a run to the end; the corpus is its own
  // old version, and its backup's new version.
  for (Mode& m : modes) {
    m.old_files["c.corpus"] = corpus_;
    restore(m);
    auto start = Clock::now();
    ASSERT_TRUE(run_child(m.args, std::chrono::microseconds(-1))) << m.name;
    m.duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    for (const auto& [name, text] : m.old_files) {
      m.new_files[name] = slurp(name);
      if (name != "c.corpus" || m.written == name) {
        ASSERT_NE(m.new_files[name], text) << m.name << ": " << name << " did not change";
      }
    }
  }
  ASSERT_EQ(modes[0].new_files["c.corpus.bak"], corpus_);

  std::mt19937 random(20261216);
  std::map<std::string, int> outcomes;
  for (int t = 0; t < trials; ++t) {
    Mode& m = modes[t % 2];
    restore(m);
    // A moment from the start of the write to a little after its usual end,
    // most of them early: the sync at the end takes most of the time, while
    // the copy and the writes before it are where a file gets cut.
    double u = std::uniform_real_distribution<double>(0, 1)(random);
    run_child(m.args, std::chrono::microseconds(static_cast<long>(u * u * u * 1.2 *
                                                                  m.duration.count())));
    for (const auto& [name, old_text] : m.old_files) {
      std::string now = slurp(name);
      bool is_old = now == old_text, is_new = now == m.new_files[name];
      EXPECT_TRUE(is_old || is_new) << m.name << ", trial " << t << ": " << name << " is cut ("
                                    << now.size() << " bytes)";
      if (name == m.written) ++outcomes[std::string(m.name) + (is_new ? " new" : " old")];
    }
  }
  // Each mode was hit before and after its file was replaced at least once.
  if (trials >= 30) {
    for (const char* o : {"save old", "save new", "export old", "export new"})
      EXPECT_GT(outcomes[o], 0) << o;
  }
  for (const auto& [o, n] : outcomes) std::printf("%s: %d\n", o.c_str(), n);

  // The next successful save and export leave no temporary file behind.
  for (Mode& m : modes) {
    restore(m);
    ASSERT_TRUE(run_child(m.args, std::chrono::microseconds(-1)));
  }
  EXPECT_EQ(folder(), (std::vector<std::string>{".encoding", "c.corpus", "c.corpus.bak", "c.dop",
                                                "underlying_CFG"}));
}

}  // namespace
