/*
 * Builds, walks and prints pooled RPtr trees and converts them from and to CfgNode trees. Nodes
 * come into being in FillRPtr, which puts them in one process-wide pool; FreeRPtrs empties it and
 * so invalidates node pointers that callers still hold. RTreeOfCfg uses a fresh Builder for each
 * tree, so word numbers and the tag chain start again, while the pool keeps the nodes of earlier
 * trees until the next release.
 */
#include "RPtrTree.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tnew.h"

namespace vartok::heads {

namespace {

// The nodes of the current tree.  Released with their children cells by FreeRPtrs, and
// at the end of the process (a fatal error leaves a tree behind).
struct NodePool {
  std::vector<std::unique_ptr<RNode>> nodes;
  void Clear() {
    // The cells go first, because the nodes hold the only list heads the pool can reach them by.
    for (auto& node : nodes) FreePListN(node->children);
    nodes.clear();
  }
  ~NodePool() { Clear(); }
};

NodePool& Pool() {
  static NodePool pool;
  return pool;
}

bool IsWordLabel(const char* label) {
  return label && std::strchr(label, '_');
}

void AppendTree(std::string& out, RPtr node, bool names) {
  if (!node) return;
  const std::string& text = names ? node->name : node->label;
  // A childless nonterminal keeps its brackets, as in "(X)", which tells it apart from a bare
  // word.
  if (!node->children) {
    if (node->nonterminal) out += '(';
    out += text;
    if (node->nonterminal) out += ')';
    return;
  }
  out += '(';
  out += text;
  for (PList cell = node->children; cell; cell = cell->next) {
    out += ' ';
    AppendTree(out, ElemAs<RNode>(cell), names);
  }
  out += ')';
}

struct Builder {
  int words = 0;
  RPtr last_tag = nullptr;

  RPtr Build(const CfgNode* node) {
    const bool leaf = node->child_count == 0 || !node->children;
    if (leaf && IsWordLabel(node->label)) {
      RPtr word = FillRPtr(nullptr, 0, node->label, 0);
      // Recursion goes depth first and left to right, so counting on arrival gives sentence order:
      // "the" gets 1 and "man" 2 in (NP (DT the) (NN man)).
      word->word_number = ++words;
      word->span_start = word->span_end = word->word_number;
      word->in_sentence = 1;
      return word;
    }
    PList children = nullptr, tail = nullptr;
    // The leaf test also covers a node with a nonzero count but a null children array, which must
    // not be indexed.
    for (unsigned j = 0; !leaf && j < node->child_count; ++j) {
      PList cell = CrPList(Build(node->children[j]));
      (tail ? tail->next : children) = cell;
      tail = cell;
    }
    RPtr result = FillRPtr(children, leaf ? 0 : node->child_count, node->label, 1);
    // The count is tested first, so children is known to be non-null when its element is read.
    if (result->child_count == 1 && !ElemAs<RNode>(children)->nonterminal) {
      result->pos_tag = 1;
      result->in_sentence = 1;
      // Each tag is linked from the one before it; the last tag of the sentence keeps a null
      // next_word.
      if (last_tag) last_tag->next_word = result;
      last_tag = result;
    }
    return result;
  }
};

CfgNode* ToCfg(RPtr node, double address, bool names) {
  CfgNode* out = TNEW_CFGNODE();
  out->label = tstrdup((names ? node->name : node->label).c_str());
  out->address = address;
  // Kind 2 needs both no children and a "_" in the written text, so with names on, the name
  // decides and not the label.
  out->kind = (!node->children && IsWordLabel(out->label)) ? 2 : 1;
  out->ppn = out->kind == 2 ? 1 : 0;
  if (!node->children) return out;
  int count = 0;
  for (PList cell = node->children; cell; cell = cell->next) ++count;
  out->child_count = static_cast<uint16_t>(count);
  // The array is sized by the cells counted above, not by child_count, so a rebuilt list is copied
  // in full.
  out->children = static_cast<CfgNode**>(talloc(sizeof(CfgNode*) * count));
  int j = 0;
  for (PList cell = node->children; cell; cell = cell->next, ++j) {
    out->children[j] = ToCfg(ElemAs<RNode>(cell), ChAddress(address, j), names);
  }
  return out;
}

}  // namespace

RPtr FillRPtr(PList children, int count, std::string_view name, int nonterminal) {
  auto node = std::make_unique<RNode>();
  node->children = children;
  node->child_count = static_cast<uint16_t>(count);
  node->name = name;
  node->label = name;
  node->nonterminal = nonterminal;
  Pool().nodes.push_back(std::move(node));
  // The vector owns pointers rather than nodes, so the returned address stays valid when the
  // vector grows.
  return Pool().nodes.back().get();
}

void RPstrcpy(RPtr node, std::string_view name) {
  if (node) node->name = name;
}

void FreeRPtrs() {
  Pool().Clear();
}

int RPtrPoolSize() {
  return static_cast<int>(Pool().nodes.size());
}

PList NthCell(RPtr node, int k) {
  if (!node || k < 1) return nullptr;
  PList cell = node->children;
  // Cell 1 is the list head, so k = 3 takes two steps; a list that ends early yields null.
  for (int i = 1; cell && i < k; ++i) cell = cell->next;
  return cell;
}

RPtr NthChild(RPtr node, int k) {
  PList cell = NthCell(node, k);
  return cell ? ElemAs<RNode>(cell) : nullptr;
}

RPtr HeadChildOf(RPtr node) {
  // A head1 of 0, meaning no head, gives null because NthCell rejects positions below 1.
  return node ? NthChild(node, node->head1) : nullptr;
}

void MapOnRootsWP(RPtr tree, const std::function<void(RPtr)>& fn, int unused) {
  if (!tree) return;
  for (PList cell = tree->children; cell;) {
    // The successor is read before fn runs on the child, so the loop does not need this cell
    // afterwards.
    PList next = cell->next;
    MapOnRootsWP(ElemAs<RNode>(cell), fn, unused);
    cell = next;
  }
  fn(tree);
}

namespace {
void TopDown(RPtr node, RPtr parent, const std::function<void(RPtr, RPtr)>& fn) {
  // Calling fn before reading node->children is what lets fn replace the list and have the new
  // children visited.
  fn(node, parent);
  for (PList cell = node->children; cell; cell = cell->next) TopDown(ElemAs<RNode>(cell), node, fn);
}
}  // namespace

void MapOnRootsTopDownWP(RPtr tree, const std::function<void(RPtr, RPtr)>& fn, int) {
  if (tree) TopDown(tree, nullptr, fn);
}

void MapOnRootsLST(RPtr tree, const std::function<void(RPtr, RPtr, int)>& fn, int, int) {
  if (!tree) return;
  // The word comes from the tag's first cell, and its own number is passed, since a tag's
  // word_number may still be -1.
  if (tree->pos_tag && tree->children) {
    RPtr word = ElemAs<RNode>(tree->children);
    fn(tree, word, word->word_number);
  } else {
    fn(tree, nullptr, 0);
  }
  for (PList cell = tree->children; cell; cell = cell->next) {
    MapOnRootsLST(ElemAs<RNode>(cell), fn, 0, 0);
  }
}

void NameOfChPL(PList cell, std::string& out) {
  out = (cell && cell->elem) ? ElemAs<RNode>(cell)->label : std::string();
}

std::string ShortRepresent(std::string_view text) {
  return std::string(text.substr(0, 299));
}

std::string RTreeString(RPtr node, bool names) {
  std::string out;
  AppendTree(out, node, names);
  return out;
}

void ShowRPtrss(RPtr node) {
  if (!node) {
    std::fprintf(stderr, "(null node)\n");
    return;
  }
  std::fprintf(stderr, "node %s (label %s) heads %d %d %d, word %d, span %d-%d: %s\n",
               node->name.c_str(), node->label.c_str(), node->head1, node->head2, node->head3,
               node->word_number, node->span_start, node->span_end, RTreeString(node).c_str());
}

RPtr RTreeOfCfg(const CfgNode* root) {
  if (!root) return nullptr;
  Builder builder;
  return builder.Build(root);
}

CfgNode* CfgOfRTree(RPtr root, bool names) {
  return root ? ToCfg(root, 1.0, names) : nullptr;
}

}  // namespace vartok::heads
