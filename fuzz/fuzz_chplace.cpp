// chplace's reader of the codes file (tools/chplace/FindChild.h): any bytes as the codes
// file, the child places written to nowhere.
#include "FindChild.h"
#include "fuzz_support.h"
#include "vartok.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vartok::SetFatalHandler([](int) { throw fuzz::FatalExit{}; });
  if (size == 0) return 0;
  std::FILE* codes = ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!codes) return 0;
  try {
    vartok::findchild::FindAllChs(codes, fuzz::null_stream());
  } catch (const fuzz::FatalExit&) {
  }
  std::fclose(codes);
  return 0;
}
