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

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ButtonTest : public CoreTest {
 protected:
  TreeWindow window_;
};

TEST_F(ButtonTest, QuitAsksOnlyWithUnsavedEdits) {
  read_text("((S|a A))");
  EXPECT_TRUE(qt());
  EXPECT_TRUE(screen_.notices.empty());

  new_label(state.forest[0].root, "b", nullptr);
  ASSERT_EQ(state.MODIFIED, 1);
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
  window_.current = 1;
  checked(&window_, false);
  EXPECT_EQ(s->checked_count, 1);
  EXPECT_EQ(state.MODIFIED, 0);
  expect_tables_exact("after checking");
}

TEST_F(ButtonTest, TreeSizeControls) {
  // "Reset" with the default scale: 38, 74, 16 and 2.
  EXPECT_EQ(reset_sizes(&window_), (SizeSliders{38, 74, 16, 2}));
  EXPECT_EQ(size_sliders(&window_), (SizeSliders{38, 74, 16, 2}));

  set_sizes(&window_, {10, 50, 5, 4});
  EXPECT_EQ(window_.vertical_distance, 43);
  EXPECT_EQ(window_.sister_distance, 50);
  EXPECT_EQ(window_.label_distance, 5);
  EXPECT_EQ(window_.line_thickness, 3);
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
  EXPECT_EQ(size_sliders(&window_), (SizeSliders{10, 50, 5, 4}));
}

class SaveTest : public ButtonTest {
 protected:
  SaveTest() : dir_(fs::temp_directory_path() / ("arbora_save_" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    corpus_ = (dir_ / "c orpus;$(x).txt").string();  // odd characters reach no shell
    original_ = "% travel\n*\n((S|s N/man))\n((S N|n/dog))\n";
    std::ofstream(corpus_, std::ios::binary) << original_;
    readcorpus(corpus_.c_str());
    state.CORPUS = corpus_;
  }
  ~SaveTest() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string corpus_;
  std::string original_;
};

TEST_F(SaveTest, SaveWritesBacksUpAndForgetsUndo) {
  Node* s = state.forest[1].root;
  new_label(s, "t", nullptr);
  ASSERT_EQ(state.MODIFIED, 1);
  ASSERT_TRUE(s->edited);

  EXPECT_TRUE(save(&window_));
  EXPECT_EQ(slurp(backup_name(corpus_)), original_);
  EXPECT_EQ(state.MODIFIED, 0);
  EXPECT_FALSE(s->edited);
  EXPECT_EQ(s->orig_sem_tag, nullptr);
  EXPECT_EQ(s->prev_sem_tag, nullptr);
  ASSERT_EQ(screen_.footers.size(), 1u);
  EXPECT_EQ(screen_.footers[0].second, corpus_ + " saved");
  expect_tables_exact("after saving");

  // The saved file reads back with the edit; a second save right after is
  // allowed and replaces the backup with the first save's output.
  std::string first = slurp(corpus_);
  reset_state();
  readcorpus(corpus_.c_str());
  state.CORPUS = corpus_;
  ASSERT_EQ(state.amount, 2);
  EXPECT_EQ(bracketed(state.forest[1].root), "(S|t N|n/dog)");
  EXPECT_TRUE(state.forest[0].checked);
  EXPECT_TRUE(save(&window_));
  EXPECT_EQ(slurp(backup_name(corpus_)), first);
  EXPECT_TRUE(screen_.notices.empty());
}

TEST_F(SaveTest, ANewerFileOnDiskIsNotOverwritten) {
  struct timespec later[2] = {{0, UTIME_OMIT}, state.CORPUS_MOD_TIME};
  later[1].tv_sec += 10;
  ASSERT_EQ(utimensat(AT_FDCWD, corpus_.c_str(), later, 0), 0);
  new_label(state.forest[1].root, "t", nullptr);

  EXPECT_FALSE(save(&window_));
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "Refuse to save to " + corpus_ + ":\nFile on disk is newer.");
  EXPECT_EQ(screen_.notices[0].notice.buttons, std::vector<std::string>{"Ok"});
  EXPECT_TRUE(screen_.notices[0].notice.beep);
  EXPECT_EQ(slurp(corpus_), original_);
  EXPECT_FALSE(fs::exists(backup_name(corpus_)));
  EXPECT_EQ(state.MODIFIED, 1);
}

TEST_F(SaveTest, AFileThatCannotBeWrittenIsReported) {
  state.CORPUS = (dir_ / "missing" / "corpus").string();
  new_label(state.forest[1].root, "t", nullptr);
  EXPECT_FALSE(save(&window_));
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text, "Cannot write to:\n" + state.CORPUS);
  EXPECT_EQ(state.MODIFIED, 1);
  EXPECT_TRUE(screen_.footers.empty());
}

}  // namespace
}  // namespace arbora
