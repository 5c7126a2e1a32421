/*
 * Checks RestoreTree from two sides. Hand-written parses are restored with given words and label
 * tables and compared as one-line text; then the trees of a sample treebank are prepared with
 * TreePreparer, put under the start symbol and restored, which has to give the text that Expected
 * computed from the tree as read. Trees come through ForEachPennTree, which frees the arena after
 * each one, so the checks on a tree run inside its callback.
 */
#include "Restore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Extract.h"
#include "tnew.h"

namespace vartok::training {
namespace {

// Splits on white space, so "the dog barks ." gives four words, the full stop being one of its
// own, to match a parse with four leaves.
std::vector<std::string> Words(const std::string& sentence) {
  std::istringstream in(sentence);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The trees of a Penn-style text, each handed to `use` while it is in the arena.
template <class Use>
int ForEachPennTree(std::string text, Use&& use) {
  // fmemopen reads from the buffer it is given, so `text` is a copy of this function's own that
  // stays in place until fclose.
  FILE* in = fmemopen(text.data(), text.size(), "r");
  CfgTree holder;
  holder.source = "test";
  int trees = 0;
  // A null holder.root after read_ptb ends the loop. The callback must be done with a tree before
  // tfree() releases it, so it may not keep node pointers for later.
  for (read_ptb(in, &holder); holder.root; read_ptb(in, &holder)) {
    use(holder.root, ++trees);
    tfree();
  }
  std::fclose(in);
  return trees;
}

// In the first case "sss" goes because it stands over one inner node, S@ gives way to its children
// VP and ZPT, the table turns ZPT into ".", and the four words replace the x leaves from left to
// right. label_table decides how an unlisted name is read: ZN61 becomes 61 when it is false, while
// ZAB stays ZAB when it is true.
TEST(RestoreTest, ParsesOfTheGrammarBecomeTreebankTrees) {
  struct Case {
    const char* what;
    const char* parse;  // leaves are placeholders: the words replace them
    const char* words;
    Binarization binarization;
    std::map<std::string, std::string> labels;
    bool label_table;
    const char* restored;
  } cases[] = {
      {"right-linear chain under the start symbol",
       "(sss (TOP (S (NP (DT x) (NN x)) (S@ (VP (VBZ x)) (ZPT x)))))",
       "the dog barks .",
       Binarization::kRightLinear,
       {{"ZPT", "."}},
       true,
       "(TOP (S (NP (DT the) (NN dog)) (VP (VBZ barks)) (. .)))"},
      {"a longer chain under the toolkit's other tops",
       "(ssss (sss@ (X (A x) (X@ (B x) (X@ (C x) (D x))))))",
       "a b c d",
       Binarization::kRightLinear,
       {},
       true,
       "(X (A a) (B b) (C c) (D d))"},
      {"unknown-word terminals print as the input's words",
       "(sss (S (NNP xxxunknowniCAP) (VP (VBD xxxunknown))))",
       "Vinken joined",
       Binarization::kRightLinear,
       {},
       true,
       "(S (NNP Vinken) (VP (VBD joined)))"},
      {"a model without a label table: the names are read back",
       "(sss (S (NP (PRPZDL x) (NN x)) (S@ (ZCM x) (ZN61 x))))",
       "his dog , 61",
       Binarization::kRightLinear,
       {},
       false,
       "(S (NP (PRP$ his) (NN dog)) (, ,) (61 61))"},
      {"with a label table, a name it does not list is its own label",
       "(sss (ZAB (ZN61 x) (ZCM x)))",
       "61 ,",
       Binarization::kRightLinear,
       {{"ZN61", "61"}, {"ZCM", ","}},
       true,
       "(ZAB (61 61) (, ,))"},
      {"head-driven Markov chains",
       "(sss (TOP (S (S-RRvp-L@ (NP (NP-RRnn-L@ (DT x)) (NN x))) (S@ (VP (VBD x)) "
       "(S-LLvp-R@ (ZPT x))))))",
       "the man left .",
       Binarization::kHeadMarkov,
       {{"ZPT", "."}},
       true,
       "(TOP (S (NP (DT the) (NN man)) (VP (VBD left)) (. .)))"},
  };
  for (const Case& c : cases) {
    ModelTraining training;
    training.binarization = c.binarization;
    training.labels = c.labels;
    training.label_table = c.label_table;
    ForEachPennTree(c.parse, [&](CfgNode* parse, int) {
      std::string error;
      CfgNode* root = RestoreTree(parse, Words(c.words), training, &error);
      // A failing ASSERT_NE returns from the lambda, not from the test, so tfree() is still
      // reached and the remaining cases still run.
      ASSERT_NE(root, nullptr) << c.what << ": " << error;
      EXPECT_EQ(PennTreeText(root), c.restored) << c.what;
    });
  }
}

TEST(RestoreTest, RefusesWhatIsNoParseOfTheSentence) {
  ModelTraining training;
  std::string error;
  EXPECT_EQ(RestoreTree(nullptr, {}, training, &error), nullptr);
  EXPECT_EQ(error, "no parse to restore");
  ForEachPennTree("(sss (S (NP (NN x)) (VP (VBD x))))", [&](CfgNode* parse, int) {
    // Words are assigned to leaves by position, so two leaves against three words must be refused,
    // not filled in part.
    EXPECT_EQ(RestoreTree(parse, Words("a b c"), training, &error), nullptr);
    EXPECT_EQ(error, "the parse has 2 words, the sentence 3");
  });
}

// What a treebank tree looks like once the extraction has prepared it and the restoration
// has undone that, computed without either: empty elements and the nodes they leave empty
// are gone, and labels and words are as the treebank wrote them.
bool Expected(const CfgNode* node, std::string& text, std::vector<std::string>& words) {
  // Undoes the reader's names for comma and colon wherever they stand in the text: "1ZCM000"
  // becomes "1,000". The inner loop ends because neither replacement contains the name searched
  // for.
  auto unrenamed = [](std::string label) {
    for (auto [renamed, c] : {std::pair{"ZCM", ","}, std::pair{"ZCL", ":"}}) {
      for (auto at = label.find(renamed); at != std::string::npos; at = label.find(renamed)) {
        label.replace(at, 3, c);
      }
    }
    return label;
  };
  if (node->kind == 2) {
    std::string word = node->label;
    word.pop_back();  // the reader's "_"
    words.push_back(unrenamed(word));
    text += words.back();
    return true;
  }
  // Returning before the children are visited keeps the word under -NONE- out of `words` as well
  // as out of the text; otherwise `words` would be longer than the prepared tree's leaves.
  if (node->child_count == 0 || std::strcmp(node->label, "-NONE-") == 0) return false;
  std::string inner;
  for (unsigned j = 0; j < node->child_count; ++j) {
    std::string child;
    if (Expected(node->children[j], child, words)) inner += " " + child;
  }
  // A node whose children have all vanished goes too: (S (NP (-NONE- *)) (VP (VB go))) gives (S
  // (VP (VB go))).
  if (inner.empty()) return false;
  text += "(" + unrenamed(node->label) + inner + ")";
  return true;
}

CfgNode* UnderStartSymbol(CfgNode* root) {
  // Taken from the tree arena like the tree below it, so the tfree() in ForEachPennTree releases
  // both.
  auto* top = static_cast<CfgNode*>(talloc(sizeof(CfgNode)));
  std::memset(top, 0, sizeof *top);
  top->label = tstrdup("sss");
  top->kind = 1;
  top->address = 1;
  top->child_count = 1;
  top->children = static_cast<CfgNode**>(talloc(sizeof(CfgNode*)));
  top->children[0] = root;
  return top;
}

// Every tree of the example treebank, prepared as the extraction prepares it (labels as
// grammar names, words as terminals, binarized) and put under the start symbol, is what
// the grammar's parse of its sentence would be; restored, it is the treebank's tree again.
TEST(RestoreTest, PreparedTreesOfTheExampleTreebankComeBack) {
  std::string bank;
  {
    FILE* in = std::fopen(VARTOK_SOURCE_DIR "/examples/penn-sample.mrg", "r");
    ASSERT_NE(in, nullptr);
    for (int c; (c = std::fgetc(in)) != EOF;) bank += static_cast<char>(c);
    std::fclose(in);
  }
  ExtractOptions right;
  ExtractOptions head;
  head.binarization = Binarization::kHeadMarkov;
  ExtractOptions every = head;
  every.markov = {.horizontal = 2,
                  .vertical = 2,
                  .head_path = 2,
                  .head_sister = true,
                  .complements = true,
                  .two_step = true,
                  .coordination = true};
  ExtractOptions adjacency = head;
  adjacency.markov.adjacency = true;
  testing::internal::CaptureStderr();  // the head table's warnings
  for (const ExtractOptions* options : {&right, &head, &every, &adjacency}) {
    TreePreparer preparer(*options, true);
    ModelTraining training;
    training.binarization = options->binarization;
    // The Markov names are taken apart by these options, so they must be the ones the preparer
    // built the names with.
    training.markov = options->markov;
    training.label_table = true;
    int restored = 0;
    ForEachPennTree(bank, [&](CfgNode* root, int number) {
      std::string expected;
      std::vector<std::string> words;
      // Expected has to see the tree before Prepare does. A tree of nothing but empty elements is
      // skipped and does not count as restored.
      if (!Expected(root, expected, words)) return;
      CfgNode* prepared = preparer.Prepare(root, "sample", number);
      ASSERT_NE(prepared, nullptr) << expected;
      // One preparer serves all trees of an option set, so its renamings are fetched again after
      // each Prepare, to cover names this tree brought in.
      training.labels = preparer.Renamed();
      std::string error;
      CfgNode* back = RestoreTree(UnderStartSymbol(prepared), words, training, &error);
      ASSERT_NE(back, nullptr) << error;
      EXPECT_EQ(PennTreeText(back), expected) << BinarizationName(options->binarization);
      ++restored;
    });
    // Without this bound the test would also pass if no tree were read or all were skipped.
    EXPECT_GT(restored, 100);
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace vartok::training
