// ModelTraining: what a model folder records about how its grammar was trained, written
// into the manifest by vartok-train and read back by the programs that use the model
// (docs/model-folder.md).
//
// Manifest keys (all "training." keys are written by vartok-train only):
//   training.treebank, training.treebank-bytes, training.treebank-form, training.trees,
//   training.words                      the treebank: file name, size, form, its size
//   training.depth, training.max-sites, training.max-words, training.min-count,
//   training.unknown-threshold          the extraction bounds ("none" for no bound)
//   training.unknown                    generic | signatures
//   training.unknown-terminal           the terminal of unknown words without a class
//   training.binarize                   right | head
//   training.markov.horizontal, .vertical, .head-path, .head-sister, .complements,
//   .adjacency, .two-step, .raise-punctuation, .coordination
//                                       the Markov options (with training.binarize = head)
//   training.start-symbol               the artificial symbol over every tree
//   training.unknown-word-tokens, training.subtree-occurrences,
//   training.distinct-subtrees, training.subtrees, training.rules, training.node-records,
//   training.word-unigrams, training.word-bigrams
//                                       the grammar's sizes
//   grammar1.settings                   the extraction's settings file, whose "label NAME
//                                       ORIGINAL" lines give the treebank labels
// A folder without training keys (made by vartok-model from a grammar text) reads as
// right-linear binarization, generic unknown words, start symbol "sss" and no labels.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Extract.h"

namespace vartok::training {

struct ModelTraining {
  std::string start_symbol = "sss";
  Binarization binarization = Binarization::kRightLinear;
  heads::MarkovOptions markov;  // with kHeadMarkov
  UnknownWords unknown_words = UnknownWords::kGeneric;
  std::string unknown_terminal = "xxxunknown_";
  // Nonterminal grammar names whose treebank labels differ: name -> label.
  std::map<std::string, std::string> labels;
  // True when `labels` comes from the training (a name not listed is then its own label);
  // false for a model made from a grammar text, whose names are read by LabelOfName.
  bool label_table = false;
};

// The manifest lines of a training run, in the order they are written: the options, the
// treebank (`treebank_bytes` its size) and the sizes of the report.
std::vector<std::pair<std::string, std::string>> TrainingManifestEntries(
    const ExtractOptions& options, const ExtractReport& report, long long treebank_bytes);

// Reads the training keys of a manifest (its key -> value map) and the label lines of the
// settings file it names, relative to `model_dir`.  False with a message when a value is
// not one this program knows or the settings file cannot be read.
bool ReadModelTraining(const std::string& model_dir,
                       const std::map<std::string, std::string>& manifest, ModelTraining* training,
                       std::string* error);

// The label lines ("label NAME ORIGINAL") of a settings file's text.
std::map<std::string, std::string> LabelsOfSettings(std::string_view text);

// The terminal that an input word the grammar does not know stands as (`first`: it is
// the sentence's first word): with signatures the word's class terminal, computed from
// the word's terminal name as the training computed it from the treebank's words
// (UnknownWordClass of TerminalOfWord); otherwise `unknown_terminal`.  A class that the
// grammar does not have (no rare word of the treebank fell into it) should fall back to
// `unknown_terminal`.
std::string UnknownClassOf(std::string_view word, bool first, const ModelTraining& training);

}  // namespace vartok::training
