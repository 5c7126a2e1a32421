// vartok-extract: the grammar of data-oriented parsing from a treebank (training/Extract.h).
#include <getopt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Extract.h"

namespace {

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

int Usage(const std::string& message) {
  std::fprintf(stderr, "vartok-extract: %s\nTry 'vartok-extract --help'.\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vartok::training;
  std::vector<option> options_table = ExtractLongOptions();
  options_table.push_back({"quiet", no_argument, nullptr, 'q'});
  options_table.push_back({"help", no_argument, nullptr, 'h'});
  options_table.push_back({nullptr, 0, nullptr, 0});
  const std::string short_options = std::string(":") + kExtractShortOptions + "qh";
  ExtractOptions options;
  ExtractOptionReader reader(&options);
  opterr = 0;
  int opt;
  while ((opt = getopt_long(argc, argv, short_options.c_str(), options_table.data(), nullptr)) !=
         -1) {
    std::string error;
    if (reader.Apply(opt, optarg, &error)) {
      if (!error.empty()) return Usage(error);
      continue;
    }
    switch (opt) {
      case 'q':
        options.progress = false;
        break;
      case 'h':
        std::fputs(kHelpHead, stdout);
        std::fputs(kExtractOptionsHelp, stdout);
        std::fputs(kHelpTail, stdout);
        return 0;
      case ':':
        return Usage(std::string("option ") + argv[optind - 1] + " needs a value");
      default:
        return Usage(std::string("unknown option ") + argv[optind - 1]);
    }
  }
  if (std::string error = reader.Finish(); !error.empty()) return Usage(error);
  if (argc - optind != 2) return Usage("give a treebank and an output folder");
  options.treebank = argv[optind];
  options.output_dir = argv[optind + 1];
  try {
    Extract(options);
  } catch (const ExtractError& error) {
    std::fprintf(stderr, "vartok-extract: %s\n", error.what());
    return 1;
  }
  return 0;
}
