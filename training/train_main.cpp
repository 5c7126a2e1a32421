// vartok-train: a model folder for vartok-parse from a treebank (training/Train.h).
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "ModelFolder.h"
#include "Train.h"

namespace {

// Turns a command line into TrainOptions, hands them to Train and maps the outcome to an exit
// status: 0 for a finished run or the help text, 1 for a caught runtime_error, 2 for a wrong
// command line. ParseExtractCommandLine fills options.extract in place and leaves this program's
// own four flags to be asked for with Has; main then settles the grammar and tag-model choices
// from them. The help text is cut into two constants because the option list that
// ExtractOptionsHelp generates is printed between them.
constexpr const char* kHelpHead =
    "Usage: vartok-train [options] TREEBANK MODEL_DIR\n"
    "       vartok-train --help\n"
    "\n"
    "Trains a data-oriented parsing model on a treebank and writes the model folder\n"
    "MODEL_DIR that vartok-parse reads: the subtrees of the treebank are extracted as\n"
    "vartok-extract does (trees binarized, rare words made unknown-word terminals,\n"
    "every subtree of depth at most N with its relative frequency), the grammar is\n"
    "compiled and checked as vartok-model does, and the folder gets the extraction's\n"
    "tables and a manifest with the treebank's name and size, every option and the\n"
    "grammar's sizes (docs/model-folder.md, docs/training.md).  The same treebank and\n"
    "options give a byte-identical folder.\n"
    "\n"
    "TREEBANK is read in Penn style (one tree per line, or spread over lines as in the\n"
    "WSJ files), in the bracketed form or in the coded form (docs/tree-forms.md).\n"
    "MODEL_DIR must not exist, be empty or be a model folder (which is replaced); the\n"
    "folder is built beside it and moved into place when complete.\n"
    "\n"
    "Options:\n";

// Carries on the option list that ExtractOptionsHelp has begun, so it has no heading and its
// columns should line up with that generated text.
constexpr const char* kHelpTail =
    "      --two-grammar          (the default) two grammars for two-grammar parsing:\n"
    "                             grammar 1 the treebank PCFG (depth 1), grammar 2 the\n"
    "                             DOP grammar of the options above; vartok-parse parses\n"
    "                             with grammar 1 and builds the DOP forest over what it\n"
    "                             kept; with the tag model, which vartok-parse uses to\n"
    "                             narrow the tags first\n"
    "      --one-grammar          one grammar, the DOP grammar (parsing takes about three\n"
    "                             times as long)\n"
    "      --tag-model            the tag bigrams written into the grammars as rules, for\n"
    "                             vartok-parse --tagging (the default with two grammars)\n"
    "      --no-tag-model         no tag bigrams\n"
    "  -q, --quiet                no progress on standard error\n"
    "  -h, --help                 this text\n"
    "\n"
    "Messages (standard error) and exit status\n"
    "  progress, the grammar's sizes and the time of each step\n"
    "  vartok-train: WHAT    the model was not made (status 1): the treebank cannot be\n"
    "                        read or holds a malformed tree, gramcomp refused the\n"
    "                        grammar, or MODEL_DIR cannot be written\n"
    "  0 when the model folder is complete; 2 for a wrong command line.\n";

// Returns the exit status as well as printing, so that main can end with "return Usage(...)" at
// each check.
int Usage(const std::string& message) {
  std::fprintf(stderr, "vartok-train: %s\nTry 'vartok-train --help'.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vartok::training;
  TrainOptions options;
  const ExtractCommandLine line = ParseExtractCommandLine(
      argc, argv, &options.extract, {"two-grammar", "one-grammar", "tag-model", "no-tag-model"});
  // Help is tested before the parse error and the operand count, so --help works without operands.
  // The option list is built from fresh TrainExtractDefaults(), since parsing may already have
  // changed options.extract.
  if (line.help) {
    std::fputs(kHelpHead, stdout);
    std::fputs(ExtractOptionsHelp(TrainExtractDefaults()).c_str(), stdout);
    std::fputs(kHelpTail, stdout);
    return 0;
  }
  if (!line.error.empty()) return Usage(line.error);
  if (line.operands.size() != 2) return Usage("give a treebank and a model folder");
  const bool quiet = line.quiet;
  // Two grammars with the tag model parsed the WSJ sample's development sentences about
  // three times as fast as the DOP grammar alone, and no worse (docs/parsing.md).
  if (line.Has("two-grammar") && line.Has("one-grammar"))
    return Usage("--two-grammar and --one-grammar exclude each other");
  if (line.Has("tag-model") && line.Has("no-tag-model"))
    return Usage("--tag-model and --no-tag-model exclude each other");
  options.two_grammar = !line.Has("one-grammar");
  // An explicit --tag-model wins, otherwise the model follows the grammar choice. No flags give
  // true, --one-grammar gives false, --one-grammar --tag-model gives true, and --no-tag-model
  // alone gives false.
  options.tag_model = line.Has("tag-model") || (options.two_grammar && !line.Has("no-tag-model"));
  options.extract.treebank = line.operands[0];
  options.extract.progress = !quiet;
  options.model_dir = line.operands[1];
  options.tools_dir = vartok::model::ProgramDir();
  // Train is handed a usable stream in either mode. If /dev/null cannot be opened, null_log stays
  // null and the log falls back to standard error, so a quiet run may then print progress.
  FILE* null_log = quiet ? std::fopen("/dev/null", "w") : nullptr;
  FILE* log = null_log ? null_log : stderr;
  int status = 0;
  try {
    TrainReport report = Train(options, log);
    if (!quiet) {
      std::fprintf(stderr, "vartok-train: %s: extraction %.2f s, tables %.2f s, together %.2f s\n",
                   options.model_dir.c_str(), report.extract_seconds, report.build_seconds,
                   report.extract_seconds + report.build_seconds);
    }
  } catch (const std::runtime_error& error) {  // ExtractError, TrainError
    std::fprintf(stderr, "vartok-train: %s\n", error.what());
    // The status is stored rather than returned here, so that both paths reach the fclose below.
    status = 1;
  }
  // Closes only the stream opened here; log itself may be stderr, which must stay open.
  if (null_log) std::fclose(null_log);
  return status;
}
