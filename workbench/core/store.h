// Label statistics tables.
//
// For the whole corpus, at every moment, the tables hold how often each label
// occurs, which syntactic and semantic tags occur together on one node, which
// tag pairs each word carries, and in which parent contexts each tag pair
// stands; each figure twice, over all trees (`count`) and over checked trees
// (`checked_count`). They also own every label string that nodes point to.
//
// Two hash tables of HASHSIZE buckets, each bucket a singly linked chain
// (unsorted; new entries go to the end):
//  - state.table: LabelEntry, keyed by (label or null, kind);
//  - state.lex_table: LexEntry, keyed by the word.
//
// Invariants (check_tables() verifies them against a full recount):
//  - Every node contributes one use to its syntactic entry (TERM with a lexical
//    item, else NONTERM), to its semantic entry (the null-label SEM entry when
//    it has none), to the LabelLink from its syntactic to its semantic entry and
//    the one back, and with a word to the word's LexEntry and the LexLink
//    (syntactic, semantic). A node with a mother contributes one use to the
//    ParentEntry (mother's tags, daughter number, number of daughters) in the
//    parents of its syntactic-to-semantic link and, with a word, of its
//    LexLink. Each use counts in checked_count too when its tree is checked.
//  - A non-null prev_sem_tag, and orig_sem_tag while the node is edited, add one
//    to `count` (not checked_count) of their SEM entry: the undo references.
//  - A record whose count falls to 0 is unlinked and freed; its label string is
//    kept, since nodes, undo slots and pending requests may still point at it.
//  - Every links, lexlinks and parents list is sorted by decreasing
//    checked_count. The order among equal counts is the one that a bubble sort
//    with strict swaps, run after every single change, produces (sorted_list.h
//    does the same without walking long lists).
//
// Every update adds to or subtracts from checked counts exactly when
// state.TREE_CHECKED is set: callers set it to the checked flag of the tree
// they change first.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/flat_map.h"

namespace arbora {

struct Node;
struct TreeWindow;

// Label kinds, with the codes the program prints for them.
enum LabelKind : int {
  SEM = 2,      // a semantic tag; the missing tag (null) is a label of this kind too
  LEX = 3,      // a lexical item (kept in its own table)
  NONTERM = 4,  // the syntactic tag of a node without a lexical item
  TERM = 5,     // the syntactic tag of a node with a lexical item
};

inline constexpr int HASHSIZE = 1999;

struct LabelEntry;
template <class R>
struct ListIndex;  // sorted_list.h

// A parent context of a tag pair.
struct ParentEntry {
  LabelEntry* parent_syn = nullptr;  // mother's syntactic entry (always NONTERM)
  LabelEntry* parent_sem = nullptr;  // mother's semantic entry
  int dtr_nr = 0;                    // 1-based position among the mother's daughters
  int nr_of_dtrs = 0;                // number of daughters of the mother
  int count = 0;
  int checked_count = 0;
  ParentEntry* next = nullptr;
  ParentEntry* prev = nullptr;  // (list upkeep)
};

// One co-occurring (syntactic, semantic) pair, hung on both entries.
struct LabelLink {
  LabelEntry* other = nullptr;
  int count = 0;
  int checked_count = 0;
  LabelLink* next = nullptr;
  ParentEntry* parents = nullptr;  // kept on syntactic entries' links only
  LabelLink* prev = nullptr;       // (list upkeep)
  ListIndex<ParentEntry>* parents_index = nullptr;
};

struct LabelEntry {
  const char* label = nullptr;  // null only for the missing semantic tag
  int count = 0;                // for SEM entries including undo references
  int checked_count = 0;
  int kind = 0;            // SEM, NONTERM or TERM
  unsigned full_hash = 0;  // hash of the label before the modulo (quick compare)
  LabelEntry* next = nullptr;
  LabelLink* links = nullptr;
  ListIndex<LabelLink>* links_index = nullptr;  // (list upkeep)
};

// One (syntactic, semantic) pair carried by a word.
struct LexLink {
  LabelEntry* syn = nullptr;  // kind TERM
  LabelEntry* sem = nullptr;  // kind SEM, possibly the null-label entry
  int count = 0;
  int checked_count = 0;
  LexLink* next = nullptr;
  ParentEntry* parents = nullptr;
  LexLink* prev = nullptr;  // (list upkeep)
  ListIndex<ParentEntry>* parents_index = nullptr;
};

struct LexEntry {
  const char* word = nullptr;
  int count = 0;
  int checked_count = 0;
  unsigned full_hash = 0;  // hash of the word before the modulo (quick compare)
  LexEntry* next = nullptr;
  LexLink* lexlinks = nullptr;
  ListIndex<LexLink>* lexlinks_index = nullptr;  // (list upkeep)
};

// Storage of every label string of the tables. Strings are never freed one by
// one: only clear() (used when the whole state is reset) gives them back.
// Each string remembers the record that owns it while that record lives, so
// that the entry of a node's tag is found without a lookup.
class LabelPool {
 public:
  LabelPool() = default;
  LabelPool(const LabelPool&) = delete;
  LabelPool& operator=(const LabelPool&) = delete;
  ~LabelPool();

  // A copy of s owned by `owner` (a LabelEntry or LexEntry).
  const char* copy(std::string_view s, void* owner);
  // The owner of a string that copy() returned; null once the owner was freed.
  static void*& owner(const char* pooled) {
    return *reinterpret_cast<void**>(const_cast<char*>(pooled) - sizeof(void*));
  }
  void clear();
  std::size_t bytes() const { return bytes_; }  // bytes taken by the strings

 private:
  std::vector<char*> chunks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t bytes_ = 0;
};

// The bucket of a label: 0 for null or the empty string.
unsigned hash(const char* s);

// Empties both tables, freeing their records (not the label strings).
void tables_init();

// Lookups. With `must` set, a missing entry stops with "Fault in hashtable!?".
LabelEntry* search(const char* label, int kind, bool must);
LexEntry* searchlex(const char* word, bool must);
bool label_cmp(const char* a, int kind_a, const char* b, int kind_b);
LabelLink* search_link(LabelEntry* entry, LabelEntry* other);
LexLink* search_lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry);
ParentEntry* search_parent(LabelLink* link, const Node* mother, int dtr_nr, int nr_of_dtrs);
ParentEntry* search_lexparent(LexLink* lexlink, const Node* mother, int dtr_nr, int nr_of_dtrs);

// The same lookups giving the list slot that holds the record, or the empty
// slot at the end of the list, for inserting or unlinking there.
LabelEntry** search_vector(const char* label, int kind);
LexEntry** searchlex_vector(const char* word);
LabelLink** search_link_vector(LabelEntry* entry, LabelEntry* other);
LexLink** search_lexlink_vector(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry);
ParentEntry** search_parent_vector(LabelLink* link, const Node* mother, int dtr_nr, int nr_of_dtrs);
ParentEntry** search_lexparent_vector(LexLink* lexlink, const Node* mother, int dtr_nr,
                                      int nr_of_dtrs);

// Counting one more use, creating the record when missing.
LabelEntry* storelabel(const char* label, int kind);
LexEntry* storelex(const char* word);
LabelLink* synsemlink(LabelEntry* a, LabelEntry* b);
LexLink* lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry);

// Enters a freshly read node: its entries and links, and points the node's
// tags at the tables' strings. `sem` and `lex` may be null.
void store(const char* syn, const char* sem, const char* lex, Node* node);

// The records that store() counted for a node, for recording the parent
// contexts of a tree right after reading it without looking them up again.
struct StoredNode {
  LabelEntry* syn = nullptr;
  LabelEntry* sem = nullptr;
  LabelLink* link = nullptr;  // syntactic to semantic
  LabelLink* back = nullptr;  // semantic to syntactic
  LexEntry* word = nullptr;   // null without a lexical item
  LexLink* lexlink = nullptr;
};
StoredNode store_node(const char* syn, const char* sem, const char* lex, Node* node);

// store_node() for the many nodes of one reading. Most nodes repeat a label
// part (the three labels together) seen before; the cache keeps the records
// of every label part it has stored, so that a repeated one is counted
// through one hash lookup of its text instead of a lookup per label and per
// list. It relies on the records staying alive: use one cache only while the
// tables grow (within one reading, where nothing is uncounted).
class StoreCache {
 public:
  // As store_node(); an empty sem or lex stands for none.
  StoredNode store(std::string_view syn, std::string_view sem, std::string_view lex, Node* node);

 private:
  struct Key {
    const char* text = nullptr;
    std::size_t size = 0;
    std::size_t hash = 0;
    bool empty() const { return text == nullptr; }
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const { return k.hash; }
  };
  std::string probe_;                           // the text looked up
  std::vector<std::unique_ptr<char[]>> texts_;  // the keys' texts
  FlatMap<Key, StoredNode, KeyHash> parts_;
};

// parent(node) for a node whose records, and its mother's, store_node() gave,
// at daughter place dtr_nr of nr_of_dtrs.
int parent_stored(Node* node, const StoredNode& own, const StoredNode& mother, int dtr_nr,
                  int nr_of_dtrs);

// Adds / removes the node's parent context (nothing for a root). Both return 1
// so they can be applied with do_with.
int parent(Node* node);
int delete_parent(Node* node);
// Counts one use of a parent context in the parents of a link or lexical link.
ParentEntry* newparent(LabelLink* link, const Node* mother, int dtr_nr, int nr_of_dtrs);
ParentEntry* newparent(LexLink* lexlink, const Node* mother, int dtr_nr, int nr_of_dtrs);

// Removing one use; a record whose count reaches 0 is freed.
void delete_link(LabelEntry* a, LabelEntry* b);
void delete_lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry);
void delete_old_label(const char* label, int kind);
void delete_lex_label(const char* word);
void remove_links(Node* node);    // the node's two links and its lexical link
void remove_parents(Node* node);  // the node's own context and its daughters'

// Moves an undo reference from the SEM entry of `old_tag` to that of `new_tag`;
// each side is skipped when null.
void handle_undo(const char* old_tag, const char* new_tag);

// The two label changes behind new_label and change_cat (misc.h), without the
// size check and the repaint. A null or empty `new_tag` clears the semantic
// tag; for the syntactic tag it changes nothing.
void store_change(Node* node, const char* new_tag);
void do_cat_change(Node* node, const char* new_tag);

// Turns every blank into an underscore, in place.
void space2underscore(char* s);
void space2underscore(std::string& s);

// Moves one node's uses into or out of the checked counts after its tree was
// checked or unchecked (state.TREE_CHECKED holds the new state). Returns 1.
int adjust_checked_amount(Node* node);

// Asks which entry is meant when a syntactic tag exists both as TERM and as
// NONTERM; returns the entry of the chosen kind, or null when it is missing.
LabelEntry* term_or_nonterm(const char* label, TreeWindow* window);

// The name of a label kind ("SEM", "LEX", "NONTERM", "TERM"), and a label as
// the tables show it: the missing semantic tag is "(unlabeled)".
const char* kind_name(int kind);
const char* label_shown(const char* label);

// Diagnosis. dump_tables() lists every entry with its links and contexts.
// check_tables() recounts everything from the trees in state.forest (and the
// nodes' undo references) and compares it with the tables, the sort order of
// every list and the nodes' string pointers; it returns one line per problem.
void dump_tables(std::FILE* out);
std::vector<std::string> check_tables();

}  // namespace arbora
