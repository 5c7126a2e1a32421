// The canvas input through the scripted screen: the hit test, selection,
// copying an annotation, the information windows with their pages, the tag
// editor and the keys. Fixed font: characters 8 pixels wide, strings 10 high;
// default sizes (vertical distance 71, label gap 2).
#include "core/events.h"

#include <gtest/gtest.h>

#include "core/batch.h"
#include "core/menucall.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/showtrees.h"
#include "core/store.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

// Fixture for the canvas tests. The helpers that read or write selection flags look at tree 0
// only, so a test with a second tree reaches its nodes through nth(1, i). Node points come from
// the last layout, which is why a test calls lay_out() before it computes a point to click.
class EventsTest : public TreeWindowTest {
 protected:
  // The node hit at a point, and the kind recorded.
  std::pair<Node*, int> hit(Point at) {
    // The kind is cleared first, so a hit test that finds no node must give 0. Without this, the
    // kind left by an earlier hit would show up in the pair for a miss.
    window_.hit_kind = 0;
    Node* node = nodefind(&window_, at);
    return {node, window_.hit_kind};
  }

  // Selected flags of tree 0 in pre-order, as a string of 0 and 1.
  static std::string selection() {
    std::string s;
    // The loop ends at the first null from nth, so the string has one digit per node of tree 0 and
    // digit i belongs to pre-order index i.
    for (int i = 0; Node* n = nth(0, i); ++i) s += n->selected ? '1' : '0';
    return s;
  }
  // Writes the flags directly, without going through a click, so a test can start from a chosen
  // state. The string must not be longer than the tree has nodes, because the result of nth is
  // dereferenced unchecked. Nodes beyond a shorter string keep their flags.
  static void select(const std::string& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i)
      nth(0, static_cast<int>(i))->selected = flags[i] == '1';
  }

  // y grows downwards: a positive dy gives a point further down the drawing, a negative one a
  // point above p.
  Point below(Point p, int dy) { return {p.x, p.y + dy}; }
};

// ---- Hit test -----------------------------------------------------------------

TEST_F(EventsTest, HitTestFindsTheLineAndTheNode) {
  read_text("((S (NP|np(x) DET/the N/man) VP/walks))");
  lay_out();
  Node* s = nth(0, 0);
  Node* np = nth(0, 1);
  Node* det = nth(0, 2);
  Node* vp = nth(0, 4);
  // h is the font height and g the label gap of the fixed test font. The offsets below are built
  // from them.
  const int h = 10, g = 2;
  struct Case {
    const char* what;
    Point at;
    Node* node;
    int kind;
  };
  // Offsets are from the syntactic baseline. A node's two label lines are hit from 10 above it
  // (-h) to 12 below it (h + g). The next pixel, 2 * h + g + 1 - h = 13, hits nothing. The
  // semantic line answers SEM even for S, which has no semantic tag. VP's word stands at the
  // height of the DET and N tags, so that case must fall through from the tags to the words.
  const Case cases[] = {
      {"baseline of the root", syntactic_point(s), s, NONTERM},
      {"top of the root's label", below(syntactic_point(s), -h), s, NONTERM},
      {"baseline of a tag with a word", syntactic_point(det), det, TERM},
      {"semantic line of a tagged node", semantic_point(np), np, SEM},
      {"semantic line of an untagged node", semantic_point(s), s, SEM},
      {"last pixel of the semantic line", below(syntactic_point(s), h + g), s, SEM},
      {"one pixel below the semantic line", below(syntactic_point(s), 2 * h + g + 1 - h), nullptr,
       0},
      {"a word", word_point(det), det, LEX},
      {"a word on the line of other tags", word_point(vp), vp, LEX},
      {"right of everything", {s->x + 500, syntactic_point(s).y}, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto [node, kind] = hit(c.at);
    EXPECT_EQ(node, c.node) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
  }
}

TEST_F(EventsTest, TagsOnALineWinOverWordsAndTheRightmostSpanWins) {
  read_text("((S (NP DET/the N/man) VP/walks))");
  lay_out();
  Node* det = nth(0, 2);
  Node* n = nth(0, 3);
  Node* vp = nth(0, 4);
  // N's tag, moved over VP's word on the same line, takes the click.
  const Point word = word_point(vp);
  // The left edge becomes word.x - 4 and the centre word.x + 4, so the span ends at 2 * (word.x +
  // 4) - (word.x - 4) = word.x + 12. It contains word.x, and both N's tag and VP's word now lie
  // under the point.
  n->syn_x = word.x - 4;
  n->x = word.x + 4;
  EXPECT_EQ(hit(word), std::make_pair(n, int(TERM)));
  // Two sisters with the same span: the one to the right.
  det->x = n->x;
  // With the same centre and left edge the spans of DET and N are identical, so only the search
  // order can decide between them. N follows DET under NP and must be found.
  det->syn_x = n->syn_x;
  EXPECT_EQ(hit(syntactic_point(n)).first, n);
}

TEST_F(EventsTest, HiddenPunctuationIsNotHit) {
  read_text("((S (NP DET/the N/man) VP/walks .))");
  window_.punctuation_shown = true;
  lay_out();
  Node* stop = nth(0, 5);
  ASSERT_STREQ(stop->syn_tag, ".");
  // The point is taken while the full stop is shown and reused after the second layout. Position
  // alone can therefore not explain the miss: the hidden daughter has to be left out of the
  // search.
  const Point at = syntactic_point(stop);
  EXPECT_EQ(hit(at).first, stop);
  // The flag takes effect on the layout, so lay_out() has to follow the change before the point is
  // tested again.
  window_.punctuation_shown = false;
  lay_out();
  EXPECT_EQ(hit(at).first, nullptr);
}

// ---- Selection ------------------------------------------------------------------

TEST_F(EventsTest, ThreeLeftClicksOnTheRootCycleTheSelection) {
  read_text("((S (NP DET/the N/man) VP/walks))");
  lay_out();
  const Point root = syntactic_point(nth(0, 0));
  // The root has no mother, so only its own flag and that of its first daughter matter. Unselected
  // gives the node alone, selected with NP unselected gives the whole tree, and selected with NP
  // selected clears everything. The fourth click shows that the cycle starts again.
  const char* expected[] = {"10000", "11111", "00000", "10000"};
  for (const char* e : expected) {
    click(LEFT_BUTTON, root);
    EXPECT_EQ(selection(), e);
  }
  EXPECT_EQ(screen_.repaints.size(), 4u);
}

TEST_F(EventsTest, LeftClickSelectsByTheStateOfNodeMotherAndFirstDaughter) {
  read_text("((S (NP DET/the N/man) VP/walks))");  // pre-order: S NP DET N VP
  struct Case {
    const char* before;
    int clicked;
    const char* after;
  };
  // Digits stand for S NP DET N VP. With "11111" and a click on NP, the subtree NP DET N goes off
  // and leaves "11001". With "11111" and a click on the leaf VP, everything below S goes off,
  // including NP's subtree, and only S stays selected. In the first case the daughters' old
  // selection is dropped when NP alone is selected.
  const Case cases[] = {
      {"00110", 1, "01000"},  // unselected, mother unselected: the node alone
      {"10000", 1, "11111"},  // unselected, mother selected: the mother's subtree
      {"00001", 4, "00000"},  // selected leaf, mother unselected: unselected
      {"01110", 1, "00000"},  // selected, first daughter selected: node and subtree off
      {"01000", 1, "01110"},  // selected, first daughter unselected: its subtree on
      {"11111", 4, "10000"},  // selected leaf, mother selected: the mother's subtree off
      {"11111", 1, "11001"},  // selected, mother and first daughter selected: subtree off
  };
  lay_out();
  for (const Case& c : cases) {
    // The string covers all five nodes, so each case starts from exactly this state, whatever the
    // click before it left behind. Selection does not move nodes, so one layout serves the whole
    // table.
    select(c.before);
    click(LEFT_BUTTON, syntactic_point(nth(0, c.clicked)));
    EXPECT_EQ(selection(), c.after) << c.before << " clicking node " << c.clicked;
  }
}

// ---- Menus ----------------------------------------------------------------------

TEST_F(EventsTest, RightButtonOpensTheMenuOfWhatIsUnderThePointer) {
  read_text("((S (NP DET/the N/man) VP/walks))");
  lay_out();
  Node* np = nth(0, 1);
  // The selected flag of the node decides the menu. NP is unselected and gets the semantic tag
  // menu, VP is selected by the left click and gets the subtree menu, and a point far below the
  // tree gets the preferences. The node is recorded in a separate window field for each of the two
  // node menus.
  click(RIGHT_BUTTON, syntactic_point(np));
  click(LEFT_BUTTON, syntactic_point(nth(0, 4)));  // VP selected
  click(RIGHT_BUTTON, syntactic_point(nth(0, 4)));
  click(RIGHT_BUTTON, {2, 2000});
  ASSERT_EQ(screen_.menus.size(), 3u);
  EXPECT_EQ(screen_.menus[0].second, WindowMenu::SEMANTIC_TAG);
  EXPECT_EQ(window_.tag_menu_node, np);
  EXPECT_EQ(screen_.menus[1].second, WindowMenu::SUBTREES);
  EXPECT_EQ(window_.subtree_menu_node, nth(0, 4));
  EXPECT_EQ(screen_.menus[2].second, WindowMenu::PREFERENCES);
  // The middle button on nothing shows nothing.
  click(MIDDLE_BUTTON, {2, 2000});
  EXPECT_TRUE(screen_.notices.empty());
}

TEST_F(EventsTest, ATreeInASyntaxEditorIgnoresClicks) {
  read_text("((S (NP DET/the N/man) VP/walks))");
  lay_out();
  // The lock sits on the tree, not on the window. The second click hits no node and still gives
  // the notice, so the lock is tested before anything that depends on what was hit.
  state.forest[0].in_editor = true;
  click(LEFT_BUTTON, syntactic_point(nth(0, 0)));
  click(RIGHT_BUTTON, {2, 2000});
  EXPECT_EQ(selection(), "00000");
  EXPECT_TRUE(screen_.menus.empty());
  ASSERT_EQ(screen_.notices.size(), 2u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "A syntax editor is active on this tree,\ntherefore this tree's interactivity is "
            "disabled.");
  EXPECT_FALSE(screen_.notices[0].notice.beep);
}

// ---- Copying an annotation --------------------------------------------------------

TEST_F(EventsTest, CopyingAnAnnotationFromAnotherTreeAndWindow) {
  // The leading asterisk marks the first tree as checked, the second is unchecked. This difference
  // is what the count of "np" relies on further down.
  read_text("*((S|s (NP|np DET/the N/man) VP|walk/walks))\n((S (NP DET/a N/dog) VP/runs))\n");
  window_.current = 1;
  lay_out();
  Node* target = nth(1, 1);  // NP of the unchecked tree
  copy_node(&window_, target);
  ASSERT_TRUE(COPY_TO);
  EXPECT_EQ(screen_.footers.back().second, COPY_FOOTER);

  // The source is clicked in another window, on the checked tree.
  TreeWindow* other = another_window();
  lay_out(other);
  // Scripted answers are given to the notices in turn. "No" rejects this source but keeps the
  // request, so another node can be clicked next.
  screen_.answers = {"No"};  // keeps the request
  click(LEFT_BUTTON, syntactic_point(nth(0, 4)), false, other);
  EXPECT_TRUE(COPY_TO);
  screen_.answers = {"Yes"};
  // While a copy is pending the right button picks a source just as the left one does. No menu
  // opens and no node gets selected, as the last two expectations of the test confirm.
  click(RIGHT_BUTTON, syntactic_point(nth(0, 1)), false, other);
  ASSERT_EQ(screen_.notices.size(), 2u);
  EXPECT_EQ(screen_.notices[0].notice.text, "walk\nCopy this annotation?");
  EXPECT_EQ(screen_.notices[1].notice.text, "np\nCopy this annotation?");
  EXPECT_EQ(screen_.notices[1].notice.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  EXPECT_FALSE(screen_.notices[1].notice.beep);
  EXPECT_STREQ(target->sem_tag, "np");
  EXPECT_EQ(search("np", SEM, true)->checked_count, 1);  // the target's tree is unchecked
  EXPECT_FALSE(COPY_TO);
  EXPECT_EQ(screen_.footers.back(), std::make_pair(&window_, std::string()));
  // The result appears in the window that asked for the copy, not in the one that was clicked.
  // That window stays on tree 1, where the target is, and its footer is emptied.
  EXPECT_EQ(screen_.shown_trees.back(), &window_);
  EXPECT_EQ(window_.current, 1);
  EXPECT_TRUE(screen_.menus.empty());
  EXPECT_EQ(selection(), "00000");
}

TEST_F(EventsTest, CopyOntoItselfAndMissingTheNodes) {
  read_text("((S|s (NP|np DET/the N/man) VP/walks))");
  lay_out();
  Node* np = nth(0, 1);
  copy_node(&window_, np);
  screen_.answers = {"Yes"};
  click(LEFT_BUTTON, syntactic_point(np));
  // Choosing the target as its own source passes the normal question first. The second notice then
  // ends the request without a change, so MODIFIED stays 0.
  EXPECT_EQ(screen_.texts(),
            (std::vector<std::string>{"np\nCopy this annotation?", "Interesting choice!"}));
  EXPECT_EQ(screen_.notices[1].notice.node, np);
  EXPECT_FALSE(screen_.notices[1].notice.beep);
  EXPECT_FALSE(COPY_TO);
  EXPECT_EQ(state.MODIFIED, 0);

  copy_node(&window_, np);
  // Either button beside the nodes leads to the same notice. "Try again" leaves COPY_TO set and
  // "Cancel" clears it. The notices were not emptied since the first half of the test, so two new
  // ones make four.
  screen_.answers = {"Try again", "Cancel"};
  click(LEFT_BUTTON, {2, 2000});
  EXPECT_TRUE(COPY_TO);
  click(RIGHT_BUTTON, {2, 2000});
  EXPECT_FALSE(COPY_TO);
  ASSERT_EQ(screen_.notices.size(), 4u);
  EXPECT_EQ(screen_.notices[2].notice.text, "You missed!");
  EXPECT_EQ(screen_.notices[2].notice.buttons, (std::vector<std::string>{"Try again", "Cancel"}));
  EXPECT_EQ(screen_.footers.back().second, "");

  // "Cancel" at the question ends the request without copying.
  copy_node(&window_, np);
  screen_.answers = {"Cancel"};
  click(LEFT_BUTTON, syntactic_point(nth(0, 0)));
  EXPECT_FALSE(COPY_TO);
  EXPECT_STREQ(np->sem_tag, "np");
  EXPECT_EQ(selection(), "00000");
}

TEST_F(EventsTest, ClosingTheWindowOfACopyRequestCancelsIt) {
  read_text("((S|s (NP|np DET/the N/man) VP/walks))");
  TreeWindow* other = another_window();
  copy_node(other, nth(0, 1));
  // Only the window that made the request may end it. The request belongs to the other window, so
  // closing this one has to leave it pending.
  cancel_copy_to(&window_);
  EXPECT_TRUE(COPY_TO);
  cancel_copy_to(other);
  EXPECT_FALSE(COPY_TO);
}

// ---- Information windows ----------------------------------------------------------

class InfoTest : public EventsTest {
 protected:
  // Two checked trees and one unchecked tree provide the numbers in the texts. NP occurs three
  // times and carries "np" twice, hence 2 / 3 = 66.7% annotated. The word "man" occurs once, in a
  // checked tree, hence 100.0%.
  void SetUp() override {
    read_text(
        "*((S|s (NP|np DET|def/the N|man/man) VP|walk/walks))\n"
        "*((S|s (NP|np DET|def/the N|dog/dog) VP|walk/walks))\n"
        "((S (NP DET/the N/cat) V/sleeps))\n");
  }
  // The texts shown after a middle click.
  std::vector<std::string> info(Point at, bool control = false) {
    // Earlier notices are dropped so that the returned texts belong to this click alone.
    screen_.notices.clear();
    click(MIDDLE_BUTTON, at, control);
    return screen_.texts();
  }
};

TEST_F(InfoTest, TextsOfTheFourKinds) {
  lay_out();
  Node* np = nth(0, 1);
  Node* n = nth(0, 3);
  struct Case {
    const char* what;
    Point at;
    bool control;
    Node* node;
    std::string text;
  };
  // The parent cases ask about N with tag and word "man", which stands only in the first tree as
  // the second of NP's two daughters: "2 of 2, Amount: 1". A click on its tag and one on its word
  // give the same text.
  const Case cases[] = {
      {"phrase tag", syntactic_point(np), false, np,
       "Syntactic Tag: NP\n(Noun phrase)\n\nNumber of occurrences: 3\n\n66.7% is annotated\n\n"
       "Occurs with the following semantic tags:\n np : 2,    "},
      {"semantic tag", semantic_point(np), false, np,
       "Semantic tag: np\n\nNumber of occurrences: 2\n\nOccurs with the following syntactic "
       "tags:\nNP : 2"},
      {"word", word_point(n), false, n,
       "\nWord: man\n\nNumber of occurrences: 1\n\n100.0% is annotated\n\nOccurs with the "
       "following tags:\nSyntactic N, Semantic man : 1"},
      {"parents", syntactic_point(n), true, n,
       "This type of node occurs with the following (checked) parents:\n\nSyntactic: NP, "
       "Semantic: np\nDaughter nr.: 2 of 2, Amount: 1"},
      {"parents of the word's pair", word_point(n), true, n,
       "This type of node occurs with the following (checked) parents:\n\nSyntactic: NP, "
       "Semantic: np\nDaughter nr.: 2 of 2, Amount: 1"},
      {"parents of the root", syntactic_point(nth(0, 0)), true, nth(0, 0), "Root node"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(info(c.at, c.control), std::vector<std::string>{c.text}) << c.what;
    EXPECT_EQ(screen_.notices[0].notice.node, c.node) << c.what;
    EXPECT_EQ(screen_.notices[0].notice.buttons, std::vector<std::string>{"Ok"});
    EXPECT_FALSE(screen_.notices[0].notice.beep);
  }
}

TEST_F(InfoTest, UncheckedLabels) {
  // The unchecked tree must be current before the layout, since the points clicked below come from
  // that layout. V and "cat" occur in this tree only, so they have occurrences but no checked
  // ones.
  window_.current = 2;
  lay_out();
  Node* np = nth(2, 1);
  Node* n = nth(2, 3);
  Node* v = nth(2, 4);
  EXPECT_EQ(info(syntactic_point(v)),
            std::vector<std::string>{"Syntactic Tag: V\n(Unknown label?!)\n\nNumber of "
                                     "occurrences: 1\n\n0.0% is annotatedNo checked occurrences"});
  // The missing semantic tag: no checked node lacks one.
  EXPECT_EQ(info(semantic_point(np)), std::vector<std::string>{"\n\nUnchecked semantic tag."});
  EXPECT_EQ(info(word_point(n)), std::vector<std::string>{"No checked annotations"});
  EXPECT_EQ(info(syntactic_point(n), true), std::vector<std::string>{"Unchecked node"});
}

TEST_F(EventsTest, TheMissingSemanticTagOfCheckedNodes) {
  // Links of equal counts stand in the order the reader made them.
  read_text("*((S (NP DET/the N/man) VP|walk/walks))");
  lay_out();
  // Four of the five checked nodes have no semantic tag: DET, N, NP and S. They make up the 4
  // occurrences. All have count 1, so the order shown is the reader's, in which daughters come
  // before their mother.
  click(MIDDLE_BUTTON, semantic_point(nth(0, 1)));
  EXPECT_EQ(screen_.texts(),
            std::vector<std::string>{"Semantic tag: (unlabeled)\n\nNumber of occurrences: "
                                     "4\n\nOccurs with the following syntactic tags:\nDET : 1,   "
                                     "N : 1,   NP : 1,   S : 1"});
}

TEST_F(EventsTest, SevenLexicalLinksFillExactlyOnePage) {
  std::string tree = "*((S";
  // All seven nodes share the tag X and the word w and differ only in the semantic tag, so the
  // word gets seven separate links of count 1.
  for (int i = 1; i <= 7; ++i) tree += " X|t" + std::to_string(i) + "/w";
  read_text(tree + "))");
  lay_out();
  const Point word = word_point(nth(0, 1));
  std::string page =
      "\nWord: w\n\nNumber of occurrences: 7\n\n100.0% is annotated\n\nOccurs with "
      "the following tags:";
  for (int i = 1; i <= 7; ++i) page += "\nSyntactic X, Semantic t" + std::to_string(i) + " : 1";

  screen_.answers = {"More..", "Ok"};
  click(MIDDLE_BUTTON, word);
  // The seventh entry closes the page even though no entry follows it, so "More.." leads to a
  // second page with empty text.
  ASSERT_EQ(screen_.texts(), (std::vector<std::string>{page + "\n...", ""}));
  const Notice& more = screen_.notices[0].notice;
  EXPECT_EQ(more.buttons, (std::vector<std::string>{"More..", "Ok"}));
  EXPECT_FALSE(more.beep);
  ASSERT_TRUE(more.at);
  EXPECT_EQ(more.at->x, word.x);
  EXPECT_EQ(more.at->y, word.y);
  EXPECT_EQ(screen_.notices[1].notice.node, nth(0, 1));

  // "Ok" on a page ends the display there.
  screen_.notices.clear();
  screen_.answers = {"Ok"};
  click(MIDDLE_BUTTON, word);
  EXPECT_EQ(screen_.notices.size(), 1u);
}

TEST_F(EventsTest, ItemListsWrapAtSixtyCharactersAndPageAtTheSeventhWrap) {
  // Items " semantic_annotation_ab_NN : 1" of 30 characters: two fill a line.
  std::string tree = "*((S";
  std::vector<std::string> items;
  for (int i = 1; i <= 16; ++i) {
    std::string tag = format("semantic_annotation_ab_%02d", i);
    tree += " X|" + tag + "/w";
    items.push_back(" " + tag + " : 1");
  }
  read_text(tree + "))");
  lay_out();
  std::string first =
      "Syntactic Tag: X\n(Unknown label?!)\n\nNumber of occurrences: 16\n\n100.0% "
      "is annotated\n\nOccurs with the following semantic tags:\n";
  // A line break follows every second item, after i = 1, 3, 5, 7, 9 and 11. After the fourteenth
  // item (i = 13) the seventh break is due, and the page ends there with "\n..." instead. Items 15
  // and 16 are left for the last page.
  for (int i = 0; i < 14; ++i) first += items[i] + ",    " + (i % 2 == 1 && i < 13 ? "\n" : "");
  const std::string last = items[14] + ",    " + items[15];

  screen_.answers = {"More.."};
  click(MIDDLE_BUTTON, syntactic_point(nth(0, 1)));
  EXPECT_EQ(screen_.texts(), (std::vector<std::string>{first + "\n...", last}));
}

TEST_F(EventsTest, ParentContextsPageAfterThreeEntries) {
  read_text("*((S|s (A|a X|x/w) (B|b X|x/w Y/v) (C|c X|x/w) (D|d X|x/w)))");
  lay_out();
  const std::string head = "This type of node occurs with the following (checked) parents:";
  auto entry = [](const char* syn, const char* sem, int nr, int of) {
    return format("\n\nSyntactic: %s, Semantic: %s\nDaughter nr.: %d of %d, Amount: 1", syn, sem,
                  nr, of);
  };
  screen_.answers = {"More.."};
  // X with "x" stands under A, B, C and D, which gives four contexts of amount 1. B has a second
  // daughter, hence "1 of 2" there. Three entries fill the first page, and the second holds D
  // alone, without the heading.
  click(MIDDLE_BUTTON, syntactic_point(nth(0, 2)), true);
  EXPECT_EQ(screen_.texts(),
            (std::vector<std::string>{head + entry("A", "a", 1, 1) + entry("B", "b", 1, 2) +
                                          entry("C", "c", 1, 1) + "\n...",
                                      entry("D", "d", 1, 1)}));
}

// ---- The tag editor -------------------------------------------------------------

TEST_F(EventsTest, TheTagEditorRefusesTheLexicalMark) {
  read_text("((S|s (NP|np DET/the N/man) VP/walks))");
  lay_out();
  Node* np = nth(0, 1);
  edit_node(&window_, np);
  EXPECT_EQ(window_.tag_editor.text, "np");
  EXPECT_EQ(window_.tag_editor.title, "NP");

  set_tag(&window_, "a|b/c");
  EXPECT_STREQ(np->sem_tag, "np");
  EXPECT_EQ(state.MODIFIED, 0);
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "You cannot use '/' in a semantic tag; it is\n\x1b\n \t\t\t\tdefined as START_LEX_TAG "
            "in conventions.h");
  EXPECT_TRUE(screen_.notices[0].notice.beep);
  EXPECT_EQ(screen_.notices[0].notice.node, np);

  // The bar is allowed inside a tag although it also separates the two tags in the tree text. The
  // editor still refers to np after the refusal, so the call needs no new edit_node.
  set_tag(&window_, "a|b");
  EXPECT_STREQ(np->sem_tag, "a|b");
  EXPECT_EQ(state.MODIFIED, 1);
  EXPECT_EQ(screen_.repaints.back(), &window_);
  set_tag(&window_, "a|b");  // the same text: nothing
  // The previous tag shows whether a call counted as a change. Had the repeated text been stored
  // again, "np" would have been replaced by "a|b" here.
  EXPECT_STREQ(np->prev_sem_tag(), "np");
  set_tag(&window_, "");  // removes the tag
  EXPECT_EQ(np->sem_tag, nullptr);
  edit_node(&window_, np);
  set_tag(&window_, "");  // both empty: nothing
  EXPECT_STREQ(np->prev_sem_tag(), "a|b");
  // Every call hid the editor first.
  EXPECT_FALSE(screen_.frames.back().shown);
  EXPECT_EQ(screen_.frames.back().frame, FrameKind::TAG_EDITOR);
}

TEST_F(EventsTest, TheTagEditorRefusesATagTheSavedCorpusCouldNotGiveBack) {
  read_text("((S|s (NP|np DET/the N/man) VP/walks))");
  lay_out();
  Node* np = nth(0, 1);
  // The first two tags have unbalanced parentheses and the third contains a tab. Parentheses as
  // such are no obstacle: the balanced "f(x)" is accepted at the end of the test.
  for (const char* tag : {"f(x", "a)b", "a\tb"}) {
    screen_.notices.clear();
    edit_node(&window_, np);
    set_tag(&window_, tag);
    EXPECT_STREQ(np->sem_tag, "np") << tag;
    ASSERT_EQ(screen_.texts(), std::vector<std::string>{UNREADABLE_SEM_TAG}) << tag;
    EXPECT_EQ(screen_.notices[0].notice.node, np);
    EXPECT_TRUE(screen_.notices[0].notice.beep);
  }
  EXPECT_EQ(state.MODIFIED, 0);
  set_tag(&window_, "f(x)");
  EXPECT_STREQ(np->sem_tag, "f(x)");
}

TEST_F(EventsTest, TheTagEditorCountsInTheTreeOfItsNode) {
  read_text("*((S|s N/man))\n((S|s N/dog))\n");
  lay_out();
  edit_node(&window_, nth(0, 1));
  window_.current = 1;  // the window moved on while the editor was open
  // Both the window and the global flag now describe the unchecked tree, while the edited node is
  // in checked tree 0. A checked count of 1 for "man" is possible only if set_tag goes by the tree
  // of the node.
  state.TREE_CHECKED = false;
  set_tag(&window_, "man");
  EXPECT_EQ(search("man", SEM, true)->checked_count, 1);
}

// ---- Keys -----------------------------------------------------------------------

TEST_F(EventsTest, ArrowKeysScrollWithinTheDrawing) {
  read_text("((S N/man))\n((S N/dog))\n((S N/cat))\n");
  // The view is 100 by 100 in a drawing of 140 by 120, so its corner can go no further than x = 40
  // and y = 20. Steps are 16 pixels and are cut at the border: right gives 16, 32, then 40 instead
  // of 48, and down gives 16, then 20 instead of 32.
  screen_.view_area = {0, 0, 100, 100, 140, 120};
  struct Step {
    int key;
    int x, y;
  };
  const Step steps[] = {
      {KEY_R10_LEFT, 0, 0},   {KEY_R8_UP, 0, 0},      {KEY_R12_RIGHT, 16, 0},
      {KEY_R12_RIGHT, 32, 0}, {KEY_R12_RIGHT, 40, 0}, {KEY_R12_RIGHT, 40, 0},
      {KEY_R14_DOWN, 40, 16}, {KEY_R14_DOWN, 40, 20}, {KEY_R10_LEFT, 24, 20},
      {KEY_R8_UP, 24, 4},     {KEY_R8_UP, 24, 0},
  };
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(screen_.view_area.x, s.x) << s.key;
    EXPECT_EQ(screen_.view_area.y, s.y) << s.key;
  }
  key('+');
  key(KEY_R9_PAGE_UP);
  key(KEY_R9_PAGE_UP);
  // Three forward keys from tree 0 end at index 2, the last of the three trees, so moving forward
  // neither wraps round nor runs past the end.
  EXPECT_EQ(window_.current, 2);
  key('-');
  EXPECT_EQ(window_.current, 1);
  key(KEY_R15_PAGE_DOWN);
  EXPECT_EQ(window_.current, 0);
}

TEST_F(EventsTest, ControlCStopsOnlyARunningBatch) {
  read_text("((S N/man))");
  key(KEY_CONTROL_C);
  EXPECT_TRUE(screen_.footers.empty());
  // A running batch is imitated by setting the fields by hand. Control-C has to clear both the
  // BATCH flag and the node the filter was at.
  prolog.BATCH = 1;
  prolog.BATCH_TREE_GUI = &window_;
  prolog.FILTER_NODE = nth(0, 1);
  key(KEY_CONTROL_C);
  EXPECT_EQ(prolog.BATCH, 0);
  EXPECT_EQ(prolog.FILTER_NODE, nullptr);
  // Releases are ignored.
  prolog.BATCH = 1;
  CanvasEvent up;
  up.type = CanvasEvent::KEY;
  up.key = KEY_CONTROL_C;
  up.release = true;
  events(&window_, up);
  EXPECT_EQ(prolog.BATCH, 1);
}

TEST_F(EventsTest, SelectorKeysActOncePerPressAndRelease) {
  read_text("*((S|s N|a/x))\n*((S|s N|b/y))\n*((S|s N|b/z))\n");
  lay_out();
  // No click precedes tag_select here, so the kind that a hit test would have recorded is set
  // directly.
  window_.hit_kind = TERM;
  tag_select(&window_, nth(0, 1));
  Selector& s = window_.category_selector;
  // The rows are sorted by frequency: "b" occurs twice with N and "a" once.
  ASSERT_EQ(s.rows, (std::vector<std::string>{"b", "a"}));
  const FrameKind cat = FrameKind::CATEGORY_SELECTOR;
  // The handler is not told whether a key goes down or up. A second call with the same key counts
  // as its release and does nothing, so the calls below come in pairs wherever a key is pressed
  // twice.
  selector_background(&window_, cat, KEY_R14_DOWN);  // nothing selected: no move
  selector_background(&window_, cat, KEY_R14_DOWN);  // its release
  EXPECT_EQ(s.selected, -1);
  s.selected = 0;
  selector_background(&window_, cat, '2');
  EXPECT_EQ(s.selected, 1);
  selector_background(&window_, cat, '2');  // release
  selector_background(&window_, cat, KEY_R14_DOWN);
  selector_background(&window_, cat, KEY_R14_DOWN);
  EXPECT_EQ(s.selected, 1);  // the last row stays
  selector_background(&window_, cat, '8');
  selector_background(&window_, cat, '8');
  EXPECT_EQ(s.selected, 0);
  // The release of this key is never sent. The Escape that follows still acts, because a different
  // key counts as a new press.
  selector_background(&window_, cat, KEY_R8_UP);
  EXPECT_EQ(s.selected, 0);  // the first row stays
  selector_background(&window_, cat, KEY_ESCAPE);
  EXPECT_FALSE(screen_.frames.back().shown);
  selector_background(&window_, cat, KEY_ESCAPE);  // release: nothing more
  const std::size_t frames = screen_.frames.size();
  selector_background(&window_, cat, KEY_ESCAPE);
  EXPECT_EQ(screen_.frames.size(), frames + 1);
  // Opened again, the selector forgets the key whose release it never saw.
  tag_select(&window_, nth(0, 1));
  // Counted after the selector is open again, so that the one extra frame call can come only from
  // Escape.
  const std::size_t shown = screen_.frames.size();
  selector_background(&window_, cat, KEY_ESCAPE);
  EXPECT_EQ(screen_.frames.size(), shown + 1);
  // Return chooses, as "Ok".
  s.selected = 0;
  selector_background(&window_, cat, KEY_RETURN);
  EXPECT_STREQ(nth(0, 1)->sem_tag, "b");
}

}  // namespace
}  // namespace arbora
