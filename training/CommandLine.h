// CommandLine: the extraction options that vartok-extract and vartok-train share, with
// one option table, one parser and one help text, so that both programs read them alike.
#pragma once

#include <getopt.h>

#include <string>
#include <vector>

#include "Extract.h"

namespace vartok::training {

// The options' short letters for getopt_long ("d:s:w:m:u:f:b:"), their long forms and
// the help text (two leading blanks, ready to be put under "Options:"), which names the
// binarization and unknown-word classes of `defaults` as the defaults.
extern const char* const kExtractShortOptions;
std::vector<option> ExtractLongOptions();
std::string ExtractOptionsHelp(const ExtractOptions& defaults);

// Reads the options of ExtractLongOptions into an ExtractOptions.
class ExtractOptionReader {
 public:
  explicit ExtractOptionReader(ExtractOptions* options) : options_(options) {}
  // For one getopt_long result: false when `opt` is none of the extraction options;
  // otherwise true, with a message in *error when the value is wrong.
  bool Apply(int opt, const char* arg, std::string* error);
  // After the last option: a message when the options do not go together.
  std::string Finish() const;

 private:
  ExtractOptions* options_;
  std::string markov_option_;  // the first Markov option given
};

// The command line of vartok-extract and vartok-train: the extraction options, -q/--quiet,
// -h/--help and the operands.  `error` is the first wrong option or value ("unknown option
// -x", "option --depth needs a value", "--binarize is right or head", ...); parsing stops
// there and at --help.
// `flags` are a program's own long options without a value (vartok-train's
// "two-grammar"); those given are in `flags_given`.
struct ExtractCommandLine {
  bool help = false;
  bool quiet = false;
  std::string error;
  std::vector<std::string> operands;
  std::vector<std::string> flags_given;
  bool Has(const std::string& flag) const;
};
ExtractCommandLine ParseExtractCommandLine(int argc, char** argv, ExtractOptions* options,
                                           const std::vector<std::string>& flags = {});

}  // namespace vartok::training
