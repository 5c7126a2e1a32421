// The in-memory form of an annotated corpus: one Node per tree node, one
// CorpusTree per tree.
//
// Every node carries up to three labels: the syntactic tag (always), the
// semantic tag (a formula, optional) and the lexical item (a word, optional;
// only leaves carry one in a well-formed corpus).
//
// Contract:
//  - The daughters of a node form a singly linked list through next_sister, in
//    left-to-right order; each daughter's parent points back to the mother.
//    The root has neither parent nor next_sister.
//  - The tag strings are owned by the label statistics tables (store.h), never
//    by the node. Two nodes with an equal tag of the same kind point at the
//    very same string while the tag's statistics entry exists, so tags can be
//    compared by pointer. A tag string lives as long as the process (or until
//    reset_state() in tests).
//  - prev_sem_tag() and orig_sem_tag() each hold one use of their semantic
//    statistics entry while they are non-null (orig_sem_tag exactly while
//    `edited` is set), so an undo can always bring the tag back.
#pragma once

#include <string>

namespace arbora {

// The fields of the corpus model, pointers first so that a node takes 72
// bytes. The two undo slots are few (only edited nodes hold them), so they
// live beside the nodes (state.undo), reached through the accessors below;
// `has_undo` says whether a node has any.
struct Node {
  const char* syn_tag = nullptr;   // syntactic tag
  const char* sem_tag = nullptr;   // semantic tag, or null when unannotated
  const char* lex_item = nullptr;  // lexical item, or null
  Node* parent = nullptr;
  Node* first_dtr = nullptr;
  Node* next_sister = nullptr;
  int syn_x = 0;          // left x of the drawn syntactic tag
  int sem_x = 0;          // left x of the drawn semantic tag
  int lex_x = 0;          // left x of the drawn lexical item
  int x = 0;              // horizontal centre of the node in the drawing
  char sem_code = 0;      // one-character code given by the grammar encoding
  bool edited = false;    // semantic tag changed since reading or saving
  bool selected = false;  // selected in a tree window
  bool has_undo = false;  // prev_sem_tag or orig_sem_tag is set

  const char* prev_sem_tag() const;  // tag before the most recent semantic edit
  const char* orig_sem_tag() const;  // tag before the first edit since reading or saving
  void set_prev_sem_tag(const char* tag);
  void set_orig_sem_tag(const char* tag);
};

static_assert(sizeof(Node) <= 72, "a node grew: the memory per node is a target");

// The undo slots of one node (state.undo).
struct UndoSlots {
  const char* prev_sem_tag = nullptr;
  const char* orig_sem_tag = nullptr;
};

struct CorpusTree {
  Node* root = nullptr;
  std::string word_graph;  // the tree's word-graph text; empty when it has none
  bool checked = false;    // checked by an annotator ("*" before the tree)
  bool in_editor = false;  // a syntax editor is open on this tree
  int width = 0;           // right extent of the laid-out tree, in pixels
  int height = 0;          // y of the lowest level of the laid-out tree
};

// Zero-fills a node.
void node_init(Node* node);

// Gives one zero-filled node from the corpus's node slab (state.nodes; no heap
// block per node; allocation failure is fatal). Free it with free_node(); the
// slab reuses the cell.
Node* new_node();
void free_node(Node* node);

// Frees a node, everything below it and its following sisters.
void free_tree(Node* node);

}  // namespace arbora
