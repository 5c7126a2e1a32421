// What the buttons of the main window and of a tree window decide: quitting
// with a guard against unsaved edits, stepping between trees, checking a tree,
// saving the corpus in place, the "Tree Size Controls" values, the "Ok" and
// "Where?" of the two annotation selectors, and search and replace. The window
// layer calls these from its buttons and shows what they report through the
// screen interface.
#pragma once

#include <array>
#include <string>

#include "core/screen.h"

namespace arbora {

struct Node;
struct TreeWindow;

// The guard of "Quit": true when the workbench may end, that is when there are
// no unsaved edits or the annotator confirms ("Yes").
bool qt();

// "Next", "Previous" and the "Tree #" slider (value v, 1-based): make the
// neighbouring tree, or tree v - 1, the window's tree (show_nr). An index
// outside the corpus changes nothing.
void next(TreeWindow* window);
void previous(TreeWindow* window);
void current_proc(TreeWindow* window, int v);

// "Check:": sets the checked flag of the window's tree and moves all its
// counts into or out of the checked statistics. Not an edit: MODIFIED stays.
void checked(TreeWindow* window, bool value);

// "Save": writes the corpus over state.CORPUS, unless the file on disk is
// newer than the last read or save ("Refuse to save to %s:\nFile on disk is
// newer."); the old file is first copied to CORPUS.bak. On success the
// footer says "%s saved", undo information is dropped, MODIFIED becomes 0 and
// CORPUS_MOD_TIME the current time. The file is replaced only once the whole
// corpus is written (write_corpus_file); a file that cannot be written gives
// "Cannot write to:\n%s" and leaves the corpus file as it was. Returns true on
// success.
bool save(TreeWindow* window);

// The backup name of a corpus file.
std::string backup_name(const std::string& corpus);

// The four sliders of "Tree Size Controls": the free gap between levels, the
// sister distance, the minimum label distance and the line thickness + 1.
using SizeSliders = std::array<int, 4>;

// Slider values for the window's current sizes (opening the frame).
SizeSliders size_sliders(const TreeWindow* window);
// "Apply": stores the sliders as the current scale's set and current sizes.
void set_sizes(TreeWindow* window, const SizeSliders& sliders);
// "Reset": the slider values of the current scale's initial sizes.
SizeSliders reset_sizes(const TreeWindow* window);

// ---- The annotation selectors ----------------------------------------------
// `selector` is CATEGORY_SELECTOR or LEXICAL_SELECTOR; its record is in the
// window (views.h).

// "Ok": hides the selector and makes its selected row the semantic tag of the
// node it was opened for, going back to that node's tree first when the
// window shows another; no row, or "(unlabeled)", removes the tag.
void select_tag(TreeWindow* window, FrameKind selector);

// "Where?": fills the search keys with the node's category (category
// selector) or word (lexical selector) and the selected row (or the first)
// as semantic key, and opens "Search & Replace" at the button.
void where(TreeWindow* window, FrameKind selector);

// ---- Search and replace ------------------------------------------------------
// The keys and settings are window->search, kept in step with the frame.

// The panel's "Search": opens "Search & Replace" at the button.
void search_win(TreeWindow* window);

// The three action buttons, with their codes.
enum SearchAction : int { SEARCH = 114, REPLACE = 115, REPLACE_ALL = 116 };

// Searches the corpus from tree 0 (or the window's tree with "Start here")
// for nodes whose labels match the keys, showing each hit in the window;
// "Replace" and "Replace all" change the semantic or syntactic tag of the
// hits, asking first with "Prompt at replace". With "Complete labels only" a
// key matches only a label that is the table's very string; otherwise any
// label that contains it.
void search_node(TreeWindow* window, SearchAction action);

// The search keys in the order syntactic, semantic, lexical: null for an
// empty field, else the field's text, or with "Complete labels only" the
// string of the statistics entry it names.
struct SearchKeys {
  std::string text[3];
  const char* key[3] = {nullptr, nullptr, nullptr};
};

// Builds the keys from window->search, telling the annotator about labels
// that do not occur and about a search without any key. True when the search
// may go on.
bool init_adresses(SearchKeys& keys, TreeWindow* window);

// True, after telling why, when the "with:" text cannot replace a tag of the
// kind chosen ("Replace ": 0 semantics, 1 syntax).
bool cannot_replace(TreeWindow* window, const std::string& with, int kind);

// The notice refusing a reserved character (START_SEM_TAG or START_LEX_TAG,
// named `name`) in a syntactic tag.
std::string reserved_in_syntactic_tag(char c, const char* name);

// The three questions at a hit; each returns the index of the answer:
// "Found": "Again", "Ok", "Go back"; "Replace?": "Yes", "No" (also typing n),
// "Cancel"; "Search again?": "Yes", "No", "Go back".
int search_prompt(Node* node, TreeWindow* window);
int replace_prompt(Node* node, TreeWindow* window);
int again_prompt(Node* node, TreeWindow* window);

}  // namespace arbora
