// The corpus writers: the workbench's own corpus format ("VERU-format"),
// the two term formats of the data-oriented parsing tools ("DOP-format",
// "DOP-format2") and the documented form "Info-format", with the logic of
// "Save as" and the safe replacement of a file on disk.
//
// Native format (docs/corpus-format.md), as save_corpus writes it:
//
//   <newline>
//   per tree:  "\ntree #N\n"            the heading, N counted from 1
//              "*\n"                    when the tree is checked
//              "(" TREE ")\n"           the root node by write_tree at depth 0
//              GRAPH "\n"               the word-graph text, when there is one
//
// write_tree writes a node and then its following sisters. A node that has
// daughters and whose first daughter has daughters or a word is a block: a
// newline, 4 blanks per depth (one more blank at depth 0), "(", the tag,
// "|SEM" if any, the daughters at depth + 1, ")"; its own word is not written.
// Any other node is inline: a newline and the indentation when its tag is
// ".", "!" or "?", otherwise one blank; "(" if it has daughters; the tag;
// "|SEM" if any; the daughters at depth + 1 and ")" if any; "/WORD" if any.
// The reader reads the output back to the same trees: headings, "*" lines
// and word graphs are free text and marks to it.
//
//   tree #1
//   *
//   (
//    (S|s
//       (NP DET/the N/man) VP/walks
//       .))
//
// Term formats (docs/dop-format.md): every tree is one term followed by
// ".\n", or, with a root label R ("sss" for a file name ending in ".aug"),
// "tree(R,[" TERM "]).\n". A node is
//   with a word:         tree(SYN[xC],[tree(WORD_,[])])
//   with daughters:      tree(SYN[CODE],[D1,D2,...])
//   with neither:        tree(xxx,[tree(empty_,[])])
// where C is the word's tag-pair code (codeerlex), CODE is "z" and the
// semantic code (mode 1, "DOP-format") or "x" and the rule's rank code
// (mode 0, "DOP-format2"), both only when the node has a semantic tag; a word
// whose first or last character is a digit is written "number", an empty
// label "sign". A list of sisters ends before the first sister tagged ".",
// "!" or "?". The grammar encoding (codeer.h) writes ".encoding" and, for
// "DOP-format2", "underlying_CFG" beside.
//
// Info format ("Info-format", for people), per tree N:
//
//   "\n======-N-======\n\n"
//   the words of the leaves, left to right, each followed by a blank; "\n"
//   the formula's line:
//     "\nCould not create formula\n\n"   the root's tag cannot be expanded
//     "\n" LINE "\n\n"                    the checker accepted the formula
//     "\nFormula rejected\n\n"            otherwise
//   "(" the tree as write_tree writes it at depth 0 ")\n"
//
// The formula is the expansion of the root's semantic tag with every daughter
// expanded (subtrees.h). The checker program (settings.h: ARBORA_CHECKER, run
// in ARBORA_CHECKER_DIR) gets the formula and " --- [] ---\n" on its standard
// input; when it ends without a signal and its output begins with "(", it
// accepted the formula and the output's first line is LINE.
//
// Writers write to an open stream and leave it open; a file is replaced only
// through SafeFile, so that a failed write never destroys the old file.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "SafeFile.h"

namespace arbora {

struct Node;
struct TreeWindow;

// ---- Native format ------------------------------------------------------------

// Writes the whole corpus and flushes the stream. False when the stream has
// an error.
bool save_corpus(std::FILE* stream);

// The heading "\ntree #N\n".
void tree_number(int n, std::FILE* stream);

// Writes `node` and its following sisters at `depth`.
void write_tree(const Node* node, std::FILE* stream, int depth);

// ---- Term formats -------------------------------------------------------------

// Start the grammar encoding, then write every tree as a term (mode 1 for
// "DOP-format", 0 for "DOP-format2"; tree numbers from 1). False, with errno
// set and nothing written, when ".encoding" cannot be created. The caller
// writes the grammar if wanted and stops the encoding (stopcoding).
bool write_corpus_dop_style(std::FILE* stream, int mode);
bool write_corpus_augmented_dop_style(std::FILE* stream, int mode, const char* root_label);

// Writes `node` and its following sisters up to the first punctuation sister,
// separated by ",".
void write_dop_tree(const Node* node, std::FILE* stream, int mode, int tree_nr);

// Writes one node that has a word.
void write_dop_term(const Node* node, std::FILE* stream, int mode);

// Writes a label unchanged, or "sign" for an empty one.
void write_lowercase(const char* label, std::FILE* stream);

// ---- Info format --------------------------------------------------------------

// The lexical items below `node` (and its own, after them) left to right,
// each followed by a blank, then a newline; `descend` false writes only the
// node's own item.
void write_the_words(const Node* node, std::FILE* stream, bool descend);

// Writes one tree with the number `number`. Runs the checker; a tree whose
// formula cannot be made gets its line and changes nothing else (BATCH stays
// as it was).
void write_documented_tree(Node* root, std::FILE* stream, int number);

// Writes every tree while BATCH stays set (it is set at the start and cleared
// at the end), with the frames marked busy and the progress shown.
void write_documented_corpus(std::FILE* stream, TreeWindow* window);

// ---- Files --------------------------------------------------------------------

// The safe replacement of a file on disk (common/SafeFile.h).
using fileio::SafeFile;

// The formats of the "Write in:" choice, in the choice's order.
enum class WriteFormat { VERU, DOP, DOP2, INFO };
inline constexpr const char* kWriteIn[] = {"VERU-format", "DOP-format", "DOP-format2",
                                           "Info-format"};
std::optional<WriteFormat> write_format(std::string_view name);

// A name longer than 3 characters that ends in ".aug" asks for the augmented
// term format.
bool augments(const std::string& name);

struct WriteResult {
  bool ok = false;
  std::string file;  // on failure, the file that could not be written
  int error = 0;     // on failure, the system error
  bool augmented = false;
  std::string footer;   // on success, the footer text ("NAME saved", ...)
  std::string problem;  // on a failure that no file caused, what to tell
};

// Writes the whole corpus to an open stream in `kind`; `name` decides the
// ".aug" rule and the footer; the Info format marks the frames of `window`
// busy meanwhile. Fails only when ".encoding" cannot be created (result.file
// names it) or the Info format's checker cannot run (result.problem says
// why; nothing is written); the stream's own errors are the caller's to
// check. The term formats leave ".encoding" (and "underlying_CFG") complete
// but not in place: once the stream's text is complete the caller puts them
// in place (commitcoding) or drops them (dropcoding).
WriteResult write_corpus(std::FILE* stream, const std::string& name, WriteFormat kind,
                         TreeWindow* window = nullptr);

// Writes the whole corpus to the file `name` in `kind`, by the ".aug" rule,
// with the grammar encoding for the term formats (and the grammar for DOP2)
// in the current directory. The file is replaced only when the whole text is
// on disk. Changes no corpus state.
WriteResult write_corpus_file(const std::string& name, WriteFormat kind,
                              TreeWindow* window = nullptr);

// After the corpus was saved in its own format ("Save", or "Save as" in
// "VERU-format"): the undo information of every node is given back, MODIFIED
// becomes 0 and CORPUS_MOD_TIME the current time.
void saved_state_reset();

// The outcome of save_to_name for the window layer.
enum class SaveOutcome {
  NOTHING,          // empty name, or "Cancel" at the overwrite question
  REQUESTOR_AGAIN,  // "No" at the overwrite question: show the requestor again
  FAILED,           // a notice said why; the old file is untouched
  WRITTEN,
};

// Asks before `name`, an existing file, is written over: "%s\nexists,
// overwrite?" with "Yes", "No", "Cancel". Nothing when the file does not
// exist or "Yes" is chosen; otherwise NOTHING ("Cancel") or REQUESTOR_AGAIN.
std::optional<SaveOutcome> ask_overwrite(TreeWindow* window, const std::string& name);

// "Save as" with the typed `name` and the chosen format (one of kWriteIn): asks
// before overwriting ("Yes", "No", "Cancel"), writes, reports a failure with a
// notice and success in the window's footer. After "VERU-format" the corpus
// counts as saved under the new name: every node's undo state is reset,
// MODIFIED becomes 0, CORPUS_MOD_TIME the current time, CORPUS the name, and
// the screen hears of the new name (Screen::corpus_renamed).
SaveOutcome save_to_name(TreeWindow* window, const std::string& name, std::string_view format_name);

// The notice of the "Write in:" choice when a term format is chosen.
void auginfo(TreeWindow* window, std::string_view format_name);

// The main window's button label for the corpus `name`: "Edit NAME", a name of
// more than 34 characters cut to its first 31 and "...".
std::string edit_button_label(const std::string& name);

}  // namespace arbora
