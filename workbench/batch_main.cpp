// arbora-batch: the workbench's core without a window, for servers and scripts.
//
//   arbora-batch [-w WORDGRAPHS] CORPUS COMMAND ...
//
// Reads the corpus (and its word graphs) exactly as arbora does, with the same
// messages and exit status for bad input, and runs one command:
//
//   stats                   the numbers of trees, checked trees, nodes, word
//                           graphs and label types of each kind, one
//                           "name: number" line each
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
//
// Exit status 0 on success, 1 on any error (message on standard error).
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/codeer.h"
#include "core/latex.h"
#include "core/misc.h"
#include "core/readtrees.h"
#include "core/readwg.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/writetrees.h"

namespace {

using namespace arbora;

const char* const kUsage = "Usage:\n\t%s [-w <wordgraphfile>] <corpusname> <command> ...";

void help(const char* program) {
  std::printf(kUsage, program);
  std::printf(
      "\n\nReads the corpus file CORPUSNAME (the workbench's own format, see\n"
      "docs/corpus-format.md) and, with -w, attaches one word graph per tree from\n"
      "WORDGRAPHFILE (docs/word-graph-format.md). Then runs one command:\n"
      "\n"
      "  stats                 print the numbers of trees, checked trees, nodes, word\n"
      "                        graphs and label types of each kind (\"name: number\")\n"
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

int count_nodes(Node* root) {
  int n = 0;
  if (root)
    do_with(root, [&](Node*) {
      ++n;
      return 1;
    });
  return n;
}

void stats() {
  long nodes = 0;
  int checked = 0, graphs = 0;
  for (int i = 0; i < state.amount; ++i) {
    nodes += count_nodes(state.forest[i].root);
    checked += state.forest[i].checked;
    graphs += !state.forest[i].word_graph.empty();
  }
  struct Kind {
    const char* name;
    int types = 0, checked_types = 0;
  };
  Kind sem{"semantic tags"}, nonterm{"syntactic tags, non-terminal"},
      term{"syntactic tags, terminal"}, lex{"lexical items"};
  for (const LabelEntry* head : state.table)
    for (const LabelEntry* e = head; e; e = e->next) {
      Kind* k = e->kind == SEM ? &sem : e->kind == NONTERM ? &nonterm : &term;
      if (!e->label) continue;  // the missing semantic tag
      ++k->types;
      k->checked_types += e->checked_count > 0;
    }
  for (const LexEntry* head : state.lex_table)
    for (const LexEntry* w = head; w; w = w->next) {
      ++lex.types;
      lex.checked_types += w->checked_count > 0;
    }
  std::printf("corpus: %s\ntrees: %d\nchecked trees: %d\nnodes: %ld\nword graphs: %d\n",
              state.CORPUS.c_str(), state.amount, checked, nodes, graphs);
  for (const Kind* k : {&nonterm, &term, &sem, &lex})
    std::printf("%s: %d\n%s in checked trees: %d\n", k->name, k->types, k->name, k->checked_types);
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
  } else {
    r = write_corpus_file(output, kind);
  }
  if (!r.ok && !r.problem.empty()) error(r.problem);
  if (!r.ok && r.file == ".encoding") encoding_failed(r.error);
  if (!r.ok) error(format("cannot write to: %s: %s", output.c_str(), std::strerror(r.error)));
  if (output != "-") std::printf("%s\n", r.footer.c_str());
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
  if (command[0] == "stats") {
    if (command.size() != 1) error("stats takes no arguments");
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
  } else {
    error(format("Unknown command \"%s\": use stats, export or latex (see --help)",
                 command[0].c_str()));
  }

  try {
    readcorpus(corpus);
    if (graphs) read_wordgraphs(graphs);
    state.CORPUS = corpus;
    if (command[0] == "stats")
      stats();
    else if (command[0] == "latex")
      latex_trees(from, to, command[3]);
    else
      export_corpus(kind, command[2]);
  } catch (const std::bad_alloc&) {
    error("Out of memory");
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
