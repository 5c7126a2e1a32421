// The evaluation report of "Propose and evaluate results": how well the
// proposer (propose.h) reproduces the tags the selected trees had.
//
// A run proposes for every selected tree as "Propose an annotation" does
// (unchecking checked ones first) and compares each node's new tag with the
// one it had just before (the node's prev_sem_tag, where the proposal's
// new_label put it). A node is
//   new      when its previous tag never occurs in checked trees with its
//            category (with a word: with its word and category), so that no
//            proposal could have found it;
//   correct  when it is not new and its new tag equals the previous one;
//   wrong    otherwise.
// A tree is correct when it has neither new nor wrong nodes.
//
// The report is plain text written with fixed templates (print_p_results);
// it ends without a newline. Its figures of the training set (the checked
// trees) are taken once, before the first tree is proposed for.
#pragma once

#include <cstdio>
#include <string>

namespace arbora {

struct Node;
struct TreeWindow;

struct ProposalResults {
  // The training set.
  int lex_types = 0;       // lexical items with a checked count above 0
  int sem_types = 0;       // semantic entries with a checked count above 0
  int lex_tokens = 0;      // the checked counts of those lexical items
  int lex_best = 0;        // per such item the checked count of its first pair
  int nonterm_best = 0;    // per NONTERM entry in checked trees that of its first link
  int nonterm_tokens = 0;  // the checked counts of those NONTERM entries
  int lex_pairs = 0;       // pairs in checked trees of those lexical items
  int term_types = 0;      // TERM entries with a checked count above 0
  int nonterm_types = 0;   // NONTERM entries with a checked count above 0
  int term_pairs = 0;      // links in checked trees of those TERM entries
  int nonterm_pairs = 0;   // links in checked trees of those NONTERM entries
  // The run's settings.
  int random = 0;  // a random selection
  int seed = 0;    // its seed (0 otherwise)
  int from = 0;
  int to = 0;
  // The counts.
  int no_match = 0;  // nodes whose previous tag is "NO_MATCH"
  int processed_trees = 0;
  int nodes = 0;
  int terminals = 0;
  int nonterminals = 0;
  int trees_without_new = 0;
  int trees_only_new = 0;  // trees with new nodes and no wrong node
  int new_nodes = 0;
  int new_terminals = 0;
  int new_nonterminals = 0;
  int correct_trees = 0;
  int correct_nodes = 0;
  int correct_terminals = 0;
  int correct_nonterminals = 0;
  int wrong_trees = 0;  // trees with a new or a wrong node
  int wrong_nodes = 0;
  int wrong_terminals = 0;
  int wrong_nonterminals = 0;
  int checked_before = 0;
  int checked_after = 0;
};

// A fresh record with the settings of the window's batch box.
void init_p_results(ProposalResults& results, const TreeWindow* window);

// Adds the figures of the training set: every entry of the label table and
// of the lexical table with a checked count above 0.
void get_labels_in_checked_trees(ProposalResults& results);

// The number of checked trees.
int get_nr_of_checked_trees();

// What one tree scored: its new and its wrong nodes.
struct TreeScore {
  int new_nodes = 0;
  int wrong_nodes = 0;
};

// Counts the nodes of `root`'s tree (the node, everything below it and its
// following sisters) and returns the tree's score.
TreeScore get_p_results(ProposalResults& results, const Node* root);

// Counts one tree that was proposed for: its nodes and its class.
void count_tree(ProposalResults& results, const Node* root);

// True when the node's previous tag does not occur in checked trees with its
// category (and word).
bool undo_is_unknown(const Node* node);

// A missing and an empty tag are the same; present tags match when equal.
bool labels_match(const char* a, const char* b);

// Writes the report (no final newline).
void print_p_results(const ProposalResults& results, std::FILE* file);

}  // namespace arbora
