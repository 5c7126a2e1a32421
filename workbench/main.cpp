// arbora: the annotation workbench.
//
// Until the window layer exists, the program reads the corpus and prints one
// line about it:  CORPUS: N trees, M nodes, K checked trees
// Bad input ends with the reader's message on standard error and status 1.
#include <cstdio>
#include <cstring>
#include <new>

#include "core/misc.h"
#include "core/readtrees.h"
#include "core/readwg.h"
#include "core/state.h"

namespace {

const char* const kUsage = "Usage:\n\t%s [-w <wordgraphfile>][X-options] <corpusname>";

void help(const char* program) {
  std::printf(kUsage, program);
  std::printf(
      "\n\nReads the corpus file CORPUSNAME, a text of bracketed trees in the workbench's own\n"
      "format (see docs/corpus-format.md), and prints one line: the number of trees,\n"
      "of nodes and of checked trees. With -w, one word graph per tree is read from\n"
      "WORDGRAPHFILE (see docs/word-graph-format.md) and kept with the tree.\n"
      "Errors in the corpus end the program with a message naming the line, status 1.\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace arbora;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    help(argv[0]);
    return 0;
  }
  if (!(argc == 2 || (argc == 4 && std::strcmp(argv[1], "-w") == 0)))
    error(format(kUsage, argv[0]));

  try {
    const char* corpus = argv[argc - 1];
    readcorpus(corpus);
    if (argc == 4) read_wordgraphs(argv[2]);
    state.CORPUS = corpus;

    long nodes = 0;
    int checked = 0;
    for (int i = 0; i < state.amount; ++i) {
      do_with(state.forest[i].root, [&](Node*) { return static_cast<int>(++nodes); });
      checked += state.forest[i].checked;
    }
    std::printf("%s: %d trees, %ld nodes, %d checked trees\n", state.CORPUS.c_str(), state.amount,
                nodes, checked);
  } catch (const std::bad_alloc&) {
    error("Out of memory");
  }
  return 0;
}
