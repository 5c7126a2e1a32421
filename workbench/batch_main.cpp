// arbora-batch: the workbench's core without a window, for servers and scripts.
//
//   arbora-batch [-w WORDGRAPHS] CORPUS COMMAND ...
//
// Reads the corpus (and its word graphs) exactly as arbora does, with the same
// messages and exit status for bad input, and runs one command:
//
//   CORPUS "-" reads standard input (a pipe as well as a file).
//
//   stats                   the numbers of trees, checked trees, nodes, word
//                           graphs and label types of each kind, one
//                           "name: number" line each
//   stats --list            the label statistics themselves, tab-separated
//                           (columns in core/stats.h and --help)
//   export FORMAT OUTPUT    writes the corpus to OUTPUT ("-" for standard
//                           output) in VERU-format, DOP-format, DOP-format2 or
//                           Info-format, as "Save as" does: a name ending in
//                           ".aug" adds the root "sss" to every term, the term
//                           formats write ".encoding" (and "underlying_CFG" for
//                           DOP-format2) in the current directory, and
//                           Info-format runs the checker (ARBORA_CHECKER in
//                           ARBORA_CHECKER_DIR, settings.h) on every tree's
//                           formula. OUTPUT is replaced only when completely
//                           written. Prints the footer text.
//   latex FROM TO OUTPUT    writes trees FROM to TO (numbers from 1) as one
//                           LaTeX document, each tree whole in a figure of its
//                           own as "Export to LaTeX" draws it, punctuation
//                           hidden; OUTPUT as for export. Prints "OUTPUT
//                           created".
//   propose FROM TO [SELECTION] [--save OUTPUT]
//                           proposes tags for the trees selected, as the batch
//                           box's "Propose an annotation" does, and with
//                           --save writes the corpus to OUTPUT (as export in
//                           VERU-format).
//   evaluate FROM TO [SELECTION] --report FILE
//                           "Propose and evaluate results": proposes for the
//                           trees selected and writes the evaluation report to
//                           FILE. The corpus file is not changed.
//   SELECTION is the batch box's: --type checked|unchecked|both (default
//   checked), --random N [--seed S] (a random selection of N, seed 1 by
//   default). Control-C ends a run after the tree being proposed for; the
//   report then counts the trees processed.
//
// Exit status 0 on success, 1 on any error (message on standard error).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/batch.h"
#include "core/codeer.h"
#include "core/latex.h"
#include "core/misc.h"
#include "core/pipe.h"
#include "core/readtrees.h"
#include "core/readwg.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/stats.h"
#include "core/store.h"
#include "core/views.h"
#include "core/writetrees.h"

namespace {

using namespace arbora;

const char* const kUsage = "Usage:\n\t%s [-w <wordgraphfile>] <corpusname> <command> ...";

void help(const char* program) {
  std::printf(kUsage, program);
  std::printf(
      "\n\nReads the corpus file CORPUSNAME (the workbench's own format, see\n"
      "docs/corpus-format.md) and, with -w, attaches one word graph per tree from\n"
      "WORDGRAPHFILE (docs/word-graph-format.md); CORPUSNAME \"-\" reads standard\n"
      "input. Then runs one command:\n"
      "\n"
      "  stats                 print the numbers of trees, checked trees, nodes, word\n"
      "                        graphs and label types of each kind (\"name: number\")\n"
      "  stats --list          print the label statistics, one record a line, fields\n"
      "                        separated by tabs, in the order of the tables (see\n"
      "                        below)\n"
      "  export FORMAT OUTPUT  write the corpus to OUTPUT (\"-\": standard output) in\n"
      "                        FORMAT, one of VERU-format, DOP-format, DOP-format2,\n"
      "                        Info-format (docs/dop-format.md, docs/info-format.md).\n"
      "                        A name ending in \".aug\" gives every term the root\n"
      "                        \"sss\". The term formats also write .encoding, and\n"
      "                        DOP-format2 underlying_CFG, in the current directory.\n"
      "                        Info-format runs the checker program on every tree's\n"
      "                        formula (see below). OUTPUT is replaced only once\n"
      "                        completely written; on failure the old file stays as\n"
      "                        it was.\n"
      "  latex FROM TO OUTPUT  write trees FROM to TO (numbers from 1, both included)\n"
      "                        to OUTPUT as one LaTeX document: each tree whole, in\n"
      "                        a figure of its own, as the tree window's \"Export to\n"
      "                        LaTeX\" draws it (punctuation hidden). Compile it with\n"
      "                        latex and dvipdfmx (packages epic, eepic, ecltree).\n"
      "  propose FROM TO [SELECTION] [--save OUTPUT]\n"
      "                        propose semantic tags for the trees selected from the\n"
      "                        statistics of the checked trees, as the batch box's\n"
      "                        \"Propose an annotation\" does (a checked tree is\n"
      "                        unchecked first); --save writes the corpus with the\n"
      "                        proposals to OUTPUT (\"-\": standard output) as export\n"
      "                        in VERU-format does. Without it nothing is written.\n"
      "  evaluate FROM TO [SELECTION] --report FILE\n"
      "                        \"Propose and evaluate results\": propose for the trees\n"
      "                        selected, compare every node's proposal with its tag,\n"
      "                        and write the evaluation report to FILE (replaced only\n"
      "                        once complete). The corpus file is not changed.\n"
      "\n"
      "SELECTION, as in the batch box: trees FROM to TO (numbers from 1) of\n"
      "  --type checked|unchecked|both   (default: checked)\n"
      "  --random N [--seed S]           a random selection of N of them, shuffled by\n"
      "                                  glibc's rand() seeded with S (default 1): the\n"
      "                                  same seed gives the same trees in the same order\n"
      "Control-C ends propose and evaluate after the tree being proposed for; the\n"
      "report then counts the trees processed (exit status 130). Progress goes to\n"
      "standard error when that is a terminal.\n"
      "\n"
      "Lines of stats --list (COUNT: in all trees, CHECKED: in checked trees; a\n"
      "missing semantic tag is \"(unlabeled)\"):\n"
      "  KIND LABEL COUNT CHECKED           a label; KIND is NONTERM (syntactic tag\n"
      "                                     of a node without a word), TERM (with a\n"
      "                                     word) or SEM (semantic tag)\n"
      "  link LABEL COUNT CHECKED OKIND OTHER\n"
      "                                     the nodes that carry LABEL (the label\n"
      "                                     above) together with the tag OTHER of\n"
      "                                     kind OKIND\n"
      "  parent LABEL COUNT CHECKED OKIND OTHER MSYN MSEM D N\n"
      "                                     of the nodes of the link above, those\n"
      "                                     that are daughter D of N of a mother\n"
      "                                     tagged MSYN and MSEM\n"
      "  LEX WORD COUNT CHECKED             a word (lexical item)\n"
      "  lexlink WORD COUNT CHECKED SYN SEM the word's nodes tagged SYN and SEM\n"
      "  lexparent WORD COUNT CHECKED SYN SEM MSYN MSEM D N\n"
      "                                     of those, the daughters D of N of a\n"
      "                                     mother tagged MSYN and MSEM\n"
      "Each label is followed by its links, each link by its contexts, each word by\n"
      "its tag pairs, each pair by its contexts; lists run from the most frequent in\n"
      "checked trees down.\n"
      "\n"
      "Settings (environment variables):\n"
      "  ARBORA_CHECKER        the checker program of Info-format, found on the search\n"
      "                        path unless it holds a \"/\" (default: update_check)\n"
      "  ARBORA_CHECKER_DIR    the folder it runs in (default: /src/corpora/towns;\n"
      "                        empty: the current directory)\n"
      "\n"
      "Errors in the input end the program with a message naming the line; every\n"
      "error gives exit status 1. Info-format shows its progress on standard error\n"
      "when that is a terminal.\n");
}

// A tree number of the command line: a whole number from 1.
int tree_number(const std::string& text) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1)
    error(format("Not a tree number: \"%s\" (trees are numbered from 1)", text.c_str()));
  return n;
}

void latex_trees(int from, int to, const std::string& output) {
  if (to < from) error(format("latex: no trees from %d to %d (FROM comes after TO)", from, to));
  if (to > state.amount)
    error(format("latex: the corpus has %d tree%s, not %d", state.amount,
                 state.amount == 1 ? "" : "s", to));
  if (output == "-") {
    write_latex_trees(stdout, from - 1, to - 1, false);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
      error(format("cannot write to: standard output: %s", std::strerror(errno)));
    return;
  }
  SafeFile out(output);
  bool ok = out.open();
  if (ok) {
    write_latex_trees(out.stream(), from - 1, to - 1, false);
    ok = out.commit();
  }
  if (!ok) error(format("cannot write to: %s: %s", output.c_str(), std::strerror(errno)));
  std::printf("%s created\n", output.c_str());
}

[[noreturn]] void encoding_failed(int e) {
  std::fprintf(stderr, ".encoding: %s\n", std::strerror(e));
  fatal_exit(format(".encoding: %s", std::strerror(e)));
}

void export_corpus(WriteFormat kind, const std::string& output) {
  WriteResult r;
  if (output == "-") {
    r = write_corpus(stdout, output, kind);
    if (r.ok && (std::fflush(stdout) != 0 || std::ferror(stdout)))
      error(format("cannot write to: standard output: %s", std::strerror(errno)));
    if (r.ok && !commitcoding()) encoding_failed(errno);
  } else {
    r = write_corpus_file(output, kind);
  }
  if (!r.ok && !r.problem.empty()) error(r.problem);
  if (!r.ok && r.file == ".encoding") encoding_failed(r.error);
  if (!r.ok) error(format("cannot write to: %s: %s", output.c_str(), std::strerror(r.error)));
  if (output != "-") std::printf("%s\n", r.footer.c_str());
}

// The options of propose and evaluate.
struct BatchOptions {
  int from = 0, to = 0;
  int type = 0;     // the batch box's "Type of trees:"
  int random = -1;  // the size of a random selection, or -1
  long seed = 1;
  std::string save, report;
};

int tree_type(const std::string& text) {
  if (text == "checked") return 0;
  if (text == "unchecked") return 1;
  if (text == "both") return 2;
  error(format("--type takes checked, unchecked or both, not \"%s\"", text.c_str()));
}

long whole_number(const std::string& option, const std::string& text) {
  long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > INT_MAX)
    error(format("%s takes a whole number from 0, not \"%s\"", option.c_str(), text.c_str()));
  return n;
}

BatchOptions batch_options(const std::vector<std::string>& command) {
  const std::string& name = command[0];
  if (command.size() < 3)
    error(format("%s takes two tree numbers: %s FROM TO ... (see --help)", name.c_str(),
                 name.c_str()));
  BatchOptions o;
  o.from = tree_number(command[1]);
  o.to = tree_number(command[2]);
  bool seeded = false;
  for (std::size_t i = 3; i < command.size(); ++i) {
    const std::string& option = command[i];
    if (i + 1 >= command.size()) error(format("%s needs a value", option.c_str()));
    const std::string& value = command[++i];
    if (option == "--type")
      o.type = tree_type(value);
    else if (option == "--random")
      o.random = static_cast<int>(whole_number(option, value));
    else if (option == "--seed")
      o.seed = whole_number(option, value), seeded = true;
    else if (option == "--save" && name == "propose")
      o.save = value;
    else if (option == "--report" && name == "evaluate")
      o.report = value;
    else
      error(format("%s: unknown option \"%s\" (see --help)", name.c_str(), option.c_str()));
  }
  if (seeded && o.random < 0) error("--seed goes with --random N");
  if (name == "evaluate" && o.report.empty()) error("evaluate needs --report FILE");
  if (o.to < o.from)
    error(format("%s: no trees from %d to %d (FROM comes after TO)", name.c_str(), o.from, o.to));
  return o;
}

volatile sig_atomic_t interrupted = 0;

extern "C" void on_interrupt(int) {
  interrupted = 1;
  ABORT_REQUESTED = 1;
}

// Runs `start` on a window without frames whose batch box holds the options;
// Control-C ends the run after its tree. Returns the number of trees done.
template <class Start>
int run_batch(const BatchOptions& o, Start start) {
  if (o.to > state.amount)
    error(format("the corpus has %d tree%s, not %d", state.amount, state.amount == 1 ? "" : "s",
                 o.to));
  TreeWindow window;
  init_batch_box(&window);
  BatchBoxFields& box = window.batch;
  box.from = o.from;
  box.to = o.to;
  box.tree_type = o.type;
  box.selection_type = o.random >= 0;
  box.random_size = std::max(o.random, 0);
  box.seed = static_cast<int>(o.seed);
  struct sigaction action {
  }, previous{};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previous);
  const bool started = start(&window);
  sigaction(SIGINT, &previous, nullptr);
  if (!started || !batch_run.failure.empty()) fatal_exit("");
  return batch_run.last < 0 ? 0 : static_cast<int>(batch_run.next);
}

void propose_trees(const BatchOptions& o) {
  const int done = run_batch(o, [](TreeWindow* w) {
    propose_all(w);
    return true;
  });
  // The summary stays out of a corpus written to standard output.
  std::FILE* summary = o.save == "-" ? stderr : stdout;
  std::fprintf(summary, "%d tree%s proposed for\n", done, done == 1 ? "" : "s");
  if (!o.save.empty())
    export_corpus(WriteFormat::VERU, o.save);
  else if (done > 0)
    std::printf("nothing written (--save OUTPUT writes the corpus)\n");
}

void evaluate_trees(const BatchOptions& o) {
  const int done = run_batch(o, [&](TreeWindow* w) {
    return propose_results_to_file(w, o.report) == BatchStart::STARTED;
  });
  std::printf("%s written (%d tree%s)\n", o.report.c_str(), done, done == 1 ? "" : "s");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    help(argv[0]);
    return 0;
  }
  int first = argc > 1 && std::strcmp(argv[1], "-w") == 0 ? 3 : 1;  // the corpus argument
  if (argc < first + 2) error(format(kUsage, argv[0]));
  const char* graphs = first == 3 ? argv[2] : nullptr;
  const char* corpus = argv[first];
  std::vector<std::string> command(argv + first + 1, argv + argc);

  // The command is checked before the corpus is read, so a mistake costs nothing.
  WriteFormat kind = WriteFormat::VERU;
  int from = 0, to = 0;  // latex
  BatchOptions options;  // propose, evaluate
  bool list = false;     // stats --list
  if (command[0] == "stats") {
    list = command.size() == 2 && command[1] == "--list";
    if (command.size() != 1 && !list) error("stats takes no arguments but --list");
  } else if (command[0] == "export") {
    if (command.size() != 3)
      error("export takes a format and an output file: export FORMAT OUTPUT");
    auto chosen = write_format(command[1]);
    if (!chosen)
      error(
          format("Unknown export format \"%s\": use VERU-format, DOP-format, DOP-format2 "
                 "or Info-format",
                 command[1].c_str()));
    kind = *chosen;
    read_settings(program_dir(argv[0]));
    if (kind == WriteFormat::INFO)
      if (std::optional<std::string> problem = checker_problem()) error(*problem);
  } else if (command[0] == "latex") {
    if (command.size() != 4)
      error("latex takes two tree numbers and an output file: latex FROM TO OUTPUT");
    from = tree_number(command[1]);
    to = tree_number(command[2]);
  } else if (command[0] == "propose" || command[0] == "evaluate") {
    options = batch_options(command);
  } else {
    error(
        format("Unknown command \"%s\": use stats, export, latex, propose or evaluate (see --help)",
               command[0].c_str()));
  }

  try {
    if (std::strcmp(corpus, "-") == 0)
      readcorpus_stdin();
    else
      readcorpus(corpus);
    if (graphs) read_wordgraphs(graphs);
    state.CORPUS = corpus;
    if (list)
      write_label_list(stdout);
    else if (command[0] == "stats")
      write_counts(stdout, corpus_counts(), state.CORPUS);
    else if (command[0] == "latex")
      latex_trees(from, to, command[3]);
    else if (command[0] == "propose")
      propose_trees(options);
    else if (command[0] == "evaluate")
      evaluate_trees(options);
    else
      export_corpus(kind, command[2]);
  } catch (const std::bad_alloc&) {
    error("Out of memory");
  }
  if (interrupted) {
    std::fprintf(stderr, "%s: interrupted\n", argv[0]);
    return 130;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
