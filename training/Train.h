// Train: a model folder from a treebank in one step (vartok-train).
//
// The extraction (Extract.h) writes its files into a scratch folder beside MODEL_DIR
// ("MODEL_DIR.training-PID", removed afterwards); the model-building step of vartok-model
// (BuildModel, ModelFolder.h) then compiles the grammar into the folder and copies in
// the extraction's other files, each named by a manifest key:
//   grammar1.settings       grammar1.settings.txt   the extraction's settings and labels
//   grammar1.unary-chains   grammar1.unary.c        the unary-chain tables
//   grammar1.tag-ngrams     grammar1.tag-ngrams.txt the tag bigrams and unigrams
//   grammar1.word-ngrams    grammar1.words.arpa     the word bigram model (WordNgrams.h)
// With two_grammar the extraction runs twice, at depth 1 for grammar 1 and with the
// options for grammar 2 (the files above and the training lines are grammar 2's, and
// training.first-depth = 1 is added); with tag_model the grammar texts get the tag model
// (training.tag-model = yes).  The manifest gets the training's lines (ModelTraining.h): the
// treebank's name and size, every option, the grammar's sizes.  Nothing in the folder depends on
// the time or the folder's name: the same treebank and options give a byte-identical folder.  The
// times of the two steps go to the log (standard error) only.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "Extract.h"

namespace vartok::training {

// The extraction options vartok-train starts from: those of vartok-extract but for
// head-driven Markov binarization and unknown-word signatures, which parse the WSJ
// sample's development set better than right-linear chains with one generic unknown
// word (docs/training.md).
ExtractOptions TrainExtractDefaults();

struct TrainOptions {
  // The treebank and the extraction's options (output_dir unused).
  ExtractOptions extract = TrainExtractDefaults();
  std::string model_dir;
  std::string tools_dir;  // where gramcomp and chplace are
  // A two-grammar model: grammar 1 a treebank PCFG (the same extraction at depth 1),
  // grammar 2 the DOP grammar of `extract` (two-grammar parsing, ExtractChunks.h).
  bool two_grammar = false;
  // The tag bigram model of the extraction written into every grammar of the model as
  // "xxxBI"/"xxxUI" rules (AddTagModelRules), for bigram tagging.
  bool tag_model = false;
};

struct TrainReport {
  ExtractReport extract;
  double extract_seconds = 0;  // wall-clock time of the extraction
  double build_seconds = 0;    // of compiling the grammar and building the folder
};

// Failures of the model-building step (the extraction throws ExtractError).
class TrainError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TrainReport Train(const TrainOptions& options, FILE* log);

}  // namespace vartok::training
