// bigram_Pruning: part-of-speech tags narrowed by a tag bigram model before a sentence is
// parsed.
//
// Where it runs: the driver creates the chart, fills the lexical entries (InitLexicalEntry
// for every word: entry (i, i+1) holds one lexical item per candidate tag) and calls
// BiGramPosTagging; PARSE then takes the lexical entries as they are and builds the rest.
//
// The tag model lives in the grammar as ordinary rules (TagModelRules.h writes them):
//   xxxBI -> xxxT1 xxxT2   binary, the bigram T1 T2, probability P(T2 | T1)
//   xxxUI -> xxxT          unary, the unigram T, probability P(T)
// A tag T enters the rules as "xxx" + its name; the boundary tags are the nonterminals
// "xxxstart" (before the first word) and "xxxstop" (after the last), whose codes are
// core._NumOfStartSym and core._NumOfStopSym (InitTagModel sets them).  A rule's
// probability is the subtree probability of its first root node (Prob_From_R).
// Bigram_ProbOf(T1, T2): the bigram rule's probability; without it, the unigram rule's of
// T2 (no backoff weight); without both, the zero value.  Transitions from the context
// codes -2 (a window that does not start at the sentence start) and -3, or to -4, have
// probability 1.
//
// One pass scores a window [g, l) of positions with maxima (Viterbi): for every tag item
// its forward value (best sequence from the window start up to and including it) and its
// node probability (forward value times the best completion to the window end, which
// includes the stop tag when the window ends at the sentence end).  Every tag whose node
// probability lies outside the beam around the window's best (chart/Pruning.h) is
// dropped.  Item slots: prob[0] forward value, prob[1] node probability, kForwardFlag
// set by the forward pass; they are cleared again when an entry is rebuilt.  A tag's
// lexical probability is the lexical probability of its word times the subtree
// probability of its rule's first root node (what the first root record of its lexical
// forest carries; when the item has a forest, that record is read instead, and after a
// pass it receives the node probability).
//
// Versions (bigram._BI_TAGGING_VERSION): 1 global tagging, one window over the whole
// sentence, every ambiguous word pruned, the survivors moved to a fresh chart; 2 (the
// default) local tagging of unknown words only: a window of L_WINDOW words to the left
// and R_WINDOW to the right of each unknown word, only the unknown word's tags pruned;
// when no sequence of the window is possible the window shrinks (left first) and is
// scored again.
//
// BiGramPosTagging repeats passes with beams lowered by _STEP_RATIO from _BI_RATIO
// (known words) and _BI_RATIO_UNKNOWNS (unknown words and words with at least
// _LB_LARGE_ENTRY_SIZE tags) while some word has more than one tag and both beams are at
// least _LB_RATIO.  "  (tagging ..." and " finished tagging)\n" frame it on standard
// error.  A sentence whose words all have one tag is left untouched.
#pragma once

#include "DuoIntegers.h"
#include "chart/Chart.h"

namespace vartok {

// The module's settings and current thresholds.
struct BigramPruningSettings {
  int _BI_TAGGING_VERSION = 2;  // 1 global, 2 local tagging of unknown words
  double V_BI_RATIO = 0;        // current beams (log10 units)
  double V_BI_RATIO_UNKNOWNS = 0;
  int V_PRUNE_ALL_ENTRIES = 0;  // 1: entries with one tag are pruned too
};
extern BigramPruningSettings bigram;
void ResetBigramPruning();

// Context codes of the tag model.
inline constexpr int kNoContextWindow = -2;  // previous tag of a window inside the sentence
inline constexpr int kNoContext = -3;
inline constexpr int kNoNextContext = -4;

// core._BIGRAM_SYM_NUM, _NumOfStartSym and _NumOfStopSym from the active grammar's
// "xxxBI", "xxxstart" and "xxxstop" (-1 when absent); 1 when the grammar has a tag model.
int InitTagModel();

// The tag model.  Rule numbers are -1 when absent.  BiGramRuleNum on a tag named "---"
// ends the run ("Err1: in BiGramRuleNum: %s %s\n"); UniGramRuleNum only warns.
int BiGramRuleNum(int tag1, int tag2);
int UniGramRuleNum(int tag);
double Bigram_ProbOf(int tag1, int tag2);

// The whole tagging; returns the chart, which may be a new one (global version).
ChartTable* BiGramPosTagging(ChartTable* table, Duo* counters, int n);
// One pass with the current thresholds.
ChartTable* BiGramPosTaggingBasic(ChartTable* table, Duo* counters, int n);
// One pass's scoring and pruning (nothing when TOO_LARGE_Thresholds() is non-zero or
// core._DisambiguateB is not 1).
ChartTable* Bi_POS_TAGGING(ChartTable* table, int n);
// Local tagging of every unknown word, and of the word at position i.
void Local_Bi_POS_TAGGING(ChartTable* table, int n);
void Local_Bi_POS_TAGGING_Entry(ChartTable* table, int i, int n);

// Scores the window [g, l) (previous tag `previous`); the best node probability.  A start
// beyond the sentence end ends the run ("Err ForwardBackwardI: unvalid entry\n").
double ForwardBackward(ChartTable* table, int g, int l, int n, int previous);
// Checks that every position of [g, l) has a tag with node probability `best` (single
// precision), else "Err SwitchProbs: MaxSeqProb is not in entry [%d, %d]\n"; copies the
// node probabilities into the tags' first root forest records.
void SwitchProbs(ChartTable* table, int g, int l, double best);
// Prunes position i's tags by the beam of its kind of word (above).
void PrunePoSTagsByMax(ChartTable* table, int i, double best);
// Rebuilds the lexical entries i..end-1: keep 0 every item, keep 1 only those that were
// reached by the forward pass and not pruned; the items' slots cleared.  An entry left
// empty ends the run ("Err: An Empty-Entry [%d, %d] was detected...\n").
void ResetProbsOfEntries(ChartTable* table, int i, int end, int n, int keep);
// The surviving lexical items of `old_table` in the fresh chart `new_table`.
void MoveItems_NEDF(ChartTable* old_table, ChartTable* new_table, int n);
// Clears the tagging slots of every lexical item.
void InitLexicalProbs(ChartTable* table, Duo* counters, int n);

int LARGE_ENTRIES(ChartTable* table, int from, int n);  // some entry from there on: > 1 tag
int TAG_THIS_WORD(ChartTable* table, int i);             // 1 for an unknown word
void Init_V_RATIOS();                                    // current := start thresholds
// Each tag of each position: "%d %d %s/%s    " (start+1, end+1, tag, word); then ".\n"
// (standard output).
void Show_POSTAGS(ChartTable* table, int n);

}  // namespace vartok
