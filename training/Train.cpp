/*
 * Builds a model folder from a treebank. Train extracts the grammar into a scratch folder,
 * extracts a second time at depth 1 for a two-grammar model, rewrites the grammar texts with tag
 * rules if asked, and hands the resulting paths and manifest entries to BuildModel. The scratch
 * folder has to outlive BuildModel, which is given paths into it; ScratchFolder removes it on
 * return or exception, and an exit handler does so when the process ends through exit().
 */
#include "Train.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ModelFolder.h"
#include "ModelTraining.h"
#include "TagModelRules.h"

namespace vartok::training {

namespace fs = std::filesystem;

namespace {

// The steady clock keeps the measured times right when the system time is changed during a run.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Scratch folders in use: the toolkit's readers end the process on a malformed tree
// (Fatal, exit), and the folders must not stay behind then either.
std::vector<fs::path>& ScratchFolders();

// exit() does not run the destructors of Train's local objects, so this handler clears what they
// would have removed. The error_code overload keeps a failed removal from throwing during exit.
void RemoveScratchFolders() {
  std::error_code ec;
  for (const fs::path& folder : ScratchFolders()) fs::remove_all(folder, ec);
}

std::vector<fs::path>& ScratchFolders() {
  static std::vector<fs::path> folders;
  // Registered after `folders` is constructed, because exit runs handlers and static destructors
  // in reverse order: the handler then still finds a live vector.
  static const bool registered = std::atexit(RemoveScratchFolders) == 0;
  (void)registered;
  return folders;
}

// The extraction's scratch folder, removed when training ends in any way but a crash.
class ScratchFolder {
 public:
  explicit ScratchFolder(fs::path path) : path_(std::move(path)) {
    std::error_code ec;
    // Process ids are reused, so a folder of this name may be left from a crashed run; its files
    // must not mix with the new ones.
    fs::remove_all(path_, ec);
    ScratchFolders().push_back(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    std::erase(ScratchFolders(), path_);
  }
  // A copy's destructor would delete the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TrainError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ExtractOptions TrainExtractDefaults() {
  // The setting that parsed the WSJ sample's development set best (docs/training.md,
  // bench/parse/run_f1_bench.sh); vartok-extract keeps depth 1 and right-linear chains.
  // Parent annotation (vertical order 2) gave the largest gain: it is what lets the
  // depth-1 first grammar tell an NP under S from one under VP or PP.
  ExtractOptions options;
  options.depth = 2;
  options.binarization = Binarization::kHeadMarkov;
  options.markov.vertical = 2;
  options.unknown_words = UnknownWords::kSignatures;
  return options;
}

TrainReport Train(const TrainOptions& options, FILE* log) {
  std::string error;
  // Checked first, so that an unusable model folder is reported before time goes into the
  // extraction.
  if (!model::CanBuildModelAt(options.model_dir, &error)) throw TrainError(error);
  std::error_code ec;
  const auto treebank_bytes = fs::file_size(options.extract.treebank, ec);
  if (ec) throw ExtractError("cannot open " + options.extract.treebank + ": " + ec.message());

  fs::path scratch_path = fs::absolute(model::FolderPath(options.model_dir));
  // Appends to the name without a separator, which makes the scratch folder a sibling: "/m/wsj"
  // with process id 4711 gives "/m/wsj.training-4711".
  scratch_path += ".training-" + std::to_string(getpid());
  ScratchFolder scratch(scratch_path);
  ExtractOptions extract = options.extract;
  extract.output_dir = scratch.path().string();
  extract.program = "vartok-train";

  TrainReport report;
  auto start = std::chrono::steady_clock::now();
  report.extract = Extract(extract);
  std::string grammar_text = (scratch.path() / "grammar.txt").string();
  std::string first_text;
  if (options.two_grammar) {
    ExtractOptions coarse = extract;
    coarse.depth = 1;
    // Lies inside the scratch folder, so it is removed along with it.
    coarse.output_dir = (scratch.path() / "first").string();
    Extract(coarse);
    first_text = coarse.output_dir + "/grammar.txt";
  }
  report.extract_seconds = SecondsSince(start);
  if (options.tag_model) {
    std::string ngrams = ReadText((scratch.path() / "ngrams.txt").string());
    for (std::string* text : {&grammar_text, &first_text}) {
      // first_text is empty for a one-grammar model. With two grammars both get the tag rules from
      // the same ngrams.txt, that of the main extraction.
      if (text->empty()) continue;
      std::string with_tags, error;
      if (!AddTagModelRules(ReadText(*text), ngrams, &with_tags, &error)) throw TrainError(error);
      *text = fs::path(*text).replace_filename("grammar-tags.txt").string();
      std::ofstream out(*text, std::ios::binary);
      out << with_tags;
      // Flushing here brings a write error to light, which the stream's destructor would swallow.
      // `*text` already names the new file, so BuildModel gets the grammar with tags.
      if (!out.flush()) throw TrainError(*text + ": cannot be written");
    }
  }

  model::ModelAdditions additions;
  additions.program = "vartok-train";
  const struct {
    const char* key;
    const char* source;
    const char* name;
  } files[] = {
      {"grammar1.settings", "settings.txt", "grammar1.settings.txt"},
      {"grammar1.unary-chains", "unary.c", "grammar1.unary.c"},
      {"grammar1.tag-ngrams", "ngrams.txt", "grammar1.tag-ngrams.txt"},
      {"grammar1.word-ngrams", "words.arpa", "grammar1.words.arpa"},
  };
  for (const auto& file : files) {
    additions.files.push_back({file.key, (scratch.path() / file.source).string(), file.name});
  }
  additions.entries =
      TrainingManifestEntries(extract, report.extract, static_cast<long long>(treebank_bytes));
  if (options.two_grammar) {
    additions.entries.emplace_back("training.first-depth", "1");
    additions.second_grammar = grammar_text;
  }
  if (options.tag_model) additions.entries.emplace_back("training.tag-model", "yes");
  start = std::chrono::steady_clock::now();
  // With two grammars the depth-1 text goes in as the main grammar, and the text of the requested
  // depth travels in additions.second_grammar.
  if (!model::BuildModel(options.two_grammar ? first_text : grammar_text, options.model_dir,
                         options.tools_dir, log, &error, additions)) {
    throw TrainError(error);
  }
  report.build_seconds = SecondsSince(start);
  return report;
}

}  // namespace vartok::training
