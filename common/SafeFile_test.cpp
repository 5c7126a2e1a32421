#include "SafeFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fileio {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  SafeFileTest() {
    char name[] = "/tmp/safefile-XXXXXX";
    dir_ = ::mkdtemp(name);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  ~SafeFileTest() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> files() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  static bool write(SafeFile& f, const std::string& text) {
    return f.open() && std::fputs(text.c_str(), f.stream()) >= 0;
  }
  fs::path dir_, old_;
};

// What a save killed outright leaves is removed by the next successful save of
// the same name; temporary names of other files and look-alikes stay.
TEST_F(SafeFileTest, ASuccessfulCommitRemovesItsOwnLeftovers) {
  put("c.corpus", "old\n");
  const std::vector<std::string> kept = {
      ".c.corpus.12345",   // five characters: not ours
      ".c.corpus.1234567", // seven
      ".c.corpus.ab-def",  // a character mkostemp never puts
      ".d.corpus.AbC123",  // another file's
      "c.corpus.AbC123",   // no leading dot
      "c.corpus.bak"};
  for (const std::string& name : kept) put(name, "x");
  put(".c.corpus.AbC123", "a killed save");
  put(".c.corpus.zzzzzz", "another");
  fs::create_directory(".c.corpus.QQQQQQ");  // a folder is never ours
  SafeFile f("c.corpus");
  ASSERT_TRUE(write(f, "new\n"));
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(slurp("c.corpus"), "new\n");
  std::vector<std::string> expected = kept;
  expected.push_back(".c.corpus.QQQQQQ");
  expected.push_back("c.corpus");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files(), expected);
}

// A failed save removes nothing but its own temporary file.
TEST_F(SafeFileTest, AFailedSaveRemovesNoLeftovers) {
  put(".c.corpus.AbC123", "a killed save");
  {
    SafeFile f("c.corpus");
    ASSERT_TRUE(write(f, "never committed\n"));
  }
  EXPECT_EQ(files(), std::vector<std::string>{".c.corpus.AbC123"});
}

// finish() completes the text without replacing the old file; a SafeFile
// dropped after finish() leaves the old file, and commit() after finish()
// puts the text in place.
TEST_F(SafeFileTest, FinishThenCommitOrDrop) {
  put("a", "old a\n");
  put("b", "old b\n");
  {
    SafeFile a("a"), b("b");
    ASSERT_TRUE(write(a, "new a\n"));
    ASSERT_TRUE(write(b, "new b\n"));
    ASSERT_TRUE(a.finish());
    ASSERT_TRUE(b.finish());
    EXPECT_EQ(slurp("a"), "old a\n");
    ASSERT_TRUE(a.commit());
  }
  EXPECT_EQ(slurp("a"), "new a\n");
  EXPECT_EQ(slurp("b"), "old b\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"a", "b"}));
}

// Two SafeFiles on the same name in one process: committing one keeps the
// other's temporary file, which then commits in turn.
TEST_F(SafeFileTest, AnotherOpenWriterOfTheSameNameIsNoLeftover) {
  SafeFile first("x"), second("x");
  ASSERT_TRUE(write(first, "first\n"));
  ASSERT_TRUE(write(second, "second\n"));
  ASSERT_TRUE(first.commit());
  ASSERT_TRUE(second.commit());
  EXPECT_EQ(slurp("x"), "second\n");
  EXPECT_EQ(files(), std::vector<std::string>{"x"});
}

TEST_F(SafeFileTest, DiscardAllRemovesEveryOpenTemporaryFile) {
  put("a", "old\n");
  SafeFile a("a"), b("b"), c("c");
  ASSERT_TRUE(write(a, "1"));
  ASSERT_TRUE(write(b, "2"));
  ASSERT_TRUE(write(c, "3"));
  ASSERT_TRUE(c.commit());
  SafeFile::discard_all();
  EXPECT_EQ(files(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(slurp("a"), "old\n");
  EXPECT_FALSE(a.commit());
}

}  // namespace
}  // namespace fileio
