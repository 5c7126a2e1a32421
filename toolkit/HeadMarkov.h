// HeadMarkov: head-driven Markov binarization of treebank trees and its undoing, and the
// unknown-word class of a word: the entry points for the extraction and training drivers.
//
// HeadMarkovBinarize(root, options, n) runs, on a copy of a coded CFG tree (the form the
// tree readers give, Penn trees through read_ptb), the head annotation and lexicalization
// steps of LexicalizeGen with the option settings that `options` selects:
//   1. (raise_punctuation) RaisePunctHigh bottom-up: commas and colons dangling at the
//      edge of a constituent move up beside it.
//   2. Heads: FindHead by Which_Corpus; for the default treebank (Which_Corpus 0) then
//      CorrectHeadFor on nodes of two or more children (NP: the last child; the head table
//      for the categories it has; other categories keep the first child, with the
//      warning).  A node of one child has that child as head.
//   3. (coordination) MarkCoordinate: a coordination's head is its last conjunct.
//   4. LexicalizeTree, PassPathToAll, GenPosTagsFirst, Transform2HeadTree with Markov
//      chains, TestTransformation.
//   5. Binary form: a phrase node that has a left chain, its head and a right chain gets
//      its last two children under a new node named the node's name + "@" (an intermediate
//      symbol: the node's head is then that second child, whose head is its first child);
//      this repeats while a node has more than two children.
// The result is a new tree in the tree arena whose labels are the names: phrase nodes keep
// their label (plus the head path and parent category when selected), chain nodes are
// named as LexicalizeGen describes and contain "-L@" or "-R@".  Every node of the result
// has at most two children.  The tree's own arena nodes are left as they are.
//
// With horizontal 1 and vertical 1, the Penn tree
//   (TOP (S (NP (DT the) (NN man)) (VP (VBD left)) (. .)))
// becomes (S is headed by VP, NP by its last child)
//   (TOP (S (S-RRvp-L@ (NP (NP-RRnn-L@ (DT the_)) (NN man_)))
//           (S@ (VP (VBD left_)) (S-LLvp-R@ (. ._)))))
//
// UndoHeadMarkov(root, options) gives back the treebank tree: chain nodes, "@" nodes and
// start/stop nodes are spliced out, and each node's label loses what the options added
// (the parent's category, the head path).  For a tree that HeadMarkovBinarize made without
// raise_punctuation, the result equals the original tree.  It works on any tree whose
// labels follow these names, such as a parse of the grammar read off binarized trees.
//
// The settings of LexicalizeGen (`settings`) hold the options only during a call;
// Which_Corpus is the caller's.  Messages (warnings of the head table, "LARGE") go to
// standard error as LexicalizeGen says.
#pragma once

#include <string>
#include <string_view>

#include "cfgtree.h"
#include "vartok.h"

namespace vartok::heads {

struct MarkovOptions {
  int horizontal = 1;        // 0, 1 or 2 previous modifiers in chain names
  int vertical = 1;          // 1; 2: phrase and chain nodes carry the parent's category
  int head_path = 0;         // head-path elements in names (0: none)
  bool head_sister = false;  // chain names carry the head child's category
  bool complements = false;  // chain names carry the complements still to come
  // Chain names carry "-1"/"-0" for adjacency to the head word.  Every constituent must
  // then cover a word: an empty one ends the process ("Err: wordnumber in ZeroStrToHead").
  bool adjacency = false;
  bool two_step = false;           // each chain step as two nodes (less and more conditioned)
  bool raise_punctuation = false;  // raise dangling commas and colons first (not undone)
  bool coordination = false;       // heads of coordinations by MarkCoordinate
};

// "" when the options are valid, else what is wrong with them.
std::string MarkovOptionsError(const MarkovOptions& options);

// The binarized copy of the tree (null for null); `tree_number` names the tree in
// messages.  Invalid options end the process (Fatal) with the text MarkovOptionsError
// gives.
CfgNode* HeadMarkovBinarize(const CfgNode* root, const MarkovOptions& options, int tree_number);

// Undoes HeadMarkovBinarize in place (children arrays are rebuilt in the tree arena).
void UndoHeadMarkov(CfgNode* root, const MarkovOptions& options);

// The largest child count of any node of the tree.
int MaxChildCount(const CfgNode* root);

// The unknown-word class of a word or terminal ("walking" or "walking_"; English
// signatures, UnknownWords): the terminal "xxxunknown" + signature + "_", with "FSTW" for
// a capitalised first word of a sentence.  The form of a WordClassFn (SubtreeStore.h), so
// the extraction takes it as its word-class function; its terminals are grammar names.
std::string UnknownWordClass(const char* word, bool first);

}  // namespace vartok::heads
