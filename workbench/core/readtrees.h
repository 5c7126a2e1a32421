// The corpus reader: reads the workbench's own corpus format into
// state.forest, entering every label into the statistics tables as it goes.
//
// The format (full description in docs/corpus-format.md):
//  - Between trees stands free text: non-graphic characters are skipped, "*"
//    marks the next tree checked, and any other graphic character except "("
//    begins a comment that runs to the end of its line.
//  - A tree begins at the first "(" outside a comment; that parenthesis wraps
//    the root node. Everything after the root node up to the next tree is free
//    text again (the wrapper's ")" starts a comment).
//  - A node is "(" label-part daughters ")" or a bare label-part. The label part
//    is a syntactic tag, optionally followed by "|" and a semantic tag and by
//    "/" and a lexical item, in either order. Daughters are read only after
//    white space: "(S(NP ...))" is an S without daughters.
//  - Syntactic tags end at "(", ")", "/", "|"; lexical items at "(", ")", "|";
//    semantic tags at "/" or at a ")" that closes no "(" of their own; all at a
//    non-graphic character. Bytes above 127 are graphic, so UTF-8 text reads.
//  - A carriage return right before a newline counts as a blank.
//
// Reading is strict: the first format error ends the program through error()
// with a message that names the line.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/decndef.h"
#include "core/store.h"
#include "core/tree.h"

namespace arbora {

// Buffered input of a corpus file (or of a text in memory, for tests), with one
// character of push-back.
class CorpusInput {
 public:
  static constexpr int END = -1;  // end of file

  // Opens a file for reading; null when it cannot be opened (errno is set).
  static std::unique_ptr<CorpusInput> open_file(const char* name);
  static std::unique_ptr<CorpusInput> from_text(std::string text);
  // Reads an open file from where it stands; takes the descriptor over
  // (closes it). Input that cannot seek back (a pipe) is read into memory at
  // once, since rewind() must be able to start it again.
  static std::unique_ptr<CorpusInput> from_descriptor(int fd, std::string name);
  ~CorpusInput();
  CorpusInput(const CorpusInput&) = delete;
  CorpusInput& operator=(const CorpusInput&) = delete;

  // The next character (0..255) or END. A carriage return followed by a newline
  // is given as a blank.
  int get() {
    if (pushed_ != END) {
      int c = pushed_;
      pushed_ = END;
      return c;
    }
    if (pos_ == end_ && !fill()) return END;
    int c = static_cast<unsigned char>(*pos_++);
    if (c == '\r' && (pos_ < end_ || fill()) && *pos_ == '\n') return ' ';
    return c;
  }
  void unget(int c) { pushed_ = c; }
  void rewind();

  // Calls f(begin, end) on the rest of the raw text, piece by piece (no
  // carriage-return translation), up to the end.
  template <class F>
  void scan(F f) {
    if (pushed_ != END) {
      char c = static_cast<char>(pushed_);
      pushed_ = END;
      f(&c, &c + 1);
    }
    do {
      if (pos_ < end_) f(pos_, end_);
      pos_ = end_;
    } while (fill());
  }

  // Scratch buffers for the labels of the nodes being read, one set per level
  // of nesting, reused from tree to tree.
  struct Labels {
    char syn[MAXSYN];
    char sem[MAXSEM];
    char lex[MAXLEX];
  };
  Labels& labels_at(int depth);
  int depth = 0;  // nesting of the node being read

  // The records counted for each node of the tree being read; a node's layout
  // field x holds its place here until readtree() has recorded the parent
  // contexts (the layout sets x anew before any use).
  std::vector<StoredNode> stored;
  // The records of the label parts read so far (valid for this reading).
  StoreCache counts;

 private:
  CorpusInput() = default;
  bool fill();

  int fd_ = -1;
  std::string name_;
  std::string text_;
  std::vector<char> buffer_;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  int pushed_ = END;
  std::vector<std::unique_ptr<Labels>> labels_;
};

// Graphic characters end no label: the printable ASCII characters except the
// blank, and every byte above 127 (parts of UTF-8 or Latin-1 letters).
inline bool graphic(int c) {
  return (c > ' ' && c < 127) || c >= 128;
}

// Deepest nesting of nodes the reader accepts.
inline constexpr int MAXDEPTH = 4000;

// Reads the corpus file `name` into state.forest; sets state.amount and
// state.CORPUS_MOD_TIME. Returns state.forest.
std::vector<CorpusTree>& readcorpus(const char* name);

// Reads the corpus from standard input, a pipe as well as a file, as
// readcorpus does; state.CORPUS_MOD_TIME becomes the time of reading.
std::vector<CorpusTree>& readcorpus_stdin();

// The part of readcorpus after opening the file: counts the trees, allocates
// the corpus array, empties the tables and reads every tree.
void read_forest(CorpusInput& file);

// The counting pass: the number of trees, by counting top-level parentheses
// (in comments too); checks that they balance and rewinds the file.
int trees(CorpusInput& file);

// Skips free text up to and including the next tree's "(". Sets `flag` and
// state.TREE_CHECKED when an asterisk was seen. False at end of file.
bool eat_until_open(CorpusInput& file, bool& flag);

// Reads one tree into `entry`, then records the parent contexts of its nodes.
void readtree(CorpusTree& entry, CorpusInput& file);

// Reads one node and its following sisters into `node` (already created and
// linked). Returns 0 when it finds ")" instead of a node, 1 after a node.
int walk(Node* node, CorpusInput& file);

// Create the first daughter / the next sister of `node` and read it; the new
// node is freed again when there is none. sisters() returns the new sister
// (null when none) and sets `closed` when it was a bare node that closed its
// mother.
void dtrs(Node* node, CorpusInput& file);
Node* sisters(Node* node, CorpusInput& file, bool& closed);

// Reads one label into `buffer` and leaves the character that ended it unread.
// `kind` is START_SEM_TAG, START_LEX_TAG, or anything else for a syntactic tag.
// Returns the label's length.
std::size_t readlabel(char* buffer, CorpusInput& file, int kind);

// The longest label of a kind (START_SEM_TAG, START_LEX_TAG, anything else
// for a syntactic tag), and the kind's name for the too-long message.
std::size_t max_label_length(int kind);
const char* label_kind_name(int kind);

// Raises the empty-label error of the label kind.
[[noreturn]] void no_label(int kind);

// True when a tag set to `tag` is written and read back as the same whole
// label: a semantic tag (kind START_SEM_TAG) without "/" whose parentheses
// balance, or a syntactic tag (any other kind) without "(", ")", "|" or "/";
// either with graphic characters only (blanks count, since setting a tag turns
// them into underscores). The length is not checked here.
bool readable_label(std::string_view tag, int kind);

// The notices that refuse a tag readable_label() rejects.
inline constexpr const char* UNREADABLE_SEM_TAG =
    "The parentheses of a semantic tag must balance, and it\n"
    "may hold no tabs or other control characters; otherwise\n"
    "the saved corpus could not be read back.";
inline constexpr const char* UNREADABLE_SYN_TAG =
    "A syntactic tag may hold no parentheses, tabs or other\n"
    "control characters; otherwise the saved corpus could\n"
    "not be read back.";

}  // namespace arbora
