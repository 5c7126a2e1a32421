// vartok-model: a model folder from a grammar text (gramcomp + chplace + the tables).
#include <cstdio>
#include <string>
#include <string_view>

#include "ModelFolder.h"

namespace {

constexpr std::string_view kHelp = R"help(Usage: vartok-model GRAMMAR_TEXT MODEL_DIR
       vartok-model --help

Makes the model folder MODEL_DIR that vartok-parse reads from a grammar text
in gramcomp's input form (docs/compiled-grammar.md): the grammar is compiled as
grammar 1 by gramcomp, chplace adds its child-place file, the generated tables
are read back and checked against both binary files, and a manifest with the
format version and the grammar's sizes is written (docs/model-folder.md).

The folder is built beside MODEL_DIR and moved into place when complete.  An
existing model folder is replaced; an existing folder that is not a model
folder and not empty is left alone (status 1).  gramcomp and chplace are taken
from the folder vartok-model is in.

Messages (standard error) and exit status
  progress, gramcomp's warnings and the grammar's sizes
  vartok-model: WHAT    the model was not made (status 1): the grammar text
                        cannot be read, gramcomp refused it (its messages
                        follow), or MODEL_DIR cannot be written
  0 when the model folder is complete; 2 for a wrong command line.
)help";

}  // namespace

// Status 2 is decided from the arguments alone, before any file is touched; status 1 comes from
// BuildModel, which gives its reason in error while its progress goes to standard error.
int main(int argc, char** argv) {
  // Help counts as a request when it is the sole argument; with a second argument it falls through
  // to the usage message.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
    return 0;
  }
  // argc is tested first, which keeps argv[1] and argv[2] from being read when they are absent. A
  // leading "-" is taken for a mistyped option, so a path that starts with one has to be written
  // as "./-name".
  if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
    std::fputs("Usage: vartok-model GRAMMAR_TEXT MODEL_DIR   (vartok-model --help tells more)\n",
               stderr);
    return 2;
  }
  std::string error;
  if (!vartok::model::BuildModel(argv[1], argv[2], vartok::model::ProgramDir(), stderr, &error)) {
    std::fprintf(stderr, "vartok-model: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
