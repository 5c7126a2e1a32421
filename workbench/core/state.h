// The process-wide state of the workbench's corpus, gathered in one record.
//
// The corpus array, its trees and the statistics tables live as long as the
// process; every module reaches them through `state`. Tests start from a clean
// state with reset_state().
//
// Memory: the corpus owns its nodes (the slab `nodes`), its statistics records
// (the other slabs) and its label strings (`labels`), each in large chunks; no
// node or record is a heap block of its own. The record is made once and never
// destroyed, so at exit everything it holds is still reachable (a leak checker
// reports nothing) and no time is spent freeing a large corpus.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/flat_map.h"
#include "core/slab.h"
#include "core/sorted_list.h"
#include "core/store.h"
#include "core/tree.h"

namespace arbora {

struct State {
  // The corpus: one entry per tree, in file order, plus one spare entry, so
  // that it always has at least one. Indexes run from 0 to amount - 1.
  std::vector<CorpusTree> forest;
  int amount = 0;    // number of trees read
  Slab<Node> nodes;  // every node (new_node, free_node)
  // The undo slots of the nodes that have any (Node::has_undo).
  struct NodeKey {
    const Node* node = nullptr;
    bool empty() const { return node == nullptr; }
    bool operator==(const NodeKey&) const = default;
  };
  struct NodeKeyHash {
    std::size_t operator()(const NodeKey& k) const {
      return std::hash<const void*>{}(k.node) * 0x9E3779B97F4A7C15ull >> 16;
    }
  };
  FlatMap<NodeKey, UndoSlots, NodeKeyHash> undo;

  std::string CORPUS;                  // name of the corpus file; saving writes to it
  struct timespec CORPUS_MOD_TIME {};  // modification time when read, or time of the last save
  int MODIFIED = 0;                    // count of unsaved modifications
  bool TREE_CHECKED = false;  // checked flag of the tree whose labels are being counted or changed
  // Grows with every change of a checked count of the tables, so that what is
  // computed from the checked statistics can be kept while it is unchanged.
  std::uint64_t checked_changes = 0;
  int lines = 0;  // line counter of the corpus reader

  // The label statistics tables (store.h) and the storage of their strings.
  std::array<LabelEntry*, HASHSIZE> table{};
  std::array<LexEntry*, HASHSIZE> lex_table{};
  LabelPool labels;
  EntryIndex index;  // the entries of both tables by their text, for lookups

  // Storage of the statistics records.
  Slab<LabelEntry> label_entries;
  Slab<LexEntry> lex_entries;
  Slab<LabelLink> label_links;
  Slab<LexLink> lex_links;
  Slab<ParentEntry> parent_entries;
};

extern State& state;

// Frees every tree and every statistics record and string, and sets all fields
// back to their initial values. Nodes made outside the corpus go too.
void reset_state();

// Frees the trees of state.forest and empties it (the tables are left alone).
void free_forest();

}  // namespace arbora
