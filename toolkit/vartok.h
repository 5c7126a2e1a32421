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
//     condition text the way the C library's assert does;
//   * `grammar`, the tables of the active grammar under the names the grammar modules
//     read (NTArray, URules, TermsArray, ...), which the chart core's InitGrammarNum
//     points at one of the grammars bound to the driver (chart/GrammarBinding.h);
//   * `core`, the settings and state of the chart core that toolkit modules read
//     (ERROR, ParsingMethod, TakeProbOfTrans, _USE_RAM, the current input, ...).
#pragma once

#include <cstdint>
#include <cstdio>

#include "GrammarTables.h"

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

// The tables of one compiled grammar, under the names of the generated text without the
// "IV" prefix and the grammar number (IVNTArray1 is NTArray here).  Rule arrays, slot
// arrays and the probability array are null when the grammar has none of them; a table
// is never written through these pointers except the records' probability slots.
struct GrammarTablesRef {
  int GrammarNumber = -1;
  int StartNonterminal = -1;
  int NonTSize = 0;
  int TermsSize = 0;
  int TRSize = 0, URSize = 0, BRSize = 0, EpsRSize = 0;
  RuleStruct* TRules = nullptr;
  RuleStruct* URules = nullptr;
  RuleStruct* BRules = nullptr;
  RuleStruct* EpsRules = nullptr;
  NTStruct* NTArray = nullptr;    // by nonterminal code: rules by left side
  NTStruct* Rhs1Array = nullptr;  // rules by first right-side symbol
  NTStruct* Rhs2Array = nullptr;  // rules by second right-side symbol
  TermStruct* TermsArray = nullptr;
  R_AppsPlace* T_R_Apps = nullptr;  // one slot per rule of the kind
  R_AppsPlace* U_R_Apps = nullptr;
  R_AppsPlace* B_R_Apps = nullptr;
  R_AppsPlace* Eps_R_Apps = nullptr;
  int CodesSize = 0;            // node records in the codes file
  double* TheProbOf = nullptr;  // log10 probability by subtree code
  int TheProbOfSize = 0;
  const char* CodeBINName = nullptr;  // ".CodesList.binN"
  const char* ChPlBINName = nullptr;  // ".ChildPlace.binN"

  // The rules, or the slots, of a rule kind (1 unary, 2 binary, 3 terminal, 4 epsilon)
  // and how many there are; null and 0 for another kind.
  RuleStruct* RulesOf(int kind, int* size) const {
    RuleStruct* const rules[] = {URules, BRules, TRules, EpsRules};
    const int sizes[] = {URSize, BRSize, TRSize, EpsRSize};
    bool known = kind >= 1 && kind <= 4;
    *size = known ? sizes[kind - 1] : 0;
    return known ? rules[kind - 1] : nullptr;
  }
  R_AppsPlace* SlotsOf(int kind, int* size) const {
    R_AppsPlace* const slots[] = {U_R_Apps, B_R_Apps, T_R_Apps, Eps_R_Apps};
    const int sizes[] = {URSize, BRSize, TRSize, EpsRSize};
    bool known = kind >= 1 && kind <= 4;
    *size = known ? sizes[kind - 1] : 0;
    return known ? slots[kind - 1] : nullptr;
  }
};

// The active grammar: the tables every grammar module reads.  All zero (no grammar)
// until the chart core's InitGrammarNum makes a bound grammar active.
struct ActiveGrammar : GrammarTablesRef {
  int Active_Grammar_Number = -1;
  NTStruct* G_Array = nullptr;  // the nonterminal array made current by DefsGrammar
};
extern ActiveGrammar grammar;

struct Word;
struct ChartTable;

// Settings and state of the chart core that the toolkit reads.  The driver sets the
// settings before a run; the chart core keeps the current input here.  No toolkit module
// initialises them.
struct CoreSettings {
  int ParsingMethod = 1;  // 2: two grammars in turn
  int Interleaved = 0;
  int Semi_Interleaved = 0;
  int _DisambiguateB = 0;
  int _REMOVE_PRUNED_ITEMS = 0;
  int RedDerForest = 0;    // derivation forests keep only their valid records
  int RedDF_CEntries = 0;  // the same for lexical items only
  int _Whole_DFSpace = 0;  // forest records keep the list of all their child records
  int _APPLY_PRUNE = 0;
  int _Allow_Same_Level = 0;  // a unary child on its parent's level is expected
  int _PARSER_VERSION = 1;
  int _WORDGRAPH_PROBS_METHOD = 0;  // lexical records blend word and subtree with _Lambda_WG
  int _BIGRAM_PRUNE = 0;
  int _ShowChunks = 0;
  int ERROR = 0;         // set by a failed word lookup
  int ErIsUnknownW = 0;  // set when an input word is unknown
  int _ngram_is_used = 0;
  int TakeProbOfTrans = 1;  // lexical probabilities take part in the computation
  double _Lambda_WG = 0.5;
  int _USE_RAM = 1;  // rule applications are cached in memory (RAMcodes)
  // 1: the grammar is lexicalized (the sentence word array of UnknownWords is on).
  int LEXICALIZED_WSJ = 0;
  // Thresholds of bigram tagging and pruning.
  double O_PRUNE_RATIO = 0, R_PRUNE_RATIO = 0, O_PRUNE_RATIO_GT = 0, R_PRUNE_RATIO_GT = 0;
  double Second_O_PRUNE_RATIO = 0, Second_R_PRUNE_RATIO = 0;
  double L_WINDOW = 0, R_WINDOW = 0;
  double _BI_RATIO = 0, _BI_RATIO_UNKNOWNS = 0, _LB_RATIO = 0, _STEP_RATIO = 0;
  double _LB_LARGE_ENTRY_SIZE = 0;
  int V_BEAM_WIDTH = 0;
  int _BIGRAM_SYM_NUM = -1;  // code of "xxxBI": -1 no tag model (bigram_Pruning.h)
  // Bigram tagging (bigram_Pruning.h): the codes of the boundary tags "xxxstart" and
  // "xxxstop", the beam of the chart core's PruneEntryI (log10 units), whether the tags
  // are shown (and the run ends) after tagging, and whether tagging has run.
  int _NumOfStartSym = -1;
  int _NumOfStopSym = -1;
  double V_R_PRUNE_RATIO = 0;
  int _Show_PosTags_global = 0;
  int _TAGGING_PHASE = 0;
  // The current input: its word records and length, and the chart PARSE filled last.
  Word* S = nullptr;
  int _sen_length = 0;
  ChartTable* THETABLE = nullptr;
};
extern CoreSettings core;

// Settings back to their defaults and no current input (the bound grammars stay).
void ResetCoreSettings();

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

// Assertion failure report in the C library's form, then abort(). An installed fatal
// handler runs after the report with status 134 (SIGABRT's status in a shell), so that a
// program or test that catches fatal exits (the fuzz targets) catches these too.
[[noreturn]] void AssertFail(const char* condition, const char* file, unsigned line,
                             const char* function);

}  // namespace vartok

// An assertion that is checked in every build type (release builds define NDEBUG).
#define VT_ASSERT(cond)          \
  ((cond) ? static_cast<void>(0) \
          : ::vartok::AssertFail(#cond, __FILE__, __LINE__, __PRETTY_FUNCTION__))
