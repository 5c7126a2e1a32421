// Expansion of semantic tags and the "Subtrees" menu's commands, through the
// scripted screen and a scripted interpreter that records the goals sent.
#include "core/subtrees.h"

#include <gtest/gtest.h>

#include "core/pipe.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

class SubtreesTest : public TreeWindowTest {
 protected:
  // Reads one tree and selects its nodes with these pre-order numbers.
  void tree(const std::string& text, std::initializer_list<int> selected) {
    read_text(text);
    for (int n : selected) nth(0, n)->selected = true;
  }
  ScriptedInterpreter interpreter_;
};

TEST_F(SubtreesTest, Expansions) {
  struct Case {
    const char* tree;
    std::vector<int> selected;
    int batch;
    const char* expansion;  // what was written (up to an error)
    const char* notice;     // the error's notice, or null
    int notice_at;          // pre-order number of the node it points at
  };
  const std::string long_tag(1000, 'x');
  const Case cases[] = {
      {"((S|and(d1,d2) NP|p/x VP|q/y))", {0, 1, 2}, 0, "and(p,q)", nullptr, 0},
      {"((S|and(d1,d2) NP|p/x VP|q/y))", {0, 1}, 0, "and(p,D2)", nullptr, 0},
      {"((S|and(d1,d2) NP|p/x VP|q/y))", {0}, 1, "and(p,q)", nullptr, 0},  // a batch expands all
      {"((S|d12 A|a/x B|b/y C|c/z))", {0, 1, 2, 3}, 0, "", "\"d12\": non-existent daughter.", 0},
      {"((S|f(d2) A|a/x))", {0, 1}, 0, "f(", "\"d2\": non-existent daughter.", 0},
      {"((S|bird1 A|x/w))", {0, 1}, 0, "birx", nullptr, 0},
      {"((S|d0 A|x/w))", {0, 1}, 0, "", ZERO_DAUGHTER, 0},
      {"((S|f(d1,d2) A/w B|b/v))", {0, 1, 2}, 0, "f(", NEEDS_ANNOTATION, 1},
      {"((S A|a/w))", {0, 1}, 0, "", NEEDS_ANNOTATION, 0},
      {"((S|dd1xd A|a/w))", {0, 1}, 0, "daxd", nullptr, 0},  // d not before a digit is a letter
      {"((S|d01 A|a/w))", {0, 1}, 0, "a", nullptr, 0},
      {"((S|f(d2,d10) A/a B|b/b C/c D/d E/e F/f G/g H/h I/i J|j/j))",
       {0, 2, 10},
       0,
       "f(b,j)",
       nullptr,
       0},
      {"((S|f(d1) (A|g(d1,d2) B|b/x C|c/y)))", {0, 1, 2}, 0, "f(g(b,D2))", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    reset_state();
    screen_ = ScriptedScreen();
    read_text(c.tree);
    for (int n : c.selected) nth(0, n)->selected = true;
    prolog.BATCH = c.batch;
    std::string out;
    EXPECT_EQ(expand_expr(out, nth(0, 0), &window_), c.notice == nullptr);
    EXPECT_EQ(out, c.expansion);
    if (c.notice) {
      ASSERT_EQ(screen_.notices.size(), 1u);
      EXPECT_EQ(screen_.notices[0].notice.text, c.notice);
      EXPECT_EQ(screen_.notices[0].notice.node, nth(0, c.notice_at));
      EXPECT_TRUE(screen_.notices[0].notice.beep);
      EXPECT_EQ(prolog.BATCH, 0);  // an error ends a batch run
    } else {
      EXPECT_TRUE(screen_.notices.empty());
      EXPECT_EQ(prolog.BATCH, c.batch);
    }
  }
  // Without a window nothing is shown.
  reset_state();
  screen_ = ScriptedScreen();
  read_text("((S A|a/w))");
  std::string out;
  EXPECT_FALSE(expand_expr(out, nth(0, 0), nullptr));
  EXPECT_TRUE(screen_.notices.empty());
  // Expansions are as long as they come, beyond any buffer.
  reset_state();
  read_text("((S|f(d1,d1,d1) A|" + long_tag + "/w))");
  nth(0, 1)->selected = true;
  out.clear();
  EXPECT_TRUE(expand_expr(out, nth(0, 0), &window_));
  EXPECT_EQ(out.size(), 3 * long_tag.size() + 5);  // "f(", two commas, ")"
}

TEST_F(SubtreesTest, EvaluateSendsTheExpansionInThePredicate) {
  tree("((S|and(d1,d2) NP|p/x VP|q/y))", {0, 1, 2});
  window_.predicate = "check";
  evaluate(&window_, nth(0, 2));  // from a node below the top
  EXPECT_EQ(interpreter_.goals(), "check(and(p,q)).\n");
  EXPECT_EQ(screen_.query_label, PENDING_LABEL);

  prolog.query.label = QUERY_LABEL;
  window_.predicate.reset();  // a cleared predicate
  evaluate(&window_, nth(0, 0));
  window_.predicate = "";  // a new window's empty one
  evaluate(&window_, nth(0, 0));
  EXPECT_EQ(interpreter_.goals(), "and(p,q).\n");  // the second finds the field pending

  // An expansion error sends nothing.
  prolog.query.label = QUERY_LABEL;
  new_label(nth(0, 0), "d12", nullptr);
  screen_ = ScriptedScreen();
  evaluate(&window_, nth(0, 0));
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{no_daughter_notice(12)});
  EXPECT_EQ(interpreter_.goals(), "");
}

TEST_F(SubtreesTest, EvaluateWhileTheInterpreterIsBusy) {
  tree("((S|s A|a/w))", {0});
  prolog.query.label = PENDING_LABEL;
  screen_.answers = {"I Know", "Please try to fix that"};
  evaluate(&window_, nth(0, 0));
  evaluate(&window_, nth(0, 0));
  ASSERT_EQ(screen_.notices.size(), 2u);
  const Notice& n = screen_.notices[0].notice;
  EXPECT_EQ(n.text, EVALUATE_BUSY);
  EXPECT_EQ(n.buttons, (std::vector<std::string>{"I Know", "Please try to fix that"}));
  EXPECT_FALSE(n.beep);
  EXPECT_EQ(n.node, nth(0, 0));
  EXPECT_EQ(interpreter_.goals(), "true.\n");  // only after "Please try to fix that"

  // Without an interpreter it says so.
  stop_prolog();
  screen_ = ScriptedScreen();
  evaluate(&window_, nth(0, 0));
  EXPECT_EQ(screen_.texts(), std::vector<std::string>{PROLOG_NOT_RUNNING});
}

TEST_F(SubtreesTest, ShowExpandedAnnotation) {
  tree("((S|and(d1,d2) NP|p/x VP|q/y))", {0, 1});
  show_expansion(&window_, nth(0, 1));
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text, "and(p,D2).\n\n");
  EXPECT_EQ(screen_.notices[0].notice.node, nth(0, 0));
  EXPECT_FALSE(screen_.notices[0].notice.beep);
  EXPECT_EQ(state.MODIFIED, 0);
}

TEST_F(SubtreesTest, ExpandAnnotationsStoresEveryExpansion) {
  // A chain of three selected nodes, each referring to its first daughter;
  // the fourth is not selected.
  tree("*((A|f(d1) (B|g(d1) (C|h(d1) D|x/w))))", {0, 1, 2});
  make_expansions(&window_, nth(0, 2));
  EXPECT_STREQ(nth(0, 0)->sem_tag, "f(g(h(D1)))");
  EXPECT_STREQ(nth(0, 1)->sem_tag, "g(h(D1))");
  EXPECT_STREQ(nth(0, 2)->sem_tag, "h(D1)");
  EXPECT_STREQ(nth(0, 3)->sem_tag, "x");
  EXPECT_EQ(state.MODIFIED, 3);
  EXPECT_EQ(screen_.repaints, std::vector<TreeWindow*>{&window_});
  EXPECT_EQ(prolog.SWAP_FLAG, 0);
  // The recount at the end checks the counts of the checked tree.
}

TEST_F(SubtreesTest, ExpandAnnotationsKeepsWhatWasExpandedBeforeAnError) {
  const std::string tag(700, 'x');
  tree("((A|f(d1,d1) (B|g(d1) C|" + tag + "/w)))", {0, 1, 2});
  make_expansions(&window_, nth(0, 0));
  EXPECT_EQ(nth(0, 1)->sem_tag, "g(" + tag + ")");
  EXPECT_STREQ(nth(0, 0)->sem_tag, "f(d1,d1)");  // 2 + 703 + 1 + 703 + 1 characters
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "Expanding gives a semantic tag of 1410 characters;\nat most 1023 are allowed, so "
            "this tag stays as it is.");
}

TEST_F(SubtreesTest, AReferenceToPunctuationShowsIt) {
  tree("((S|f(d2) A|a/w .|p/.))", {0, 1, 2});
  ASSERT_FALSE(window_.punctuation_shown);
  std::string out;
  EXPECT_TRUE(expand_expr(out, nth(0, 0), &window_));
  EXPECT_EQ(out, "f(p)");
  EXPECT_TRUE(window_.punctuation_shown);
  EXPECT_EQ(screen_.repaints.size(), 1u);
}

TEST_F(SubtreesTest, EvaluationPredicate) {
  read_text("((S A/w))");
  set_predicate(&window_);
  ASSERT_EQ(screen_.frames.size(), 2u);
  EXPECT_FALSE(screen_.frames[0].shown);
  EXPECT_EQ(screen_.frames[1].frame, FrameKind::PRED_REQUESTOR);
  EXPECT_EQ(screen_.frames[1].place, FramePlace::AT_MENU);

  struct Case {
    std::string typed;
    std::optional<std::string> predicate;
    std::string footer;
  };
  const std::string long_name(70, 'p');
  const Case cases[] = {
      {"check", "check", "Evaluation predicate: check"},
      {"", std::nullopt, "Evaluation predicate: none"},
      {long_name, long_name, "Evaluation predicate: " + long_name.substr(0, 41)},
  };
  for (const Case& c : cases) {
    set_pred(&window_, c.typed);
    EXPECT_EQ(window_.predicate, c.predicate);
    EXPECT_EQ(screen_.footers.back().second, c.footer);
    EXPECT_FALSE(screen_.frames.back().shown);
  }
}

}  // namespace
}  // namespace arbora
