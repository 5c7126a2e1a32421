// RuleStore: what the subtree numbering (Update.h) keeps outside itself: the rule store,
// the symbol search trees and the number form of probabilities in the grammar text.
//
// Rule store.  UpdateRules receives every nonterminal node of every numbered subtree and
// keeps, per rule (left side and the names of the children, in order), the node records
// of the nodes that form it, in the order they came.  A substitution site (a nonterminal
// without children) forms no rule: its parent's open-children code stands for it, so it
// is passed over.  Rules are kept in the order of their first node; ShowRules writes each
// as its symbols, "[", the records (W_Codes) and "] ;\n".
//
// Symbol search trees.  A tree holds the names entered into it, each once, in the order
// of entry (the first nonterminal entered becomes gramcomp's start symbol); TreeMap and
// TreeMapTerm visit them in that order.  A tree takes over the names it adds (malloc'd);
// FreeSymbolTree releases them.
//
// PRBLOGof writes a log10 probability as a number token of the grammar text: fixed
// notation with six decimals ("-0.602060"), the zero value exactly as
// "-2.2250738585072014e-308", followed by a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "vartok.h"

namespace vartok {

struct SubtreeNode;

// ---- Rule store.
void UpdateRules(const SubtreeNode* node);
void ShowRules();
int NumOfStoredRules();
int64_t NumOfStoredRecords();
void ResetRuleStore();

// ---- Symbol search trees.
struct SymbolTree {
  std::vector<char*> names;                      // in order of entry
  std::unordered_set<std::string_view> present;  // views of `names`
};
// Enters the name (a malloc'd copy that the tree then owns) and returns the tree, created
// when `root` is null.  *flag becomes 1 when the name was added, 0 when it was present;
// in that case the caller keeps (and releases) its copy.
SymbolTree* EnterTree(char* name, SymbolTree* root, int* flag);
template <class F>
void TreeMap(const SymbolTree* root, F&& fn) {  // fn(name), in order of entry
  if (!root) return;
  for (const char* name : root->names) fn(name);
}
template <class F>
void TreeMapTerm(const SymbolTree* root, F&& fn) {
  TreeMap(root, fn);
}
int SymbolTreeSize(const SymbolTree* root);
void FreeSymbolTree(SymbolTree* root);

// ---- Probabilities in the grammar text.
std::string ProbabilityToken(double prob);  // without the blank
void PRBLOGof(double prob);                 // to the trace output, then " "

}  // namespace vartok
