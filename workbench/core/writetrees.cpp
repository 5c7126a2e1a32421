/*
 * Turns the trees in `state.forest` into text in the native, term or Info format and puts the
 * result on disk. A save runs from save_to_name through write_corpus_file, which owns the output
 * file, to write_corpus, which picks the writer for the format; that writer walks the nodes
 * recursively. The term formats also depend on an order of calls: startcoding before the first
 * tree, write_grammar (DOP2 only) and stopcoding after the last, then commitcoding or dropcoding.
 * The Info format shares `prolog.BATCH` between its corpus loop and the writing of each tree.
 * Errors travel upward in a WriteResult, and only save_to_name turns them into notices.
 */
#include "core/writetrees.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/codeer.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/subtrees.h"

namespace arbora {

namespace {

// The unlocked stdio calls skip the stream's lock for each piece of text, so no other thread may
// use the stream while a writer runs.
inline void put(const char* s, std::FILE* f) {
  fputs_unlocked(s, f);
}
inline void put(char c, std::FILE* f) {
  putc_unlocked(c, f);
}

void indent(int depth, std::FILE* f) {
  for (int i = 0; i < depth; ++i) put("    ", f);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// ---- Native format ------------------------------------------------------------

void tree_number(int n, std::FILE* stream) {
  std::fprintf(stream, "\ntree #%d\n", n);
}

// Loops over sisters and recurses only into daughters, so the recursion is as deep as the tree,
// however many sisters a level has. The layout is chosen by the first daughter alone: NP over
// DET/the has a daughter with a word and becomes a block on its own line, while X over a bare tag
// Y stays inline as " (X Y)".
void write_tree(const Node* node, std::FILE* f, int depth) {
  for (const Node* n = node; n; n = n->next_sister) {
    const Node* first = n->first_dtr;
    if (first && (first->first_dtr || first->lex_item)) {
      put('\n', f);
      indent(depth, f);
      // At depth 0 the indentation is empty, so this blank alone sets the root's bracket off from
      // the line start; depth 1 gets 4 blanks.
      if (depth == 0) put(' ', f);
      put('(', f);
      put(n->syn_tag, f);
      if (n->sem_tag) {
        put('|', f);
        put(n->sem_tag, f);
      }
      // Passing the first daughter is enough, since the call writes her following sisters too.
      write_tree(first, f, depth + 1);
      put(')', f);
      continue;
    }
    if (punctuation(n->syn_tag)) {
      put('\n', f);
      indent(depth, f);
    } else {
      put(' ', f);
    }
    if (first) put('(', f);
    put(n->syn_tag, f);
    if (n->sem_tag) {
      put('|', f);
      put(n->sem_tag, f);
    }
    if (first) {
      write_tree(first, f, depth + 1);
      put(')', f);
    }
    // The word comes after the closing bracket when the node also has daughters.
    if (n->lex_item) {
      put('/', f);
      put(n->lex_item, f);
    }
  }
}

bool save_corpus(std::FILE* stream) {
  put('\n', stream);
  for (int i = 0; i < state.amount; ++i) {
    const CorpusTree& tree = state.forest[i];
    tree_number(i + 1, stream);
    if (tree.checked) put("*\n", stream);
    put('(', stream);
    if (tree.root) write_tree(tree.root, stream, 0);
    put(")\n", stream);
    if (!tree.word_graph.empty()) {
      fwrite_unlocked(tree.word_graph.data(), 1, tree.word_graph.size(), stream);
      put('\n', stream);
    }
  }
  // The results of the single writes are not looked at. The stream's error indicator stays set
  // once a write fails, so this one test after the flush covers them all, including text still
  // held in the buffer until now.
  return std::fflush(stream) == 0 && !std::ferror(stream);
}

// ---- Term formats -------------------------------------------------------------

void write_lowercase(const char* label, std::FILE* stream) {
  put(label && *label ? label : "sign", stream);
}

// Needs a node with a word, because strlen reads `lex_item` unchecked. The mode is ignored: a word
// gets its "x" code in either term format.
void write_dop_term(const Node* node, std::FILE* f, int /*mode*/) {
  put("tree(", f);
  write_lowercase(node->syn_tag, f);
  if (node->sem_tag) {
    put('x', f);
    put(codeerlex(node->syn_tag, node->sem_tag, node->lex_item).c_str(), f);
  }
  put(",[tree(", f);
  const char* word = node->lex_item;
  std::size_t length = std::strlen(word);
  // The length test keeps word[length - 1] in range for an empty word, which then comes out as
  // "sign". Only the two ends count: "mp3" and "3rd" become "number", while "a1b" is written as it
  // is.
  if (length > 0 && (is_digit(word[0]) || is_digit(word[length - 1])))
    put("number", f);
  else
    write_lowercase(word, f);
  put("_,[])])", f);
}

void write_dop_tree(const Node* node, std::FILE* f, int mode, int tree_nr) {
  bool first = true;
  // Punctuation ends the whole list, not just its own entry, so sisters after it are left out too.
  // If the first daughter is punctuation, the mother gets an empty list "[]".
  for (const Node* n = node; n && !punctuation(n->syn_tag); n = n->next_sister) {
    if (!first) put(',', f);
    first = false;
    // The word is tested first, so a node with both a word and daughters is written as a word and
    // its daughters do not appear.
    if (n->lex_item) {
      write_dop_term(n, f, mode);
    } else if (n->first_dtr) {
      put("tree(", f);
      write_lowercase(n->syn_tag, f);
      if (n->sem_tag) {
        if (mode) {
          put('z', f);
          put(codeer_old(n->sem_tag).c_str(), f);
        } else {
          put('x', f);
          put(codeer(n, tree_nr).c_str(), f);
        }
      } else if (mode) {
        codeer(n, tree_nr);
      }
      put(",[", f);
      write_dop_tree(n->first_dtr, f, mode, tree_nr);
      put("])", f);
    } else {
      put("tree(xxx,[tree(empty_,[])])", f);
    }
  }
}

namespace {
// The encoding must be started before any tree is written, since the tree writers ask for codes as
// they go; a failed start returns before the first byte. With the label "sss", a tree S over A/x
// without semantic tags gives "tree(sss,[tree(S,[tree(A,[tree(x_,[])])])]).". A tree without a
// root still gets its closing text, so the output keeps one line per tree.
bool write_terms(std::FILE* stream, int mode, const char* root_label) {
  if (!startcoding()) return false;
  for (int i = 0; i < state.amount; ++i) {
    if (root_label) {
      put("tree(", stream);
      put(root_label, stream);
      put(",[", stream);
    }
    if (const Node* root = state.forest[i].root) write_dop_tree(root, stream, mode, i + 1);
    put(root_label ? "]).\n" : ".\n", stream);
  }
  return true;
}
}  // namespace

bool write_corpus_dop_style(std::FILE* stream, int mode) {
  return write_terms(stream, mode, nullptr);
}

bool write_corpus_augmented_dop_style(std::FILE* stream, int mode, const char* root_label) {
  return write_terms(stream, mode, root_label);
}

// ---- Info format --------------------------------------------------------------

void write_the_words(const Node* node, std::FILE* stream, bool descend) {
  // Walks without recursion, climbing back through the parent links. `descend` is true on first
  // reaching a node and false on returning to it from its daughters; without it the walk would
  // enter the same daughters again for ever. A null node gives just the newline.
  const Node* top = node;
  for (const Node* n = node; n;) {
    if (descend && n->first_dtr) {
      n = n->first_dtr;
      continue;
    }
    if (n->lex_item) {
      put(n->lex_item, stream);
      put(' ', stream);
    }
    // Must come before the step to a sister, or the words of the start node's own sisters would be
    // written as well.
    if (n == top) break;
    descend = n->next_sister != nullptr;
    n = descend ? n->next_sister : n->parent;
  }
  put('\n', stream);
}

void write_documented_tree(Node* root, std::FILE* stream, int number) {
  std::fprintf(stream, "\n%s-%d-%s\n\n", "======", number, "======");
  if (root) write_the_words(root, stream, true);
  std::string formula;
  // Every daughter is expanded, and a tree without a formula ends nothing.
  const int batch = prolog.BATCH;
  prolog.BATCH = 1;
  const bool made = root && expand_expr(formula, root, nullptr);
  // Put back whether or not the formula was made, because the loop in write_documented_corpus goes
  // on only while BATCH is nonzero.
  prolog.BATCH = batch;
  if (!made) {
    put("\nCould not create formula\n\n", stream);
  } else {
    formula += " --- [] ---\n";
    // A second name for the same string: the checker's input and its answer share one buffer, so
    // the formula's text must not be relied on after the call.
    std::string& output = formula;
    if (fork_n_wait(formula, output, {settings.checker}, settings.checker_dir) &&
        output.starts_with('(')) {
      // Without a newline, find returns npos and the minimum keeps the whole answer; "(a)\nrest"
      // is cut at 3 to "(a)".
      output.resize(std::min(output.size(), output.find('\n')));
      std::fprintf(stream, "\n%s\n\n", output.c_str());
    } else {
      put("\nFormula rejected\n\n", stream);
    }
  }
  put('(', stream);
  if (root) write_tree(root, stream, 0);
  put(")\n", stream);
}

void write_documented_corpus(std::FILE* stream, TreeWindow* window) {
  screen().frames_busy(window, true);
  prolog.BATCH = 1;
  // BATCH is tested before each tree, so clearing it during the progress call ends the run after
  // the tree just written.
  for (int i = 0; i < state.amount && prolog.BATCH; ++i) {
    write_documented_tree(state.forest[static_cast<std::size_t>(i)].root, stream, i + 1);
    screen().progress("Info-format: trees written", i + 1, state.amount);
  }
  prolog.BATCH = 0;
  screen().frames_busy(window, false);
}

// ---- Files --------------------------------------------------------------------

std::optional<WriteFormat> write_format(std::string_view name) {
  // The position in kWriteIn becomes the enum value, so both must keep the same order:
  // "DOP-format2" is at 2, which is DOP2.
  for (std::size_t i = 0; i < std::size(kWriteIn); ++i)
    if (name == kWriteIn[i]) return static_cast<WriteFormat>(i);
  return std::nullopt;
}

bool augments(const std::string& name) {
  // The size test keeps size() - 4 from wrapping round for short names; the bare name ".aug"
  // qualifies.
  return name.size() > 3 && name.compare(name.size() - 4, 4, ".aug") == 0;
}

WriteResult write_corpus(std::FILE* stream, const std::string& name, WriteFormat kind,
                         TreeWindow* window) {
  WriteResult result;
  result.file = name;
  if (kind == WriteFormat::INFO) {
    if (std::optional<std::string> problem = checker_problem()) {
      result.problem = *problem;
      return result;
    }
    write_documented_corpus(stream, window);
    result.footer = format("%s written in INFO-format", name.c_str());
  } else if (kind == WriteFormat::VERU) {
    save_corpus(stream);
    result.footer = format("%s saved", name.c_str());
  } else if (kind == WriteFormat::DOP || kind == WriteFormat::DOP2) {
    // The mode and the number in the footer run in opposite directions: DOP is mode 1 and number
    // 1, DOP2 is mode 0 and number 2.
    int mode = kind == WriteFormat::DOP ? 1 : 0;
    int number = kind == WriteFormat::DOP ? 1 : 2;
    result.augmented = augments(name);
    bool started = result.augmented ? write_corpus_augmented_dop_style(stream, mode, "sss")
                                    : write_corpus_dop_style(stream, mode);
    if (!started) {
      result.file = ".encoding";
      result.error = errno;
      return result;
    }
    bool grammar_written = kind != WriteFormat::DOP2 || write_grammar();
    // Saved at once, because stopcoding runs even after a failed grammar and may change errno. If
    // both fail, the ".encoding" error is the one reported.
    int grammar_error = errno;
    if (!stopcoding()) {
      result.file = ".encoding";
      result.error = errno;
      return result;
    }
    if (!grammar_written) {
      dropcoding();
      result.file = "underlying_CFG";
      result.error = grammar_error;
      return result;
    }
    result.footer = result.augmented
                        ? format("%s written in \"augmented\" DOP-format %d", name.c_str(), number)
                        : format("%s written in DOP-format %d", name.c_str(), number);
  }
  result.ok = true;
  return result;
}

WriteResult write_corpus_file(const std::string& name, WriteFormat kind, TreeWindow* window) {
  SafeFile out(name);
  if (!out.open()) {
    WriteResult failed;
    failed.file = name;
    failed.error = errno;
    return failed;
  }
  WriteResult result = write_corpus(out.stream(), name, kind, window);
  // The side files of the term formats replace the old ones only once the
  // corpus itself is complete, and before it is put in place.
  if (result.ok && (!out.finish() || !commitcoding() || !out.commit())) {
    // The three steps stop at the first failure, so errno is read here before any later call can
    // overwrite it. The footer already holds the success text and has to go.
    result.ok = false;
    result.file = name;
    result.error = errno;
    result.footer.clear();
  }
  // Runs for every format and after success as well as failure; only a failed open returns
  // earlier.
  dropcoding();
  return result;
}

void saved_state_reset() {
  for (int i = 0; i < state.amount; ++i) do_with(state.forest[i].root, reset);
  state.MODIFIED = 0;
  clock_gettime(CLOCK_REALTIME, &state.CORPUS_MOD_TIME);
}

namespace {

// A notice in the window, beeping; returns the button chosen.
int ask_in(TreeWindow* window, const std::string& text, std::vector<std::string> buttons = {"Ok"}) {
  // The answer is the button's position in the list, which ask_overwrite relies on: 0 "Yes", 1
  // "No", 2 "Cancel".
  Notice notice;
  notice.window = window;
  notice.text = text;
  notice.buttons = std::move(buttons);
  return screen().ask(notice);
}

}  // namespace

std::optional<SaveOutcome> ask_overwrite(TreeWindow* window, const std::string& name) {
  std::FILE* existing = std::fopen(name.c_str(), "r");
  if (!existing) return std::nullopt;
  std::fclose(existing);
  int answer = ask_in(window, name + "\nexists, overwrite?", {"Yes", "No", "Cancel"});
  if (answer == 2) return SaveOutcome::NOTHING;
  if (answer == 1) return SaveOutcome::REQUESTOR_AGAIN;
  return std::nullopt;
}

SaveOutcome save_to_name(TreeWindow* window, const std::string& name,
                         std::string_view format_name) {
  std::optional<WriteFormat> chosen = write_format(format_name);
  if (name.empty() || !chosen) return SaveOutcome::NOTHING;
  // A checker that cannot run would reject every formula: say so first.
  if (*chosen == WriteFormat::INFO)
    if (std::optional<std::string> problem = checker_problem()) {
      ask_in(window, *problem);
      return SaveOutcome::FAILED;
    }
  if (std::optional<SaveOutcome> refused = ask_overwrite(window, name)) return *refused;
  WriteResult r = write_corpus_file(name, *chosen, window);
  if (!r.ok) {
    std::string why = std::strerror(r.error);
    // A problem without a system error comes first, then the side files under their own names,
    // since the corpus file is not to blame for those.
    std::string text = !r.problem.empty()      ? r.problem
                       : r.file == ".encoding" || r.file == "underlying_CFG"
                           ? r.file + ": " + why
                                               : "cannot write to:\n" + name + "\n" + why;
    ask_in(window, text);
    return SaveOutcome::FAILED;
  }
  // Only the native format can be read back as the same corpus, so writing another format leaves
  // the corpus marked as modified and under its old name.
  if (*chosen == WriteFormat::VERU) {
    saved_state_reset();
    state.CORPUS = name;
    screen().corpus_renamed(window, name);
  }
  screen().show_foot(window, r.footer);
  return SaveOutcome::WRITTEN;
}

void auginfo(TreeWindow* window, std::string_view format_name) {
  if (format_name == "DOP-format" || format_name == "DOP-format2")
    ask_in(window,
           "Note: A filename ending in \".aug\" will augment\n"
           "each tree with a rootnode \"sss\".");
}

std::string edit_button_label(const std::string& name) {
  // The cut name has 31 + 3 = 34 characters, so it is never longer than the longest name shown
  // whole.
  return "Edit " + (name.size() > 34 ? name.substr(0, 31) + "..." : name);
}

}  // namespace arbora
