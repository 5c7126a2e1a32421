// The input of a tree canvas: what the mouse buttons and keys do, which node
// and which part of it a click hits, the selection of subtrees, completing a
// pending copy of an annotation, the four information windows, the tag
// editor's action and the keys of the two annotation selectors.
//
// The window layer turns its mouse and key events into CanvasEvent and hands
// them to events(); menus, frames and notices go back through the screen
// (screen.h). Node positions are those of the last layout, so every handler
// that looks at them makes sure its window was laid out last.
#pragma once

#include <optional>
#include <string>

#include "core/screen.h"
#include "core/tree.h"
#include "core/views.h"

namespace arbora {

struct TreeWindow;

enum MouseButton : int { LEFT_BUTTON = 1, MIDDLE_BUTTON = 2, RIGHT_BUTTON = 3 };

// Key codes: a character key by its character code (Control-C is 3), the
// cursor and page keys by the right-hand keypad keys they stand for.
enum KeyCode : int {
  KEY_CONTROL_C = 3,
  KEY_RETURN = 13,
  KEY_ESCAPE = 27,
  KEY_R8_UP = 0x1008,
  KEY_R9_PAGE_UP = 0x1009,
  KEY_R10_LEFT = 0x100a,
  KEY_R12_RIGHT = 0x100c,
  KEY_R14_DOWN = 0x100e,
  KEY_R15_PAGE_DOWN = 0x100f,
};

// A mouse button or key going down (or, with `release`, up) on a canvas.
struct CanvasEvent {
  enum Type { BUTTON, KEY };
  Type type = BUTTON;
  bool release = false;
  int button = 0;        // MouseButton
  Point at;              // pointer position in the drawing
  bool control = false;  // the Control key is held
  int key = 0;           // KeyCode
};

// A pending copy of an annotation ("copy" in the "Semantic Tag" menu): the
// node that receives it, the index of its tree and the window where it was
// asked for. Process-wide: the next click on a node in any tree window
// completes or abandons it.
struct CopyRequest {
  Node* target = nullptr;
  int tree = 0;
  TreeWindow* window = nullptr;
};
extern std::optional<CopyRequest> COPY_TO;

// A tree window is closing: a copy request made in it ends.
void cancel_copy_to(TreeWindow* window);

// The canvas's event handler.
void events(TreeWindow* window, const CanvasEvent& event);

// The node under the pointer, or null; records the part of it that was hit
// (SEM, LEX, NONTERM or TERM) in window->hit_kind.
Node* nodefind(TreeWindow* window, Point at);

// The hit test on tree `tree` laid out for the window, h being the font
// height: the node whose label (syntactic or semantic line, or its lexical
// item on the line below) spans x on the line at y, and its kind in *kind.
Node* find(int tree, int x, int y, int h, int* kind, TreeWindow* window);

// Search modes of searchpos: a node's label span, or its lexical item's.
enum SearchMode : int { SEARCH_LABEL = 0, SEARCH_LEXICAL = 1 };

// The rightmost node at `level` below (and following) `node`, which stands at
// `depth`, whose span in `mode` contains x. A span runs from its left edge L
// to 2 * x - L, symmetric about the node's centre. Daughters that the layout
// hides (punctuation) are not searched.
Node* searchpos(int mode, int x, int depth, int level, Node* node, const TreeWindow* window);

// Left click on a node: the selection cycles through the node, the node with
// its subtree and nothing (or the sisters' subtrees, under a selected
// mother); then a repaint.
void select_down(Node* node, TreeWindow* window);
int do_select(Node* node);    // sets `selected`; returns 1 (for do_with)
int do_unselect(Node* node);  // clears it; returns 1

// A click on `source` while a copy is pending: asks, and copies the
// source's annotation to the request's node.
void copy_to(Node* source, TreeWindow* window);
// A click beside every node while a copy is pending.
void missed(TreeWindow* window);

// Middle button: the information window of the part of the node that was
// hit, or with Control held its parent contexts. Long texts are shown a page
// at a time with "More..".
void displayinf(TreeWindow* window, Node* node, const CanvasEvent& event);

// One page of a long information text, at the pointer: returns 1 for
// "More.." and 0 for "Ok". `node`, when given, is the node the information is about: the window keeps
// it in view and marked while the page is shown, and places the page beside it.
int more_info(const std::string& text, TreeWindow* window, Point at,
              const Node* node = nullptr);

// The arrow keys: moves the view 16 pixels, within the drawing.
void adjust_view(int key, TreeWindow* window);

// True, after telling the annotator, when a syntax editor is open on the
// window's tree.
bool tree_disabled(TreeWindow* window);

// The tag editor's "Ok" (or Return) with the typed text: sets the semantic
// tag of the node the editor was opened for; an empty text removes it. A text
// with START_LEX_TAG, or one that the saved corpus could not give back
// (readable_label), is refused with a notice.
void set_tag(TreeWindow* window, const std::string& text);

// A key (press or release) on one of the two annotation selectors
// (CATEGORY_SELECTOR or LEXICAL_SELECTOR): Return chooses, Escape hides, Up
// or "8" and Down or "2" move the selected row.
void selector_background(TreeWindow* window, FrameKind selector, int key);

// The selector record of a selector frame.
Selector& selector_of(TreeWindow* window, FrameKind selector);

}  // namespace arbora
