/*
 * Turns the semantic tags of a selected subtree into one formula by mutual recursion: expand_expr
 * copies a tag and hands each daughter reference to expand_dtr_expr, which comes back to
 * expand_expr for that daughter's own tag. Both append to one shared string, and a false result
 * stops every level above. The menu commands climb to subtree_top first, then send, show or store
 * the result. Storing is switched on through prolog.SWAP_FLAG, not through a parameter.
 */
#include "core/subtrees.h"

#include <climits>

#include "core/decndef.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/screen.h"
#include "core/showtrees.h"
#include "core/state.h"

namespace arbora {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The expansion fails at `node`: BATCH ends, and the window says why.
bool fail_at(Node* node, TreeWindow* window, const std::string& text) {
  prolog.BATCH = 0;
  if (window) prompt_at_node(node, text, window, false);
  return false;
}

}  // namespace

std::string no_daughter_notice(int k) {
  return format("\"%c%d\": non-existent daughter.", 'd', k);
}

bool expand_expr(std::string& out, Node* node, TreeWindow* window) {
  if (!node->sem_tag) return fail_at(node, window, NEEDS_ANNOTATION);
  // The string may already hold the callers' text, so this marks where the node's own part begins;
  // only that part is measured and stored below.
  const std::size_t start = out.size();
  for (const char* p = node->sem_tag; *p;) {
    if (p[0] == 'd' && is_digit(p[1])) {
      long long k = 0;
      // Capping at INT_MAX keeps a long run of digits from overflowing; leading zeros vanish, so
      // "d01" gives 1.
      for (++p; is_digit(*p); ++p) k = std::min<long long>(k * 10 + (*p - '0'), INT_MAX);
      if (!expand_dtr_expr(out, static_cast<int>(k), node, window)) return false;
    } else {
      out += *p++;
    }
  }
  // Daughters referred to have stored their tags by now, so a failure here leaves theirs changed
  // and this one untouched.
  if (prolog.SWAP_FLAG) {
    const std::size_t length = out.size() - start;
    if (length > MAXSEM - 1)
      return fail_at(node, window,
                     format("Expanding gives a semantic tag of %zu characters;\nat most %d are "
                            "allowed, so this tag stays as it is.",
                            length, MAXSEM - 1));
    new_label(node, out.c_str() + start, nullptr);
  }
  return true;
}

bool expand_dtr_expr(std::string& out, int k, Node* node, TreeWindow* window) {
  if (k == 0) return fail_at(node, window, ZERO_DAUGHTER);
  Node* daughter = node->first_dtr;
  for (int i = 1; daughter && i < k; ++i) daughter = daughter->next_sister;
  if (!daughter) return fail_at(node, window, no_daughter_notice(k));
  if (window && !window->punctuation_shown && punctuation(daughter->syn_tag)) {
    window->punctuation_shown = true;
    screen().repaint(window);
  }
  if (!daughter->selected && !prolog.BATCH) {
    // The capital keeps a stored "D2" from being read as a reference when the tag is expanded
    // again.
    out += format("D%d", k);
    return true;
  }
  return expand_expr(out, daughter, window);
}

Node* subtree_top(Node* node) {
  while (node->parent && node->parent->selected) node = node->parent;
  return node;
}

std::string evaluation_goal(const TreeWindow* window, const std::string& expansion) {
  if (window->predicate && !window->predicate->empty())
    return format("%s(%s).\n", window->predicate->c_str(), expansion.c_str());
  return expansion + ".\n";
}

void evaluate(TreeWindow* window, Node* node) {
  Node* top = subtree_top(node);
  std::string expansion;
  if (!expand_expr(expansion, top, window)) return;
  // Checked after expanding, so a faulty tag is reported even while a query is pending.
  if (prolog.query.label == PENDING_LABEL) {
    prolog_busy_notice(window, top, EVALUATE_BUSY);
    return;
  }
  if (!send_goal(evaluation_goal(window, expansion)))
    prompt_at_node(top, PROLOG_NOT_RUNNING, window, false);
}

void show_expansion(TreeWindow* window, Node* node) {
  Node* top = subtree_top(node);
  std::string expansion;
  if (expand_expr(expansion, top, window)) prompt_at_node(top, expansion + ".\n\n", window, true);
}

void make_expansions(TreeWindow* window, Node* node) {
  Node* top = subtree_top(node);
  state.TREE_CHECKED = current_tree(window).checked;
  std::string expansion;
  prolog.SWAP_FLAG = 1;
  expand_expr(expansion, top, window);
  // Cleared even after a failed expansion; left at 1, a later show_expansion would overwrite tags.
  prolog.SWAP_FLAG = 0;
  screen().repaint(window);
}

void set_predicate(TreeWindow* window) {
  screen().hide_frame(window, FrameKind::PRED_REQUESTOR);
  screen().show_frame(window, FrameKind::PRED_REQUESTOR, FramePlace::AT_MENU);
}

void set_pred(TreeWindow* window, const std::string& text) {
  screen().hide_frame(window, FrameKind::PRED_REQUESTOR);
  if (text.empty())
    window->predicate.reset();
  else
    window->predicate = text;
  std::string foot = "Evaluation predicate: " + (window->predicate ? *window->predicate : "none");
  // The fixed text takes 22 characters, leaving 41 for the predicate.
  screen().show_foot(window, foot.substr(0, 63));
}

}  // namespace arbora
