// RPtrTree: the trees that head annotation and lexicalization work on (`RPtr` nodes), the
// small tree library under them, and the bridges to and from the coded CFG trees of
// cfgtree.h.
//
// Node memory.  Every node made by FillRPtr (also through RTreeOfCfg) belongs to the
// current tree's node pool until FreeRPtrs() releases all of them at once, the way
// tfree() releases the tree arena.  A node's children are a list of Primitives cells
// (malloc'd, element = RPtr), in order; FreeRPtrs() releases each node's children cells
// with the node.  So the one rule for the operations that rebuild children lists: a cell
// belongs to at most one node's children list, and a cell taken out of every list is
// released (free / FreePListN) by whoever took it out.  Nodes taken out of a tree (removed
// punctuation) stay valid until FreeRPtrs(), so the links of the sentence's word chain
// (`next_word`) never dangle.
//
// Words and tags.  A word is a leaf with the nonterminal flag 0 and its label as name
// ("john_"); a POS-tag node is a node over exactly one word.  RTreeOfCfg numbers the words
// of a tree from 1, left to right, and links the POS-tag nodes in sentence order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Primitives.h"
#include "cfgtree.h"
#include "vartok.h"

namespace vartok::heads {

struct RNode;
using RPtr = RNode*;

// One node.  Texts are std::string (no length limit); positions count from 1.
struct RNode {
  std::string name;           // output name; extended by the naming operations
  std::string label;          // category label with its suffixes
  std::string head_text;      // taken from the head child
  std::string sem_text;       // tested by HasSemanticTag
  std::string path;           // head path: lower-cased labels joined by "^"
  std::string head_pos_text;  // taken from the head child
  std::string head_tag;       // POS tag of the head word
  std::string head_word;      // the head word's representation ("xxxjohn_")
  std::string extension;      // function extension, such as "-LOC"
  PList children = nullptr;   // cells whose elements are RPtr, in order
  uint16_t child_count = 0;
  int nonterminal = 0;     // 1 for phrase and POS-tag nodes, 0 for words
  int pos_tag = 0;         // 1 for a POS-tag node
  int no_head_search = 0;  // not 0: head finding leaves the node alone
  int in_sentence = 0;     // a word position of the sentence (cleared when removed)
  uint16_t level = 0;      // depth marker copied into chain nodes
  int16_t head1 = 0, head2 = 0, head3 = 0;  // head children; 0 = none
  PList head_cell = nullptr;                // the head child's cell in `children`
  int unknown = 0;                          // a word: it is unknown
  int word_number = -1;                     // position of the head word; -1 unset
  int span_start = 0, span_end = 0;         // word numbers of the first and last word
  int inherited1 = 0, inherited2 = 0;       // passed down the head path
  int coord = 0;                            // coordination mark 0, 1 or 2
  int on_head_path = 0;
  int has_siblings = 0;
  RPtr next_word = nullptr;  // POS-tag nodes: the next POS-tag node of the sentence
  int lex_mark = 0, lexicalized = 0;
  int complement = 0;      // the node is a complement of its parent
  int has_complement = 0;  // some child is a complement
  int needs_at = 0;        // the name gets "@" after transformation
  RPtr parent = nullptr;   // set when parent conditioning is used
};

// A new node in the pool: the children list and count, name and label `name`, the
// nonterminal flag; every other field zero or empty, word number -1.
RPtr FillRPtr(PList children, int count, std::string_view name, int nonterminal);
void RPstrcpy(RPtr node, std::string_view name);  // the node's name becomes `name`
// Releases every node of the pool with its children cells.
void FreeRPtrs();
int RPtrPoolSize();  // nodes in the pool (tests)

// Child k (from 1) and its cell; null when out of range.
PList NthCell(RPtr node, int k);
RPtr NthChild(RPtr node, int k);
RPtr HeadChildOf(RPtr node);  // child at head position 1, or null

// fn(node) on every node, children before their parent (so fn may rebuild the children
// list of the node it gets).
void MapOnRootsWP(RPtr tree, const std::function<void(RPtr)>& fn, int unused);
// fn(node, parent) on every node, parents before children; parent is null at the root.
// The children visited are those the node has after fn returned.
void MapOnRootsTopDownWP(RPtr tree, const std::function<void(RPtr, RPtr)>& fn, int unused);
// fn(node, word, position) on every node in sentence order (parents before children);
// for a POS-tag node `word` is its word and `position` the word's number, else null and 0.
void MapOnRootsLST(RPtr tree, const std::function<void(RPtr, RPtr, int)>& fn, int unused1,
                   int unused2);
// The label of the cell's node into out.
void NameOfChPL(PList cell, std::string& out);

// A word's short representation in names: the text itself, cut to 299 characters.
std::string ShortRepresent(std::string_view text);

// The tree as a bracket string, "(NAME child child)", words bare: with `names` the
// names, else the labels.  ShowRPtrss writes the node (name, label, heads, word number,
// span) and its subtree on standard error.
std::string RTreeString(RPtr node, bool names = true);
void ShowRPtrss(RPtr node);

// ---- Bridges to the coded CFG trees.
//
// RTreeOfCfg copies a CfgNode tree into pool nodes: a leaf with "_" becomes a word
// (numbered from 1, in_sentence 1), a node over exactly one word a POS-tag node
// (in_sentence 1, linked through next_word), every other node a phrase node (a leaf
// without "_" is a phrase node without children).
RPtr RTreeOfCfg(const CfgNode* root);
// A CfgNode tree in the tree arena whose labels are the nodes' names (with `names`) or
// labels, addresses and kinds as the readers set them.
CfgNode* CfgOfRTree(RPtr root, bool names = true);

}  // namespace vartok::heads
