// The "Semantic Tag" and "Preferences" menus through the scripted screen:
// the selectors and their lists, copying, clearing, undoing, filtering, and
// the window's font, sizes and punctuation.
#include "core/menucall.h"

#include <gtest/gtest.h>

#include "core/button.h"
#include "core/events.h"
#include "core/pipe.h"
#include "core/store.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

// last_frame needs at least one earlier frame call, since back() on an empty list is undefined.
class MenucallTest : public TreeWindowTest {
 protected:
  // The last frame call.
  const ScriptedScreen::FrameCall& last_frame() const { return screen_.frames.back(); }
};

// Checked trees give N the annotations b (twice) and a; the unchecked one c.
constexpr const char* kSelectCorpus =
    "*((S|s (NP|np N|a/dog) V|run/runs))\n"
    "*((S|s (NP|np N|b/cat) V|run/runs))\n"
    "*((S|s (NP|np N|b/cat) V/runs))\n"
    "((S|s (NP|np N|c/cow) V|run/runs))\n"
    "((S (NP N/cow) V/moos))\n";

TEST_F(MenucallTest, SelectOffersTheCheckedAnnotationsMostFrequentFirst) {
  read_text(kSelectCorpus);
  window_.current = 3;
  // nth takes the tree and the node's place in pre-order, both from 0: in tree 3, S is 0, NP 1, N
  // 2 and V 3.
  Node* n = nth(3, 2);
  window_.hit_kind = TERM;
  tag_select(&window_, n);
  const Selector& s = window_.category_selector;
  // N has b in trees 1 and 2 and a in tree 0. Its c occurs in unchecked tree 3 alone, so it is not
  // offered even though the menu was opened on that very node.
  EXPECT_EQ(s.rows, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(s.title, "N");
  EXPECT_EQ(s.node, n);
  EXPECT_EQ(s.tree, 3);
  EXPECT_EQ(last_frame().frame, FrameKind::CATEGORY_SELECTOR);
  EXPECT_TRUE(last_frame().shown);
  EXPECT_EQ(last_frame().place, FramePlace::AT_MENU);

  // On the word: the annotations of the word, the missing one included.
  window_.current = 2;
  window_.hit_kind = LEX;
  tag_select(&window_, nth(2, 3));  // V/runs
  const Selector& l = window_.lexical_selector;
  // Among checked trees, "runs" has the tag run in trees 0 and 1 and no tag in tree 2, hence two
  // rows in that order.
  EXPECT_EQ(l.rows, (std::vector<std::string>{"run", "(unlabeled)"}));
  EXPECT_EQ(l.title, "runs");
  EXPECT_EQ(last_frame().frame, FrameKind::LEXICAL_SELECTOR);
  EXPECT_TRUE(screen_.notices.empty());
}

TEST_F(MenucallTest, SelectFallsBackFromTheWordToTheCategory) {
  read_text(kSelectCorpus);
  window_.current = 3;
  window_.hit_kind = LEX;
  tag_select(&window_, nth(3, 2));  // N|c/cow: cow was never checked
  // "cow" occurs in trees 3 and 4, both unchecked, so the lexical list is empty and the handler
  // turns the hit into one on the category.
  EXPECT_EQ(window_.hit_kind, TERM);
  EXPECT_EQ(window_.category_selector.rows, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(last_frame().frame, FrameKind::CATEGORY_SELECTOR);
  EXPECT_TRUE(last_frame().shown);
}

TEST_F(MenucallTest, SelectWithoutAnyCheckedAnnotation) {
  read_text("((S (NP N/cow) V/moos))\n");
  window_.hit_kind = LEX;
  Node* cow = nth(0, 2);
  tag_select(&window_, cow);
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text, "This category has no annotations to select");
  EXPECT_EQ(screen_.notices[0].notice.node, cow);
  EXPECT_TRUE(screen_.notices[0].notice.beep);
  // The last frame call is the hiding one: with no rows, tag_select never reaches show_frame.
  EXPECT_FALSE(last_frame().shown);
}

TEST_F(MenucallTest, OkOfASelectorSetsTheRowAndGoesBackToItsTree) {
  read_text(kSelectCorpus);
  window_.current = 4;
  Node* n = nth(4, 2);  // N/cow, unannotated, unchecked
  window_.hit_kind = TERM;
  tag_select(&window_, n);
  Selector& s = window_.category_selector;
  // The rows are b and a, so index 1 is "a".
  s.selected = 1;             // "a"
  next(&window_);             // nothing: the last tree
  // Moving away before confirming shows that the selector's stored tree decides, not the one on
  // display.
  current_proc(&window_, 1);  // the window moves to tree 0
  select_tag(&window_, FrameKind::CATEGORY_SELECTOR);
  EXPECT_EQ(window_.current, 4);
  EXPECT_STREQ(n->sem_tag, "a");
  // Tree 0, where the window stood, is checked and tree 4 is not. Counting for the wrong one would
  // give 2 here; the 1 comes from tree 0's own N|a.
  EXPECT_EQ(search("a", SEM, true)->checked_count, 1);  // tree 4 is unchecked
  EXPECT_EQ(state.MODIFIED, 1);

  tag_select(&window_, n);
  // Confirming with no row selected clears the tag, which differs from the search below, where no
  // selection means the first row.
  s.selected = -1;  // no row: the tag goes
  select_tag(&window_, FrameKind::CATEGORY_SELECTOR);
  EXPECT_EQ(n->sem_tag, nullptr);

  window_.current = 2;
  window_.hit_kind = LEX;
  tag_select(&window_, nth(2, 3));  // V/runs: "run", "(unlabeled)"
  window_.lexical_selector.selected = 0;
  select_tag(&window_, FrameKind::LEXICAL_SELECTOR);
  // Tree 2 held the untagged "runs", so row 0 gives it the tag its word has in trees 0 and 1.
  EXPECT_STREQ(nth(2, 3)->sem_tag, "run");
  EXPECT_EQ(window_.current, 2);
}

TEST_F(MenucallTest, WhereFillsTheSearchKeys) {
  read_text(kSelectCorpus);
  window_.hit_kind = TERM;
  tag_select(&window_, nth(0, 2));
  // A leftover key shows that the unused fields are emptied, not just the relevant ones filled.
  window_.search.lexical = "old";
  where(&window_, FrameKind::CATEGORY_SELECTOR);
  EXPECT_EQ(window_.search.syntactic, "N");
  EXPECT_EQ(window_.search.lexical, "");
  EXPECT_EQ(window_.search.semantic, "b");  // no row selected: the first
  EXPECT_EQ(last_frame().frame, FrameKind::SEARCH_BOX);
  EXPECT_EQ(last_frame().place, FramePlace::AT_CATEGORY_WHERE);

  window_.current = 2;
  window_.hit_kind = LEX;
  tag_select(&window_, nth(2, 3));
  window_.lexical_selector.selected = 1;
  where(&window_, FrameKind::LEXICAL_SELECTOR);
  EXPECT_EQ(window_.search.syntactic, "");
  EXPECT_EQ(window_.search.lexical, "runs");
  // The row text is passed on as it stands, so the missing tag is searched for by its display
  // form.
  EXPECT_EQ(window_.search.semantic, "(unlabeled)");
  EXPECT_EQ(last_frame().place, FramePlace::AT_LEXICAL_WHERE);
}

TEST_F(MenucallTest, ClearingANodeWithoutATagIsNoEdit) {
  read_text("*((S|s (NP N|n/dog) V|v/runs))");
  clear_node(&window_, nth(0, 1));
  // NP has no tag, so clear_node returns before it counts, changes or repaints anything.
  EXPECT_EQ(state.MODIFIED, 0);
  EXPECT_TRUE(screen_.repaints.empty());
  clear_node(&window_, nth(0, 2));
  EXPECT_EQ(nth(0, 2)->sem_tag, nullptr);
  EXPECT_EQ(state.MODIFIED, 1);
  clear_tree(&window_);
  EXPECT_EQ(bracketed(state.forest[0].root), "(S (NP N/dog) V/runs)");
  // One edit came from N. clear_tree adds S and V, while NP and N are already untagged and are
  // skipped: 1 + 2 = 3.
  EXPECT_EQ(state.MODIFIED, 3);
  // S, NP, N and V are now all untagged in a checked tree, so the entry for the missing tag counts
  // 4.
  EXPECT_EQ(search(nullptr, SEM, true)->checked_count, 4);
}

TEST_F(MenucallTest, UndoLastEditTwiceBringsTheEditBack) {
  read_text("*((S|s (NP|a N/dog) V/runs))");
  Node* np = nth(0, 1);
  new_label(np, "b", nullptr);
  undo_node(&window_, np);
  EXPECT_STREQ(np->sem_tag, "a");
  undo_node(&window_, np);
  EXPECT_STREQ(np->sem_tag, "b");
  // The tag went a, b, a, b, yet the node counts as one modification, because it stayed marked
  // edited throughout.
  EXPECT_EQ(state.MODIFIED, 1);
  // A node never edited and without a previous tag is left alone.
  undo_node(&window_, nth(0, 0));
  EXPECT_STREQ(nth(0, 0)->sem_tag, "s");
  EXPECT_FALSE(nth(0, 0)->edited);
}

TEST_F(MenucallTest, UndoAllEditsRestoresTheTagTheCountsAndModified) {
  read_text("*((S|s (NP|a N/dog) V/runs))\n*((S|s (NP|a N/cat) V/runs))\n");
  Node* np = nth(0, 1);
  // Both counts are taken before the edits, so the test compares against the starting state
  // instead of fixed numbers.
  const int count_a = search("a", SEM, true)->count;
  const int checked_a = search("a", SEM, true)->checked_count;
  // A value other than 0 shows that undoing takes one off the counter and does not reset it.
  state.MODIFIED = 5;  // earlier edits elsewhere
  // new_label is called directly here, without the menu handler that would set this flag from the
  // tree.
  state.TREE_CHECKED = true;
  new_label(np, "b", nullptr);
  new_label(np, "c", nullptr);
  // Two edits of the same node add one: 5 becomes 6.
  EXPECT_EQ(state.MODIFIED, 6);
  undo_all_node(&window_, np);
  EXPECT_STREQ(np->sem_tag, "a");
  EXPECT_FALSE(np->edited);
  EXPECT_EQ(np->orig_sem_tag(), nullptr);
  EXPECT_EQ(state.MODIFIED, 5);
  EXPECT_EQ(search("a", SEM, true)->count, count_a);
  EXPECT_EQ(search("a", SEM, true)->checked_count, checked_a);
  // The edits passed no window, so the single repaint belongs to undo_all_node.
  EXPECT_EQ(screen_.repaints.size(), 1u);
  expect_tables_exact("after undo all on the node");

  // The next edit counts as a new one.
  new_label(np, "d", nullptr);
  EXPECT_EQ(state.MODIFIED, 6);
  // Undoing emptied the original slot, so the new edit records the tag it replaces, again "a".
  EXPECT_STREQ(np->orig_sem_tag(), "a");

  // On a tree: every edited node, and nothing when none was edited.
  window_.current = 1;
  undo_all_tree(&window_);
  // Nothing in tree 1 was edited. The 6 includes the pending edit "d" in tree 0, which must
  // survive.
  EXPECT_EQ(state.MODIFIED, 6);
  EXPECT_EQ(bracketed(state.forest[1].root), "(S|s (NP|a N/cat) V/runs)");
  window_.current = 0;
  new_label(nth(0, 0), nullptr, nullptr);
  new_label(nth(0, 2), "dog", nullptr);
  undo_all_tree(&window_);
  // S and N join the edited NP, making 6 + 2 = 8; undoing the three nodes gives 8 - 3 = 5.
  EXPECT_EQ(state.MODIFIED, 5);
  EXPECT_EQ(bracketed(state.forest[0].root), "(S|s (NP|a N/dog) V/runs)");
}

TEST_F(MenucallTest, CopyMakesOneProcessWideRequest) {
  read_text("((S|s (NP|a N/dog) V/runs))\n((S|s (NP|b N/dog) V/runs))\n");
  TreeWindow* other = another_window();
  other->current = 1;
  copy_node(&window_, nth(0, 1));
  copy_node(other, nth(1, 1));  // replaces the first request
  ASSERT_TRUE(COPY_TO);
  // Target, tree and window all come from the second call, so no part of the first request is
  // left.
  EXPECT_EQ(COPY_TO->target, nth(1, 1));
  EXPECT_EQ(COPY_TO->tree, 1);
  EXPECT_EQ(COPY_TO->window, other);
  EXPECT_EQ(screen_.footers.back(),
            std::make_pair(other, std::string("Click on the node whose annotation "
                                              "\x1b\n\t\t\t\t\tyou want to copy to this node.")));
}

TEST_F(MenucallTest, FilterBuildsItsGoalAndNeedsTheInterpreter) {
  read_text("((S|s (NP|and(a,b) N/dog) V/runs))");
  Node* np = nth(0, 1);
  EXPECT_EQ(filter_goal(&window_, np), "(and(a,b)).\n");  // a new window's empty predicate
  window_.predicate = "check";
  EXPECT_EQ(filter_goal(&window_, np), "check(and(a,b)).\n");
  // reset removes the predicate altogether, which is not the same as the empty one above: the
  // parentheses disappear too.
  window_.predicate.reset();
  EXPECT_EQ(filter_goal(&window_, np), "and(a,b).\n");

  filter_node(&window_, np);
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{PROLOG_NOT_RUNNING});
  // Without an interpreter no target may be left behind, or a later message could be written to
  // this node.
  EXPECT_EQ(prolog.FILTER_NODE, nullptr);
  EXPECT_STREQ(np->sem_tag, "and(a,b)");
}

TEST_F(MenucallTest, PreferencesSetFontScaleSizesAndPunctuation) {
  read_text("((S N/dog .))");
  styles(&window_, "times-bold");
  EXPECT_EQ(window_.font_name, "times-bold");
  EXPECT_EQ(screen_.fonts.size(), 1u);

  // Each scale keeps its own stored sizes.
  set_sizes(&window_, {100, 80, 20, 4});
  // Slider values and window values are not the same numbers: 100 becomes a distance of 133, and
  // in the table below slider 4 becomes a thickness of 3.
  EXPECT_EQ(window_.vertical_distance, 133);
  struct Step {
    const char* entry;
    int scale, vertical, sister, label, thickness, gap;
  };
  // "default" comes last on purpose for the check: the sizes set above must return after three
  // other scales have been in use.
  const Step steps[] = {
      {"small", 0, 48, 33, 7, 0, 1},
      {"medium", 1, 60, 56, 12, 0, 1},
      {"large", 3, 88, 76, 20, 2, 2},
      {"default", 2, 133, 80, 20, 3, 2},
  };
  for (const Step& s : steps) {
    sizes(&window_, s.entry);
    EXPECT_EQ(window_.font_scale, s.scale) << s.entry;
    EXPECT_EQ(window_.vertical_distance, s.vertical) << s.entry;
    EXPECT_EQ(window_.sister_distance, s.sister) << s.entry;
    EXPECT_EQ(window_.label_distance, s.label) << s.entry;
    EXPECT_EQ(window_.line_thickness, s.thickness) << s.entry;
    EXPECT_EQ(window_.label_gap, s.gap) << s.entry;
  }
  // One font call from styles and four from the loop.
  EXPECT_EQ(screen_.fonts.size(), 5u);

  controls(&window_);
  EXPECT_EQ(last_frame().frame, FrameKind::SIZE_CONTROLLER);
  EXPECT_TRUE(last_frame().shown);
  // The sliders show the values that were set, so the conversion is undone when they are read.
  EXPECT_EQ(size_sliders(&window_), (SizeSliders{100, 80, 20, 4}));

  show_punc(&window_, "show it");
  EXPECT_TRUE(window_.punctuation_shown);
  show_punc(&window_, "don't show it");
  EXPECT_FALSE(window_.punctuation_shown);
  // One repaint from styles, four from sizes and two from show_punc leave one for set_sizes;
  // controls causes none.
  EXPECT_EQ(screen_.repaints.size(), 8u);
}

}  // namespace
}  // namespace arbora
