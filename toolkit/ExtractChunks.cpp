#include "ExtractChunks.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "DERFOREST.h"
#include "DefsGrammar.h"
#include "ForestShapes.h"
#include "G12G2.h"
#include "InsideOutside.h"
#include "ItemLevels.h"
#include "Probab.h"
#include "SetsHashed.h"
#include "bigram_Pruning.h"
#include "chart/ChartArena.h"
#include "chart/ChartParse.h"
#include "chart/GrammarBinding.h"
#include "chart/PointerMap.h"
#include "chart/Pruning.h"

namespace vartok {

int _Preserve_Probs_From_First = 0;
double FirstGrammarBeam = kUnboundedBeam;
double FirstGrammarChartBeam = kUnboundedBeam;

namespace {

GrammarLoader& Loader() {
  static GrammarLoader loader;
  return loader;
}

// Restores an int setting when the scope ends (also when EXIT throws).
class Saved {
 public:
  Saved(int& setting, int value) : setting_(setting), old_(setting) { setting = value; }
  ~Saved() { setting_ = old_; }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;

 private:
  int& setting_;
  int old_;
};

// The current input's word records by position.
std::vector<Word*> WordsOfInput(int n) {
  std::vector<Word*> words(n, nullptr);
  int k = 0;
  for (Word* w = core.S; w && k < n; w = w->next) words[k++] = w;
  return words;
}

// Tags of the current input in the active grammar (a word without a terminal gets the
// unknown-word terminal; without one either, a word sequence ends with code 3).
int* TagInput(Word* sentence) {
  core.ERROR = 0;
  int* tags = TagSentence(sentence);
  if (core.ERROR == 1) {
    core.ERROR = 0;
    TagUnknownWs(sentence, tags);
    if (core.ERROR && IsSentence()) {
      std::free(tags);
      EXIT(3);
    }
  }
  return tags;
}

bool Pruned(const Item* item) {
  return item->flags & kPrunedHere;
}

// A complete start-symbol item with root records that carry probability (either form of
// the forest, DERFOREST.h).
bool IsChunk(const Item* item) {
  return StartSymbolsItem(item) && !Pruned(item) && item->forest &&
         !IsZeroProb(InsideProbOfItemRoots(item));
}

}  // namespace

void SetGrammarLoader(GrammarLoader loader) {
  Loader() = std::move(loader);
}

void UseGrammar(int k) {
  if (k != 1 && k != 2) Fatal(stderr, "Err: GNum is not 1 or 2 in Init\n");
  if (!BoundGrammarOf(k) && Loader()) Loader()(k);
  InitGrammarNum(k);
  Init_Various_PriorProbs_Tables();
}

void InitGrammarNumE(int k) {
  UseInternGrammar(k);
}

int SetRedDerF(int value) {
  int old = core.RedDerForest;
  core.RedDerForest = value;
  return old;
}

void CloseExternGrammar() {
  ResetBuffering();
}

void CloseGrammar(Duo* counters) {
  CloseExternGrammar();
  if (counters) *counters = Duo{0, 0};
}

int StateOfEntry(ChartTable* table, int i, int j) {
  Entry* entry = *ENTRY_Of(table, i, j);
  return entry ? entry->state : 2;
}

void SetEntryState(ChartTable* table, int i, int j, int state) {
  Entry** cell = ENTRY_Of(table, i, j);
  if (!*cell) NewEntry(table, i, j, 0);
  (*cell)->state = state;
}

namespace {

// The chunks of one entry, each pushed in front of *list.
void PushChunksOf(const Entry* entry, PList* list) {
  SetsMapEnded(entry, [&](Item* item) {
    if (!IsChunk(item)) return;
    PList cell = CrPList(item);
    cell->next = *list;
    *list = cell;
  });
}

}  // namespace

PList GetChunksOfTHETABLE(ChartTable* table, int n) {
  PList chunks = nullptr;
  if (n >= 1) PushChunksOf(*ENTRY_Of(table, 0, n), &chunks);
  return chunks;
}

PList GetRsChunksOfI(ChartTable* table, int i, int n) {
  PList chunks = nullptr;
  for (int j = n; j > i; --j) PushChunksOf(*ENTRY_Of(table, i, j), &chunks);
  return chunks;
}

void PruneFirstGrammar(ChartTable* table, PList start_items, int n) {
  if (!start_items || FirstGrammarBeam >= kUnboundedBeam) return;
  ComputeOutsidePerItem(table, start_items, n);
  // Ended items outside the beam, then (children first) every item left without a
  // derivation over kept items.
  MapOnTableEntries(table, n, [&](int, int, Entry** cell) {
    if (!*cell) return;
    MapOnLevelsOf(*cell, [&](Item* item) {
      if (item->state == kFreedItem) return;
      if (EndedItem(item)) {
        double rate = item->prob[0];
        if (IsZeroProb(rate) || rate < -FirstGrammarBeam) item->flags |= kPrunedHere;
      }
      if (Pruned(item) || item->kind == kTermRule) return;
      bool derived = false;
      for (const AddedByCell& c : item->AddedBy) {
        if (!c.elem || Pruned(c.elem) || c.elem->state == kFreedItem) continue;
        if (item->kind == kBinaryRule && item->dot == 3) {
          for (PList d = c.data; d && !derived; d = d->next) {
            derived = !Pruned(static_cast<Item*>(d->elem));
          }
        } else {
          derived = true;
        }
        if (derived) break;
      }
      if (!derived) item->flags |= kPrunedHere;
    });
  });
}

void CLOSED_Between(ChartTable* table, int i, int j) {
  MapBetweenIJ(i, j, [&](int a, int b) { SetEntryState(table, a, b, 0); });
}

void TransferChunks(ChartTable* table, PList chunks) {
  for (PList c = chunks; c; c = c->next) {
    Item* item = static_cast<Item*>(c->elem);
    if (!item) Fatal(stderr, "Err: item is null in ExtractChunks\n");
    if (StateOfEntry(table, item->start, item->end) != 0)
      CLOSED_Between(table, item->start, item->end);
  }
}

void TransChnksOfI(Item* item) {
  std::vector<Item*> stack{item};
  auto push = [&](Item* child) {
    if (!child) Fatal(stderr, "Err: item is null in ExtractChunks\n");
    if (child->state == 0 && !Pruned(child)) stack.push_back(child);
  };
  while (!stack.empty()) {
    Item* it = stack.back();
    stack.pop_back();
    if (it->state != 0) continue;
    if (it->RuleNum < 0) Fatal(stderr, "Err: a NULL rule found\n");
    int mapped = GlobalG1toG2 ? TransFormRNum(it) : -1;
    if (mapped < 0) Fatal(stderr, "Err in translation in TransChnksOfI\n");
    it->RuleNumG1 = it->RuleNum;
    it->RuleNum = mapped;
    it->state = 1;
    // Last first, as the list was built.
    for (uint32_t k = it->AddedBy.count; k-- > 0;) {
      const AddedByCell& cell = it->AddedBy.cells[k];
      if (Pruned(cell.elem)) continue;
      push(cell.elem);
      for (PList d = cell.data; d; d = d->next) push(static_cast<Item*>(d->elem));
    }
  }
}

void TransInternOfChunks(PList chunks) {
  for (PList c = chunks; c; c = c->next) TransChnksOfI(static_cast<Item*>(c->elem));
}

void MarkWholeChunks(ChartTable* table, PList chunks) {
  TransferChunks(table, chunks);
  TransInternOfChunks(chunks);
}

void ResetTable(ChartTable* table, int n) {
  // Surviving items: translated ones (state 1); their added-by lists are rebuilt over
  // surviving items, a child list filtered once however many cells share it.
  PointerMap<PList> filtered;
  auto keep = [](const Item* item) { return item && item->state == 1; };
  auto rebuilt = [&](PList list) -> PList {
    if (PList* done = filtered.Find(list)) return *done;
    std::vector<Item*> kept;
    for (PList d = list; d; d = d->next) {
      if (keep(static_cast<Item*>(d->elem))) kept.push_back(static_cast<Item*>(d->elem));
    }
    PList head = nullptr;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
      auto* cell = static_cast<PListCell*>(ChartAlloc(sizeof(PListCell)));
      cell->elem = *it;
      cell->next = head;
      head = cell;
    }
    filtered.Put(list, head);
    return head;
  };
  std::vector<AddedByCell> cells;
  MapOnTableEntries(table, n, [&](int, int, Entry** cell) {
    if (!*cell) return;
    XSetsMap(*cell, [&](Item* item) {
      if (item->state == kFreedItem) return;
      if (item->state != 1) {
        FreeItem(item);
        return;
      }
      cells.clear();
      for (const AddedByCell& c : item->AddedBy) {
        if (!keep(c.elem)) continue;
        PList data = c.data ? rebuilt(c.data) : nullptr;
        if (c.data && !data) continue;
        cells.push_back(AddedByCell{c.elem, data});
      }
      FreeDerForestOfItem(item);
      item->AddedBy = AddedByList{nullptr, 0, 0};
      if (!cells.empty()) {
        item->AddedBy.cells = ChartNew<AddedByCell>(cells.size());
        for (const AddedByCell& c : cells) item->AddedBy.cells[item->AddedBy.count++] = c;
        item->AddedBy.cap = item->AddedBy.count;
      }
      item->flags = 0;
      item->count = 0;
      item->BestChildren = nullptr;
      if (!_Preserve_Probs_From_First) item->prob[0] = item->prob[1] = ZERO_PROB;
    });
  });
  // The entries' indexes are by left side and awaited symbol: grammar 2's codes.
  UseInternGrammar(2);
  MapOnTableEntries(table, n, [&](int i, int j, Entry** cell) {
    if (*cell && (*cell)->count > 0) CompactEntry(table, i, j, 1);
  });
}

namespace {

// The chart beam of the first grammar.  While the chart is filled every item gets the
// probability of its best derivation (Viterbi, log10) in its slot prob[0]: a lexical item
// the word's and its rule's, a unary item its rule's times its best child's, a binary item at dot 2
// its best first child's, an ended binary item its rule's times the best product of an earlier item
// and one of its second children.  Once the binary items of a span are combined, those whose figure
// of merit (score times the prior of the label, the expected number of its nodes in a tree) lies
// more than FirstGrammarChartBeam below the span's best are dropped, before the unary rules and the
// first stages of longer spans are built on them; the prior makes labels comparable (a Viterbi
// score alone is P(words | label)). The whole input's span keeps everything.  The scores use the
// rule's one shape (ForestShapes.h), so the beam applies to a grammar whose rules are single
// productions (a treebank PCFG); for another grammar it is off.
bool SingleProductionRules() {
  const ShapeTable& shapes = ActiveShapes();
  for (int kind = kUnaryRule; kind <= kTermRule; ++kind) {
    int count = kind == kUnaryRule    ? grammar.URSize
                : kind == kBinaryRule ? grammar.BRSize
                                      : grammar.TRSize;
    for (int rule = 0; rule < count; ++rule) {
      const RuleShapes& rs = shapes.Of(kind, rule);
      if (rs.shapes.empty()) continue;
      if (rs.shapes.size() != 1 || !rs.links[0].empty() || !rs.links[1].empty()) return false;
    }
  }
  return true;
}

// log10 of the expected number of nodes with each label in a tree of the grammar (the
// fixed point of count(A) = [A is the start symbol] + the sum over rules X -> ..A.. of
// count(X) P(rule)), by nonterminal code; the zero value for a label no tree has.
std::vector<double> LabelPriors() {
  struct Edge {
    int from, to;
    double p;
  };
  std::vector<Edge> edges;
  auto add = [&](int kind, int rule, const RuleStruct& r) {
    const RuleShapes& rs = ActiveShapes().Of(kind, rule);
    if (rs.root_max.empty() || IsZeroProb(rs.root_max[0])) return;
    double p = POWER(rs.root_max[0]);
    edges.push_back({r.lhs, r.rhs1, p});
    if (kind == kBinaryRule) edges.push_back({r.lhs, r.rhs2, p});
  };
  for (int r = 0; r < grammar.URSize; ++r) add(kUnaryRule, r, grammar.URules[r]);
  for (int r = 0; r < grammar.BRSize; ++r) add(kBinaryRule, r, grammar.BRules[r]);
  std::vector<double> count(grammar.NonTSize, 0.0), next(grammar.NonTSize);
  // Each round adds one level of depth; trees of long sentences are a few hundred deep.
  for (int round = 0; round < 400; ++round) {
    std::fill(next.begin(), next.end(), 0.0);
    if (grammar.StartNonterminal >= 0) next[grammar.StartNonterminal] = 1.0;
    for (const Edge& e : edges) next[e.to] += count[e.from] * e.p;
    count.swap(next);
  }
  std::vector<double> prior(count.size());
  for (std::size_t a = 0; a < count.size(); ++a) {
    prior[a] = count[a] > 0 ? Trans_2_log10(count[a]) : ZERO_PROB;
  }
  return prior;
}

// The label priors of the active grammar, or null when the chart beam does not apply to it.
const std::vector<double>* ChartBeamPriors() {
  static uint64_t checked = 0;
  static bool applies = false;
  static std::vector<double> priors;
  const BoundGrammar* g = ActiveBinding();
  if (!g) return nullptr;
  if (checked != g->id) {
    applies = SingleProductionRules();
    priors = applies ? LabelPriors() : std::vector<double>{};
    checked = g->id;
  }
  return applies ? &priors : nullptr;
}

// The best root probability of the rule of an item (one shape).
double RuleMax(const Item* item) {
  const RuleShapes& rs = ActiveShapes().Of(item->kind, item->RuleNum);
  return rs.root_max.empty() ? ZERO_PROB : rs.root_max[0];
}

double BestOf(double a, double b) {
  if (IsZeroProb(a)) return b;
  if (IsZeroProb(b)) return a;
  return a > b ? a : b;
}

// The best score among children, once per shared array of cells or child list (many
// items share them, Chart.h); cleared for each sentence.
PointerMap<double> best_of_shared;

double BestOfCells(const Item* item) {
  double* known = item->flags & kSharedAddedBy ? best_of_shared.Find(item->AddedBy.cells) : nullptr;
  if (known) return *known;
  double best = ZERO_PROB;
  for (const AddedByCell& c : item->AddedBy) {
    if (c.elem && c.elem->state != kFreedItem) best = BestOf(best, c.elem->prob[0]);
  }
  if (item->flags & kSharedAddedBy) best_of_shared.Put(item->AddedBy.cells, best);
  return best;
}

double BestOfList(PList list) {
  if (double* known = best_of_shared.Find(list)) return *known;
  double best = ZERO_PROB;
  for (PList d = list; d; d = d->next) {
    const Item* child = static_cast<const Item*>(d->elem);
    if (child->state != kFreedItem) best = BestOf(best, child->prob[0]);
  }
  best_of_shared.Put(list, best);
  return best;
}

// The Viterbi score of an item whose children are scored.
void ScoreItem(Item* item) {
  double best = ZERO_PROB;
  if (item->kind == kTermRule) {
    best = ProbOfWordOrOne(item);
  } else if (item->kind == kUnaryRule || item->dot == 2) {
    best = BestOfCells(item);
  } else {
    for (const AddedByCell& c : item->AddedBy) {
      if (!c.elem || c.elem->state == kFreedItem || IsZeroProb(c.elem->prob[0])) continue;
      best = BestOf(best, MultProbs(c.elem->prob[0], BestOfList(c.data)));
    }
  }
  bool ended = item->kind != kBinaryRule || item->dot == 3;
  item->prob[0] = ended ? MultProbs(best, RuleMax(item)) : best;
}

// Scores the ended binary items of a combined span and frees those whose figure of merit,
// score times label prior, lies outside the beam around the span's best.
bool BeamCombined(Entry* entry, bool whole_input, const std::vector<double>& priors) {
  double best = ZERO_PROB;
  auto merit = [&](const Item* item) { return MultProbs(item->prob[0], priors[LHS_OfItem(item)]); };
  SetsMapEnded(entry, [&](Item* item) {
    if (item->kind != kBinaryRule) return;
    ScoreItem(item);
    best = BestOf(best, merit(item));
  });
  if (whole_input || IsZeroProb(best)) return false;
  const double floor = best - FirstGrammarChartBeam;
  bool dropped = false;
  SetsMapEnded(entry, [&](Item* item) {
    if (item->kind != kBinaryRule) return;
    double m = merit(item);
    if (IsZeroProb(m) || m < floor) {
      FreeItem(item);
      dropped = true;
    }
  });
  return dropped;
}

// PARSE of the first grammar with the chart beam (above).
void ParseWithChartBeam(ChartTable** table, int* tags, int n, Duo* counters,
                        const std::vector<double>& priors) {
  if (n < 1) EXIT(4);
  ChartTable* t = *table;
  core.THETABLE = t;
  std::vector<Word*> words = WordsOfInput(n);
  best_of_shared.Clear();
  for (int i = n - 1; i >= 0; --i) {
    if (!*ENTRY_Of(t, i, i + 1)) InitLexicalEntry(t, i, words[i], tags[i]);
    for (int j = i + 1; j <= n; ++j) {
      bool whole = i == 0 && j == n;
      Complete(t, i, j, counters, [&](Entry* entry) { return BeamCombined(entry, whole, priors); });
      // The items built after the combination, children first.
      MapOnLevelsOf(*ENTRY_Of(t, i, j), [](Item* item) {
        if (item->kind != kBinaryRule || item->dot == 2) ScoreItem(item);
      });
    }
  }
  best_of_shared.Clear();
  // The slot goes back to the disambiguation.
  MapOnTableEntries(t, n, [](int, int, Entry** cell) {
    SetsMap(*cell, [](Item* item) { item->prob[0] = ZERO_PROB; });
  });
}

}  // namespace

PList PRE_PARSE(ChartTable** table, int* tags, int n, Duo* counters) {
  if (!table || !*table) Fatal(stderr, "Err: Create the CKY table first !!\n");
  if (core.ParsingMethod != 2) Fatal(stderr, "Err: Assuming double-parsing here !!\n");
  {
    Saved reduced(core.RedDerForest, 1);
    Saved whole_table(core.Semi_Interleaved, 0);  // the first grammar's forest in one go
    CrParF();
    if (core._BIGRAM_PRUNE && core._DisambiguateB && InitTagModel()) {
      std::vector<Word*> words = WordsOfInput(n);
      for (int i = 0; i < n; ++i) InitLexicalEntry(*table, i, words[i], tags[i]);
      *table = BiGramPosTagging(*table, counters, n);
    }
    const std::vector<double>* priors =
        FirstGrammarChartBeam < kUnboundedBeam ? ChartBeamPriors() : nullptr;
    if (priors) {
      ParseWithChartBeam(table, tags, n, counters, *priors);
    } else {
      PARSE(table, tags, n, counters);
    }
    ParForest* forest = GenParF(*table, n);
    FreeUnvalidItems(*table, n);
    CompDFTable(*table, n, counters);
    PruneFirstGrammar(*table, forest->StartItems, n);
    FreeParForest(forest);
  }
  PList chunks = GetChunksOfTHETABLE(*table, n);
  // Every entry open and every item untranslated until the chunks close and translate.
  MapBetweenIJ(0, n, [&](int i, int j) {
    SetEntryState(*table, i, j, 1);
    SetsMap(*ENTRY_Of(*table, i, j), [](Item* item) {
      if (item->state != kFreedItem) item->state = 0;
    });
  });
  return chunks;
}

void Do_Interleaved_Sknd(ChartTable* table, int i, int j, Duo* counters) {
  Saved remove(core._REMOVE_PRUNED_ITEMS, 0);
  if (!core.Semi_Interleaved || !core._DisambiguateB) return;
  CompDFEntrySemiI(table, i, j, counters, 1, 0, 1);
  CompDFEntrySemiI(table, i, j, counters, 1, 1, 1);
  CompDFEntrySemiI(table, i, j, counters, 0, 0, 1);
}

void SupplementEntry(ChartTable* table, int i, int j, Duo* counters, int complete) {
  if (complete) {
    Saved semi(core.Semi_Interleaved, 0);
    Complete(table, i, j, counters);
  }
  Do_Interleaved_Sknd(table, i, j, counters);
}

namespace {

void InitTermEntries(ChartTable* table, int* tags, int n, Duo* counters) {
  if (core.ParsingMethod != 2) {
    Fatal(stderr, "Err: PARSE_AGAIN: not possible value (ParsingMethod != _BOTH_G)\n");
  }
  std::vector<Word*> words = WordsOfInput(n);
  for (int i = 0; i < n; ++i) {
    int state = StateOfEntry(table, i, i + 1);
    if (state == 2) Fatal(stderr, "Err: impossible (InitTermEntries) %d %d \n", i, i + 1);
    Entry* entry = *ENTRY_Of(table, i, i + 1);
    if (state == 1 && entry->count == 0) InitLexicalEntry(table, i, words[i], tags[i]);
    Do_Interleaved_Sknd(table, i, i + 1, counters);
  }
}

}  // namespace

ChartTable* PARSE_AGAIN(ChartTable* table, int* tags, int n, Duo* counters) {
  if (n < 1) EXIT(4);
  if (!table) Fatal(stderr, "Err: Create the CKY table first !!\n");
  if (core.ParsingMethod != 2) return PARSE(&table, tags, n, counters);
  core.THETABLE = table;
  InitTermEntries(table, tags, n, counters);
  MapOnTableEntries(table, n, [&](int i, int j, Entry**) {
    if (j - i < 2) {
      // An open word's unary closure and first-child stages need the entries that start
      // after it (ChartParse.h): completed here, in table order.
      if (StateOfEntry(table, i, j) == 1) SupplementEntry(table, i, j, counters, 1);
      return;
    }
    if (i == 0) std::fprintf(stderr, "<%d", j);
    switch (StateOfEntry(table, i, j)) {
      case 1:
        SupplementEntry(table, i, j, counters, 1);
        break;
      case 0:
        SupplementEntry(table, i, j, counters, 0);
        break;
      default:
        Fatal(stderr, "Err: impossible (InitTermEntries) %d %d \n", i, j);
    }
    if (i == 0 && j == n) std::fputs(">", stderr);
  });
  std::fputs("      ", stderr);
  return table;
}

ChartTable* Double_PARSE(ChartTable** table, Word* sentence, int** tags, int n, ParForest** forest,
                         Duo* counters) {
  if (forest) *forest = nullptr;
  if (n < 1) EXIT(4);
  *table = CrTable(n);
  if (core.ParsingMethod == 2) {
    std::fputs("Parsing with the first grammar...      ", stderr);
    UseGrammar(1);
    int* first_tags = TagInput(sentence);
    PList chunks = nullptr;
    try {
      chunks = PRE_PARSE(table, first_tags, n, counters);
      if (!chunks && FirstGrammarChartBeam < kUnboundedBeam) {
        // The chart beam left no parse: the sentence is parsed again without it.
        FreeTable(*table, n);
        *table = CrTable(n);
        double beam = FirstGrammarChartBeam;
        FirstGrammarChartBeam = kUnboundedBeam;
        try {
          chunks = PRE_PARSE(table, first_tags, n, counters);
        } catch (...) {
          FirstGrammarChartBeam = beam;
          throw;
        }
        FirstGrammarChartBeam = beam;
      }
    } catch (...) {
      std::free(first_tags);
      throw;
    }
    std::free(first_tags);
    std::fputs("built parse-forest\n", stderr);
    core._BIGRAM_PRUNE = 0;
    if (!chunks) {
      std::fputs("Empty-forest from first grammar\n", stderr);
      EXIT(6);
    }
    std::fputs("(G1 -> G2...", stderr);
    if (!BoundGrammarOf(2) && Loader()) Loader()(2);
    if (!GlobalG1toG2) ConstructG1toG2();
    UseInternGrammar(1);
    TransferChunks(*table, chunks);
    TransInternOfChunks(chunks);
    ResetTable(*table, n);
    CloseGrammar(counters);
    std::fputs("finished)\n", stderr);
    if (core._ShowChunks) {
      ShowParseSp(0, nullptr, chunks);
      FreePListN(chunks);
      return *table;
    }
    FreePListN(chunks);
  }
  std::fputs("Parsing with the second grammar...     ", stderr);
  UseGrammar(2);
  int* second_tags = TagInput(sentence);
  if (tags) {
    std::free(*tags);
    *tags = second_tags;
  }
  PARSE_AGAIN(*table, second_tags, n, counters);
  if (!tags) std::free(second_tags);
  std::fputs("Finished\n", stderr);
  ParForest* result = GenParF(*table, n);
  if (!core.Semi_Interleaved) FreeUnvalidItems(*table, n);
  if (forest) {
    *forest = result;
  } else {
    FreeParForest(result);
  }
  return *table;
}

void PChItem(const Item* item) {
  FILE* out = TraceOut();
  std::fprintf(out, "entry [%d, %d] :", item->start, item->end);
  Item shown = *item;
  if (grammar.GrammarNumber == 1 && item->RuleNumG1 >= 0) shown.RuleNum = item->RuleNumG1;
  fPItem(out, &shown);
  std::fputs("....................................\n", out);
}

void ShowParseSp(int which, PList a, PList b) {
  std::fputs("The recognized chunks are :\n", TraceOut());
  UseInternGrammar(1);
  for (PList c = which == 1 ? a : b; c; c = c->next) PChItem(static_cast<Item*>(c->elem));
  std::fputs("\n", TraceOut());
  UseInternGrammar(2);
}

void SenOrWG() {
  std::fputs(IsSentence() ? "tree(sentence,[]).\n" : "tree(wordgraph,[]).\n", TraceOut());
  std::fflush(TraceOut());
  std::exit(1);
}

int IsSenAndCovered(int i, int j, int n) {
  return IsSentence() && i == 0 && j == n ? 1 : 0;
}

void ResetExtractChunks() {
  _Preserve_Probs_From_First = 0;
  FirstGrammarBeam = kUnboundedBeam;
  FirstGrammarChartBeam = kUnboundedBeam;
  Loader() = nullptr;
}

}  // namespace vartok
