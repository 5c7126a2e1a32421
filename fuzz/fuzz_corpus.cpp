// The corpus reader (workbench/core/readtrees.h): any file either reads into trees
// or ends with the reader's message.
#include "core/misc.h"
#include "core/readtrees.h"
#include "core/state.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace arbora;
  set_fatal_hook([](const std::string&) { throw fuzz::FatalExit{}; });
  std::string path = fuzz::input_file(data, size, "input.corpus");
  reset_state();
  try {
    readcorpus(path.c_str());
  } catch (const fuzz::FatalExit&) {
  }
  reset_state();
  return 0;
}
