#include "core/syntax_editor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/button.h"
#include "core/conventions.h"
#include "core/decndef.h"
#include "core/events.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/screen.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/store.h"
#include "core/views.h"

namespace arbora {

namespace {

// ---- The temporary file -------------------------------------------------------

// A file made for one check from the template ".XXXXXX" in the current
// directory; mkostemp creates it exclusively, so an existing file is never
// used. It is closed and removed when the object goes.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool create() {
    char name[] = ".XXXXXX";
    fd_ = ::mkostemp(name, O_CLOEXEC);
    if (fd_ < 0) return false;
    name_ = name;
    return true;
  }

  bool write_all(std::string_view text) {
    while (!text.empty()) {
      ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // A reader of the file on a descriptor of its own (sharing the position).
  std::unique_ptr<CorpusInput> reader() const {
    int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    return CorpusInput::from_descriptor(fd, name_);
  }

 private:
  int fd_ = -1;
  std::string name_;
};

// Writes the editor text to a new temporary file (editor_to_file). The file
// ends with a newline even when the text does not, as a text file does; a leaf
// written alone, as "N/word", ends there.
bool editor_to_file(const std::string& text, TempFile& file) {
  if (!file.create() || !file.write_all(text)) return false;
  return (!text.empty() && text.back() == '\n') || file.write_all("\n");
}

// ---- The checks ------------------------------------------------------------------

std::string at_line(int line, const char* what) {
  return format("Error on line %d:\n%s", line, what);
}

// The syntax check: the notation that the corpus reader reads, node by node,
// with a line counter. Sisters are checked in a loop and daughters by
// recursion, so the stack grows with the depth only, which is bounded.
class SyntaxCheck {
 public:
  SyntaxCheck(CorpusInput& file, int levels) : file_(file), levels_(levels) {}

  std::string run() {
    if (node(true, 0)) {
      int c = skip_invisible();
      if (c != CorpusInput::END) fail(at_line(line_, "Text after the end of the tree"));
    }
    return message_;
  }

 private:
  // Kinds of label: semantic tag, lexical item, the syntactic tag of a node
  // opened by "(", and that of a bare leaf.
  static constexpr int BRACKETED = '(';
  static constexpr int BARE = 0;

  bool fail(std::string message) {
    message_ = std::move(message);
    return false;
  }

  int get() {
    int c = file_.get();
    if (c != CorpusInput::END) last_ = c;
    return c;
  }

  int skip_invisible() {
    int c;
    while ((c = get()) != CorpusInput::END && !graphic(c))
      if (c == '\n') ++line_;
    return c;
  }

  // The line of the end of the text: the newline that ends the last line
  // belongs to it.
  std::string at_end() const {
    return at_line(last_ == '\n' ? line_ - 1 : line_, "Unexpected end of tree");
  }

  // One node and, unless it is the top or closed its mother, its following
  // sisters (check_readtree). At ")" where a node should begin the list ends.
  bool node(bool top, int depth) {
    for (;;) {
      int c = skip_invisible();
      if (c == CorpusInput::END) return fail(at_end());
      if (c == ')')
        return top ? fail(format("Error on line %d:\nUnmatched '%c'", line_, ')')) : true;
      const bool bracketed = c == '(';
      if (!bracketed) file_.unget(c);
      if (depth >= levels_)
        return fail(
            format("Error on line %d:\nTrees nested deeper than %d levels are not supported", line_,
                   MAXDEPTH));
      if (!check_readlabel(bracketed ? BRACKETED : BARE)) return false;

      bool sem = false, lex = false, closed_mother = false;
      for (;;) {
        c = get();
        if (c == ')') {
          closed_mother = !bracketed;
          break;
        }
        if (c == CorpusInput::END) return fail(at_end());
        if (c == ' ' || c == '\t' || c == '\n') {
          if (c == '\n') ++line_;
          if (bracketed && !daughters(depth + 1, lex)) return false;
          break;
        }
        if (c == '(') {
          file_.unget(c);
          break;
        }
        if (c == START_SEM_TAG) {
          if (sem) return fail(at_line(line_, "Two semantic tags on one node."));
          sem = true;
          if (!check_readlabel(START_SEM_TAG)) return false;
          continue;
        }
        if (c == START_LEX_TAG) {
          if (lex) return fail(format("Two lexical items on one node, line %d", line_));
          lex = true;
          if (!check_readlabel(START_LEX_TAG)) return false;
          continue;
        }
        break;
      }
      if (top || closed_mother) return true;
    }
  }

  // The daughters of a bracketed node. The statistics count a mother's
  // syntactic tag as a non-terminal, so a node with a word has none.
  bool daughters(int depth, bool has_word) {
    if (has_word) {
      int c = skip_invisible();
      if (c != ')' && c != CorpusInput::END)
        return fail(at_line(line_, "A node with daughters cannot carry a lexical item"));
      file_.unget(c);
    }
    return node(false, depth);
  }

  bool check_readlabel(int kind) {
    int c;
    if (kind != START_SEM_TAG && kind != START_LEX_TAG) {
      c = skip_invisible();
      if (c == CorpusInput::END) return fail(at_end());
    } else {
      c = get();
    }
    const std::size_t limit = max_label_length(kind);
    std::size_t length = 0;
    int level = 0;
    for (; c != CorpusInput::END && graphic(c); c = get()) {
      if (c == '(') {
        if (kind == START_SEM_TAG)
          ++level;
        else if (length == 0)
          return fail(format("Error on line %d:\nUnexpected '%c'", line_, '('));
        else
          break;
      } else if (c == ')') {
        if (kind != START_SEM_TAG || level == 0) break;
        --level;
      } else if (c == START_LEX_TAG) {
        if (kind == BRACKETED)
          return fail(format("Error on line %d:\nTerminal node starting with %c", line_, '('));
        if (kind != START_LEX_TAG) break;
      } else if (c == START_SEM_TAG) {
        if (kind != START_SEM_TAG) break;
      }
      if (++length > limit)
        return fail(format("Error on line %d:\n%s longer than %zu characters", line_,
                           label_kind_name(kind), limit));
    }
    if (c == CorpusInput::END) return fail(at_end());
    if (level != 0) return fail(format("Error on line %d:\nUnmatched '%c'", line_, '('));
    if (length == 0) return fail(editor_no_label(kind));
    file_.unget(c);
    return true;
  }

  std::string editor_no_label(int kind) const {
    if (kind == START_LEX_TAG) return at_line(line_, "Lexical item expected");
    if (kind == START_SEM_TAG) return at_line(line_, "Semantic tag expected");
    return at_line(line_, "Empty node encountered");
  }

  CorpusInput& file_;
  const int levels_;
  int line_ = 1;
  int last_ = CorpusInput::END;  // the last character read
  std::string message_;
};

// ---- Replacing ------------------------------------------------------------------

int depth_of(const Node* node) {
  int depth = 0;
  for (const Node* n = node->parent; n; n = n->parent) ++depth;
  return depth;
}

// Everything of the workbench that points into the subtree of `top`, which is
// going away, forgets it: the nodes of the windows' menus and frames, a
// syntax editor that holds a part of it, a pending copy to one of its nodes,
// and the nodes the Prolog link waits for.
void forget_subtree(const Node* top) {
  auto forget = [top](Node*& node) {
    if (node && is_in_scope(top, node)) node = nullptr;
  };
  for (TreeWindow* w : tree_windows()) {
    forget(w->tag_menu_node);
    forget(w->subtree_menu_node);
    forget(w->tag_editor.node);
    forget(w->syn_tag_editor.node);
    forget(w->category_selector.node);
    forget(w->lexical_selector.node);
    if (w->syntax_editor.top && is_in_scope(top, w->syntax_editor.top)) cancel_editor(w);
  }
  if (COPY_TO && is_in_scope(top, COPY_TO->target)) {
    screen().show_foot(COPY_TO->window, "");
    COPY_TO.reset();
  }
  forget(prolog.FILTER_NODE);
  forget(prolog.EVAL_NODE);
}

void editor_notice(TreeWindow* window, const std::string& text) {
  Notice notice;
  notice.window = window;
  notice.text = text;
  notice.beep = false;
  notice.over = FrameKind::SYNTAX_EDITOR;
  screen().ask(notice);
}

// The checked text in the file replaces the editor's subtree.
void replace_subtree(TreeWindow* window, CorpusInput& file) {
  SyntaxEditor& editor = window->syntax_editor;
  Node* top = editor.top;
  const int tree = editor.tree;
  if (window->current != tree) show_nr(tree, window);
  if (state.forest[static_cast<std::size_t>(tree)].checked) checked(window, false);
  state.TREE_CHECKED = false;
  file.rewind();
  state.lines = 1;
  CorpusTree read;
  readtree(read, file);
  delete_and_attach(top, read.root, tree);
  ++state.MODIFIED;
  for (TreeWindow* w : tree_windows())
    if (w != window && w->current == tree) screen().repaint(w);
  screen().repaint(window);
  cancel_editor(window);
}

}  // namespace

// ---- Choosing the editor ----------------------------------------------------------

void edit_syntax(TreeWindow* window, Node* node) {
  const Node* first = node->first_dtr;
  if ((!first && node->parent) || (first && !first->selected)) {
    screen().hide_frame(window, FrameKind::SYN_TAG_EDITOR);
    TagEditor& editor = window->syn_tag_editor;
    editor.node = node;
    editor.tree = window->current;
    editor.text = node->syn_tag;
    editor.title = node->syn_tag;
    screen().show_frame(window, FrameKind::SYN_TAG_EDITOR, FramePlace::AT_MENU);
    return;
  }
  if (!all_precautions_taken(node, window)) return;
  SyntaxEditor& editor = window->syntax_editor;
  editor.top = node;
  editor.text.clear();
  write_tree_to_editor(node, editor.text, 0);
  screen().show_frame(window, FrameKind::SYNTAX_EDITOR, FramePlace::AT_MENU);
}

void syn_tag(TreeWindow* window, const std::string& text) {
  TagEditor& editor = window->syn_tag_editor;
  screen().hide_frame(window, FrameKind::SYN_TAG_EDITOR);
  Node* node = editor.node;
  if (!node || editor.tree < 0 || editor.tree >= state.amount) return;
  if (text.empty() || text == node->syn_tag) return;
  std::string refusal;
  if (text.find(START_SEM_TAG) != std::string::npos)
    refusal = reserved_in_syntactic_tag(START_SEM_TAG, "START_SEM_TAG");
  else if (text.find(START_LEX_TAG) != std::string::npos)
    refusal = reserved_in_syntactic_tag(START_LEX_TAG, "START_LEX_TAG");
  else if (!readable_label(text, 0))
    refusal = UNREADABLE_SYN_TAG;
  else if (text.size() > MAXSYN - 1)
    refusal = format(
        "A syntactic tag of %zu characters is too long;\nat most %d are allowed, so the tag "
        "stays as it is.",
        text.size(), MAXSYN - 1);
  if (!refusal.empty()) {
    prompt_at_node(node, refusal, window, false);
    return;
  }
  // The node's tree decides the checked counts, whatever the window shows now.
  state.TREE_CHECKED = state.forest[static_cast<std::size_t>(editor.tree)].checked;
  change_cat(node, text.c_str(), window);
}

bool is_in_scope(const Node* top, const Node* node) {
  for (; node; node = node->parent)
    if (node == top) return true;
  return false;
}

bool all_precautions_taken(Node* node, TreeWindow* window) {
  if (prolog.FILTER_NODE && !prolog.BATCH && is_in_scope(node, prolog.FILTER_NODE))
    prolog.FILTER_NODE = nullptr;

  for (TreeWindow* w : tree_windows()) {
    const std::pair<FrameKind, const Node*> frames[] = {
        {FrameKind::SYN_TAG_EDITOR, w->syn_tag_editor.node},
        {FrameKind::TAG_EDITOR, w->tag_editor.node},
        {FrameKind::LEXICAL_SELECTOR, w->lexical_selector.node},
        {FrameKind::CATEGORY_SELECTOR, w->category_selector.node},
    };
    for (const auto& [frame, on] : frames) {
      if (!on || !screen().frame_shown(w, frame) || !is_in_scope(node, on)) continue;
      prompt_at_node(on, WINDOW_ACTIVE, window, false);
      screen().raise_frame(w, frame);
      return false;
    }
  }

  SyntaxEditor& editor = window->syntax_editor;
  if (editor.tree >= 0 && editor.tree < state.amount)
    state.forest[static_cast<std::size_t>(editor.tree)].in_editor = false;
  current_tree(window).in_editor = true;
  editor.tree = window->current;
  return true;
}

// ---- The text --------------------------------------------------------------------

void write_tree_to_editor(const Node* node, std::string& text, int depth) {
  text += '\n';
  text.append(static_cast<std::size_t>(4 * depth), ' ');
  if (node->first_dtr) text += '(';
  text += node->syn_tag;
  if (node->sem_tag) {
    text += START_SEM_TAG;
    text += node->sem_tag;
  }
  if (node->first_dtr) {
    for (const Node* d = node->first_dtr; d; d = d->next_sister)
      write_tree_to_editor(d, text, depth + 1);
    text += ')';
  } else if (node->lex_item) {
    text += START_LEX_TAG;
    text += node->lex_item;
  }
}

// ---- The buttons ------------------------------------------------------------------

void read_editor(TreeWindow* window, const std::string& text) {
  SyntaxEditor& editor = window->syntax_editor;
  if (editor.tree < 0 || editor.tree >= state.amount || !editor.top) return;
  TempFile temp;
  std::unique_ptr<CorpusInput> file;
  if (editor_to_file(text, temp)) file = temp.reader();
  if (!file) {
    editor_notice(window, TEMPFILE_ERROR);
    return;
  }
  file->rewind();
  std::string message = check_tree_in_editor(*file);
  if (message.empty()) {
    file->rewind();
    message = check_readtree(*file, MAXDEPTH - depth_of(editor.top));
  }
  if (!message.empty()) {
    editor_notice(window, message);
    return;
  }
  replace_subtree(window, *file);
}

void edit_help(TreeWindow* window) {
  editor_notice(window, EDITOR_HELP);
}

void release_editor(TreeWindow* window) {
  SyntaxEditor& editor = window->syntax_editor;
  if (editor.tree >= 0 && editor.tree < state.amount)
    state.forest[static_cast<std::size_t>(editor.tree)].in_editor = false;
  editor.tree = -1;
  editor.top = nullptr;
}

void cancel_editor(TreeWindow* window) {
  screen().hide_frame(window, FrameKind::SYNTAX_EDITOR);
  release_editor(window);
}

// ---- Checks -----------------------------------------------------------------------

std::string check_tree_in_editor(CorpusInput& file) {
  int line = 1;
  int depth = 0;
  bool closed = false;
  // A leaf written alone has no brackets of its own: the parentheses of its
  // semantic tag close no tree.
  int first = CorpusInput::END;
  int last = CorpusInput::END;
  for (int c; (c = file.get()) != CorpusInput::END; last = c) {
    if (first == CorpusInput::END && graphic(c)) first = c;
    if (c == '\n') {
      ++line;
    } else if (c == '(') {
      if (closed)
        return format("Error on line %d:\nUnexpected start of new tree ('%c')", line, '(');
      ++depth;
    } else if (c == ')') {
      if (--depth == 0 && first == '(') closed = true;
      if (depth < 0) return format("Error on line %d:\nUnmatched '%c'", line, ')');
    }
  }
  // The newline that ends the last line belongs to it.
  if (last == '\n') --line;
  if (depth != 0) return format("Error on or before line %d:\nUnmatched '%c'", line, '(');
  return "";
}

std::string check_readtree(CorpusInput& file, int levels) {
  return SyntaxCheck(file, levels).run();
}

// ---- Replacing ----------------------------------------------------------------------

void delete_and_attach(Node* old, Node* new_top, int tree) {
  forget_subtree(old);
  Node* mother = old->parent;
  new_top->parent = mother;
  new_top->next_sister = old->next_sister;

  delete_parent(old);
  old->next_sister = nullptr;
  if (old->first_dtr) do_with(old->first_dtr, delete_parent);
  do_with(old, [](Node* n) {
    remove_links(n);
    return 1;
  });

  if (mother) {
    Node** slot = &mother->first_dtr;
    while (*slot != old) slot = &(*slot)->next_sister;
    *slot = new_top;
    parent(new_top);
  } else {
    state.forest[static_cast<std::size_t>(tree)].root = new_top;
  }
  old->parent = nullptr;
  do_with(old, delete_node);
}

int delete_node(Node* node) {
  reset(node);
  delete_old_label(node->sem_tag, SEM);
  delete_old_label(node->syn_tag, node->lex_item ? TERM : NONTERM);
  if (node->lex_item) delete_lex_label(node->lex_item);
  free_node(node);
  return 1;
}

}  // namespace arbora
