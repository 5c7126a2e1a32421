// Layout and drawing geometry with a fixed-width fake font: every character is
// 8 pixels wide, every string 10 pixels high. Sizes are the default scale's:
// vertical distance 71, label gap 2, sister distance 74, label distance 16.
#include "core/showtrees.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/readtrees.h"
#include "core/testing/core_test.h"
#include "core/store.h"
#include "core/views.h"

namespace arbora {
namespace {

// Records every drawing call as one line of text.
class RecordingPainter : public TreePainter {
 public:
  std::vector<std::string> calls;
  std::vector<int> kinds;  // the label kind of every string, in order
  void draw_string(int x, int y, std::string_view s, bool inverse, int kind) override {
    std::ostringstream out;
    out << (inverse ? "INV " : "STR ") << x << "," << y << " " << s;
    calls.push_back(out.str());
    kinds.push_back(kind);
  }
  void draw_line(int x1, int y1, int x2, int y2) override {
    std::ostringstream out;
    out << "LINE " << x1 << "," << y1 << " " << x2 << "," << y2;
    calls.push_back(out.str());
  }
  void fill_rect(int x, int y, int w, int h) override {
    std::ostringstream out;
    out << "RECT " << x << "," << y << " " << w << "x" << h;
    calls.push_back(out.str());
  }
};

class LayoutTest : public CoreTest {
 protected:
  LayoutTest() { window_.font = &font_; }
  ~LayoutTest() override { forget_layout_owner(&window_); }

  // Reads one tree and lays it out.
  CorpusTree& lay_out(const std::string& text) {
    read_text(text);
    tree_layout(&window_, state.forest[0]);
    return state.forest[0];
  }

  // The n-th node in pre-order.
  static Node* nth(Node* root, int n) {
    Node* found = nullptr;
    int i = 0;
    walk(root, n, i, found);
    return found;
  }

  FixedFont font_;
  TreeWindow window_;

 private:
  static void walk(Node* node, int n, int& i, Node*& found) {
    for (; node && !found; node = node->next_sister) {
      if (i++ == n) found = node;
      walk(node->first_dtr, n, i, found);
    }
  }
};

struct Placement {
  int pre_order;  // node in pre-order
  int x, syn_x;
};

struct LayoutCase {
  const char* name;
  std::string corpus;
  bool punctuation_shown;
  std::vector<Placement> nodes;
  int width, height;
};

TEST_F(LayoutTest, EdgeCasesGiveExactCoordinates) {
  const std::string wide(20, 'M');  // 160 pixels
  const std::vector<LayoutCase> cases = {
      // A single node at the sister distance; its label keeps the minimum
      // distance from the left edge when it is wide.
      {"single node", "((S))", false, {{0, 74, 70}}, 78, 25},
      {"single wide node", "((ABCDEFGHIJKLMNOPQRSTU))", false, {{0, 100, 16}}, 184, 25},
      // Short leaves 74 pixels apart, the mother centred over them.
      {"two short leaves",
       "((S A B))",
       false,
       {{0, 111, 107}, {1, 74, 70}, {2, 148, 144}},
       152,
       96},
      // Half widths adding up to 64 > 58: the second leaf is pushed so that the
      // labels are exactly 16 pixels apart (106 + 16 = 154 - 32).
      {"pushed second leaf",
       "((S AAAAAAAA BBBBBBBB))",
       false,
       {{1, 74, 42}, {2, 154, 122}},
       186,
       96},
      // The wide mother is centred over B and C and would overlap A's label:
      // it moves to A's right edge + 16 and pushes its daughters along.
      {"centred wide mother",
       "((R A (" + wide + " B C)))",
       false,
       {{0, 124, 120}, {1, 74, 70}, {2, 174, 94}, {3, 137, 133}, {4, 211, 207}},
       254,
       167},
      // The long second word keeps 16 pixels from the first one: its node
      // moves right with it.
      {"long word",
       "((S N/the V/bbbbbbbbbbbbbbbbbbbb))",
       false,
       {{0, 128, 124}, {1, 74, 70}, {2, 182, 178}},
       262,
       167},
      // A hidden sentence-final full stop takes no part in the centring.
      {"hidden punctuation", "((S A B .))", false, {{0, 111, 107}, {2, 148, 144}}, 152, 96},
      {"shown punctuation",
       "((S A B .))",
       true,
       {{0, 148, 144}, {2, 148, 144}, {3, 222, 218}},
       226,
       96},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    window_.punctuation_shown = c.punctuation_shown;
    CorpusTree& tree = lay_out(c.corpus);
    for (const Placement& p : c.nodes) {
      Node* n = nth(tree.root, p.pre_order);
      ASSERT_NE(n, nullptr) << "node " << p.pre_order;
      EXPECT_EQ(n->x, p.x) << "x of node " << p.pre_order << " " << n->syn_tag;
      EXPECT_EQ(n->syn_x, p.syn_x) << "syn_x of node " << p.pre_order << " " << n->syn_tag;
    }
    EXPECT_EQ(tree.width, c.width);
    EXPECT_EQ(tree.height, c.height);
  }
}

TEST_F(LayoutTest, WordsAndSemanticTagsAreCentredOnTheirNode) {
  CorpusTree& tree = lay_out("((S|abc N/the))");
  Node* s = tree.root;
  Node* n = s->first_dtr;
  EXPECT_EQ(n->x, 74);
  EXPECT_EQ(n->lex_x, 62);              // 74 - 24 / 2
  EXPECT_EQ(s->x, 74);                  // centred over its only daughter
  EXPECT_EQ(s->sem_x, 62);              // 74 - 24 / 2
  EXPECT_EQ(s->syn_x, 70);              // 74 - 8 / 2
  EXPECT_EQ(tree.height, 25 + 2 * 71);  // the word's level counts
  EXPECT_EQ(get_node_y(n, &window_), 96);
  EXPECT_EQ(get_node_y(s, &window_), 25);
}

// With punctuation hidden, a mother pushed right moves the contours of its
// last shown daughter's level, so later nodes there keep their distance.
TEST_F(LayoutTest, HiddenPunctuationDoesNotStopTheContoursFollowingAShift) {
  const std::string wide(20, 'M');
  CorpusTree& tree = lay_out("((R A (" + wide + " B .) (N C)))");
  Node* b = nth(tree.root, 3);
  Node* c = nth(tree.root, 6);
  ASSERT_STREQ(b->syn_tag, "B");
  ASSERT_STREQ(c->syn_tag, "C");
  EXPECT_EQ(b->x, 174);
  EXPECT_EQ(c->x, 274);
  EXPECT_EQ(rightmost_contour()[2], 278);
}

TEST_F(LayoutTest, TreesDeeperThanTheInitialContoursAreLaidOut) {
  const int depth = 300;
  std::string text = "(";
  for (int i = 0; i < depth; ++i) text += "(A ";
  text += "B/w";
  text += std::string(depth, ')') + ")";
  CorpusTree& tree = lay_out(text);
  Node* leaf = tree.root;
  while (leaf->first_dtr) leaf = leaf->first_dtr;
  EXPECT_EQ(leaf->x, 74);
  EXPECT_EQ(leaf->lex_x, 70);
  EXPECT_EQ(tree.root->x, 74);
  EXPECT_EQ(tree.width, 78);
  EXPECT_EQ(tree.height, 25 + (depth + 1) * 71);
  EXPECT_EQ(get_node_y(leaf, &window_), 25 + depth * 71);
}

TEST_F(LayoutTest, CheckActiveGuiLaysOutAgainForAnotherWindow) {
  read_text("((S A B))");
  TreeWindow other;
  other.font = &font_;
  other.sister_distance = 100;
  tree_layout(&window_, state.forest[0]);
  EXPECT_EQ(state.forest[0].root->first_dtr->next_sister->x, 148);
  check_active_GUI(&other);
  EXPECT_EQ(layout_owner(), &other);
  EXPECT_EQ(state.forest[0].root->first_dtr->next_sister->x, 200);
  check_active_GUI(&window_);
  EXPECT_EQ(state.forest[0].root->first_dtr->next_sister->x, 148);
  forget_layout_owner(&window_);
  EXPECT_EQ(layout_owner(), nullptr);
}

TEST_F(LayoutTest, RepaintDrawsLabelsLinesAndSelectedRectangles) {
  window_.punctuation_shown = false;
  CorpusTree& tree = lay_out("((S|abc N/the .))");
  RecordingPainter plain;
  repaint(tree.root, 10, TOP_BASELINE, &window_, plain);
  // Lines start below the semantic line: 25 + 10 + 2 * 2 = 39; they end a font
  // height above the next baseline (96 - 10). The full stop is not drawn.
  EXPECT_EQ(plain.calls,
            (std::vector<std::string>{"STR 70,25 S", "STR 62,37 abc", "STR 70,96 N",
                                      "STR 62,167 the", "LINE 74,98 74,157", "LINE 74,39 74,86"}));

  // A selected node with a semantic tag: one rectangle over both lines, from
  // the leftmost label - 3, symmetric about x, 2h + g + 5 high; a selected
  // leaf also gets a rectangle behind its word.
  tree.root->selected = true;
  tree.root->first_dtr->selected = true;
  RecordingPainter selected;
  repaint(tree.root, 10, TOP_BASELINE, &window_, selected);
  EXPECT_EQ(selected.calls,
            (std::vector<std::string>{"RECT 59,15 31x27", "INV 70,25 S", "INV 62,37 abc",
                                      "RECT 67,86 15x15", "INV 70,96 N", "RECT 59,157 30x15",
                                      "INV 62,167 the", "LINE 74,98 74,157", "LINE 74,39 74,86"}));
}

// A font that knows its ink: glyphs reach 3 pixels below the baseline, and a
// comma only 2 above it.
class InkFont : public FixedFont {
 public:
  int descent() const override { return 3; }
  int ink_height(std::string_view s) const override { return s == "," ? 2 : 8; }
};

TEST_F(LayoutTest, LinesRunFromBelowTheLowestLabelToAboveTheDaughtersInk) {
  InkFont ink;
  window_.font = &ink;
  window_.punctuation_shown = true;
  CorpusTree& tree = lay_out("((S|abc N/the ,))");
  RecordingPainter painter;
  repaint(tree.root, 10, TOP_BASELINE, &window_, painter);
  // The mother's lowest label line ends at 25 + 10 + 2 * 2 = 39, its glyphs 3
  // lower: lines start at 42. They end 8 pixels above the baseline 96 of N
  // (88), 2 above that of the comma (94), and 8 above the word's 167 (159); the
  // line to the word starts 3 below N's label line (96 + 2 + 3).
  // Syntactic tags, semantic tags and words each come with their kind.
  std::vector<std::string> lines;
  for (const std::string& c : painter.calls)
    if (c.rfind("LINE", 0) == 0) lines.push_back(c);
  const int n_x = tree.root->first_dtr->x, comma_x = tree.root->first_dtr->next_sister->x;
  const int s_x = tree.root->x;
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "LINE " + std::to_string(n_x) + ",101 " + std::to_string(n_x) + ",159",
                       "LINE " + std::to_string(s_x) + ",42 " + std::to_string(n_x) + ",88",
                       "LINE " + std::to_string(s_x) + ",42 " + std::to_string(comma_x) + ",94"}));
  EXPECT_EQ(painter.kinds, (std::vector<int>{NONTERM, SEM, TERM, LEX, NONTERM}));
  window_.font = &font_;
}

TEST(ViewGeometry, DrawingSizeAndVisibleStart) {
  CorpusTree tree;
  tree.width = 600;
  tree.height = 167;
  // Wider than the view: width + 25; lower than the view: the view's height.
  Extent e = drawing_size(tree, 10, {500, 400});
  EXPECT_EQ(e.width, 625);
  EXPECT_EQ(e.height, 400);
  // A tree narrower than the window leaves the drawing at the window's width.
  tree.width = 100;
  tree.height = 500;
  e = drawing_size(tree, 10, {500, 400});
  EXPECT_EQ(e.width, 500);
  EXPECT_EQ(e.height, 535);

  struct Case {
    int p, start, view, drawing;
    bool clamp;
    int expected;
  };
  for (const Case& c : std::vector<Case>{
           {100, 0, 500, 1000, false, 0},     // inside: unchanged
           {0, 0, 500, 1000, false, 0},       // on the edge is not inside: centred, clamped at 0
           {800, 0, 500, 1000, false, 500},   // centred would pass the end: clamped
           {700, 0, 500, 2000, false, 450},   // centred
           {100, 900, 500, 1000, true, 0},    // outside, centred, clamped
           {920, 800, 500, 1000, true, 500},  // inside but clamped to the drawing
           {10, 0, 500, 300, false, 0},       // drawing smaller than the view
       }) {
    EXPECT_EQ(visible_start(c.p, c.start, c.view, c.drawing, c.clamp), c.expected)
        << "p " << c.p << " start " << c.start;
  }
}

}  // namespace
}  // namespace arbora
