// The syntax editor through the scripted screen: choosing the editor, the
// syntactic tag editor, the text of a subtree, the checks with their messages
// and line numbers, the precautions, and replacing a subtree with the
// statistics compared with a full recount after every replacement.
#include "core/syntax_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "core/events.h"
#include "core/menucall.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/store.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

// Files left in the current directory (the temporary files must all go).
std::vector<std::string> files_here() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  return names;
}

class SyntaxEditorTest : public TreeWindowTest {
 protected:
  // Selects the node and everything below it.
  static void select_subtree(Node* node) {
    node->selected = true;
    if (node->first_dtr) do_with(node->first_dtr, do_select);
  }

  // Opens the syntax editor on the node (its subtree selected) and presses
  // "Ok" with `text`.
  void edit(Node* node, const std::string& text) {
    select_subtree(node);
    edit_syntax(&window_, node);
    ASSERT_EQ(window_.syntax_editor.top, node);
    read_editor(&window_, text);
  }

  bool shown(FrameKind frame, TreeWindow* window = nullptr) {
    return screen_.frame_shown(window ? window : &window_, frame);
  }

  ScratchDir here_{true};
};

// ---- The text ------------------------------------------------------------------

TEST_F(SyntaxEditorTest, TheTextHasOneNodePerLineIndentedByLevel) {
  read_text("((S|s (NP DET/the N|m/man) VP|w/walks ./.))\n((N|n/word))\n");
  std::string text;
  write_tree_to_editor(state.forest[0].root, text, 0);
  EXPECT_EQ(text, "\n(S|s\n    (NP\n        DET/the\n        N|m/man)\n    VP|w/walks\n    ./.)");
  text.clear();
  write_tree_to_editor(nth(0, 1), text, 0);  // a subtree: its sisters stay out
  EXPECT_EQ(text, "\n(NP\n    DET/the\n    N|m/man)");

  // A selected leaf that is a root opens the syntax editor with its one line.
  window_.current = 1;
  Node* leaf = state.forest[1].root;
  leaf->selected = true;
  edit_syntax(&window_, leaf);
  EXPECT_EQ(window_.syntax_editor.text, "\nN|n/word");
  EXPECT_EQ(window_.syntax_editor.tree, 1);
  EXPECT_TRUE(state.forest[1].in_editor);
  EXPECT_TRUE(shown(FrameKind::SYNTAX_EDITOR));
  EXPECT_EQ(screen_.frames.back().place, FramePlace::AT_MENU);

  // Its own text, unchanged, is accepted: the tree reads back the same.
  read_editor(&window_, window_.syntax_editor.text);
  EXPECT_TRUE(screen_.notices.empty()) << screen_.notices[0].notice.text;
  EXPECT_EQ(bracketed(state.forest[1].root), "N|n/word");
  EXPECT_FALSE(state.forest[1].in_editor);
  EXPECT_FALSE(shown(FrameKind::SYNTAX_EDITOR));
}

// ---- Choosing the editor and the syntactic tag editor ------------------------------

TEST_F(SyntaxEditorTest, LeavesAndUnselectedDaughtersGetTheSyntacticTagEditor) {
  read_text("((S (NP DET/the N/man) VP/walks))\n");
  Node* np = nth(0, 1);
  Node* det = nth(0, 2);
  struct Case {
    Node* node;
    bool select_daughters;
    bool syntax_editor;
  };
  const Case cases[] = {{det, false, false}, {np, false, false}, {np, true, true}};
  for (const Case& c : cases) {
    do_with(state.forest[0].root, do_unselect);
    c.node->selected = true;
    if (c.select_daughters) select_subtree(c.node);
    edit_syntax(&window_, c.node);
    SCOPED_TRACE(c.node->syn_tag);
    if (c.syntax_editor) {
      EXPECT_TRUE(shown(FrameKind::SYNTAX_EDITOR));
      EXPECT_EQ(window_.syntax_editor.text, "\n(NP\n    DET/the\n    N/man)");
      cancel_editor(&window_);
      EXPECT_FALSE(state.forest[0].in_editor);
      EXPECT_EQ(window_.syntax_editor.tree, -1);
    } else {
      EXPECT_TRUE(shown(FrameKind::SYN_TAG_EDITOR));
      EXPECT_EQ(window_.syn_tag_editor.node, c.node);
      EXPECT_EQ(window_.syn_tag_editor.text, c.node->syn_tag);
      EXPECT_EQ(window_.syn_tag_editor.title, c.node->syn_tag);
      EXPECT_FALSE(state.forest[0].in_editor);
      screen_.hide_frame(&window_, FrameKind::SYN_TAG_EDITOR);  // "Cancel"
    }
  }
}

TEST_F(SyntaxEditorTest, TheSyntacticTagEditorSetsTheTagOrRefuses) {
  read_text("*((S (NP DET/the N/man) VP/walks))\n");
  Node* det = nth(0, 2);
  const std::string long_tag(128, 'X');
  struct Case {
    std::string text;
    std::string notice;  // "" for none
    std::string tag;     // the tag afterwards
  };
  const Case cases[] = {
      {"", "", "DET"},
      {"DET", "", "DET"},
      {"D|X",
       "You cannot use '|' in a syntactic tag; it is\n\x1b\n \t\t\t\tdefined as START_SEM_TAG in "
       "conventions.h",
       "DET"},
      {"D/X",
       "You cannot use '/' in a syntactic tag; it is\n\x1b\n \t\t\t\tdefined as START_LEX_TAG in "
       "conventions.h",
       "DET"},
      {"D(X", UNREADABLE_SYN_TAG, "DET"},
      {long_tag,
       "A syntactic tag of 128 characters is too long;\nat most 127 are allowed, so the tag "
       "stays as it is.",
       "DET"},
      {std::string(127, 'X'), "", std::string(127, 'X')},
      {"ART", "", "ART"},
  };
  int modified = state.MODIFIED;
  for (const Case& c : cases) {
    screen_.notices.clear();
    det->selected = true;
    edit_syntax(&window_, det);
    syn_tag(&window_, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(shown(FrameKind::SYN_TAG_EDITOR));
    if (c.notice.empty()) {
      EXPECT_TRUE(screen_.notices.empty());
    } else {
      ASSERT_EQ(screen_.notices.size(), 1u);
      EXPECT_EQ(screen_.notices[0].notice.text, c.notice);
      EXPECT_EQ(screen_.notices[0].notice.node, det);
    }
    EXPECT_EQ(std::string(det->syn_tag), c.tag);
    if (c.tag != "DET" && c.notice.empty()) ++modified;
    EXPECT_EQ(state.MODIFIED, modified);
    expect_tables_exact();
  }
  // The checked tree's counts moved with the tag.
  EXPECT_EQ(search("ART", TERM, true)->checked_count, 1);
  EXPECT_EQ(search("DET", TERM, false), nullptr);
}

// ---- The checks ------------------------------------------------------------------

TEST_F(SyntaxEditorTest, AFaultyTextIsReportedWithItsLineAndChangesNothing) {
  const std::string long_tag(128, 'X');
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"\n(S\n    NP/a\n    VP/b", "Error on or before line 4:\nUnmatched '('"},
      {"\n(S\n    NP/a\n    VP/b\n", "Error on or before line 4:\nUnmatched '('"},
      {"\n(S\n    NP/a)\n(S\n    VP/b)", "Error on line 4:\nUnexpected start of new tree ('(')"},
      {"\n(S\n    NP/a))", "Error on line 3:\nUnmatched ')'"},
      {"\n(S\n    N|a/x|b)", "Error on line 3:\nTwo semantic tags on one node."},
      {"\n(S\n    N/x|a/y)", "Two lexical items on one node, line 3"},
      {"\n(S|f(x\n    NP/a))", "Error on line 2:\nUnmatched '('"},
      {"\n(S\n    (/x))", "Error on line 3:\nTerminal node starting with ("},
      {"\n((S))", "Error on line 2:\nUnexpected '('"},
      {"\n(S\n    ())", "Error on line 3:\nEmpty node encountered"},
      {"\n(S\n    N/)", "Error on line 3:\nLexical item expected"},
      {"\n(S|\n    N/x)", "Error on line 2:\nSemantic tag expected"},
      {"", "Error on line 1:\nUnexpected end of tree"},
      {"\n\n", "Error on line 2:\nUnexpected end of tree"},
      {"\n(S\n    N|a", "Error on or before line 3:\nUnmatched '('"},
      // The reader would end the workbench or lose text on these.
      {"\n(S\n    |a)", "Error on line 3:\nEmpty node encountered"},
      {"\n(S\n    /a)", "Error on line 3:\nEmpty node encountered"},
      {"\n(S|a/x\n    NP/a)",
       "Error on line 3:\nA node with daughters cannot carry a lexical item"},
      {"\n(S\n    " + long_tag + "/a)",
       "Error on line 3:\nSyntactic tag longer than 127 characters"},
      {"\n(S\n    N/" + long_tag + ")",
       "Error on line 3:\nLexical item longer than 127 characters"},
      {"\n(S\n    NP/a)\nVP/b", "Error on line 4:\nText after the end of the tree"},
      {"\n(S(NP\n    N/a))", "Error on line 2:\nText after the end of the tree"},
  };
  read_text("((S (NP DET/the N/man) VP/walks))\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    screen_.notices.clear();
    edit(state.forest[0].root, c.text);
    ASSERT_EQ(screen_.notices.size(), 1u);
    const Notice& n = screen_.notices[0].notice;
    EXPECT_EQ(n.text, c.message);
    EXPECT_EQ(n.over, FrameKind::SYNTAX_EDITOR);
    EXPECT_FALSE(n.beep);
    // Nothing changed; the editor stays open with its tree.
    EXPECT_EQ(bracketed(state.forest[0].root), "(S (NP DET/the N/man) VP/walks)");
    EXPECT_TRUE(state.forest[0].in_editor);
    EXPECT_TRUE(shown(FrameKind::SYNTAX_EDITOR));
    EXPECT_EQ(files_here(), std::vector<std::string>{});
    cancel_editor(&window_);
  }
}

// Texts the checks accept, from the editor's own to hand-written ones.
TEST_F(SyntaxEditorTest, CorrectTextsReplaceTheSubtree) {
  struct Case {
    std::string text;
    std::string tree;  // the whole tree afterwards
  };
  const Case cases[] = {
      {"\n(NP\n    DET/the\n    N/man)", "(S (NP DET/the N/man) VP/walks)"},
      {"\n(NP|and(a,b)\n    DET|d/the\n    (AP ADJ/old)\n    N/man)\n",
       "(S (NP|and(a,b) DET|d/the (AP ADJ/old) N/man) VP/walks)"},
      {"\n(NP N/men)", "(S (NP N/men) VP/walks)"},
      {"\n  N|x(y)/men  \n\n", "(S N|x(y)/men VP/walks)"},
      {"\n(NP\n\tN/or/and)", "(S (NP N/or/and) VP/walks)"},
      {"\n(NP)", "(S NP VP/walks)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    screen_.notices.clear();
    read_text("((S (NP DET/the N/man) VP/walks))\n");
    const int modified = state.MODIFIED;
    edit(nth(0, 1), c.text);
    EXPECT_TRUE(screen_.notices.empty()) << screen_.notices[0].notice.text;
    EXPECT_EQ(bracketed(state.forest[0].root), c.tree);
    expect_tables_exact();
    EXPECT_EQ(state.MODIFIED, modified + 1);
    EXPECT_FALSE(state.forest[0].in_editor);
    EXPECT_EQ(window_.syntax_editor.tree, -1);
    EXPECT_FALSE(shown(FrameKind::SYNTAX_EDITOR));
    EXPECT_EQ(files_here(), std::vector<std::string>{});
  }
}

// Whatever the checks accept, the corpus reader reads without an error, and
// the tree it reads gives back a text that reads to the same tree. Every text
// of up to 6 characters over the notation's characters, and random trees with
// small faults.
TEST(SyntaxCheckAgreesWithTheReader, OnEveryShortTextAndRandomLongerOnes) {
  ThrowOnFatal throw_on_fatal;
  reset_state();
  auto accepted = [](const std::string& text) {
    auto in = CorpusInput::from_text(text);
    if (!check_tree_in_editor(*in).empty()) return false;
    in->rewind();
    return check_readtree(*in, MAXDEPTH).empty();
  };
  auto read = [](const std::string& text) {
    auto in = CorpusInput::from_text(text);
    CorpusTree tree;
    std::string shown;
    try {
      readtree(tree, *in);
      shown = bracketed(tree.root);
    } catch (const FatalError& e) {
      shown = std::string("reader failed: ") + e.what();
    }
    free_tree(tree.root);
    return shown;
  };
  int checked = 0;
  auto try_text = [&](const std::string& text) {
    if (!accepted(text + "\n")) return;
    ++checked;
    const std::string tree = read(text + "\n");
    ASSERT_EQ(tree.rfind("reader failed", 0), std::string::npos) << '"' << text << "\": " << tree;
    // Round trip through the editor's own text.
    auto in = CorpusInput::from_text(text + "\n");
    CorpusTree t;
    readtree(t, *in);
    std::string again;
    write_tree_to_editor(t.root, again, 0);
    free_tree(t.root);
    ASSERT_TRUE(accepted(again + "\n")) << '"' << text << "\" gave \"" << again << '"';
    ASSERT_EQ(read(again + "\n"), tree) << '"' << text << '"';
  };
  const std::string alphabet = "()|/ \na";
  std::string text;
  std::function<void(std::size_t)> all = [&](std::size_t length) {
    try_text(text);
    if (length == 6 || ::testing::Test::HasFatalFailure()) return;
    for (char c : alphabet) {
      text.push_back(c);
      all(length + 1);
      text.pop_back();
    }
  };
  all(0);
  // Random trees in the notation, most of them with a character or two
  // changed, added or taken away.
  std::mt19937 random(7);
  auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
  std::function<std::string(int)> tree = [&](int depth) {
    std::string t;
    const bool bracketed = depth == 0 || random() % 3 == 0;
    if (bracketed) t += '(';
    t += pick("NVab(");
    if (random() % 3 == 0) t += std::string("|") + pick("ab(") + (random() % 2 ? ")" : "");
    if (random() % 3 == 0) t += std::string("/") + pick("wx/(");
    if (bracketed) {
      for (int n = depth < 3 ? static_cast<int>(random() % 4) : 0; n > 0; --n)
        t += pick(" \n\t") + tree(depth + 1);
      t += ')';
    }
    return t;
  };
  for (int i = 0; i < 20000 && !::testing::Test::HasFatalFailure(); ++i) {
    std::string t = tree(0);
    for (int n = static_cast<int>(random() % 3); n > 0; --n) {
      const std::size_t at = random() % (t.size() + 1);
      const char c = pick("()|/ \n\ra");
      switch (random() % 3) {
        case 0:
          t.insert(at, 1, c);
          break;
        case 1:
          if (at < t.size()) t[at] = c;
          break;
        default:
          if (at < t.size()) t.erase(at, 1);
      }
    }
    try_text(t);
  }
  EXPECT_GT(checked, 1000);  // correct texts were among them
  reset_state();
}

TEST_F(SyntaxEditorTest, TooDeepANestingForTheReaderIsRefused) {
  read_text("((S (NP N/a) VP/b))\n");
  std::string text;
  for (int i = 0; i < MAXDEPTH - 1; ++i) text += "\n(X";
  text += "\nN/a" + std::string(MAXDEPTH - 1, ')');
  edit(nth(0, 1), text);  // NP is one level down: a level too many
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "Error on line 4001:\nTrees nested deeper than 4000 levels are not supported");
  cancel_editor(&window_);
  screen_.notices.clear();
  edit(state.forest[0].root, text);  // at the root it fits
  EXPECT_TRUE(screen_.notices.empty());
}

// ---- Replacing ----------------------------------------------------------------------

TEST_F(SyntaxEditorTest, AReplacementKeepsTheStatisticsExactAndGivesBackUndoReferences) {
  read_text(
      "*((S|s (NP|np DET/the N|m/man) (VP|v V/walks ADV/slowly)))\n"
      "((S|s (NP|np N|m/man) VP/runs))\n");
  // Edits inside the subtree leave undo references to give back.
  state.TREE_CHECKED = true;
  new_label(nth(0, 3), "x", nullptr);  // N|m -> x: prev m, orig m
  new_label(nth(0, 3), "y", nullptr);  // prev x
  new_label(nth(0, 1), nullptr, nullptr);
  expect_tables_exact("after the edits");
  const int modified = state.MODIFIED;

  edit(nth(0, 1), "\n(NP|np2\n    N|m/men)");
  ASSERT_TRUE(screen_.notices.empty()) << screen_.notices[0].notice.text;
  EXPECT_EQ(bracketed(state.forest[0].root), "(S|s (NP|np2 N|m/men) (VP|v V/walks ADV/slowly))");
  EXPECT_FALSE(state.forest[0].checked) << "editing a checked tree unchecks it";
  EXPECT_EQ(state.MODIFIED, modified + 1);
  expect_tables_exact("after the first replacement");
  // Nothing carries x or y any more, and no undo slot holds them.
  EXPECT_EQ(search("x", SEM, false), nullptr);
  EXPECT_EQ(search("y", SEM, false), nullptr);
  EXPECT_EQ(search("DET", TERM, false), nullptr);
  // The new nodes start unedited, and are edited and replaced like any other.
  Node* men = nth(0, 2);
  EXPECT_FALSE(men->edited);
  new_label(men, "z", nullptr);
  edit(nth(0, 3), "\n(VP\n    V/ran)");
  edit(state.forest[0].root, "\n(S\n    NP/it\n    VP/rained)");
  EXPECT_EQ(bracketed(state.forest[0].root), "(S NP/it VP/rained)");
  expect_tables_exact("after replacing the root");
  EXPECT_EQ(search("z", SEM, false), nullptr);
  EXPECT_EQ(bracketed(state.forest[1].root), "(S|s (NP|np N|m/man) VP/runs)");
}

TEST_F(SyntaxEditorTest, OkGoesBackToTheEditorsTreeAndRepaintsItsWindows) {
  read_text("((S (NP N/a) VP/b))\n((S (NP N/c) VP/d))\n");
  TreeWindow* other = another_window();
  other->current = 1;
  select_subtree(nth(1, 1));
  window_.current = 1;
  edit_syntax(&window_, nth(1, 1));
  window_.current = 0;  // "Previous" while the editor is open
  screen_.repaints.clear();
  read_editor(&window_, "\n(NP N/e)");
  EXPECT_EQ(window_.current, 1);
  EXPECT_EQ(screen_.shown_trees, std::vector<TreeWindow*>{&window_});
  EXPECT_NE(std::find(screen_.repaints.begin(), screen_.repaints.end(), other),
            screen_.repaints.end());
  EXPECT_EQ(bracketed(state.forest[1].root), "(S (NP N/e) VP/d)");
}

TEST_F(SyntaxEditorTest, AWindowOpenOnANodeOfTheSubtreeBlocksTheEditor) {
  read_text("((S (NP DET/the N/man) VP/walks))\n");
  TreeWindow* other = another_window();
  Node* np = nth(0, 1);
  Node* man = nth(0, 3);
  // The semantic tag editor of another window, open on N.
  edit_node(other, man);
  select_subtree(np);
  screen_.notices.clear();
  edit_syntax(&window_, np);
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text, "A window is active on this node;\nClose it first.");
  EXPECT_EQ(screen_.notices[0].notice.node, man);
  EXPECT_TRUE(screen_.notices[0].notice.beep);
  EXPECT_EQ(screen_.raised.back(), std::make_pair(other, FrameKind::TAG_EDITOR));
  EXPECT_FALSE(shown(FrameKind::SYNTAX_EDITOR));
  EXPECT_FALSE(state.forest[0].in_editor);

  // A frame on a node outside the subtree does not count; closing the one
  // inside lets the editor open.
  edit_node(&window_, nth(0, 4));  // VP
  screen_.hide_frame(other, FrameKind::TAG_EDITOR);
  edit_syntax(&window_, np);
  EXPECT_TRUE(shown(FrameKind::SYNTAX_EDITOR));
  EXPECT_TRUE(state.forest[0].in_editor);
}

TEST_F(SyntaxEditorTest, NothingPointsIntoAReplacedSubtree) {
  read_text("((S (NP DET/the N/man) VP/walks))\n((S NP/x))\n");
  Node* np = nth(0, 1);
  Node* man = nth(0, 3);
  Node* walks = nth(0, 4);
  TreeWindow* other = another_window();
  // A single filter waits for N; a copy request targets DET; the other
  // window's menus and hidden frames hold nodes of the subtree.
  prolog.FILTER_NODE = man;
  COPY_TO = CopyRequest{nth(0, 2), 0, other};
  other->tag_menu_node = man;
  other->subtree_menu_node = np;
  other->category_selector.node = man;
  other->tag_editor.node = walks;  // outside: stays
  window_.subtree_menu_node = np;

  select_subtree(np);
  edit_syntax(&window_, np);
  EXPECT_EQ(prolog.FILTER_NODE, nullptr) << "opening the editor forgets a single filter";
  read_editor(&window_, "\n(NP N/men)");
  EXPECT_FALSE(COPY_TO);
  EXPECT_EQ(screen_.footers.back(), std::make_pair(other, std::string()));
  EXPECT_EQ(other->tag_menu_node, nullptr);
  EXPECT_EQ(other->subtree_menu_node, nullptr);
  EXPECT_EQ(other->category_selector.node, nullptr);
  EXPECT_EQ(other->tag_editor.node, walks);
  EXPECT_EQ(window_.subtree_menu_node, nullptr);
}

TEST_F(SyntaxEditorTest, ATemporaryFileThatCannotBeMadeIsReported) {
  read_text("((S (NP N/a) VP/b))\n");
  ScratchDir gone(true);
  std::filesystem::remove(gone.path());  // the current directory no longer exists
  edit(state.forest[0].root, "\n(S NP/c)");
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "Error:\nCouldn't create temporary file.\nMake sure current directory is open for "
            "writing.");
  EXPECT_FALSE(screen_.notices[0].notice.beep);
  EXPECT_EQ(bracketed(state.forest[0].root), "(S (NP N/a) VP/b)");
  EXPECT_TRUE(state.forest[0].in_editor);
  cancel_editor(&window_);
}

TEST_F(SyntaxEditorTest, HelpAndCancel) {
  read_text("((S (NP N/a) VP/b))\n");
  edit_syntax(&window_, state.forest[0].root);  // a root without selected daughters
  EXPECT_FALSE(shown(FrameKind::SYNTAX_EDITOR)) << "a root with daughters needs them selected";
  screen_.hide_frame(&window_, FrameKind::SYN_TAG_EDITOR);
  select_subtree(state.forest[0].root);
  edit_syntax(&window_, state.forest[0].root);
  edit_help(&window_);
  ASSERT_EQ(screen_.notices.size(), 1u);
  const Notice& help = screen_.notices[0].notice;
  EXPECT_EQ(help.text,
            "M is Meta, C is Control, S is shift\n"
            "\n"
            "cut = M-x\n"
            "paste = M-v\n"
            "-\n"
            "go line down = C-n\n"
            "go line up = C-p\n"
            "go word forward = C-/\n"
            "go right = right\n"
            "go left = left\n"
            "pagedown = pgdown\n"
            "pageup = pgup\n"
            "-\n"
            "delete char backward = del,backspace\n"
            "delete char forward = S-del,S-backspace\n"
            "delete line backward = C-u\n"
            "delete line forward = C-U\n"
            "delete word backward = C-w\n"
            "delete word forward = C-W\n"
            "-\n"
            "again = M-a\n"
            "undo = M-u");
  EXPECT_EQ(help.over, FrameKind::SYNTAX_EDITOR);
  EXPECT_FALSE(help.beep);
  EXPECT_EQ(help.buttons, std::vector<std::string>{"Ok"});
  cancel_editor(&window_);
  EXPECT_FALSE(state.forest[0].in_editor);
  EXPECT_FALSE(shown(FrameKind::SYNTAX_EDITOR));
  read_editor(&window_, "\n(S NP/c)");  // a closed editor does nothing
  EXPECT_EQ(bracketed(state.forest[0].root), "(S (NP N/a) VP/b)");

  // Opening the editor on another tree releases the tree it held.
  read_text("((S (NP N/a) VP/b))\n((T U/v))\n");
  select_subtree(state.forest[0].root);
  edit_syntax(&window_, state.forest[0].root);
  window_.current = 1;
  select_subtree(state.forest[1].root);
  edit_syntax(&window_, state.forest[1].root);
  EXPECT_FALSE(state.forest[0].in_editor);
  EXPECT_TRUE(state.forest[1].in_editor);
  // A closing window releases it too.
  release_editor(&window_);
  EXPECT_FALSE(state.forest[1].in_editor);
}

}  // namespace
}  // namespace arbora
