/*
 * Numbers the nodes of each subtree from the root down and collects the names, rules and
 * probabilities that ShowAll writes as grammar text. StartUpdate gives the root its codes, then
 * UpdateAll walks the tree, deriving the codes of the children from their parent before it visits
 * them. The counter, hash tables and collections carry over from one subtree to the next until
 * ResetUpdate clears them together with the rule store and the probability list.
 */
#include "Update.h"

#include <cstdlib>

#include "ProbList.h"

namespace vartok {

int CTCode = 0;
HTable* NontHashTab = nullptr;
HTable* TermHashTab = nullptr;
int symcount = 0;

namespace {

SymbolTree* NonTerminals = nullptr;
SymbolTree* Terminals = nullptr;
int codes_count = 0;  // records written on the current line of a code list

// Gives null for a missing cell, so UpdateOTS can pass an absent second child to OpenTree, which
// answers 0 for it.
SubtreeNode* ChildOf(const PListCell* cell) {
  return cell ? static_cast<SubtreeNode*>(cell->elem) : nullptr;
}

// Both globals come in by reference because the first call creates the table and each insertion
// may change the root of the collection. The hash table filters out repeated names before a copy
// is made.
void EnterName(const SubtreeNode* node, HTable*& seen, SymbolTree*& collection) {
  if (!seen) seen = NewHTable();
  if (FindUnitInHT(seen, node->name.c_str())) return;
  collection = UpdateSymbol(node, collection);
  ENT2HTable(seen, node->name.c_str());
}

}  // namespace

SubtreeNode* NewSubtreeNode(const char* name, int kind) {
  SubtreeNode* node = new SubtreeNode;
  node->name = name ? name : "";
  node->kind = kind;
  return node;
}

void AddSubtreeChild(SubtreeNode* node, SubtreeNode* child) {
  node->children = EnterP(child, node->children);
}

int NumOfSubtreeChildren(const SubtreeNode* node) {
  int n = 0;
  for (PList cell = node ? node->children : nullptr; cell; cell = cell->next) ++n;
  return n;
}

void InitCodes(SubtreeNode* root) {
  if (!root) return;
  root->subtree_code = CTCode++;
  // The root starts at 1 because doubling 0 would give its first child the same own code.
  root->own_code = 1;
}

void UpdateProb(const SubtreeNode* node) {
  if (!node) Fatal(stdout, "Error in UpdateProbi");
  EnterProb(node->probability);
}

void StartUpdate(SubtreeNode* root) {
  if (!root) Fatal(stdout, "Error in UpdateProbi");
  InitCodes(root);
  // Entering one probability for each code taken keeps positions in the probability list equal to
  // subtree codes.
  UpdateProb(root);
  UpdateAll(root);
}

void UpdateChC(SubtreeNode* node) {
  if (!node) return;
  int i = 0;
  PListMapV(node->children, [&](void* elem) {
    SubtreeNode* child = static_cast<SubtreeNode*>(elem);
    child->subtree_code = node->subtree_code;
    // Own code 3 gives its children 6 and 7. A node at depth d has at least 2^d, so a 32-bit int
    // reaches down to depth 30.
    child->own_code = 2 * node->own_code + i++;
  });
}

int OpenTree(const SubtreeNode* node) {
  return node && node->kind == 1 && !node->children ? 1 : 0;
}

void UpdateOTS(SubtreeNode* node) {
  if (!node) return;
  if (!node->children) {
    node->open_code = 0;
    return;
  }
  const SubtreeNode* left = ChildOf(node->children);
  const SubtreeNode* right = ChildOf(node->children->next);
  if (OpenTree(left)) {
    node->open_code = OpenTree(right) ? 3 : 1;
  } else {
    node->open_code = OpenTree(right) ? 2 : 0;
  }
}

SymbolTree* UpdateSymbol(const SubtreeNode* node, SymbolTree* root) {
  char* copy = NewStringOf(node->name.c_str());
  int added = 0;
  // The collection keeps the copy only when it reports the name as added; otherwise the copy is
  // still owned here and must be freed.
  root = EnterTree(copy, root, &added);
  if (!added) std::free(copy);
  return root;
}

void UpdateNonTs(const SubtreeNode* node) {
  EnterName(node, NontHashTab, NonTerminals);
}

void UpdateTerms(const SubtreeNode* node) {
  EnterName(node, TermHashTab, Terminals);
}

void UpdateChilds(PList cell) {
  if (cell) UpdateAll(static_cast<SubtreeNode*>(cell->elem));
}

void UpdateAll(SubtreeNode* node) {
  // Both codes come before UpdateRules, which stores the node's record with its open-children
  // code. The node must not be null, since its kind is read below.
  UpdateChC(node);
  UpdateOTS(node);
  if (node->kind == 1) {
    UpdateNonTs(node);
    UpdateRules(node);
    PListMap(node->children, [](PList cell) { UpdateChilds(cell); });
  } else if (node->kind == 0) {
    UpdateTerms(node);
  } else {
    Fatal(stdout, "UpdateAll: expected NT or T but got smg undefined");
  }
}

void ShowSym(const char* name) {
  // Counting before writing puts the break ahead of the 8th name. That name then stands on the new
  // line uncounted, so later lines hold eight.
  if (++symcount == 8) {
    PRS("\n");
    symcount = 0;
  }
  PRS(name);
  PRS(" ");
}

void W_Rule(const char* text) {
  PRS(text);
  PRS(" ");
}

void W_Codes(const std::vector<NodeRecord>& list) {
  for (std::size_t at = 0; at < list.size(); ++at) {
    const NodeRecord& record = list[at];
    ++codes_count;
    PRI(record.subtree);
    PRS(" ");
    PRI(record.own);
    PRS(" ");
    PRI(record.open);
    const bool more = at + 1 < list.size();
    if (more) PRS(", ");
    // The break needs a following record, so a list of exactly five ends without one and the
    // caller's text continues on the same line.
    if (codes_count % 5 == 0 && more) {
      PRS("\n");
      codes_count = 0;
    }
  }
  codes_count = 0;
}

void ShowAll() {
  TreeMap(NonTerminals, [](const char* name) { ShowSym(name); });
  PRS(";\n");
  TreeMapTerm(Terminals, [](const char* name) { ShowSym(name); });
  PRS(";\n");
  ShowRules();
  PRS("##\n");
  MapOnProbabilities([](const ProbEntry* entry) { ShowProb(entry); }, 1);
  PRS("\n");
}

const SymbolTree* NonTerminalsOf() {
  return NonTerminals;
}

const SymbolTree* TerminalsOf() {
  return Terminals;
}

void ResetUpdate() {
  CTCode = 0;
  for (HTable** table : {&NontHashTab, &TermHashTab}) {
    if (*table) {
      FreeHTable(*table);
      std::free(*table);
      *table = nullptr;
    }
  }
  FreeSymbolTree(NonTerminals);
  FreeSymbolTree(Terminals);
  // The next name entered uses these pointers as the roots to insert into, so they must not keep
  // pointing at freed trees.
  NonTerminals = Terminals = nullptr;
  symcount = 0;
  codes_count = 0;
  // Stored records and probabilities refer to subtree codes, which start again at 0, so they have
  // to go along with the counter.
  ResetRuleStore();
  ResetProbList();
}

}  // namespace vartok
