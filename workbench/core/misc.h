// Shared helpers of the workbench: tree walks, allocation with a fatal check,
// the fatal error exit, file opening, substring matching and replacement, and
// the two label-changing entry points new_label and change_cat.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tree.h"

namespace arbora {

struct TreeWindow;

// ---- Fatal exit -------------------------------------------------------------

// Writes "\nerror: TEXT\n" on standard error and ends the process with status 1.
// The only fatal exit for bad input: corpus and word-graph format errors, table
// faults and tag sizes end here.
[[noreturn]] void error(const std::string& text);

// Ends the process with status 1 after a message that was already written.
[[noreturn]] void fatal_exit(const std::string& message);

// A hook that runs instead of ending the process; it must not return (tests
// install one that throws FatalError). It receives the message text.
using FatalHook = void (*)(const std::string& message);
FatalHook set_fatal_hook(FatalHook hook);  // returns the previous hook

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- Allocation (failure is fatal) ------------------------------------------

char* newstring(const char* s);                       // malloc'ed copy; free() it
char* renewstring(char* old, const char* s);          // resizes old to hold s, copies s
void* newarray(std::size_t count, std::size_t size);  // zero-filled; free() it

// Opens a file for the word-graph reader. A directory ends the process with
// "\nCannot open NAME; is a directory"; a file that cannot be examined (when
// reading) or opened ends it with the system's message for NAME.
std::FILE* openfile(const char* name, const char* mode);

// ---- Tree walks --------------------------------------------------------------

// Applies f to node, to every node below it and to every following sister of
// node with everything below those: first the walk from first_dtr, then the
// walk from next_sister, then f(node). On a root it visits the whole tree, each
// node after all its descendants and after its following sisters. Returns
// f(node). f may free the node it is given.
template <class F>
int do_with(Node* node, F&& f);

// Applies f to node and its following sisters, last sister first.
template <class F>
int do_with_sisters(Node* node, F&& f);

int dtr_nr(const Node* node);         // 1-based position among the sisters; 0 for a root
int nr_of_sisters(const Node* node);  // daughters of node's mother; 0 for a root

// The sisters that dtr_nr and nr_of_sisters have stepped over so far. Each
// call walks the sister list, so a walk over many sisters that calls them per
// node is quadratic; tests read this to show that a walk is not.
extern unsigned long sister_steps;

// Tests one tag: a null key matches anything; a null label matches no key; with
// `complete` the key must be the label's very string (the table's string),
// otherwise it must occur somewhere inside the label.
bool match(const char* key, const char* label, bool complete);
bool substr(const char* key, std::size_t key_length, const char* label, std::size_t label_length);

// Searches in pre-order from node (its subtree, then its following sisters) for a
// node whose tags match keys[0] (syntactic), keys[1] (semantic) and keys[2]
// (lexical). While *start is non-null the search skips nodes until it reaches
// *start, which it clears and passes over as well. Returns the node or null.
Node* is_in_tree(const char* const keys[3], Node* node, Node** start, bool complete);

// Replaces every occurrence of `old_text` (left to right, not overlapping) by
// `new_text`, or removes it when new_text is null. An empty old_text changes
// nothing.
std::string sub_string_replace(const char* text, const char* old_text, const char* new_text);

// ---- Label changes -----------------------------------------------------------

// Sets a node's semantic tag (null or empty clears it), keeping the statistics
// exact and the node's undo slots, and repaints `window` when given. A tag of
// more than MAXSEM - 1 characters ends the program.
void new_label(Node* node, const char* sem, TreeWindow* window);

// Sets a node's syntactic tag (null or empty changes nothing); likewise with
// MAXSYN.
void change_cat(Node* node, const char* syn, TreeWindow* window);

// Gives back the undo references of a node and clears its undo state (after
// the corpus was saved). Returns 1, for do_with.
int reset(Node* node);

// ---- Window helpers -----------------------------------------------------------

// Makes tree `index` the window's current tree and shows it (Screen::show_tree).
void show_nr(int index, TreeWindow* window);

// Shows a notice with `text` and the single button "Ok" in the window (the main
// frame when null); it beeps unless `quiet`.
void prompt(TreeWindow* window, const std::string& text, bool quiet);

// ---- Implementation of the walks --------------------------------------------

namespace detail {
// The node and its following sisters, in order.
class SisterList {
 public:
  explicit SisterList(Node* first) {
    for (Node* n = first; n; n = n->next_sister) {
      if (size_ < kSmall)
        small_[size_] = n;
      else
        big_.push_back(n);
      ++size_;
    }
  }
  std::size_t size() const { return size_; }
  Node* operator[](std::size_t i) const { return i < kSmall ? small_[i] : big_[i - kSmall]; }

 private:
  static constexpr std::size_t kSmall = 16;
  Node* small_[kSmall];
  std::vector<Node*> big_;
  std::size_t size_ = 0;
};
}  // namespace detail

// Sisters are handled in a loop and daughters by recursion, so the stack grows
// with the depth of a tree, not with its width.
template <class F>
int do_with(Node* node, F&& f) {
  detail::SisterList list(node);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->first_dtr) do_with(list[i]->first_dtr, f);
  int result = 0;
  for (std::size_t i = list.size(); i-- > 0;) result = f(list[i]);
  return result;
}

template <class F>
int do_with_sisters(Node* node, F&& f) {
  detail::SisterList list(node);
  int result = 0;
  for (std::size_t i = list.size(); i-- > 0;) result = f(list[i]);
  return result;
}

}  // namespace arbora
