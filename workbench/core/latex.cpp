/*
 * Turns trees into LaTeX source and writes it to a file. Labels pass through latexlabel on their
 * way out, and latexbody draws nodes recursively, with some braces opened in one call and closed
 * in another. The interactive path runs from make_latexfile, which settles the overwrite question,
 * to save_latexfile, which finds the top of the selection and writes header, body and end in that
 * order. The batch path, write_latex_trees, draws whole trees regardless of selection.
 */
#include "core/latex.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/misc.h"
#include "core/screen.h"
#include "core/showtrees.h"
#include "core/state.h"
#include "core/views.h"

namespace arbora {

namespace {

// Two characters that LaTeX joins into one sign.
bool ligature(char a, char b) {
  return (a == '-' && b == '-') || (a == '`' && b == '`') || (a == '\'' && b == '\'') ||
         ((a == '!' || a == '?') && b == '`');
}

bool in_selection(const Node* node, bool whole) {
  return whole || node->selected;
}

// Figures in one document before a \clearpage (LaTeX holds at most 18 floats).
constexpr int FIGURES_PER_FLUSH = 16;

int ask_in(TreeWindow* window, const std::string& text, std::vector<std::string> buttons) {
  Notice notice;
  notice.window = window;
  notice.text = text;
  notice.buttons = std::move(buttons);
  return screen().ask(notice);
}

// The first brace closes the one that ends LATEX_FIGURE and the last closes the group LATEX_FIGURE
// opens, so each figure start needs one caption. Indices count from 0: index 1 is printed as tree
// nr 2.
void caption(std::FILE* file, int tree) {
  std::fprintf(file, "}\n\\caption{(subtree of) tree nr: %d in corpus %s}\n\\end{figure}\n}\n",
               tree + 1, latexlabel(state.CORPUS).c_str());
}

}  // namespace

std::string latexlabel(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\':
        out += "\\textbackslash{}";
        break;
      case '^':
        out += "\\textasciicircum{}";
        break;
      case '~':
        out += "\\textasciitilde{}";
        break;
      case '|':
        out += "\\textbar{}";
        break;
      case '<':
        out += "\\textless{}";
        break;
      case '>':
        out += "\\textgreater{}";
        break;
      case '#':
      case '$':
      case '%':
      case '&':
      case '_':
      case '{':
      case '}':
        out += '\\';
        out += c;
        break;
      default:
        out += c;
        // Looks one character ahead, so a longer run is split at each joint: in "---" the first
        // two dashes each get "{}" and the last gets none.
        if (i + 1 < text.size() && ligature(c, text[i + 1])) out += "{}";
        break;
    }
  }
  return out;
}

void latexheader(std::FILE* file) {
  std::fputs(LATEX_PREAMBLE, file);
  std::fputs(LATEX_FIGURE, file);
}

void latextabs(std::FILE* file, int depth) {
  std::fputc('\n', file);
  for (int i = 0; i < depth; ++i) std::fputc('\t', file);
}

void latexbody(std::FILE* file, const Node* node, int depth, bool show_punctuation, bool whole) {
  for (const Node* n = node; n; n = n->next_sister) {
    const std::string syn = latexlabel(n->syn_tag);
    const std::string sem = n->sem_tag ? latexlabel(n->sem_tag) : "";
    const std::string lex = n->lex_item ? latexlabel(n->lex_item) : "";
    // Without a word, the first daughter decides for the whole list: if it is missing or
    // unselected, the node gets no bundle, even when a later daughter is selected.
    const bool label_only = !n->lex_item && (!n->first_dtr || !in_selection(n->first_dtr, whole));
    const char* open = label_only ? "" : "\\begin{bundle}{";
    if (!label_only) {
      std::fputs("\\setlength{\\GapDepth}{5.5ex}", file);
      latextabs(file, depth);
      if (n->first_dtr) {
        std::fputs("\\setlength{\\GapWidth}{1.8em}", file);
        latextabs(file, depth);
      }
    }
    if (n->sem_tag)
      std::fprintf(file, "%s\\synsemlabel{%s}{%s}", open, syn.c_str(), sem.c_str());
    else
      std::fprintf(file, "%s\\synlabel{%s}", open, syn.c_str());
    if (!label_only) {
      std::fputc('}', file);
      latextabs(file, depth + 1);
      if (n->lex_item) {
        std::fprintf(file, "\\chunk{\\lexlabel{%s}}", lex.c_str());
      } else {
        // The recursive call closes this brace after its parent test, and opens and closes the
        // chunks of the later sisters itself.
        std::fputs("\\chunk{", file);
        latexbody(file, n->first_dtr, depth + 1, show_punctuation, whole);
      }
      latextabs(file, depth);
      std::fputs("\\end{bundle}", file);
    }
    // Sisters are drawn only inside their mother's bundle, where the "\chunk{"
    // written for this node is closed here.
    if (!n->parent || !in_selection(n->parent, whole)) return;
    std::fputc('}', file);
    const Node* next = n->next_sister;
    // Tested before the next chunk is opened, since a chunk opened for a sister that is not drawn
    // would stay unclosed.
    if (!next || !in_selection(next, whole) || (!show_punctuation && punctuation(next->syn_tag)))
      return;
    latextabs(file, depth);
    std::fputs("\\chunk{", file);
  }
}

void latexend(std::FILE* file, int tree) {
  caption(file, tree);
  std::fputs("\\end{document}\n", file);
}

void save_latexfile(std::FILE* file, TreeWindow* window) {
  const Node* top = window->subtree_menu_node;
  if (!top) return;
  while (top->parent && top->parent->selected) top = top->parent;
  latexheader(file);
  latexbody(file, top, 0, window->punctuation_shown);
  latexend(file, window->current);
}

void show_latex_requestor(TreeWindow* window) {
  screen().show_frame(window, FrameKind::LATEX_REQUESTOR, FramePlace::AT_MENU);
}

SaveOutcome make_latexfile(TreeWindow* window, const std::string& name) {
  // Hidden before the checks, so an empty name closes the requestor too, and "No" has to show it
  // again.
  screen().hide_frame(window, FrameKind::LATEX_REQUESTOR);
  if (name.empty() || !window->subtree_menu_node) return SaveOutcome::NOTHING;
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) {
    // The answer is the position of the button: 1 is "No", 2 is "Cancel", and 0, "Yes", falls
    // through to the writing.
    const int answer = ask_in(window, name + "\nexists, overwrite?", {"Yes", "No", "Cancel"});
    if (answer == 2) return SaveOutcome::NOTHING;
    if (answer == 1) {
      screen().show_frame(window, FrameKind::LATEX_REQUESTOR, FramePlace::AT_MENU);
      return SaveOutcome::REQUESTOR_AGAIN;
    }
  }
  SafeFile out(name);
  bool ok = out.open();
  if (ok) {
    save_latexfile(out.stream(), window);
    ok = out.commit();
  }
  if (!ok) {
    ask_in(window, "cannot write to\n" + name + "\n" + std::strerror(errno), {"Bummer!"});
    return SaveOutcome::FAILED;
  }
  screen().show_foot(window, name + " created");
  return SaveOutcome::WRITTEN;
}

void write_latex_trees(std::FILE* file, int from, int to, bool show_punctuation) {
  std::fputs(LATEX_PREAMBLE, file);
  for (int i = from; i <= to; ++i) {
    // Counted from the first tree written, not from index 0: with from = 5 the breaks come before
    // indices 21 and 37.
    if (i > from && (i - from) % FIGURES_PER_FLUSH == 0) std::fputs("\\clearpage\n", file);
    std::fputs(LATEX_FIGURE, file);
    // A tree without a root still gets its figure and numbered caption, just no drawing.
    if (const Node* root = state.forest[static_cast<std::size_t>(i)].root)
      latexbody(file, root, 0, show_punctuation, true);
    caption(file, i);
  }
  std::fputs("\\end{document}\n", file);
}

}  // namespace arbora
