#include "core/propose.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "core/button.h"
#include "core/misc.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/views.h"

namespace arbora {

ProposerState proposer;

namespace {

// ---- Parent contexts of a daughter's candidates ----------------------------------

// What the parent contexts of one tag pair say about one mother: the sum of
// the checked counts of the contexts (mother's category, position, number of
// daughters) under any tag of the mother, and per tag of the mother the
// checked count (only those above 0).
struct ParentInfo {
  int total = 0;
  std::vector<std::pair<const LabelEntry*, int>> by_tag;

  int count_for(const LabelEntry* tag) const {
    for (const auto& [t, n] : by_tag)
      if (t == tag) return n;
    return 0;
  }
};

template <class Link>
ParentInfo parent_info(const Link* pair, const LabelEntry* mother, int dtr_nr, int nr_of_dtrs) {
  ParentInfo info;
  for (const ParentEntry* p = pair->parents; p; p = p->next) {
    if (p->parent_syn != mother || p->dtr_nr != dtr_nr || p->nr_of_dtrs != nr_of_dtrs) continue;
    info.total += p->checked_count;  // get_amount_of_parent_paths
    if (p->checked_count > 0) info.by_tag.emplace_back(p->parent_sem, p->checked_count);
  }
  return info;
}

// One selected candidate of a daughter with its factor prob * cnt / total.
struct Selected {
  ProposalEntry* entry;
  double factor;
};

// The working table of one inner node: its daughters, what the parent
// contexts of each daughter's candidates say, and per daughter the
// candidates selected for the tag under trial. It has one row per daughter,
// however many there are.
class CombinationTable {
 public:
  CombinationTable(ProposalTree& tree, ProposalNode* node) : tree_(tree), node_(node) {
    for (ProposalNode* d = node->first; d; d = d->next) dtrs_.push_back(d);
    by_pair_.resize(dtrs_.size());
    infos_.resize(dtrs_.size());
    selected_.resize(dtrs_.size());
    for (std::size_t i = 0; i < dtrs_.size(); ++i)
      for (ProposalEntry* d = dtrs_[i]->entries; d; d = d->next) {
        const void* key = d->lexlink ? static_cast<const void*>(d->lexlink) : d->link;
        auto [it, made] = by_pair_[i].try_emplace(key);
        if (made)
          it->second = d->lexlink ? parent_info(d->lexlink, node->category, int(i) + 1, nr())
                                  : parent_info(d->link, node->category, int(i) + 1, nr());
        infos_[i].push_back(&it->second);
      }
  }

  int nr() const { return static_cast<int>(dtrs_.size()); }

  // parent_exists_for_dtr for every daughter: selects each daughter's
  // candidates seen under `tag`. False when a daughter that has candidates
  // selects none (the tag is rejected).
  bool select_for(const LabelEntry* tag) {
    for (std::size_t i = 0; i < dtrs_.size(); ++i) {
      std::vector<Selected>& chosen = selected_[i];
      chosen.clear();
      if (!dtrs_[i]->entries) continue;
      std::size_t k = 0;
      for (ProposalEntry* d = dtrs_[i]->entries; d; d = d->next, ++k) {
        const ParentInfo& info = *infos_[i][k];
        const int cnt = info.count_for(tag);
        if (cnt <= 0) continue;
        chosen.push_back({d, d->prob * cnt / info.total});
        if (chosen.size() == SELECTION_SORT_AT) {
          std::stable_sort(chosen.begin(), chosen.end(), [](const Selected& a, const Selected& b) {
            return a.entry->prob > b.entry->prob;
          });
          chosen.resize(SELECTION_KEEP);
        }
      }
      if (chosen.empty()) return false;
    }
    return true;
  }

  // combine_entries: the node's candidate for the tag under trial, `link`
  // its link to the tag: per daughter that has candidates the first
  // selected one of the highest factor, and the product of the factors.
  void combine_entries(LabelLink* link) {
    ProposalEntry* e = tree_.make<ProposalEntry>();
    e->link = link;
    e->dtrs = tree_.make_dtrs(nr());
    double prob = 1.0;
    for (std::size_t i = 0; i < dtrs_.size(); ++i) {
      const std::vector<Selected>& chosen = selected_[i];
      if (chosen.empty()) continue;
      const Selected* best = &chosen.front();
      for (const Selected& s : chosen)
        if (s.factor > best->factor) best = &s;
      e->dtrs[i] = best->entry;
      prob *= best->factor;
    }
    e->prob = prob;
    append(node_, e);
  }

  static void append(ProposalNode* node, ProposalEntry* e) {
    if (node->last)
      node->last->next = e;
    else
      node->entries = e;
    node->last = e;
    ++node->nr_entries;
  }

 private:
  ProposalTree& tree_;
  ProposalNode* node_;
  std::vector<ProposalNode*> dtrs_;
  // Per daughter what the contexts of each of its tag pairs say, and per
  // candidate that of its pair.
  std::vector<std::unordered_map<const void*, ParentInfo>> by_pair_;
  std::vector<std::vector<const ParentInfo*>> infos_;
  std::vector<std::vector<Selected>> selected_;
};

// is_usable_parent: a context of F's candidate in which N's category with
// tag S had F at position k of n daughters, in a checked tree.
bool is_usable_parent(const ParentEntry* e, const ProposalNode* node, int k) {
  return e->parent_syn == node->category && e->dtr_nr == k && e->nr_of_dtrs == node->nr_dtrs &&
         e->checked_count > 0 && search_link(node->category, e->parent_sem);
}

int do_unselect(Node* node) {
  node->selected = false;
  return 1;
}

// A chosen tag of put_guessed_labels, written once all are known.
struct Guess {
  Node* node;
  const char* tag;
};

void guess(ProposalNode* pnode, ProposalEntry* entry, std::vector<Guess>& guesses) {
  Node* node = pnode->node;
  const char* tag = NO_MATCH;
  if (entry) tag = entry->lexlink ? entry->lexlink->sem->label : entry->link->other->label;
  guesses.push_back({node, tag});
  if (entry && entry->dtrs) {
    int i = 0;
    for (ProposalNode* d = pnode->first; d; d = d->next, ++i) guess(d, entry->dtrs[i], guesses);
  } else if (pnode->first) {
    node->selected = true;
    proposer.prob_break = 1;
    for (ProposalNode* d = pnode->first; d; d = d->next)
      guess(d, get_most_probable_root(d), guesses);
  }
}

}  // namespace

void reset_proposer() {
  proposer = ProposerState{};
}

// ---- Building ---------------------------------------------------------------------

ProposalNode* make_skeleton(ProposalTree& tree, Node* node) {
  ProposalNode* first = nullptr;
  ProposalNode* previous = nullptr;
  for (Node* n = node; n; n = n->next_sister) {
    ProposalNode* p = tree.make<ProposalNode>();
    p->node = n;
    p->category = search(n->syn_tag, n->lex_item ? TERM : NONTERM, true);
    if (n->lex_item) p->word = searchlex(n->lex_item, true);
    if (n->first_dtr) p->first = make_skeleton(tree, n->first_dtr);
    for (ProposalNode* d = p->first; d; d = d->next) ++p->nr_dtrs;
    (previous ? previous->next : first) = p;
    previous = p;
  }
  return first;
}

void fill_in_p_tree(ProposalTree& tree, ProposalNode* pnode) {
  for (ProposalNode* p = pnode; p; p = p->next) {
    if (p->first) {
      fill_in_p_tree(tree, p->first);
      create_entries(tree, p);
    } else if (p->word) {
      make_lex_entries(tree, p);
    } else {
      make_nodtrs_entries(tree, p);
    }
  }
}

std::unique_ptr<ProposalTree> make_p_tree(Node* root) {
  auto tree = std::make_unique<ProposalTree>();
  tree->root = make_skeleton(*tree, root);
  fill_in_p_tree(*tree, tree->root);
  return tree;
}

// ---- Candidates ---------------------------------------------------------------------

void make_lex_entries(ProposalTree& tree, ProposalNode* pnode) {
  const LexEntry* word = pnode->word;
  for (LexLink* l = word->lexlinks; l; l = l->next) {
    if (l->syn != pnode->category || l->checked_count <= 0) continue;
    ProposalEntry* e = tree.make<ProposalEntry>();
    e->lexlink = l;
    e->prob = static_cast<double>(l->checked_count) / word->checked_count;
    CombinationTable::append(pnode, e);
  }
}

namespace {

// The tags under which `mother` had, in a checked tree, a daughter of
// category `daughter` at position p of n. A link's parent contexts count in
// checked trees only while the link does, and the links are sorted by their
// checked counts. Open word classes have thousands of links, so what was
// found is kept for as long as no checked count changes.
class DaughterContexts {
 public:
  const std::vector<const LabelEntry*>& tags(const LabelEntry* daughter, const LabelEntry* mother,
                                             int p, int n) {
    if (generation_ != state.checked_changes) {
      found_.clear();
      generation_ = state.checked_changes;
    }
    auto [it, made] = found_.try_emplace(Key{daughter, mother, p, n});
    if (made)
      for (const LabelLink* l = daughter->links; l && l->checked_count > 0; l = l->next)
        for (const ParentEntry* e = l->parents; e; e = e->next)
          if (e->parent_syn == mother && e->dtr_nr == p && e->nr_of_dtrs == n &&
              e->checked_count > 0 &&
              std::find(it->second.begin(), it->second.end(), e->parent_sem) == it->second.end())
            it->second.push_back(e->parent_sem);
    return it->second;
  }

 private:
  struct Key {
    const LabelEntry* daughter;
    const LabelEntry* mother;
    int p, n;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>{}(k.daughter) * 31 + std::hash<const void*>{}(k.mother) * 7 +
             static_cast<std::size_t>(k.p) * 1009 + static_cast<std::size_t>(k.n);
    }
  };
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::unordered_map<Key, std::vector<const LabelEntry*>, KeyHash> found_;
};

DaughterContexts daughter_contexts;

// Whether some daughter of the node stood under `sem` of its category.
bool under_tag_of_mother(const ProposalNode* pnode, const LabelEntry* sem) {
  int p = 1;
  for (const ProposalNode* d = pnode->first; d; d = d->next, ++p) {
    const auto& tags = daughter_contexts.tags(d->category, pnode->category, p, pnode->nr_dtrs);
    if (std::find(tags.begin(), tags.end(), sem) != tags.end()) return true;
  }
  return false;
}

}  // namespace

bool occurs_with_nr_of_daughters(const ProposalNode* pnode, const LabelEntry* sem) {
  return !pnode->first || under_tag_of_mother(pnode, sem);
}

void make_nodtrs_entries(ProposalTree& tree, ProposalNode* pnode) {
  const LabelEntry* category = pnode->category;
  for (LabelLink* l = category->links; l && l->checked_count > 0; l = l->next) {
    if (!occurs_with_nr_of_daughters(pnode, l->other)) continue;
    ProposalEntry* e = tree.make<ProposalEntry>();
    e->link = l;
    e->prob = static_cast<double>(l->checked_count) / category->checked_count;
    CombinationTable::append(pnode, e);
  }
}

void create_entries(ProposalTree& tree, ProposalNode* pnode) {
  int k = 1;
  ProposalNode* first = pnode->first;
  while (first && !first->entries) {
    first = first->next;
    ++k;
  }
  if (first) {
    CombinationTable table(tree, pnode);
    std::vector<const LabelEntry*> made;  // the tags tried so far
    for (ProposalEntry* q = first->entries; q; q = q->next) {
      const ParentEntry* contexts = q->lexlink ? q->lexlink->parents : q->link->parents;
      for (const ParentEntry* e = contexts; e; e = e->next) {
        if (!is_usable_parent(e, pnode, k)) continue;
        const LabelEntry* tag = e->parent_sem;
        if (std::find(made.begin(), made.end(), tag) != made.end()) continue;
        made.push_back(tag);
        if (table.select_for(tag))
          table.combine_entries(search_link(pnode->category, e->parent_sem));
      }
    }
  }
  if (!pnode->entries) make_nodtrs_entries(tree, pnode);
}

// ---- Choosing and writing -------------------------------------------------------------

void sort_entries(ProposalNode* pnode) {
  if (!pnode->entries || !pnode->entries->next) return;
  std::vector<ProposalEntry*> list;
  list.reserve(pnode->nr_entries);
  for (ProposalEntry* e = pnode->entries; e; e = e->next) list.push_back(e);
  std::stable_sort(list.begin(), list.end(), [](const ProposalEntry* a, const ProposalEntry* b) {
    return a->prob > b->prob;
  });
  for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->next = list[i + 1];
  list.back()->next = nullptr;
  pnode->entries = list.front();
  pnode->last = list.back();
}

ProposalEntry* get_most_probable_root(ProposalNode* pnode) {
  sort_entries(pnode);
  return pnode->entries;
}

void put_guessed_labels(ProposalNode* pnode, ProposalEntry* entry) {
  // The tags are all chosen before the first is written: writing changes
  // the statistics the candidates point into.
  std::vector<Guess> guesses;
  guess(pnode, entry, guesses);
  for (const Guess& g : guesses) new_label(g.node, g.tag, nullptr);
}

void batch_propose(int tree_index) {
  Node* root = state.forest[static_cast<std::size_t>(tree_index)].root;
  proposer.prob_break = 0;
  if (!root) return;
  do_with(root, do_unselect);
  std::unique_ptr<ProposalTree> tree = make_p_tree(root);
  put_guessed_labels(tree->root, get_most_probable_root(tree->root));
  free_p_tree(tree);
}

void propose(TreeWindow* window) {
  if (state.amount == 0) return;
  screen().frames_busy(window, true);
  if (current_tree(window).checked) checked(window, false);
  state.TREE_CHECKED = false;
  batch_propose(window->current);
  screen().repaint(window);
  screen().frames_busy(window, false);
  if (proposer.prob_break) prompt(window, PROB_BREAK_NOTICE, true);
}

}  // namespace arbora
