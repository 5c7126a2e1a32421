/*
 * Handlers that run when an entry of the two menus is chosen. Those that change a tag first copy
 * the checked state of the window's current tree into state.TREE_CHECKED, then go through
 * new_label, so that order matters. The selector handlers store node and tree number in the
 * window, because the choice is confirmed later, when another tree may be showing. Whole-tree
 * variants walk with do_with, pass no window to new_label and repaint once at the end.
 */
#include "core/menucall.h"

#include "core/events.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/screen.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"

namespace arbora {

namespace {

constexpr const char* UNLABELED = "(unlabeled)";

// Changes go to the statistics of the window's tree: checked counts move
// exactly when it is checked.
void counting_for(TreeWindow* window) {
  // new_label is given no tree, so this must run before it; otherwise the counts would follow
  // whichever tree was handled last.
  state.TREE_CHECKED = current_tree(window).checked;
}

}  // namespace

// ---- "Semantic Tag" ---------------------------------------------------------

void edit_node(TreeWindow* window, Node* node) {
  screen().hide_frame(window, FrameKind::TAG_EDITOR);
  TagEditor& editor = window->tag_editor;
  editor.node = node;
  editor.tree = window->current;
  // An untagged node has a null tag, so the editor gets an empty string instead.
  editor.text = node->sem_tag ? node->sem_tag : "";
  editor.title = node->syn_tag ? node->syn_tag : "";
  screen().show_frame(window, FrameKind::TAG_EDITOR, FramePlace::AT_MENU);
}

int add_entries(Selector& selector) {
  selector.rows.clear();
  selector.selected = -1;
  selector.remembered_key = 0;  // a key that hid it last time acts again
  const Node* node = selector.node;
  const LabelEntry* entry = search(node->syn_tag, node->lex_item ? TERM : NONTERM, true);
  // Rows keep the order of the links; nothing is sorted here. Links seen in unchecked trees alone
  // have checked_count 0 and are passed over: b 2, a 1, c 0 gives the rows b, a.
  for (const LabelLink* l = entry->links; l; l = l->next)
    if (l->checked_count > 0)
      selector.rows.emplace_back(l->other->label ? l->other->label : UNLABELED);
  return static_cast<int>(selector.rows.size());
}

int add_lex_entries(Selector& selector) {
  selector.rows.clear();
  selector.selected = -1;
  selector.remembered_key = 0;
  const LexEntry* word = searchlex(selector.node->lex_item, true);
  // Two kinds of missing are told apart: a link without a semantic entry is skipped, while an
  // entry whose label is null stands for the missing tag and gets a row.
  for (const LexLink* l = word->lexlinks; l; l = l->next)
    if (l->sem && l->checked_count > 0)
      selector.rows.emplace_back(l->sem->label ? l->sem->label : UNLABELED);
  return static_cast<int>(selector.rows.size());
}

void tag_select(TreeWindow* window, Node* node) {
  FrameKind frame = FrameKind::CATEGORY_SELECTOR;
  int rows = 0;
  if (window->hit_kind == LEX && node->lex_item) {
    Selector& lexical = window->lexical_selector;
    lexical.node = node;
    lexical.tree = window->current;
    rows = add_lex_entries(lexical);
    if (rows > 0) {
      lexical.title = node->lex_item;
      frame = FrameKind::LEXICAL_SELECTOR;
    } else {
      // The word offers no rows, so the hit now counts as one on the category, and later readers
      // of hit_kind see that too.
      window->hit_kind = node->lex_item ? TERM : NONTERM;
    }
  }
  if (frame == FrameKind::CATEGORY_SELECTOR) {
    Selector& category = window->category_selector;
    category.title = node->syn_tag;
    category.node = node;
    category.tree = window->current;
    rows = add_entries(category);
  }
  // Hiding comes before the row test, so with no rows a selector left open from an earlier node
  // goes away as well.
  screen().hide_frame(window, frame);
  if (rows > 0)
    screen().show_frame(window, frame, FramePlace::AT_MENU);
  else
    prompt_at_node(node, "This category has no annotations to select", window, false);
}

void copy_node(TreeWindow* window, Node* node) {
  screen().show_foot(window, COPY_FOOTER);
  // There is one request for the whole process; a pending one, even from another window, is
  // overwritten.
  COPY_TO = CopyRequest{node, window->current, window};
}

int clear(Node* node) {
  // Without this test, clearing an untagged node would be recorded as an edit.
  if (node->sem_tag) new_label(node, nullptr, nullptr);
  return 1;
}

void clear_node(TreeWindow* window, Node* node) {
  if (!node->sem_tag) return;
  counting_for(window);
  new_label(node, nullptr, window);
}

void clear_tree(TreeWindow* window) {
  counting_for(window);
  if (Node* root = current_tree(window).root) do_with(root, clear);
  screen().repaint(window);
}

void undo_node(TreeWindow* window, Node* node) {
  // A null previous tag alone does not mean there is nothing to undo: if the last edit tagged an
  // untagged node, edited is set and undoing clears the tag.
  if (!node->edited && !node->prev_sem_tag()) return;
  counting_for(window);
  new_label(node, node->prev_sem_tag(), window);
}

int undo_all(Node* node) {
  if (!node->edited) return 0;
  // The node must still be marked edited while new_label runs, or putting the old tag back would
  // count as a new modification. The reference held by the original slot is given back after the
  // node has the tag again and before the slot is emptied, since the slot supplies the pointer.
  --state.MODIFIED;
  new_label(node, node->orig_sem_tag(), nullptr);
  handle_undo(node->orig_sem_tag(), nullptr);
  node->set_orig_sem_tag(nullptr);
  node->edited = false;
  return 1;
}

void undo_all_node(TreeWindow* window, Node* node) {
  counting_for(window);
  if (undo_all(node)) screen().repaint(window);
}

void undo_all_tree(TreeWindow* window) {
  counting_for(window);
  if (Node* root = current_tree(window).root) do_with(root, undo_all);
  screen().repaint(window);
}

std::string filter_goal(const TreeWindow* window, const Node* node) {
  const char* tag = node->sem_tag ? node->sem_tag : "";
  // The test is for presence, not for text: with tag a, predicate "check" gives "check(a).", an
  // empty one "(a)." and none at all "a.".
  if (window->predicate) return format("%s(%s).\n", window->predicate->c_str(), tag);
  return format("%s.\n", tag);
}

void filter_node(TreeWindow* window, Node* node) {
  if (!prolog_running()) {
    prompt_at_node(node, PROLOG_NOT_RUNNING, window, false);
    return;
  }
  // Window and node are set before the goal goes out, so that the answer finds its target. The
  // early return above leaves both untouched when no goal is sent.
  prolog.BATCH_TREE_GUI = window;
  prolog.FILTER_NODE = node;
  send_goal(filter_goal(window, node));
}

// ---- "Preferences" ----------------------------------------------------------

void styles(TreeWindow* window, const std::string& name) {
  window->font_name = name;
  screen().use_font(window);
  screen().repaint(window);
}

int font_scale_of(const std::string& entry) {
  if (entry == "small") return SCALE_SMALL;
  if (entry == "medium") return SCALE_MEDIUM;
  if (entry == "large") return SCALE_LARGE;
  return SCALE_DEFAULT;
}

void sizes(TreeWindow* window, const std::string& entry) {
  // use_font is given the window alone, so the scale has to be stored there first.
  use_font_scale(window, font_scale_of(entry));
  screen().use_font(window);
  screen().repaint(window);
}

void controls(TreeWindow* window) {
  screen().hide_frame(window, FrameKind::SIZE_CONTROLLER);
  screen().show_frame(window, FrameKind::SIZE_CONTROLLER, FramePlace::AT_MENU);
}

void show_punc(TreeWindow* window, const std::string& entry) {
  window->punctuation_shown = entry == "show it";
  screen().repaint(window);
}

}  // namespace arbora
