// Restore: a parse tree of a trained grammar back to the treebank's tree.
//
// A parse of a grammar that vartok-train made is a tree over the grammar's symbols: the
// start symbol over the treebank root, binarized nodes, grammar names for labels and
// terminals for words (unknown words as their unknown-word terminals).  RestoreTree gives
// back the tree as the treebank writes it, undoing the preparation of Extract.h:
//   1. the start symbol over the root (ModelTraining::start_symbol) is dropped;
//   2. the binarization is undone: right-linear, every node whose name ends in "@" is
//      replaced by its children; head-driven Markov, UndoHeadMarkov with the model's
//      Markov options (chain, "@" and start/stop nodes spliced out, the parent category
//      and head path taken off the names);
//   3. every nonterminal takes its treebank label (ModelTraining::labels; a name not
//      listed is its own label);
//   4. the words: leaf k becomes words[k], the sentence's own word at that position, so
//      that an unknown-word terminal prints as the word it stood for.
// The root keeps the label the treebank gave it (TOP in the WSJ files); a caller that
// needs another names it.  What the preparation dropped (empty constituents) or moved
// (raise_punctuation) stays dropped or moved.
#pragma once

#include <string>
#include <vector>

#include "ModelTraining.h"
#include "cfgtree.h"

namespace vartok::training {

// Restores the parse in place (children arrays rebuilt in the tree arena) and returns the
// root of the restored tree, or null with a message in *error when there is no parse or
// it has another number of words than `words`.
CfgNode* RestoreTree(CfgNode* parse, const std::vector<std::string>& words,
                     const ModelTraining& training, std::string* error);

// A tree in Penn style on one line: "(TOP (S (NP (DT The) (NN man)) (VP (VBD left))))";
// leaves print as their labels.
std::string PennTreeText(const CfgNode* root);

}  // namespace vartok::training
