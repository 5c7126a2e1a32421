/*
 * Helpers that the rest of the program leans on. Failures run through error or directly into
 * fatal_exit, which either hands over to a hook or ends the process, so callers need not test for
 * a failed allocation or open. Undo tags live outside the nodes, in a table keyed by node address,
 * and has_undo must agree with that table whenever a node is set, cleared or freed. Label changes
 * check the length first, then leave the statistics to the store and repaint if a window is given.
 */
#include "core/misc.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "SafeFile.h"
#include "core/decndef.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/store.h"
#include "core/views.h"

namespace arbora {

namespace {
// Null means that a fatal error really ends the process.
FatalHook fatal_hook = nullptr;

[[noreturn]] void out_of_memory(const char* what) {
  // If errno was left at 0, the message falls back to the text for lack of memory.
  error(std::string(what) + ": " + std::strerror(errno ? errno : ENOMEM));
}
}  // namespace

// ---- Fatal exit -------------------------------------------------------------

FatalHook set_fatal_hook(FatalHook hook) {
  FatalHook previous = fatal_hook;
  fatal_hook = hook;
  return previous;
}

void fatal_exit(const std::string& message) {
  // Flushed before the hook, since a hook that throws never reaches exit, which would otherwise do
  // it.
  std::fflush(stdout);
  if (fatal_hook) fatal_hook(message);
  fileio::SafeFile::discard_all();  // exit runs no destructors: no temporary file stays
  std::exit(1);
}

void error(const std::string& text) {
  std::fprintf(stderr, "\nerror: %s\n", text.c_str());
  fatal_exit(text);
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The first vsnprintf uses up args, so the second pass needs its own copy.
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  // A formatting failure gives a negative length and so an empty result. For "%s.\n" with "a" the
  // length is 3, and the second call is told 4 to make room for the closing zero byte.
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  va_end(again);
  return out;
}

// ---- Allocation -------------------------------------------------------------

char* newstring(const char* s) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(s) + 1));
  if (!copy) out_of_memory("Malloc error in newstring()");
  return std::strcpy(copy, s);
}

char* renewstring(char* old, const char* s) {
  // realloc may move or release the old block, so s must not point into it, and the caller must
  // use the returned pointer from then on. A null old works like a fresh allocation.
  char* copy = static_cast<char*>(std::realloc(old, std::strlen(s) + 1));
  if (!copy) out_of_memory("Realloc error in renewstring()");
  return std::strcpy(copy, s);
}

void* newarray(std::size_t count, std::size_t size) {
  // calloc may return null for a size of zero, which would look like a failure; asking for at
  // least one byte avoids that.
  void* p = std::calloc(count ? count : 1, size ? size : 1);
  if (!p) out_of_memory("Calloc error in newarray()");
  return p;
}

std::FILE* openfile(const char* name, const char* mode) {
  struct stat st;
  if (stat(name, &st) == 0) {
    // Tested separately because fopen can succeed on a directory in read mode, and the failure
    // would then show up later, while reading.
    if (S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "\nCannot open %s; is a directory", name);
      fatal_exit(format("Cannot open %s; is a directory", name));
    }
  } else if (mode[0] == 'r') {
    int e = errno;  // perror may change errno
    std::perror(name);
    fatal_exit(format("%s: %s", name, std::strerror(e)));
  }
  std::FILE* f = std::fopen(name, mode);
  if (!f) {
    int e = errno;
    std::perror(name);
    fatal_exit(format("%s: %s", name, std::strerror(e)));
  }
  return f;
}

// ---- Nodes ------------------------------------------------------------------

void node_init(Node* node) {
  // The table entry has to go before the node is overwritten: that resets has_undo, and the entry
  // would stay behind under this address.
  if (node->has_undo) state.undo.erase({node});
  *node = Node{};
}

Node* new_node() {
  return state.nodes.alloc();
}

void free_node(Node* node) {
  // The address can be given to a new node later, which must not inherit these undo tags.
  if (node->has_undo) state.undo.erase({node});
  state.nodes.free(node);
}

namespace {
const UndoSlots* undo_slots(const Node* node) {
  // The flag spares the table lookup for nodes without undo tags.
  return node->has_undo ? state.undo.find({node}) : nullptr;
}

// Sets one slot; a node whose slots are both empty leaves the table.
void set_undo(Node* node, const char* UndoSlots::*slot, const char* tag) {
  UndoSlots* slots = node->has_undo ? state.undo.find({node}) : nullptr;
  if (!slots) {
    // Emptying a slot of a node without an entry leaves the table alone, so no entry with two null
    // tags is created.
    if (!tag) return;
    slots = &state.undo.insert({node}, UndoSlots{});
    node->has_undo = true;
  }
  slots->*slot = tag;
  // Keeps the flag and the table in step: has_undo is set exactly while an entry exists. The slots
  // pointer is dead after the erase.
  if (!slots->prev_sem_tag && !slots->orig_sem_tag) {
    state.undo.erase({node});
    node->has_undo = false;
  }
}
}  // namespace

const char* Node::prev_sem_tag() const {
  const UndoSlots* slots = undo_slots(this);
  return slots ? slots->prev_sem_tag : nullptr;
}

const char* Node::orig_sem_tag() const {
  const UndoSlots* slots = undo_slots(this);
  return slots ? slots->orig_sem_tag : nullptr;
}

void Node::set_prev_sem_tag(const char* tag) {
  set_undo(this, &UndoSlots::prev_sem_tag, tag);
}

void Node::set_orig_sem_tag(const char* tag) {
  set_undo(this, &UndoSlots::orig_sem_tag, tag);
}

void free_tree(Node* node) {
  if (node)
    do_with(node, [](Node* n) {
      free_node(n);
      return 1;
    });
}

// ---- Walks and matching -----------------------------------------------------

unsigned long sister_steps = 0;

int dtr_nr(const Node* node) {
  if (!node->parent) return 0;
  // Starts at 1 and adds one per sister passed: for the third daughter two are passed, giving 3.
  int nr = 1;
  for (const Node* n = node->parent->first_dtr; n && n != node; n = n->next_sister) ++nr;
  sister_steps += static_cast<unsigned>(nr);
  return nr;
}

int nr_of_sisters(const Node* node) {
  if (!node->parent) return 0;
  int nr = 0;
  for (const Node* n = node->parent->first_dtr; n; n = n->next_sister) ++nr;
  sister_steps += static_cast<unsigned>(nr);
  return nr;
}

bool substr(const char* key, std::size_t key_length, const char* label, std::size_t label_length) {
  if (key_length > label_length) return false;
  return std::string_view(label, label_length).find(std::string_view(key, key_length)) !=
         std::string_view::npos;
}

bool match(const char* key, const char* label, bool complete) {
  // This test comes first, so a null key also matches a node that lacks the tag.
  if (!key) return true;
  if (!label) return false;
  if (complete) return key == label;
  return substr(key, std::strlen(key), label, std::strlen(label));
}

Node* is_in_tree(const char* const keys[3], Node* node, Node** start, bool complete) {
  for (Node* n = node; n; n = n->next_sister) {
    if (*start) {
      // All levels of the recursion share *start, so clearing it here switches the whole search
      // from skipping to matching. The next candidate is this node's first daughter. If *start is
      // never met, the result is null and *start stays set.
      if (*start == n) *start = nullptr;
    } else if (match(keys[1], n->sem_tag, complete) && match(keys[2], n->lex_item, complete) &&
               match(keys[0], n->syn_tag, complete)) {
      return n;
    }
    // Daughters are visited while skipping as well, because *start may lie below.
    if (n->first_dtr)
      if (Node* found = is_in_tree(keys, n->first_dtr, start, complete)) return found;
  }
  return nullptr;
}

std::string sub_string_replace(const char* text, const char* old_text, const char* new_text) {
  std::string_view in(text);
  std::string_view old(old_text);
  // An empty text is found at each position without moving on, so the loop below would never end.
  if (old.empty()) return std::string(in);
  std::string out;
  out.reserve(in.size());
  std::size_t pos = 0;
  // Continues behind the hit in the input and never looks at inserted text: "aaa" with "aa"
  // replaced by "b" gives "ba".
  for (std::size_t hit; (hit = in.find(old, pos)) != std::string_view::npos;
       pos = hit + old.size()) {
    out.append(in, pos, hit - pos);
    if (new_text) out.append(new_text);
  }
  out.append(in, pos);
  return out;
}

// ---- Label changes ----------------------------------------------------------

void new_label(Node* node, const char* sem, TreeWindow* window) {
  // Checked before store_change, so a tag that is too long leaves node and statistics as they
  // were, which matters when the hook throws.
  if (sem && std::strlen(sem) > MAXSEM - 1) error("MAXSEM as defined in decndef.h too low!");
  store_change(node, sem);
  if (window) screen().repaint(window);
}

void change_cat(Node* node, const char* syn, TreeWindow* window) {
  if (syn && std::strlen(syn) > MAXSYN - 1) error("MAXSYN as defined in decndef.h too low!");
  do_cat_change(node, syn);
  if (window) screen().repaint(window);
}

int reset(Node* node) {
  handle_undo(node->prev_sem_tag(), nullptr);
  // The flag decides, not the pointer: an edited node that began untagged has a null original tag.
  // Both references are given back before the slots are emptied. The current tag and
  // state.MODIFIED are not touched here.
  if (node->edited) handle_undo(node->orig_sem_tag(), nullptr);
  node->set_prev_sem_tag(nullptr);
  node->set_orig_sem_tag(nullptr);
  node->edited = false;
  return 1;
}

// ---- Window helpers -----------------------------------------------------------

void show_nr(int index, TreeWindow* window) {
  // show_tree gets just the window, so the index is stored first. It is taken as given, without a
  // range check.
  window->current = index;
  screen().show_tree(window);
}

void prompt(TreeWindow* window, const std::string& text, bool quiet) {
  Notice notice;
  notice.window = window;
  notice.text = text;
  notice.beep = !quiet;
  screen().ask(notice);
}

}  // namespace arbora
