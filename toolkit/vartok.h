// vartok.h - the header every toolkit module includes.
//
// It holds what the whole toolkit shares:
//   * `globals`, the run settings that the programs linking the toolkit fill from their
//     command lines and that the tree readers, symbol tables and label stripping read;
//   * the trace output, where toolkit diagnostics and results go (standard output unless
//     the program sets another stream), and `fpOUT`, the stream of program results;
//   * the fatal reporter: every failure that ends the process goes through `Fatal`, which
//     writes one message on the stream the failure names and exits with status 1;
//   * `VT_ASSERT`, an assertion that stays on in optimised builds and reports its
//     condition text the way the C library's assert does.
// The tables of the active grammar are declared here once the grammar access module
// exists; until then this header holds only the process-wide state above.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vartok {

// Run settings of one program run.  The driver program sets the fields before it calls
// the library; only the tree reader writes `TreeFreq`.
struct Globals {
  int16_t ReadMode = 1;           // 1: collect symbols while reading trees, 2: extract subtrees
  int16_t SortSymbols = 0;        // 1: number the global symbols by descending frequency
  uint8_t SkipRootAdditions = 0;  // the tree reader adds no artificial root symbols/subtrees
  uint8_t StorePhrasalParts = 0;  // symbol collection also stores phrasal and head parts
  uint8_t OvisSemantics = 0;      // OVIS labels keep their semantics when stripped
  int CorpusKind = 3;             // label conventions: 1 WSJ, 2 OVIS, 3 general, 4 Hebrew
                                  // stripping, 5 as 1, 6 ATB (set by the define_* calls)
  double TreeFreq = 1.0;          // frequency of the tree being read
  uint8_t RootSymbolOnly = 0;     // only the root symbol "sss" is added
  uint8_t MultipleSens = 0;       // add the sentence-extension subtrees "sss@"
  uint8_t ErrorTrigrams = 0;      // add the error subtrees "error@"
  double UnknownThreshold = 0.0;  // a word seen at most this often is unknown
  int NumOfTBNodes = 0;           // number of nodes of the treebank (activity filters)
};

extern Globals globals;

// Puts every field of `globals` back to its default (tests start from here).
void ResetGlobals();

// The trace output: diagnostics and results of the toolkit.  Standard output by default.
FILE* TraceOut();
void SetTraceOut(FILE* stream);  // null restores standard output

// The program's result stream (recall-rate blend lines, unit listings).  Standard output
// by default; programs assign it directly.
extern FILE* fpOUT;

// Writes the printf-style message on `stream` (after flushing standard output and the
// trace output, so that earlier output stays in order) and ends the process with
// status 1.  A program or test may install a handler that runs after the message has
// been written and instead of the exit; a handler that returns still ends the process.
using FatalHandler = void (*)(int status);
void SetFatalHandler(FatalHandler handler);
[[noreturn]] void Fatal(FILE* stream, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// True when `name` names the regular file that the open stream `input` reads, so that
// opening `name` for writing would destroy the input before it is read.  The programs
// refuse such an output.
bool IsInputFile(FILE* input, const char* name);

// Assertion failure report in the C library's form, then abort().
[[noreturn]] void AssertFail(const char* condition, const char* file, unsigned line,
                             const char* function);

}  // namespace vartok

// An assertion that is checked in every build type (release builds define NDEBUG).
#define VT_ASSERT(cond)          \
  ((cond) ? static_cast<void>(0) \
          : ::vartok::AssertFail(#cond, __FILE__, __LINE__, __PRETTY_FUNCTION__))
