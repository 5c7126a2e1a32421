// Update: numbering the elementary subtrees of a treebank grammar and writing the grammar
// text that gramcomp compiles.
//
// Every subtree started with StartUpdate gets the next subtree code (0, 1, 2, ... in the
// order subtrees are started) and every node in it an own code: 1 for the root, 2k and
// 2k+1 for the children of own code k.  With the open-children code (below) these are the
// node records of the compiled grammar (docs/compiled-grammar.md).  Every nonterminal node
// goes to the rule store (RuleStore.h), which keeps the records per rule; every name goes
// to the nonterminal or terminal collection; the root's probability goes to the
// probability list (ProbList.h).  ShowAll then writes, through the trace output:
//
//   NT1 NT2 ... NT7                 nonterminals in order of first entry: 7 names on the
//   NT8 ... NT15 ...                first line, 8 on every further one (the count runs on
//   ... ;                           into the terminals)
//   word1_ word2_ ... ;             terminals
//   S NP VP [0 1 1, 4 1 2] ;        the rules with their node records, 5 to a line
//   ##
//   -0.301030 -1.000000 ...         log10 probability of subtree 0, 1, 2, ..., 8 to a line
//
// The first nonterminal entered becomes gramcomp's start symbol.
//
// Open-children code of a node, from its first child L and its second child R: 3 when
// both are substitution sites (nonterminals without children), 1 when only L is, 2 when
// only R is (a missing R counts as no site), 0 otherwise and for a node without children.
//
// A SubtreeNode belongs to the caller (FreeRPtr in Freeing.h releases it); the numbering
// copies the names it keeps.  The grammars handled are binary: a node with more than two
// children would get own codes that collide with those of other nodes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CodesFile.h"
#include "GenHASHTABLE.h"
#include "Primitives.h"
#include "RuleStore.h"
#include "vartok.h"

namespace vartok {

struct SubtreeNode {
  PList children = nullptr;  // elements SubtreeNode*; null for a leaf
  std::string name;
  int kind = 1;              // 1 nonterminal, 0 terminal
  double probability = 0.0;  // at the root: log10 probability of the whole subtree
  int subtree_code = 0;
  int own_code = 0;
  int open_code = 0;            // open-children code 0..3
  PList unary_above = nullptr;  // elements char* (malloc'd): the unary chain above the
  PList unary_under = nullptr;  // node and the one under it, outermost first
};

// A new node without children (malloc'd list cells are added with AddSubtreeChild).
SubtreeNode* NewSubtreeNode(const char* name, int kind);
// Appends the child as the node's last child.
void AddSubtreeChild(SubtreeNode* node, SubtreeNode* child);
int NumOfSubtreeChildren(const SubtreeNode* node);

// Visits the node and all its descendants, parents before children, children in order.
template <class F>
void MapOnRoots(SubtreeNode* node, F&& fn) {
  if (!node) return;
  fn(node);
  PListMapV(node->children, [&](void* child) { MapOnRoots(static_cast<SubtreeNode*>(child), fn); });
}

// The next subtree code.
extern int CTCode;
// Names already entered into the nonterminal and terminal collections (created on
// first use when the driver has not created them).
extern HTable* NontHashTab;
extern HTable* TermHashTab;
// Counters of the line breaks in the grammar text (names and codes; the probabilities
// have theirs in ProbList.h).
extern int symcount;

// Numbers the subtree, enters its probability and runs UpdateAll on it.  A null root:
// "Error in UpdateProbi" on standard output, status 1.
void StartUpdate(SubtreeNode* root);
// Only the numbering of the root: subtree code CTCode (then incremented), own code 1.
void InitCodes(SubtreeNode* root);
// Numbers the node's children, sets its open-children code and enters its name; for a
// nonterminal hands it to UpdateRules and goes on with every child in order.  A kind
// other than 0 and 1: "UpdateAll: expected NT or T but got smg undefined" on standard
// output, status 1.
void UpdateAll(SubtreeNode* node);
// Child i (from 0) gets the node's subtree code and own code 2k + i.
void UpdateChC(SubtreeNode* node);
// The open-children code (above); a null node is left alone.
void UpdateOTS(SubtreeNode* node);
// 1 for a nonterminal without children (a substitution site), else 0 (also for null).
int OpenTree(const SubtreeNode* node);
void UpdateNonTs(const SubtreeNode* node);
void UpdateTerms(const SubtreeNode* node);
// Enters a copy of the node's name into the collection and returns its new root.
SymbolTree* UpdateSymbol(const SubtreeNode* node, SymbolTree* root);
void UpdateChilds(PList cell);  // UpdateAll on the cell's element
// Enters the node's probability; a null node: "Error in UpdateProbi", status 1.
void UpdateProb(const SubtreeNode* node);

// Writes the grammar text (above) to the trace output.
void ShowAll();
void ShowSym(const char* name);  // one name of the symbol lists
void W_Rule(const char* text);   // the text and " "
// The records as "s o c", separated by ", ", a line break after every fifth when more
// follow.
void W_Codes(const std::vector<NodeRecord>& list);

// The collections in the order of ShowAll.
const SymbolTree* NonTerminalsOf();
const SymbolTree* TerminalsOf();

// Back to the start: CTCode 0, empty collections and hash tables, counters 0, and the
// rule store and the probability list emptied.
void ResetUpdate();

}  // namespace vartok
