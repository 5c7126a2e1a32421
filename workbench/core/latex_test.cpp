// The LaTeX export: the escaping of labels, the drawing of a selection in
// the bundle environment, the whole document, the requestor's file handling,
// and several whole trees in one document.
#include "core/latex.h"

#include <gtest/gtest.h>

#include "core/events.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

// The document's text before the drawing, as the annotator finds it.
const char* const kHeader = R"TEX(\documentclass{article}
%\usepackage[dvips]{graphics} % Uncomment this if you use \resizebox below 
\usepackage{epic,eepic,ecltree} % Don't change the order of these packages in your preamble!
\begin{document}
% here you can give the fontstyle for syntactic , semantic and lexical labels.
\newcommand{\synstyle}[1]{\textbf{#1}}
\newcommand{\lexstyle}[1]{\textsl{#1}}
\newcommand{\semstyle}[1]{\textsf{#1}}
% ecltree.sty positions the node labels too low, therefore the '\raisebox'es.
\newcommand{\synlabel}[1]{\raisebox{.7ex}{\synstyle{#1}}}
\newcommand{\synsemlabel}[2]{\raisebox{.3ex}{\shortstack{\synstyle{#1}\\\semstyle{#2}}}}
\newcommand{\lexlabel}[1]{\raisebox{.7ex}{\lexstyle{#1}}}
\Thicklines
{
%\tiny
%\scriptsize
%\footnotesize
%\small  %The size of the tree is dependent on the fontsize, so uncomment an appropriate
%\normalsize %size if the tree is too large or too small. (Alternatively, use resizebox below)
%\large
%\Large
%\huge
%If lables cross each other, or are too far apart, 
%fiddle with the amount of 'em' for 'GapWidth' just above the mother node
%of the label(s) that cause(s) problems.
%Increasing or decreasing the height of edges is done by adjusting the amount of 'ex',
%also just above the mother node of those edges.
\begin{figure}
\centering
%Uncomment this to resize to the width of the text (dvips required).
%\resizebox{\textwidth}{!}
{)TEX";

// Adds to the window fixture a way to get the drawing alone, without preamble and caption, so that
// the expected strings of the body tests stay short.
class LatexTest : public TreeWindowTest {
 protected:
  // The body of the selection of `node` (its top found as the export does).
  std::string body(const Node* node) {
    // The climb repeats the one in save_latexfile, because latexbody starts at exactly the node it
    // is given. The pointer is the helper's own copy, so the caller's node stays as it was.
    return written([&](std::FILE* f) {
      while (node->parent && node->parent->selected) node = node->parent;
      latexbody(f, node, 0, window_.punctuation_shown);
    });
  }
  // Sets the flag on the node itself and hands its list of daughters, if it has one, to do_with.
  // The mother is left alone, so the node can become the top of a selection.
  static void select_all(Node* node) {
    node->selected = true;
    if (node->first_dtr) do_with(node->first_dtr, do_select);
  }
};

TEST(LatexLabel, EscapesWhatLatexWouldPrintAsSomethingElse) {
  struct Case {
    std::string label, escaped;
  };
  // The rows cover the named replacements, the backslash escapes, the ligature pairs and plain
  // copying. In "!`?`" each mark is followed by a backquote and gets "{}", while the backquote
  // before "?" gets none because that pair does not join. The two bytes of the accented letter go
  // through the default branch one at a time.
  const Case cases[] = {
      {"", ""},
      {"NP", "NP"},
      {"NP_SBJ", "NP\\_SBJ"},
      {"#$%&_{}", "\\#\\$\\%\\&\\_\\{\\}"},
      {"a\\b", "a\\textbackslash{}b"},
      {"x^2~y", "x\\textasciicircum{}2\\textasciitilde{}y"},
      {"a|b<c>d", "a\\textbar{}b\\textless{}c\\textgreater{}d"},
      {"NP--man", "NP-{}-man"},
      {"a---b", "a-{}-{}-b"},
      {"``q''", "`{}`q'{}'"},
      {"!`?`", "!{}`?{}`"},
      {"and(a,b)", "and(a,b)"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(latexlabel(c.label), c.escaped) << c.label;
  // Far beyond any fixed buffer: written whole.
  const std::string long_label(3000, '_');
  // Each underscore becomes two characters, so the result has 6000, well past the 3008 that
  // latexlabel reserves at the start.
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "\\_";
  EXPECT_EQ(latexlabel(long_label), expected);
}

// The steps build on each other: flags set for one expectation stay set for the next, so the small
// selections must be checked before the whole second tree is selected.
TEST_F(LatexTest, TheSelectionIsDrawnAsBundlesChunksAndLabels) {
  read_text(
      "((S NP VP))\n"
      "((S|s (NP DET/the N|m/man) (VP V/walks) ./.))\n");
  // A selected root with two selected leaf daughters NP and VP.
  select_all(state.forest[0].root);
  // S has no mother, so latexbody returns right after its bundle. NP and VP have neither word nor
  // daughters and therefore appear as bare labels inside their chunks.
  EXPECT_EQ(body(state.forest[0].root),
            "\\setlength{\\GapDepth}{5.5ex}\n"
            "\\setlength{\\GapWidth}{1.8em}\n"
            "\\begin{bundle}{\\synlabel{S}}\n"
            "\t\\chunk{\\synlabel{NP}}\n"
            "\t\\chunk{\\synlabel{VP}}\n"
            "\\end{bundle}");

  Node* s = state.forest[1].root;
  // The second argument of nth counts the nodes of the tree from 0, a mother before her daughters:
  // S is 0, NP 1, DET 2, N 3 and VP 4.
  Node* np = nth(1, 1);
  Node* man = nth(1, 3);
  // A leaf with a word is a bundle with one chunk of its word.
  man->selected = true;
  // NP is not selected yet, so the climb stays at N. There is no \GapWidth line because that
  // length is written just for nodes with daughters.
  EXPECT_EQ(body(man),
            "\\setlength{\\GapDepth}{5.5ex}\n"
            "\\begin{bundle}{\\synsemlabel{N}{m}}\n"
            "\t\\chunk{\\lexlabel{man}}\n"
            "\\end{bundle}");
  // A node whose daughters are not selected is its label only.
  np->selected = true;
  // N is still selected from the step before, but DET, the first daughter, is not, and that alone
  // reduces NP to its label.
  EXPECT_EQ(body(np), "\\synlabel{NP}");

  // The whole tree; with punctuation hidden the final "." ends the list.
  select_all(s);
  // Stops before the newline and \end{bundle} of S, so the same text can serve as the start of
  // both expectations, with and without the final ".".
  const std::string hidden =
      "\\setlength{\\GapDepth}{5.5ex}\n"
      "\\setlength{\\GapWidth}{1.8em}\n"
      "\\begin{bundle}{\\synsemlabel{S}{s}}\n"
      "\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
      "\t\\setlength{\\GapWidth}{1.8em}\n"
      "\t\\begin{bundle}{\\synlabel{NP}}\n"
      "\t\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
      "\t\t\\begin{bundle}{\\synlabel{DET}}\n"
      "\t\t\t\\chunk{\\lexlabel{the}}\n"
      "\t\t\\end{bundle}}\n"
      "\t\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
      "\t\t\\begin{bundle}{\\synsemlabel{N}{m}}\n"
      "\t\t\t\\chunk{\\lexlabel{man}}\n"
      "\t\t\\end{bundle}}\n"
      "\t\\end{bundle}}\n"
      "\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
      "\t\\setlength{\\GapWidth}{1.8em}\n"
      "\t\\begin{bundle}{\\synlabel{VP}}\n"
      "\t\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
      "\t\t\\begin{bundle}{\\synlabel{V}}\n"
      "\t\t\t\\chunk{\\lexlabel{walks}}\n"
      "\t\t\\end{bundle}}\n"
      "\t\\end{bundle}}";
  // Starting from N, the climb now passes NP and reaches S, so the result is the whole tree.
  EXPECT_EQ(body(man), hidden + "\n\\end{bundle}");
  window_.punctuation_shown = true;
  // With punctuation shown, "." is an ordinary daughter with a word: it gets its own chunk and
  // bundle between VP and the end of S.
  EXPECT_EQ(body(man), hidden +
                           "\n\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
                           "\t\\begin{bundle}{\\synlabel{.}}\n"
                           "\t\t\\chunk{\\lexlabel{.}}\n"
                           "\t\\end{bundle}}\n"
                           "\\end{bundle}");
}

// Covers the early return in latexbody that depends on the mother: S is unselected, so the loop
// ends after NP although its next sister VP is selected.
TEST_F(LatexTest, SelectedSistersOfTheTopAreLeftOut) {
  read_text("((S (NP N/a) (VP V/b)))\n");
  // NP and VP each selected alone: the export of NP draws NP only, since
  // sisters outside a selected mother have no bundle to stand in.
  Node* np = nth(0, 1);
  // Node 3 is VP, because N, the daughter of NP, is counted before it as node 2.
  Node* vp = nth(0, 3);
  select_all(np);
  select_all(vp);
  EXPECT_EQ(body(np),
            "\\setlength{\\GapDepth}{5.5ex}\n"
            "\\setlength{\\GapWidth}{1.8em}\n"
            "\\begin{bundle}{\\synlabel{NP}}\n"
            "\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
            "\t\\begin{bundle}{\\synlabel{N}}\n"
            "\t\t\\chunk{\\lexlabel{a}}\n"
            "\t\\end{bundle}}\n"
            "\\end{bundle}");
}

// Runs the whole export path below the requestor, from the menu node to the closing line, and
// compares the complete text.
TEST_F(LatexTest, TheDocumentIsTheHeaderTheDrawingAndTheCaption) {
  // The second tree is the one exported, so that a caption number taken from the wrong tree, or an
  // index printed without adding 1, would show.
  read_text("((S NP/x))\n((S (NP N/a) VP/b))\n");
  state.CORPUS = "my_trees.corpus";
  window_.current = 1;
  Node* np = nth(1, 1);
  select_all(np);
  // The climb goes from N to NP and stops there, since S is not selected.
  window_.subtree_menu_node = nth(1, 2);  // the menu was opened on N
  const std::string document = written([&](std::FILE* f) { save_latexfile(f, &window_); });
  // The extra brace after the last \end{bundle} belongs to the caption text and closes the group
  // left open at the end of the header. The underscore in the corpus name is escaped like one in a
  // label.
  EXPECT_EQ(document, std::string(kHeader) +
                          "\\setlength{\\GapDepth}{5.5ex}\n"
                          "\\setlength{\\GapWidth}{1.8em}\n"
                          "\\begin{bundle}{\\synlabel{NP}}\n"
                          "\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
                          "\t\\begin{bundle}{\\synlabel{N}}\n"
                          "\t\t\\chunk{\\lexlabel{a}}\n"
                          "\t\\end{bundle}}\n"
                          "\\end{bundle}}\n"
                          "\\caption{(subtree of) tree nr: 2 in corpus my\\_trees.corpus}\n"
                          "\\end{figure}\n"
                          "}\n"
                          "\\end{document}\n");
}

TEST_F(LatexTest, TheRequestorAsksBeforeOverwritingAndReportsWhatHappened) {
  read_text("((S NP/x))\n");
  ScratchDir dir;
  select_all(state.forest[0].root);
  // The root is selected as well, so the export climbs from NP to S and draws the full tree.
  window_.subtree_menu_node = nth(0, 1);
  const std::string name = dir.at("tree.tex");

  show_latex_requestor(&window_);
  EXPECT_EQ(screen_.frames.back().frame, FrameKind::LATEX_REQUESTOR);
  EXPECT_TRUE(screen_.frames.back().shown);
  EXPECT_EQ(screen_.frames.back().place, FramePlace::AT_MENU);

  // An empty name returns before the check for an existing file, so no question is asked.
  EXPECT_EQ(make_latexfile(&window_, ""), SaveOutcome::NOTHING);
  EXPECT_TRUE(screen_.notices.empty());
  // The file does not exist yet, so it is written without a notice, and its text is kept below as
  // the reference for the "Yes" case.
  EXPECT_EQ(make_latexfile(&window_, name), SaveOutcome::WRITTEN);
  EXPECT_EQ(screen_.footers.back(), std::make_pair(&window_, name + " created"));
  const std::string first = slurp(name);
  // Searching backwards from position 0 can match at the very start or nowhere, so this tests that
  // the file begins with the header.
  EXPECT_EQ(first.rfind(kHeader, 0), 0u);
  EXPECT_TRUE(screen_.notices.empty());

  // "No" brings the requestor back (with its name); "Cancel" stops; neither
  // touches the file. "Yes" writes it again.
  dir.file("tree.tex", "keep");
  struct Case {
    const char* answer;
    SaveOutcome outcome;
    bool shown_again;
    std::string content;
  };
  // "Yes" comes last because it replaces the "keep" that the other two rows expect to find.
  // "Cancel" after "No" also shows that each call hides the requestor that the previous answer
  // brought back.
  const Case cases[] = {{"No", SaveOutcome::REQUESTOR_AGAIN, true, "keep"},
                        {"Cancel", SaveOutcome::NOTHING, false, "keep"},
                        {"Yes", SaveOutcome::WRITTEN, false, first}};
  for (const Case& c : cases) {
    screen_.notices.clear();
    screen_.answers = {c.answer};
    EXPECT_EQ(make_latexfile(&window_, name), c.outcome) << c.answer;
    ASSERT_EQ(screen_.notices.size(), 1u);
    EXPECT_EQ(screen_.notices[0].notice.text, name + "\nexists, overwrite?");
    EXPECT_EQ(screen_.notices[0].notice.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(screen_.frame_shown(&window_, FrameKind::LATEX_REQUESTOR), c.shown_again);
    EXPECT_EQ(slurp(name), c.content) << c.answer;
  }

  // A file that cannot be written.
  screen_.notices.clear();
  // The folder "missing" is not created, so the check for an existing file finds nothing and asks
  // no question. The single notice expected is the one about the failed write.
  const std::string folder = dir.at("missing") + "/tree.tex";
  EXPECT_EQ(make_latexfile(&window_, folder), SaveOutcome::FAILED);
  ASSERT_EQ(screen_.notices.size(), 1u);
  EXPECT_EQ(screen_.notices[0].notice.text,
            "cannot write to\n" + folder + "\nNo such file or directory");
  EXPECT_EQ(screen_.notices[0].notice.buttons, std::vector<std::string>{"Bummer!"});
}

TEST_F(LatexTest, SeveralWholeTreesMakeOneDocument) {
  std::string corpus;
  for (int i = 0; i < 20; ++i) corpus += "((S NP/x))\n";
  read_text(corpus);
  state.CORPUS = "c";
  // Indices 1 to 18 leave out the first and the last of the 20 trees, so both ends of the range
  // are checked, and 18 figures are enough to need one \clearpage.
  const std::string doc = written([](std::FILE* f) { write_latex_trees(f, 1, 18, false); });
  // Ends just before the tree number, the one part that differs between the figures; the loop
  // below adds it and the rest of the caption.
  const std::string tree = std::string(LATEX_FIGURE) +
                           "\\setlength{\\GapDepth}{5.5ex}\n"
                           "\\setlength{\\GapWidth}{1.8em}\n"
                           "\\begin{bundle}{\\synlabel{S}}\n"
                           "\t\\chunk{\\setlength{\\GapDepth}{5.5ex}\n"
                           "\t\\begin{bundle}{\\synlabel{NP}}\n"
                           "\t\t\\chunk{\\lexlabel{x}}\n"
                           "\t\\end{bundle}}\n"
                           "\\end{bundle}}\n"
                           "\\caption{(subtree of) tree nr: ";
  std::string expected = LATEX_PREAMBLE;
  for (int i = 1; i <= 18; ++i) {
    // Index 17 is the seventeenth figure, as the range starts at 1, so the break falls after 16
    // figures.
    if (i == 17) expected += "\\clearpage\n";
    expected += tree + std::to_string(i + 1) + " in corpus c}\n\\end{figure}\n}\n";
  }
  expected += "\\end{document}\n";
  EXPECT_EQ(doc, expected);
  // Nothing in the corpus was selected for it.
  EXPECT_FALSE(state.forest[1].root->selected);
}

}  // namespace
}  // namespace arbora
