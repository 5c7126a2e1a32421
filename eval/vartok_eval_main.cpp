// vartok-eval: labelled bracket scores of test parses against gold trees.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "Report.h"

namespace {

// The raw literal is printed exactly as it stands, line breaks and quotes included. The default
// cutoff of 40 is written out by hand here, so a change to ScoreSettings::cutoff_length needs a
// change to this text too.
constexpr std::string_view kHelp =
    R"help(Usage: vartok-eval [--totals-only] [--cutoff N] [--max-length N] GOLD TEST
       vartok-eval --help

Scores the Penn-style trees of TEST (a parser's output) against the gold trees of
GOLD: labelled bracket recall, precision and F-measure, complete matches and
tagging accuracy.  Tree K of TEST is compared with tree K of GOLD.

Input
  Penn-style trees, one per line or spread over lines:
    (TOP (S (NP (DT The) (NN man)) (VP (VBD left)) (. .)))
  An unlabelled outer pair, ( (S ...) ), is accepted.

Conventions
  - The labels TOP, -NONE- and the punctuation tags , : . `` '' are deleted:
    their brackets are not counted, and a word tagged with one of them counts
    in no span and not in the length.  Words tagged -NONE- are taken out of
    each tree; which words are punctuation the gold tags decide.
  - Labels are compared without function tags and indices (NP-SBJ-1 is NP;
    -LRB- stays whole); ADVP and PRT count as one label.
  - Preterminals (a tag over its word) are not counted as brackets; a bracket
    that covers no counted word is dropped; brackets are compared as multisets.
  - A sentence whose words differ from the gold sentence's, or that has no
    test tree, is an error: reported on its line, left out of the totals.
  - Tagging accuracy: counted words whose test tag is the gold tag.
  - Length: the number of counted words of the gold tree.

Options
  --totals-only   print only the totals block
  --cutoff N      the second totals column: sentences of length <= N (default 40)
  --max-length N  skip sentences longer than N: not scored, counted as skipped
                  (default: none skipped)

Output (standard output)
  A header, one line per sentence and, after a blank line, the totals block:
        id  length  status  recall  precision  matched  gold  test  words  tags
         1       5  ok      100.00      85.71        6     6     7      5     4
         2       4  error   length differs: gold 5 words, test 4

    == totals ==            all  length<=40
    sentences                 6           5
    ...
  Status is ok, error (the reason follows) or skip.  The totals block has one
  key per line, in this order, with the value for all sentences, then for
  those of length <= 40 (the --cutoff); counts and ratios are over the valid
  sentences (neither errors nor skipped):
    sentences, error-sentences, skipped-sentences, valid-sentences,
    matched-brackets, gold-brackets, test-brackets, recall, precision,
    f-measure, complete-match, words, correct-tags, tagging-accuracy
  Percentages have two decimals; a ratio over nothing is 0.00.  A script
  reads a total with, e.g.:  awk '$1 == "f-measure" { print $2 }'

Messages (standard error) and exit status
  vartok-eval: TEST has N trees, GOLD has M: ...   the files differ in trees;
      missing test trees are errors, extra ones are not scored
  vartok-eval: E of S sentences are errors, ...     names the first one
  vartok-eval: FILE, line L: WHAT                   a file is not readable as
      trees; nothing is scored
  0 when the scoring worked (also with error sentences); 1 when a file cannot
  be read or is malformed, or the output cannot be written; 2 for a wrong
  command line.
)help";

// Returns the exit status for a wrong command line, so that main can print the usage and leave in
// one statement. The text goes to standard error, which keeps it out of a redirected report.
int Usage() {
  std::fputs(
      "Usage: vartok-eval [--totals-only] [--cutoff N] [--max-length N] GOLD TEST\n"
      "       (vartok-eval --help tells more)\n",
      stderr);
  return 2;
}

// Reads a whole decimal number. from_chars accepts no leading space or plus sign, and no minus
// sign for an unsigned type, so " 5", "+5" and "-1" fail, as does a number too large for size_t.
bool ParseCount(std::string_view text, std::size_t* value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // For "40x" the parse succeeds but stops at the x, so the second test rejects it. *value already
  // holds 40 by then; the caller must not go on with it after false.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Works in stages, each of which can end the run: the whole command line, then both files, then
// the scoring, and last the state of the output stream.
int main(int argc, char** argv) {
  vartok::eval::ReportOptions options;
  std::string files[2];
  int file_count = 0;
  for (int k = 1; k < argc; ++k) {
    std::string_view arg = argv[k];
    // Acts as soon as it is reached, so arguments after it are not looked at, while a wrong one
    // before it has already ended the run with status 2.
    if (arg == "--help" || arg == "-h") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    } else if (arg == "--totals-only") {
      options.totals_only = true;
    } else if (arg == "--cutoff" || arg == "--max-length") {
      // Both options share the parsing below and differ only in the field they write. A repeated
      // option overwrites the earlier value.
      std::size_t* value =
          arg == "--cutoff" ? &options.settings.cutoff_length : &options.settings.max_length;
      // The bound is tested first, so that argv[k + 1] is read only when an argument follows.
      if (k + 1 >= argc || !ParseCount(argv[k + 1], value)) {
        std::fprintf(stderr, "vartok-eval: %s needs a whole number\n", argv[k]);
        return Usage();
      }
      // Steps over the number, which would otherwise be taken for a file name.
      ++k;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here, having only one character, and counts as a file name.
      std::fprintf(stderr, "vartok-eval: unknown option %s\n", argv[k]);
      return Usage();
    } else if (file_count < 2) {
      // Order gives the role: the first name is the gold file, the second the test file. Options
      // may stand before, between or after them.
      files[file_count++] = argv[k];
    } else {
      return Usage();
    }
  }
  // Catches no name or a single one; a third name has already been refused in the loop.
  if (file_count != 2) return Usage();

  std::string texts[2];
  for (int f = 0; f < 2; ++f) {
    std::string error;
    // The gold file is read first, so when neither file can be read the message is about that one.
    if (!vartok::eval::ReadWholeFile(files[f], &texts[f], &error)) {
      std::fprintf(stderr, "vartok-eval: %s\n", error.c_str());
      return 1;
    }
  }
  try {
    // The returned Evaluation is not used: error sentences and low scores leave the exit status at
    // 0, and only malformed trees throw to the handler below.
    vartok::eval::ScoreTexts(texts[0], files[0], texts[1], files[1], options, std::cout, std::cerr);
  } catch (const vartok::eval::PennSyntaxError& e) {
    std::fprintf(stderr, "vartok-eval: %s\n", e.what());
    return 1;
  }
  // Buffered output may fail only when it is really written, for instance on a full disk. Without
  // the flush the test below could miss this and the run would end with status 0.
  std::cout.flush();
  if (!std::cout) {
    std::fputs("vartok-eval: writing the output failed\n", stderr);
    return 1;
  }
  return 0;
}
