// Unit tests of the markstrip filter: texts in memory, and includes of small files in a
// scratch directory.
#include "markstrip.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mstrip {
namespace {

namespace fs = std::filesystem;

// Checks the filter's output together with its messages, since a run reports trouble and goes on.
// Inputs that need no files go through strip_text, mostly as rows of a table. The include tests
// use a fixture that makes a fresh directory for each test, writes small files there and filters a
// text that names them by absolute path. Expected strings depend on exact blank counts, because a
// backslash, a formula and a brace can each leave one.
struct Case {
  const char* what;
  std::string input;
  std::string output;
  bool ignore_includes = false;
  std::string messages = "";
};

const std::string kDollars(kUnmatchedDollars);

TEST(MarkstripText, Table) {
  // In "costs \$5" the three blanks are the one in the text, one for the backslash and one for the
  // escaped dollar. In the ignored "a \input{chap} b" the "{" only ends the command word and
  // leaves nothing, so the four blanks are the two in the text, the backslash and the "}".
  const Case cases[] = {
      {"plain text is copied", "Plain words, 1 + 2 = 3 (or so).\n\tNext line.\n",
       "Plain words, 1 + 2 = 3 (or so).\n\tNext line.\n"},
      {"bytes beyond ASCII are copied", "caf\xc3\xa9 \xff", "caf\xc3\xa9 \xff"},
      {"inline formula leaves three blanks between two words", "a $x^2 + y_i$ b", "a   b"},
      {"display formula leaves one blank", "a $$\\sum_i x_i$$ b", "a   b"},
      {"display formula closed by one dollar: message, next character kept", "a $$x$ b", "a   b",
       false, kDollars},
      {"display formula open at end of input", "a $$x", "a  ", false, kDollars},
      {"inline formula open at end of input", "a $x and more", "a  ", false, kDollars},
      {"dollar as last character", "a $", "a  ", false, kDollars},
      {"braced command: blank, word, blank", "an \\emph{important} word", "an  important  word"},
      {"command ended by a blank keeps it", "\\item one\n", "  one\n"},
      {"command ended by a newline keeps it", "x\\par\ny", "x \ny"},
      {"command ended by parentheses keeps them", "\\foo(x)", " (x)"},
      {"command ended by # drops it", "\\def\\x#1{y}", " 1 y "},
      {"command at end of input", "end\\", "end "},
      {"escaped dollars open no formula", "costs \\$5 or \\$6", "costs   5 or   6"},
      {"escaped percent opens no comment", "50\\% off", "50 % off"},
      {"double backslash is one command", "a\\\\ b", "a  b"},
      {"percent comment keeps the line break", "text % a comment $x\nnext", "text \nnext"},
      {"percent comment at end of input", "a% b", "a"},
      {"group and special characters become blanks", "a_b^c&d#e{f}g", "a b c d e f g"},
      {"command words that start with i are ordinary commands",
       "\\it{x} \\index{y} \\includegraphics{z} \\inputenc ok", " x   y   z    ok"},
      {"ignored \\input drops the name, the closing brace is a blank", "a \\input{chap} b",
       "a    b", true},
      {"ignored \\include drops the name, the newline stays", "\\include chap\nrest", " \nrest",
       true},
  };
  for (const Case& c : cases) {
    std::string messages;
    EXPECT_EQ(strip_text(c.input, c.ignore_includes, &messages), c.output) << c.what;
    EXPECT_EQ(messages, c.messages) << c.what;
  }
}

TEST(MarkstripText, LongInputCrossesBuffers) {
  std::string input, expected;
  // Each line is 20 bytes in and 8 out, so 160000 bytes pass through the 65536-byte output buffer,
  // which must drain before the final flush. The four blanks after "b" come from "}", a blank, the
  // formula and a blank.
  for (int i = 0; i < 20000; ++i) {
    input += "w\\textbf{b} $m$ % c\n";
    expected += "w b    \n";
  }
  EXPECT_EQ(strip_text(input), expected);
}

// A scratch directory with small files; include names are absolute paths into it.
class MarkstripInclude : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "markstrip_test_XXXXXX").string();
    // mkdtemp replaces the X's inside templ itself, so templ holds the real directory name
    // afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    // Makes the parent directories too, which the 499-character path needs.
    fs::create_directories(fs::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // Each call has a new Run, but messages_ keeps growing over the calls of one test. The result is
  // complete only after the flush.
  std::string strip(const std::string& text, int max_depth = kMaxIncludeDepth) {
    std::string result;
    Sink out(result);
    mstrip::Run filter(out, &messages_, max_depth);
    Source in(text);
    filter.markstrip(in, false);
    out.flush();
    return result;
  }

  fs::path dir_;
  std::string messages_;
};

TEST_F(MarkstripInclude, FollowsNameAsWrittenThenWithTex) {
  write("notes", "plain notes\n");
  // The ".tex" name is tried only when the name as written does not open, so this text must not
  // show up.
  write("notes.tex", "never read\n");
  write("chap.tex", "\\section{One} text $x$.\n");
  // The blank after \include ends the command word and is not written, so the three blanks before
  // "One" are the text's own, the backslash of \include and the backslash of \section.
  EXPECT_EQ(strip("A \\input{" + path("notes") + "} B \\include " + path("chap") + "\nC"),
            "A  plain notes\n  B   One  text  .\n\nC");
  EXPECT_EQ(messages_, "");
}

TEST_F(MarkstripInclude, FileReadInPiecesGivesTheSameText) {
  // Long enough for several reads, with a command, formula and comment across every
  // few thousand bytes, so that some straddle the edges of the read buffer.
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) {
    text += "w" + std::to_string(i) + " \\cmd{a}b $x$ $$y$$ c\\$ 5\\% d % e\n";
    // Zero to 96 extra letters vary the line length, which shifts the markup against the
    // 65536-byte reads.
    text += std::string(i % 97, 'p') + "\n";
  }
  write("big.tex", text);
  // A text in memory is never refilled, so it gives the reference result. The blanks added around
  // it below stand for the backslash and the "}".
  const std::string wanted = strip_text(text);
  EXPECT_EQ(strip("\\input{" + path("big") + "}"), " " + wanted + " ");
  EXPECT_EQ(messages_, "");
}

TEST_F(MarkstripInclude, DirectoryFallsBackToTexFile) {
  fs::create_directories(path("figures"));
  write("figures.tex", "captions");
  EXPECT_EQ(strip("\\input{" + path("figures") + "}"), " captions ");
  EXPECT_EQ(messages_, "");
}

TEST_F(MarkstripInclude, MissingFileIsReportedAndTextGoesOn) {
  EXPECT_EQ(strip("a \\input{" + path("missing") + "} b"), "a    b");
  EXPECT_EQ(messages_, cannot_open_message(path("missing")));
}

TEST_F(MarkstripInclude, CycleIsCutWithAMessage) {
  write("a.tex", "in a \\input{" + path("b") + "} end a\n");
  write("b.tex", "in b \\input{" + path("a") + "} end b\n");
  // The inner \input of a is refused, but its backslash and "}" still leave blanks, which makes
  // four between "in b" and "end b". The message gives the name as the include wrote it, without
  // ".tex".
  EXPECT_EQ(strip("\\input{" + path("a") + "}"), " in a  in b    end b\n  end a\n ");
  EXPECT_EQ(messages_, include_cycle_message(path("a")));
}

TEST_F(MarkstripInclude, FileIncludingItselfTwiceEndsAtOnce) {
  std::string self = "\\input{" + path("self") + "}";
  write("self.tex", "x " + self + " y " + self + " z");
  // Both inner includes are refused at the first level, hence exactly two messages.
  EXPECT_EQ(strip(self), " x    y    z ");
  EXPECT_EQ(messages_, include_cycle_message(path("self")) + include_cycle_message(path("self")));
}

TEST_F(MarkstripInclude, SameFileTwiceInARowIsNoCycle) {
  write("sep.tex", "-");
  std::string sep = "\\input " + path("sep");
  // The first include has left the list of open files before the second starts, so the same device
  // and inode are accepted again.
  EXPECT_EQ(strip(sep + " " + sep), " -  -");
  EXPECT_EQ(messages_, "");
}

TEST_F(MarkstripInclude, DepthBoundStopsLongChains) {
  for (int i = 0; i < 5; ++i) {
    write("f" + std::to_string(i) + ".tex",
          std::to_string(i) + "\\input{" + path("f" + std::to_string(i + 1)) + "}");
  }
  write("f5.tex", "5");
  // With a bound of 3, f0, f1 and f2 are open when f3 is asked for, and it is refused. The five
  // blanks after "2" are the backslash of that include and four closing braces, one each from f2,
  // f1, f0 and the outer text.
  EXPECT_EQ(strip("\\input{" + path("f0") + "}", 3), " 0 1 2     ");
  EXPECT_EQ(messages_, include_depth_message(path("f3"), 3));
  messages_.clear();
  EXPECT_EQ(strip("\\input{" + path("f0") + "}"), " 0 1 2 3 4 5      ");
  EXPECT_EQ(messages_, "");
}

TEST_F(MarkstripInclude, NameIsCutAt499Characters) {
  // Build a path of exactly 499 characters from directories of at most 100.
  std::string name = dir_.string();
  while (name.size() < kMaxIncludeName - 101) name += "/" + std::string(99, 'd');
  // The loop adds 100 characters at a time and stops between 398 and 497, which leaves 1 to 100
  // for the file name after its slash.
  name += "/" + std::string(kMaxIncludeName - name.size() - 1, 'f');
  ASSERT_EQ(name.size(), kMaxIncludeName);
  write(fs::path(name).lexically_relative(dir_).string(), "long");
  // The name is full after 499 characters, so "XYZ" is still unread and comes out as text once the
  // file has been filtered.
  EXPECT_EQ(strip("\\input{" + name + "XYZ}"), " longXYZ ");
  EXPECT_EQ(messages_, "");
}

}  // namespace
}  // namespace mstrip
