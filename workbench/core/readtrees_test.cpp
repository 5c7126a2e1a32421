/*
 * Checks the corpus reader by feeding it texts and files and comparing the resulting trees, check
 * marks, statistics and error messages with what is expected. Good and bad inputs stand in tables,
 * each walked through by one test; the other tests cover limits, buffer boundaries, real files,
 * and labels that are written and read back. The reader works on global state, so the loops over
 * cases call reset_state() before each one.
 */
#include "core/readtrees.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/conventions.h"
#include "core/misc.h"
#include "core/state.h"
#include "core/store.h"
#include "core/testing/core_test.h"
#include "core/writetrees.h"

namespace arbora {
namespace {

// Gives the tests one printable form of the forest, so a whole reading can be compared as a
// string.
class ReadTest : public CoreTest {
 protected:
  // The trees read, one per line, a checked tree marked with "* ".
  static std::string shown() {
    std::string out;
    // Goes by state.amount, since the forest also holds spare entries that no tree was read into.
    for (int i = 0; i < state.amount; ++i) {
      const CorpusTree& t = state.forest[i];
      out += (t.checked ? "* " : "") + bracketed(t.root) + "\n";
    }
    return out;
  }
};

struct GoodCase {
  const char* name;
  const char* text;
  const char* expected;  // as ReadTest::shown() gives it
};

// In "((S(NP (N/x))))" the "(" right after S ends the root, and reading stops there because one
// tree was counted. In "(S (NP N/x) (VP V/y))" the first parenthesis is the wrapper and S a bare
// root, which takes no daughters. In "(S(NP N/x))" the root S stops before "(NP", whose
// parenthesis then opens the second tree; that uses up the count of 2, so "(T/y)" is not read.
const GoodCase kGood[] = {
    {"empty file", "", ""},
    {"no parenthesis at all", "just a comment\n* and an asterisk\n", ""},
    {"writer's layout",
     "\ntree #1\n*\n(\n (S|s\n    (NP DET/the N/man) VP/walks\n    .))\n"
     "\ntree #2\n(\n (S NP/it))\n",
     "* (S|s (NP DET/the N/man) VP/walks .)\n(S NP/it)\n"},
    {"semantic tag with parentheses and lexical item", "((S|f(a,b)/x))", "S|f(a,b)/x\n"},
    {"bare daughter after a semantic tag", "((NP|f(x) DET/the))", "(NP|f(x) DET/the)\n"},
    {"slash inside a lexical item", "((N/and/or))", "N/and/or\n"},
    {"bar inside a semantic tag", "((N|a|b))", "N|a|b\n"},
    {"lexical item before the semantic tag", "((N/man|man(x)))", "N|man(x)/man\n"},
    {"bare root closing the wrapper", "(N/man)", "N/man\n"},
    {"bracketed node without daughters", "((S (NP) V/x))", "(S NP V/x)\n"},
    {"daughters only after white space", "((S(NP (N/x))))", "S\n"},
    {"tree without the wrapper", "(S (NP N/x) (VP V/y))", "S\n"},
    {"the next tree found inside the text of the last", "(S(NP N/x))\n(T/y)\n", "S\nNP\n"},
    {"asterisks before the tree, also on its line", "*\n((A/a))\n* ((B/b))\n((C/c))\n**\n((D/d))\n",
     "* A/a\n* B/b\nC/c\n* D/d\n"},
    {"asterisk in a comment", "% checked? * no\n((A/a))\n", "A/a\n"},
    {"comment with parentheses gives a spare count", "tree #3 (was 4)\n((A/a))\n", "A/a\n"},
    {"text after the root is skipped", "((A/a)) trailing (words)\n((B/b)) x\n", "A/a\nB/b\n"},
    {"word graph after the tree is skipped",
     "((A/a))\nBEGIN_LATTICE\n1 2 a 0.5\nEND_LATTICE\n((B/b))\n", "A/a\nB/b\n"},
    {"carriage returns before newlines",
     "\r\ntree #1\r\n*\r\n(\r\n (S|s\r\n    (NP DET/the N/man)\r\n    VP/walks))\r\n",
     "* (S|s (NP DET/the N/man) VP/walks)\n"},
    {"a lone carriage return ends a node", "((S\r(A/x)))", "S\n"},
    {"bytes above 127 belong to labels", "((N|caf\xc3\xa9/caf\xc3\xa9))",
     "N|caf\xc3\xa9/caf\xc3\xa9\n"},
    {"tabs and form feeds as white space", "\f((S\t(A/x)\n\t B/y))", "(S A/x B/y)\n"},
};

TEST_F(ReadTest, GoodInputs) {
  for (const GoodCase& c : kGood) {
    reset_state();
    read_text(c.text);
    EXPECT_EQ(shown(), c.expected) << c.name;
    expect_tables_exact(c.name);
  }
}

TEST_F(ReadTest, CountsTheSpareEntriesAndCorrectsAmount) {
  // The counting pass takes "(was 4)" for a tree as well, and the reader lowers amount when it
  // meets the end of the text while looking for a second one.
  read_text("tree #3 (was 4)\n((A/a))\n");
  EXPECT_EQ(state.amount, 1);
  EXPECT_EQ(state.forest.size(), 3u) << "two counted trees plus the spare entry";

  reset_state();
  read_text("");
  EXPECT_EQ(state.amount, 0);
  EXPECT_EQ(state.forest.size(), 1u);
}

struct BadCase {
  const char* name;
  const char* text;
  const char* message;
};

// The unbalanced cases are stopped by the counting pass, before a node is read. In "((S|f(x/y)))"
// the slash ends the tag with one parenthesis open. In "((N|a/x|b))" the word x ends at the second
// bar, which starts a second semantic tag. In "((|a))" the bar ends the syntactic tag at length 0,
// hence the empty node. A mother with a word is found out after her daughters are read, but the
// line is that of her tag.
const BadCase kBad[] = {
    {"close without open", "((A/a))\n(\n(B/b)))\n",
     "Unmatched ')', somewhere between line 2 and line 3"},
    {"unbalanced comment", "a comment )\n((A/a))\n",
     "Unmatched ')', somewhere between line 1 and line 1"},
    {"open without close", "((A/a))\n\n((B/b)\n\n",
     "Unmatched '(' in tree nr 2, starting at line 3"},
    {"parenthesis starting a tag", "((\n  (\n(S))))", "Unexpected '(' in line 2"},
    {"parenthesis starting a lexical item", "((N/(x)))", "Unexpected '(' in line 1"},
    {"open semantic tag", "(\n(S|f(x\n)))", "Unmatched '(' in semantic tag, line 2"},
    {"semantic tag ended by a slash", "((S|f(x/y)))", "Unmatched '(' in semantic tag, line 1"},
    {"two semantic tags", "((N|a/x|b))", "Two semantic tags on one node, line 1"},
    {"two lexical items", "((S\n (N/x|a/y)))", "Two lexical items on one node, line 2"},
    {"empty lexical item", "((N/ x))", "Lexical item expected in line 1"},
    {"empty lexical item at a line end", "((N/\n))", "Lexical item expected in line 1"},
    {"empty semantic tag", "\n((S (N|)))", "Semantic tag expected in line 2"},
    {"empty node", "((S\n\n ( )))", "Empty node encountered in line 3"},
    {"bar in place of a tag", "((|a))", "Empty node encountered in line 1"},
    {"nothing inside the wrapper", "((A/a))\n()", "Empty node encountered in line 2"},
    {"mother carrying a word", "((NP/x N/y))", "Fault in hashtable!? in line 1"},
    {"mother carrying a word, lines later", "((S\n  (NP/x\n    N/y)))",
     "Fault in hashtable!? in line 2"},
    {"mother carrying a word after its daughters' errors are past", "((S (NP|a/x\n N/y\n)))",
     "Fault in hashtable!? in line 1"},
};

TEST_F(ReadTest, BadInputsStopWithTheirMessageAndLine) {
  for (const BadCase& c : kBad) {
    reset_state();
    EXPECT_EQ(fatal_message([&] { read_text(c.text); }), c.message) << c.name;
  }
}

// Reading is linear in the size of the input also when one node has very many
// daughters: the parent contexts of the daughters take their places from one
// walk of the sister list. A reader that asks dtr_nr and nr_of_sisters per
// daughter steps over 25,000 x 25,000 sisters here.
TEST_F(ReadTest, ManyDaughtersOfOneNodeAreReadWithoutWalkingTheirListPerDaughter) {
  constexpr int kDaughters = 25000;
  std::string text = "((S";
  // Even i gives the word a and odd i the word b, so daughter 25,000 (i = 24,999) has b and
  // daughter 24,999 has a.
  for (int i = 0; i < kDaughters; ++i) text += i % 2 ? " N/b" : " N/a";
  text += "))";
  const unsigned long before = sister_steps;
  read_text(text);
  // Four steps per daughter allow 100,000 in all, while a full walk per daughter would take 625
  // million.
  EXPECT_LE(sister_steps - before, 4ul * kDaughters);

  // Every daughter in a context of its own, counted once: 25,000 contexts on
  // the link N to the missing semantic tag, 12,500 on each word's pair.
  LabelEntry* n = search("N", TERM, true);
  LabelLink* link = search_link(n, search(nullptr, SEM, true));
  int contexts = 0;
  bool each_once = true;
  for (const ParentEntry* p = link->parents; p; p = p->next, ++contexts)
    each_once = each_once && p->count == 1 && p->nr_of_dtrs == kDaughters;
  EXPECT_EQ(contexts, kDaughters);
  EXPECT_TRUE(each_once);
  LexLink* b = search_lexlink(searchlex("b", true), n, search(nullptr, SEM, true));
  // The last daughter carries b, so b has a context at that place; the place before it belongs to
  // a and must be missing for b.
  EXPECT_NE(search_lexparent(b, state.forest[0].root, kDaughters, kDaughters), nullptr);
  EXPECT_EQ(search_lexparent(b, state.forest[0].root, kDaughters - 1, kDaughters), nullptr);
}

// Labels of the greatest length are kept whole, and one more character ends the reading. The
// buffers hold one byte more than these lengths, for the closing zero.
TEST_F(ReadTest, LabelLimits) {
  std::string syn(127, 'S'), sem(1023, 's'), lex(127, 'w');
  read_text("((" + syn + "|" + sem + "/" + lex + "))");
  EXPECT_EQ(std::string(state.forest[0].root->syn_tag), syn);
  EXPECT_EQ(std::string(state.forest[0].root->sem_tag), sem);
  EXPECT_EQ(std::string(state.forest[0].root->lex_item), lex);

  EXPECT_EQ(fatal_message([&] { read_text("((" + syn + "S))"); }),
            "Syntactic tag longer than 127 characters in line 1");
  EXPECT_EQ(fatal_message([&] { read_text("((N|" + sem + "s))"); }),
            "Semantic tag longer than 1023 characters in line 1");
  EXPECT_EQ(fatal_message([&] { read_text("((N/" + lex + "w))"); }),
            "Lexical item longer than 127 characters in line 1");
}

TEST_F(ReadTest, RefusesTreesNestedTooDeeply) {
  std::string ok = "(";
  std::string bad = "(";
  // These nodes take levels 0 to 3999. The blank after the deepest A makes the reader look for a
  // daughter at level 4000, but it finds ")" before the depth is tested.
  for (int i = 0; i < MAXDEPTH; ++i) ok += "(A ";
  // The extra node stands on level 4000, the first one refused. Both texts get one ")" more than
  // they have nodes, for the wrapper, so the counting pass accepts them.
  for (int i = 0; i <= MAXDEPTH; ++i) bad += "(A ";
  ok += std::string(MAXDEPTH + 1, ')');
  bad += std::string(MAXDEPTH + 2, ')');
  read_text(ok);
  EXPECT_EQ(state.amount, 1);
  EXPECT_EQ(fatal_message([&] { read_text(bad); }),
            "Trees nested deeper than 4000 levels are not supported, line 1");
}

// The end-of-file messages need text that ends inside a tree, which the counting
// pass of a whole file lets through only in odd cases: read nodes directly.
TEST_F(ReadTest, EndOfFileInsideATree) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Unexpected end of file"},                // before a node
      {"(\n  ", "Unexpected end of file"},           // before a syntactic tag
      {"(S|a", "Unexpected end of file on line 1"},  // inside a label
      {"(S\n(N/x", "Unexpected end of file on line 2"},
      {"(S (A/x) ", "Unexpected end of file"},
  };
  for (const Case& c : cases) {
    reset_state();
    // Normally read_forest() sets the first line number, but walk() is called here without it.
    state.lines = 1;
    auto in = CorpusInput::from_text(c.text);
    Node* node = new_node();
    EXPECT_EQ(fatal_message([&] { walk(node, *in); }), c.message) << c.text;
    // Partly read nodes stay reachable from `node` only; free them.
    free_tree(node);
  }
}

// A tag that readable_label() accepts is written and read back unchanged; one
// it rejects is not (the reader stops, or reads another tree).
TEST_F(ReadTest, ReadableLabelsAreExactlyThoseThatReadBack) {
  struct Case {
    int kind;
    const char* tag;
    bool readable;
  } cases[] = {
      {START_SEM_TAG, "f(a,b)", true},
      {START_SEM_TAG, "(x)(y)", true},
      {START_SEM_TAG, "a|b", true},
      {START_SEM_TAG, "a b", true},
      {START_SEM_TAG, "caf\xc3\xa9", true},
      {START_SEM_TAG, "f(x", false},
      {START_SEM_TAG, "a)b", false},
      {START_SEM_TAG, ")(", false},
      {START_SEM_TAG, "x)", false},
      {START_SEM_TAG, "a\tb", false},
      {0, "NP", true},
      {0, "N P", true},
      {0, "N(P", false},
      {0, "NP)", false},
      {0, "N|P", false},
      {0, "N\nP", false},
  };
  for (const Case& c : cases) {
    reset_state();
    read_text("((S (NP|np N/w) V/x))");
    Node* np = state.forest[0].root->first_dtr;
    if (c.kind == START_SEM_TAG)
      new_label(np, c.tag, nullptr);
    else
      change_cat(np, c.tag, nullptr);
    // The tree, and the changed node's two tags apart (bracketed() alone
    // cannot tell the tag N|P from N with the semantic tag P).
    auto shape = [] {
      const Node* n = state.forest[0].root->first_dtr;
      // A saved tree may read back with a root that has no daughters; then the tree alone is
      // compared.
      if (!n) return bracketed(state.forest[0].root);
      // For instance, NP|np changed to the tag N|P prints as "N|P|np", but reads back as N with
      // the semantic tag "P|np".
      return bracketed(state.forest[0].root) + " / " + n->syn_tag + " / " +
             (n->sem_tag ? n->sem_tag : "");
    };
    // Taken after the change, when blanks have already become underscores, so "a b" is compared as
    // "a_b".
    const std::string before = shape();
    const std::string saved = written(save_corpus);

    reset_state();
    const std::string message = fatal_message([&] { read_text(saved); });
    // The order matters: shape() looks into the first tree, which can be relied on only after a
    // reading without error that gave one tree.
    const bool same = message.empty() && state.amount == 1 && shape() == before;
    EXPECT_EQ(same, c.readable) << c.tag << " read back as " << (same ? "" : message);
    EXPECT_EQ(readable_label(c.tag, c.kind), c.readable) << c.tag;
  }
}

TEST_F(ReadTest, ReadsAFileAndKeepsItsModificationTime) {
  // The process number keeps test runs going on at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("arbora_read_" + std::to_string(getpid()));
  {
    // The block closes the stream, so the text is written out and the modification time settled
    // before the file is read.
    std::ofstream out(path);
    out << "*\n((S (A/x) B/y))\n((C/z))\n";
  }
  readcorpus(path.c_str());
  EXPECT_EQ(state.amount, 2);
  EXPECT_TRUE(state.forest[0].checked);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(state.CORPUS_MOD_TIME.tv_sec, st.st_mtim.tv_sec);
  EXPECT_EQ(state.CORPUS_MOD_TIME.tv_nsec, st.st_mtim.tv_nsec);
  std::filesystem::remove(path);
}

TEST_F(ReadTest, LargeFilesAreReadAcrossBufferBoundaries) {
  // Enough text for several 64 KiB buffers, with a CR LF pair on every line so
  // that some fall on a buffer boundary.
  auto path = std::filesystem::temp_directory_path() / ("arbora_large_" + std::to_string(getpid()));
  // This many trees make about 489,000 bytes, more than seven buffers of 65,536.
  const int n = 20000;
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < n; ++i)
      out << (i % 3 ? "" : "*\r\n") << "((S|s (A/a" << i << ")\r\n B))\r\n";
  }
  readcorpus(path.c_str());
  ASSERT_EQ(state.amount, n);
  EXPECT_EQ(bracketed(state.forest[n - 1].root), "(S|s A/a19999 B)");
  EXPECT_EQ(search("S", NONTERM, true)->count, n);
  // Trees 0, 3, 6 and so on up to 19,998 are marked, which makes 6,667, or 20,002 / 3 rounded
  // down.
  EXPECT_EQ(search("S", NONTERM, true)->checked_count, (n + 2) / 3);
  expect_tables_exact();
  std::filesystem::remove(path);
}

// The missing file fails in stat(), so its message gives the system's reason. A directory passes
// stat() and is refused by open_file(), hence the other message.
TEST_F(ReadTest, MissingAndUnreadableFiles) {
  EXPECT_EQ(fatal_message([] { readcorpus("/nonexistent/corpus"); }),
            "/nonexistent/corpus: No such file or directory");
  std::string dir = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(fatal_message([&] { readcorpus(dir.c_str()); }), "can't open " + dir + " ...");
}

TEST_F(ReadTest, TheBundledExampleCorpusReadsWithExactStatistics) {
  readcorpus(ARBORA_EXAMPLES_DIR "/travel.corpus");
  EXPECT_GE(state.amount, 200);
  int checked = 0;
  for (int i = 0; i < state.amount; ++i) checked += state.forest[i].checked;
  EXPECT_GT(checked, state.amount / 3);
  EXPECT_LT(checked, state.amount * 2 / 3);
  expect_tables_exact();
}

}  // namespace
}  // namespace arbora
