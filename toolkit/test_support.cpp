/*
 * Gives tests a known starting state, builds small trees from text and controls which output they
 * can observe. Penn text goes through read_ptb into the tree arena and, for RPtr trees, on through
 * RTreeOfCfg; compact text is parsed here by recursive descent. The stream routing replaces file
 * descriptors and does not put them back, so it belongs in a process about to end.
 */
#include "test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include "BigramProduction.h"
#include "CorpusSpecific.h"
#include "ExtraTrans.h"
#include "ExtractChunks.h"
#include "FrequencyFilters.h"
#include "G12G2.h"
#include "GramWriter.h"
#include "LexicalizeGen.h"
#include "NT_Sets.h"
#include "PrintingUnary.h"
#include "RPtrTree.h"
#include "OptimizeLexicals.h"
#include "SetsHashed.h"
#include "StripNodeHead.h"
#include "SubtreeStore.h"
#include "SymbolHTables.h"
#include "bigram_Pruning.h"
#include "TheNgramModule.h"
#include "UnknownWords.h"
#include "Update.h"
#include "cfgtree.h"
#include "chart/ChartArena.h"
#include "chart/GrammarBinding.h"
#include "language_specific.h"
#include "tnew.h"
#include "vartok.h"

// Allocation-failure tests ask for impossible sizes; the sanitizer build must then hand
// back null as the C library does instead of stopping the test.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}

namespace vartok::test {

// Trees in the arena die here with tfree(), so a node pointer obtained before the call must not be
// used after it.
void ResetToolkitState() {
  ResetGlobals();
  define_General();
  SetTraceOut(nullptr);
  fpOUT = stdout;
  _IDEN_STR.clear();
  init_sym_table(Ptr2GlobalSymTab());
  init_sym_table(Ptr2SubtreeSymTab());
  CrGlobSymTabArray(0);
  Current_Table_Kind = 1;
  symsets::StateOfReading = 0;
  symsets::TermArray = nullptr;
  symsets::NonTArray = nullptr;
  ResetCfgTreeState();
  ClearSubtreeStore();
  tfree();
  treenumber = 1;
  gramwriter::ResetGramWriter();
  ResetUpdate();
  ResetPrintingUnary();
  ResetBigramProduction();
  ResetNgramModule();
  ResetBigramPruning();
  FreeG1toG2();
  ResetExtractChunks();
  heads::FreeRPtrs();
  heads::ResetLexicalize();
  heads::Which_Corpus = 0;
  ResetUnknownWords();
  ResetCoreSettings();
  UnbindGrammars();
  SetExitHandler(nullptr);
  ReleaseChartMemory();
  _REMAIN_FAST = 0;
  TotalRootsNum = 0;
  FreeActivityArrays();
  SubtreeArrayActivity = nullptr;
  SubtreeArraySize = 0;
}

CfgNode* PennTree(const std::string& text) {
  FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  CfgTree holder;
  read_ptb(in, &holder);
  std::fclose(in);
  return holder.root;
}

heads::RPtr PennRTree(const std::string& text) {
  return heads::RTreeOfCfg(PennTree(text));
}

heads::RPtr FlatRTree(const std::string& parent, std::initializer_list<const char*> tags) {
  std::string penn = "(" + parent;
  for (const char* tag : tags) penn += std::string(" (") + tag + " w)";
  return PennRTree(penn + ")");
}

namespace {

// The cursor is shared by reference through the recursion: a call takes its label and its own
// parenthesised children, and leaves a following blank or ')' to its caller. In "S(NP VP(V))" the
// call for VP consumes the first ')' and the call for S the second.
SubtreeNode* ParseSubtree(const char*& at) {
  std::string label;
  while (*at && *at != '(' && *at != ')' && *at != ' ') label += *at++;
  SubtreeNode* node = NewSubtreeNode(label.c_str(), label.find('_') == std::string::npos ? 1 : 0);
  if (*at == '(') {
    ++at;
    while (*at && *at != ')') {
      if (*at == ' ') {
        ++at;
        continue;
      }
      AddSubtreeChild(node, ParseSubtree(at));
    }
    if (*at == ')') ++at;
  }
  return node;
}

void ToDevNull(int fd) {
  int null = open("/dev/null", O_WRONLY);
  dup2(null, fd);
  close(null);
}
}  // namespace

SubtreeNode* Subtree(const char* text) {
  return ParseSubtree(text);
}

void OnlyStdoutVisible() {
  std::fflush(stdout);
  std::fflush(stderr);
  // Descriptor 1 must take over the captured stream before descriptor 2 goes to /dev/null; in the
  // other order both would end there.
  dup2(2, 1);
  ToDevNull(2);
}

void OnlyStderrVisible() {
  std::fflush(stdout);
  ToDevNull(1);
}

void OnlyTraceVisible() {
  std::fflush(stdout);
  std::fflush(stderr);
  // The duplicate keeps the captured stream reachable once descriptor 2 is redirected.
  FILE* trace = fdopen(dup(2), "w");
  setvbuf(trace, nullptr, _IONBF, 0);
  SetTraceOut(trace);
  ToDevNull(1);
  ToDevNull(2);
}

std::string ReadAll(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  // Back to the end, so that a stream still being written goes on appending.
  std::fseek(file, 0, SEEK_END);
  return text;
}

TraceCapture::TraceCapture() : file_(std::tmpfile()) {
  SetTraceOut(file_);
}

TraceCapture::~TraceCapture() {
  // Detached before the close, so that TraceOut() cannot return a closed file. This selects
  // standard output, not a stream set before the capture.
  SetTraceOut(nullptr);
  std::fclose(file_);
}

std::string TraceCapture::Text() {
  return ReadAll(file_);
}

}  // namespace vartok::test
