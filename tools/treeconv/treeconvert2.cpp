// treeconv: the tree converter.  A filter that converts treebank files between the tree
// forms of cfgtree.h (the coded form, the bracketed form with or without frequency) and
// reads Penn-style treebanks; it can also rewrite wide coordinations into right-linear
// chains.  The mode is the name the program is started under (the build puts links with
// the mode names beside the program); under any other name it does nothing.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ExtraTrans.h"
#include "SafeFile.h"
#include "cfgtree.h"
#include "tnew.h"
#include "vartok.h"

namespace {

using namespace vartok;

// The raw string needs its own delimiter, help, because the text contains a closing parenthesis
// followed by a quote, which would end a plain raw string early.
constexpr std::string_view kHelp = R"help(Usage: MODE [INPUT [OUTPUT]]
       MODE --help

Converts a treebank file from one tree form into another.  The program is
started under the name of its mode (links with these names stand beside the
program treeconv); under any other name it does nothing and exits with 0.

Modes
  pro2shf          bracketed trees -> coded form, one tree per line, without
                   frequencies
  shf2pro          coded trees (optional frequency) -> bracketed form, each
                   tree preceded by its frequency (1 when the line has none)
  to_right_linear  bracketed trees -> bracketed form, with wide coordinations
                   rewritten into right-linear chains; a tree in which a node
                   still has more than 16 children is left out, with the
                   message "excluding tree-number: N, node LABEL with K children"
  ptb2pro          Penn-style trees -> bracketed form
  ptb2shf          Penn-style trees -> coded form

Arguments
  INPUT   file to read; standard input when absent or "-"
  OUTPUT  file to write; standard output when absent or "-"

Forms (docs/tree-forms.md describes them in full)
  coded       2 s(2:np(1:john_),vp(1:walks_))
  bracketed   2 (s,[(np,[(john_,[])]),(vp,[(walks_,[])])]).
              the frequency is optional; a functor word before "(" is
              accepted, as in tree(s,[tree(a_,[])]).
  Penn style  (S (NP (NNP John)) (VP (VBZ walks)))
              any number of trees per line, or one tree over many lines; an
              outer pair of parentheses without a label is dropped.  A word
              becomes a terminal: the word followed by "_".  In labels and
              words "," becomes "ZCM" and ":" becomes "ZCL", because the tree
              forms reserve those characters.
  A label holds no white space, "(", ")", ",", ":", null byte or byte 255; a
  node has at most 95 children.

Messages (standard error) and exit status
  File <NAME> does not exist          the input cannot be opened (status 1)
  File <NAME> cannot be opened        the output cannot be opened (status 1)
  Error: NAME, tree N, line L: WHAT   malformed input (status 1); the trees
                                      before it have been written to standard
                                      output, a named OUTPUT stays as it was
  Error: cannot write OUTPUT: WHY     a full disk, for example (status 1); a
                                      named OUTPUT stays as it was
  0 when every tree was converted.
)help";

// kNone stands for a program name that is no mode; main returns on it before it opens a file.
enum class Mode { kNone, kPro2Shf, kShf2Pro, kToRightLinear, kPtb2Pro, kPtb2Shf };

// The match is exact and respects case, so a link named "Pro2shf" gives kNone. A new mode needs a
// line here, a link of the same name, and a look at both switches below.
Mode ModeOf(std::string_view name) {
  if (name == "pro2shf") return Mode::kPro2Shf;
  if (name == "shf2pro") return Mode::kShf2Pro;
  if (name == "to_right_linear") return Mode::kToRightLinear;
  if (name == "ptb2pro") return Mode::kPtb2Pro;
  if (name == "ptb2shf") return Mode::kPtb2Shf;
  return Mode::kNone;
}

// Takes the part after the last slash: in "/usr/bin/ptb2pro" that slash is at index 8, so the
// result starts at 9, "ptb2pro". Without a slash the whole path is the name, and a null path gives
// an empty name. The result points into the caller's string and copies nothing.
std::string_view BaseName(const char* path) {
  std::string_view name = path ? path : "";
  std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Reads the next tree of the mode's input form into the holder.
void ReadTree(Mode mode, FILE* in, CfgTree* tree) {
  switch (mode) {
    case Mode::kShf2Pro:
      decode_cfg_with_freq(in, tree);
      break;
    case Mode::kPtb2Pro:
    case Mode::kPtb2Shf:
      read_ptb(in, tree);
      break;
    // Serves pro2shf and to_right_linear, which both read bracketed trees.
    default:
      read_cfg(in, tree);
      break;
  }
}

// Writes the tree in the mode's output form. The switch lists every mode and has no default, so a
// compiler that checks switches over enums can report a mode added without an output form.
void WriteTree(Mode mode, FILE* out, CfgTree* tree) {
  switch (mode) {
    case Mode::kPro2Shf:
    case Mode::kPtb2Shf:
      code_cfg(out, tree);
      break;
    case Mode::kShf2Pro:
      write_cfg_with_freq(out, tree);
      break;
    case Mode::kToRightLinear:
      // The transformation has to run before the write, since its result decides whether the tree
      // is written. On any result but 1 this tree gets no output, and the loop in main goes on to
      // the next without changing the exit status.
      if (TransformTree(tree->root, 1) == 1) write_cfg(out, tree);
      break;
    case Mode::kPtb2Pro:
      write_cfg(out, tree);
      break;
    case Mode::kNone:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for before the mode is worked out, so it is printed under any program name and
  // from any argument position.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    }
  }
  const std::string_view name = BaseName(argc > 0 ? argv[0] : nullptr);
  const Mode mode = ModeOf(name);
  if (mode == Mode::kNone) return 0;
  // argc counts the program name too, so 3 is the full form with INPUT and OUTPUT.
  if (argc > 3) {
    std::fprintf(stderr, "Usage: %s [INPUT [OUTPUT]] (see %s --help)\n", argv[0], argv[0]);
    return 1;
  }

  // From here on a null name means the standard stream, whether the argument was absent or "-".
  const char* input_name = argc > 1 && std::strcmp(argv[1], "-") != 0 ? argv[1] : nullptr;
  const char* output_name = argc > 2 && std::strcmp(argv[2], "-") != 0 ? argv[2] : nullptr;
  FILE* in = stdin;
  if (input_name && !(in = std::fopen(input_name, "r"))) {
    std::fprintf(stderr, "File <%s> does not exist\n", input_name);
    return 1;
  }
  // A named output is written beside its name and replaces the old file only
  // when every tree was converted.
  FILE* out = stdout;
  // The object is built in either case, but open, stream and commit are called on it only when an
  // output was named.
  fileio::SafeFile out_file(output_name ? output_name : "");
  if (output_name) {
    // This test comes before open() so that a command naming one file as both input and output
    // ends before any output is started. It needs the input stream, which is why the input is
    // opened first.
    if (IsInputFile(in, output_name)) {
      std::fprintf(stderr, "File <%s> is the input file: not overwriting it\n", output_name);
      std::fclose(in);
      return 1;
    }
    if (!out_file.open()) {
      std::fprintf(stderr, "File <%s> cannot be opened\n", output_name);
      std::fclose(in);
      return 1;
    }
    out = out_file.stream();
  }
  // setvbuf must come before the first read or write on a stream. The buffers are static because
  // the streams go on using them: stdout is still flushed at exit, after main's local variables
  // are gone.
  static char in_buffer[1 << 20];
  std::setvbuf(in, in_buffer, _IOFBF, sizeof in_buffer);
  if (!output_name) {
    static char out_buffer[1 << 20];
    std::setvbuf(out, out_buffer, _IOFBF, sizeof out_buffer);
  }

  globals.ReadMode = 0;
  CfgTree tree;
  tree.source = input_name ? input_name : "standard input";
  // Progress goes only to a terminal, so a redirected error log is not filled with carriage
  // returns.
  const bool show_progress = isatty(STDERR_FILENO);
  long trees = 0;
  // Only one tree is held at a time. A null root after reading marks the end of the input, and
  // tfree comes after WriteTree because the tree is needed until then.
  for (;;) {
    ReadTree(mode, in, &tree);
    if (!tree.root) break;
    WriteTree(mode, out, &tree);
    tfree();
    // trees is counted only while progress is shown; otherwise it stays 0. The name is printed
    // with an explicit length because a string_view does not promise a closing null byte.
    if (show_progress && ++trees % 10000 == 0) {
      std::fprintf(stderr, "\r%.*s: %ld trees", static_cast<int>(name.size()), name.data(), trees);
    }
  }
  // Ends the progress line, which exists only once 10000 trees have been counted.
  if (show_progress && trees >= 10000) std::fprintf(stderr, "\n");
  if (in != stdin) std::fclose(in);

  const char* shown_output = output_name ? output_name : "standard output";
  // Output can sit in the buffer until the end, so a full disk may show up only in this flush;
  // ferror also catches a write that failed earlier in the loop. The input is closed before this
  // step, so its fclose cannot change the errno reported below.
  const bool written =
      output_name ? out_file.commit() : std::fflush(out) == 0 && !std::ferror(out);
  if (!written) {
    std::fprintf(stderr, "Error: cannot write %s: %s\n", shown_output, std::strerror(errno));
    return 1;
  }
  return 0;
}
