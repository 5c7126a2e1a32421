// SubtreeStore: the store of elementary subtrees that the grammar extraction fills while
// the tree reader runs in subtree mode (globals.ReadMode 2).
//
// The tree reader builds small subtrees of its own (the root "sss", the sentence extension
// "sss@", the error rules "error@") with make_subnode and stores them with add_subtree; it
// hands every completed node to make_subtrees, where the extraction of the treebank's own
// subtrees hooks in.  The store keeps each distinct subtree once, in the order it was
// first stored, with the sum of the weights it was stored with.  Subtrees are told apart
// by their bracketed text.
//
// The store owns the subtrees given to add_subtree and lives until ClearSubtreeStore.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cfgtree.h"
#include "vartok.h"

namespace vartok {

struct SubNode {
  std::string label;
  std::vector<std::unique_ptr<SubNode>> children;  // sized by make_subnode, filled by caller
  // The three small counters of a subtree node, as the reader sets them: 1, 1, 1 over one
  // child, 1, 2, 2 over two (depth, frontier nodes, open substitution sites).
  int depth = 0;
  int frontier = 0;
  int open_sites = 0;
};

struct StoredSubtree {
  std::unique_ptr<SubNode> root;
  std::string text;  // SubtreeText(root)
  double weight;     // sum of the weights stored
};

// A new subtree node with room for n children (all null).
SubNode* make_subnode(const char* label, int n);
// Stores the subtree (the store takes it) with the weight.  The byte at `flag`, when
// given, becomes 1 when the subtree was new and 0 when its weight was added to an equal
// one stored before (the reader passes a byte it does not read).
void add_subtree(SubNode* subtree, uint8_t* flag, double weight);
// Receives every completed node in subtree mode, with its parent (null for the root).
// The extraction of treebank subtrees is not built yet; the nodes are only counted.
void make_subtrees(CfgNode* node, CfgNode* parent);
// The starting value of an inner node's proper-name flag: 1 when its label is a proper
// name of the selected corpus (CHECK_PPN, or a proper-name marker of the corpus tables).
int Is_A_PPN_Node(const CfgNode* node);

// "(label,[child,...])", a leaf "(label,[])"; a missing child is written "()".
std::string SubtreeText(const SubNode* node);

const std::vector<StoredSubtree>& StoredSubtrees();  // in the order first stored
double SubtreeWeight(std::string_view text);         // 0 when not stored
long SubtreeNodesSeen();                             // nodes make_subtrees received
void ClearSubtreeStore();                            // empty store, count 0

}  // namespace vartok
