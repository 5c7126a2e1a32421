// ModelFolder: the folder a parsing model lives in (docs/model-folder.md).
//
//   MODEL_DIR/manifest          "key = value" lines; format-version first
//   MODEL_DIR/grammar1.txt      the grammar text the model was made from
//   MODEL_DIR/grammar1.c        gramcomp -N 1's C text: the tables of grammar 1
//   MODEL_DIR/.CodesList.bin1   its codes file (gramcomp)
//   MODEL_DIR/.ChildPlace.bin1  its child-place file (chplace)
//   further files that vartok-train adds, each named by a manifest key
//
// BuildModel makes such a folder from a grammar text by running gramcomp and chplace
// (found beside the running program) and checking what they wrote; LoadModel reads the
// manifest, refuses a folder of another format version, loads grammar 1's tables from
// the C text and binds them (with the two binary files) as grammar 1 of the chart core.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/GrammarText.h"

namespace vartok::model {

inline constexpr int kFormatVersion = 1;
inline constexpr const char* kManifestName = "manifest";

struct Manifest {
  std::map<std::string, std::string> values;
  std::string Get(const std::string& key) const;  // "" when absent
};

// Reads MODEL_DIR/manifest; false with a message in *error.
bool ReadManifest(const std::string& dir, Manifest* manifest, std::string* error);

// A model in memory: its grammar tables (bound as grammar 1 by LoadModel; a two-grammar
// model's grammar 2 when a sentence first needs it).
struct Model {
  std::string dir;
  Manifest manifest;
  int grammars = 1;  // the manifest's "grammars": 1, or 2 for two-grammar parsing
  std::unique_ptr<LoadedGrammar> grammar1;
  std::unique_ptr<LoadedGrammar> grammar2;
};

// Loads the model and makes grammar 1 the active grammar; installs the word n-gram
// tables the manifest names (ModelNgrams.h).  A model of two grammars gets a grammar
// loader (ExtractChunks.h) that loads and binds grammar 2 when two-grammar parsing first
// reaches it (a fault then ends the process with the message, status 1); `model` must
// outlive the parsing.  False with a message.
bool LoadModel(const std::string& dir, Model* model, std::string* error);
// Loads and binds grammar `number` (1 or 2) of a loaded model's folder.
bool LoadModelGrammar(Model* model, int number, std::string* error);

// What a build puts into the folder beyond the grammar (vartok-train: the extraction's
// settings, unary chains and n-gram tables, and the training's manifest lines).
struct ModelAdditions {
  std::string program = "vartok-model";  // names the progress lines
  struct File {
    std::string key;     // the manifest key that names the file
    std::string source;  // the file copied in
    std::string name;    // its name in the folder
  };
  std::vector<File> files;  // registered right after the grammar1.* lines
  std::vector<std::pair<std::string, std::string>> entries;  // further lines, at the end
  // A second grammar text: the folder holds two grammars (two-grammar parsing), this one
  // as grammar 2 (grammar2.txt, grammar2.c, .CodesList.bin2, .ChildPlace.bin2).
  std::string second_grammar;
};

// The folder a path names, without a final "/" (so that "model/" and "model" build the
// same folder beside it).
std::filesystem::path FolderPath(const std::string& dir);

// True when MODEL_DIR may be (re)built: it does not exist, is an empty folder or is a
// model folder; false with a message otherwise.
bool CanBuildModelAt(const std::string& dir, std::string* error);

// Makes MODEL_DIR from the grammar text with the gramcomp and chplace programs in
// `tools_dir`.  The folder is built beside the target and moved into place when
// complete; an existing model folder is replaced, any other existing folder that is not
// empty is refused.  Progress and the tools' warnings go to `log`.  False with a message.
bool BuildModel(const std::string& grammar_text, const std::string& dir,
                const std::string& tools_dir, FILE* log, std::string* error,
                const ModelAdditions& additions = {});

// The folder holding the running program (for finding gramcomp and chplace).
std::string ProgramDir();

}  // namespace vartok::model
