/*
 * Scores candidate tags with a Viterbi pass in each direction and drops those too far below the
 * best sequence. Data travels in the chart's own items: ForwardBackward fills prob[0], prob[1] and
 * kForwardFlag, SwitchProbs checks and publishes the node values, PrunePoSTagsByMax marks the
 * losers, and a rebuild of the entries removes them and clears the slots. That order matters,
 * because the rebuild reads the flags the earlier steps left behind. The beams in `bigram` are
 * shared state that BiGramPosTagging lowers between passes and resets at the end.
 */
#include "bigram_Pruning.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DefsGrammar.h"
#include "DerivForest.h"
#include "Probab.h"
#include "SetsHashed.h"
#include "chart/Pruning.h"

namespace vartok {

BigramPruningSettings bigram;

// The defaults leave both beams at 0, so Init_V_RATIOS has to run before a single pass is called
// directly.
void ResetBigramPruning() { bigram = BigramPruningSettings{}; }

namespace {

constexpr const char* kBigramSym = "xxxBI";
constexpr const char* kUnigramSym = "xxxUI";

// The name of a tag in the model's rules.
std::string TagRuleName(int tag) {
  // Boundary codes are -1 when the grammar lacks those symbols, so without the `tag >= 0` test an
  // invalid tag -1 would be taken for a boundary. Boundary names already carry the prefix and are
  // returned as they are.
  if (tag >= 0 && (tag == core._NumOfStartSym || tag == core._NumOfStopSym)) return Name(tag);
  const char* name = Name(tag);
  return std::string("xxx") + (name ? name : "---");
}

bool IsNoTag(int tag) {
  const char* name = Name(tag);
  return !name || std::strcmp(name, "---") == 0;
}

// Pruned items stop counting as tags at once, although they stay in the entry until it is rebuilt.
bool IsTag(const Item* item) { return item->kind == kTermRule && !(item->flags & kPrunedHere); }

// The candidate tags (lexical items) of position p, in entry order.
std::vector<Item*> TagsAt(ChartTable* table, int p) {
  std::vector<Item*> tags;
  SetsMap(*ENTRY_Of(table, p, p + 1), [&](Item* item) {
    if (IsTag(item)) tags.push_back(item);
  });
  return tags;
}

int TagOf(const Item* item) { return LHS_OfItem(item); }

// The forest record read here is the one SwitchProbs overwrites, so the value changes once a pass
// has published its node probabilities. ForwardBackward therefore reads it before that step.
double LexicalProbOf(const Item* item) {
  if (item->forest && item->forest->RootsNum > 0) return item->forest->Roots[0].MPD;
  return MultProbs(ProbOfWordOrOne(item), Prob_From_R(item->RuleNum, kTermRule, 0, 1));
}

double Max(double a, double b) {
  int flag;
  return MaxProbs(a, b, &flag);
}

// Other flag bits survive; only the two that belong to a tagging pass are removed.
void ClearSlots(Item* item) {
  item->prob[0] = ZERO_PROB;
  item->prob[1] = ZERO_PROB;
  item->flags = static_cast<uint8_t>(item->flags & ~(kForwardFlag | kPrunedHere));
}

// One matching item is enough: either its terminal contains the marker or its word's text equals
// the marker exactly.
bool IsUnknownWordEntry(ChartTable* table, int i) {
  bool unknown = false;
  SetsMap(*ENTRY_Of(table, i, i + 1), [&](Item* item) {
    if (item->kind != kTermRule) return;
    const char* terminal = TName(GetTerminalOfItemIfAny(item));
    if (terminal && std::strstr(terminal, "xxxunknown")) unknown = true;
    if (item->word && std::strcmp(item->word->text, "xxxunknown_") == 0) unknown = true;
  });
  return unknown;
}

// Narrows the window by one position: on the left while the left width is positive,
// else on the right; false when both widths are 0.
bool BackOffOnWindow(int* left, int* right) {
  if (*left > 0) {
    --*left;
    return true;
  }
  if (*right > 0) {
    --*right;
    return true;
  }
  return false;
}

}  // namespace

int InitTagModel() {
  core._BIGRAM_SYM_NUM = NT_NUM_Of(kBigramSym);
  core._NumOfStartSym = NT_NUM_Of("xxxstart");
  core._NumOfStopSym = NT_NUM_Of("xxxstop");
  return core._BIGRAM_SYM_NUM != -1 ? 1 : 0;
}

int BiGramRuleNum(int tag1, int tag2) {
  if (IsNoTag(tag1) || IsNoTag(tag2)) {
    const char* n1 = Name(tag1);
    const char* n2 = Name(tag2);
    Fatal(stderr, "Err1: in BiGramRuleNum: %s %s\n", n1 ? n1 : "---", n2 ? n2 : "---");
  }
  std::string first = TagRuleName(tag1), second = TagRuleName(tag2);
  // A tag the model never saw has no rules (and is no symbol of the grammar).
  if (NT_NUM_Of(first.c_str()) < 0) return -1;
  return RNumOfNT_ByRHS1(kBigramSym, first.c_str(), second.c_str(), kBinaryRule);
}

int UniGramRuleNum(int tag) {
  if (IsNoTag(tag)) {
    const char* name = Name(tag);
    std::fprintf(stderr, "Warning: in UniGramRuleNum: %s \n", name ? name : "---");
    return -1;
  }
  std::string name = TagRuleName(tag);
  if (NT_NUM_Of(name.c_str()) < 0) return -1;
  return RNumOfNT_ByRHS1(kUnigramSym, name.c_str(), nullptr, kUnaryRule);
}

double Bigram_ProbOf(int tag1, int tag2) {
  // Probabilities are logarithms, so 0.0 is the neutral factor 1, not an impossible transition.
  if (tag1 == kNoContext || tag1 == kNoContextWindow || tag2 == kNoNextContext) return 0.0;
  int rule = BiGramRuleNum(tag1, tag2);
  if (rule != -1) return Prob_From_R(rule, kBinaryRule, 0, 1);
  // The fallback depends on the second tag alone: with no rule for D V but a unigram V of -0.6,
  // the result is -0.6.
  rule = UniGramRuleNum(tag2);
  if (rule != -1) return Prob_From_R(rule, kUnaryRule, 0, 1);
  return ZERO_PROB;
}

double ForwardBackward(ChartTable* table, int g, int l, int n, int previous) {
  if (g < 0 || g >= n || g >= l || l > n) Fatal(stderr, "Err ForwardBackwardI: unvalid entry\n");
  std::vector<std::vector<Item*>> tags;
  std::vector<std::vector<double>> lexical;
  // Lexical values are read once per item, so both directions use the same numbers. The inner
  // vectors run parallel to `tags`.
  for (int p = g; p < l; ++p) {
    tags.push_back(TagsAt(table, p));
    lexical.emplace_back();
    for (Item* item : tags.back()) lexical.back().push_back(LexicalProbOf(item));
  }
  const int width = l - g;
  // Forward values: the best sequence from the window start through the tag.
  for (int k = 0; k < width; ++k) {
    for (std::size_t a = 0; a < tags[k].size(); ++a) {
      Item* item = tags[k][a];
      double reach = ZERO_PROB;
      if (k == 0) {
        reach = Bigram_ProbOf(previous, TagOf(item));
      } else {
        for (Item* before : tags[k - 1]) {
          reach = Max(reach, MultProbs(before->prob[0], Bigram_ProbOf(TagOf(before), TagOf(item))));
        }
      }
      item->prob[0] = MultProbs(reach, lexical[k][a]);
      // The flag is set even when the forward value is zero, so a later rebuild with keep 1
      // removes such a tag only if pruning marked it.
      item->flags |= kForwardFlag;
    }
  }
  // Backward: the best completion after the tag (BackwardProb), then node probabilities.
  std::vector<std::vector<double>> completion(width);
  double best = ZERO_PROB;
  // Runs right to left because each completion needs those of the next position. For "the dog
  // runs" with the forward value of dog/N at -0.6, going on to runs/V costs -0.3 - 0.3 - 0.2 =
  // -0.8, which beats runs/N at -0.9 - 1.0 - 0.4 = -2.3, so the node value is -1.4.
  for (int k = width - 1; k >= 0; --k) {
    for (Item* item : tags[k]) {
      double rest;
      if (k == width - 1) {
        // A window ending inside the sentence has no known successor, so its last tags get the
        // neutral 0.0 instead of a stop transition.
        rest = l == n ? Bigram_ProbOf(TagOf(item), core._NumOfStopSym) : 0.0;
      } else {
        rest = ZERO_PROB;
        for (std::size_t b = 0; b < tags[k + 1].size(); ++b) {
          double through = MultProbs(Bigram_ProbOf(TagOf(item), TagOf(tags[k + 1][b])),
                                     MultProbs(lexical[k + 1][b], completion[k + 1][b]));
          rest = Max(rest, through);
        }
      }
      completion[k].push_back(rest);
      // The item's own lexical probability is already in prob[0]; `rest` covers only what follows,
      // so nothing is counted twice.
      item->prob[1] = MultProbs(item->prob[0], rest);
      best = Max(best, item->prob[1]);
    }
  }
  return best;
}

void SwitchProbs(ChartTable* table, int g, int l, double best) {
  for (int p = g; p < l; ++p) {
    std::vector<Item*> tags = TagsAt(table, p);
    // The best sequence passes through one tag at every position, so its value must turn up in
    // each entry of the window.
    bool found = std::any_of(tags.begin(), tags.end(),
                             [&](const Item* item) { return EQUAL_Probs(item->prob[1], best); });
    if (!found) Fatal(stderr, "Err SwitchProbs: MaxSeqProb is not in entry [%d, %d]\n", p, p + 1);
    for (Item* item : tags) {
      if (item->forest && item->forest->RootsNum > 0) item->forest->Roots[0].MPD = item->prob[1];
    }
  }
}

void PrunePoSTagsByMax(ChartTable* table, int i, double best) {
  int count = static_cast<int>(TagsAt(table, i).size());
  // The count is taken before pruning. A known word with many candidates is thus judged by the
  // unknown-word beam.
  bool hard = TAG_THIS_WORD(table, i) || count >= core._LB_LARGE_ENTRY_SIZE;
  // The shared ratio is borrowed for this one call and put back, so code outside tagging keeps its
  // own setting.
  const double saved = core.V_R_PRUNE_RATIO;
  core.V_R_PRUNE_RATIO = hard ? bigram.V_BI_RATIO_UNKNOWNS : bigram.V_BI_RATIO;
  if (count > 1 || bigram.V_PRUNE_ALL_ENTRIES == 1) PruneEntryI(table, i, i + 1, best);
  core.V_R_PRUNE_RATIO = saved;
}

namespace {

// The items of lexical entry i that `keep` selects, in a fresh entry, slots cleared.
void RebuildEntry(ChartTable* source, ChartTable* target, int i, int keep) {
  std::vector<Item*> kept;
  SetsMap(*ENTRY_Of(source, i, i + 1), [&](Item* item) {
    // With keep 0 even pruned items stay. Items other than lexical ones stay in either mode.
    bool stays = keep == 0 || (item->kind != kTermRule) ||
                 ((item->flags & kForwardFlag) && !(item->flags & kPrunedHere));
    if (stays) {
      kept.push_back(item);
    } else {
      // Dropped items are freed here, so pointers gathered by an earlier TagsAt must not be used
      // after a rebuild.
      FreeItem(item);
    }
  });
  if (kept.empty()) Fatal(stderr, "Err: An Empty-Entry [%d, %d] was detected...\n", i, i + 1);
  // Source and target may be the same chart, which is why the survivors are collected before the
  // entry is replaced.
  NewEntry(target, i, i + 1, 1);
  for (Item* item : kept) {
    ClearSlots(item);
    UpdateEntry(target, item, i, i + 1);
  }
  InvalidateStarts(target, i);
}

}  // namespace

void ResetProbsOfEntries(ChartTable* table, int i, int end, int n, int keep) {
  for (int p = i; p < end && p < n; ++p) RebuildEntry(table, table, p, keep);
}

void MoveItems_NEDF(ChartTable* old_table, ChartTable* new_table, int n) {
  for (int i = 0; i < n; ++i) RebuildEntry(old_table, new_table, i, 1);
}

void InitLexicalProbs(ChartTable* table, Duo*, int n) {
  for (int i = 0; i < n; ++i) SetsMap(*ENTRY_Of(table, i, i + 1), ClearSlots);
}

int LARGE_ENTRIES(ChartTable* table, int from, int n) {
  for (int i = from; i < n; ++i) {
    if (TagsAt(table, i).size() > 1) return 1;
  }
  return 0;
}

int TAG_THIS_WORD(ChartTable* table, int i) { return IsUnknownWordEntry(table, i) ? 1 : 0; }

void Init_V_RATIOS() {
  bigram.V_BI_RATIO = core._BI_RATIO;
  bigram.V_BI_RATIO_UNKNOWNS = core._BI_RATIO_UNKNOWNS;
}

void Local_Bi_POS_TAGGING_Entry(ChartTable* table, int i, int n) {
  // Widths are clipped to the sentence, and negative settings count as 0. With i = 1, n = 3 and
  // both windows 1, left and right are 1 and the window is [0, 3).
  int left = std::min(i, std::max(0, static_cast<int>(core.L_WINDOW)));
  int right = std::min(n - 1 - i, std::max(0, static_cast<int>(core.R_WINDOW)));
  double best;
  for (;;) {
    const int g = i - left, l = i + right + 1;
    best = ForwardBackward(table, g, l, n, g == 0 ? core._NumOfStartSym : kNoContextWindow);
    if (!IsZeroProb(best)) break;
    // Slots are cleared over the old, wider window before it shrinks; otherwise the position that
    // falls out would keep its forward flag and values.
    ResetProbsOfEntries(table, g, l, n, 0);
    if (!BackOffOnWindow(&left, &right)) Fatal(stderr, "Err: backoff failed in tagging\n");
  }
  const int g = i - left, l = i + right + 1;
  SwitchProbs(table, g, l, best);
  // Only position i is pruned. Its neighbours were all flagged by the forward pass, so the rebuild
  // with keep 1 retains their tags and just clears them.
  PrunePoSTagsByMax(table, i, best);
  ResetProbsOfEntries(table, g, l, n, 1);
}

void Local_Bi_POS_TAGGING(ChartTable* table, int n) {
  for (int i = 0; i < n; ++i) {
    // An unknown word with a single tag has nothing to choose between and costs no scoring.
    if (TAG_THIS_WORD(table, i) && TagsAt(table, i).size() > 1) {
      Local_Bi_POS_TAGGING_Entry(table, i, n);
    }
  }
}

ChartTable* Bi_POS_TAGGING(ChartTable* table, int n) {
  if (TOO_LARGE_Thresholds() != 0 || core._DisambiguateB != 1) return table;
  if (bigram._BI_TAGGING_VERSION != 1) {
    Local_Bi_POS_TAGGING(table, n);
    return table;
  }
  double best = ForwardBackward(table, 0, n, n, core._NumOfStartSym);
  SwitchProbs(table, 0, n, best);
  // Every position is measured against the same sentence-wide best. The node values stay in the
  // items until the move below clears them.
  for (int i = 0; i < n; ++i) PrunePoSTagsByMax(table, i, best);
  ChartTable* fresh = CrTable(n);
  MoveItems_NEDF(table, fresh, n);
  // The caller's old pointer is dead from here on, so the returned chart must replace it.
  FreeTable(table, n);
  return fresh;
}

ChartTable* BiGramPosTaggingBasic(ChartTable* table, Duo* counters, int n) {
  InitLexicalProbs(table, counters, n);
  return Bi_POS_TAGGING(table, n);
}

ChartTable* BiGramPosTagging(ChartTable* table, Duo* counters, int n) {
  Init_V_RATIOS();
  core._TAGGING_PHASE = 1;
  if (core._DisambiguateB == 1 && core._BIGRAM_PRUNE == 1 && core._BIGRAM_SYM_NUM != -1) {
    std::fputs("  (tagging ...", stderr);
    // Both beams must stay at or above the floor. With beams 0.5, floor 0.4 and step 0.5, one pass
    // runs and the next beam of 0.0 ends the loop.
    while (LARGE_ENTRIES(table, 0, n) && bigram.V_BI_RATIO >= core._LB_RATIO &&
           bigram.V_BI_RATIO_UNKNOWNS >= core._LB_RATIO) {
      // A pass may return a different chart, so `table` is reassigned before the next test reads
      // it.
      table = BiGramPosTaggingBasic(table, counters, n);
      if (core._STEP_RATIO <= 0) break;  // a step of 0 would repeat the same pass forever
      bigram.V_BI_RATIO -= core._STEP_RATIO;
      bigram.V_BI_RATIO_UNKNOWNS -= core._STEP_RATIO;
    }
    Init_V_RATIOS();
    std::fputs(" finished tagging)\n", stderr);
  }
  // Reached even when tagging was switched off; the run then ends with status 0 before any
  // parsing.
  if (core._Show_PosTags_global == 1) {
    Show_POSTAGS(table, n);
    std::fflush(stdout);
    std::exit(0);
  }
  return table;
}

void Show_POSTAGS(ChartTable* table, int n) {
  for (int i = 0; i < n; ++i) {
    for (Item* item : TagsAt(table, i)) {
      // The word's original spelling is preferred, with the terminal's name as the substitute.
      const char* word = item->word && item->word->original ? item->word->original
                                                             : TName(GetTerminalOfItemIfAny(item));
      std::printf("%d %d %s/%s    ", item->start + 1, item->end + 1, Name(TagOf(item)),
                  word ? word : "---");
    }
  }
  std::printf(".\n");
}

}  // namespace vartok
