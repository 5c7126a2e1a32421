#include "Extract.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BigramProduction.h"
#include "ExtraTrans.h"
#include "Freeing.h"
#include "GrammarNames.h"
#include "PrintingUnary.h"
#include "SymbolHTables.h"
#include "Update.h"
#include "cfgtree.h"
#include "tnew.h"

namespace vartok::training {

namespace {

constexpr const char* kStartSymbol = "sss";
constexpr const char* kUnknownTerminal = "xxxunknown_";

std::string SystemError(const std::string& what, const std::string& name) {
  return what + " " + name + ": " + std::strerror(errno);
}

// Progress on standard error: on a terminal a line that is rewritten at most five times a
// second, elsewhere only the line that ends each step.
class Progress {
 public:
  explicit Progress(bool on) : on_(on), tty_(on && isatty(STDERR_FILENO)) {}

  template <class MakeText>
  void Step(MakeText&& text) {
    if (!tty_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    std::fprintf(stderr, "\rvartok-extract: %s\033[K", text().c_str());
    std::fflush(stderr);
  }
  void Done(const std::string& text) {
    if (!on_) return;
    std::fprintf(stderr, tty_ ? "\rvartok-extract: %s\033[K\n" : "vartok-extract: %s\n",
                 text.c_str());
  }

 private:
  bool on_, tty_;
  std::chrono::steady_clock::time_point last_{};
};

// A file of the output folder, written under a temporary name and renamed over its own
// name once complete.
class OutputFile {
 public:
  OutputFile(const std::string& dir, const char* name)
      : path_(dir + "/" + name), temp_(path_ + ".tmp") {
    file_ = std::fopen(temp_.c_str(), "w");
    if (!file_) throw ExtractError(SystemError("cannot write", temp_));
  }
  ~OutputFile() {
    if (file_) {
      std::fclose(file_);
      std::remove(temp_.c_str());
    }
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  FILE* get() const { return file_; }
  void Commit() {
    bool failed = std::ferror(file_) != 0;
    failed = std::fclose(file_) != 0 || failed;
    file_ = nullptr;
    if (failed || std::rename(temp_.c_str(), path_.c_str()) != 0) {
      std::string message = SystemError("cannot write", path_);
      std::remove(temp_.c_str());
      throw ExtractError(message);
    }
  }

 private:
  std::string path_, temp_;
  FILE* file_ = nullptr;
};

// The labels behind the grammar names, for the settings file and for the warning about
// two labels that share a name.
class NameBook {
 public:
  // The Penn-style reader renames "," and ":" to ZCM and ZCL; the book keeps the labels
  // as the treebank wrote them.
  explicit NameBook(bool penn) : penn_(penn) {}

  const std::string& Nonterminal(const char* label) {
    return Note(nonterminals_, Original(label), NonterminalName(label));
  }
  const std::string& Terminal(const char* label) {
    return Note(terminals_, Original(label), TerminalName(label));
  }

  // Nonterminal names that differ from their labels, by name.
  std::map<std::string, std::string> Renamed() const {
    std::map<std::string, std::string> renamed;
    for (const auto& [name, label] : nonterminals_) {
      if (name != label) renamed.emplace(name, label);
    }
    return renamed;
  }
  long shared = 0;  // labels that took a name another label had
  std::string example;

 private:
  std::string Original(const char* label) const {
    std::string original = label;
    if (!penn_) return original;
    for (auto [renamed, c] : {std::pair{"ZCM", ","}, std::pair{"ZCL", ":"}}) {
      for (std::size_t at = original.find(renamed); at != std::string::npos;
           at = original.find(renamed, at + 1)) {
        original.replace(at, 3, c);
      }
    }
    return original;
  }

  const std::string& Note(std::unordered_map<std::string, std::string>& book,
                          const std::string& label, std::string name) {
    auto [at, added] = book.try_emplace(std::move(name), label);
    if (!added && at->second != label) {
      if (shared++ == 0)
        example = "\"" + at->second + "\" and \"" + label + "\" are both " + at->first;
    }
    return at->first;
  }
  bool penn_;
  std::unordered_map<std::string, std::string> nonterminals_, terminals_;
};

struct TreeContext {
  NameBook* names;
  ExtractReport* report;
  const std::string* source;
  long tree_number;
};

bool IsWordLeaf(const CfgNode* node) {
  return node->child_count == 0 && node->kind == 2;
}

// Drops nonterminal leaves (and nodes left without children), renames every label to its
// grammar name and checks that every word stands alone under its tag.  Returns the node,
// or null when it was dropped.
CfgNode* PrepareNode(CfgNode* node, TreeContext& context) {
  if (node->child_count == 0 || !node->children) {
    if (node->kind != 2) {
      ++context.report->dropped_leaves;
      return nullptr;
    }
    node->label = tstrdup(context.names->Terminal(node->label).c_str());
    return node;
  }
  int kept = 0;
  for (unsigned j = 0; j < node->child_count; ++j) {
    if (CfgNode* child = PrepareNode(node->children[j], context)) node->children[kept++] = child;
  }
  node->child_count = static_cast<uint16_t>(kept);
  if (kept == 0) {
    ++context.report->dropped_leaves;
    return nullptr;
  }
  if (kept > 1) {
    for (int j = 0; j < kept; ++j) {
      if (IsWordLeaf(node->children[j])) {
        throw ExtractError(*context.source + ", tree " + std::to_string(context.tree_number) +
                           ": the word " + node->children[j]->label + " under " + node->label +
                           " has sister nodes; every word must be the only child of its tag");
      }
    }
  }
  node->kind = 1;
  node->label = tstrdup(context.names->Nonterminal(node->label).c_str());
  return node;
}

// X over C1 ... Cn (n > 2) becomes X over C1 and X@, X@ over C2 and X@, and so on.
void Binarize(CfgNode* node) {
  if (node->child_count > 2) RightLinearAfter_ChNum(node, 0, node->label);
  for (unsigned j = 0; j < node->child_count; ++j) {
    if (node->children[j]->child_count > 0) Binarize(node->children[j]);
  }
}

template <class F>
void ForEachNode(CfgNode* node, F&& fn) {
  fn(node);
  for (unsigned j = 0; j < node->child_count; ++j) ForEachNode(node->children[j], fn);
}

std::string NumberText(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Step 1: the treebank, prepared, into the scratch file in the coded form.
void PrepareTreebank(FILE* in, const ExtractOptions& options, FILE* scratch, NameBook& names,
                     ExtractReport& report, Progress& progress) {
  CfgTree tree;
  tree.source = options.treebank;
  TreeContext context{&names, &report, &options.treebank, 0};
  long skipped = 0;
  for (;;) {
    double frequency = 1.0;
    switch (report.form) {
      case TreebankForm::kPenn:
        read_ptb(in, &tree);
        break;
      case TreebankForm::kBracketed:
        frequency = read_cfg(in, &tree);
        break;
      default:
        decode_cfg_with_freq(in, &tree);
        frequency = tree.frequency;
        break;
    }
    if (!tree.root) break;
    context.tree_number = tree.tree_number;
    if (!(frequency > 0) || !std::isfinite(frequency)) {
      throw ExtractError(options.treebank + ", tree " + std::to_string(tree.tree_number) +
                         ": frequency " + NumberText(frequency) +
                         " (frequencies must be positive)");
    }
    CfgNode* root = PrepareNode(tree.root, context);
    if (!root || root->child_count == 0) {
      ++skipped;  // nothing but a word, or an empty constituent
      tfree();
      continue;
    }
    Binarize(root);
    ForEachNode(root, [&](CfgNode* node) {
      ++report.nodes;
      if (IsWordLeaf(node)) {
        ++report.words;
        Add_Symbol(Ptr2GlobalSymTab(), node->label, frequency);
      }
    });
    tree.root = root;
    std::fputs(NumberText(frequency).c_str(), scratch);
    std::fputc(' ', scratch);
    code_cfg(scratch, &tree);
    ++report.trees;
    tfree();
    progress.Step([&] { return "reading: " + std::to_string(report.trees) + " trees"; });
  }
  if (skipped) {
    std::fprintf(stderr, "vartok-extract: warning: %ld trees without a constituent left out\n",
                 skipped);
  }
  if (report.trees == 0) throw ExtractError(options.treebank + " holds no trees");
  if (std::fflush(scratch) != 0 || std::ferror(scratch)) {
    throw ExtractError(SystemError("cannot write the scratch copy of", options.treebank));
  }
  progress.Done("read " + std::to_string(report.trees) + " trees (" + FormName(report.form) +
                "), " + std::to_string(report.words) + " words");
}

// The POS tags of a tree from left to right.
void CollectTags(const CfgNode* node, std::vector<const char*>& tags) {
  if (node->child_count == 1 && IsWordLeaf(node->children[0])) {
    tags.push_back(node->label);
    return;
  }
  for (unsigned j = 0; j < node->child_count; ++j) CollectTags(node->children[j], tags);
}

void CountTagNgrams(const CfgNode* root) {
  std::vector<const char*> tags;
  CollectTags(root, tags);
  if (tags.empty()) return;
  std::vector<WordPosition> words(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) {
    words[i] = WordPosition{tags[i], i + 1 < tags.size() ? &words[i + 1] : nullptr, 1};
  }
  SavePosBigrams(words.data());
}

// Step 2: the subtrees of the prepared trees.
void ExtractSubtrees(FILE* scratch, const ExtractOptions& options, ExtractReport& report,
                     Progress& progress) {
  std::rewind(scratch);
  globals.ReadMode = 2;
  globals.SkipRootAdditions = 0;
  globals.RootSymbolOnly = 0;
  globals.MultipleSens = 0;
  globals.ErrorTrigrams = 0;
  globals.UnknownThreshold = options.unknown_threshold;
  ExtractionSettings& settings = Extraction();
  settings.max_depth = options.depth;
  settings.max_sites = options.max_sites;
  settings.max_terminals = options.max_words;
  settings.replace_unknown = true;
  settings.word_class = options.word_class;

  CfgTree tree;
  long done = 0;
  for (decode_cfg(scratch, &tree); tree.root; decode_cfg(scratch, &tree)) {
    CountTagNgrams(tree.root);
    tfree();
    ++done;
    progress.Step([&] {
      return "extracting: " + std::to_string(done) + "/" + std::to_string(report.trees) +
             " trees, " + std::to_string(NumOfStoredSubtrees()) + " subtrees";
    });
  }
  report.unknown_words = UnknownWordsReplaced();
  report.subtree_occurrences = SubtreeOccurrences();
  report.distinct_subtrees = static_cast<long>(NumOfStoredSubtrees());
  progress.Done("extracted " + std::to_string(report.distinct_subtrees) + " distinct subtrees (" +
                std::to_string(report.subtree_occurrences) + " counted), " +
                std::to_string(report.unknown_words) + " words made unknown");
}

// Step 3: probabilities and numbering.
void NumberSubtrees(const ExtractOptions& options, ExtractReport& report, Progress& progress) {
  const std::size_t n = NumOfStoredSubtrees();
  std::vector<bool> kept(n);
  std::unordered_map<std::string, double> totals;  // root label -> summed count of kept subtrees
  for (std::size_t i = 0; i < n; ++i) {
    kept[i] = StoredSubtreeWeight(i) >= options.min_count || StoredSubtreeShape(i).depth == 1;
    if (kept[i]) totals[StoredSubtreeRoot(i)] += StoredSubtreeWeight(i);
  }
  SubtreeNode* start = NewSubtreeNode(kStartSymbol, 1);  // the first nonterminal written
  UpdateNonTs(start);
  FreeRPtr(start);
  for (std::size_t i = 0; i < n; ++i) {
    if (!kept[i]) continue;
    SubtreeNode* subtree = MakeStoredSubtree(i);
    subtree->probability = std::log10(StoredSubtreeWeight(i) / totals[subtree->name]);
    UnaryState().treenumber = CTCode;
    StartUpdate(subtree);
    PrintUnaryList(subtree);
    FreeRPtr(subtree);
    progress.Step([&] { return "numbering: " + std::to_string(CTCode) + " subtrees"; });
  }
  UnaryState().treenumber = CTCode;
  report.subtrees = CTCode;
  report.nonterminals = SymbolTreeSize(NonTerminalsOf());
  report.terminals = SymbolTreeSize(TerminalsOf());
  report.rules = NumOfStoredRules();
  report.node_records = NumOfStoredRecords();
  progress.Done("numbered " + std::to_string(report.subtrees) +
                " subtrees: " + std::to_string(report.rules) + " rules, " +
                std::to_string(report.node_records) + " node records");
}

std::string BoundText(int bound) {
  return bound < 0 ? "none" : std::to_string(bound);
}

void WriteSettings(FILE* out, const ExtractOptions& options, const ExtractReport& report,
                   const NameBook& names) {
  auto line = [&](const char* key, const std::string& value) {
    std::fprintf(out, "%s %s\n", key, value.c_str());
  };
  std::fputs(
      "# vartok-extract: how grammar.txt was made from its treebank.\n"
      "# To print a parse as a treebank tree: leave out the start symbol over the root, put\n"
      "# the children of every node whose name ends in the introduced-marker in place of\n"
      "# that node, and write every nonterminal by its label below (names not listed are\n"
      "# their own labels).\n",
      out);
  line("format", "1");
  line("treebank", std::filesystem::path(options.treebank).filename().string());
  line("treebank-form", FormName(report.form));
  line("trees", std::to_string(report.trees));
  line("words", std::to_string(report.words));
  line("depth", std::to_string(options.depth));
  line("max-substitution-sites", BoundText(options.max_sites));
  line("max-words", BoundText(options.max_words));
  line("min-count", NumberText(options.min_count));
  line("binarization", "right-linear");
  line("introduced-marker", "@");
  line("start-symbol", kStartSymbol);
  line("unknown-threshold", NumberText(options.unknown_threshold));
  line("unknown-terminal", kUnknownTerminal);
  line("word-classes", options.word_class ? "function" : "none");
  line("grammar-names", "1");
  line("unknown-words", std::to_string(report.unknown_words));
  line("subtree-occurrences", std::to_string(report.subtree_occurrences));
  line("distinct-subtrees", std::to_string(report.distinct_subtrees));
  line("subtrees", std::to_string(report.subtrees));
  line("nonterminals", std::to_string(report.nonterminals));
  line("terminals", std::to_string(report.terminals));
  line("rules", std::to_string(report.rules));
  line("node-records", std::to_string(report.node_records));
  for (const auto& [name, label] : names.Renamed())
    std::fprintf(out, "label %s %s\n", name.c_str(), label.c_str());
}

void ResetToolkit() {
  ResetGlobals();
  init_sym_table(Ptr2GlobalSymTab());
  tfree();
  ResetCfgTreeState();
  ClearSubtreeStore();
  ResetUpdate();
  ResetPrintingUnary();
  ResetBigramProduction();
  SetTraceOut(nullptr);
}

void CheckOptions(const ExtractOptions& options) {
  if (options.depth < 1 || options.depth > kMaxDepth) {
    throw ExtractError("the depth must lie between 1 and " + std::to_string(kMaxDepth));
  }
  if (options.max_sites < -1 || options.max_words < -1) {
    throw ExtractError("the bounds on sites and words must be 0 or more");
  }
  if (!(options.min_count >= 0) || !(options.unknown_threshold >= 0)) {
    throw ExtractError("the minimum count and the unknown-word threshold must be 0 or more");
  }
}

std::string ReadStart(FILE* in) {
  std::string start(65536, '\0');
  start.resize(std::fread(start.data(), 1, start.size(), in));
  std::rewind(in);
  return start;
}

}  // namespace

const char* FormName(TreebankForm form) {
  switch (form) {
    case TreebankForm::kPenn:
      return "penn";
    case TreebankForm::kBracketed:
      return "bracketed";
    case TreebankForm::kCoded:
      return "coded";
    default:
      return "auto";
  }
}

bool FormOfName(const std::string& name, TreebankForm* form) {
  for (TreebankForm f :
       {TreebankForm::kAuto, TreebankForm::kPenn, TreebankForm::kBracketed, TreebankForm::kCoded}) {
    if (name == FormName(f)) {
      *form = f;
      return true;
    }
  }
  return false;
}

TreebankForm DetectForm(const std::string& start) {
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  auto label_char = [&](char c) {
    return !space(c) && c != '(' && c != ')' && c != ',' && c != ':';
  };
  std::size_t at = 0;
  while (at < start.size() && space(start[at])) ++at;
  // A frequency (a number followed by white space) stands only before bracketed and
  // coded trees.
  std::size_t word_end = at;
  while (word_end < start.size() && !space(start[word_end]) && start[word_end] != '(') ++word_end;
  char* end = nullptr;
  std::string first(start, at, word_end - at);
  std::strtod(first.c_str(), &end);
  if (!first.empty() && end == first.c_str() + first.size() && word_end < start.size() &&
      space(start[word_end])) {
    at = word_end;
    while (at < start.size() && space(start[at])) ++at;
  }
  if (at < start.size() && start[at] == '(') {
    ++at;
    while (at < start.size() && space(start[at])) ++at;
    while (at < start.size() && label_char(start[at])) ++at;
    return at < start.size() && start[at] == ',' ? TreebankForm::kBracketed : TreebankForm::kPenn;
  }
  while (at < start.size() && label_char(start[at])) ++at;
  if (at + 1 < start.size() && start[at] == '(' &&
      !(start[at + 1] >= '0' && start[at + 1] <= '9')) {
    return TreebankForm::kBracketed;  // a functor word: tree(s,[...]).
  }
  return TreebankForm::kCoded;
}

ExtractReport Extract(const ExtractOptions& options) {
  CheckOptions(options);
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(options.treebank.c_str(), "r"), std::fclose);
  if (!in) throw ExtractError(SystemError("cannot open", options.treebank));
  std::error_code error;
  std::filesystem::create_directories(options.output_dir, error);
  if (!std::filesystem::is_directory(options.output_dir)) {
    throw ExtractError("cannot make the output folder " + options.output_dir +
                       (error ? ": " + error.message() : ""));
  }
  for (const char* name : {"grammar.txt", "unary.c", "ngrams.txt", "settings.txt"}) {
    if (IsInputFile(in.get(), (options.output_dir + "/" + name).c_str())) {
      throw ExtractError(options.treebank + " is an output file of the folder: not overwriting it");
    }
  }

  ResetToolkit();
  ExtractReport report;
  report.form =
      options.form == TreebankForm::kAuto ? DetectForm(ReadStart(in.get())) : options.form;
  Progress progress(options.progress);
  NameBook names(report.form == TreebankForm::kPenn);
  std::unique_ptr<FILE, int (*)(FILE*)> scratch(std::tmpfile(), std::fclose);
  if (!scratch) throw ExtractError(SystemError("cannot make a scratch file for", options.treebank));

  PrepareTreebank(in.get(), options, scratch.get(), names, report, progress);
  if (names.shared) {
    std::fprintf(
        stderr,
        "vartok-extract: warning: %ld labels or words share their grammar name with another (%s)\n",
        names.shared, names.example.c_str());
  }
  ExtractSubtrees(scratch.get(), options, report, progress);
  NumberSubtrees(options, report, progress);

  OutputFile grammar(options.output_dir, "grammar.txt");
  SetTraceOut(grammar.get());
  ShowAll();
  SetTraceOut(nullptr);
  grammar.Commit();
  OutputFile unary(options.output_dir, "unary.c");
  UnaryState().UnaryPlacesFile = unary.get();
  FinalPrintUnaryList();
  std::fputc('\n', unary.get());
  UnaryState().UnaryPlacesFile = nullptr;
  unary.Commit();
  OutputFile ngrams(options.output_dir, "ngrams.txt");
  fpNGRAMS = ngrams.get();
  PrintNgrams();
  fpNGRAMS = nullptr;
  ngrams.Commit();
  OutputFile settings(options.output_dir, "settings.txt");
  WriteSettings(settings.get(), options, report, names);
  settings.Commit();
  progress.Done("wrote " + options.output_dir + "/grammar.txt, unary.c, ngrams.txt, settings.txt");
  return report;
}

}  // namespace vartok::training
