/*
 * Gathers rules from tree nodes into one static store, keeps symbol names in order of entry and
 * turns probabilities into text. UpdateRules finds or creates a rule by a key joined from its
 * symbols and appends the node's codes to it; ShowRules writes the store out in order of first
 * arrival. ResetRuleStore drops rules, keys and the record count together.
 */
#include "RuleStore.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "CodesFile.h"
#include "Primitives.h"
#include "Probab.h"
#include "Update.h"

namespace vartok {

namespace {

struct StoredRule {
  std::vector<std::string> symbols;  // left side, then the children
  std::vector<NodeRecord> records;
};

struct Rules {
  std::vector<StoredRule> rules;                // in order of their first node
  std::unordered_map<std::string, int> by_key;  // symbols joined by '\n' -> index
  int64_t records = 0;
};

Rules& TheRules() {
  static Rules rules;
  return rules;
}

}  // namespace

void UpdateRules(const SubtreeNode* node) {
  if (!node || OpenTree(node) || !node->children) return;
  Rules& store = TheRules();
  std::string key = node->name;
  // The separator keeps names apart: without it, children "A", "BC" and "AB", "C" under one parent
  // would share a key.
  PListMapV(node->children, [&](void* child) {
    key += '\n';
    key += static_cast<const SubtreeNode*>(child)->name;
  });
  // A new key gets the present size as its index, so its rule must be appended before another key
  // is entered.
  auto [at, added] = store.by_key.try_emplace(std::move(key), static_cast<int>(store.rules.size()));
  if (added) {
    StoredRule rule;
    rule.symbols.push_back(node->name);
    PListMapV(node->children, [&](void* child) {
      rule.symbols.push_back(static_cast<const SubtreeNode*>(child)->name);
    });
    store.rules.push_back(std::move(rule));
  }
  store.rules[at->second].records.push_back(
      NodeRecord{node->subtree_code, node->own_code, node->open_code});
  ++store.records;
}

void ShowRules() {
  for (const StoredRule& rule : TheRules().rules) {
    for (const std::string& symbol : rule.symbols) W_Rule(symbol.c_str());
    PRS("[");
    W_Codes(rule.records);
    PRS("] ;\n");
  }
}

int NumOfStoredRules() {
  return static_cast<int>(TheRules().rules.size());
}

int64_t NumOfStoredRecords() {
  return TheRules().records;
}

void ResetRuleStore() {
  TheRules() = Rules{};
}

SymbolTree* EnterTree(char* name, SymbolTree* root, int* flag) {
  if (!root) root = new SymbolTree;
  int added = 0;
  // `present` holds views into the buffers of `names`, so a name must stay unchanged until the
  // tree is freed. A null name adds nothing and gives flag 0.
  if (name && !root->present.count(name)) {
    root->names.push_back(name);
    root->present.insert(name);
    added = 1;
  }
  if (flag) *flag = added;
  return root;
}

int SymbolTreeSize(const SymbolTree* root) {
  return root ? static_cast<int>(root->names.size()) : 0;
}

void FreeSymbolTree(SymbolTree* root) {
  if (!root) return;
  for (char* name : root->names) std::free(name);
  delete root;
}

std::string ProbabilityToken(double prob) {
  // A value that is no number (log10 of nothing) is written as the zero value, which
  // gramcomp reads back bit for bit.
  if (IsZeroProb(prob) || !std::isfinite(prob)) return "-2.2250738585072014e-308";
  // The largest double in fixed notation needs 309 digits, a sign, a point and six decimals, 317
  // characters, so the text fits. to_chars writes no terminator; result.ptr marks the end.
  char text[400];
  auto result = std::to_chars(text, text + sizeof text, prob, std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

void PRBLOGof(double prob) {
  PRS(ProbabilityToken(prob).c_str());
  PRS(" ");
}

}  // namespace vartok
