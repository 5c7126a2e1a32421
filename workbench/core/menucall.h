// The entries of a tree window's "Semantic Tag" menu (on a node that is not
// selected) and "Preferences" menu (on the empty canvas).
//
// "Semantic Tag" edits, chooses, copies, clears, undoes and filters the
// semantic tag of the node the menu was opened on; every change goes through
// new_label, which keeps the statistics exact and the node's undo slots.
// "Preferences" sets the window's font, font scale (with its stored set of
// tree sizes), tree sizes and the display of punctuation.
//
// The node a handler works on is window->tag_menu_node, set when the menu was
// opened (events.h). Frames and fonts are shown through the screen.
#pragma once

#include <string>

#include "core/views.h"

namespace arbora {

// "edit": opens the tag editor on the node, with its semantic tag as text and
// its syntactic tag as title, where the menu was opened.
void edit_node(TreeWindow* window, Node* node);

// "select": opens the lexical selector with the annotations seen with the
// node's word when the menu was opened on the word and there are any, else
// the category selector with those seen with its syntactic tag; with none at
// all, the notice "This category has no annotations to select".
void tag_select(TreeWindow* window, Node* node);

// Fill a selector's rows for the node hung on it: the semantic tags linked in
// checked trees with its syntactic entry (or with its word), most frequent
// first, "(unlabeled)" for the missing tag. Return the number of rows.
int add_entries(Selector& selector);
int add_lex_entries(Selector& selector);

// The footer text while a copy request is pending.
inline constexpr const char* COPY_FOOTER =
    "Click on the node whose annotation \x1b\n\t\t\t\t\tyou want to copy to this node.";

// "copy": the node becomes the target of a new copy request (COPY_TO,
// events.h); the next click on a node names the source.
void copy_node(TreeWindow* window, Node* node);

// "clear", "this node" and "this tree".
void clear_node(TreeWindow* window, Node* node);
void clear_tree(TreeWindow* window);
// Removes the node's semantic tag, when it has one; returns 1 (for do_with).
int clear(Node* node);

// "undo last edit": back to the tag before the last edit (twice: forward again).
void undo_node(TreeWindow* window, Node* node);
// Undoes every edit of one node since reading or saving, one modification
// less; returns 1 when the node was edited, else 0.
int undo_all(Node* node);
// "undo all edits", "on this node" and "on this tree".
void undo_all_node(TreeWindow* window, Node* node);
void undo_all_tree(TreeWindow* window);

// The goal "filter" sends: "%s(%s).\n" with the window's predicate (also an
// empty one) and the node's semantic tag, or "%s.\n" when the window has no
// predicate.
std::string filter_goal(const TreeWindow* window, const Node* node);
// "filter": sends the goal; the interpreter's next message becomes the node's
// semantic tag. Without a running interpreter it says so and changes nothing.
void filter_node(TreeWindow* window, Node* node);

// "font-style": the entry's text becomes the window's font name.
void styles(TreeWindow* window, const std::string& name);
// "font-size": "small", "medium", "default" or "large" becomes the window's
// font scale, with that scale's stored tree sizes and label gap.
void sizes(TreeWindow* window, const std::string& entry);
// The font scale of a "font-size" entry (the default scale for any other text).
int font_scale_of(const std::string& entry);
// "tree-size": opens "Tree Size Controls" with the current sizes.
void controls(TreeWindow* window);
// "punctuation": shown for "show it", hidden for any other entry.
void show_punc(TreeWindow* window, const std::string& entry);

}  // namespace arbora
