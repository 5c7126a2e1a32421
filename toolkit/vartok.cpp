// The process-wide state every toolkit module shares: run settings, trace output and
// the fatal reporter.
#include "vartok.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>

#include "SafeFile.h"

// The C library's assertion reporter (assert.h declares it only while NDEBUG is unset).
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept __attribute__((__noreturn__));

namespace vartok {

Globals globals;

void ResetGlobals() {
  globals = Globals{};
}

namespace {
FILE* trace_stream = nullptr;  // null: standard output
FatalHandler fatal_handler = nullptr;
}  // namespace

FILE* fpOUT = stdout;

FILE* TraceOut() {
  return trace_stream ? trace_stream : stdout;
}

void SetTraceOut(FILE* stream) {
  trace_stream = stream;
}

void SetFatalHandler(FatalHandler handler) {
  fatal_handler = handler;
}

void Fatal(FILE* stream, const char* format, ...) {
  std::fflush(stdout);
  std::fflush(TraceOut());
  va_list args;
  va_start(args, format);
  std::vfprintf(stream, format, args);
  va_end(args);
  std::fflush(stream);
  if (fatal_handler) fatal_handler(1);
  fileio::SafeFile::discard_all();  // exit runs no destructors: no temporary file stays
  std::exit(1);
}

bool IsInputFile(FILE* input, const char* name) {
  struct stat in_stat, out_stat;
  if (!input || !name || fstat(fileno(input), &in_stat) != 0 || stat(name, &out_stat) != 0) {
    return false;
  }
  return in_stat.st_dev == out_stat.st_dev && in_stat.st_ino == out_stat.st_ino &&
         S_ISREG(in_stat.st_mode);
}

void AssertFail(const char* condition, const char* file, unsigned line, const char* function) {
  std::fflush(stdout);
  std::fflush(TraceOut());
  if (fatal_handler) {
    std::fprintf(stderr, "%s: %u: %s: Assertion `%s' failed.\n", file, line, function, condition);
    fatal_handler(134);
  }
  fileio::SafeFile::discard_all();
  __assert_fail(condition, file, line, function);
}

}  // namespace vartok
