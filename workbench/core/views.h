// The state of one tree window, kept apart from its widgets, and the drawing of
// a laid-out tree onto an abstract painter.
//
// A TreeWindow is the record every handler of a tree window works on: the tree
// it shows, its font, its drawing parameters with one stored set per font
// scale, and the label kind the pointer last hit. The window layer owns the
// widgets and points back through `frame`; the core never looks inside them.
//
// Fonts and painting reach the core through two small interfaces, TreeFont
// (string dimensions) and TreePainter (strings, lines, filled rectangles in the
// normal or the inverse colours), so that layout and drawing geometry can be
// tested with a fixed-width fake font and a recording painter.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tree.h"

namespace arbora {

class TreeFrame;  // the window layer's frame of a tree window

// String dimensions of a window's font, in pixels.
class TreeFont {
 public:
  virtual ~TreeFont() = default;
  virtual int string_width(std::string_view s) const = 0;
  virtual int string_height(std::string_view s) const = 0;
  // How far the glyphs of the font reach below the baseline, and how far
  // those of `s` reach above it: lines between labels start below the
  // mother's lowest label and end above the daughter's label. A font that
  // does not know leaves the lines at the label lines' own bounds.
  virtual int descent() const { return 0; }
  virtual int ink_height(std::string_view s) const { return string_height(s); }
};

// Where a tree is drawn. Strings are placed by their left end and baseline.
// `inverse` asks for the inverse colours (background on foreground); `kind`
// says which label it is (SEM, LEX, or NONTERM/TERM for a syntactic tag,
// store.h), so that the three kinds can be told apart.
class TreePainter {
 public:
  virtual ~TreePainter() = default;
  virtual void draw_string(int x, int y, std::string_view s, bool inverse, int kind) = 0;
  virtual void draw_line(int x1, int y1, int x2, int y2) = 0;
  // Filled with the foreground colour.
  virtual void fill_rect(int x, int y, int width, int height) = 0;
};

// Font scales: the index chooses the stored size set, the label gap and the
// font's size.
enum FontScale : int { SCALE_SMALL = 0, SCALE_MEDIUM = 1, SCALE_DEFAULT = 2, SCALE_LARGE = 3 };
inline constexpr int FONT_SCALES = 4;

// One stored set of tree sizes.
struct SizeSet {
  int vertical_distance;
  int sister_distance;
  int label_distance;  // minimum distance between two labels on one level
  int line_thickness;  // 0 is the thinnest line
};

// Initial sizes and label gaps per scale, and the offset between the vertical
// distance and the free gap that the "Tree Size Controls" slider shows.
inline constexpr std::array<SizeSet, FONT_SCALES> INITIAL_SIZES{{
    {48, 33, 7, 0},
    {60, 56, 12, 0},
    {71, 74, 16, 1},
    {88, 76, 20, 2},
}};
inline constexpr std::array<int, FONT_SCALES> LABEL_GAPS{1, 1, 2, 2};
inline constexpr std::array<int, FONT_SCALES> VERTICAL_OFFSETS{23, 27, 33, 45};

inline constexpr const char* DEFAULT_FONT_NAME = "lucidasans-bold";

// Baseline of the root's syntactic tag, and the margin around a drawing.
inline constexpr int TOP_BASELINE = 25;

// One of the two annotation selectors: the node and the tree it was opened
// for, its title and its rows (semantic tags, "(unlabeled)" for the missing
// one, most frequent first), the row selected (-1: none) and the key code it
// remembers (selector_background).
struct Selector {
  Node* node = nullptr;
  int tree = 0;
  std::string title;
  std::vector<std::string> rows;
  int selected = -1;
  int remembered_key = 0;
};

// The tag editor (and the syntactic tag editor): the node it edits and that
// node's tree, its title and the text it starts with.
struct TagEditor {
  Node* node = nullptr;
  int tree = 0;
  std::string title;
  std::string text;
};

// The syntax editor: the index of the tree whose subtree it holds (-1: none),
// the top node of that subtree, and the text it was opened with (the window
// layer hands the edited text to read_editor).
struct SyntaxEditor {
  int tree = -1;
  Node* top = nullptr;
  std::string text;
};

// The items of the "Search & Replace" frame, kept in step with its widgets.
struct SearchFields {
  std::string syntactic;
  std::string lexical;
  std::string semantic;
  int replace = 0;  // "Replace ": 0 semantics, 1 syntax
  std::string with;
  bool complete = true;     // "Complete labels only"
  bool prompt = true;       // "Prompt at replace"
  bool start_here = false;  // "Start here"
};

// The items of the batch box ("Batch processing"), kept in step with its
// widgets: the two choices, the range sliders with their limits, the count of
// fitting trees, the random selection's size slider and seed, and whether a
// run of this box is active (its items inactive, "Abort" active).
struct BatchBoxFields {
  int tree_type = 0;       // "Type of trees:" 0 only checked, 1 only unchecked, 2 both
  int selection_type = 0;  // "Type of selection:" 0 all trees, 1 random selection
  int from = 1, from_min = 1, from_max = 1;  // "From:"
  int to = 1, to_min = 1, to_max = 1;        // "To:    "
  int appropriate = 0;                       // "Amount of trees in range:"
  int random_size = 0, random_max = 0;       // "Size of random selection:"
  int seed = 1;                              // "Seed:"
  bool running = false;
};

struct TreeWindow {
  TreeFrame* frame = nullptr;      // the widgets of this window
  int current = 0;                 // index of the tree shown (0-based)
  const TreeFont* font = nullptr;  // the window's font; must be set before a layout

  // Evaluation predicate of this window: empty at start, none once cleared.
  std::optional<std::string> predicate = std::string();
  std::string font_name = DEFAULT_FONT_NAME;
  int font_scale = SCALE_DEFAULT;
  std::vector<int> batch_selection;  // the tree queue of a batch run (tree indices)

  // Current drawing parameters.
  int vertical_distance = INITIAL_SIZES[SCALE_DEFAULT].vertical_distance;
  int label_gap = LABEL_GAPS[SCALE_DEFAULT];
  int sister_distance = INITIAL_SIZES[SCALE_DEFAULT].sister_distance;
  int label_distance = INITIAL_SIZES[SCALE_DEFAULT].label_distance;
  int line_thickness = INITIAL_SIZES[SCALE_DEFAULT].line_thickness;
  bool punctuation_shown = false;

  // Stored size set of every font scale.
  std::array<SizeSet, FONT_SCALES> sizes = INITIAL_SIZES;

  int hit_kind = 0;  // label kind of the part of a node last hit by the pointer

  // The nodes the "Semantic Tag" and the "Subtrees" menu were last opened on.
  Node* tag_menu_node = nullptr;
  Node* subtree_menu_node = nullptr;

  TagEditor tag_editor;
  SyntaxEditor syntax_editor;
  TagEditor syn_tag_editor;
  Selector category_selector;
  Selector lexical_selector;
  SearchFields search;
  BatchBoxFields batch;
};

// The tree a window shows.
CorpusTree& current_tree(TreeWindow* window);

// The open tree windows, oldest first. The window layer adds a window when it
// opens and removes it when it closes; commands that must look at every
// window (the syntax editor's precautions) walk this list.
const std::vector<TreeWindow*>& tree_windows();
void add_tree_window(TreeWindow* window);
void remove_tree_window(TreeWindow* window);

// Makes `scale` the window's font scale and its stored sizes the current ones.
void use_font_scale(TreeWindow* window, int scale);

// Draws a laid-out node, everything below it and its lexical item; y is the
// baseline of the node's level and h the font height (the height of "H").
void repaint(const Node* node, int h, int y, const TreeWindow* window, TreePainter& painter);

// The rectangle that a selected node's labels are drawn on (its syntactic and
// semantic tag, not its lexical item), for a node of a laid-out tree whose
// level has its baseline at y; h is the font height.
struct Box {
  int x;
  int y;
  int width;
  int height;
};
Box label_box(const Node* node, int h, int y, const TreeWindow* window);

// Size of the drawing area for a laid-out tree in a view of the given size:
// the tree's extent plus a margin where that is larger than the view.
struct Extent {
  int width;
  int height;
};
Extent drawing_size(const CorpusTree& tree, int font_height, Extent view);

// The new start of a view of `view_length` pixels over a drawing of
// `drawing_length` pixels so that p is in view: unchanged when p lies strictly
// inside, otherwise p in the middle; either way clamped to the drawing when
// `clamp_always` is set, and a moved start is always clamped.
int visible_start(int p, int start, int view_length, int drawing_length, bool clamp_always);

}  // namespace arbora
