// The LaTeX export: the selected part of a tree (or whole trees, for
// arbora-batch) as a complete LaTeX document that draws it with the bundle
// environment of the epic, eepic and ecltree packages. The document is meant to
// be edited by hand: its preamble carries comments on font sizes, resizing and
// the gap lengths. Compile it with latex and dvipdfmx (pdflatex leaves out the
// lines that eepic draws).
//
// The document, for one tree:
//
//   LATEX_PREAMBLE            \documentclass ... \begin{document}, the label
//                             styles \synlabel, \synsemlabel, \lexlabel
//   LATEX_FIGURE              "{", the font-size comments, \begin{figure}
//                             \centering and "{"
//   BODY                      latexbody: a node drawn as a label only, or as
//                             \setlength{\GapDepth}{5.5ex} [\setlength{\GapWidth}{1.8em}]
//                             \begin{bundle}{LABEL} with one \chunk{...} per
//                             daughter (or \chunk{\lexlabel{WORD}}) and
//                             \end{bundle}; a newline and one tab per level
//                             before each line
//   "}\n\caption{(subtree of) tree nr: N in corpus NAME}\n\end{figure}\n}\n"
//   "\end{document}\n"
//
// Several trees in one document repeat the part from LATEX_FIGURE to the
// caption, with a \clearpage after every 16 figures so that LaTeX never holds
// too many floats.
//
// Labels are escaped (latexlabel): "#", "$", "%", "&", "_", "{" and "}" get a
// backslash; the backslash, "^", "~", "|", "<" and ">", which a backslash or the
// default font encoding would print as something else, are written as
// \textbackslash{}, \textasciicircum{}, \textasciitilde{}, \textbar{},
// \textless{} and \textgreater{}; "{}" goes between the two characters of
// "--", "``", "''", "!`" and "?`", which LaTeX would join into one sign. Other
// characters, bytes above 127 included, are copied. Labels of any length are
// written whole.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/tree.h"
#include "core/writetrees.h"

namespace arbora {

struct TreeWindow;

// The fixed text before the body (latexheader writes both parts).
inline constexpr const char* LATEX_PREAMBLE =
    "\\documentclass{article}\n"
    "%\\usepackage[dvips]{graphics} % Uncomment this if you use \\resizebox below \n"
    "\\usepackage{epic,eepic,ecltree} % Don't change the order of these packages in your "
    "preamble!\n"
    "\\begin{document}\n"
    "% here you can give the fontstyle for syntactic , semantic and lexical labels.\n"
    "\\newcommand{\\synstyle}[1]{\\textbf{#1}}\n"
    "\\newcommand{\\lexstyle}[1]{\\textsl{#1}}\n"
    "\\newcommand{\\semstyle}[1]{\\textsf{#1}}\n"
    "% ecltree.sty positions the node labels too low, therefore the '\\raisebox'es.\n"
    "\\newcommand{\\synlabel}[1]{\\raisebox{.7ex}{\\synstyle{#1}}}\n"
    "\\newcommand{\\synsemlabel}[2]{\\raisebox{.3ex}{\\shortstack{\\synstyle{#1}\\\\\\semstyle{#2}}"
    "}}\n"
    "\\newcommand{\\lexlabel}[1]{\\raisebox{.7ex}{\\lexstyle{#1}}}\n"
    "\\Thicklines\n";
inline constexpr const char* LATEX_FIGURE =
    "{\n"
    "%\\tiny\n"
    "%\\scriptsize\n"
    "%\\footnotesize\n"
    "%\\small  %The size of the tree is dependent on the fontsize, so uncomment an appropriate\n"
    "%\\normalsize %size if the tree is too large or too small. (Alternatively, use resizebox "
    "below)\n"
    "%\\large\n"
    "%\\Large\n"
    "%\\huge\n"
    "%If lables cross each other, or are too far apart, \n"
    "%fiddle with the amount of 'em' for 'GapWidth' just above the mother node\n"
    "%of the label(s) that cause(s) problems.\n"
    "%Increasing or decreasing the height of edges is done by adjusting the amount of 'ex',\n"
    "%also just above the mother node of those edges.\n"
    "\\begin{figure}\n"
    "\\centering\n"
    "%Uncomment this to resize to the width of the text (dvips required).\n"
    "%\\resizebox{\\textwidth}{!}\n"
    "{";

// The escaped form of a label.
std::string latexlabel(std::string_view text);

// The parts of the document.
void latexheader(std::FILE* file);
// A newline and `depth` tabs.
void latextabs(std::FILE* file, int depth);
// The drawing of `node` (and, inside a selected mother, of its selected
// following sisters) at `depth`; a list of daughters ends before a
// punctuation sister unless `show_punctuation`. With `whole`, every node
// counts as selected.
void latexbody(std::FILE* file, const Node* node, int depth, bool show_punctuation,
               bool whole = false);
// The caption of tree `tree` (an index) and the end of the figure and of the
// document.
void latexend(std::FILE* file, int tree);

// The document for the selection of the node the window's "Subtrees" menu was
// opened on: from the top of that selection, with the window's punctuation
// setting and tree number.
void save_latexfile(std::FILE* file, TreeWindow* window);

// "Export to LaTeX": shows the "Tree to LaTeX" requestor where the menu was
// opened.
void show_latex_requestor(TreeWindow* window);

// The requestor's "Ok" with the typed file name: asks before overwriting
// ("Yes", "No": the requestor again, "Cancel"), writes the document (the file
// is replaced only once completely written), reports a failure with the notice
// "cannot write to" and the name, and success in the footer ("%s created").
SaveOutcome make_latexfile(TreeWindow* window, const std::string& name);

// One document with trees `from` to `to` (indices, both included), each whole,
// for arbora-batch.
void write_latex_trees(std::FILE* file, int from, int to, bool show_punctuation);

}  // namespace arbora
