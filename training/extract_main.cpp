// vartok-extract: the grammar of data-oriented parsing from a treebank (training/Extract.h).
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Extract.h"

namespace {

// The help text is in two parts because the option list between them comes from
// ExtractOptionsHelp. Exit codes and output files named here are promises to scripts, so they have
// to change together with the code.
constexpr const char* kHelpHead =
    "Usage: vartok-extract [options] TREEBANK OUTPUT_DIR\n"
    "\n"
    "Extracts the elementary subtrees of data-oriented parsing from a treebank and writes\n"
    "the grammar that gramcomp compiles.  The trees are binarized (right-linear chains of\n"
    "nodes marked \"@\", or head-driven Markov chains), rare words become unknown-word\n"
    "terminals, and every subtree of depth at most N (longest path in edges; 1 gives a\n"
    "treebank PCFG) gets its count divided by the count of all subtrees with the same\n"
    "root label as its probability.  The same treebank and options give byte-identical\n"
    "files.  vartok-train does this and builds the model folder for vartok-parse.\n"
    "\n"
    "TREEBANK is read in Penn style (one tree per line, or spread over lines as in the\n"
    "WSJ files), in the bracketed form or in the coded form (docs/tree-forms.md).\n"
    "OUTPUT_DIR (made when missing) receives:\n"
    "  grammar.txt   the grammar text for gramcomp: symbols, rules with the node records\n"
    "                of their subtree nodes, after \"##\" the log10 probability of every\n"
    "                subtree in subtree-code order\n"
    "  unary.c       the unary-chain tables of the subtrees (C text for the parser)\n"
    "  ngrams.txt    part-of-speech tag bigrams and unigrams with relative frequencies\n"
    "  words.arpa    the word bigram model of the sentences (ARPA form, absolute\n"
    "                discounting; \"SMARKER\" is the sentence boundary)\n"
    "  settings.txt  the options and sizes, and what a parser needs to print trees back\n"
    "\n"
    "Options:\n";

constexpr const char* kHelpTail =
    "  -q, --quiet                no progress on standard error\n"
    "  -h, --help                 this text\n"
    "\n"
    "Exit status 0 on success, 1 on bad options, unreadable input or unwritable output\n"
    "(with a message on standard error).\n";

// Returns the exit status instead of exiting, so main can report a bad command line and leave in
// one statement.
int Usage(const std::string& message) {
  std::fprintf(stderr, "vartok-extract: %s\nTry 'vartok-extract --help'.\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vartok::training;
  ExtractOptions options;
  const ExtractCommandLine line = ParseExtractCommandLine(argc, argv, &options);
  // Help is tested before errors and operand count, so a command line with --help and no treebank
  // still prints the text, on standard output, with status 0.
  if (line.help) {
    std::fputs(kHelpHead, stdout);
    // Takes fresh options, not `options`, which the parser was given to fill in: the help then
    // does not depend on the other arguments.
    std::fputs(ExtractOptionsHelp(ExtractOptions{}).c_str(), stdout);
    std::fputs(kHelpTail, stdout);
    return 0;
  }
  if (!line.error.empty()) return Usage(line.error);
  // Must come before the operands are read by index below.
  if (line.operands.size() != 2) return Usage("give a treebank and an output folder");
  options.treebank = line.operands[0];
  options.output_dir = line.operands[1];
  options.progress = !line.quiet;
  try {
    Extract(options);
  } catch (const ExtractError& error) {
    // A failed extraction ends in one line on standard error and status 1, the same status as a
    // bad command line.
    std::fprintf(stderr, "vartok-extract: %s\n", error.what());
    return 1;
  }
  return 0;
}
