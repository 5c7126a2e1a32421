// vartok-parse: the parse driver, a line filter over a model folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ExtractChunks.h"
#include "InsideOutside.h"
#include "ModelFolder.h"
#include "ModelTraining.h"
#include "ParseDriver.h"
#include "Restore.h"
#include "bigram_Pruning.h"
#include "cfgtree.h"
#include "chart/Pruning.h"
#include "tnew.h"

namespace {

// The defaults named in the text (3, 5 and 2 for the beams, 1 for lambda) are written out by hand;
// those of the beams have to be changed together with the initial values in main.
constexpr std::string_view kHelp =
    R"help(Usage: vartok-parse [--penn | --count] [--lambda X] [--stats] [--progress]
                    [--one-grammar | --first-beam X --chart-beam X --[no-]tagging --tag-beam X]
                    MODEL_DIR
       vartok-parse --help

Parses the sentences on standard input, one per line, with the model in
MODEL_DIR (made by vartok-train or vartok-model) and answers every line, in
input order, on standard output: by default with the tree of maximal blended
recall rate (the derivation forest of data-oriented parsing, the recall rate
of every constituent from inside and outside probabilities; docs/parsing.md)
on one line, in the bracketed form over the grammar's symbols:
  (sss,[(TOP,[(S,[(NP,[(DT,[(the_,[])]),...])])])]).
A line that cannot be parsed is answered with a fallback tree, TOP over the
words with their likeliest tags, and a message on standard error, so that
output line K always answers input line K.

Input
  One sentence per line: words separated by blanks or tabs, tokens as in the
  treebank's text files (Penn style: "," ":" "$" "``" ...).  A word is looked
  up as its terminal in the grammar text, as vartok-extract names it ("," is
  "ZCM_", "Nov." is "NovZPT_"; docs/training.md).  A word the grammar does
  not know is parsed as the unknown-word terminal "xxxunknown_" with lexical
  probability -10.0 when the grammar has one (a model trained with --unknown
  signatures tries the word's class terminal first).

Options
  --penn      print each tree in Penn style on one line, as the treebank
              writes it, ready for vartok-eval: binarization undone, the
              artificial root dropped, labels and words restored, the root
              labelled TOP
  --lambda X  the blending weight of the recall rates, 0 to 1 (default 1: each
              constituent's own posterior; below 1 the rates of its label and
              of its parent-child pairs in the same span are mixed in)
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

Two-grammar models (vartok-train --two-grammar; docs/parsing.md)
  A model of two grammars is parsed in two steps: the coarse grammar 1 parses
  the sentence, the items of its complete parses are handed to the DOP grammar
  2, which builds the derivation forest over them only.
  --first-beam X  drop every constituent of grammar 1 whose posterior
              probability lies more than X below 1 (log10 units: 4 keeps
              posteriors from 1/10000 on) before grammar 2 sees it (default
              3; "none" keeps all)
  --chart-beam X  while grammar 1 fills its chart, drop each binary
              constituent whose best derivation lies more than X below the best
              one over the same span (log10 units; its label's expected
              frequency in a tree counts in), before longer spans are built on
              it (default 5; "none" keeps all; narrower is faster and less
              accurate: docs/parsing.md has figures).  A sentence left without
              a parse is parsed again without it.  Only for a grammar 1 of
              single productions (a treebank PCFG); else it does nothing
  --tagging   narrow the words' tags by the model's tag bigrams before grammar
              1 parses (vartok-train --tag-model); the default for two-grammar
              models that have the tag bigrams
  --no-tagging  parse without narrowing the tags
  --tag-beam X  the tagging beam, log10 units (default 2)
  --one-grammar  parse with grammar 2 alone (as a one-grammar model)

Messages (standard error) and exit status
  Per sentence the disambiguation writes "Constructing the derivation-space
  ...(1)(2)...", "Sentence Probability P", the blend line "CFPR (..%) + LRR
  (..%) + PaCh (..%)", "Recall rate: R" and "Sum of recall rate for (i, j) =
  S" per word.
  working with xxxunknown_ for (WORD)       an unknown word, parsed as such
  vartok-parse: line L: WHAT (exit code C)  the line could not be parsed (C 3:
      an unknown word and no unknown-word terminal, 4: empty line); it is
      answered with an empty parse forest and the run goes on
  0 when every line was answered; 1 when the model cannot be loaded; 2 for a
  wrong command line.
)help";

// Returns the status for a wrong command line, so that main can leave with "return Usage();" after
// a more exact message or none.
int Usage() {
  std::fputs(
      "Usage: vartok-parse [--penn | --count] [--lambda X] [--stats] [--progress]\n"
      "                    [--one-grammar | --first-beam X --chart-beam X --[no-]tagging\n"
      "                     --tag-beam X] MODEL_DIR\n"
      "       (vartok-parse --help tells more)\n",
      stderr);
  return 2;
}

}  // namespace

// Works in a fixed order: the command line into local settings, the model, the toolkit globals
// that depend on the number of grammars, the training data, the two callbacks, then the filter.
// The model has to be loaded before the settings are applied, since its grammar count decides
// whether the beams and tagging count at all.
int main(int argc, char** argv) {
  vartok::driver::Options options;
  std::string dir;
  bool penn = false;
  bool one_grammar = false;
  int tagging = -1;  // -1: as the model has it
  // The beams that parsed the WSJ sample's development set as well as wider ones and
  // fastest with vartok-train's default model (docs/parsing.md).
  double first_beam = 3.0, tag_beam = 2.0, chart_beam = 5.0;
  // An option with a separate value takes it by advancing k itself, so the loop goes on behind the
  // value.
  for (int k = 1; k < argc; ++k) {
    std::string_view arg = argv[k];
    if (arg == "--help" || arg == "-h") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    } else if (arg == "--penn") {
      penn = true;
    } else if (arg == "--lambda" || arg.starts_with("--lambda=")) {
      // Both "--lambda 0.5" and "--lambda=0.5" are taken; 9 is the length of "--lambda=". With
      // nothing behind it the value is empty and is refused below.
      std::string value =
          arg == "--lambda" ? (k + 1 < argc ? argv[++k] : "") : std::string(arg.substr(9));
      char* end = nullptr;
      double lambda = std::strtod(value.c_str(), &end);
      // *end catches text after the number, as in "0.5x". The range test is negated as a whole
      // because strtod accepts "nan", for which both comparisons are false.
      if (value.empty() || *end || !(lambda >= 0.0 && lambda <= 1.0)) {
        std::fprintf(stderr, "vartok-parse: --lambda needs a number from 0 to 1, not \"%s\"\n",
                     value.c_str());
        return Usage();
      }
      // Goes straight into the toolkit's global, unlike the beams, which wait for the model.
      vartok::_Lambda_LRR = lambda;
    } else if (arg == "--first-beam" || arg == "--tag-beam" || arg == "--chart-beam") {
      // These options take their value as the next argument; a form with "=" ends up as an unknown
      // option.
      std::string value = k + 1 < argc ? argv[++k] : "";
      char* end = nullptr;
      double beam = value == "none" ? vartok::kUnboundedBeam : std::strtod(value.c_str(), &end);
      // For "none" strtod does not run and end stays null, hence the test of the pointer before
      // its target.
      if (value.empty() || (end && *end) || !(beam >= 0.0)) {
        std::fprintf(stderr, "vartok-parse: %s needs a number from 0 on, not \"%s\"\n", argv[k - 1],
                     value.c_str());
        return Usage();
      }
      double& setting = arg == "--first-beam" ? first_beam
                        : arg == "--tag-beam" ? tag_beam
                                              : chart_beam;
      // The ceiling folds "inf" and numbers beyond it into the same value as "none".
      setting = std::min(beam, vartok::kUnboundedBeam);
    } else if (arg == "--tagging" || arg == "--no-tagging") {
      tagging = arg == "--tagging" ? 1 : 0;
    } else if (arg == "--one-grammar") {
      one_grammar = true;
    } else if (arg == "--count") {
      options.count = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--progress") {
      options.progress = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here: it is taken as the folder name.
      std::fprintf(stderr, "vartok-parse: unknown option %s\n", argv[k]);
      return Usage();
    } else if (dir.empty()) {
      dir = argv[k];
    } else {
      return Usage();
    }
  }
  if (dir.empty()) return Usage();
  // Each of the two sets the form of the answer, so they exclude each other. Tested after the
  // loop, the result does not depend on the order of the options.
  if (options.count && penn) return Usage();
  vartok::model::Model model;
  std::string error;
  if (!vartok::model::LoadModel(dir, &model, &error)) {
    std::fprintf(stderr, "vartok-parse: %s\n", error.c_str());
    return 1;
  }
  // With --one-grammar the second grammar is loaded and the whole two-grammar setup below is
  // skipped: beam and tagging options are then accepted without effect, as they are for a
  // one-grammar model.
  if (model.grammars == 2 && one_grammar) {
    if (!vartok::model::LoadModelGrammar(&model, 2, &error)) {
      std::fprintf(stderr, "vartok-parse: %s\n", error.c_str());
      return 1;
    }
  } else if (model.grammars == 2) {
    options.two_grammar = true;
    // An explicit choice wins; without one the manifest decides. With --no-tagging, tagging is 0
    // and both sides are false whatever the manifest says.
    options.tagging =
        tagging == 1 || (tagging == -1 && model.manifest.Get("training.tag-model") == "yes");
    // The driver leaves these three settings to its caller; two_grammar alone does not make them.
    vartok::core.ParsingMethod = 2;
    vartok::core.Semi_Interleaved = 1;
    vartok::core._DisambiguateB = 1;
    vartok::FirstGrammarBeam = first_beam;
    vartok::FirstGrammarChartBeam = chart_beam;
    // Global tagging, one pass with the beam.
    vartok::core._BI_RATIO = vartok::core._BI_RATIO_UNKNOWNS = vartok::core._LB_RATIO = tag_beam;
    vartok::core._STEP_RATIO = 1;
    vartok::bigram._BI_TAGGING_VERSION = 1;
  }
  // Read for every model, not just for --penn, because it also says how unknown words are classed.
  // The callbacks below hold a reference to it, so it has to stay in scope until RunFilter
  // returns.
  vartok::training::ModelTraining training;
  if (!vartok::training::ReadModelTraining(model.dir, model.manifest.values, &training, &error)) {
    std::fprintf(stderr, "vartok-parse: %s\n", error.c_str());
    return 1;
  }
  // With any other setting unknown_class stays null and the driver goes straight to the
  // unknown-word terminal.
  if (training.unknown_words == vartok::training::UnknownWords::kSignatures) {
    options.unknown_class = [&training](std::string_view word, bool first) {
      return vartok::training::UnknownClassOf(word, first, training);
    };
  }
  if (penn) {
    options.printer = [&training](vartok::CfgNode* tree, const std::vector<std::string>& words) {
      std::string message;
      vartok::CfgNode* restored = vartok::training::RestoreTree(tree, words, training, &message);
      if (!restored) {
        // A tree that cannot be restored yields a message and an empty string; the program is not
        // ended from here.
        std::fprintf(stderr, "vartok-parse: %s\n", message.c_str());
        return std::string();
      }
      if (std::strcmp(restored->label, "TOP") != 0) {
        // A treebank whose trees have another root (or none, "( (S ...) )"): TOP above it.
        vartok::CfgNode* top = vartok::TNEW_CFGNODE();
        // The new node, its label and its child array come from the toolkit's tree allocators and
        // are not freed here. child_count has to match the array, which holds one pointer: a
        // restored (S ...) becomes (TOP (S ...)).
        top->label = vartok::tstrdup("TOP");
        top->kind = 1;
        top->child_count = 1;
        top->children = static_cast<vartok::CfgNode**>(vartok::talloc(sizeof(vartok::CfgNode*)));
        top->children[0] = restored;
        restored = top;
      }
      return vartok::training::PennTreeText(restored);
    };
  }
  // Result lines of the toolkit (the blend line) go with the messages: standard output
  // holds one answer per input line.
  vartok::fpOUT = stderr;
  // The returned line count is not used: lines without a parse are still answered, and they do not
  // change the exit status.
  vartok::driver::RunFilter(stdin, options);
  // Standard output is buffered, so a full disk may show up only at this flush; ferror adds
  // failures of earlier writes. Either one turns the status into 1.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "vartok-parse: writing the output failed: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
