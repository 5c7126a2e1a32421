// vartok-extract: the grammar of data-oriented parsing from a treebank (training/Extract.h).
#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Extract.h"

namespace {

constexpr const char* kHelp =
    "Usage: vartok-extract [options] TREEBANK OUTPUT_DIR\n"
    "\n"
    "Extracts the elementary subtrees of data-oriented parsing from a treebank and writes\n"
    "the grammar that gramcomp compiles.  The trees are binarized (right-linear chains of\n"
    "nodes marked \"@\"), rare words become unknown-word terminals, and every subtree of\n"
    "depth at most N (longest path in edges; 1 gives a treebank PCFG) gets its count\n"
    "divided by the count of all subtrees with the same root label as its probability.\n"
    "The same treebank and options give byte-identical files.\n"
    "\n"
    "TREEBANK is read in Penn style (one tree per line, or spread over lines as in the\n"
    "WSJ files), in the bracketed form or in the coded form (docs/tree-forms.md).\n"
    "OUTPUT_DIR (made when missing) receives:\n"
    "  grammar.txt   the grammar text for gramcomp: symbols, rules with the node records\n"
    "                of their subtree nodes, after \"##\" the log10 probability of every\n"
    "                subtree in subtree-code order\n"
    "  unary.c       the unary-chain tables of the subtrees (C text for the parser)\n"
    "  ngrams.txt    part-of-speech tag bigrams and unigrams with relative frequencies\n"
    "  settings.txt  the options and sizes, and what a parser needs to print trees back\n"
    "\n"
    "Options:\n"
    "  -d, --depth N              deepest subtrees, 1 to 30 (default 1)\n"
    "  -s, --max-sites N          subtrees of depth 2 or more have at most N substitution\n"
    "                             sites (default: no bound)\n"
    "  -w, --max-words N          subtrees of depth 2 or more have at most N words\n"
    "                             (default: no bound)\n"
    "  -m, --min-count X          subtrees of depth 2 or more seen less than X times are\n"
    "                             left out (default 0); subtrees of depth 1 always stay\n"
    "  -u, --unknown-threshold X  words seen at most X times become \"xxxunknown_\"\n"
    "                             (default 1); with 0 no word does, and a parser then has\n"
    "                             no terminal for words it never saw\n"
    "  -f, --form FORM            auto (default), penn, bracketed or coded\n"
    "  -q, --quiet                no progress on standard error\n"
    "  -h, --help                 this text\n"
    "\n"
    "Exit status 0 on success, 1 on bad options, unreadable input or unwritable output\n"
    "(with a message on standard error).\n";

bool IntArg(const char* text, int low, int high, int* value) {
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(text, &end, 10);
  if (errno || end == text || *end || number < low || number > high) return false;
  *value = static_cast<int>(number);
  return true;
}

bool NumberArg(const char* text, double* value) {
  char* end = nullptr;
  double number = std::strtod(text, &end);
  if (end == text || *end || !std::isfinite(number) || number < 0) return false;
  *value = number;
  return true;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "vartok-extract: %s\nTry 'vartok-extract --help'.\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vartok::training;
  static const option kOptions[] = {
      {"depth", required_argument, nullptr, 'd'},
      {"max-sites", required_argument, nullptr, 's'},
      {"max-words", required_argument, nullptr, 'w'},
      {"min-count", required_argument, nullptr, 'm'},
      {"unknown-threshold", required_argument, nullptr, 'u'},
      {"form", required_argument, nullptr, 'f'},
      {"quiet", no_argument, nullptr, 'q'},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  ExtractOptions options;
  opterr = 0;
  int opt;
  while ((opt = getopt_long(argc, argv, ":d:s:w:m:u:f:qh", kOptions, nullptr)) != -1) {
    switch (opt) {
      case 'd':
        if (!IntArg(optarg, 1, kMaxDepth, &options.depth)) {
          return Usage("--depth takes a whole number from 1 to " + std::to_string(kMaxDepth));
        }
        break;
      case 's':
        if (!IntArg(optarg, 0, 1 << 30, &options.max_sites))
          return Usage("--max-sites takes a whole number of 0 or more");
        break;
      case 'w':
        if (!IntArg(optarg, 0, 1 << 30, &options.max_words))
          return Usage("--max-words takes a whole number of 0 or more");
        break;
      case 'm':
        if (!NumberArg(optarg, &options.min_count))
          return Usage("--min-count takes a number of 0 or more");
        break;
      case 'u':
        if (!NumberArg(optarg, &options.unknown_threshold)) {
          return Usage("--unknown-threshold takes a number of 0 or more");
        }
        break;
      case 'f':
        if (!FormOfName(optarg, &options.form))
          return Usage("--form is auto, penn, bracketed or coded");
        break;
      case 'q':
        options.progress = false;
        break;
      case 'h':
        std::fputs(kHelp, stdout);
        return 0;
      case ':':
        return Usage(std::string("option ") + argv[optind - 1] + " needs a value");
      default:
        return Usage(std::string("unknown option ") + argv[optind - 1]);
    }
  }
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
