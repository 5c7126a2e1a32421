// Expansion of semantic tags, and the entries of a tree window's "Subtrees"
// menu that use it: "Evaluate subtree", "Show expanded annotation", "Expand
// annotations" and "Evaluation predicate".
//
// A semantic tag is a formula that may refer to the meanings of the node's
// daughters: "d" followed by digits (anywhere, also inside a word: bird1
// refers to daughter 1) stands for daughter number N, counted from 1 in
// order, punctuation daughters included. Expanding a node's tag replaces
// every reference, recursively, by the expansion of that daughter's tag, so
// the expansion of a subtree's top node is one closed formula. A daughter
// that is not selected is left out, outside a batch run, as "D" and its
// number (a Prolog variable in a goal); during a batch run (prolog.BATCH,
// pipe.h) every daughter is expanded. While prolog.SWAP_FLAG is 1 every
// expanded node takes its own expansion as its semantic tag.
//
// The menu's commands start from the top of the selection around the node
// the menu was opened on: from that node up as long as the parent is
// selected.
#pragma once

#include <string>

#include "core/views.h"

namespace arbora {

// The notices of a failed expansion.
inline constexpr const char* NEEDS_ANNOTATION = "This node requires an annotation";
inline constexpr const char* ZERO_DAUGHTER = "0 is not a daughter number";
// "\"d%d\": non-existent daughter." for daughter k.
std::string no_daughter_notice(int k);

// Appends the expansion of `node`'s tag to `out`. On an error (a node without
// a tag, daughter 0, a daughter that does not exist, or, while storing, an
// expansion longer than a semantic tag may be) it clears BATCH, shows the
// notice at the node in `window` and returns false; what was appended before
// the error stays. Without a window nothing is shown (the Info-format export
// writes its own line instead). A reference to a punctuation daughter shows
// the window's punctuation when it was hidden, so the user sees the numbering
// used.
bool expand_expr(std::string& out, Node* node, TreeWindow* window);

// Appends the expansion of daughter `k` of `node` (whose tag holds the
// reference): "D" and k for a daughter left out, else its expand_expr.
bool expand_dtr_expr(std::string& out, int k, Node* node, TreeWindow* window);

// The top of the selection around `node`.
Node* subtree_top(Node* node);

// The goal "Evaluate subtree" sends: "%s(%s).\n" with the window's predicate
// and the expansion, or "%s.\n" with the expansion when the window has no
// predicate or an empty one.
std::string evaluation_goal(const TreeWindow* window, const std::string& expansion);

// The notice of "Evaluate subtree" while the interpreter is busy.
inline constexpr const char* EVALUATE_BUSY = "Cannot evaluate this subtree, prolog is busy";

// "Evaluate subtree": expands the subtree and sends its goal. While the
// query field is pending, asks instead ("I Know", "Please try to fix that";
// the latter sends "true.\n" when the field is still not idle).
void evaluate(TreeWindow* window, Node* node);

// "Show expanded annotation": the expansion, ".\n\n", in a notice at the top.
void show_expansion(TreeWindow* window, Node* node);

// "Expand annotations": every node expanded stores its own expansion as its
// semantic tag; then the window is repainted.
void make_expansions(TreeWindow* window, Node* node);

// "Evaluation predicate": opens the window's predicate frame, where the menu
// was opened, showing the current predicate.
void set_predicate(TreeWindow* window);

// The predicate frame's "Ok" (or Return) with the typed text: an empty text
// leaves the window without a predicate. The footer then reads "Evaluation
// predicate: " and the predicate or "none", cut to 63 characters.
void set_pred(TreeWindow* window, const std::string& text);

}  // namespace arbora
