#include "core/showtrees.h"

#include <algorithm>

#include "core/screen.h"
#include "core/state.h"
#include "core/views.h"

namespace arbora {

namespace {

// Contours of the layout in progress. 128 levels cover every ordinary tree;
// deeper trees make them grow.
constexpr std::size_t INITIAL_LEVELS = 128;
std::vector<int> rightmost(INITIAL_LEVELS);
std::vector<int> rightanchor(INITIAL_LEVELS);
TreeWindow* owner = nullptr;

// Makes levels up to and including `level` available.
void reach(int level) {
  auto needed = static_cast<std::size_t>(level) + 1;
  if (needed > rightmost.size()) {
    std::size_t size = std::max(needed, 2 * rightmost.size());
    rightmost.resize(size, 0);
    rightanchor.resize(size, 0);
  }
}

int width_of(const TreeWindow* window, const char* label) {
  return label ? window->font->string_width(label) : 0;
}

// The daughters laid out and drawn: all of them, or, with punctuation hidden,
// those before the first punctuation sister after the first daughter.
bool shown_sister(const TreeWindow* window, const Node* node) {
  return window->punctuation_shown || !punctuation(node->syn_tag);
}

}  // namespace

bool punctuation(const char* label) {
  return label && label[0] != '\0' && label[1] == '\0' &&
         (label[0] == '.' || label[0] == '!' || label[0] == '?');
}

TreeWindow* layout_owner() {
  return owner;
}

void forget_layout_owner(TreeWindow* window) {
  if (owner == window) owner = nullptr;
}

const std::vector<int>& rightmost_contour() {
  return rightmost;
}
const std::vector<int>& rightanchor_contour() {
  return rightanchor;
}

void tree_layout(TreeWindow* window, CorpusTree& entry) {
  std::fill(rightmost.begin(), rightmost.end(), 0);
  std::fill(rightanchor.begin(), rightanchor.end(), 0);
  owner = window;
  entry.width = 0;
  entry.height = TOP_BASELINE;
  if (!entry.root) return;
  lo(window, entry.root, 0);

  int last = 0;
  int width = 0;
  for (std::size_t level = 0; level < rightmost.size() && rightmost[level] != 0; ++level) {
    width = std::max(width, rightmost[level]);
    last = static_cast<int>(level);
  }
  entry.width = width;
  entry.height = TOP_BASELINE + last * window->vertical_distance;
}

void lo(TreeWindow* window, Node* node, int level) {
  reach(level + 1);
  const int min_gap = window->label_distance;
  const int syn_width = width_of(window, node->syn_tag);
  const int sem_width = width_of(window, node->sem_tag);
  const int w = node->sem_tag ? std::max(syn_width, sem_width) : syn_width;
  const auto l = static_cast<std::size_t>(level);

  if (!node->first_dtr) {
    node->x = rightanchor[l] + window->sister_distance;
    if (node->x - w / 2 < rightmost[l] + min_gap) node->x = rightmost[l] + min_gap + w / 2;
    if (node->lex_item) {
      const int v = width_of(window, node->lex_item);
      node->lex_x = node->x - v / 2;
      if (node->lex_x < rightmost[l + 1] + min_gap) {
        node->lex_x = rightmost[l + 1] + min_gap;
        node->x = node->lex_x + v / 2;
      }
      rightanchor[l + 1] = node->x;
      rightmost[l + 1] = node->x + v / 2;
    }
  } else {
    Node* first = node->first_dtr;
    Node* last = first;
    lo(window, first, level + 1);
    for (Node* d = first->next_sister; d && shown_sister(window, d); d = d->next_sister) {
      lo(window, d, level + 1);
      last = d;
    }
    int left = first->x + (last->x - first->x) / 2 - w / 2;
    if (left < rightmost[l] + min_gap) {
      addtodaughters(window, first, rightmost[l] + min_gap - left, level + 1);
      left = rightmost[l] + min_gap;
    }
    node->x = left + w / 2;
  }

  rightmost[l] = node->x + w / 2;
  rightanchor[l] = node->x;
  node->syn_x = node->x - syn_width / 2;
  if (node->sem_tag) node->sem_x = node->x - sem_width / 2;
}

void addtodaughters(const TreeWindow* window, Node* node, int shift, int level) {
  reach(level + 1);
  const auto l = static_cast<std::size_t>(level);
  for (Node* n = node; n; n = n->next_sister) {
    if (n != node && !shown_sister(window, n)) break;
    Node* next = n->next_sister;
    bool last = !next || !shown_sister(window, next);
    bool last_on_level = last && n->x == rightanchor[l];
    n->x += shift;
    n->syn_x += shift;
    if (n->sem_tag) n->sem_x += shift;
    if (n->lex_item) n->lex_x += shift;
    if (n->first_dtr) addtodaughters(window, n->first_dtr, shift, level + 1);
    if (last_on_level) {
      rightmost[l] += shift;
      rightanchor[l] += shift;
      if (n->lex_item) {
        rightmost[l + 1] += shift;
        rightanchor[l + 1] += shift;
      }
    }
  }
}

void check_active_GUI(TreeWindow* window) {
  if (owner != window && window->current >= 0 && window->current < state.amount)
    tree_layout(window, current_tree(window));
}

int get_node_y(const Node* node, const TreeWindow* window) {
  int depth = 0;
  for (const Node* n = node->parent; n; n = n->parent) ++depth;
  return TOP_BASELINE + depth * window->vertical_distance;
}

void prompt_at_node(const Node* node, const std::string& text, TreeWindow* window, bool quiet) {
  check_active_GUI(window);
  Notice notice;
  notice.window = window;
  notice.node = node;
  notice.text = text;
  notice.beep = !quiet;
  screen().ask(notice);
}

}  // namespace arbora
