// Extract: from a treebank to the grammar text of data-oriented parsing, the driver that
// cuts the subtrees out of a treebank and hands them to the toolkit's numbering.
//
// One run (Extract) reads a treebank and writes into an output folder:
//
//   grammar.txt   the grammar text that gramcomp compiles unchanged: the symbols, every
//                 rule with the node records of its subtree nodes, and after "##" the log10
//                 probability of every subtree in subtree-code order (Update.h)
//   unary.c       the unary-chain tables of the subtrees (PrintingUnary.h)
//   ngrams.txt    the part-of-speech tag bigrams and unigrams (BigramProduction.h)
//   words.arpa    the word bigram model of the sentences in ARPA form (WordNgrams.h)
//   settings.txt  how the grammar was made (options, sizes) and what a parser needs to
//                 print trees back: the binarization, the start symbol, the unknown-word
//                 terminal and the treebank labels whose grammar names differ from them
//
// The steps:
//   1. Every tree is read (Penn style, bracketed or coded form; docs/tree-forms.md),
//      empty constituents are dropped, every label becomes its grammar
//      name (GrammarNames.h) and the tree is made binary (TreePreparer below): by default
//      every node with more than two children becomes a right-linear chain (X over
//      C1 ... Cn becomes X over C1 and X@, X@ over C2 and X@, ..., the last X@ over Cn-1
//      and Cn); with Binarization::kHeadMarkov the head-driven Markov binarization of
//      HeadMarkov.h.  The trees go in the coded form to a scratch file and every word's
//      frequency to the global symbol table.
//   2. The scratch file is read again in subtree mode (SubtreeStore.h): words seen at most
//      `unknown_threshold` times become unknown-word terminals ("xxxunknown_", or with
//      UnknownWords::kSignatures the English signature classes of UnknownWordClass),
//      every subtree of depth at most `depth` is counted with its tree's frequency, the
//      subtree "sss" over the root label is added for every tree (so "sss" is the start
//      symbol), and the tag sequence and the word sequence of every sentence are counted
//      for the n-gram tables.
//   3. The subtrees of depth 2 or more seen less than `min_count` times are dropped; the
//      probability of every other subtree is its count divided by the summed count of
//      the kept subtrees with the same root label.  The subtrees are numbered in the order
//      they were first seen and the files written.
// The same treebank and options give byte-identical files.  Each file is written under a
// temporary name in the output folder and renamed when complete, so a failed run leaves
// no half-written file behind.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "HeadMarkov.h"
#include "SubtreeStore.h"
#include "cfgtree.h"

namespace vartok::training {

enum class TreebankForm { kAuto, kPenn, kBracketed, kCoded };

// How trees are made binary: right-linear chains of "@" nodes, or head-driven Markov
// chains (HeadMarkovBinarize with the MarkovOptions).
enum class Binarization { kRightLinear, kHeadMarkov };

// The terminals that rare words become: "xxxunknown_" for all, or the English signature
// classes of UnknownWordClass ("xxxunknownfING_", "xxxunknowniCAP_", ...).
enum class UnknownWords { kGeneric, kSignatures };

struct ExtractOptions {
  std::string treebank;    // the treebank file
  std::string output_dir;  // created when missing
  TreebankForm form = TreebankForm::kAuto;
  int depth = 1;                   // 1 (a treebank PCFG) to kMaxDepth
  int max_sites = -1;              // substitution sites of a subtree of depth >= 2; -1: no bound
  int max_words = -1;              // words of a subtree of depth >= 2; -1: no bound
  double min_count = 0.0;          // subtrees of depth >= 2 seen less often are dropped
  double unknown_threshold = 1.0;  // words seen at most this often become unknown; 0: none
  UnknownWords unknown_words = UnknownWords::kGeneric;
  Binarization binarization = Binarization::kRightLinear;
  heads::MarkovOptions markov;             // with Binarization::kHeadMarkov
  bool progress = true;                    // progress lines on standard error
  std::string program = "vartok-extract";  // names the messages
};

// Own codes double with every level of a subtree (below 2^(depth + 1)); up to this depth
// they fit the 32-bit node records.
inline constexpr int kMaxDepth = 30;

struct ExtractReport {
  long trees = 0;
  long nodes = 0;                // after binarization
  long words = 0;                // word tokens
  long unknown_words = 0;        // word tokens replaced by an unknown-word terminal
  long dropped_leaves = 0;       // nonterminal leaves dropped
  long subtree_occurrences = 0;  // subtrees counted, equal ones each time
  long distinct_subtrees = 0;
  long subtrees = 0;       // kept and numbered
  long word_unigrams = 0;  // entries of words.arpa
  long word_bigrams = 0;
  int nonterminals = 0;
  int terminals = 0;
  int rules = 0;
  int64_t node_records = 0;
  TreebankForm form = TreebankForm::kAuto;  // the form read
};

// Bad options, an unreadable treebank or an unwritable output folder.  Malformed trees
// end the process through the toolkit's readers ("Error: FILE, tree N, line L: WHAT").
class ExtractError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

ExtractReport Extract(const ExtractOptions& options);

// The files Extract writes into the output folder.
inline constexpr const char* kExtractFiles[] = {"grammar.txt", "unary.c", "ngrams.txt",
                                                "words.arpa", "settings.txt"};

// What the extraction does to one tree before it cuts subtrees: empty constituents
// (nonterminal leaves, and the Penn treebanks' empty elements: the tag "-NONE-" over a
// trace such as *T*-1) and nodes left without children are dropped, every label becomes
// its grammar name (nonterminals by NonterminalName, words by TerminalName), and the tree
// is made binary by the options' binarization.  The treebank labels behind the names are
// kept for the settings file (the first label wins when two share a name).
class TreePreparer {
 public:
  // `penn`: the trees come from the Penn-style reader, which wrote "," and ":" as ZCM and
  // ZCL; the labels kept are the treebank's own.
  TreePreparer(const ExtractOptions& options, bool penn);
  ~TreePreparer();
  TreePreparer(const TreePreparer&) = delete;
  TreePreparer& operator=(const TreePreparer&) = delete;

  // The prepared tree (nodes in the tree arena; the given tree's nodes are reused), or
  // null when no constituent is left (the tree is nothing but a word or empty
  // constituents).  A word with sister nodes is refused with ExtractError naming `source`
  // and the tree number.
  CfgNode* Prepare(CfgNode* root, const std::string& source, long tree_number);

  long dropped_leaves() const;
  // Nonterminal grammar names that differ from their treebank labels: name -> label.
  std::map<std::string, std::string> Renamed() const;
  // Labels or words that took a name another one had, and an example for the warning.
  long shared_names() const;
  std::string shared_example() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

const char* FormName(TreebankForm form);  // "auto", "penn", "bracketed", "coded"
bool FormOfName(const std::string& name, TreebankForm* form);
const char* BinarizationName(Binarization binarization);  // "right-linear", "head-markov"
const char* UnknownWordsName(UnknownWords unknown);       // "generic", "signatures"
// The form of a treebank from its first tree.
TreebankForm DetectForm(const std::string& start);

}  // namespace vartok::training
