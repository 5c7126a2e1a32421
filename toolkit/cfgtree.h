// cfgtree: coded CFG trees, the tree holder, the text forms of trees and their readers
// and writers, the symbols and rule strings collected while trees are read, and node lists.
//
// Tree forms (docs/tree-forms.md has the full description):
//
//   coded form      one tree per line: an optional frequency (a number followed by white
//                   space), then a node.  A node is its label, and for an inner node
//                   directly after the label "(", the child count, then each child preceded
//                   by ":" (the first) or "," (the others), then ")".
//                       2 s(2:np(1:john_),vp(1:walks_))
//   bracketed form  every node as "(" label ",[" children separated by "," "])", a tree
//                   followed by ".\n".  The frequency forms put an optional frequency and a
//                   blank before the tree; the reader also accepts a functor word before
//                   each "(" (as in tree(s,[tree(a_,[])]).) and white space between tokens.
//                       2 (s,[(np,[(john_,[])]),(vp,[(walks_,[])])]).
//   Penn style      read only: (S (NP (DT the) (NN man)) (VP (VBD left))), any number of
//                   trees per line or one tree over many lines, an optional outer pair of
//                   parentheses without a label.  A word becomes a terminal: the word
//                   followed by "_".
//
// A label holds no "(", ")", ",", ":", white space, null character or byte 0xFF
// (CharInSymbol).  A terminal is a leaf whose label contains "_"; "@" marks introduced
// nodes.  A node has at most 95 children; node addresses are root 1 and a * 96 + j for
// child j of the node at address a.
//
// All tree memory (nodes, labels, children arrays, node-list cells) comes from the tree
// arena (tnew.h) and dies with tfree(); a program reads a tree, uses it and calls tfree()
// before the next one.  The readers end the process through Fatal (status 1) or an
// assertion on malformed input, as each one states.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tnew.h"
#include "vartok.h"

namespace vartok {

inline constexpr int MAX_CFG_CHILDREN = 95;
inline constexpr int CFG_NODE_LISTS = 500001;  // node lists for symbol numbers 0 to 500,000
// Nesting depth our readers accept; deeper input is refused with a message rather than
// exhausting the stack of the recursive readers and writers.
inline constexpr int MAX_TREE_DEPTH = 1000;
// Longest label our readers accept: the key limit of the symbol tables.
inline constexpr std::size_t MAX_LABEL_LENGTH = 917;

// One tree node.  Nodes, their labels and children arrays live in the tree arena and die
// with it; a node owns nothing itself.
struct CfgNode {
  char* label;
  int kind;              // 1 nonterminal (inner node or leaf without "_"), 2 terminal
  double address;        // root 1; child j of a node at address a: a * 96 + j (ChAddress)
  uint16_t child_count;  // at most 95
  CfgNode** children;    // null for a leaf
  int work_int;          // work fields: zero after construction
  double work_double;
  int work_int2;
  uint8_t pos_eq_word;  // subtree mode: the tag of this preterminal equals its word
  uint8_t ppn;          // leaf: label has "_"; inner node: Is_A_PPN_Node and all children
};

// A node-list cell (arena).
struct NodePtrLst {
  CfgNode* node;
  NodePtrLst* next;
  int mark;
};

// The holder of one tree.  The node lists by symbol number belong to the tree read last;
// every reader empties them before it reads.  The reading position (source name, number of
// the tree, line) serves the messages of the converter's readers.
struct CfgTree {
  CfgNode* root = nullptr;
  double frequency = 1.0;
  std::vector<NodePtrLst*> nodes_of;  // CFG_NODE_LISTS heads once UpdTreeNodesArr ran
  std::vector<int> used_lists;        // symbol numbers whose list is not empty
  std::string source = "standard input";
  int tree_number = 0;  // trees begun by the converter's readers
  long line = 1;        // line of the converter's readers
};

// The outside record of the node-list display: a count and a node list.
struct TreeNodesRec {
  int count;
  NodePtrLst* nodes;
};
extern TreeNodesRec tree;

// POS tag of the last preterminal completed to the left of the node being read;
// "XXXSENSTART" at the start of every tree.
extern std::string rm_pos_2_left;

CfgNode* TNEW_CFGNODE();  // arena node, every field zero
// The address of child j (from 0) of the node at `address`.
inline double ChAddress(double address, int j) {
  return address * 96 + j;
}
// 1 when the node has exactly one child and that child's label contains "_".
int ispostag(const CfgNode* node);

// ---- The coded form, read with the symbol collection or the subtree extraction.
//
// decode_cfg reads one tree into the holder; the root is null at the end of the input.
// A tree line may start with a frequency; a line that starts with a letter keeps the
// frequency of the tree before, one that starts with anything else but a number gets 1.0.
// The frequency goes to the holder and to globals.TreeFreq.  By globals.ReadMode the nodes
// go to the global symbol table (1) or to the subtree extraction (2); then the root
// additions ("sss", "sss@") follow unless globals.SkipRootAdditions is set.
// Malformed input ends the process: more than 95 children with the assertion
// "95 >= num"; a missing ")" with "Error: character is %c\n" on standard error and the
// assertion "ch == ')'"; text that is no tree with "Error: no tree at character %c\n"; nesting
// deeper than MAX_TREE_DEPTH with "Error: tree nested deeper than %d levels\n".
void decode_cfg(FILE* file, CfgTree* tree);
CfgNode* decode_cfgnodes(FILE* file, double address, CfgNode* parent);
void code_cfg(FILE* file, const CfgTree* tree);       // coded form, no frequency, newline
void code_cfgnodes(FILE* file, const CfgNode* node);  // one node and its subtree
void write_cfg(FILE* file, const CfgTree* tree);      // bracketed form and ".\n"
void write_cfgnodes(FILE* file, const CfgNode* node);

// ---- The forms of the tree converter.  These readers collect nothing and add nothing;
// they set labels, kinds, child counts, children and addresses.  Malformed input ends the
// process with "Error: SOURCE, tree N, line L: WHAT\n" on standard error (status 1).
//
// read_cfg reads the next tree of the bracketed form (an optional frequency first) and
// returns its frequency (1.0 without one); the root is null at the end of the input.
double read_cfg(FILE* file, CfgTree* tree);
// The coded form with an optional frequency (1.0 without one) before the tree on the same
// line; a number alone on its line is a tree of one node.
void decode_cfg_with_freq(FILE* file, CfgTree* tree);
// The frequency (shortest form that reads back to the same value), a blank and the tree
// in the bracketed form.
void write_cfg_with_freq(FILE* file, const CfgTree* tree);
// The next tree of a Penn-style treebank.  A word becomes its text followed by "_"; the
// characters the tree forms reserve are renamed in labels and words ("," to "ZCM", ":" to
// "ZCL"); a label with a character the symbol tables refuse is an error naming the tree
// and the label.
void read_ptb(FILE* file, CfgTree* tree);
// The Penn-style token as a label of the tree forms ("," to "ZCM", ":" to "ZCL").
std::string PtbLabel(std::string_view token);

// ---- Symbols and rule strings.  Every symbol is added to the global symbol table with
// the value globals.TreeFreq.
void Store_SymbolsIn_GlobTab(const CfgNode* node);
void Make_XPRIOR_Rule(const CfgNode* node);
std::string RuleUnderNode(const CfgNode* node);      // L^C1^C2...; "" for a leaf
std::string TermRuleUnderNode(const CfgNode* node);  // L^TERMINAL-SYM over one terminal
std::string UnEndedBinaryRule(const CfgNode* node);  // L^C1^-ANY-NONT-XXX, 2+ children

// Artificial subtrees of the subtree extraction (weight 2e-7 * TreeFreq^2).
void GenerateErrorTgrams(const char* label);             // only with globals.ErrorTrigrams
void GenerateMultipleSens(const char* label, int type);  // only with globals.MultipleSens

// An unknown word (collected frequency at most globals.UnknownThreshold, or never seen)
// gets the unknown-word class of its corpus kind in the slot; where the corpus kind
// defines no class, the unknown-word terminal "xxxunknown_".  The new label is an arena
// text.
void do_unknown_word(char** slot);

// Character classes of labels (shared with the symbol tables).
// 0 for "(", ")", ",", ":", white space, the null character and the byte 0xFF; else 1.
// The argument is a character or an unsigned byte value.
int CharInSymbol(int c);
// 1 for "(", ")", ",", ".", ":" and "_"; else 0.
int CharInSpecialSet(int c);

// The text up to, not including, its first "-"; the whole text when kind is 2 (a
// terminal) or when it has no "-".
std::string ImageNontOfStr(const char* text, int kind);
std::string ImageNontOf(const CfgNode* node);

// ---- Node lists (cells in the arena).
NodePtrLst* NewNodePtrLst(CfgNode* node);  // mark 0, no next
void enter2list(NodePtrLst* cell, NodePtrLst* next);
// Pushes a cell for the node on the list of its label's global symbol number; a label
// missing from the table ends the process with the assertion "TEMP != ((void *)0)".
void UpdTreeNodesArr(CfgNode* node, CfgTree* tree);
void ClearTreeNodesArr(CfgTree* tree);         // every list of the holder empty
void ResetNodesList(NodePtrLst* list);         // every mark 0
void init_listOfNodes(NodePtrLst* list);       // every mark 1
int SumAndReset(NodePtrLst* list);             // sum of the marks, then every mark 0
NodePtrLst* CpyOfNPL(const NodePtrLst* list);  // new cells, same order, marks 0
void ShowListOfNodes(const NodePtrLst* list);  // "(%s %f) " per node on standard output
void ShowAllNodesOftree();                     // the list of `tree`, then a newline
void init_tree();                              // both fields of `tree` zero

// Back to the start state: rm_pos_2_left, `tree`, the one-time "sss" subtree flag.
void ResetCfgTreeState();

}  // namespace vartok
