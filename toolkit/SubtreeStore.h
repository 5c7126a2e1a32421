// SubtreeStore: the subtree extraction of data-oriented parsing, fed by the tree reader in
// subtree mode (globals.ReadMode 2), and the store of the subtrees it finds.
//
// The reader hands every completed node to make_subtrees, children before parents.
//   * A terminal leaf is a word.  With Extraction().replace_unknown set, a word whose
//     collected frequency (the global symbol table, filled beforehand) is at most
//     globals.UnknownThreshold is replaced in place by its unknown-word terminal: the
//     result of Extraction().word_class, or without one the class of do_unknown_word
//     ("xxxunknown_" for most corpus kinds).
//   * At an inner node, every elementary subtree rooted there of depth at most
//     Extraction().max_depth is stored with the weight globals.TreeFreq.  A subtree keeps
//     the node and, for every child, either the child alone (a substitution site when it
//     is a nonterminal) or a subtree rooted at the child of one level less; a word is
//     always kept under its tag.  The depth of a subtree is its longest path in edges, so
//     depth 1 gives the treebank's rules (a treebank PCFG).  Subtrees of depth 2 or more
//     may be bounded by their number of substitution sites (max_sites) and of words
//     (max_terminals); subtrees of depth 1 are always stored, so that every treebank rule
//     stays in the grammar.
// The reader builds small subtrees of its own (the root "sss", the sentence extension
// "sss@", the error rules "error@") with make_subnode and stores them with add_subtree; a
// leaf of such a subtree is a word when its label contains "_", else a substitution site.
//
// The store keeps each distinct subtree once, in the order it was first stored, with the
// sum of its weights.  A subtree is held as its nodes in preorder, one 32-bit token per
// node (symbol number, word or nonterminal, child count), all in one pool, so that
// millions of subtrees cost a few words each and no strings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Update.h"
#include "cfgtree.h"
#include "vartok.h"

namespace vartok {

// A node of the reader's small subtrees.
struct SubNode {
  std::string label;
  std::vector<std::unique_ptr<SubNode>> children;  // sized by make_subnode, filled by caller
  // The three small counters of a subtree node, as the reader sets them: 1, 1, 1 over one
  // child, 1, 2, 2 over two (depth, frontier nodes, open substitution sites).
  int depth = 0;
  int frontier = 0;
  int open_sites = 0;
};

// The settings of make_subtrees.  A word-class function receives the word's terminal and
// whether it is the first word of its sentence, and gives the terminal that stands for it.
using WordClassFn = std::string (*)(const char* terminal, bool first_word);
struct ExtractionSettings {
  int max_depth = 1;       // 0: no subtrees of the treebank's own, only the reader's
  int max_sites = -1;      // substitution sites of a subtree of depth >= 2; -1: no bound
  int max_terminals = -1;  // words of a subtree of depth >= 2; -1: no bound
  bool replace_unknown = false;
  WordClassFn word_class = nullptr;
};
ExtractionSettings& Extraction();

// A new subtree node with room for n children (all null).
SubNode* make_subnode(const char* label, int n);
// Stores the subtree (the store takes it) with the weight.  The byte at `flag`, when
// given, becomes 1 when the subtree was new and 0 when its weight was added to an equal
// one stored before.
void add_subtree(SubNode* subtree, uint8_t* flag, double weight);
// Receives every completed node in subtree mode, with its parent (null for the root).
void make_subtrees(CfgNode* node, CfgNode* parent);
// The starting value of an inner node's proper-name flag: 1 when its label is a proper
// name of the selected corpus (CHECK_PPN, or a proper-name marker of the corpus tables).
int Is_A_PPN_Node(const CfgNode* node);

// "(label,[child,...])", a leaf "(label,[])"; a missing child is written "()".
std::string SubtreeText(const SubNode* node);

// ---- The stored subtrees, numbered 0, 1, ... in the order they were first stored.
struct SubtreeShape {
  int depth;      // longest path in edges
  int sites;      // nonterminal leaves
  int terminals;  // words
  int nodes;
};
std::size_t NumOfStoredSubtrees();
double StoredSubtreeWeight(std::size_t index);
const std::string& StoredSubtreeRoot(std::size_t index);  // the root's label
SubtreeShape StoredSubtreeShape(std::size_t index);
std::string StoredSubtreeText(std::size_t index);  // as SubtreeText
// The subtree as numbering nodes (words kind 0, nonterminals kind 1); the caller releases
// it with FreeRPtr.
SubtreeNode* MakeStoredSubtree(std::size_t index);
// The summed weight of the subtree with this text; 0 when it was never stored.
double SubtreeWeight(std::string_view text);

long SubtreeNodesSeen();      // nodes make_subtrees received
long SubtreeOccurrences();    // subtrees stored, equal ones counted each time
long UnknownWordsReplaced();  // words make_subtrees replaced
// Empty store, counters 0, settings back to their defaults.
void ClearSubtreeStore();

}  // namespace vartok
