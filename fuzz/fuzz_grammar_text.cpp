// vartok-parse's reader of the grammar tables (toolkit/chart/GrammarText.h): the C text
// that gramcomp writes, read at run time.
#include "chart/GrammarText.h"
#include "fuzz_support.h"
#include "vartok.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vartok::SetFatalHandler([](int) { throw fuzz::FatalExit{}; });
  std::string error;
  try {
    vartok::ReadGrammarText(reinterpret_cast<const char*>(data), size, "fuzz input", &error);
  } catch (const fuzz::FatalExit&) {
  }
  return 0;
}
