// Restore: a parse tree of a trained grammar back to a Penn-style treebank tree.
//
// Entry point for printing parses:
//   ModelTraining training;                      // once per model
//   ReadModelTraining(model_dir, manifest, &training, &error);
//   CfgNode* tree = RestoreTree(parse, words, training, &error);   // per sentence
//   tree->label = tstrdup("TOP");                // the caller names the root
//   std::string line = PennTreeText(tree);
//
// A parse of a grammar that vartok-train made is a tree over the grammar's symbols: the
// start symbol over the treebank root, binarized nodes, grammar names for labels and
// terminals for words (rare words as unknown-word terminals).  RestoreTree gives back the
// tree as the treebank writes it, undoing the preparation of Extract.h:
//   1. the artificial tops are dropped: while the root is the model's start symbol,
//      "sss", "ssss" or "sss@" over one inner node, that node becomes the root;
//   2. the binarization is undone: right-linear, every node whose name ends in "@" is
//      replaced by its children; head-driven Markov, UndoHeadMarkov with the model's
//      Markov options (chain, "@" and start/stop nodes spliced out, the parent category
//      and head path taken off the names);
//   3. every nonterminal takes its treebank label: a trained model's label table
//      (ModelTraining::labels, from the settings file) gives the labels whose names
//      differ ("ZPT" is ".", "ZCM" is ",", "PRPZDL" is "PRP$"), a name it does not list is
//      its own label; a model made from a grammar text has no table, and its names are
//      read by LabelOfName (GrammarNames.h);
//   4. the words: leaf k becomes words[k], the sentence's own word at that position, so
//      that an unknown-word terminal ("xxxunknown_", "xxxunknownfING_", ...) and an escaped
//      word ("NovZPT_", "1ZCM000_") print as the word that was read.
// The root keeps the label of the treebank's root (TOP in the WSJ files); a caller that
// wants another sets it.  What the preparation dropped (empty elements) or moved
// (raise_punctuation) stays dropped or moved.
#pragma once

#include <string>
#include <vector>

#include "ModelTraining.h"
#include "cfgtree.h"

namespace vartok::training {

// Restores the parse in place (children arrays and labels in the tree arena, so the result
// lives until tfree()) and returns the root of the restored tree, or null with a message in
// *error when there is no parse ("no parse to restore") or it has another number of leaves
// than `words` ("the parse has 5 words, the sentence 6").
CfgNode* RestoreTree(CfgNode* parse, const std::vector<std::string>& words,
                     const ModelTraining& training, std::string* error);

// A tree in Penn style on one line: "(TOP (S (NP (DT The) (NN man)) (VP (VBD left))))";
// leaves print as their labels.
std::string PennTreeText(const CfgNode* root);

}  // namespace vartok::training
