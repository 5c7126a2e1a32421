// The child process of the kill test of saving (save_kill_test.cpp): reads a
// corpus, flips every tree's checked mark (so that the file written differs
// from the file read in every tree), says "ready" on standard output and then
// saves or exports, while the test kills it at a random moment.
//
//   save_kill_child save CORPUS          as the tree window's "Save": backup, then the corpus
//   save_kill_child export CORPUS OUTPUT as "Save as" in DOP-format2 (OUTPUT, .encoding,
//                                        underlying_CFG in the current folder)
//
// Exit status 0 when the write succeeded, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/button.h"
#include "core/readtrees.h"
#include "core/state.h"
#include "core/writetrees.h"

int main(int argc, char** argv) {
  using namespace arbora;
  const bool save_mode = argc == 3 && std::strcmp(argv[1], "save") == 0;
  const bool export_mode = argc == 4 && std::strcmp(argv[1], "export") == 0;
  if (!save_mode && !export_mode) {
    std::fputs("Usage: save_kill_child save CORPUS | export CORPUS OUTPUT\n", stderr);
    return 1;
  }
  readcorpus(argv[2]);
  state.CORPUS = argv[2];
  for (CorpusTree& tree : state.forest) tree.checked = !tree.checked;
  std::puts("ready");
  std::fflush(stdout);
  bool ok = save_mode ? save(nullptr) : write_corpus_file(argv[3], WriteFormat::DOP2).ok;
  std::_Exit(ok ? 0 : 1);  // the write's end is the child's end: no freeing afterwards
}
