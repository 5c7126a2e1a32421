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
#include <string>
#include <string_view>
#include <vector>

namespace vartok::driver {

struct Options {
  bool count = false;     // answer with NumOfNodesInPF and CountNodesInTAB
  bool stats = false;     // chart size and time per sentence on standard error
  bool progress = false;  // a counter on standard error
};

// The words of a line.
std::vector<std::string> SplitWords(std::string_view line);
// The terminal a word is looked up as.
std::string InputTerminal(std::string_view word);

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
