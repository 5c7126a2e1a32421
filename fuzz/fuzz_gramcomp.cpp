// gramcomp's scanner and reader (tools/gramcomp): any text as the grammar, compiled in
// this process (Run, then ResetRun, which releases what the run built).  The C text and
// the codes file go to /dev/null (the codes file through a link of that name in the
// scratch folder).
#include <unistd.h>

#include "fuzz_support.h"
#include "main.h"
#include "vartok.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool entered = [] {
    if (::chdir(fuzz::scratch_dir().c_str()) != 0) return false;
    ::unlink(".CodesList.bin");
    return ::symlink("/dev/null", ".CodesList.bin") == 0;
  }();
  if (!entered) std::abort();
  vartok::SetFatalHandler([](int) { throw fuzz::FatalExit{}; });
  std::string grammar = fuzz::input_file(data, size, "grammar");
  char program[] = "gramcomp", i[] = "-i", o[] = "-o", out[] = "/dev/null";
  char* argv[] = {program, i, grammar.data(), o, out, nullptr};
  std::FILE* saved_stdout = stdout;
  try {
    vartok::gramcomp::Run(5, argv);
  } catch (const fuzz::FatalExit&) {
  }
  stdout = saved_stdout;
  vartok::gramcomp::ResetRun();
  return 0;
}
