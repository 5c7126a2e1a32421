// The syntax editor: the structure of a tree changed as text. "edit syntax" in
// the "Subtrees" menu opens, on a selected subtree, the window's "Syntax
// Editor" with the subtree in the corpus notation; its "Ok" checks the text
// line by line, reads it with the corpus reader and puts it in place of the old
// subtree, keeping the statistics exact. On a node whose first daughter is not
// selected, or on a leaf, the same entry opens the syntactic tag editor of
// that node alone.
//
// Editor text: one node per line, indented by four blanks per level below the
// subtree's top. A node with daughters is "(" TAG ["|" SEM], its daughters,
// and ")" right after the last daughter; a leaf is TAG ["|" SEM] ["/" WORD].
// The text begins with a newline, so that the top stands on line 2:
//
//   (S|s
//       (NP
//           DET/the
//           N/man)
//       VP/walks)
//
// Checking and reading go through a temporary file, created exclusively in
// the current directory from the template ".XXXXXX" (mkstemp), never reused,
// and removed in every case. The checks accept exactly what the corpus reader
// reads into a well-formed subtree, so that reading never ends the workbench:
// besides the brackets and the notation they refuse labels longer than a tag
// may be, a word on a node with daughters, nesting deeper than the reader
// allows, and text after the end of the tree (the reader would drop it).
//
// While a window's syntax editor holds a subtree, the tree's in_editor flag is
// set and every window showing that tree refuses clicks (tree_disabled,
// events.h). A replacement gives back the undo references of the replaced
// nodes, makes every pointer of the workbench into the old subtree (menus,
// frames, a pending copy, the Prolog link) forget it, unchecks the tree and
// counts as one unsaved modification.
#pragma once

#include <string>

#include "core/tree.h"

namespace arbora {

class CorpusInput;
struct TreeWindow;

// "edit syntax" on `node` of the window's tree: the syntactic tag editor when
// the node is a leaf that is not a root or its first daughter is not
// selected; otherwise the syntax editor, if all_precautions_taken allows.
void edit_syntax(TreeWindow* window, Node* node);

// The syntactic tag editor's "Ok" (or Return) with the typed text: sets the
// syntactic tag of the node it was opened for. An empty text or the current
// tag changes nothing; "|", "/", a tag the saved corpus could not give back
// and a tag of more than MAXSYN - 1 characters are refused with a notice.
void syn_tag(TreeWindow* window, const std::string& text);

// True when the subtree of `node` may go into the window's syntax editor.
// Forgets a single filter waiting for a node of the subtree; refuses, after
// telling the annotator at the node and bringing the frame up, while a
// syntactic or semantic tag editor or an annotation selector of any window is
// shown on a node of the subtree. On success the tree the editor held before
// is released, and the window's tree is marked in_editor.
bool all_precautions_taken(Node* node, TreeWindow* window);

// True when `node` is `top` or lies below it.
bool is_in_scope(const Node* top, const Node* node);

// Appends the editor text of `node`'s subtree (not its sisters) at `depth`.
void write_tree_to_editor(const Node* node, std::string& text, int depth);

// The syntax editor's "Ok" with the edited text: checks it and replaces the
// subtree, or shows the first error in the editor's notice and changes
// nothing. Does nothing while the editor holds no tree.
void read_editor(TreeWindow* window, const std::string& text);

// The syntax editor's "Help" and "Cancel".
void edit_help(TreeWindow* window);
void cancel_editor(TreeWindow* window);

// A window is closing: the tree its syntax editor holds is released.
void release_editor(TreeWindow* window);

// The checks, each giving "" when the text is correct, else the message.
// The bracket check reads to the end; the syntax check reads from the current
// position, a subtree whose nodes may nest `levels` deep.
std::string check_tree_in_editor(CorpusInput& file);
std::string check_readtree(CorpusInput& file, int levels);

// Puts `new_top` (a tree of its own, its statistics entered) in place of `old`
// in tree `tree`, with the statistics kept exact, and frees the old subtree.
// TREE_CHECKED must be 0 (the tree unchecked).
void delete_and_attach(Node* old, Node* new_top, int tree);

// Gives back the uses of a node that is going away (its undo references and
// its three tags) and frees it. Returns 1, for do_with.
int delete_node(Node* node);

// The texts the editor shows.
inline constexpr const char* TEMPFILE_ERROR =
    "Error:\nCouldn't create temporary file.\nMake sure current directory is open for writing.";
inline constexpr const char* WINDOW_ACTIVE = "A window is active on this node;\nClose it first.";
inline constexpr const char* EDITOR_HELP =
    "M is Meta, C is Control, S is shift\n\ncut = M-x\npaste = M-v\n-\ngo line down = C-n\ngo "
    "line up = C-p\ngo word forward = C-/\ngo right = right\ngo left = left\npagedown = "
    "pgdown\npageup = pgup\n-\ndelete char backward = del,backspace\ndelete char forward = "
    "S-del,S-backspace\ndelete line backward = C-u\ndelete line forward = C-U\ndelete word "
    "backward = C-w\ndelete word forward = C-W\n-\nagain = M-a\nundo = M-u";

}  // namespace arbora
