/*
 * Turns corpus text into node trees in two passes. A counting pass checks that the parentheses
 * balance and sizes the forest; then the input is rewound and one tree is built per counted entry.
 * Nesting goes through read_node, dtrs and walk, while sisters are read in a loop, so recursion
 * grows with depth and not with the number of daughters. Parent contexts are recorded once a whole
 * tree stands. The reading position is shared through the CorpusInput, the line number through
 * state.lines.
 */
#include "core/readtrees.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/conventions.h"
#include "core/misc.h"
#include "core/state.h"
#include "core/store.h"

namespace arbora {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

inline bool white(int c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Skips non-graphic characters, counting newlines; returns the first other one.
int skip_blanks(CorpusInput& file) {
  int c;
  while ((c = file.get()) != CorpusInput::END && !graphic(c))
    if (c == '\n') ++state.lines;
  return c;
}

// Reads one node's label part and the character that follows it, its daughters
// when it is bracketed and white space follows, and stores its labels. Returns
// 0 when ")" stands where the node should begin. Sets `closed` when the node is
// bare and ended with ")", closing its mother.
int read_node(Node* node, CorpusInput& file, bool& closed) {
  closed = false;
  int c = skip_blanks(file);
  if (c == CorpusInput::END) error("Unexpected end of file");
  // The ")" is used up here, so the mother whose daughters end this way must not look for it
  // again.
  if (c == ')') return 0;
  bool bracketed = c == '(';
  if (!bracketed) file.unget(c);

  // Depth counts from 0, so levels 0 to 3999 pass. This comes after the test for ")", so a node on
  // the deepest level may still have blanks before its closing parenthesis.
  if (file.depth >= MAXDEPTH)
    error(format("Trees nested deeper than %d levels are not supported, line %d", MAXDEPTH,
                 state.lines));
  CorpusInput::Labels& labels = file.labels_at(file.depth);
  const std::size_t syn_size = readlabel(labels.syn, file, 0);
  // Kept now because reading the daughters moves state.lines on, while the fault below names the
  // line of this node's tag.
  const int line = state.lines;
  std::size_t sem_size = 0, lex_size = 0;  // 0: none (labels are never empty)
  for (;;) {
    c = file.get();
    if (c == START_SEM_TAG) {
      if (sem_size) error(format("Two semantic tags on one node, line %d", state.lines));
      sem_size = readlabel(labels.sem, file, START_SEM_TAG);
      continue;
    }
    if (c == START_LEX_TAG) {
      if (lex_size) error(format("Two lexical items on one node, line %d", state.lines));
      lex_size = readlabel(labels.lex, file, START_LEX_TAG);
      continue;
    }
    if (c == CorpusInput::END) error("Unexpected end of file");
    if (white(c)) {
      if (c == '\n') ++state.lines;
      if (bracketed) {
        // Daughters write their labels one level down, because this node's labels are stored only
        // after the daughters are read. Sisters can share a level, as the earlier one is already
        // stored.
        ++file.depth;
        dtrs(node, file);
        --file.depth;
      }
    } else if (c == ')') {
      // A bare node's ")" belongs to its mother and ends the list of sisters: in "(NP DET/the
      // N/man)" the one after man closes NP. After a bracketed node's own ")" more sisters may
      // follow.
      closed = !bracketed;
    } else if (c == '(') {
      file.unget(c);
    }
    break;
  }
  // The parent contexts look a mother up as a non-terminal, which a node with
  // a word is not.
  if (lex_size && node->first_dtr) error(format("Fault in hashtable!? in line %d", line));
  // Daughters were stored first, so in "((S NP/it))" NP gets place 0 and S place 1.
  node->x = static_cast<int>(file.stored.size());
  file.stored.push_back(file.counts.store({labels.syn, syn_size}, {labels.sem, sem_size},
                                          {labels.lex, lex_size}, node));
  return 1;
}

// do_with(node, f) with each node's place among its sisters: f(node, d, n) for
// daughter d of n, in do_with's order. Each sister list is walked once, so a
// node of many daughters costs no more than as many nodes elsewhere.
template <class F>
void do_with_places(Node* node, F& f) {
  detail::SisterList list(node);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->first_dtr) do_with_places(list[i]->first_dtr, f);
  const int n = static_cast<int>(list.size());
  // For "(S A B)" the calls are B (2 of 2), A (1 of 2), then S (1 of 1), so a mother's x is still
  // valid for her daughters.
  for (int i = n; i-- > 0;) f(list[static_cast<std::size_t>(i)], i + 1, n);
}

}  // namespace

// ---- Input ------------------------------------------------------------------

std::unique_ptr<CorpusInput> CorpusInput::open_file(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    // Set after close(), which may change errno itself.
    errno = EISDIR;
    return nullptr;
  }
  return from_descriptor(fd, name);
}

std::unique_ptr<CorpusInput> CorpusInput::from_descriptor(int fd, std::string name) {
  std::unique_ptr<CorpusInput> in(new CorpusInput);
  in->fd_ = fd;
  in->name_ = std::move(name);
  in->buffer_.resize(kBufferSize);
  // The counting pass reads the input once before the trees are read: what
  // cannot seek back (a pipe, a terminal) is read into memory first.
  struct stat st;
  if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && ::lseek(fd, 0, SEEK_CUR) < 0) {
    std::string text;
    while (in->fill()) text.append(in->pos_, in->end_);
    ::close(in->fd_);
    // Without a descriptor, fill() reports the end and rewind() goes back to the start of text_.
    in->fd_ = -1;
    in->buffer_ = {};
    in->text_ = std::move(text);
    // Taken after the move, since a short string may keep its characters inside the object, where
    // moving changes their address.
    in->pos_ = in->text_.data();
    in->end_ = in->pos_ + in->text_.size();
  }
  return in;
}

std::unique_ptr<CorpusInput> CorpusInput::from_text(std::string text) {
  std::unique_ptr<CorpusInput> in(new CorpusInput);
  in->text_ = std::move(text);
  in->pos_ = in->text_.data();
  in->end_ = in->pos_ + in->text_.size();
  return in;
}

CorpusInput::~CorpusInput() {
  if (fd_ >= 0) ::close(fd_);
}

// Overwrites the whole buffer, so callers must have used it up first. A read interrupted by a
// signal is tried again.
bool CorpusInput::fill() {
  if (fd_ < 0) return false;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data(), buffer_.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) error(format("Cannot read %s: %s", name_.c_str(), std::strerror(errno)));
  pos_ = buffer_.data();
  end_ = pos_ + n;
  return n > 0;
}

// Drops a pushed-back character too. For a descriptor the empty range makes the next get() call
// fill(); for text, end_ still stands at the end of text_.
void CorpusInput::rewind() {
  pushed_ = END;
  if (fd_ >= 0) {
    if (::lseek(fd_, 0, SEEK_SET) < 0)
      error(format("Cannot read %s: %s", name_.c_str(), std::strerror(errno)));
    pos_ = end_ = nullptr;
  } else {
    pos_ = text_.data();
  }
}

// Levels are held by pointer, so the reference read_node() keeps across dtrs() stays valid when
// deeper levels make the vector grow.
CorpusInput::Labels& CorpusInput::labels_at(int level) {
  while (static_cast<int>(labels_.size()) <= level) labels_.push_back(std::make_unique<Labels>());
  return *labels_[level];
}

// ---- Reading ----------------------------------------------------------------

std::vector<CorpusTree>& readcorpus(const char* name) {
  struct stat st;
  if (stat(name, &st) != 0) {
    int e = errno;
    std::perror(name);
    fatal_exit(format("%s: %s", name, std::strerror(e)));
  }
  state.CORPUS_MOD_TIME = st.st_mtim;
  std::unique_ptr<CorpusInput> file = CorpusInput::open_file(name);
  if (!file) error(format("can't open %s ...", name));
  read_forest(*file);
  return state.forest;
}

std::vector<CorpusTree>& readcorpus_stdin() {
  // The input closes its descriptor when it is destroyed; the duplicate keeps standard input
  // itself open.
  int fd = ::dup(STDIN_FILENO);
  if (fd < 0) error(format("Cannot read standard input: %s", std::strerror(errno)));
  std::unique_ptr<CorpusInput> file = CorpusInput::from_descriptor(fd, "standard input");
  timespec_get(&state.CORPUS_MOD_TIME, TIME_UTC);
  read_forest(*file);
  return state.forest;
}

void read_forest(CorpusInput& file) {
  // Counting comes before the old forest is freed, so unbalanced parentheses are reported while it
  // is still in place.
  int n = trees(file);
  free_forest();
  state.forest.assign(static_cast<std::size_t>(n) + 1, CorpusTree{});
  state.amount = n;
  tables_init();
  state.lines = 1;
  for (int i = 0; i < state.amount; ++i) {
    CorpusTree& entry = state.forest[i];
    entry.in_editor = false;
    if (!eat_until_open(file, entry.checked)) {
      // Parentheses in comments were counted too, so the input can end early: "tree #3 (was 4)"
      // and one real tree count as 2 and leave amount at 1.
      state.amount = i;
      break;
    }
    readtree(entry, file);
  }
}

// The totals live outside the callback, as a tree may run over several pieces of input. In
// "((A/a))" the depth goes 1, 2, 1, and the last ")" counts the tree.
int trees(CorpusInput& file) {
  int depth = 0;
  int count = 0;
  int start = 1;
  bool top = true;
  int lines = 1;
  file.scan([&](const char* p, const char* end) {
    for (; p < end; ++p) {
      if (*p == '\n') {
        ++lines;
      } else if (*p == '(') {
        ++depth;
        if (top) {
          start = lines;
          top = false;
        }
      } else if (*p == ')') {
        if (depth == 1) {
          depth = 0;
          ++count;
          top = true;
        } else if (--depth < 0) {
          error(format("Unmatched '%c', somewhere between line %d and line %d", ')', start, lines));
        }
      }
    }
  });
  state.lines = lines;
  if (depth != 0)
    error(format("Unmatched '%c' in tree nr %d, starting at line %d", '(', count + 1, start));
  file.rewind();
  return count;
}

// An asterisk does not end the search, so "* ((B/b))" on one line works. Both flags are cleared
// first, so a mark holds for one tree.
bool eat_until_open(CorpusInput& file, bool& flag) {
  flag = false;
  state.TREE_CHECKED = false;
  for (;;) {
    int c = skip_blanks(file);
    if (c == CorpusInput::END) return false;
    if (c == '(') return true;
    if (c == '*') {
      flag = true;
      state.TREE_CHECKED = true;
      continue;
    }
    while ((c = file.get()) != CorpusInput::END && c != '\n') {
    }
    if (c == CorpusInput::END) return false;
    ++state.lines;
  }
}

void readtree(CorpusTree& entry, CorpusInput& file) {
  Node* root = new_node();
  entry.root = root;
  file.depth = 0;
  file.stored.clear();
  if (!walk(root, file)) error(format("Empty node encountered in line %d", state.lines));
  // do_with(root, parent), with the records and places the reader knows.
  // A node's mother comes after it, so its x can go back to 0 at once.
  auto record = [&file](Node* node, int d, int n) {
    if (node->parent) parent_stored(node, file.stored[node->x], file.stored[node->parent->x], d, n);
    node->x = 0;
  };
  do_with_places(root, record);
}

// The root has no parent, so the loop is skipped for it. Otherwise sisters are read until a bare
// node closes the mother or ")" stands where a node should begin.
int walk(Node* node, CorpusInput& file) {
  bool closed;
  if (!read_node(node, file, closed)) return 0;
  while (node->parent && !closed) {
    node = sisters(node, file, closed);
    if (!node) break;
  }
  return 1;
}

// The daughter gets its mother before reading, since walk() looks for sisters only when there is a
// parent. In "(NP )" no node follows, so the link is undone.
void dtrs(Node* node, CorpusInput& file) {
  Node* daughter = new_node();
  daughter->parent = node;
  node->first_dtr = daughter;
  if (!walk(daughter, file)) {
    node->first_dtr = nullptr;
    free_node(daughter);
  }
}

Node* sisters(Node* node, CorpusInput& file, bool& closed) {
  Node* sister = new_node();
  sister->parent = node->parent;
  node->next_sister = sister;
  if (!read_node(sister, file, closed)) {
    node->next_sister = nullptr;
    free_node(sister);
    return nullptr;
  }
  return sister;
}

std::size_t readlabel(char* buffer, CorpusInput& file, int kind) {
  int c;
  if (kind != START_SEM_TAG && kind != START_LEX_TAG) {
    c = skip_blanks(file);
    if (c == CorpusInput::END) error("Unexpected end of file");
  } else {
    c = file.get();
  }
  if (c == '(' && kind != START_SEM_TAG)
    error(format("Unexpected '%c' in line %d", '(', state.lines));

  const std::size_t limit = max_label_length(kind);
  std::size_t length = 0;
  int level = 0;
  for (;; c = file.get()) {
    if (c == CorpusInput::END) error(format("Unexpected end of file on line %d", state.lines));
    if (!graphic(c)) break;
    if (kind == START_SEM_TAG) {
      // The slash ends the tag even inside parentheses, so "f(x/y)" stops at level 1 and is
      // reported below as unmatched.
      if (c == START_LEX_TAG) break;
      if (c == '(') {
        ++level;
      } else if (c == ')') {
        if (level == 0) break;
        --level;
      }
    } else if (c == '(' || c == ')' || c == START_SEM_TAG ||
               (c == START_LEX_TAG && kind != START_LEX_TAG)) {
      break;
    }
    // Tested before storing, which leaves room for the closing zero byte.
    if (length == limit)
      error(format("%s longer than %zu characters in line %d", label_kind_name(kind), limit,
                   state.lines));
    buffer[length++] = static_cast<char>(c);
  }
  buffer[length] = '\0';
  if (kind == START_SEM_TAG && level > 0)
    error(format("Unmatched '%c' in semantic tag, line %d", '(', state.lines));
  // A newline that ended the label is not yet counted in state.lines, so the message names the
  // label's own line.
  if (length == 0) no_label(kind);
  file.unget(c);
  return length;
}

std::size_t max_label_length(int kind) {
  if (kind == START_SEM_TAG) return MAXSEM - 1;
  if (kind == START_LEX_TAG) return MAXLEX - 1;
  return MAXSYN - 1;
}

const char* label_kind_name(int kind) {
  if (kind == START_SEM_TAG) return "Semantic tag";
  if (kind == START_LEX_TAG) return "Lexical item";
  return "Syntactic tag";
}

bool readable_label(std::string_view tag, int kind) {
  int level = 0;
  for (char ch : tag) {
    // Where char is signed, a byte above 127 would be negative and fail graphic().
    const int c = static_cast<unsigned char>(ch);
    if (c == ' ') continue;
    if (!graphic(c) || c == START_LEX_TAG) return false;
    if (kind != START_SEM_TAG) {
      if (c == '(' || c == ')' || c == START_SEM_TAG) return false;
    } else if (c == '(') {
      ++level;
    } else if (c == ')' && level-- == 0) {
      // A ")" before its "(" fails even when the numbers agree, as in ")(".
      return false;
    }
  }
  return level == 0;
}

void no_label(int kind) {
  if (kind == START_LEX_TAG) error(format("Lexical item expected in line %d", state.lines));
  if (kind == START_SEM_TAG) error(format("Semantic tag expected in line %d", state.lines));
  error(format("Empty node encountered in line %d", state.lines));
}

}  // namespace arbora
