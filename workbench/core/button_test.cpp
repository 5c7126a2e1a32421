// The decisions behind the buttons: quitting, stepping, checking, saving in
// place and the tree size controls.
#include "core/button.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/readtrees.h"
#include "core/store.h"
#include "core/testing/core_test.h"
#include "core/views.h"

namespace arbora {
namespace {

namespace fs = std::filesystem;

// Returns the whole file, read in binary mode so that line ends compare exactly. A file that
// cannot be opened gives an empty string, which the comparisons with real corpus text then report.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The window is a plain default TreeWindow that starts at tree 0; questions and messages are
// recorded by the screen_ of the base class, which also plays the user through `answers`.
class ButtonTest : public CoreTest {
 protected:
  TreeWindow window_;
};

TEST_F(ButtonTest, QuitAsksOnlyWithUnsavedEdits) {
  read_text("((S|a A))");
  EXPECT_TRUE(qt());
  EXPECT_TRUE(screen_.notices.empty());

  // The label functions accept a null window, so an edit can be made here without one.
  new_label(state.forest[0].root, "b", nullptr);
  ASSERT_EQ(state.MODIFIED, 1);
  // Answers are used up in order: the first call of qt gets index 0 and returns false, the second
  // gets index 1 and returns true.
  screen_.answers = {"No, cancel that", "Yes"};
  EXPECT_FALSE(qt());
  EXPECT_TRUE(qt());
  ASSERT_EQ(screen_.notices.size(), 2u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "There are unsaved edits,\nare you sure you want to quit?");
  EXPECT_EQ(screen_.notices[0].notice.buttons,
            (std::vector<std::string>{"No, cancel that", "Yes"}));
}

TEST_F(ButtonTest, NextPreviousAndTheSliderStayInsideTheCorpus) {
  read_text("((A))\n((B))\n((C))\n");
  struct Step {
    void (*action)(TreeWindow*);
    int expected;
  };
  // The first and the fourth step press against the ends of a corpus of 3 trees and must leave the
  // window at 0 and at 2.
  const Step steps[] = {{previous, 0}, {next, 1}, {next, 2}, {next, 2}, {previous, 1}};
  for (const Step& s : steps) {
    s.action(&window_);
    EXPECT_EQ(window_.current, s.expected);
  }
  current_proc(&window_, 1);
  EXPECT_EQ(window_.current, 0);
  current_proc(&window_, 4);  // outside: ignored
  EXPECT_EQ(window_.current, 0);
  // Every real step shows the tree once (buttons, slider, scrollbars, repaint).
  EXPECT_EQ(screen_.shown_trees.size(), 4u);
}

TEST_F(ButtonTest, CheckingMovesCountsWithoutCountingAnEdit) {
  // The star marks the second tree as checked, so S starts with a count of 2 and a checked count
  // of 1.
  read_text("((S|s N/man))\n*((S|s N/dog))");
  LabelEntry* s = search("S", NONTERM, true);
  ASSERT_EQ(s->count, 2);
  EXPECT_EQ(s->checked_count, 1);

  checked(&window_, true);
  EXPECT_TRUE(state.forest[0].checked);
  EXPECT_EQ(s->checked_count, 2);
  EXPECT_EQ(searchlex("man", true)->checked_count, 1);
  checked(&window_, true);  // no change: counts stay
  EXPECT_EQ(s->checked_count, 2);
  // checked works on the window's current tree, so setting the index is enough to reach the second
  // one. Taking its mark away leaves just the first tree in the checked count.
  window_.current = 1;
  checked(&window_, false);
  EXPECT_EQ(s->checked_count, 1);
  // Three calls of checked leave no trace here, so quitting afterwards would not ask.
  EXPECT_EQ(state.MODIFIED, 0);
  expect_tables_exact("after checking");
}

TEST_F(ButtonTest, TreeSizeControls) {
  // "Reset" with the default scale: 38, 74, 16 and 2.
  EXPECT_EQ(reset_sizes(&window_), (SizeSliders{38, 74, 16, 2}));
  EXPECT_EQ(size_sliders(&window_), (SizeSliders{38, 74, 16, 2}));

  // The values go through the inverse of size_sliders: 10 plus the default scale's offset of 33
  // gives 43, and 4 - 1 gives a thickness of 3. The two middle values are taken as they are.
  set_sizes(&window_, {10, 50, 5, 4});
  EXPECT_EQ(window_.vertical_distance, 43);
  EXPECT_EQ(window_.sister_distance, 50);
  EXPECT_EQ(window_.label_distance, 5);
  EXPECT_EQ(window_.line_thickness, 3);
  // The scale's own set must change along with the current fields; the return to the default scale
  // at the end of the test depends on it.
  EXPECT_EQ(window_.sizes[SCALE_DEFAULT].vertical_distance, 43);
  EXPECT_EQ(screen_.repaints.size(), 1u);

  // Another scale has its own set; coming back brings the applied one back.
  use_font_scale(&window_, SCALE_SMALL);
  EXPECT_EQ(size_sliders(&window_), (SizeSliders{25, 33, 7, 1}));
  EXPECT_EQ(reset_sizes(&window_), (SizeSliders{25, 33, 7, 1}));
  EXPECT_EQ(window_.label_gap, 1);
  use_font_scale(&window_, SCALE_LARGE);
  EXPECT_EQ(reset_sizes(&window_), (SizeSliders{43, 76, 20, 3}));
  use_font_scale(&window_, SCALE_DEFAULT);
  // These are the applied values and not the initial 38, 74, 16 and 2, which shows that changing
  // the scale reads the stored set.
  EXPECT_EQ(size_sliders(&window_), (SizeSliders{10, 50, 5, 4}));
}

// Gives each test a real corpus file in a directory of its own, already read and named in
// state.CORPUS. The process id in the directory name keeps test processes that run side by side
// apart.
class SaveTest : public ButtonTest {
 protected:
  SaveTest() : dir_(fs::temp_directory_path() / ("arbora_save_" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    corpus_ = (dir_ / "c orpus;$(x).txt").string();  // odd characters reach no shell
    // Two trees, the first marked as checked by the star line. The text is kept so that tests can
    // compare the file and its backup with it byte for byte.
    original_ = "% travel\n*\n((S|s N/man))\n((S N|n/dog))\n";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before readcorpus opens it.
    std::ofstream(corpus_, std::ios::binary) << original_;
    readcorpus(corpus_.c_str());
    // save takes the file name from here, so the test sets it after reading.
    state.CORPUS = corpus_;
  }
  // Removes the corpus, its backup and the directory together.
  ~SaveTest() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string corpus_;
  std::string original_;
};

TEST_F(SaveTest, SaveWritesBacksUpAndForgetsUndo) {
  Node* s = state.forest[1].root;
  new_label(s, "t", nullptr);
  ASSERT_EQ(state.MODIFIED, 1);
  // Makes sure that there is undo information to forget; without it the checks after the save
  // would prove nothing.
  ASSERT_TRUE(s->edited);

  EXPECT_TRUE(save(&window_));
  // The backup holds the text from before the edit, so the copy must have been taken before the
  // new corpus was written.
  EXPECT_EQ(slurp(backup_name(corpus_)), original_);
  EXPECT_EQ(state.MODIFIED, 0);
  EXPECT_FALSE(s->edited);
  EXPECT_EQ(s->orig_sem_tag(), nullptr);
  EXPECT_EQ(s->prev_sem_tag(), nullptr);
  ASSERT_EQ(screen_.footers.size(), 1u);
  EXPECT_EQ(screen_.footers[0].second, corpus_ + " saved");
  expect_tables_exact("after saving");

  // The saved file reads back with the edit; a second save right after is
  // allowed and replaces the backup with the first save's output.
  std::string first = slurp(corpus_);
  // Clears the session so that the trees checked below come from the saved file and not from
  // memory.
  reset_state();
  readcorpus(corpus_.c_str());
  state.CORPUS = corpus_;
  ASSERT_EQ(state.amount, 2);
  EXPECT_EQ(bracketed(state.forest[1].root), "(S|t N|n/dog)");
  EXPECT_TRUE(state.forest[0].checked);
  // Must not be refused as "newer": the recorded time is that of the file just read, and an equal
  // time passes.
  EXPECT_TRUE(save(&window_));
  EXPECT_EQ(slurp(backup_name(corpus_)), first);
  EXPECT_TRUE(screen_.notices.empty());
}

TEST_F(SaveTest, ANewerFileOnDiskIsNotOverwritten) {
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
  // modification time, moved 10 seconds past the one recorded at reading. Setting it directly
  // avoids waiting for the clock.
  struct timespec later[2] = {{0, UTIME_OMIT}, state.CORPUS_MOD_TIME};
  later[1].tv_sec += 10;
  ASSERT_EQ(utimensat(AT_FDCWD, corpus_.c_str(), later, 0), 0);
  new_label(state.forest[1].root, "t", nullptr);

  EXPECT_FALSE(save(&window_));
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "Refuse to save to " + corpus_ + ":\nFile on disk is newer.");
  // save fills in neither buttons nor beep for this notice, so these two checks pin the defaults
  // of Notice.
  EXPECT_EQ(screen_.notices[0].notice.buttons, std::vector<std::string>{"Ok"});
  EXPECT_TRUE(screen_.notices[0].notice.beep);
  EXPECT_EQ(slurp(corpus_), original_);
  // No backup may appear, since the refusal comes before the copy. Otherwise the backup would be
  // overwritten with a file that this session never read.
  EXPECT_FALSE(fs::exists(backup_name(corpus_)));
  EXPECT_EQ(state.MODIFIED, 1);
}

TEST_F(SaveTest, AFileThatCannotBeWrittenIsReported) {
  // The directory "missing" does not exist, so stat fails and save skips the time check and the
  // backup. The failure therefore comes from the write itself, and the only notice is the one
  // about writing.
  state.CORPUS = (dir_ / "missing" / "corpus").string();
  new_label(state.forest[1].root, "t", nullptr);
  EXPECT_FALSE(save(&window_));
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text, "Cannot write to:\n" + state.CORPUS);
  // The edit still counts as unsaved, so qt would go on asking.
  EXPECT_EQ(state.MODIFIED, 1);
  EXPECT_TRUE(screen_.footers.empty());
}

// ---- Search and replace ------------------------------------------------------

class SearchTest : public TreeWindowTest {
 protected:
  // Sets the keys and settings, then presses an action button.
  void press(SearchAction action, std::string syn, std::string sem, std::string lex,
             bool complete = true) {
    // Other settings, such as `with`, `replace`, `prompt` and `start_here`, are left as the test
    // set them and carry over from one press to the next.
    SearchFields& f = window_.search;
    f.syntactic = std::move(syn);
    f.semantic = std::move(sem);
    f.lexical = std::move(lex);
    f.complete = complete;
    search_node(&window_, action);
  }
  // Where each notice pointed: the node's syntactic tag, or "-".
  std::vector<std::string> notice_nodes() const {
    // Notices without a node, such as "Not found", give "-", so a list like np, vnp, - shows both
    // the hits and the end of the search.
    std::vector<std::string> at;
    for (const auto& s : screen_.notices)
      at.push_back(s.notice.node ? s.notice.node->syn_tag : "-");
    return at;
  }
  std::string tree(int i) const {
    return bracketed(state.forest[static_cast<std::size_t>(i)].root);
  }
};

TEST_F(SearchTest, KeysThatCannotBeUsed) {
  read_text("((S|s (NP|np DET/the N|man/man) VP/walks))");
  struct Case {
    const char *syn, *sem, *lex;
    std::vector<std::string> texts;
    bool beep;
  };
  // Unknown labels are reported in the order syntactic, semantic, lexical, and the wording depends
  // on how many came before. In the NP, np, qq case the first two keys are found, so the word is
  // the first miss and gets the full sentence. The last case shows that "(unlabeled)" is not a
  // label, although the tree has nodes without a semantic tag.
  const Case cases[] = {
      {"", "", "", {"You need to specify at least one field!"}, true},
      {"Q",
       "zz",
       "",
       {"Syntactic label \"Q\" does not occur in this corpus", "Neither does \"zz\""},
       false},
      {"",
       "zz",
       "qq",
       {"Semantic label \"zz\" does not occur in this corpus", "Neither does \"qq\""},
       false},
      {"Q",
       "zz",
       "qq",
       {"Syntactic label \"Q\" does not occur in this corpus", "Neither does \"zz\"", "Nor \"qq\""},
       false},
      {"NP", "np", "qq", {"Lexical item \"qq\" does not occur in this corpus"}, false},
      {"",
       "(unlabeled)",
       "",
       {"Semantic label \"(unlabeled)\" does not occur in this corpus"},
       false},
  };
  for (const Case& c : cases) {
    // The notices of the previous case must go, as texts() is compared as a whole.
    screen_.notices.clear();
    press(SEARCH, c.syn, c.sem, c.lex);
    EXPECT_EQ(screen_.texts(), c.texts) << c.syn << "|" << c.sem << "/" << c.lex;
    EXPECT_EQ(screen_.notices.back().notice.beep, c.beep);
    // Nothing was scrolled into view, so no search was started with unusable keys.
    EXPECT_TRUE(screen_.made_visible.empty());
  }
}

TEST_F(SearchTest, ATagThatIsBothTerminalAndNonterminalIsAskedFor) {
  // N is a nonterminal over M/m and also a terminal with the word n, which forces the question.
  read_text("((S (N M/m) N/n))\n((S (N M/m) N/n))\n");
  screen_.answers = {"Terminal", "Ok"};
  press(SEARCH, "N", "", "");
  ASSERT_EQ(screen_.notices.size(), 2u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "There are two different syntactic categories called N;\n\x1b\n\t\ta terminal and a "
            "non-terminal. Which one do you mean?");
  EXPECT_EQ(screen_.notices[0].notice.buttons,
            (std::vector<std::string>{"Terminal", "Non-terminal"}));
  EXPECT_EQ(screen_.notices[1].notice.text, "Found");
  // Counted from the root in preorder: S is 0, the nonterminal N 1, M 2 and N/n 3. The nonterminal
  // comes first and has the same spelling, so passing over it shows that the chosen table entry
  // decides and not the text.
  EXPECT_EQ(screen_.notices[1].notice.node, nth(0, 3));  // N/n
  EXPECT_EQ(screen_.notices[1].notice.buttons,
            (std::vector<std::string>{"Again", "Ok", "Go back"}));
  EXPECT_FALSE(screen_.notices[1].notice.beep);

  // With a lexical key the terminal is meant without asking.
  screen_.notices.clear();
  screen_.answers = {"Ok"};
  press(SEARCH, "N", "", "m");
  // The word m exists, but it belongs to M and not to the terminal N. Both keys have to match at
  // one node, so the search ends without a hit.
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{"Not found"});
}

TEST_F(SearchTest, SubstringsFindEveryLabelThatContainsThem) {
  read_text("((S (np DET/the N/man) (vnp V/walks)))\n((S (X|np N|np/np)))\n");
  screen_.answers = {"Again", "Again"};
  // The last argument turns complete labels off, so "np" is also found inside "vnp". The second
  // tree has "np" only as a semantic tag and as a word, which a syntactic key does not look at.
  press(SEARCH, "np", "", "", false);
  EXPECT_EQ(screen_.texts(), (std::vector<std::string>{"Found", "Found", "Not found"}));
  EXPECT_EQ(notice_nodes(), (std::vector<std::string>{"np", "vnp", "-"}));
  // Each hit was scrolled into view, where the layout put it.
  ASSERT_EQ(screen_.made_visible.size(), 2u);
  EXPECT_EQ(screen_.made_visible[1].x, nth(0, 4)->x);
  // vnp lies one level below the root, and 71 is the default distance between levels: slider value
  // 38 plus the offset 33.
  EXPECT_EQ(screen_.made_visible[1].y, 25 + 71);

  // A node lacking a keyed label never matches; the word and the tag must
  // both match.
  screen_.notices.clear();
  screen_.answers = {"Again"};
  press(SEARCH, "", "np", "np", false);
  EXPECT_EQ(notice_nodes(), (std::vector<std::string>{"N", "-"}));
  EXPECT_EQ(window_.current, 1);  // the window stays on the last tree shown
  // N|np/np is node 2 of the second tree. X|np before it has the tag but no word and was passed
  // over.
  EXPECT_EQ(screen_.notices[0].notice.node, nth(1, 2));
}

TEST_F(SearchTest, GoBackReturnsToTheTreeShownBefore) {
  read_text("((S A/a))\n((S A/a))\n((S B/b))\n((S A/a))\n((S A/a))\n");
  // The search still begins at tree 0, because start_here is off; this index only matters as the
  // place to return to.
  window_.current = 2;
  // The hits are in trees 0, 1 and 3, as tree 2 has no A. The third answer comes while tree 3 is
  // shown and must bring the window back to 2.
  screen_.answers = {"Again", "Again", "Go back"};
  press(SEARCH, "A", "", "");
  EXPECT_EQ(screen_.texts(), (std::vector<std::string>{"Found", "Found", "Found"}));
  EXPECT_EQ(window_.current, 2);
  // "Ok" stops at the hit.
  screen_.answers = {"Again", "Ok"};
  press(SEARCH, "A", "", "");
  // The hit in tree 0 was passed with "Again" and the one in tree 1 accepted, so the window stays
  // there.
  EXPECT_EQ(window_.current, 1);

  // "Start here" on the last tree without a hit in it.
  screen_.notices.clear();
  window_.current = 4;
  window_.search.start_here = true;
  // B does occur in tree 2, so the key itself is accepted; the search covers tree 4 alone and does
  // not wrap round to the earlier trees.
  press(SEARCH, "B", "", "");
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{"Not found"});
  EXPECT_FALSE(screen_.notices[0].notice.beep);
  EXPECT_EQ(window_.current, 4);
}

TEST_F(SearchTest, ReplaceAllOfASubstringWithoutPromptEndsSilently) {
  read_text(
      "*((S|x(a) (NP|xx N|box/box) V/fix))\n"
      "((S|and(x,y) N|z/z))\n"
      "((S|s N|z/x))\n");
  window_.search.replace = 0;
  window_.search.prompt = false;
  window_.search.with = "y";
  press(REPLACE_ALL, "", "x", "", false);
  // With prompting off there is neither a question at a hit nor a "Not found" at the end.
  EXPECT_TRUE(screen_.notices.empty());
  EXPECT_EQ(tree(0), "(S|y(a) (NP|yy N|boy/box) V/fix)");
  EXPECT_EQ(tree(1), "(S|and(y,y) N|z/z)");
  // The x in this tree is a word, and a semantic replacement leaves words alone.
  EXPECT_EQ(tree(2), "(S|s N|z/x)");
  // Edits are counted by node and not by occurrence: S, NP and N in the first tree and S in the
  // second make 4, although "xx" had two places to replace.
  EXPECT_EQ(state.MODIFIED, 4);
  // The first tree is checked, so its new label has to appear in the checked count as well.
  EXPECT_EQ(search("yy", SEM, true)->checked_count, 1);

  // An empty "with:" deletes the substring; complete labels replace whole.
  window_.search.with = "";
  press(REPLACE_ALL, "", "y", "", false);
  EXPECT_EQ(tree(1), "(S|and(,) N|z/z)");
  // In NP the whole tag "yy" was deleted, so the node is left without a semantic tag and not with
  // an empty one.
  EXPECT_EQ(tree(0), "(S|(a) (NP N|bo/box) V/fix)");
  window_.search.with = "zz";
  // Both keys must match, so only nodes N with the complete tag "z" change. The N of the first
  // tree now has "bo" and stays.
  press(REPLACE_ALL, "N", "z", "");
  EXPECT_EQ(tree(1), "(S|and(,) N|zz/z)");
  EXPECT_EQ(tree(2), "(S|s N|zz/x)");
  EXPECT_TRUE(screen_.notices.empty());
}

TEST_F(SearchTest, ReplaceAsksAndAsksAgain) {
  read_text("((S|a (A|a B|a/b) C|a/c))\n");
  window_.search.with = "b";
  // Traced through the hits: S is replaced and the search goes on, A is kept and the search goes
  // on, and "Cancel" at B ends it with B and C unchanged.
  screen_.answers = {"Yes", "Yes", "No", "Yes", "Cancel"};
  press(REPLACE, "", "a", "");
  EXPECT_EQ(screen_.texts(), (std::vector<std::string>{"Replace?", "Search again?", "Replace?",
                                                       "Search again?", "Replace?"}));
  // S and A appear twice because "Search again?" points to the same node as the "Replace?" before
  // it, also after a "No".
  EXPECT_EQ(notice_nodes(), (std::vector<std::string>{"S", "S", "A", "A", "B"}));
  // Refers into screen_.notices, so it must not be used after the clear further down.
  const Notice& q = screen_.notices[0].notice;
  EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  EXPECT_FALSE(q.beep);
  EXPECT_EQ(q.keys, (std::vector<std::pair<char, int>>{{'n', 1}, {'N', 1}}));
  EXPECT_EQ(screen_.notices[1].notice.buttons, (std::vector<std::string>{"Yes", "No", "Go back"}));
  EXPECT_EQ(tree(0), "(S|b (A|a B|a/b) C|a/c)");

  // "Replace all" asks at every hit and goes on after each answer but "Cancel".
  screen_.notices.clear();
  // S now has the tag b, which leaves three hits: A is kept, B and C are replaced.
  screen_.answers = {"No", "Yes", "Yes"};
  press(REPLACE_ALL, "", "a", "");
  EXPECT_EQ(tree(0), "(S|b (A|a B|b/b) C|b/c)");
  EXPECT_EQ(screen_.texts(),
            (std::vector<std::string>{"Replace?", "Replace?", "Replace?", "Not found"}));
}

TEST_F(SearchTest, ReplacingSyntacticTagsKeepsTheStatistics) {
  // The star checks the first tree, which has two NP nodes; the second, unchecked tree has one.
  read_text("*((S (NP DET/the N/man) (VP V/sees (NP N/it))))\n((S (NP N/dog) VP/runs))\n");
  window_.search.replace = 1;
  window_.search.prompt = false;
  window_.search.with = "XP";
  press(REPLACE_ALL, "NP", "", "");
  EXPECT_EQ(tree(0), "(S (XP DET/the N/man) (VP V/sees (XP N/it)))");
  EXPECT_EQ(tree(1), "(S (XP N/dog) VP/runs)");
  // With its last use replaced, the old label is gone from the table, so a later complete search
  // for NP would be refused as unknown.
  EXPECT_EQ(search("NP", NONTERM, false), nullptr);
  // Two come from the checked tree; the third XP is in the unchecked one and is counted only in
  // the total.
  EXPECT_EQ(search("XP", NONTERM, true)->checked_count, 2);
  EXPECT_EQ(state.MODIFIED, 3);
  // A substring of terminal tags.
  window_.search.with = "NN";
  // NN contains the key N, yet each N is replaced just once, since the search goes on behind the
  // changed node.
  press(REPLACE_ALL, "N", "", "", false);
  EXPECT_EQ(tree(1), "(S (XP NN/dog) VP/runs)");
}

TEST_F(SearchTest, ReplacementsThatCannotBeMade) {
  read_text("((S|s (NP|np N/man) V/walks))");
  struct Case {
    int kind;
    const char *syn, *sem, *with;
    const char* text;
  };
  // The first two cases have a usable search key, but not one for the kind of tag to be replaced.
  // The others have that key and fail on the replacement text.
  const Case cases[] = {
      {0, "NP", "", "x", "No semantic tag to replace!"},
      {1, "", "np", "x", "No syntactic  tag to replace!"},
      {1, "NP", "", "", "Illegal empty replace field"},
      {1, "NP", "", "A|B",
       "You cannot use '|' in a syntactic tag; it is\n\x1b\n \t\t\t\tdefined as START_SEM_TAG in "
       "conventions.h"},
      {1, "NP", "", "A/B",
       "You cannot use '/' in a syntactic tag; it is\n\x1b\n \t\t\t\tdefined as START_LEX_TAG in "
       "conventions.h"},
      // A semantic tag may not hold the lexical mark either: it would read back as a word.
      {0, "", "np", "a/b",
       "You cannot use '/' in a semantic tag; it is\n\x1b\n \t\t\t\tdefined as START_LEX_TAG in "
       "conventions.h"},
  };
  for (const Case& c : cases) {
    screen_.notices.clear();
    window_.search.replace = c.kind;
    window_.search.with = c.with;
    press(REPLACE_ALL, c.syn, c.sem, "");
    EXPECT_EQ(screen_.texts(), std::vector<std::string>{c.text}) << c.with;
    // These refusals beep, unlike the messages about labels that do not occur.
    EXPECT_TRUE(screen_.notices[0].notice.beep);
  }
  EXPECT_EQ(tree(0), "(S|s (NP|np N/man) V/walks)");
  EXPECT_EQ(state.MODIFIED, 0);
}

TEST_F(SearchTest, AReplacementTheSavedCorpusCouldNotGiveBackIsRefusedAtTheNode) {
  read_text("((S|f(x) (NP|np N/man) V/walks))");
  window_.search.prompt = false;
  window_.search.with = "";
  press(REPLACE_ALL, "", "(", "", false);  // f(x) would become fx)
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{UNREADABLE_SEM_TAG});
  EXPECT_EQ(screen_.notices[0].notice.node, nth(0, 0));

  window_.search.replace = 1;
  // This text passes cannot_replace, which looks for the two marks only, and is refused later by
  // the check of the finished tag in replace.
  window_.search.with = "N(P";
  press(REPLACE_ALL, "NP", "", "");
  EXPECT_EQ(screen_.texts().back(), UNREADABLE_SYN_TAG);
  // The notice belongs to the NP node, so the user sees which tag was the problem.
  EXPECT_EQ(screen_.notices.back().notice.node, nth(0, 1));
  EXPECT_EQ(tree(0), "(S|f(x) (NP|np N/man) V/walks)");
  EXPECT_EQ(state.MODIFIED, 0);
}

TEST_F(SearchTest, AReplacementTooLongForATagIsRefusedAtTheNode) {
  read_text("((S|aa (NP|a N/man) V/walks))");
  window_.search.prompt = false;
  // Each of the two letters a in "aa" becomes 600 characters, which gives 1200 against a limit of
  // 1023.
  window_.search.with = std::string(600, 'b');
  press(REPLACE_ALL, "", "a", "", false);  // S: aa becomes 1200 characters
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "Replacing gives a semantic tag of 1200 characters;\nat most 1023 are allowed, so "
            "this tag stays as it is.");
  EXPECT_EQ(screen_.notices[0].notice.node, nth(0, 0));
  // The tag of NP would have grown to just 600 characters and been allowed, so its old value shows
  // that the first refusal ended the search.
  EXPECT_EQ(tree(0), "(S|aa (NP|a N/man) V/walks)");  // and the search stopped

  window_.search.replace = 1;
  // One character over the syntactic limit of 127; the next press uses exactly 127 and must
  // succeed.
  window_.search.with = std::string(128, 'X');
  press(REPLACE_ALL, "NP", "", "");
  EXPECT_EQ(screen_.notices.back().notice.text,
            "Replacing gives a syntactic tag of 128 characters;\nat most 127 are allowed, so "
            "this tag stays as it is.");
  window_.search.with = std::string(127, 'X');
  press(REPLACE_ALL, "NP", "", "");
  EXPECT_EQ(nth(0, 1)->syn_tag, std::string(127, 'X'));
  // Only the last press changed anything; the refused ones did not count as edits.
  EXPECT_EQ(state.MODIFIED, 1);
}

}  // namespace
}  // namespace arbora
