// The annotation proposer: the most probable semantic annotation of a whole
// tree, computed from the label statistics of the checked trees (store.h).
//
// Only checked counts are read: the checked trees are the training material,
// so a checked tree is unchecked before it is proposed for and does not count
// itself.
//
// The computation, bottom-up over a ProposalNode per tree node:
//  - a word gets one candidate per tag pair it carried under its category in
//    checked trees (make_lex_entries), with probability
//    pair count / word count;
//  - an inner node gets its candidates from its daughters (create_entries):
//    the first daughter F that has candidates proposes, through the parent
//    contexts of its candidates, the tags S its mother carried; for each S
//    every daughter selects its candidates seen under S at its position
//    (a daughter selects at most 255: at the 256th the selection is sorted by
//    decreasing probability and cut to its 249 best), and the node's
//    candidate for S combines one selected candidate per daughter, with
//    probability  product over the daughters of prob(d) * cnt(d) / total(d),
//    where cnt(d) counts d's tag pair under S at that position and total(d)
//    under any tag of the mother at that position;
//  - a node whose daughters give nothing, or that has neither daughters nor a
//    word, gets the tags of its category (make_nodtrs_entries), with
//    probability link count / category count.
// The root's most probable candidate (the first of the highest probability)
// is chosen and its choices are followed down (put_guessed_labels); a node
// whose tag could not be inferred from its daughters is selected and
// prob_break is set, and a node without candidates gets "NO_MATCH".
//
// A node keeps one candidate per tag: of all combinations of the daughters'
// selections for S the first of the highest probability (combine_entries),
// which is the first selected candidate of the highest factor of each
// daughter. Every other combination for S, and every repetition of S for
// another candidate of F, could only ever lead to a candidate that is less
// probable above it, or as probable and later; so the choice and every tag
// written are those that all combinations would give, as long as no
// selection reaches the cut (ties that only the rounding of products makes
// aside). Kept in full, the combinations multiply from level to level: an
// ordinary sentence of 30 nodes gives some nodes millions of them.
//
// The structure of one proposal (ProposalTree) lives in one arena and is
// freed as a whole when the ProposalTree goes (free_p_tree).
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

#include "core/store.h"
#include "core/tree.h"

namespace arbora {

struct TreeWindow;

// The tag of a node for which no candidate exists.
inline constexpr const char* NO_MATCH = "NO_MATCH";

// The notice of "Propose" when some node's tag could not be inferred.
inline constexpr const char* PROB_BREAK_NOTICE =
    "The annotation of the selected nodes\n\x1b\n\t\t\tcould not be inferred from their daughters";

// The selection of one daughter: at its 256th candidate it is sorted and cut
// back to its 249 best.
inline constexpr std::size_t SELECTION_SORT_AT = 256;
inline constexpr std::size_t SELECTION_KEEP = 249;

// One candidate of one node.
struct ProposalEntry {
  LabelLink* link = nullptr;       // category -> tag (nodes without a word)
  LexLink* lexlink = nullptr;      // the word's (category, tag) pair
  ProposalEntry** dtrs = nullptr;  // made from daughters: per daughter its candidate, or null
  double prob = 0;
  ProposalEntry* next = nullptr;

  // The candidate's semantic entry.
  LabelEntry* tag() const { return lexlink ? lexlink->sem : link->other; }
};

// One node of the tree being proposed for.
struct ProposalNode {
  LabelEntry* category = nullptr;  // TERM with a word, else NONTERM
  LexEntry* word = nullptr;
  ProposalNode* next = nullptr;   // next sister's
  ProposalNode* first = nullptr;  // first daughter's
  ProposalEntry* entries = nullptr;
  int nr_dtrs = 0;
  Node* node = nullptr;           // the tree node
  ProposalEntry* last = nullptr;  // the last of `entries`, for appending
  std::size_t nr_entries = 0;
};

// Everything of one proposal: the nodes and candidates, in one arena.
class ProposalTree {
 public:
  ProposalTree() = default;
  ProposalTree(const ProposalTree&) = delete;
  ProposalTree& operator=(const ProposalTree&) = delete;

  ProposalNode* root = nullptr;

  template <class T>
  T* make() {
    return new (arena_.allocate(sizeof(T), alignof(T))) T{};
  }
  ProposalEntry** make_dtrs(int n) {
    auto** d = static_cast<ProposalEntry**>(
        arena_.allocate(sizeof(ProposalEntry*) * static_cast<std::size_t>(n), alignof(void*)));
    for (int i = 0; i < n; ++i) d[i] = nullptr;
    return d;
  }

 private:
  std::pmr::monotonic_buffer_resource arena_{1 << 16};
};

// Process-wide state of the proposer.
struct ProposerState {
  int prob_break = 0;  // some node's tag could not be inferred from its daughters
};
extern ProposerState proposer;

// prob_break cleared (for tests).
void reset_proposer();

// ---- Operations ---------------------------------------------------------------

// "Propose" of a tree window: unchecks its tree when checked (as "Check:"
// does), proposes, repaints, and tells of nodes whose tags could not be
// inferred (PROB_BREAK_NOTICE, no beep).
void propose(TreeWindow* window);

// The same for tree `tree_index` without a window: unselects every node and
// writes the tags; neither unchecks nor repaints. The tree must be unchecked
// and state.TREE_CHECKED 0.
void batch_propose(int tree_index);

// make_skeleton, then fill_in_p_tree.
std::unique_ptr<ProposalTree> make_p_tree(Node* root);
// The ProposalNode of `node` and of its following sisters and their
// descendants; looks up categories and words ("Fault in hashtable!?" when
// missing).
ProposalNode* make_skeleton(ProposalTree& tree, Node* node);
// Every node's candidates, daughters before mothers.
void fill_in_p_tree(ProposalTree& tree, ProposalNode* pnode);

void make_lex_entries(ProposalTree& tree, ProposalNode* pnode);
void make_nodtrs_entries(ProposalTree& tree, ProposalNode* pnode);
bool occurs_with_nr_of_daughters(const ProposalNode* pnode, const LabelEntry* sem);
void create_entries(ProposalTree& tree, ProposalNode* pnode);

// Sorts the candidates by decreasing probability (equal ones keep their
// order) and returns the first, or null.
ProposalEntry* get_most_probable_root(ProposalNode* pnode);
void sort_entries(ProposalNode* pnode);

// Writes the chosen tags into the tree, from `pnode` with its chosen
// candidate `entry` (null: "NO_MATCH") down; nodes whose tags could not be
// inferred from their daughters are selected and prob_break is set.
void put_guessed_labels(ProposalNode* pnode, ProposalEntry* entry);

// Frees a proposal.
inline void free_p_tree(std::unique_ptr<ProposalTree>& tree) {
  tree.reset();
}

}  // namespace arbora
