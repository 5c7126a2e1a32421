// vartok-parse: the parse driver, a line filter over a model folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ModelFolder.h"
#include "ParseDriver.h"

namespace {

constexpr std::string_view kHelp =
    R"help(Usage: vartok-parse --count [--stats] [--progress] MODEL_DIR
       vartok-parse --help

Parses the sentences on standard input, one per line, with the model in
MODEL_DIR (made by vartok-model) and answers every line, in input order, on
standard output.

Input
  One sentence per line: words separated by blanks or tabs, tokens as in the
  treebank's text files (Penn style: "," ":" "$" "``" ...).  A word is looked
  up as its terminal in the grammar text, as vartok-extract names it ("," is
  "ZCM_", "Nov." is "NovZPT_"; docs/training.md).  A word the grammar does
  not know is parsed as the unknown-word terminal "xxxunknown_" with lexical
  probability -10.0 when the grammar has one.

Options
  --count     answer each line with two lines: the number of parses
                length:N  Number of parses:P
              (N words; P a whole number, written as 1.234567e+89 from 2^53
              on; "  0 (no start items)" when the sentence has no parse,
              "  0 (empty parse-forest)" when it could not be parsed) and the
              number of chart items that take part in some parse
                N ITEMS
  --stats     per line on standard error: words, chart items, parses, chart
              memory and the processor time to fill the chart and to answer;
              at the end a summary with the largest chart and peak memory
  --progress  a sentence counter on standard error
  Choosing the best parse and printing its tree is not available yet, so
  --count is required for now.

Messages (standard error) and exit status
  working with xxxunknown_ for (WORD)       an unknown word, parsed as such
  vartok-parse: line L: WHAT (exit code C)  the line could not be parsed (C 3:
      an unknown word and no unknown-word terminal, 4: empty line); it is
      answered with an empty parse forest and the run goes on
  0 when every line was answered; 1 when the model cannot be loaded; 2 for a
  wrong command line.
)help";

int Usage() {
  std::fputs(
      "Usage: vartok-parse --count [--stats] [--progress] MODEL_DIR\n"
      "       (vartok-parse --help tells more)\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vartok::driver::Options options;
  std::string dir;
  for (int k = 1; k < argc; ++k) {
    std::string_view arg = argv[k];
    if (arg == "--help" || arg == "-h") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    } else if (arg == "--count") {
      options.count = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--progress") {
      options.progress = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "vartok-parse: unknown option %s\n", argv[k]);
      return Usage();
    } else if (dir.empty()) {
      dir = argv[k];
    } else {
      return Usage();
    }
  }
  if (dir.empty()) return Usage();
  if (!options.count) {
    std::fputs("vartok-parse: printing the chosen tree is not available yet; use --count\n",
               stderr);
    return 2;
  }
  vartok::model::Model model;
  std::string error;
  if (!vartok::model::LoadModel(dir, &model, &error)) {
    std::fprintf(stderr, "vartok-parse: %s\n", error.c_str());
    return 1;
  }
  vartok::driver::RunFilter(stdin, options);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "vartok-parse: writing the output failed: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
