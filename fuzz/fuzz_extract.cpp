// The extraction driver's treebank reader (training/Extract.h): any file as the treebank
// of a depth-2 extraction, its form detected as vartok-extract does.
#include "Extract.h"
#include "fuzz_support.h"
#include "vartok.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vartok::SetFatalHandler([](int) { throw fuzz::FatalExit{}; });
  vartok::training::ExtractOptions options;
  options.treebank = fuzz::input_file(data, size, "treebank");
  options.output_dir = fuzz::scratch_dir() + "/model";
  options.depth = 2;
  options.progress = false;
  try {
    vartok::training::Extract(options);
  } catch (const vartok::training::ExtractError&) {
  } catch (const fuzz::FatalExit&) {
  }
  return 0;
}
