/*
 * Turns a treebank into numbered, weighted subtrees and writes the grammar with its tables, in
 * three steps that must run in order. Extract checks the options and paths, then PrepareTreebank
 * cleans and binarizes the trees into a scratch file, ExtractSubtrees reads that file back to
 * count subtrees and n-grams, and NumberSubtrees gives them probabilities and codes. The steps
 * pass little to each other directly: most results sit in the toolkit's process-wide tables, which
 * ResetToolkit empties before and after a run. TreePreparer remembers which treebank label stands
 * behind each grammar name, and ExtractReport gathers the sizes that WriteSettings prints at the
 * end.
 */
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
#include "SafeFile.h"
#include "SymbolHTables.h"
#include "Update.h"
#include "WordNgrams.h"
#include "cfgtree.h"
#include "tnew.h"

namespace vartok::training {

namespace {

constexpr const char* kStartSymbol = "sss";
constexpr const char* kUnknownTerminal = "xxxunknown_";
constexpr const char* kEmptyElementTag = "-NONE-";

std::string SystemError(const std::string& what, const std::string& name) {
  // Reads errno as it stands, so call this straight after the failing call, before anything else
  // that may change errno.
  return what + " " + name + ": " + std::strerror(errno);
}

// Progress on standard error: on a terminal a line that is rewritten at most five times a
// second, elsewhere only the line that ends each step.
class Progress {
 public:
  Progress(bool on, std::string program)
      : on_(on), tty_(on && isatty(STDERR_FILENO)), program_(std::move(program)) {}

  // Takes a callable rather than a string because it is called once per tree or subtree: the text
  // is built only when a line is really due.
  template <class MakeText>
  void Step(MakeText&& text) {
    if (!tty_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    // The carriage return goes back to the start of the line and the escape sequence clears to its
    // end, so a shorter text leaves no tail of a longer one.
    std::fprintf(stderr, "\r%s: %s\033[K", program_.c_str(), text().c_str());
    std::fflush(stderr);
  }
  void Done(const std::string& text) {
    if (!on_) return;
    // Both formats take the same two arguments. On a terminal the line also overwrites the last
    // one from Step, and the newline then keeps it.
    std::fprintf(stderr, tty_ ? "\r%s: %s\033[K\n" : "%s: %s\n", program_.c_str(), text.c_str());
  }

 private:
  bool on_, tty_;
  std::string program_;
  std::chrono::steady_clock::time_point last_{};
};

// A file of the output folder, written under a temporary name, synced and renamed over
// its own name once complete (SafeFile): a run that fails or is killed leaves the file
// before it whole.
class OutputFile {
 public:
  // A constructed object has an open stream: failure to open throws here, so get() needs no check
  // by its callers.
  OutputFile(const std::string& dir, const char* name) : file_(dir + "/" + name) {
    if (!file_.open()) throw ExtractError(SystemError("cannot write", file_.name()));
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  FILE* get() const { return file_.stream(); }
  void Commit() {
    if (!file_.commit()) throw ExtractError(SystemError("cannot write", file_.name()));
  }

 private:
  fileio::SafeFile file_;
};

// Kind 2 marks a word. A childless node of another kind is an empty constituent, which PrepareNode
// drops, so child_count alone would not tell the two apart.
bool IsWordLeaf(const CfgNode* node) {
  return node->child_count == 0 && node->kind == 2;
}

// X over C1 ... Cn (n > 2) becomes X over C1 and X@, X@ over C2 and X@, and so on.
void Binarize(CfgNode* node) {
  if (node->child_count > 2) RightLinearAfter_ChNum(node, 0, node->label);
  // The loop runs over the children as they stand after the rewrite, so constituents that moved
  // under an introduced node are reached through it.
  for (unsigned j = 0; j < node->child_count; ++j) {
    if (node->children[j]->child_count > 0) Binarize(node->children[j]);
  }
}

}  // namespace

// The labels behind the grammar names, for the settings file and for the warning about
// two labels that share a name.
struct TreePreparer::State {
  State(const ExtractOptions& o, bool p) : options(o), penn(p) {}

  ExtractOptions options;
  bool penn;
  long dropped = 0;
  long shared = 0;  // labels that took a name another label had
  std::string example;
  // Keyed by grammar name, with the first treebank label that took the name as value. Nonterminals
  // and words have separate books, so a tag and a word of the same name do not count as a clash.
  std::unordered_map<std::string, std::string> nonterminals, terminals;
  // Borrowed from the caller of Prepare, which sets it before each walk; PrepareNode reads it only
  // for its error message.
  const std::string* source = nullptr;
  long tree_number = 0;

  const std::string& Nonterminal(const char* label) {
    // The grammar name is made from the label as the reader delivered it, while the book gets the
    // treebank's own spelling. The reference returned is to a key inside the map and stays valid
    // when the table grows.
    return Note(nonterminals, Original(label), NonterminalName(label));
  }
  const std::string& Terminal(const char* label) {
    return Note(terminals, Original(label), TerminalName(label));
  }

  // The Penn-style reader renames "," and ":" to ZCM and ZCL; the book keeps the labels
  // as the treebank wrote them.
  std::string Original(const char* label) const {
    std::string original = label;
    if (!penn) return original;
    for (auto [renamed, c] : {std::pair{"ZCM", ","}, std::pair{"ZCL", ":"}}) {
      // Replaces the renamed text anywhere in the label, not just when it is the whole label:
      // "ZCM-ZCL" first becomes ",-ZCL" and then ",-:". The search resumes just after the one
      // character put in.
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
    // The entry already there is kept, so the first label wins. Meeting the same label again is no
    // clash, and only the first real clash is worded as the example.
    if (!added && at->second != label) {
      if (shared++ == 0)
        example = "\"" + at->second + "\" and \"" + label + "\" are both " + at->first;
    }
    return at->first;
  }

  // Drops empty constituents (nonterminal leaves, the tag "-NONE-" with its word, and
  // nodes left without children), renames every label to
  // its grammar name and checks that every word stands alone under its tag.  Returns the
  // node, or null when it was dropped.
  CfgNode* PrepareNode(CfgNode* node) {
    // Tested before the children are walked and before the label is renamed: the trace word must
    // not enter the terminal book, and the comparison needs the treebank's own tag.
    if (node->child_count == 1 && node->children && IsWordLeaf(node->children[0]) &&
        std::strcmp(node->label, kEmptyElementTag) == 0) {
      ++dropped;  // a trace or another empty element of a Penn treebank
      return nullptr;
    }
    if (node->child_count == 0 || !node->children) {
      if (node->kind != 2) {
        ++dropped;
        return nullptr;
      }
      node->label = tstrdup(Terminal(node->label).c_str());
      return node;
    }
    int kept = 0;
    for (unsigned j = 0; j < node->child_count; ++j) {
      // Closes the gaps in place. kept never runs ahead of j, so no unread child is overwritten:
      // with children A, an empty element and B, kept goes 1, 1, 2 and B moves to slot 1.
      if (CfgNode* child = PrepareNode(node->children[j])) node->children[kept++] = child;
    }
    node->child_count = static_cast<uint16_t>(kept);
    // Dropping works its way upwards. An NP whose only child is "-NONE-" over a trace adds 2 to
    // dropped: one for the tag with its word, one for the NP left empty.
    if (kept == 0) {
      ++dropped;
      return nullptr;
    }
    // Checked after the empty constituents are gone, so a word whose sisters were all dropped
    // passes. CollectTags relies on this rule to find exactly one tag for each word.
    if (kept > 1) {
      for (int j = 0; j < kept; ++j) {
        if (IsWordLeaf(node->children[j])) {
          throw ExtractError(*source + ", tree " + std::to_string(tree_number) + ": the word " +
                             node->children[j]->label + " under " + node->label +
                             " has sister nodes; every word must be the only child of its tag");
        }
      }
    }
    node->kind = 1;
    // Renamed last, so that the checks above and the error message still see the label from the
    // reader.
    node->label = tstrdup(Nonterminal(node->label).c_str());
    return node;
  }
};

TreePreparer::TreePreparer(const ExtractOptions& options, bool penn)
    : state_(std::make_unique<State>(options, penn)) {}
TreePreparer::~TreePreparer() = default;

CfgNode* TreePreparer::Prepare(CfgNode* root, const std::string& source, long tree_number) {
  state_->source = &source;
  state_->tree_number = tree_number;
  root = root ? state_->PrepareNode(root) : nullptr;
  // A root without children at this point is a bare word, which has no constituent to cut subtrees
  // from.
  if (!root || root->child_count == 0) return nullptr;
  // Binarization comes after the renaming, so introduced nodes are built from grammar names and
  // never enter the label book. The Markov variant may hand back a different root, so callers must
  // go on with the returned pointer.
  if (state_->options.binarization == Binarization::kHeadMarkov) {
    return heads::HeadMarkovBinarize(root, state_->options.markov, static_cast<int>(tree_number));
  }
  Binarize(root);
  return root;
}

long TreePreparer::dropped_leaves() const {
  return state_->dropped;
}

// Copying into an ordered map gives the settings file a fixed line order, which the hash table
// would not promise. Words are left out: only nonterminals are listed.
std::map<std::string, std::string> TreePreparer::Renamed() const {
  std::map<std::string, std::string> renamed;
  for (const auto& [name, label] : state_->nonterminals) {
    if (name != label) renamed.emplace(name, label);
  }
  return renamed;
}

long TreePreparer::shared_names() const {
  return state_->shared;
}

std::string TreePreparer::shared_example() const {
  return state_->example;
}

namespace {

template <class F>
void ForEachNode(CfgNode* node, F&& fn) {
  fn(node);
  for (unsigned j = 0; j < node->child_count; ++j) ForEachNode(node->children[j], fn);
}

std::string NumberText(double value) {
  char text[64];
  // Gives the shortest text that reads back as the same double, whatever the locale: 1.0 becomes
  // "1" and 0.5 becomes "0.5". No terminator is written, hence the string built from result.ptr.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Step 1: the treebank, prepared, into the scratch file in the coded form.
void PrepareTreebank(FILE* in, const ExtractOptions& options, FILE* scratch, TreePreparer& preparer,
                     ExtractReport& report, Progress& progress) {
  CfgTree tree;
  tree.source = options.treebank;
  long skipped = 0;
  for (;;) {
    // Stays 1 for Penn trees, whose reader returns no frequency.
    double frequency = 1.0;
    switch (report.form) {
      case TreebankForm::kPenn:
        read_ptb(in, &tree);
        break;
      case TreebankForm::kBracketed:
        frequency = read_cfg(in, &tree);
        break;
      // Extract has already replaced kAuto by a detected form, so what arrives here is the coded
      // form.
      default:
        decode_cfg_with_freq(in, &tree);
        frequency = tree.frequency;
        break;
    }
    // A null root is how the readers report the end of the input.
    if (!tree.root) break;
    // Written as a negated comparison so that NaN is refused too; isfinite catches infinity.
    // Positive frequencies keep every subtree count above zero, which the logarithm in
    // NumberSubtrees needs.
    if (!(frequency > 0) || !std::isfinite(frequency)) {
      throw ExtractError(options.treebank + ", tree " + std::to_string(tree.tree_number) +
                         ": frequency " + NumberText(frequency) +
                         " (frequencies must be positive)");
    }
    CfgNode* root = preparer.Prepare(tree.root, options.treebank, tree.tree_number);
    if (!root) {
      ++skipped;  // nothing but a word, or an empty constituent
      tfree();
      continue;
    }
    // Runs on the prepared tree, so introduced nodes count as nodes and words of skipped trees are
    // not counted. Each word adds its tree's frequency to the global table: two occurrences in a
    // tree of frequency 3 add 6. The table must be complete before step 2 compares words with the
    // unknown threshold.
    ForEachNode(root, [&](CfgNode* node) {
      ++report.nodes;
      if (IsWordLeaf(node)) {
        ++report.words;
        Add_Symbol(Ptr2GlobalSymTab(), node->label, frequency);
      }
    });
    // Preparing may have changed the root, and code_cfg writes whatever the tree holds.
    tree.root = root;
    // The frequency goes in front of the coded tree, where step 2 reads it back into
    // tree.frequency. NumberText makes the round trip exact.
    std::fputs(NumberText(frequency).c_str(), scratch);
    std::fputc(' ', scratch);
    code_cfg(scratch, &tree);
    ++report.trees;
    tfree();
    progress.Step([&] { return "reading: " + std::to_string(report.trees) + " trees"; });
  }
  if (skipped) {
    std::fprintf(stderr, "%s: warning: %ld trees without a constituent left out\n",
                 options.program.c_str(), skipped);
  }
  report.dropped_leaves = preparer.dropped_leaves();
  // Also reached when the file had trees but every one of them was skipped.
  if (report.trees == 0) throw ExtractError(options.treebank + " holds no trees");
  // The writes in the loop are not checked one by one; ferror remembers an earlier failure and the
  // flush brings out a late one, such as a full disk, before step 2 reads the file.
  if (std::fflush(scratch) != 0 || std::ferror(scratch)) {
    throw ExtractError(SystemError("cannot write the scratch copy of", options.treebank));
  }
  progress.Done("read " + std::to_string(report.trees) + " trees (" + FormName(report.form) +
                "), " + std::to_string(report.words) + " words");
}

// The POS tags of a tree from left to right.
void CollectTags(const CfgNode* node, std::vector<const char*>& tags) {
  // Stops at the node directly over a word, so in a unary chain NP over NN over a word only NN is
  // collected.
  if (node->child_count == 1 && IsWordLeaf(node->children[0])) {
    tags.push_back(node->label);
    return;
  }
  for (unsigned j = 0; j < node->child_count; ++j) CollectTags(node->children[j], tags);
}

// The words of a tree from left to right, as n-gram words.
void CollectWords(const CfgNode* node, std::vector<std::string_view>& words) {
  if (IsWordLeaf(node)) {
    // The view points into the node's label, so the collected words are valid only until the tree
    // is freed.
    std::string_view word = node->label;
    if (!word.empty() && word.back() == '_') word.remove_suffix(1);  // NgramWordOf
    words.push_back(word);
    return;
  }
  for (unsigned j = 0; j < node->child_count; ++j) CollectWords(node->children[j], words);
}

void CountTagNgrams(const CfgNode* root) {
  std::vector<const char*> tags;
  CollectTags(root, tags);
  if (tags.empty()) return;
  // Sized once and never grown, because the elements point at each other. Tags DT NN VB become a
  // list DT to NN to VB, with a null link after VB.
  std::vector<WordPosition> words(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) {
    words[i] = WordPosition{tags[i], i + 1 < tags.size() ? &words[i + 1] : nullptr, 1};
  }
  SavePosBigrams(words.data());
}

// Step 2: the subtrees of the prepared trees.
void ExtractSubtrees(FILE* scratch, const ExtractOptions& options, WordNgramCounter& word_ngrams,
                     ExtractReport& report, Progress& progress) {
  // The stream stands at its end after step 1, and C also requires a repositioning between writing
  // and reading the same stream.
  std::rewind(scratch);
  // These settings must be in place before the first decode_cfg: the loop below has no call of its
  // own that cuts subtrees, since in this mode reading a tree also counts its subtrees.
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
  // Without a class function all rare words share the one generic terminal.
  settings.word_class =
      options.unknown_words == UnknownWords::kSignatures ? heads::UnknownWordClass : nullptr;

  CfgTree tree;
  long done = 0;
  std::vector<std::string_view> words;
  for (decode_cfg(scratch, &tree); tree.root; decode_cfg(scratch, &tree)) {
    CountTagNgrams(tree.root);
    words.clear();
    CollectWords(tree.root, words);  // rare words replaced as the subtrees have them
    // Must come before tfree, because the words are views into the tree's labels. The sentence
    // counts with its tree's frequency.
    word_ngrams.AddSentence(words, tree.frequency);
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
  // Decides for all subtrees before any is numbered, since each probability needs the finished
  // total of its root label.
  std::vector<bool> kept(n);
  std::unordered_map<std::string, double> totals;  // root label -> summed count of kept subtrees
  for (std::size_t i = 0; i < n; ++i) {
    // Depth 1 is kept whatever its count. With a min_count of 3, a rule seen once stays, while a
    // subtree of depth 2 seen twice goes.
    kept[i] = StoredSubtreeWeight(i) >= options.min_count || StoredSubtreeShape(i).depth == 1;
    if (kept[i]) totals[StoredSubtreeRoot(i)] += StoredSubtreeWeight(i);
  }
  // Entered before any subtree so that it takes the first place among the nonterminals. The node
  // only carries the name and can be freed at once.
  SubtreeNode* start = NewSubtreeNode(kStartSymbol, 1);  // the first nonterminal written
  UpdateNonTs(start);
  FreeRPtr(start);
  for (std::size_t i = 0; i < n; ++i) {
    if (!kept[i]) continue;
    SubtreeNode* subtree = MakeStoredSubtree(i);
    // Dropped subtrees are not in the total, so the kept ones under a root label sum to 1. With
    // kept counts 3 and 1 under NP the total is 4, and the first gets log10(0.75), about -0.125.
    subtree->probability = std::log10(StoredSubtreeWeight(i) / totals[subtree->name]);
    // Copied before StartUpdate takes the subtree into the numbering, so that PrintUnaryList works
    // with the value CTCode had on entry.
    UnaryState().treenumber = CTCode;
    StartUpdate(subtree);
    PrintUnaryList(subtree);
    FreeRPtr(subtree);
    progress.Step([&] { return "numbering: " + std::to_string(CTCode) + " subtrees"; });
  }
  // Leaves the final count behind for FinalPrintUnaryList, which Extract calls after this step.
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
  // Zero is a real bound that allows none, so it is printed as a number; only negative values mean
  // no bound.
  return bound < 0 ? "none" : std::to_string(bound);
}

void WriteSettings(FILE* out, const ExtractOptions& options, const ExtractReport& report,
                   const TreePreparer& names) {
  auto line = [&](const char* key, const std::string& value) {
    std::fprintf(out, "%s %s\n", key, value.c_str());
  };
  std::fputs(
      "# vartok-extract: how grammar.txt was made from its treebank.\n"
      "# To print a parse as a treebank tree: leave out the start symbol over the root, undo\n"
      "# the binarization (right-linear: put the children of every node whose name ends in\n"
      "# the introduced-marker in place of that node; head-markov: UndoHeadMarkov with the\n"
      "# markov options) and write every nonterminal by its label below (names not listed\n"
      "# are their own labels).  training/Restore.h does all this.\n",
      out);
  line("format", "1");
  // Only the file name is written, so the same treebank read from another folder gives the same
  // text: "data/bank.txt" is noted as "bank.txt".
  line("treebank", std::filesystem::path(options.treebank).filename().string());
  line("treebank-form", FormName(report.form));
  line("trees", std::to_string(report.trees));
  line("words", std::to_string(report.words));
  line("depth", std::to_string(options.depth));
  line("max-substitution-sites", BoundText(options.max_sites));
  line("max-words", BoundText(options.max_words));
  line("min-count", NumberText(options.min_count));
  line("binarization", BinarizationName(options.binarization));
  // The Markov lines appear only when those options shaped the trees; a right-linear grammar has
  // no such keys.
  if (options.binarization == Binarization::kHeadMarkov) {
    const heads::MarkovOptions& m = options.markov;
    line("markov-horizontal", std::to_string(m.horizontal));
    line("markov-vertical", std::to_string(m.vertical));
    line("markov-head-path", std::to_string(m.head_path));
    line("markov-head-sister", m.head_sister ? "1" : "0");
    line("markov-complements", m.complements ? "1" : "0");
    line("markov-adjacency", m.adjacency ? "1" : "0");
    line("markov-two-step", m.two_step ? "1" : "0");
    line("markov-raise-punctuation", m.raise_punctuation ? "1" : "0");
    line("markov-coordination", m.coordination ? "1" : "0");
  }
  line("introduced-marker", "@");
  line("start-symbol", kStartSymbol);
  line("unknown-threshold", NumberText(options.unknown_threshold));
  line("unknown-terminal", kUnknownTerminal);
  line("word-classes", UnknownWordsName(options.unknown_words));
  line("grammar-names", "1");
  line("unknown-words", std::to_string(report.unknown_words));
  line("subtree-occurrences", std::to_string(report.subtree_occurrences));
  line("distinct-subtrees", std::to_string(report.distinct_subtrees));
  line("subtrees", std::to_string(report.subtrees));
  line("nonterminals", std::to_string(report.nonterminals));
  line("terminals", std::to_string(report.terminals));
  line("rules", std::to_string(report.rules));
  line("node-records", std::to_string(report.node_records));
  line("word-unigrams", std::to_string(report.word_unigrams));
  line("word-bigrams", std::to_string(report.word_bigrams));
  for (const auto& [name, label] : names.Renamed())
    std::fprintf(out, "label %s %s\n", name.c_str(), label.c_str());
}

// The toolkit keeps its state in process-wide tables, so two runs must not overlap. Clearing the
// trace stream matters after a failure in ShowAll, when it would still point at an output file
// that is gone.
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
  // -1 passes because it stands for no bound; anything lower is refused.
  if (options.max_sites < -1 || options.max_words < -1) {
    throw ExtractError("the bounds on sites and words must be 0 or more");
  }
  if (options.binarization == Binarization::kHeadMarkov) {
    std::string error = heads::MarkovOptionsError(options.markov);
    if (!error.empty()) throw ExtractError(error);
  }
  // The negated form also refuses NaN, for which every ordinary comparison is false.
  if (!(options.min_count >= 0) || !(options.unknown_threshold >= 0)) {
    throw ExtractError("the minimum count and the unknown-word threshold must be 0 or more");
  }
}

std::string ReadStart(FILE* in) {
  std::string start(65536, '\0');
  // Cut to the bytes really read, so a short file leaves no padding for DetectForm to look at and
  // an empty file gives an empty string. The rewind then lets the tree reader start at the first
  // byte.
  start.resize(std::fread(start.data(), 1, start.size(), in));
  std::rewind(in);
  return start;
}

}  // namespace

const char* BinarizationName(Binarization binarization) {
  return binarization == Binarization::kHeadMarkov ? "head-markov" : "right-linear";
}

const char* UnknownWordsName(UnknownWords unknown) {
  return unknown == UnknownWords::kSignatures ? "signatures" : "generic";
}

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
  // Compares with the texts of FormName so the two directions cannot drift apart, but a new form
  // has to be added to this list as well. On an unknown name *form is left untouched.
  for (TreebankForm f :
       {TreebankForm::kAuto, TreebankForm::kPenn, TreebankForm::kBracketed, TreebankForm::kCoded}) {
    if (name == FormName(f)) {
      *form = f;
      return true;
    }
  }
  return false;
}

// Decides by the first few tokens only: an optional frequency, then what surrounds the first
// label. Empty input falls through to kCoded.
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
  // The word counts as a frequency only if strtod used all of it and white space follows. "2.5
  // (s,[" skips the number, whereas "12a" is left in place as a label.
  if (!first.empty() && end == first.c_str() + first.size() && word_end < start.size() &&
      space(start[word_end])) {
    at = word_end;
    while (at < start.size() && space(start[at])) ++at;
  }
  if (at < start.size() && start[at] == '(') {
    ++at;
    while (at < start.size() && space(start[at])) ++at;
    while (at < start.size() && label_char(start[at])) ++at;
    // The character after the label decides: "(s,[" has a comma and is bracketed, "(S (NP" has a
    // space and is Penn. A tree with an unlabelled outer bracket, "((S", finds no label at all and
    // is Penn too.
    return at < start.size() && start[at] == ',' ? TreebankForm::kBracketed : TreebankForm::kPenn;
  }
  while (at < start.size() && label_char(start[at])) ++at;
  // A digit after the bracket keeps the text in the coded form; other characters there mean a
  // functor word.
  if (at + 1 < start.size() && start[at] == '(' &&
      !(start[at + 1] >= '0' && start[at + 1] <= '9')) {
    return TreebankForm::kBracketed;  // a functor word: tree(s,[...]).
  }
  return TreebankForm::kCoded;
}

ExtractReport Extract(const ExtractOptions& options) {
  CheckOptions(options);
  // Options and input are checked before the folder is made, so a mistyped treebank path leaves no
  // new folder behind.
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(options.treebank.c_str(), "r"), std::fclose);
  if (!in) throw ExtractError(SystemError("cannot open", options.treebank));
  std::error_code error;
  std::filesystem::create_directories(options.output_dir, error);
  // Whether the folder is there decides, not the result of the call above; error only adds its
  // text to the message.
  if (!std::filesystem::is_directory(options.output_dir)) {
    throw ExtractError("cannot make the output folder " + options.output_dir +
                       (error ? ": " + error.message() : ""));
  }
  for (const char* name : kExtractFiles) {
    // Committing an output renames it over its path, which would replace the treebank if it were
    // one of these files.
    if (IsInputFile(in.get(), (options.output_dir + "/" + name).c_str())) {
      throw ExtractError(options.treebank + " is an output file of the folder: not overwriting it");
    }
  }

  // Starts from empty tables, whatever an earlier use of the toolkit in this process left in them.
  ResetToolkit();
  // The toolkit's tables hold every subtree of the treebank: free them when the run ends,
  // done or failed, so that a caller that goes on (vartok-train compiles next) does not
  // carry them, and a failed run leaves nothing behind.
  struct ReleaseToolkit {
    // Declared before the scratch and output files, so it is destroyed after them. The report
    // holds plain copies of the sizes and outlives this reset.
    ~ReleaseToolkit() { ResetToolkit(); }
  } release;
  ExtractReport report;
  // Has to be settled before TreePreparer is built, which needs to know whether the Penn reader
  // renamed the punctuation.
  report.form =
      options.form == TreebankForm::kAuto ? DetectForm(ReadStart(in.get())) : options.form;
  Progress progress(options.progress, options.program);
  TreePreparer names(options, report.form == TreebankForm::kPenn);
  // A tmpfile vanishes when it is closed, so the scratch copy needs no cleaning up on any way out.
  std::unique_ptr<FILE, int (*)(FILE*)> scratch(std::tmpfile(), std::fclose);
  if (!scratch) throw ExtractError(SystemError("cannot make a scratch file for", options.treebank));

  PrepareTreebank(in.get(), options, scratch.get(), names, report, progress);
  if (names.shared_names()) {
    std::fprintf(stderr,
                 "%s: warning: %ld labels or words share their grammar name with another (%s)\n",
                 options.program.c_str(), names.shared_names(), names.shared_example().c_str());
  }
  WordNgramCounter word_ngrams;
  ExtractSubtrees(scratch.get(), options, word_ngrams, report, progress);
  report.word_unigrams = word_ngrams.unigram_count();
  report.word_bigrams = word_ngrams.bigram_count();
  NumberSubtrees(options, report, progress);

  OutputFile grammar(options.output_dir, "grammar.txt");
  // ShowAll takes no stream argument and prints to the trace stream, so that is pointed at the
  // file for the one call and detached before the commit finishes the file.
  SetTraceOut(grammar.get());
  ShowAll();
  SetTraceOut(nullptr);
  grammar.Commit();
  OutputFile unary(options.output_dir, "unary.c");
  // Same pattern as for the grammar: the global pointer is lent for one call and cleared before
  // the stream goes away.
  UnaryState().UnaryPlacesFile = unary.get();
  FinalPrintUnaryList();
  std::fputc('\n', unary.get());
  UnaryState().UnaryPlacesFile = nullptr;
  unary.Commit();
  OutputFile ngrams(options.output_dir, "ngrams.txt");
  // The tag counts printed here were gathered by CountTagNgrams during step 2 and live in the
  // toolkit until the reset.
  fpNGRAMS = ngrams.get();
  PrintNgrams();
  fpNGRAMS = nullptr;
  ngrams.Commit();
  OutputFile arpa(options.output_dir, "words.arpa");
  word_ngrams.WriteArpa(arpa.get());
  arpa.Commit();
  OutputFile settings(options.output_dir, "settings.txt");
  // Needs the finished report, including the n-gram sizes, and the label book filled in step 1.
  WriteSettings(settings.get(), options, report, names);
  settings.Commit();
  progress.Done("wrote " + options.output_dir +
                "/grammar.txt, unary.c, ngrams.txt, words.arpa, settings.txt");
  return report;
}

}  // namespace vartok::training
