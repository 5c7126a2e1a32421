// Tree layout: where every node and label of a tree goes in its window.
//
// The layout is made from scratch for every repaint, with the window's font
// and drawing parameters, and stored in the nodes (x, syn_x, sem_x, lex_x) and
// in the tree's width and height. Because the positions live in the nodes and
// two windows may show the same tree with different fonts and sizes, the
// window laid out last is remembered (the layout owner): positions are valid
// for that window only, and check_active_GUI() lays out again when needed.
//
// Geometry (pixels, x to the right, y down): the baseline of level L is
// 25 + L * vertical distance. A node's semantic tag stands one font height
// plus the label gap below its syntactic tag; its lexical item on the next
// level. Labels are centred on the node's x (halves truncated).
//
// The contours hold, per level, the right edge of the last label placed there
// (rightmost) and the centre of the last node placed there (rightanchor). They
// grow with the depth of the tree, so a tree of any depth is laid out.
#pragma once

#include <string>
#include <vector>

#include "core/tree.h"

namespace arbora {

struct TreeWindow;

// True when the label is exactly ".", "!" or "?": sentence punctuation, which
// the layout can hide and the term writers leave out.
bool punctuation(const char* label);

// Lays out the entry's tree for the window and sets its width and height; the
// window becomes the layout owner. The window's font must be set.
void tree_layout(TreeWindow* window, CorpusTree& entry);

// Lays out one node and its descendants at `level`.
void lo(TreeWindow* window, Node* node, int level);

// Moves node, its following sisters and everything below them `shift` pixels
// right; the contours follow for the last laid-out sister of the list.
void addtodaughters(const TreeWindow* window, Node* node, int shift, int level);

// The window whose layout the node positions hold, or null.
TreeWindow* layout_owner();
// Forgets a window that is going away (when it is the layout owner).
void forget_layout_owner(TreeWindow* window);

// Lays the window's current tree out again unless it was the last laid out.
void check_active_GUI(TreeWindow* window);

// Baseline of the node's level in the window: 25 for the root.
int get_node_y(const Node* node, const TreeWindow* window);

// The contours of the last layout, one entry per level (for tests).
const std::vector<int>& rightmost_contour();
const std::vector<int>& rightanchor_contour();

// Shows a notice with `text` and the single button "Ok" at the node's point,
// after laying the tree out when needed; it beeps unless `quiet`.
void prompt_at_node(const Node* node, const std::string& text, TreeWindow* window, bool quiet);

}  // namespace arbora
