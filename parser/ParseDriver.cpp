/*
 * Answers input lines with parse trees or, in count mode, with counts. RunFilter reads the lines
 * and gives each to AnswerLine, which maps words to terminals, tags them, fills a chart, chooses a
 * tree and prints it. The chart code works on shared globals such as `core`, and RunScope releases
 * the chart memory after a run, so lines are answered one at a time. A step that gives up throws
 * ParseExit, and FallbackTree then stands in for the missing tree.
 */
#include "ParseDriver.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "DERFOREST.h"
#include "DefsGrammar.h"
#include "ExtractChunks.h"
#include "GrammarNames.h"
#include "InsideOutside.h"
#include "ParseForest.h"
#include "Probab.h"
#include "R_Apps.h"
#include "SetsHashed.h"
#include "ShowAux.h"
#include "chart/ChartArena.h"
#include "chart/ChartParse.h"
#include "tnew.h"

namespace vartok::driver {

namespace {

const char* ExitMeaning(int code) {
  switch (code) {
    case 3:
      return "a word the grammar does not know, and no unknown-word terminal";
    case 4:
      return "empty input";
    case 6:
      return "no parse";
    default:
      return "the run ended";
  }
}

// Processor time of the process, in seconds.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

CfgNode* Node(const char* label, int kind) {
  CfgNode* node = TNEW_CFGNODE();
  node->label = tstrdup(label);
  node->kind = kind;
  return node;
}

void SetChildren(CfgNode* node, const std::vector<CfgNode*>& children) {
  node->child_count = static_cast<uint16_t>(children.size());
  // The spare slot keeps the size above zero for an empty list; it stays unset, so readers must go
  // by child_count.
  node->children = static_cast<CfgNode**>(talloc(sizeof(CfgNode*) * (children.size() + 1)));
  for (std::size_t k = 0; k < children.size(); ++k) node->children[k] = children[k];
}

// The tag of the likeliest lexical rule of a terminal code (null when it has none).
const char* LikeliestTag(int terminal) {
  if (terminal < 0) return nullptr;
  const char* tag = nullptr;
  double best = ZERO_PROB;
  TMapOn_Rules_Of(Term_Ptr_Of(terminal), [&](int rule) {
    R_Apps* apps = R_AppsOf(rule, kTermRule);
    double p = apps && apps->RootsNum > 0 ? Prob_From_R(rule, kTermRule, 0, 1) : ZERO_PROB;
    // The first rule is taken whatever its probability, so a terminal with rules always gets a
    // tag. A later one wins only with a nonzero probability that beats the best so far: zero, 0.2,
    // 0.1 ends with the second rule. Zero is tested by IsZeroProb, so its numeric value never
    // decides.
    if (!tag || (!IsZeroProb(p) && (IsZeroProb(best) || p > best))) {
      tag = Name(LHS_OfR(rule, kTermRule));
      best = p;
    }
  });
  return tag;
}

// Installs the throwing exit handler for the lifetime of one run.
struct RunScope {
  RunScope() { SetExitHandler(ThrowParseExit); }
  ~RunScope() {
    SetExitHandler(nullptr);
    ReleaseChartMemory();
  }
};

}  // namespace

static void PrintTree(CfgNode* tree, const std::vector<std::string>& words, long line_number,
                      const Options& options) {
  std::string text = options.printer ? options.printer(tree, words) : BracketedTreeText(tree);
  if (text.empty()) {
    std::fprintf(stderr, "vartok-parse: line %ld: the tree could not be printed; fallback tree\n",
                 line_number);
    // The failed tree is given up before the fallback is built. Without a printer the text stays
    // empty and the answer is just ".".
    tfree();
    text = options.printer ? options.printer(FallbackTree(words), words) : std::string();
  }
  std::fputs(text.c_str(), TraceOut());
  std::fputs(options.printer ? "\n" : ".\n", TraceOut());
  tfree();
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r')) ++k;
    std::size_t start = k;
    while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r') ++k;
    // Trailing blanks leave an empty word, which is skipped: "a  b " gives two words and a blank
    // line none.
    if (k > start) words.emplace_back(line.substr(start, k - start));
  }
  return words;
}

std::string InputTerminal(std::string_view word) {
  return TerminalOfWord(word);
}

CfgNode* FallbackTree(const std::vector<std::string>& words) {
  std::vector<CfgNode*> tags;
  // The lookups below may change core.ERROR, so the caller's value is put back afterwards.
  int error = core.ERROR;
  for (const std::string& w : words) {
    std::string terminal = InputTerminal(w);
    int t = T_NUM_Of(terminal.c_str());
    // A word falls back to the unknown-word terminal; if that is missing too, LikeliestTag returns
    // null and the tag becomes "XX".
    if (t < 0) t = T_NUM_Of(GetUnknownSym());
    const char* tag = LikeliestTag(t);
    CfgNode* node = Node(tag ? tag : "XX", 1);
    SetChildren(node, {Node(terminal.c_str(), 2)});
    tags.push_back(node);
  }
  core.ERROR = error;
  CfgNode* top = Node("TOP", 1);
  SetChildren(top, tags);
  // The tree is start symbol, TOP, one tag per word, then the terminals. "sss" labels the root
  // when no grammar tables are present.
  CfgNode* root = Node(grammar.NTArray ? Name(grammar.StartNonterminal) : "sss", 1);
  SetChildren(root, {top});
  root->address = 1;
  return root;
}

SentenceResult AnswerLine(std::string_view line, long line_number, const Options& options) {
  double start = CpuSeconds();
  SentenceResult result;
  std::vector<std::string> words = SplitWords(line);
  std::vector<std::string> terminals;
  std::vector<const char*> terms, originals;
  for (std::size_t k = 0; k < words.size(); ++k) {
    terminals.push_back(InputTerminal(words[k]));
    if (options.unknown_class && grammar.TermsArray) {
      // An unknown word's class terminal, when the grammar has that class.
      int error = core.ERROR;
      // The class replaces the word only if the grammar lacks the word and has the class;
      // otherwise the terminal stays for TagUnknownWs to deal with.
      if (T_NUM_Of(terminals.back().c_str()) < 0) {
        std::string cls = options.unknown_class(words[k], k == 0);
        if (T_NUM_Of(cls.c_str()) >= 0) terminals.back() = cls;
      }
      core.ERROR = error;
    }
  }
  // A separate loop, because c_str() pointers taken while `terminals` still grows or changes could
  // dangle.
  for (std::size_t k = 0; k < words.size(); ++k) {
    terms.push_back(terminals[k].c_str());
    originals.push_back(words[k].c_str());
  }
  int n = static_cast<int>(words.size());
  result.words = n;

  if (n > kMaxSentenceLength) {
    std::fprintf(stderr, "vartok-parse: line %ld: %d words, more than a chart holds (%d)\n",
                 line_number, n, kMaxSentenceLength);
    result.exit_code = 4;
    if (options.count) {
      core._sen_length = n;
      NumOfNodesInPF(nullptr);
      CountNodesInTAB(nullptr, n);
    } else {
      PrintTree(FallbackTree(words), words, line_number, options);
    }
    return result;
  }

  // Lives until the function returns, so chart memory outlasts the printing and the statistics
  // below, also after a ParseExit.
  RunScope scope;
  ChartTable* table = nullptr;
  ParForest* forest = nullptr;
  CfgNode* tree = nullptr;
  int* tags = nullptr;
  core.ERROR = 0;
  core.ErIsUnknownW = 0;
  try {
    Word* sentence = NewSentence(terms.data(), originals.data(), n);
    if (options.two_grammar) {
      core._BIGRAM_PRUNE = options.tagging ? 1 : 0;
      Duo counters{0, 0};
      Double_PARSE(&table, sentence, &tags, n, &forest, &counters);
      result.fill_seconds = CpuSeconds() - start;
      if (!options.count) {
        PRINT_CHOSEN_TREE = 0;
        MaxGlobalRecallRate(table, ParForestEmpty(forest) ? nullptr : forest->StartItems, n);
        if (const Item* chosen = ChosenStartItem()) tree = ChosenTreeOf(chosen);
      }
    } else {
      tags = TagSentence(sentence);
      // Unknown words get a second chance through TagUnknownWs; EXIT(3) follows only if that fails
      // too, and arrives in the catch below.
      if (core.ERROR == 1) {
        core.ERROR = 0;
        TagUnknownWs(sentence, tags);
        if (core.ERROR && IsSentence()) EXIT(3);
      }
      table = CrTable(n);
      PARSE(&table, tags, n, nullptr);
      result.fill_seconds = CpuSeconds() - start;
      forest = GenParF(table, n);
      if (!options.count) {
        // Only the items of complete parses get forests.
        if (!ParForestEmpty(forest)) FreeUnvalidItems(table, n);
        Duo counters{0, 0};
        PRINT_CHOSEN_TREE = 0;  // printed below, in the form the options ask for
        CompDFTable(table, n, &counters);
        MaxGlobalRecallRate(table, ParForestEmpty(forest) ? nullptr : forest->StartItems, n);
        if (const Item* chosen = ChosenStartItem()) tree = ChosenTreeOf(chosen);
      }
    }
  } catch (const ParseExit& e) {
    result.exit_code = e.code;
    std::fprintf(stderr, "vartok-parse: line %ld: %s (exit code %d)%s\n", line_number,
                 ExitMeaning(e.code), e.code, options.count ? "" : ": the fallback tree");
    // The chart may be half filled, so it is dropped from the statistics and from FreeTable;
    // RunScope releases its memory.
    FreeParForest(forest);
    forest = nullptr;
    table = nullptr;
  }
  if (options.count) {
    NumOfNodesInPF(forest);
    CountNodesInTAB(table, n);
  } else {
    if (!tree) {
      // After a ParseExit the reason has already been reported.
      if (result.exit_code == 0) {
        std::fprintf(stderr, "vartok-parse: line %ld: no tree chosen: the fallback tree\n",
                     line_number);
      }
      tree = FallbackTree(words);
    }
    PrintTree(tree, words, line_number, options);
  }
  if (forest) {
    for (PList c = forest->StartItems; c; c = c->next) {
      result.parses += NumOfNodesInItem(static_cast<Item*>(c->elem));
    }
  }
  // Taken before the statistics are gathered, so their cost is not counted.
  result.seconds = CpuSeconds() - start;
  if (table && options.stats) {
    ChartSize size = SizeOfChart(table, n);
    result.items = size.items;
    result.cells = size.cells;
    result.ended = size.ended;
    MapOnTableEntries(table, n, [&](int, int, Entry** cell) {
      SetsMapValid(*cell, [&](Item*) { ++result.valid_items; });
    });
  }
  result.chart_bytes = ChartMemoryInUse();
  FreeParForest(forest);
  if (table) FreeTable(table, n);
  // Still null when the run ended before tagging, which free accepts.
  std::free(tags);
  if (options.stats) {
    std::fprintf(stderr,
                 "vartok-parse: line %ld: %d words, %ld items (%ld ended, %ld in parses), %ld "
                 "added-by cells, %s parses, %.1f MB chart, filled in %.3f s, answered in %.3f "
                 "s\n",
                 line_number, n, result.items, result.ended, result.valid_items, result.cells,
                 CountText(result.parses).c_str(), result.chart_bytes / 1048576.0,
                 result.fill_seconds, result.seconds);
  }
  return result;
}

long RunFilter(FILE* in, const Options& options) {
  char* buffer = nullptr;
  std::size_t capacity = 0;
  long lines = 0;
  bool tty = options.progress && isatty(2);
  double filled = 0, answered = 0;
  SentenceResult largest;
  ssize_t length;
  while ((length = getline(&buffer, &capacity, in)) >= 0) {
    std::string_view line(buffer, static_cast<std::size_t>(length));
    // The last line of the input may come without a newline.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    ++lines;
    SentenceResult result = AnswerLine(line, lines, options);
    filled += result.fill_seconds;
    answered += result.seconds;
    // Item counts are filled in only with `stats`; on a tie the later line wins.
    if (result.items >= largest.items) largest = result;
    std::fflush(TraceOut());
    // A terminal gets one line rewritten after every sentence, other outputs a new line per
    // hundred.
    if (options.progress && (tty || lines % 100 == 0)) {
      std::fprintf(stderr, tty ? "\rvartok-parse: %ld sentences" : "vartok-parse: %ld sentences\n",
                   lines);
    }
  }
  if (tty) std::fputs("\n", stderr);
  std::free(buffer);
  if (options.stats) {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, so 2048 prints as 2 MB.
    std::fprintf(stderr,
                 "vartok-parse: %ld lines: charts filled in %.2f s, answered in %.2f s (processor "
                 "time), largest chart %ld items (%d words), peak memory %ld MB\n",
                 lines, filled, answered, largest.items, largest.words, usage.ru_maxrss / 1024);
  }
  return lines;
}

}  // namespace vartok::driver
