/*
 * Keeps the list of open tree windows and turns a laid-out tree into painter calls. Painting goes
 * down from a node, doing its labels first and then its daughters with the lines to them; it
 * relies on coordinates already stored in the nodes and on distances that use_font_scale copied
 * into the window. Two further functions size the drawing and choose a scroll position along one
 * axis.
 */
#include "core/views.h"

#include <algorithm>

#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"

namespace arbora {

CorpusTree& current_tree(TreeWindow* window) {
  return state.forest[static_cast<std::size_t>(window->current)];
}

namespace {
// Not owned: a window has to be taken out before it is destroyed.
std::vector<TreeWindow*> open_windows;
}  // namespace

const std::vector<TreeWindow*>& tree_windows() {
  return open_windows;
}

void add_tree_window(TreeWindow* window) {
  if (std::find(open_windows.begin(), open_windows.end(), window) == open_windows.end())
    open_windows.push_back(window);
}

void remove_tree_window(TreeWindow* window) {
  open_windows.erase(std::remove(open_windows.begin(), open_windows.end(), window),
                     open_windows.end());
}

// An out-of-range scale is clamped, so -1 selects 0. The distances are copies, so a later change
// to window->sizes shows only after another call.
void use_font_scale(TreeWindow* window, int scale) {
  scale = std::clamp(scale, 0, FONT_SCALES - 1);
  const SizeSet& set = window->sizes[static_cast<std::size_t>(scale)];
  window->font_scale = scale;
  window->vertical_distance = set.vertical_distance;
  window->sister_distance = set.sister_distance;
  window->label_distance = set.label_distance;
  window->line_thickness = set.line_thickness;
  window->label_gap = LABEL_GAPS[static_cast<std::size_t>(scale)];
}

namespace {

// The labels of one node, and the frame behind them when it is selected.
void draw_labels(const Node* node, int h, int y, const TreeWindow* window, TreePainter& painter) {
  int g = window->label_gap;
  bool inverse = node->selected;
  if (inverse) {
    Box box = label_box(node, h, y, window);
    painter.fill_rect(box.x, box.y, box.width, box.height);
  }
  painter.draw_string(node->syn_x, y, node->syn_tag ? node->syn_tag : "", inverse,
                      node->lex_item ? TERM : NONTERM);
  if (node->sem_tag) painter.draw_string(node->sem_x, y + h + g, node->sem_tag, inverse, SEM);
}

// The top end of a line to a daughter whose label has its baseline at y.
int line_top(const char* label, int y, const TreeWindow* window) {
  return y - window->font->ink_height(label ? label : "");
}

}  // namespace

// x is the node's centre, so doubling the distance to the left edge covers the right half too.
// With x 100, syn_x 88 and sem_x 80, left is 77 and the width 47, spanning 77 to 123.
Box label_box(const Node* node, int h, int y, const TreeWindow* window) {
  int left = node->sem_tag ? std::min(node->syn_x, node->sem_x) : node->syn_x;
  left -= 3;
  return {left, y - h, 2 * (node->x - left) + 1,
          node->sem_tag ? 2 * h + window->label_gap + 5 : h + 5};
}

void repaint(const Node* node, int h, int y, const TreeWindow* window, TreePainter& painter) {
  int next_y = y + window->vertical_distance;
  int g = window->label_gap;
  // With y 50, h 10, g 4 and a descent of 3, lines start at 71 under a semantic tag and at 57
  // without one.
  int bottom = (node->sem_tag ? y + h + 2 * g : y + g) + window->font->descent();

  draw_labels(node, h, y, window, painter);

  for (const Node* d = node->first_dtr; d; d = d->next_sister) {
    if (d != node->first_dtr && !window->punctuation_shown && punctuation(d->syn_tag)) break;
    repaint(d, h, next_y, window, painter);
    // Drawn after the daughter, whose selection box could otherwise paint over the line's end.
    painter.draw_line(node->x, bottom, d->x, line_top(d->syn_tag, next_y, window));
  }

  if (node->lex_item) {
    if (node->selected) {
      painter.fill_rect(node->lex_x - 3, next_y - h, 2 * (node->x - node->lex_x) + 6, h + 5);
      painter.draw_string(node->lex_x, next_y, node->lex_item, true, LEX);
    } else {
      painter.draw_string(node->lex_x, next_y, node->lex_item, false, LEX);
    }
    painter.draw_line(node->x, bottom, node->x, line_top(node->lex_item, next_y, window));
  }
}

Extent drawing_size(const CorpusTree& tree, int font_height, Extent view) {
  int width = tree.width + TOP_BASELINE;
  int height = tree.height + font_height + TOP_BASELINE;
  return {width > view.width ? width : view.width, height > view.height ? height : view.height};
}

int visible_start(int p, int start, int view_length, int drawing_length, bool clamp_always) {
  bool inside = start < p && p < start + view_length;
  if (inside && !clamp_always) return start;
  int s = inside ? start : p - view_length / 2;
  // The bound at 0 comes last, so a drawing shorter than the view starts at 0. With p 500, start
  // 0, view 200 and drawing 550, centring gives 400 and this limit makes it 350.
  int most = drawing_length - view_length;
  if (s > most) s = most;
  if (s < 0) s = 0;
  return s;
}

}  // namespace arbora
