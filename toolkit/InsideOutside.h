// InsideOutside: choosing the parse of a sentence from its derivation forest
// (DERFOREST.h) by maximal blended recall.
//
// 1. Outside pass (ComputeOutsidePerItem): from the start items down, every forest record
//    gets its outside probability (DFPtr::prob[0]); an ended item's recall rate
//    (Item::prob[0]) is the sum over its records of inside x outside divided by the
//    sentence probability: the posterior probability that its constituent (label, span,
//    production) is in the parse.
// 2. Blending per entry (UpdateRecallRatePerNonT): each ended item's rate becomes
//    lambda x (sum of the rates of its production in the span) + (1-lambda)/2 x (sum for
//    its left side) + (1-lambda)/2 x (its parent-child sums); lambda is _Lambda_LRR.
// 3. Maximum global recall (MaxGRR_PerItem): bottom-up, the subtree rooted at each item
//    with the largest sum of blended rates (Item::prob[1]) and its best children
//    (Item::BestChildren); a unary chain counts its span once.
// MaxGlobalRecallRate runs all three for a sentence and prints the sentence probability,
// the recall rate and the chosen tree.
//
// Outputs: standard error gets "Sentence Probability ...", "Recall rate: ..." and the
// lexical recall sums; fpOUT the blend line; the trace output the tree, then ".\n".
// Start items: every start item (all complete start-symbol items over the input) is a
// source of the outside pass and the sentence probability is the sum of their inside
// probabilities; the chosen tree is the start item of the largest global recall.
#pragma once

#include <cstdio>
#include <string>

#include "DerivForest.h"
#include "cfgtree.h"
#include "chart/Chart.h"

namespace vartok {

// Settings of the disambiguation.
extern double _Lambda_LRR;     // blending weight, initial 1.0
extern int WHAT_TO_COMPUTE;    // 1: the outside pass first
extern int PRINT_CHOSEN_TREE;  // 1 (initial): the chosen tree goes to the trace output
double SentenceProbability();  // of the current sentence (log10)
void ResetInsideOutside();     // settings to their initial values, tables emptied

void MaxGlobalRecallRate(ChartTable* table, PList start_items, int n);
void ComputeOutsidePerItem(ChartTable* table, PList start_items, int n);
void ComputeCombinProbPerItem(ChartTable* table, PList start_items, int n);

double InsideProbOfItemRoots(const Item* item);
// The sum over the item's valid records of inside x outside (records without outside
// skipped).  An item with a non-empty forest and no such record: "Err5
// InsideXOutsideOfItem ..." on standard error, the item, status 1.
double InsideXOutsideOfItem(const Item* item);
double RecallRateOfItem(const Item* item, double sentence_prob);

// Blending of one entry's ended items.
void UpdateRecallRatePerNonT(Entry** cell);
void UpdateLhsRR(Item* item);
void UpdateItemFromLhsRR(Item* item);
// The item's maximal global recall and best children (items below it must be done).
void MaxGRR_PerItem(Item* item);
// The best added-by cell of the item: its value, *best_children the list [E, child].
double MaxGRR_Lst(const Item* item, PList* best_children);
// Both steps on one entry.
void ApplyMaxGRRToEntryPerItem(Entry** cell);

double AvgProbs(double a, double b);
double InterploteMetrics(double production, double nonterminal, double parent_child);
int AverageQ(const Item* item);  // 0 for an "sss"/"ssss" item over the whole input
std::string StringOfProduction(const Item* item);
std::string StringOfPA_CH(const Item* item, int side);

// The chosen tree of an item in the bracketed form "(S,[(NP,[...]),...])".
void ShowThisItemNode(FILE* stream, const Item* item);
std::string ChosenTreeText(const Item* item);
// The same form of a coded tree (as ChosenTreeOf gives it).
std::string BracketedTreeText(const CfgNode* root);
// The chosen tree as coded tree nodes in the tree arena (tnew.h): labels are the
// grammar's names, leaves the input words' terminals (kind 2).
CfgNode* ChosenTreeOf(const Item* item);
void ShowMaxGRR(const Item* item);    // "Recall rate: ..." and the tree
void ShowSSSS_GRR(const Item* item);  // the same
// "Sum of recall rate for (i, j) = ..." for every lexical entry.
void PrintSumTermItems(ChartTable* table, int n);
void SumUpAndPrint(int i, int j, Entry** cell);
void PRINT_IDEN_ALG();  // the blend line on fpOUT

// The start item MaxGlobalRecallRate chose last (null when none).
const Item* ChosenStartItem();

}  // namespace vartok
