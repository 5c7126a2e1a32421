// ParseDriver: vartok-parse's work, one input line at a time.
//
// A line is a sentence: words separated by blanks or tabs, Penn-style tokens as in the
// treebank's text files.  Each word is looked up as its terminal in the grammar text
// (TerminalOfWord of GrammarNames: the tree converter's renaming of "," and ":" and the
// grammar names of other characters, "," is "ZCM_", "Nov." is "NovZPT_").  One run of
// the chart core is one sentence: tagging
// (TagSentence, TagUnknownWs), PARSE, the parse forest.  A run that ends through EXIT
// (3 unknown word without an unknown-word terminal, 4 empty line, 6 no parse) is caught
// here: the line is still answered, with an empty parse forest, and a warning naming
// the line and the code goes to standard error.  Every line gets its answer, in input
// order, so the program works as a filter.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vartok {
struct CfgNode;
}

namespace vartok::driver {

// Prints a chosen (or fallback) tree, as a tree over the grammar's symbols, on one line
// without the newline; `words` are the input words.
using TreePrinter =
    std::function<std::string(vartok::CfgNode* tree, const std::vector<std::string>& words)>;

struct Options {
  bool count = false;     // answer with NumOfNodesInPF and CountNodesInTAB
  bool stats = false;     // chart size and time per sentence on standard error
  bool progress = false;  // a counter on standard error
  // Without `count` each line is answered with its tree: the derivation forest, the parse of
  // maximal blended recall (InsideOutside.h), printed by `printer` (null: the bracketed
  // form "(sss,[(S,[...])])").  A line without a parse gets the fallback tree (the
  // start symbol over TOP over the words' likeliest tags) and a message.
  TreePrinter printer;
  // The terminal an input word the grammar does not know stands as (`first`: the
  // sentence's first word), tried before the unknown-word terminal; null: none.
  std::function<std::string(std::string_view word, bool first)> unknown_class;
  // Two-grammar parsing (Double_PARSE, ExtractChunks.h): grammar 1 parses, its complete
  // parses (minus what its beam drops) are translated and grammar 2 builds the forest
  // over them.  The caller sets core.ParsingMethod 2, Semi_Interleaved and
  // _DisambiguateB, and binds grammar 1 (grammar 2 through the grammar loader).
  bool two_grammar = false;
  // Bigram tagging before grammar 1 parses (core._BIGRAM_PRUNE for each line; the caller
  // sets the beams); two-grammar parsing only.
  bool tagging = false;
};

// The words of a line.
std::vector<std::string> SplitWords(std::string_view line);
// The terminal a word is looked up as.
std::string InputTerminal(std::string_view word);
// The fallback tree of a sentence without a parse (tree arena): the start symbol over
// TOP over one node per word, labelled with the tag of the word's lexical rule of the
// highest probability (the unknown-word terminal's for an unknown word; "XX" when
// neither has a rule), over the word's terminal.
CfgNode* FallbackTree(const std::vector<std::string>& words);

// Figures of one sentence.
struct SentenceResult {
  int words = 0;
  int exit_code = 0;  // 0, or the code the run ended with
  double parses = 0;
  long items = 0;
  long cells = 0;
  long ended = 0;
  long valid_items = 0;
  std::size_t chart_bytes = 0;
  double fill_seconds = 0;  // processor time until the chart was filled
  double seconds = 0;       // until the line was answered
};

// Answers one line on the trace output (standard output) with the active grammar.
SentenceResult AnswerLine(std::string_view line, long line_number, const Options& options);

// Answers every line of `in`; returns the number of lines answered.
long RunFilter(FILE* in, const Options& options);

}  // namespace vartok::driver
