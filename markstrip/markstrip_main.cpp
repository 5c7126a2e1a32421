// markstrip: the command line of the TeX/LaTeX markup filter.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "markstrip.h"

namespace {

// Turns the command line into one run of the filter. The arguments are scanned twice, first for
// --help and then for flags and file names, and filtering starts only after both scans. One sink
// and one run then serve the whole input, so the text of several files comes out joined in the
// order given. Only a failed write changes the exit status.
constexpr std::string_view kHelp = R"help(Usage: markstrip [-i] [file ...]
       markstrip --help

Removes TeX and LaTeX markup from text so that the plain words remain, for
instance to prepare text for the corpus tools.

Input
  The files named, filtered one after another in the order given; standard
  input when no file is named.  \input and \include commands are followed into
  the files they name: the name as written, else with ".tex" appended, taken
  relative to the current directory (a name ends at a blank, newline or "}" and
  is cut at 499 characters).  A file that is already being read is not included
  again (an include cycle), nor are includes nested deeper than 64.

Options
  -i      do not follow \input and \include; their file names are dropped
  --help  show this text and exit
  Every other argument starting with "-" is a word of one-letter flags; an
  unknown letter is reported and ignored.

Output (standard output)
  The text, with one character written for most characters read:
    \name        a blank; the name is dropped up to a blank, newline, "(" or
                 ")", which is kept, or up to "{" or "#", which is dropped
    \$ and \%    blanks and a "%": they open no formula and no comment
    $...$        one blank: the formula is dropped (also $$...$$)
    % comment    dropped up to the end of the line; the line break is kept
    { } _ ^ & #  a blank each
    anything else is copied unchanged

Messages (standard error)
  markstrip: Cannot open FILE
  markstrip: unmatched dollar signs, I will ignore that
  unknown flag -X
  and messages for include cycles, too deep includes, read and write errors.

Exit status
  0, also when a file cannot be opened; 1 when the output cannot be written.
)help";

}  // namespace

int main(int argc, char** argv) {
  bool ignore_includes = false;
  std::vector<std::string> files;
  // A pass of its own lets --help win wherever it stands, before an unknown flag is reported or a
  // file is read.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with('-')) {
      files.emplace_back(arg);
      continue;
    }
    // "-ix" sets ignore_includes and reports x. A lone "-" has no letters, so it is skipped
    // silently and does not name standard input. Since filtering has not begun, an -i after a file
    // name still applies to that file.
    for (char flag : arg.substr(1)) {
      if (flag == 'i') {
        ignore_includes = true;
      } else {
        std::string text = mstrip::unknown_flag_message(flag);
        std::fwrite(text.data(), 1, text.size(), stderr);
      }
    }
  }

  mstrip::Sink out(STDOUT_FILENO);
  mstrip::Run run(out);
  try {
    if (files.empty()) {
      run.markstrip_standard_input(ignore_includes);
    }
    for (const std::string& file : files) run.markstrip_file(file, ignore_includes);
    // The sink has no destructor that writes its buffer, so without this call the last piece of
    // output would be lost. It can throw WriteError too and so belongs inside the try.
    out.flush();
  } catch (const mstrip::WriteError& e) {
    std::fputs(e.what(), stderr);
    return 1;
  }
  return 0;
}
