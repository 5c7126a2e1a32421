// The word-graph reader (workbench/core/readwg.h), over a corpus of three trees.
#include "core/misc.h"
#include "core/readtrees.h"
#include "core/readwg.h"
#include "core/state.h"
#include "fuzz_support.h"

// Gives the input bytes to the word-graph reader as a file, with a small fixed corpus loaded first
// and the program state reset before and after, so that one input does not affect the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace arbora;
  set_fatal_hook([](const std::string&) { throw fuzz::FatalExit{}; });
  // Built once per process; the size leaves out the literal's closing NUL.
  static const std::string corpus = [] {
    const char text[] = "((S (NP DET/the N/man) VP/walks))\n((S N/she V/sees))\n((X/x))\n";
    return fuzz::input_file(reinterpret_cast<const uint8_t*>(text), sizeof text - 1, "c.corpus");
  }();
  std::string path = fuzz::input_file(data, size, "input.wg");
  reset_state();
  readcorpus(corpus.c_str());
  try {
    read_wordgraphs(path.c_str());
  } catch (const fuzz::FatalExit&) {
  }
  reset_state();
  return 0;
}
