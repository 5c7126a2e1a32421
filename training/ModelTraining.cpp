/*
 * Turns the options and results of a grammar extraction into manifest lines, and reads such lines
 * back into the settings needed to interpret the model's parses. Writing and reading share the two
 * Markov key tables, so an option added to a table is handled in both directions. Reading starts
 * from the defaults, overrides them key by key and stops at the first value it does not accept.
 * The treebank labels come from a separate settings file that the manifest names. UnknownClassOf
 * then uses the settings read to choose a terminal for an unknown word.
 */
#include "ModelTraining.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GrammarNames.h"

namespace vartok::training {

namespace {

// std::to_chars writes the shortest text that reads back as the same double, whatever the locale:
// 2.0 becomes "2" and 0.5 stays "0.5". It adds no terminating zero, so the string must end at
// result.ptr.
std::string NumberText(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A negative bound means no bound; 0 is a real bound and is written as "0".
std::string BoundText(int bound) {
  return bound < 0 ? "none" : std::to_string(bound);
}

// The reader accepts exactly these two texts for a flag.
const char* Flag(bool on) {
  return on ? "1" : "0";
}

// The Markov options' keys, with their places in MarkovOptions.
struct MarkovNumber {
  const char* key;
  // A pointer to member lets one loop write or read every option of this type without naming the
  // fields.
  int heads::MarkovOptions::*field;
  // Both limits are inclusive and are checked only when a manifest is read; writing does not test
  // them.
  int low, high;
};
constexpr MarkovNumber kMarkovNumbers[] = {
    {"training.markov.horizontal", &heads::MarkovOptions::horizontal, 0, 2},
    {"training.markov.vertical", &heads::MarkovOptions::vertical, 1, 2},
    {"training.markov.head-path", &heads::MarkovOptions::head_path, 0, 100},
};
struct MarkovFlag {
  const char* key;
  bool heads::MarkovOptions::*field;
};
constexpr MarkovFlag kMarkovFlags[] = {
    {"training.markov.head-sister", &heads::MarkovOptions::head_sister},
    {"training.markov.complements", &heads::MarkovOptions::complements},
    {"training.markov.adjacency", &heads::MarkovOptions::adjacency},
    {"training.markov.two-step", &heads::MarkovOptions::two_step},
    {"training.markov.raise-punctuation", &heads::MarkovOptions::raise_punctuation},
    {"training.markov.coordination", &heads::MarkovOptions::coordination},
};

}  // namespace

std::vector<std::pair<std::string, std::string>> TrainingManifestEntries(
    const ExtractOptions& options, const ExtractReport& report, long long treebank_bytes) {
  // Only the file name of the treebank is recorded, without its folders, so the entry does not
  // depend on where the treebank lay.
  std::vector<std::pair<std::string, std::string>> entries = {
      {"training.treebank", std::filesystem::path(options.treebank).filename().string()},
      {"training.treebank-bytes", std::to_string(treebank_bytes)},
      {"training.treebank-form", FormName(report.form)},
      {"training.trees", std::to_string(report.trees)},
      {"training.words", std::to_string(report.words)},
      {"training.depth", std::to_string(options.depth)},
      {"training.max-sites", BoundText(options.max_sites)},
      {"training.max-words", BoundText(options.max_words)},
      {"training.min-count", NumberText(options.min_count)},
      {"training.unknown-threshold", NumberText(options.unknown_threshold)},
      {"training.unknown", UnknownWordsName(options.unknown_words)},
      {"training.unknown-terminal", "xxxunknown_"},
      {"training.binarize", options.binarization == Binarization::kHeadMarkov ? "head" : "right"},
  };
  // The Markov keys are written only for head binarization; the reader looks at them only in that
  // case too.
  if (options.binarization == Binarization::kHeadMarkov) {
    for (const MarkovNumber& n : kMarkovNumbers) {
      entries.emplace_back(n.key, std::to_string(options.markov.*n.field));
    }
    for (const MarkovFlag& f : kMarkovFlags) {
      entries.emplace_back(f.key, Flag(options.markov.*f.field));
    }
  }
  // The common long long type lets report counts of different integer types share one table and
  // one loop.
  const std::pair<const char*, long long> sizes[] = {
      {"training.unknown-word-tokens", report.unknown_words},
      {"training.subtree-occurrences", report.subtree_occurrences},
      {"training.distinct-subtrees", report.distinct_subtrees},
      {"training.subtrees", report.subtrees},
      {"training.rules", report.rules},
      {"training.node-records", report.node_records},
      {"training.word-unigrams", report.word_unigrams},
      {"training.word-bigrams", report.word_bigrams},
  };
  entries.emplace_back("training.start-symbol", "sss");
  for (const auto& [key, value] : sizes) entries.emplace_back(key, std::to_string(value));
  return entries;
}

std::map<std::string, std::string> LabelsOfSettings(std::string_view text) {
  std::map<std::string, std::string> labels;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string key, name, label;
    // A line counts only if it has three words and the first is "label": "label PRPZDL PRP$" maps
    // PRPZDL to PRP$, while "start-symbol sss" is passed over. If a name occurs twice, emplace
    // keeps the first label.
    if (words >> key >> name >> label && key == "label") labels.emplace(name, label);
  }
  return labels;
}

// A key that is absent keeps its default, so a manifest without training keys succeeds. On false,
// `training` may already hold the values read before the refusal and should not be used.
bool ReadModelTraining(const std::string& model_dir,
                       const std::map<std::string, std::string>& manifest, ModelTraining* training,
                       std::string* error) {
  *training = ModelTraining{};
  auto get = [&](const char* key) -> const std::string* {
    auto it = manifest.find(key);
    return it == manifest.end() ? nullptr : &it->second;
  };
  auto refuse = [&](const char* key, const std::string& value, const char* wanted) {
    *error = model_dir + "/manifest: " + key + " = " + value + " (this program knows " + wanted +
             "; a model of a later version?)";
    return false;
  };
  if (const std::string* v = get("training.start-symbol")) training->start_symbol = *v;
  if (const std::string* v = get("training.unknown-terminal")) training->unknown_terminal = *v;
  if (const std::string* v = get("training.unknown")) {
    if (*v == "signatures") {
      training->unknown_words = UnknownWords::kSignatures;
    } else if (*v != "generic") {
      return refuse("training.unknown", *v, "generic and signatures");
    }
  }
  if (const std::string* v = get("training.binarize")) {
    if (*v == "head") {
      training->binarization = Binarization::kHeadMarkov;
    } else if (*v != "right") {
      return refuse("training.binarize", *v, "right and head");
    }
  }
  // This must follow the reading of training.binarize, which decides whether the Markov keys count
  // at all.
  if (training->binarization == Binarization::kHeadMarkov) {
    for (const MarkovNumber& n : kMarkovNumbers) {
      const std::string* v = get(n.key);
      if (!v) continue;
      int value = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), value);
      // from_chars stops at the first character that does not fit, so the end test refuses "2x",
      // which would otherwise pass as 2. A horizontal value of 3 parses but exceeds the high limit
      // of 2.
      if (ec != std::errc() || end != v->data() + v->size() || value < n.low || value > n.high) {
        return refuse(n.key, *v, "whole numbers in its range");
      }
      training->markov.*n.field = value;
    }
    for (const MarkovFlag& f : kMarkovFlags) {
      const std::string* v = get(f.key);
      if (!v) continue;
      if (*v != "0" && *v != "1") return refuse(f.key, *v, "0 and 1");
      training->markov.*f.field = *v == "1";
    }
    // The options are checked together once all have been read, since each may be valid alone; a
    // non-empty text is the reason for refusal.
    if (std::string wrong = heads::MarkovOptionsError(training->markov); !wrong.empty()) {
      *error = model_dir + "/manifest: " + wrong;
      return false;
    }
  }
  if (const std::string* v = get("grammar1.settings")) {
    const std::filesystem::path path = std::filesystem::path(model_dir) / *v;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      *error = path.string() + " (named by grammar1.settings) cannot be read";
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    training->labels = LabelsOfSettings(text.str());
    // Set even if the file has no label lines: the table is then known to be empty, and Relabel
    // keeps names as they are instead of passing them to LabelOfName.
    training->label_table = true;
  }
  return true;
}

std::string UnknownClassOf(std::string_view word, bool first, const ModelTraining& training) {
  if (training.unknown_words != UnknownWords::kSignatures) return training.unknown_terminal;
  // The word goes through TerminalOfWord first because the classes were computed from terminal
  // names in training; `first` is passed on because the class can depend on the sentence position.
  return heads::UnknownWordClass(TerminalOfWord(word).c_str(), first);
}

}  // namespace vartok::training
