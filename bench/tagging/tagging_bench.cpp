// bench_tagging: bigram tagging with pruning on real data.
//
//   bench_tagging [--local] [--beam B] EXTRACT_DIR DEV_MRG
//
// EXTRACT_DIR is what vartok-extract wrote (grammar.txt, ngrams.txt).  The tag model is
// added to the grammar (AddTagModelRules), a model folder is made of it (BuildModel,
// beside the grammar), and the words of every tree of DEV_MRG (Penn style) are parsed
// twice: as vartok-parse does, and with one pass of bigram tagging (global, or --local:
// unknown words only; beam B in log10 units, default 2) between the lexical entries and
// the rest of the chart.  Prints, for both: tags per word, how often the tree's own tag
// is among the tags kept, chart items, sentences with a parse, processor time; the last
// line sums it up.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DefsGrammar.h"
#include "GrammarNames.h"
#include "ModelFolder.h"
#include "ParseDriver.h"
#include "ParseForest.h"
#include "PennTrees.h"
#include "SetsHashed.h"
#include "TagModelRules.h"
#include "bigram_Pruning.h"
#include "chart/ChartArena.h"
#include "chart/ChartParse.h"

using namespace vartok;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "bench_tagging: %s cannot be read\n", path.c_str());
    std::exit(2);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Totals {
  long words = 0, tags = 0, gold_kept = 0, items = 0, parsed = 0, sentences = 0;
  double seconds = 0;
};

// One sentence; with `tagging`, one pass of bigram tagging before the chart is built.
void ParseOne(const std::vector<std::string>& words, const std::vector<std::string>& gold,
              bool tagging, Totals* totals) {
  const int n = static_cast<int>(words.size());
  std::vector<std::string> terminals;
  std::vector<const char*> terms, originals;
  for (const std::string& w : words) terminals.push_back(driver::InputTerminal(w));
  for (int i = 0; i < n; ++i) {
    terms.push_back(terminals[i].c_str());
    originals.push_back(words[i].c_str());
  }
  const double start = CpuSeconds();
  SetExitHandler(ThrowParseExit);
  try {
    Word* sentence = NewSentence(terms.data(), originals.data(), n);
    core.ERROR = 0;
    int* codes = TagSentence(sentence);
    if (core.ERROR == 1) {
      core.ERROR = 0;
      TagUnknownWs(sentence, codes);
    }
    ChartTable* table = CrTable(n);
    int i = 0;
    for (Word* w = sentence; w; w = w->next, ++i) InitLexicalEntry(table, i, w, codes[i]);
    if (tagging) table = BiGramPosTagging(table, nullptr, n);
    for (i = 0; i < n; ++i) {
      bool kept = false;
      SetsMap(*ENTRY_Of(table, i, i + 1), [&](Item* item) {
        ++totals->tags;
        if (gold[i] == Name(LHS_OfItem(item))) kept = true;
      });
      totals->gold_kept += kept;
    }
    PARSE(&table, codes, n, nullptr);
    std::free(codes);
    totals->items += SizeOfChart(table, n).items;
    totals->parsed += StartItemsList(table, n) != nullptr;
  } catch (const ParseExit&) {
  }
  SetExitHandler(nullptr);
  ReleaseChartMemory();
  totals->seconds += CpuSeconds() - start;
  totals->words += n;
  ++totals->sentences;
}

void Report(const char* what, const Totals& t) {
  std::printf("%-22s %.2f tags/word, gold tag kept %.2f%%, %ld chart items, %ld/%ld parsed, %.2f s\n",
              what, double(t.tags) / t.words, 100.0 * t.gold_kept / t.words, t.items, t.parsed,
              t.sentences, t.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  bool local = false;
  double beam = 2.0;
  std::vector<std::string> args;
  for (int k = 1; k < argc; ++k) {
    std::string arg = argv[k];
    if (arg == "--help") {
      std::puts("Usage: bench_tagging [--local] [--beam B] EXTRACT_DIR DEV_MRG");
      return 0;
    } else if (arg == "--local") {
      local = true;
    } else if (arg == "--beam" && k + 1 < argc) {
      beam = std::atof(argv[++k]);
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() != 2) {
    std::fputs("Usage: bench_tagging [--local] [--beam B] EXTRACT_DIR DEV_MRG\n", stderr);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path dir = args[0];
  std::string tagged, error;
  if (!AddTagModelRules(Slurp((dir / "grammar.txt").string()), Slurp((dir / "ngrams.txt").string()),
                        &tagged, &error)) {
    std::fprintf(stderr, "bench_tagging: %s\n", error.c_str());
    return 1;
  }
  std::ofstream((dir / "grammar-tagged.txt").string()) << tagged;
  const std::string model_dir = (dir / "tagged-model").string();
  model::Model model;
  if (!model::BuildModel((dir / "grammar-tagged.txt").string(), model_dir, model::ProgramDir(),
                         stderr, &error) ||
      !model::LoadModel(model_dir, &model, &error)) {
    std::fprintf(stderr, "bench_tagging: %s\n", error.c_str());
    return 1;
  }
  if (!InitTagModel()) {
    std::fputs("bench_tagging: the model has no tag model\n", stderr);
    return 1;
  }
  core._DisambiguateB = 1;
  core._BIGRAM_PRUNE = 1;
  core._BI_RATIO = core._BI_RATIO_UNKNOWNS = core._LB_RATIO = beam;
  core._STEP_RATIO = 1;  // one pass
  core.L_WINDOW = core.R_WINDOW = 2;
  bigram._BI_TAGGING_VERSION = local ? 2 : 1;

  const std::string gold_text = Slurp(args[1]);
  eval::PennReader reader(gold_text, args[1]);
  Totals plain, tagging;
  eval::PennTree tree;
  while (reader.Next(&tree)) {
    std::vector<std::string> words, gold;
    for (const eval::PennWord& w : tree.words) {
      if (w.tag == "-NONE-") continue;
      words.push_back(w.text);
      gold.push_back(NonterminalName(w.tag));
    }
    if (words.empty()) continue;
    ParseOne(words, gold, false, &plain);
    ParseOne(words, gold, true, &tagging);
  }
  std::printf("%ld sentences, beam %.2f, %s tagging\n", plain.sentences, beam,
              local ? "local" : "global");
  Report("without tagging:", plain);
  Report("with tagging:", tagging);
  std::printf("tagging: %.2f -> %.2f tags/word, gold tag kept %.2f%%, chart items x%.2f, parsed %ld -> %ld, time x%.2f\n",
              double(plain.tags) / plain.words, double(tagging.tags) / tagging.words,
              100.0 * tagging.gold_kept / tagging.words, double(tagging.items) / plain.items,
              plain.parsed, tagging.parsed, tagging.seconds / plain.seconds);
  return 0;
}
