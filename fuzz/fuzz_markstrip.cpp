// markstrip (markstrip/markstrip.h) on any text, includes left out.
#include "fuzz_support.h"
#include "markstrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string messages;
  mstrip::strip_text(std::string_view(reinterpret_cast<const char*>(data), size), true, &messages);
  return 0;
}
