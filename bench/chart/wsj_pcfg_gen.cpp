// wsj_pcfg_gen: a treebank PCFG in gramcomp's grammar text, for the chart benchmark.
//
// Reads Penn-style trees with the tree converter's reader (read_ptb), binarizes every
// node with more than two children right-linearly with the converter's own split
// (RightLinearAfter_ChNum: X(a b c d) becomes X(a X@(b X@(c d)))), and counts the rules.
// Each rule becomes one depth-1 subtree with its own subtree code: the node record
// "code 1 open" (open 3 for a binary rule, 1 for a unary rule, 0 for a terminal rule),
// and probability log10(count / count of its left side).  Words seen once also give
// their tag a rule for the unknown-word terminal "xxxunknown_" (counted once per such
// word).  Symbols are written in the grammar-text form (GrammarTextSymbol); the start
// symbol is the root label of the first tree.
//
// Usage: wsj_pcfg_gen TREEBANK.mrg GRAMMAR_TEXT
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ExtraTrans.h"
#include "GramWriter.h"
#include "cfgtree.h"
#include "tnew.h"

namespace {

using namespace vartok;

void Binarize(CfgNode* node) {
  if (!node->children) return;
  CfgNode* at = node;
  std::string label = node->label;
  while (at->child_count > 2) {
    RightLinearAfter_ChNum(at, 0, label.c_str());
    at = at->children[1];
  }
  for (int k = 0; k < node->child_count; ++k) Binarize(node->children[k]);
}

struct Counts {
  std::map<std::vector<std::string>, double> rules;           // lhs, rhs...
  std::map<std::string, double> words;                        // terminal -> frequency
  std::map<std::pair<std::string, std::string>, int> tagged;  // (tag, terminal)
};

void Collect(const CfgNode* node, Counts* counts) {
  if (!node->children) return;
  std::vector<std::string> rule{node->label};
  for (int k = 0; k < node->child_count; ++k) rule.push_back(node->children[k]->label);
  counts->rules[rule] += 1;
  if (node->child_count == 1 && node->children[0]->kind == 2) {
    counts->words[node->children[0]->label] += 1;
    counts->tagged[{node->label, node->children[0]->label}] += 1;
  }
  for (int k = 0; k < node->child_count; ++k) Collect(node->children[k], counts);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: wsj_pcfg_gen TREEBANK.mrg GRAMMAR_TEXT\n");
    return 2;
  }
  FILE* in = std::fopen(argv[1], "r");
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  Counts counts;
  std::string start;
  int trees = 0;
  CfgTree tree;
  tree.source = argv[1];
  for (;;) {
    read_ptb(in, &tree);
    if (!tree.root) break;
    if (start.empty()) start = tree.root->label;
    Binarize(tree.root);
    Collect(tree.root, &counts);
    ++trees;
    tfree();
  }
  std::fclose(in);
  const std::string unknown = "xxxunknown_";
  for (const auto& [key, n] : counts.tagged) {
    if (counts.words[key.second] == 1) counts.rules[{key.first, unknown}] += 1;
  }

  std::map<std::string, double> lhs_total;
  std::map<std::string, int> nonterminals, terminals;
  for (const auto& [rule, n] : counts.rules) {
    lhs_total[rule[0]] += n;
    nonterminals[rule[0]];
  }
  for (const auto& [rule, n] : counts.rules) {
    for (std::size_t k = 1; k < rule.size(); ++k) {
      if (rule[k].back() == '_') {
        terminals[rule[k]];
      } else {
        nonterminals[rule[k]];
      }
    }
  }
  FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  auto sym = [](const std::string& label) { return gramwriter::GrammarTextSymbol(label); };
  std::fprintf(out, "%s\n", sym(start).c_str());
  for (const auto& [name, _] : nonterminals) {
    if (name != start) std::fprintf(out, "%s\n", sym(name).c_str());
  }
  std::fprintf(out, ";\n");
  for (const auto& [name, _] : terminals) std::fprintf(out, "%s\n", sym(name).c_str());
  std::fprintf(out, ";\n");
  std::vector<double> probs;
  int unary = 0, binary = 0, lexical = 0;
  for (const auto& [rule, n] : counts.rules) {
    int code = static_cast<int>(probs.size());
    int open = rule.size() == 3 ? 3 : (rule[1].back() == '_' ? 0 : 1);
    (rule.size() == 3 ? binary : open == 0 ? lexical : unary) += 1;
    for (const std::string& s : rule) std::fprintf(out, "%s ", sym(s).c_str());
    std::fprintf(out, "[%d 1 %d] ;\n", code, open);
    probs.push_back(std::log10(n / lhs_total[rule[0]]));
  }
  std::fprintf(out, "##\n");
  // Number tokens of the grammar text need a ".": the exponent form always has one.
  for (double p : probs) std::fprintf(out, "%.17e\n", p);
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(stderr,
               "wsj_pcfg_gen: %d trees, %zu nonterminals, %zu terminals, %d terminal + %d unary + "
               "%d binary rules\n",
               trees, nonterminals.size(), terminals.size(), lexical, unary, binary);
  return 0;
}
