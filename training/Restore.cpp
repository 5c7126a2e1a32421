/*
 * Turns a parse made with a model's grammar back into a tree of the treebank's shape, and prints
 * trees in Penn bracketing. RestoreTree steps below the artificial top symbols, undoes the
 * binarization, then puts in the original labels and words. The binarization goes first because
 * its introduced nodes are recognised by their grammar names, which relabelling may change. The
 * tree is altered in place, so the parse passed in does not keep its old form, even when the
 * restoring fails.
 */
#include "Restore.h"

#include <cstring>

#include "GrammarNames.h"
#include "tnew.h"

namespace vartok::training {

namespace {

bool IsInner(const CfgNode* node) {
  return node->children && node->child_count > 0;
}

bool EndsWithAt(const char* label) {
  const std::size_t n = std::strlen(label);
  return n > 0 && label[n - 1] == '@';
}

// The children of `node`, with every introduced ("@") child replaced by its own children.
void SplicedChildren(const CfgNode* node, std::vector<CfgNode*>& out) {
  // The recursion flattens a whole chain in order: S(NNP S@(PRPZDL S@(VBD ZPT))) gives NNP,
  // PRPZDL, VBD, ZPT. A leaf whose label ends in "@" is kept, as it has no children to take its
  // place.
  for (unsigned j = 0; j < node->child_count; ++j) {
    CfgNode* child = node->children[j];
    if (IsInner(child) && EndsWithAt(child->label)) {
      SplicedChildren(child, out);
    } else {
      out.push_back(child);
    }
  }
}

void UndoRightLinear(CfgNode* node) {
  if (!IsInner(node)) return;
  std::vector<CfgNode*> children;
  SplicedChildren(node, children);
  if (children.size() != node->child_count) {
    node->children = static_cast<CfgNode**>(talloc(sizeof(CfgNode*) * children.size()));
    std::memcpy(node->children, children.data(), sizeof(CfgNode*) * children.size());
    node->child_count = static_cast<uint16_t>(children.size());
  }
  for (unsigned j = 0; j < node->child_count; ++j) {
    // Splicing shifts children to new positions, so addresses are derived again from the parent's,
    // which must be set before the descent.
    node->children[j]->address = ChAddress(node->address, static_cast<int>(j));
    UndoRightLinear(node->children[j]);
  }
}

// Labels and words, left to right; `next` counts the leaves seen (every leaf of a parse
// stands for one input word).
void Relabel(CfgNode* node, const std::vector<std::string>& words, std::size_t& next,
             const ModelTraining& training) {
  if (!IsInner(node)) {
    if (next < words.size()) node->label = tstrdup(words[next].c_str());
    node->kind = 2;
    // Counting goes on past the last word, so RestoreTree can report the number of leaves when
    // there are too many.
    ++next;
    return;
  }
  auto label = training.labels.find(node->label);
  if (label != training.labels.end()) {
    node->label = tstrdup(label->second.c_str());
  } else if (!training.label_table) {
    node->label = tstrdup(LabelOfName(node->label).c_str());
  }
  for (unsigned j = 0; j < node->child_count; ++j)
    Relabel(node->children[j], words, next, training);
}

// The artificial symbols over a parse: the model's start symbol and the toolkit's "sss",
// "ssss" and "sss@" (the sentence extension).
bool IsArtificialTop(const CfgNode* node, const ModelTraining& training) {
  // Requiring a single inner child means the descent never ends on a leaf.
  return node->child_count == 1 && IsInner(node->children[0]) &&
         (training.start_symbol == node->label || std::strcmp(node->label, "sss") == 0 ||
          std::strcmp(node->label, "ssss") == 0 || std::strcmp(node->label, "sss@") == 0);
}

// A leaf of kind 2 is a word and is printed bare, as in (DT the); any other leaf is printed as a
// bracketed label.
void AppendPenn(std::string& text, const CfgNode* node) {
  if (!IsInner(node)) {
    if (node->kind == 2) {
      text += node->label;
    } else {
      text += "(";
      text += node->label;
      text += ")";
    }
    return;
  }
  text += "(";
  text += node->label;
  for (unsigned j = 0; j < node->child_count; ++j) {
    text += " ";
    AppendPenn(text, node->children[j]);
  }
  text += ")";
}

}  // namespace

CfgNode* RestoreTree(CfgNode* parse, const std::vector<std::string>& words,
                     const ModelTraining& training, std::string* error) {
  if (!parse) {
    *error = "no parse to restore";
    return nullptr;
  }
  CfgNode* root = parse;
  while (IsArtificialTop(root, training)) root = root->children[0];
  // Addresses count from the restored root, not from the artificial symbols above it.
  root->address = 1.0;
  if (training.binarization == Binarization::kHeadMarkov) {
    heads::UndoHeadMarkov(root, training.markov);
  } else {
    UndoRightLinear(root);
  }
  std::size_t used = 0;
  Relabel(root, words, used, training);
  if (used != words.size()) {
    *error = "the parse has " + std::to_string(used) + " words, the sentence " +
             std::to_string(words.size());
    return nullptr;
  }
  return root;
}

std::string PennTreeText(const CfgNode* root) {
  std::string text;
  if (root) AppendPenn(text, root);
  return text;
}

}  // namespace vartok::training
