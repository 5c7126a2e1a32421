#include "SubtreeStore.h"

#include <cstring>
#include <unordered_map>

#include "language_specific.h"

namespace vartok {

namespace {

struct Store {
  std::vector<StoredSubtree> subtrees;
  std::unordered_map<std::string, std::size_t> by_text;  // text -> index in subtrees
  long nodes_seen = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

void AppendText(std::string& out, const SubNode* node) {
  if (!node) {
    out += "()";
    return;
  }
  out += '(';
  out += node->label;
  out += ",[";
  for (std::size_t i = 0; i < node->children.size(); ++i) {
    if (i) out += ',';
    AppendText(out, node->children[i].get());
  }
  out += "])";
}

}  // namespace

SubNode* make_subnode(const char* label, int n) {
  SubNode* node = new SubNode;
  node->label = label ? label : "";
  node->children.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return node;
}

void add_subtree(SubNode* subtree, uint8_t* flag, double weight) {
  if (!subtree) return;
  Store& store = TheStore();
  std::unique_ptr<SubNode> owned(subtree);
  std::string text = SubtreeText(subtree);
  auto found = store.by_text.find(text);
  if (found != store.by_text.end()) {
    store.subtrees[found->second].weight += weight;
    if (flag) *flag = 0;
    return;
  }
  store.by_text.emplace(text, store.subtrees.size());
  store.subtrees.push_back(StoredSubtree{std::move(owned), std::move(text), weight});
  if (flag) *flag = 1;
}

void make_subtrees(CfgNode* node, CfgNode* /*parent*/) {
  if (node) ++TheStore().nodes_seen;
}

int Is_A_PPN_Node(const CfgNode* node) {
  if (!node || !node->label) return 0;
  if (CHECK_PPN(node->label)) return 1;
  for (int i = 0; i < lang::_NUM_OF_PPN; ++i) {
    if (std::strstr(node->label, lang::_PPN_ARRAY[i])) return 1;
  }
  return 0;
}

std::string SubtreeText(const SubNode* node) {
  std::string text;
  AppendText(text, node);
  return text;
}

const std::vector<StoredSubtree>& StoredSubtrees() {
  return TheStore().subtrees;
}

double SubtreeWeight(std::string_view text) {
  const Store& store = TheStore();
  auto found = store.by_text.find(std::string(text));
  return found == store.by_text.end() ? 0.0 : store.subtrees[found->second].weight;
}

long SubtreeNodesSeen() {
  return TheStore().nodes_seen;
}

void ClearSubtreeStore() {
  Store& store = TheStore();
  store.subtrees.clear();
  store.by_text.clear();
  store.nodes_seen = 0;
}

}  // namespace vartok
