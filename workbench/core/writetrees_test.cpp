/*
 * Tests the writers that turn the trees in memory into text: the native corpus format, the two
 * term formats with their code and grammar files, and the Info export. Tables of small corpora go
 * through the reader into the global state, are written out and compared with the expected bytes.
 * Generated and example corpora make a full round trip instead. The "Save as" tests work by bare
 * file names in a scratch directory and use a scripted screen that supplies answers and records
 * notices, footers and renames. State, settings and encoding are global, so table loops reset the
 * trees before a row and fixtures put back what they change.
 */
#include "core/writetrees.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/codeer.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/readwg.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

namespace fs = std::filesystem;

// The trees in memory, one per line, with their checked marks and word graphs.
std::string shown() {
  std::string out;
  for (int i = 0; i < state.amount; ++i) {
    const CorpusTree& t = state.forest[i];
    out += (t.checked ? "* " : "") + bracketed(t.root) + "\n" + t.word_graph;
  }
  return out;
}

// Hidden files in the current directory other than the encoding: what a
// writer would leave behind.
std::vector<std::string> temporaries() {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(".")) {
    std::string name = e.path().filename().string();
    // The walk is recursive, so a leftover inside a subfolder counts too. ".aug" is exempt because
    // one "Save as" case uses it as the name of a real export.
    if (name[0] == '.' && name != ".encoding" && name != ".aug") out.push_back(name);
  }
  return out;
}

class WriterTest : public CoreTest {
 protected:
  std::string native() {
    return written([](std::FILE* f) { EXPECT_TRUE(save_corpus(f)); });
  }
  // A null root_label picks the plain writer, any other value the one that wraps each tree in that
  // root. The encoding is stopped and committed after the terms are written, so a test can read
  // ".encoding" as soon as this returns.
  std::string dop(int mode, const char* root_label = nullptr) {
    std::string out = written([&](std::FILE* f) {
      EXPECT_TRUE(root_label ? write_corpus_augmented_dop_style(f, mode, root_label)
                             : write_corpus_dop_style(f, mode));
    });
    stopcoding();
    commitcoding();
    return out;
  }
  // The tests need this to be the current directory: they create files through dir_ and then open
  // them by bare name, and temporaries() searches ".".
  ScratchDir dir_{true};
};

// ---- Native format --------------------------------------------------------------

struct NativeCase {
  const char* name;
  const char* corpus;
  const char* expected;
};

// The expected text is one newline for the file, then per tree a newline, "tree #n", a "*" line if
// it is checked, and the tree. Hence zero trees give "\n", and the first header appears to follow
// two newlines while the second follows the newline that ends tree 1 and one more.
const NativeCase kNative[] = {
    {"zero trees", "", "\n"},
    {"one node", "((S))", "\n\ntree #1\n( S)\n"},
    {"the S/NP/VP example", "((S|s (NP DET/the N/man) VP/walks .))",
     "\n\ntree #1\n(\n (S|s\n    (NP DET/the N/man) VP/walks\n    .))\n"},
    {"checked tree", "*((S|s N/x))", "\n\ntree #1\n*\n(\n (S|s N/x))\n"},
    {"a leaf with a semantic tag", "((A|a/x))", "\n\ntree #1\n( A|a/x)\n"},
    {"a bare first daughter keeps its mother inline; a later block starts a line",
     "((S X (NP N/a D/b) Y/c))", "\n\ntree #1\n( (S X\n    (NP N/a D/b) Y/c))\n"},
    {"a block's own word is not written", "((S (A (B/b))))",
     "\n\ntree #1\n(\n (S\n    (A B/b)))\n"},
    {"punctuation leaves and blocks at depth", "((S (NP (N/x) ./.) ? (!|e A/a)))",
     "\n\ntree #1\n(\n (S\n    (NP N/x\n        ./.)\n    ?\n    (!|e A/a)))\n"},
    {"tags with parentheses, bars and slashes", "((N|f(a,b)|c/and/or))",
     "\n\ntree #1\n( N|f(a,b)|c/and/or)\n"},
    {"trees are numbered from 1", "((A/a))\n*((B/b))",
     "\n\ntree #1\n( A/a)\n\ntree #2\n*\n( B/b)\n"},
};

TEST_F(WriterTest, NativeLayout) {
  for (const NativeCase& c : kNative) {
    // Rows share one fixture; without the reset a row would depend on the trees and numbering left
    // by the row before.
    reset_state();
    read_text(c.corpus);
    EXPECT_EQ(native(), c.expected) << c.name;
  }
}

TEST_F(WriterTest, WordGraphsFollowTheirTrees) {
  read_text("((A/a))\n((B/b))");
  // Graphs belong to trees by position. The second has no lines between its markers and must still
  // be written, with the same blank line before and after it as the first.
  read_wordgraphs(
      dir_.file("g.wg", "BEGIN_LATTICE\n1 2 a\nEND_LATTICE\nBEGIN_LATTICE\nEND_LATTICE\n").c_str());
  EXPECT_EQ(native(),
            "\n\ntree #1\n( A/a)\n\nBEGIN_LATTICE\n1 2 a\nEND_LATTICE\n\n"
            "\ntree #2\n( B/b)\n\nBEGIN_LATTICE\nEND_LATTICE\n\n");
}

// Reads `text`, writes it, reads the output and writes again: the same trees,
// checked marks and word graphs, and the same bytes.
void expect_round_trip(const std::string& name, const std::string& text, const std::string& graphs,
                       const ScratchDir& dir) {
  SCOPED_TRACE(name);
  reset_state();
  auto in = CorpusInput::from_text(text);
  read_forest(*in);
  if (!graphs.empty()) read_wordgraphs(dir.file("in.wg", graphs).c_str());
  // Taken before the state is reset, because shown() reads the live trees. It is the reference for
  // the second reading.
  std::string trees = shown();
  std::string first = written([](std::FILE* f) { save_corpus(f); });

  // Empties the state, so that what shown() reports below can come only from the saved text.
  reset_state();
  in = CorpusInput::from_text(first);
  read_forest(*in);
  // The saved corpus serves as its own word-graph file.
  if (!graphs.empty()) read_wordgraphs(dir.file("saved.corpus", first).c_str());
  // Both comparisons are needed. A writer that dropped a checked mark would produce the same bytes
  // twice, and only the comparison of the trees would notice.
  EXPECT_EQ(shown(), trees);
  EXPECT_EQ(written([](std::FILE* f) { save_corpus(f); }), first);
  EXPECT_TRUE(check_tables().empty());
}

// A random corpus in the reader's format, with every kind of label character
// that the format allows.
std::string random_corpus(std::mt19937& rng, int trees) {
  // Yields 0 to n-1. The number sequence of mt19937 is fixed by the C++ standard, while that of
  // the library's distributions is not, so the draws do not vary with the library.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // The lengths of these three arrays, 12, 7 and 9, are repeated in the pick() calls below. A
  // count left too large after an edit would read past the end, one too small would leave entries
  // unused.
  const char* syns[] = {"S", "NP", "VP", "PP", ".", "?", "!", "N-SBJ", "x_y", "$", "*", "0"};
  const char* sems[] = {"a", "f(d1,d2)", "g(h(x),[1,2])", "a|b", "'q'", "*", "x-1"};
  const char* words[] = {"the", "and/or", "4th", "42", ".", "?", "o'clock", "x*y", "caf\xc3\xa9"};
  std::function<std::string(int)> node = [&](int depth) {
    std::string s;
    // Depth ends the recursion: a node at depth 5 is a leaf whatever is drawn. Above that one node
    // in three is, so even a root can be a lone leaf.
    bool leaf = depth > 4 || pick(3) == 0;
    std::string label = syns[pick(12)];
    if (pick(2)) label += std::string("|") + sems[pick(7)];
    if (leaf) {
      if (pick(4)) label += std::string("/") + words[pick(9)];
      // Two leaves in three come bare and the rest in their own brackets, so that both spellings
      // of a leaf reach the reader.
      return pick(3) ? label : "(" + label + ")";
    }
    s = "(" + label;
    int n = 1 + pick(4);
    // Daughters are separated by a blank or by a line break with indentation, as line breaks
    // inside a tree must not matter to the reader.
    for (int i = 0; i < n; ++i) s += (pick(2) ? " " : "\n  ") + node(depth + 1);
    return s + ")";
  };
  std::string out;
  for (int i = 0; i < trees; ++i) out += (pick(2) ? "*" : "") + std::string("(") + node(0) + ")\n";
  return out;
}

TEST_F(WriterTest, RoundTripOfTheExampleAndOfGeneratedCorpora) {
  std::string example = slurp(ARBORA_EXAMPLES_DIR "/travel.corpus");
  std::string graphs = slurp(ARBORA_EXAMPLES_DIR "/travel.wg");
  // An empty corpus would pass the round trip without testing anything, so the test stops here
  // instead.
  ASSERT_FALSE(example.empty());
  ASSERT_FALSE(graphs.empty());
  expect_round_trip("travel", example, graphs, dir_);
  // The state still holds the trees read back from the saved text, so this counts what survived
  // the round trip.
  EXPECT_EQ(state.amount, 240);

  std::mt19937 rng(7);
  for (int i = 0; i < 20; ++i) {
    std::string text = random_corpus(rng, 30);
    std::string wg;
    // One graph per tree: the 30 must match the number passed to random_corpus. The tree's number
    // in the first line makes a graph attached to the wrong tree visible.
    for (int t = 0; t < 30; ++t)
      wg += "BEGIN_LATTICE " + std::to_string(t) + "\n0 1 w -2.5\nEND_LATTICE\n";
    // Odd rounds carry word graphs and even rounds do not, which gives ten of each.
    expect_round_trip("generated " + std::to_string(i), text, i % 2 ? wg : "", dir_);
  }
}

// ---- Term formats ----------------------------------------------------------------

struct DopCase {
  const char* name;
  const char* corpus;
  // Chooses how semantic tags become codes: 1 gives a letter per distinct tag over the whole
  // corpus, 0 a letter per distinct tag within one rule.
  int mode;
  const char* expected;
};

// In mode 1 the tags a, b and c get letters in order of appearance, so S|a becomes Szay and A|b
// becomes Azby. In mode 0 letters count per rule: S over A and B has tag a, then c, giving Sxa and
// Sxb, while A|b is the first tag of its own rule and becomes Axa. A node above a word is coded by
// rank in both modes. In the number row a digit at either end makes a word "number_", so only x1y
// keeps its spelling.
const DopCase kDop[] = {
    {"punctuation is cut; labels keep their case", "((S|s (NP DET/the N/man) VP/walks ./.))", 1,
     "tree(Szay,[tree(NP,[tree(DET,[tree(the_,[])]),tree(N,[tree(man_,[])])]),"
     "tree(VP,[tree(walks_,[])])]).\n"},
    {"mode 0 writes rank codes", "((S|s (NP DET/the N/man) VP/walks ./.))", 0,
     "tree(Sxa,[tree(NP,[tree(DET,[tree(the_,[])]),tree(N,[tree(man_,[])])]),"
     "tree(VP,[tree(walks_,[])])]).\n"},
    {"sisters after the first punctuation are left out", "((S A/a ? B/b))", 1,
     "tree(S,[tree(A,[tree(a_,[])])]).\n"},
    {"number words", "((S N/42 N/4th N/x1 N/1x N/x1y N/.5))", 1,
     "tree(S,[tree(N,[tree(number_,[])]),tree(N,[tree(number_,[])]),tree(N,[tree(number_,[])]),"
     "tree(N,[tree(number_,[])]),tree(N,[tree(x1y_,[])]),tree(N,[tree(number_,[])])]).\n"},
    {"a node with neither word nor daughters", "((S A (B C)))", 1,
     "tree(S,[tree(xxx,[tree(empty_,[])]),tree(B,[tree(xxx,[tree(empty_,[])])])]).\n"},
    {"word codes", "((S N|man(x)/man N|dog(y)/man))", 1,
     "tree(S,[tree(Nxa,[tree(man_,[])]),tree(Nxb,[tree(man_,[])])]).\n"},
    {"semantic codes per distinct tag", "((S|a (A|b X/x) (B|a Y/y)))\n((S|c (A|b X/x)))", 1,
     "tree(Szay,[tree(Azby,[tree(X,[tree(x_,[])])]),tree(Bzay,[tree(Y,[tree(y_,[])])])]).\n"
     "tree(Szcy,[tree(Azby,[tree(X,[tree(x_,[])])])]).\n"},
    {"rank codes per rule", "((S|a (A|b X/x) (B|a Y/y)))\n((S|c (A|b X/x) (B Y/y)))", 0,
     "tree(Sxa,[tree(Axa,[tree(X,[tree(x_,[])])]),tree(Bxa,[tree(Y,[tree(y_,[])])])]).\n"
     "tree(Sxb,[tree(Axa,[tree(X,[tree(x_,[])])]),tree(B,[tree(Y,[tree(y_,[])])])]).\n"},
    {"a punctuation root gives an empty term", "((./.))", 1, ".\n"},
    {"zero trees", "", 1, ""},
};

TEST_F(WriterTest, TermFormats) {
  for (const DopCase& c : kDop) {
    reset_state();
    read_text(c.corpus);
    // dop() also stops and commits the encoding, so the letters start again at "a" in the next
    // row.
    EXPECT_EQ(dop(c.mode), c.expected) << c.name;
  }
}

TEST_F(WriterTest, AugmentedTermsAndTheEncodingFiles) {
  read_text("((S|s (NP|n N|m/man) VP/walks))\n((S|t (NP|n N/dog) VP/walks))");
  EXPECT_EQ(dop(1, "sss"),
            "tree(sss,[tree(Szay,[tree(NPzby,[tree(Nxa,[tree(man_,[])])]),tree(VP,[tree(walks_,[])]"
            ")])]).\n"
            "tree(sss,[tree(Szcy,[tree(NPzby,[tree(N,[tree(dog_,[])])]),tree(VP,[tree(walks_,[])])]"
            ")]).\n");
  // Tag n occurs in both trees but has one line, since a code belongs to the tag. The tagged word
  // node is listed under label, word and rank instead, as N_man_a.
  EXPECT_EQ(slurp(".encoding"), "ay\ts\nby\tn\nN_man_a\tm\ncy\tt\n");

  EXPECT_EQ(
      dop(0, "sss"),
      "tree(sss,[tree(Sxa,[tree(NPxa,[tree(Nxa,[tree(man_,[])])]),tree(VP,[tree(walks_,[])])])]).\n"
      "tree(sss,[tree(Sxb,[tree(NPxa,[tree(N,[tree(dog_,[])])]),tree(VP,[tree(walks_,[])])])]).\n");
  // The second export replaced the file of the first. Keys now name the rule and the rank: s and t
  // are the first and second tag of S over NP and VP, while NP_N_a serves both trees.
  EXPECT_EQ(slurp(".encoding"), "S_NP_VP_a\ts\nNP_N_a\tn\nN_man_a\tm\nS_NP_VP_b\tt\n");
}

TEST(WriteLowercase, EmptyLabelIsSign) {
  auto out = [](const char* label) {
    return written([&](std::FILE* f) { write_lowercase(label, f); });
  };
  EXPECT_EQ(out(""), "sign");
  // Despite the function's name, capitals are kept.
  EXPECT_EQ(out("NP"), "NP");
  EXPECT_EQ(out("np-Sbj"), "np-Sbj");
}

// ---- Files and "Save as" ---------------------------------------------------------

const char* const kSmall =
    "*((S|s (NP DET/the N/man) VP/walks ./.))\n((S|t (NP N/dog) VP/barks))\n";

TEST_F(WriterTest, SaveAsInEachFormat) {
  read_text(kSmall);
  struct Case {
    const char* name;
    const char* format;
    const char* footer;
    // Whether the export must leave an "underlying_CFG" file behind; of these formats only
    // DOP-format2 does.
    bool grammar;
  };
  // The ending ".aug" asks for the extra root, and a name that is nothing but ".aug" counts as
  // such. "aug" without the dot does not, and in the native format the ending has no effect.
  const Case cases[] = {
      {"out.corpus", "VERU-format", "out.corpus saved", false},
      {"out.dop", "DOP-format", "out.dop written in DOP-format 1", false},
      {"out.dop2", "DOP-format2", "out.dop2 written in DOP-format 2", true},
      {"out.aug", "DOP-format", "out.aug written in \"augmented\" DOP-format 1", false},
      {"out2.aug", "DOP-format2", "out2.aug written in \"augmented\" DOP-format 2", true},
      {".aug", "DOP-format", ".aug written in \"augmented\" DOP-format 1", false},
      {"aug", "DOP-format", "aug written in DOP-format 1", false},
      {"v.aug", "VERU-format", "v.aug saved", false},
  };
  for (const Case& c : cases) {
    // Removes the grammar of an earlier row, which would otherwise make the existence check below
    // meaningless.
    fs::remove("underlying_CFG");
    screen_.footers.clear();
    EXPECT_EQ(save_to_name(nullptr, c.name, c.format), SaveOutcome::WRITTEN) << c.name;
    ASSERT_EQ(screen_.footers.size(), 1u) << c.name;
    EXPECT_EQ(screen_.footers[0].second, c.footer);
    EXPECT_EQ(fs::exists("underlying_CFG"), c.grammar) << c.name;
    EXPECT_EQ(coding.encoding, nullptr) << "the encoding is stopped";
  }
  // The names are new in the scratch directory, so no overwrite question may come up.
  EXPECT_TRUE(screen_.notices.empty());
  EXPECT_EQ(slurp("v.aug").substr(0, 14), "\n\ntree #1\n*\n(\n")
      << "no extra root in the native format";
  EXPECT_EQ(slurp("out.aug").substr(0, 15), "tree(sss,[tree(");
  EXPECT_EQ(slurp("out.dop").substr(0, 10), "tree(Szay,");
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

TEST_F(WriterTest, SavingInTheNativeFormatMakesTheNewNameTheCorpus) {
  read_text(kSmall);
  state.CORPUS = "old.corpus";
  Node* np = state.forest[1].root->first_dtr;
  new_label(np, "changed", nullptr);
  EXPECT_EQ(state.MODIFIED, 1);
  ASSERT_TRUE(np->edited);
  // Read before the save, so that the recorded modification time can be shown to be no older than
  // the save itself.
  struct timespec before;
  clock_gettime(CLOCK_REALTIME, &before);

  EXPECT_EQ(save_to_name(nullptr, "new.corpus", "VERU-format"), SaveOutcome::WRITTEN);
  EXPECT_EQ(state.CORPUS, "new.corpus");
  EXPECT_EQ(state.MODIFIED, 0);
  // A native save makes the present label the new starting point: the edited flag and both
  // remembered tags, previous and original, are cleared.
  EXPECT_FALSE(np->edited);
  EXPECT_EQ(np->prev_sem_tag(), nullptr);
  EXPECT_EQ(np->orig_sem_tag(), nullptr);
  EXPECT_GE(state.CORPUS_MOD_TIME.tv_sec, before.tv_sec);
  ASSERT_EQ(screen_.renames.size(), 1u);
  EXPECT_EQ(screen_.renames[0].second, "new.corpus");
  expect_tables_exact("after saving");
  EXPECT_NE(slurp("new.corpus").find("(NP|changed N/dog)"), std::string::npos);

  // A term format changes nothing of that.
  new_label(np, "again", nullptr);
  EXPECT_EQ(save_to_name(nullptr, "x.dop", "DOP-format"), SaveOutcome::WRITTEN);
  EXPECT_EQ(state.CORPUS, "new.corpus");
  // The edit stays unsaved, because a term file cannot stand in for the corpus. The single rename
  // counted below is still the one from the native save.
  EXPECT_EQ(state.MODIFIED, 1);
  EXPECT_EQ(screen_.renames.size(), 1u);
}

TEST_F(WriterTest, TheOverwriteQuestion) {
  read_text(kSmall);
  std::string old = dir_.file("c.corpus", "old text\n");
  struct Case {
    const char* answer;
    SaveOutcome outcome;
    const char* content;
  };
  // "Yes" has to come last, since it replaces the text that the other two answers must leave
  // alone. A null content stands for the current trees in the native format.
  const Case cases[] = {{"Cancel", SaveOutcome::NOTHING, "old text\n"},
                        {"No", SaveOutcome::REQUESTOR_AGAIN, "old text\n"},
                        {"Yes", SaveOutcome::WRITTEN, nullptr}};
  for (const Case& c : cases) {
    screen_.notices.clear();
    screen_.answers = {c.answer};
    EXPECT_EQ(save_to_name(nullptr, "c.corpus", "VERU-format"), c.outcome) << c.answer;
    ASSERT_EQ(screen_.notices.size(), 1u);
    EXPECT_EQ(screen_.notices[0].notice.text, "c.corpus\nexists, overwrite?");
    EXPECT_EQ(screen_.notices[0].notice.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(slurp(old), c.content ? c.content : native()) << c.answer;
  }
  EXPECT_EQ(save_to_name(nullptr, "", "VERU-format"), SaveOutcome::NOTHING);
}

TEST_F(WriterTest, ReplacingKeepsPermissionsAndFollowsLinks) {
  read_text(kSmall);
  std::string real = dir_.file("real.corpus", "old\n");
  ::chmod(real.c_str(), 0640);
  fs::create_symlink("real.corpus", "link.corpus");
  // Renaming a new file onto the link's own name would replace the link and leave its target old.
  // The checks below demand that the target gets the text and the link remains.
  WriteResult r = write_corpus_file("link.corpus", WriteFormat::VERU);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(fs::is_symlink("link.corpus"));
  EXPECT_EQ(slurp(real), native());
  struct stat st;
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and keeps the permission and set-id bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Fixes the mask so that the mode of a new file does not depend on the caller's environment:
  // 0666 without 022 is 0644.
  mode_t mask = ::umask(022);
  ASSERT_TRUE(write_corpus_file("fresh.corpus", WriteFormat::VERU).ok);
  ::umask(mask);
  ASSERT_EQ(::stat("fresh.corpus", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Every failure leaves the old file as it was, leaves no temporary file and
// says why in a notice.
// A file size limit makes writes fail the way a full disk does.  The old limit and the
// SIGXFSZ handling come back when the guard goes, even when an assertion ends the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // After this early return ok_ is false and previous_ is still SIG_ERR, so the destructor has
    // nothing to undo.
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails with
    // EFBIG, which the writer can report.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved_;
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, but could not raise a lowered hard limit.
    small.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    // The limit goes back first; in the other order a write in between could still meet the small
    // limit with the deadly signal handling restored.
    if (ok_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    if (previous_ != SIG_ERR) std::signal(SIGXFSZ, previous_);
  }
  // A copy would restore the limit and the signal handling a second time, possibly while another
  // guard is at work.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  struct rlimit saved_ {};
  void (*previous_)(int) = SIG_ERR;
  bool ok_ = false;
};

class FailingWriteTest : public WriterTest {
 protected:
  FailingWriteTest() {
    read_text(kSmall);
    // At 36 bytes a line this is 108,000 bytes of input, far beyond the 16 KB limit once written
    // in either the native or the term format.
    for (int i = 0; i < 3000; ++i) big_ += "((S|s (NP DET/the N/man) VP/walks))\n";
  }
  // Runs a save that must fail and checks the notice, the old content and the absence of
  // leftovers. Footers are not cleared here, so a test must not complete a "Save as" before
  // calling this.
  void expect_failure(const std::string& name, const std::string& format, const std::string& text) {
    std::string before = fs::exists(name) && fs::is_regular_file(name) ? slurp(name) : "";
    screen_.notices.clear();
    // An existing name brings up the overwrite question first, so it needs an answer to get as far
    // as the failure. That is also why the last notice is the one compared.
    if (fs::exists(name)) screen_.answers = {"Yes"};
    EXPECT_EQ(save_to_name(nullptr, name, format), SaveOutcome::FAILED) << name;
    ASSERT_FALSE(screen_.notices.empty());
    EXPECT_EQ(screen_.notices.back().notice.text, text);
    EXPECT_TRUE(screen_.footers.empty());
    if (fs::is_regular_file(name)) {
      EXPECT_EQ(slurp(name), before) << name;
    }
    EXPECT_EQ(temporaries(), std::vector<std::string>{}) << name;
  }
  std::string big_;
};

TEST_F(FailingWriteTest, AFullDiskLeavesTheOldFile) {
  reset_state();
  read_text(big_);
  std::string old = dir_.file("full.corpus", "the previous corpus\n");
  {
    FileSizeLimit limit(16 * 1024);
    ASSERT_TRUE(limit.ok());
    expect_failure("full.corpus", "VERU-format", "cannot write to:\nfull.corpus\nFile too large");
    expect_failure("full.corpus", "DOP-format2", "cannot write to:\nfull.corpus\nFile too large");
  }
  EXPECT_EQ(slurp(old), "the previous corpus\n");
}

TEST_F(FailingWriteTest, UnwritablePlaces) {
  fs::create_directory("folder");
  expect_failure("folder", "VERU-format", "cannot write to:\nfolder\nIs a directory");
  expect_failure("nowhere/x.corpus", "VERU-format",
                 "cannot write to:\nnowhere/x.corpus\nNo such file or directory");
}

// A read-only file and a read-only folder refuse the write, as they would
// refuse writing in place. Root writes anywhere, so the writes run in a child
// process as an ordinary user.
TEST_F(FailingWriteTest, ReadOnlyFileAndFolder) {
  // Lets the child's user create files in the scratch directory. The first write can then be
  // refused only on account of the file itself, whose permissions a plain rename over it would not
  // consult.
  fs::permissions(dir_.path(), fs::perms::all);
  std::string file = dir_.file("protected.corpus", "kept\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory("ro");
  std::string inner = dir_.file("ro/c.corpus", "kept too\n");
  fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because a process that has given up root may no longer change
    // it. Status 2 means that dropping root failed, status 1 that a write ended otherwise than
    // expected.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    WriteResult a = write_corpus_file("protected.corpus", WriteFormat::VERU);
    WriteResult b = write_corpus_file("ro/c.corpus", WriteFormat::VERU);
    ::_exit(!a.ok && a.error == EACCES && !b.ok && b.error == EACCES ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(slurp(file), "kept\n");
  EXPECT_EQ(slurp(inner), "kept too\n");
  // Makes the folder writable again, without which an ordinary user could not delete the file in
  // it when the scratch directory is cleared.
  fs::permissions("ro", fs::perms::owner_all);
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

TEST_F(FailingWriteTest, AnEncodingFileThatCannotBeCreatedStopsTheExportOnly) {
  std::string old = dir_.file("t.dop", "old terms\n");
  // A folder with the name of the code file makes creating that file fail, while "t.dop" itself
  // could be written.
  fs::create_directory(".encoding");
  expect_failure("t.dop", "DOP-format", ".encoding: Is a directory");
  EXPECT_EQ(slurp(old), "old terms\n");
  EXPECT_EQ(coding.encoding, nullptr);
}

// A full disk met by any of the three files of a "DOP-format2" export fails
// the export and leaves all three old files as they were: the terms, their
// ".encoding" and "underlying_CFG" belong together.
TEST_F(FailingWriteTest, AFullDiskLeavesEveryFileOfATermExport) {
  auto repeat = [](int n, auto line) {
    std::string text;
    for (int i = 0; i < n; ++i) text += line(i);
    return text;
  };
  // Terms long, codes short; codes long (the tags), terms short; the
  // grammar's file a full device (the other two are too short to fill 16 KB).
  const struct {
    const char* name;
    std::string corpus;
    const char* text;
  } cases[] = {
      {"terms", big_, "cannot write to:\nt.dop\nFile too large"},
      {"encoding", repeat(60, [](int i) {
         // The number makes the 60 tags distinct, so each needs its own code line of over 900
         // bytes. That is more than 54,000 bytes of codes against a limit of 16,384, while the
         // terms contain only short codes and stay below it.
         return "((S|t" + std::to_string(i) + std::string(900, 'x') + " N/w))\n";
       }),
       ".encoding: File too large"},
      {"grammar", kSmall, "underlying_CFG: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    read_text(c.corpus);
    dir_.file("t.dop", "old terms\n");
    dir_.file(".encoding", "old encoding\n");
    const bool full_grammar = std::string(c.name) == "grammar";
    // The old entry has to go first, since create_symlink fails on a name that exists.
    fs::remove("underlying_CFG");
    if (full_grammar)
      fs::create_symlink("/dev/full", "underlying_CFG");
    else
      dir_.file("underlying_CFG", "old grammar\n");
    {
      FileSizeLimit limit(16 * 1024);
      ASSERT_TRUE(limit.ok());
      expect_failure("t.dop", "DOP-format2", c.text);
    }
    EXPECT_EQ(slurp("t.dop"), "old terms\n");
    EXPECT_EQ(slurp(".encoding"), "old encoding\n");
    // The grammar row must be skipped: its name links to /dev/full, which delivers zero bytes
    // without end, so reading it would not finish.
    if (!full_grammar) {
      EXPECT_EQ(slurp("underlying_CFG"), "old grammar\n");
    }
    EXPECT_EQ(coding.encoding, nullptr);
  }
  // Removes the link to the full device, so that the last export can create an ordinary file under
  // this name.
  fs::remove("underlying_CFG");
  // The same export with room replaces all three.
  reset_state();
  read_text("((S|s N|n/w))\n");
  ASSERT_TRUE(write_corpus_file("t.dop", WriteFormat::DOP2).ok);
  EXPECT_EQ(slurp("t.dop"), "tree(Sxa,[tree(Nxa,[tree(w_,[])])]).\n");
  EXPECT_EQ(slurp(".encoding"), "S_N_a\ts\nN_w_a\tn\n");
  EXPECT_EQ(slurp("underlying_CFG"), "1\tS -> N\t1\n");
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

TEST_F(WriterTest, NoticesOfTheWriteInChoice) {
  auginfo(nullptr, "VERU-format");
  auginfo(nullptr, "Info-format");
  // The native and Info formats have no augmented form, so choosing them stays silent.
  EXPECT_TRUE(screen_.notices.empty());
  auginfo(nullptr, "DOP-format");
  auginfo(nullptr, "DOP-format2");
  ASSERT_EQ(screen_.notices.size(), 2u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "Note: A filename ending in \".aug\" will augment\neach tree with a rootnode \"sss\".");
  EXPECT_EQ(screen_.notices[0].notice.buttons, std::vector<std::string>{"Ok"});
}

TEST(EditButtonLabel, LongNamesAreCut) {
  EXPECT_EQ(edit_button_label("travel.corpus"), "Edit travel.corpus");
  EXPECT_EQ(edit_button_label(std::string(34, 'n')), "Edit " + std::string(34, 'n'));
  // The cut name is 31 characters and three dots, 34 in all, the same length as the longest name
  // shown whole above.
  EXPECT_EQ(edit_button_label(std::string(35, 'n')), "Edit " + std::string(31, 'n') + "...");
}

}  // namespace
}  // namespace arbora

// ---- Info format ------------------------------------------------------------------

namespace arbora {
namespace {

// Replaces the real checker by a small shell script, so that these tests control the replies. It
// changes the global settings, which the destructor resets.
class InfoFormatTest : public WriterTest {
 protected:
  InfoFormatTest() {
    // A checker that accepts every formula without "bad", shows its input and
    // its folder, and writes a second line that the export leaves out.
    fs::create_directory("checks");
    std::string checker =
        dir_.file("checker",
                  "#!/bin/sh\n"
                  "read formula\n"
                  "case \"$formula\" in\n"
                  "  *bad*) echo \"rejected: $formula\" ;;\n"
                  "  *) echo \"($formula in $(basename \"$PWD\"))\"; echo more ;;\n"
                  "esac\n");
    ::chmod(checker.c_str(), 0755);
    settings.checker = checker;
    settings.checker_dir = dir_.at("checks");
  }
  // The settings outlive the fixture; left alone they would point later tests to a script in a
  // scratch directory that is gone.
  ~InfoFormatTest() override { settings = Settings{}; }

  std::string info() {
    return written([](std::FILE* f) { write_documented_corpus(f, nullptr); });
  }
};

TEST_F(InfoFormatTest, EveryTreeWithItsWordsFormulaAndTree) {
  read_text(
      "((S A/x))\n"  // no formula: the trees after it are written all the same
      "((S|f(d1,d2) A|a/x (B|g(d1) C|c/y)))\n"
      "*((S|bad(d1) A|a/x ./.))\n");
  // In tree 2, d1 and d2 stand for the formulas of the daughters: d1 of the root is a, d2 is g(d1)
  // with c filled in, which gives f(a,g(c)). The checker is sent that with " --- [] ---" behind
  // it, as its echo shows. Punctuation counts as a word here, unlike in the term formats.
  EXPECT_EQ(info(),
            "\n======-1-======\n\nx \n\nCould not create formula\n\n(\n (S A/x))\n"
            "\n======-2-======\n\nx y \n\n(f(a,g(c)) --- [] --- in checks)\n\n"
            "(\n (S|f(d1,d2) A|a/x\n    (B|g(d1) C|c/y)))\n"
            "\n======-3-======\n\nx . \n\nFormula rejected\n\n(\n (S|bad(d1) A|a/x\n    ./.))\n");
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(screen_.busy, (std::vector<bool>{true, false}));
  EXPECT_TRUE(screen_.notices.empty());
  // An export to this format does not count as a change to the corpus.
  EXPECT_EQ(state.MODIFIED, 0);
}

TEST_F(InfoFormatTest, TheWordsOfATree) {
  // A word of a node with daughters comes after the words below it.
  Node a, b, c, top;
  // The nodes are linked by hand, which allows a word on a node with daughters. The tree is top
  // over a and b, with c under b.
  a.lex_item = "a";
  b.lex_item = "b";
  c.lex_item = "c";
  top.lex_item = "top";
  top.first_dtr = &a;
  a.parent = b.parent = &top;
  a.next_sister = &b;
  b.first_dtr = &c;
  c.parent = &b;
  auto words = [](const Node* n, bool descend) {
    return written([&](std::FILE* f) { write_the_words(n, f, descend); });
  };
  // Daughters go before their mother: a, then c and its mother b, then top. Without descending
  // only the node's own word is written.
  EXPECT_EQ(words(&top, true), "a c b top \n");
  EXPECT_EQ(words(&top, false), "top \n");
  EXPECT_EQ(words(&b, true), "c b \n");  // a subtree, not its sisters
}

TEST_F(InfoFormatTest, ACheckerThatCannotRunIsReportedBeforeAnythingIsWritten) {
  read_text("((S|s A/x))\n");
  struct Case {
    std::string checker, folder, notice;
  };
  // The second row takes its own copy of the working checker's path here, before the loop
  // overwrites the setting.
  const Case cases[] = {
      {"arbora-no-such-checker", "",
       "The checker program \"arbora-no-such-checker\" was not found\n(setting "
       "ARBORA_CHECKER): Info-format cannot check formulas."},
      {settings.checker, "no-such-folder",
       "The checker's folder \"no-such-folder\" does not exist\n(setting ARBORA_CHECKER_DIR): "
       "Info-format cannot check formulas."},
  };
  std::ofstream("old.info") << "old";
  for (const Case& c : cases) {
    settings.checker = c.checker;
    settings.checker_dir = c.folder;
    // A new screen drops the notices of the row before and has no answers waiting, as no question
    // is expected.
    screen_ = ScriptedScreen();
    EXPECT_EQ(save_to_name(nullptr, "old.info", "Info-format"), SaveOutcome::FAILED);
    EXPECT_EQ(screen_.texts(), std::vector<std::string>{c.notice});  // no overwrite question
    EXPECT_EQ(slurp("old.info"), "old");
    std::FILE* f = std::tmpfile();
    WriteResult r = write_corpus(f, "x.info", WriteFormat::INFO);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, c.notice);
    // Position 0 shows that the checker was tested before the first byte went out.
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
  }
}

TEST_F(InfoFormatTest, SaveAsInInfoFormat) {
  read_text("((S|s A/x))\n");
  EXPECT_EQ(save_to_name(nullptr, "out.info", "Info-format"), SaveOutcome::WRITTEN);
  EXPECT_EQ(screen_.footers.back().second, "out.info written in INFO-format");
  EXPECT_EQ(slurp("out.info"),
            "\n======-1-======\n\nx \n\n(s --- [] --- in checks)\n\n(\n (S|s A/x))\n");
  EXPECT_EQ(state.CORPUS, "");  // the corpus keeps its name
}

// The example corpus and its checker (my_checker.pl, run by swipl).
TEST_F(InfoFormatTest, TheExampleCorpusWithTheExampleChecker) {
  ASSERT_TRUE(find_program("swipl")) << "swipl is not installed (scripts/setup installs it)";
  std::string corpus = slurp(ARBORA_EXAMPLES_DIR "/travel.corpus");
  // Keeps the five trees before the sixth header. With the tree added below, six formulas are
  // expected.
  corpus = corpus.substr(0, corpus.find("\ntree #6\n"));
  read_text(corpus + "((PP|destination(d1) P|to/to))\n");
  settings.checker = ARBORA_EXAMPLES_DIR "/update_check";
  settings.checker_dir = "";
  std::istringstream lines(info());
  std::vector<std::string> formulas;
  std::vector<std::string> text;
  for (std::string line; std::getline(lines, line);) text.push_back(line);
  // The formula is four lines below its header, after a blank line, the words and another blank
  // line. Adding 4 to i rather than subtracting it from the size keeps the unsigned arithmetic
  // from wrapping on a short text.
  for (std::size_t i = 0; i + 4 < text.size(); ++i)
    if (text[i].starts_with("======-")) formulas.push_back(text[i + 4]);
  EXPECT_EQ(formulas, (std::vector<std::string>{
                          "(and(origin(breda),destination(amersfoort),time(past(2,30)),today))",
                          "Could not create formula",  // the root has no tag
                          "(wants(and(destination(haarlem),next(monday))))",
                          "(about(clock(10,30)))", "(correction(haarlem))",
                          "Formula rejected",  // destination(to): "to" is no station
                      }));
}

}  // namespace
}  // namespace arbora
