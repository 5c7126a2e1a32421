/*
 * Turns a treebank tree into a binary, head-annotated copy and undoes that form in place.
 * Binarizing copies the CfgNode tree into RPtr nodes, runs the head and lexicalization passes over
 * them under temporary global settings, folds long child lists and copies the result back to
 * CfgNodes. Undoing works from names alone: it recognises helper nodes by their labels, splices
 * them out from the root down and strips what the options added to the labels. The same options
 * must therefore be given to both directions.
 */
#include "HeadMarkov.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CorpusSpecific.h"
#include "ExtensionTrans.h"
#include "HeadRecognition.h"
#include "LexicalizeGen.h"
#include "RPtrTree.h"
#include "UnknownWords.h"
#include "tnew.h"

namespace vartok::heads {

namespace {

// The option settings of one binarization; the previous settings come back at the end.
class SettingsScope {
 public:
  // The old settings are saved in the initializer, before the body overwrites them. Starting again
  // from a default LexicalizeSettings keeps values the caller left behind from mixing with the
  // selected options.
  SettingsScope(const MarkovOptions& options, int tree_number) : saved_(settings) {
    settings = LexicalizeSettings{};
    settings.TranformToMarkov = 1;
    settings._MarkovConds = options.horizontal >= 1 ? 1 : 0;
    // Order 2 sets this flag and the one above, order 1 only the one above, order 0 neither.
    settings._SKND_MARKOV = options.horizontal >= 2 ? 1 : 0;
    settings._PARENT_COND = options.vertical >= 2 ? 1 : 0;
    settings._PCondOnModifiers = settings._PARENT_COND;
    settings._LEN_SUFF_PATH = options.head_path;
    settings._COND_MOD_ON_HDSIS = options.head_sister ? 1 : 0;
    settings._GEN_SUBCAT_FRS = options.complements ? 1 : 0;
    settings._ZLengthALA_Collins = options.adjacency ? 1 : 0;
    settings._TWO_STEP_MARKOV = options.two_step ? 1 : 0;
    settings.Tnumber = tree_number;
  }
  ~SettingsScope() { settings = saved_; }
  // A copy would restore the saved settings a second time when it is destroyed.
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

 private:
  LexicalizeSettings saved_;
};

// While a node has more than two children, its last two go under "<name>@".
void MakeBinary(RPtr node) {
  // Each round folds the last two cells and lowers the count by one. Children A B C D of X with
  // head 2 become A B X@(C D), then A X@(B X@(C D)).
  while (node->child_count > 2) {
    PList before = NthCell(node, node->child_count - 2);
    PList pair = before->next;
    before->next = nullptr;
    RPtr inner = FillRPtr(pair, 2, node->name + "@", 1);
    // Positions count from 1. If the head was the last child it is second in the pair, otherwise
    // the pair's first child is taken.
    inner->head1 = node->head1 == node->child_count ? 2 : 1;
    before->next = CrPList(inner);
    node->child_count = static_cast<uint16_t>(node->child_count - 1);
    // A head that went into the pair is now reached through the new last child: with three
    // children, head 3 becomes 2, and head 2 stays 2.
    if (node->head1 >= node->child_count) node->head1 = static_cast<int16_t>(node->child_count);
  }
}

bool IsStartStop(const CfgNode* node) {
  return node->child_count == 1 && node->children &&
         (std::strcmp(node->label, "xxxstart") == 0 || std::strcmp(node->label, "xxxstop") == 0);
}

// The children of `node` with every chain node, "@" node and start/stop node replaced by
// its own children, recursively.
void CollectChildren(const CfgNode* node, const char* owner, std::vector<CfgNode*>& out) {
  // The owner is passed down unchanged, so below S an "S@" is spliced at any depth of helper
  // nodes, while an "NP@" is kept as a child.
  const std::string intermediate = std::string(owner) + "@";
  for (unsigned j = 0; node->children && j < node->child_count; ++j) {
    CfgNode* child = node->children[j];
    // Dropped together with the word below it, since that marker is no part of the sentence.
    if (IsStartStop(child)) continue;
    if (Is_Modifier_Name(child->label) || intermediate == child->label) {
      CollectChildren(child, owner, out);
    } else {
      out.push_back(child);
    }
  }
}

void Undo(CfgNode* node, const char* parent_label, const MarkovOptions& options) {
  if (node->kind == 2) return;  // a word
  const bool inner = node->children && node->child_count > 0;
  std::vector<CfgNode*> children;
  // Must run before the label is stripped: helper nodes were named after the full name, so "Stop@"
  // is found only while this node is still called "Stop".
  if (inner) CollectChildren(node, node->label, children);
  std::string label = node->label;
  // The parent's label has already been restored here. Under "TOP", "Stop" loses "top" and becomes
  // "S", and its child "NPs" then loses "s". The root has no parent and keeps its ending.
  if (options.vertical >= 2 && parent_label && inner && !ispostag(node)) {
    const std::string suffix = CondNameOf(ImageNontOf(parent_label));
    if (label.ends_with(suffix)) label.resize(label.size() - suffix.size());
  }
  if (options.head_path > 0 && !ispostag(node)) {
    std::size_t path = label.find("--%");
    if (path != std::string::npos) label.resize(path);
  }
  if (label != node->label) node->label = tstrdup(label.c_str());
  if (!inner) return;
  if (children.size() != node->child_count ||
      !std::equal(children.begin(), children.end(), node->children)) {
    node->child_count = static_cast<uint16_t>(children.size());
    // The extra slot keeps the request above zero bytes when only start or stop nodes were below.
    node->children = static_cast<CfgNode**>(talloc(sizeof(CfgNode*) * (children.size() + 1)));
    std::copy(children.begin(), children.end(), node->children);
  }
  for (unsigned j = 0; j < node->child_count; ++j) {
    // Spliced children have moved up, so their addresses are derived anew from this node's, which
    // must be final before the recursion.
    node->children[j]->address = ChAddress(node->address, static_cast<int>(j));
    Undo(node->children[j], node->label, options);
  }
}

}  // namespace

std::string MarkovOptionsError(const MarkovOptions& options) {
  if (options.horizontal < 0 || options.horizontal > 2) {
    return "the horizontal Markov order must be 0, 1 or 2";
  }
  if (options.vertical < 1 || options.vertical > 2)
    return "the vertical Markov order must be 1 or 2";
  if (options.head_path < 0) return "the head-path length must not be negative";
  if (options.two_step && options.horizontal == 0) {
    return "two-step chains need a horizontal Markov order of 1 or 2";
  }
  return {};
}

// The options are checked before the settings are touched, and the input tree is only read.
CfgNode* HeadMarkovBinarize(const CfgNode* root, const MarkovOptions& options, int tree_number) {
  if (!root) return nullptr;
  const std::string error = MarkovOptionsError(options);
  if (!error.empty()) Fatal(stderr, "Err: %s\n", error.c_str());
  SettingsScope scope(options, tree_number);

  RPtr tree = RTreeOfCfg(root);
  // Raising changes the child lists, so it has to come before the heads, which are stored as child
  // positions.
  if (options.raise_punctuation) MapOnRootsWP(tree, RaisePunctHigh, 0);
  MapOnRootsWP(
      tree,
      [](RPtr node) {
        FindHead(node);
        // Runs second because it overwrites the head1 that FindHead set.
        if (Which_Corpus == 0 && node->child_count > 1) CorrectHeadFor(node);
      },
      0);
  if (options.coordination)
    MapOnRootsWP(
        tree, [](RPtr node) { MarkCoordinate(node); }, 0);
  LexicalizeTree(tree);
  PassPathToAll(tree);
  GenPosTagsFirst(tree);
  Transform2HeadTree(tree);
  TestTransformation(tree);
  MapOnRootsWP(tree, MakeBinary, 0);
  // The result has to be built before FreeRPtrs gives up the nodes it is copied from.
  CfgNode* result = CfgOfRTree(tree, true);
  FreeRPtrs();
  return result;
}

void UndoHeadMarkov(CfgNode* root, const MarkovOptions& options) {
  if (root) Undo(root, nullptr, options);
}

// A leaf or a null tree counts as 0, so a result of 2 or less means the tree is binary.
int MaxChildCount(const CfgNode* root) {
  if (!root || !root->children) return 0;
  int most = root->child_count;
  for (unsigned j = 0; j < root->child_count; ++j) {
    int below = MaxChildCount(root->children[j]);
    if (below > most) most = below;
  }
  return most;
}

std::string UnknownWordClass(const char* word, bool first) {
  return UnknownWExtenEnglish(word ? word : "", first ? 1 : 0);
}

}  // namespace vartok::heads
