/*
 * Counts how often labels, words, their pairings and their places under a mother occur in the
 * corpus, over all trees and over checked trees. Storing a node counts its entries, then the links
 * between them; parent() then hangs a context on those links, so mother and node must both be
 * stored first. Removal goes the other way: contexts, links, entries. The checked counts follow
 * state.TREE_CHECKED, which the caller sets to the flag of the tree being worked on. A record goes
 * when its count falls to 0, and check_tables() compares the tables with a fresh count of the
 * trees.
 */
#include "core/store.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "core/misc.h"
#include "core/screen.h"
#include "core/sorted_list.h"
#include "core/state.h"

namespace arbora {

namespace {

// Records live in the slabs of the state.
Slab<LabelEntry>& slab(LabelEntry*) {
  return state.label_entries;
}
Slab<LexEntry>& slab(LexEntry*) {
  return state.lex_entries;
}
Slab<LabelLink>& slab(LabelLink*) {
  return state.label_links;
}
Slab<LexLink>& slab(LexLink*) {
  return state.lex_links;
}
Slab<ParentEntry>& slab(ParentEntry*) {
  return state.parent_entries;
}

template <class T>
T* make_record() {
  return slab(static_cast<T*>(nullptr)).alloc();
}

template <class T>
void free_record(T* record) {
  slab(record).free(record);
}

[[noreturn]] void hashtable_fault() {
  error("Fault in hashtable!?");
}

template <class T>
T* must(T* found) {
  if (!found) hashtable_fault();
  return found;
}

// The change of a checked count that one use makes now; every change is
// noted in state.checked_changes.
int checked_delta() {
  // Calling this has a side effect, so it is called once for each count that moves. It gives 1 for
  // a removal too; the caller supplies the sign.
  if (!state.TREE_CHECKED) return 0;
  ++state.checked_changes;
  return 1;
}

SortedList<LabelLink> links_of(LabelEntry* e) {
  return {e->links, e->links_index};
}
SortedList<LexLink> lexlinks_of(LexEntry* w) {
  return {w->lexlinks, w->lexlinks_index};
}
SortedList<ParentEntry> parents_of(LabelLink* l) {
  return {l->parents, l->parents_index};
}
SortedList<ParentEntry> parents_of(LexLink* l) {
  return {l->parents, l->parents_index};
}

// Freeing a record and everything it carries (its lists are empty when its
// count fell to 0, but not when the whole table goes).
void free_fully(ParentEntry* p) {
  free_record(p);
}
// Declared ahead of free_list(), whose unqualified call must see these overloads where the
// template is defined.
void free_fully(LabelLink* l);
void free_fully(LexLink* l);

template <class R>
void free_list(R*& head, ListIndex<R>*& index) {
  while (R* r = head) {
    head = r->next;
    free_fully(r);
  }
  SortedList<R>::free_index(index);
}

void free_fully(LabelLink* l) {
  free_list(l->parents, l->parents_index);
  free_record(l);
}

void free_fully(LexLink* l) {
  free_list(l->parents, l->parents_index);
  free_record(l);
}

void free_fully(LabelEntry* e) {
  free_list(e->links, e->links_index);
  // The string itself stays in the pool until clear(). Emptying its owner slot makes a node that
  // still holds the string fall back to a lookup instead of following a pointer to a freed entry.
  if (e->label) LabelPool::owner(e->label) = nullptr;
  free_record(e);
}

void free_fully(LexEntry* w) {
  free_list(w->lexlinks, w->lexlinks_index);
  LabelPool::owner(w->word) = nullptr;
  free_record(w);
}

// Each byte shifts the hash by 4 bits, and the top 4 bits are folded back in and cleared, so the
// result stays below 2^28. "ab" gives 0x61, then 0x610 + 0x62 = 0x672. Null and the empty string
// both give 0; label_cmp() tells them apart.
std::uint32_t full_hash(const char* s) {
  std::uint32_t h = 0;
  if (s)
    for (; *s; ++s) {
      // The cast through signed char gives the same hash whether plain char is signed or not. Byte
      // 0xE9 counts as -23: alone it makes h 0xFFFFFFE9, which folds to 0x0FFFFF19.
      h = (h << 4) + static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(*s)));
      std::uint32_t g = h & 0xF0000000u;
      if (g) {
        h ^= g >> 24;
        h ^= g;
      }
    }
  return h;
}

// The kind is part of the key, so one index serves labels and words: the same text can be a
// NONTERM, a TERM, a SEM and a LEX entry side by side.
EntryKey entry_key(const char* label, int kind, std::uint32_t h) {
  return {label, kind, h};
}

// One more use of the record of `list` found under `key`, or a new record
// made by `make` (which sets its key fields) with one use.
template <class R, class Make>
R* count_use(SortedList<R> list, const ListKey& key, Make make) {
  if (R* r = list.find(key)) {
    ++r->count;
    // The total can be raised in place, but the lists are sorted by falling checked count, so that
    // count changes through add_checked(), which keeps the record's place and the index right.
    if (checked_delta()) list.add_checked(r, +1);
    return r;
  }
  R* r = make_record<R>();
  make(r);
  r->count = 1;
  r->checked_count = checked_delta();
  list.append(r);
  return r;
}

// One use less of record r of `list`; the record is freed at 0.
template <class R>
void release(SortedList<R> list, R* r) {
  // r is the result of a lookup; null means that the use being taken back was never counted.
  if (!r) hashtable_fault();
  if (r->count <= 1) {
    list.remove(r);
    free_fully(r);
    return;
  }
  --r->count;
  if (checked_delta()) list.add_checked(r, -1);
}

// Unlinks an entry from its bucket chain and the index, and frees it.
void unlink_entry(LabelEntry* e) {
  // The walk counts on e being in its chain. Working on the slot rather than the entry makes the
  // first entry of a chain no special case.
  LabelEntry** slot = &state.table[e->full_hash % HASHSIZE];
  while (*slot != e) slot = &(*slot)->next;
  *slot = e->next;
  // Must come before free_fully(), since the key reads e's label, kind and hash.
  state.index.erase(entry_key(e->label, e->kind, e->full_hash));
  free_fully(e);
}

void unlink_entry(LexEntry* w) {
  LexEntry** slot = &state.lex_table[w->full_hash % HASHSIZE];
  while (*slot != w) slot = &(*slot)->next;
  *slot = w->next;
  state.index.erase(entry_key(w->word, LEX, w->full_hash));
  free_fully(w);
}

// One use less of a table entry; freed at 0.
template <class E>
void release_entry(E* e, bool checked) {
  if (!e) hashtable_fault();
  if (--e->count <= 0) {
    unlink_entry(e);
    return;
  }
  if (checked) {
    --e->checked_count;
    ++state.checked_changes;
  }
}

ParentEntry* count_parent(SortedList<ParentEntry> list, LabelEntry* syn, LabelEntry* sem,
                          int dtr_nr, int nr_of_dtrs) {
  // The four values together identify a context: being daughter 1 of 2 and daughter 1 of 3 under
  // the same mother tags makes two records.
  return count_use(list, parent_key(syn, sem, dtr_nr, nr_of_dtrs), [&](ParentEntry* p) {
    p->parent_syn = syn;
    p->parent_sem = sem;
    p->dtr_nr = dtr_nr;
    p->nr_of_dtrs = nr_of_dtrs;
  });
}

int syn_kind(const Node* node) {
  return node->lex_item ? TERM : NONTERM;
}

// The entries of a node's own tags. A node's tags are the strings of their
// live entries, so the strings lead to them; a lookup is the fallback.
LabelEntry* syn_entry(const Node* node) {
  // Reading the entry through the string's owner slot saves hashing the label. It works only for
  // strings from the label pool, which is why nodes must hold the entry's own string and not an
  // equal copy.
  if (node->syn_tag)
    if (auto* e = static_cast<LabelEntry*>(LabelPool::owner(node->syn_tag))) return e;
  return search(node->syn_tag, syn_kind(node), true);
}

LabelEntry* sem_entry(const Node* node) {
  // A node without a semantic tag still has an entry, the SEM entry with a null label, and the
  // lookup below finds it.
  if (node->sem_tag)
    if (auto* e = static_cast<LabelEntry*>(LabelPool::owner(node->sem_tag))) return e;
  return search(node->sem_tag, SEM, true);
}

LexEntry* lex_entry(const Node* node) {
  if (auto* w = static_cast<LexEntry*>(LabelPool::owner(node->lex_item))) return w;
  return searchlex(node->lex_item, true);
}

// The entries of a mother's tags as parent contexts name them. A mother that
// carries a lexical item has no NONTERM entry of its own.
void mother_entries(const Node* mother, LabelEntry** syn, LabelEntry** sem) {
  if (mother->lex_item) hashtable_fault();
  *syn = syn_entry(mother);
  *sem = sem_entry(mother);
}

// The records that a node uses: its entries, the link from its syntactic to
// its semantic entry and, with a word, its lexical link.
struct NodeLinks {
  LabelEntry* syn = nullptr;
  LabelEntry* sem = nullptr;
  LabelLink* link = nullptr;
  LexLink* lexlink = nullptr;
};

// Faults when a link is missing, so it may run only while the node's own links are counted: after
// store_node() or the first steps of relink(), and before remove_links().
NodeLinks node_links(const Node* node) {
  NodeLinks r;
  r.sem = sem_entry(node);
  r.syn = syn_entry(node);
  if (node->lex_item) r.lexlink = must(search_lexlink(lex_entry(node), r.syn, r.sem));
  r.link = must(search_link(r.syn, r.sem));
  return r;
}

// Removes the node's semantic tag from the statistics, keeping the undo state.
void remove_label(Node* node) {
  // The undo reference is taken before delete_old_label() drops the node's own use, so the old
  // entry and its string outlive the change. On a first edit of a node that is the sole user of X,
  // the count of X goes from 1 to 2 (previous tag), to 3 (original tag), then back to 2 when the
  // own use is dropped.
  handle_undo(node->prev_sem_tag(), node->sem_tag);
  node->set_prev_sem_tag(node->sem_tag);
  // The original tag is noted only on the first edit, so later changes do not overwrite it.
  if (!node->edited) {
    ++state.MODIFIED;
    node->edited = true;
    handle_undo(nullptr, node->sem_tag);
    if (node->sem_tag) node->set_orig_sem_tag(node->sem_tag);
  }
  // Contexts hang on the links, and links on the entries, so they go in that order;
  // delete_parent() would fault if the links were gone.
  remove_parents(node);
  remove_links(node);
  delete_old_label(node->sem_tag, SEM);
  node->sem_tag = nullptr;
}

// Links the node's current syntactic and semantic entries both ways, counts
// its lexical link, and records the parent contexts of its daughters and its
// own again.
void relink(Node* node, LabelEntry* syn, LabelEntry* sem) {
  synsemlink(syn, sem);
  synsemlink(sem, syn);
  if (node->lex_item) lexlink(lex_entry(node), syn, sem);
  // The entries have to be linked before parent() runs, because it looks the links up. The
  // daughters are included since their contexts name this node's tags, and remove_parents() took
  // those out.
  if (node->first_dtr) do_with_sisters(node->first_dtr, parent);
  parent(node);
}

}  // namespace

// ---- Label strings ----------------------------------------------------------

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

LabelPool::~LabelPool() {
  clear();
}

// Lays out one owner pointer, the text and a terminator, rounded up to a multiple of the pointer
// size so that the next header is aligned. With 8-byte pointers a 5-character label needs 14 bytes
// and takes 16; one of 8 characters needs 17 and takes 24.
const char* LabelPool::copy(std::string_view s, void* owner) {
  constexpr std::size_t header = sizeof(void*);
  std::size_t need = (header + s.size() + 1 + header - 1) / header * header;
  char* p;
  // A block over 16 KiB gets a chunk to itself, and the current chunk stays in use. For the
  // others, starting a new chunk abandons less than 16 KiB of the old one.
  if (need > kChunk / 4) {
    p = static_cast<char*>(newarray(1, need));
    chunks_.push_back(p);
  } else {
    if (need > left_) {
      next_ = static_cast<char*>(newarray(1, kChunk));
      chunks_.push_back(next_);
      left_ = kChunk;
    }
    p = next_;
    next_ += need;
    left_ -= need;
  }
  char* text = p + header;
  std::memcpy(text, s.data(), s.size());
  text[s.size()] = '\0';
  LabelPool::owner(text) = owner;
  bytes_ += need;
  return text;
}

// All strings go at once, owner slots included, so no entry or node may use its string afterwards.
// std::free requires that newarray() hands out malloc memory.
void LabelPool::clear() {
  for (char* chunk : chunks_) std::free(chunk);
  chunks_.clear();
  next_ = nullptr;
  left_ = 0;
  bytes_ = 0;
}

// ---- Lookup -----------------------------------------------------------------

unsigned hash(const char* s) {
  return full_hash(s) % HASHSIZE;
}

// Each entry is freed with its lists while the label pool still stands, as free_fully() writes to
// the strings' owner slots. The chains end up empty but the pool keeps its bytes: clearing it is a
// separate step for the caller.
void tables_init() {
  ++state.checked_changes;  // every record goes
  state.index.clear();
  for (LabelEntry*& head : state.table) {
    while (head) {
      LabelEntry* next = head->next;
      free_fully(head);
      head = next;
    }
  }
  for (LexEntry*& head : state.lex_table) {
    while (head) {
      LexEntry* next = head->next;
      free_fully(head);
      head = next;
    }
  }
  state.label_entries.clear();
  state.lex_entries.clear();
  state.label_links.clear();
  state.lex_links.clear();
  state.parent_entries.clear();
}

bool label_cmp(const char* a, int kind_a, const char* b, int kind_b) {
  if (kind_a != kind_b) return false;
  // Two null labels are equal, but null differs from the empty string; strcmp() is reached with
  // two real strings only.
  if (!a || !b) return !a && !b;
  return std::strcmp(a, b) == 0;
}

// A null label is a valid question here: it names the entry of the missing tag. searchlex(), in
// contrast, treats a null word as not found.
LabelEntry* search(const char* label, int kind, bool must_exist) {
  void** e = state.index.find(entry_key(label, kind, full_hash(label)));
  if (!e && must_exist) hashtable_fault();
  return e ? static_cast<LabelEntry*>(*e) : nullptr;
}

LexEntry* searchlex(const char* word, bool must_exist) {
  void** w = word ? state.index.find(entry_key(word, LEX, full_hash(word))) : nullptr;
  if (!w && must_exist) hashtable_fault();
  return w ? static_cast<LexEntry*>(*w) : nullptr;
}

// Returns the pointer that leads to the entry. When there is no such entry, e is null and the walk
// runs to the end of the chain, giving the slot where a new entry would be linked.
LabelEntry** search_vector(const char* label, int kind) {
  LabelEntry* e = search(label, kind, false);
  LabelEntry** slot = &state.table[hash(label)];
  while (*slot && *slot != e) slot = &(*slot)->next;
  return slot;
}

LexEntry** searchlex_vector(const char* word) {
  LexEntry* w = searchlex(word, false);
  LexEntry** slot = &state.lex_table[hash(word)];
  while (*slot && *slot != w) slot = &(*slot)->next;
  return slot;
}

LabelLink* search_link(LabelEntry* entry, LabelEntry* other) {
  return links_of(entry).find({address(other), 0, 0});
}

LabelLink** search_link_vector(LabelEntry* entry, LabelEntry* other) {
  SortedList<LabelLink> list = links_of(entry);
  LabelLink* l = search_link(entry, other);
  return l ? list.slot_of(l) : list.end_slot();
}

LexLink* search_lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  return lexlinks_of(lex_entry).find({address(syn_entry), address(sem_entry), 0});
}

LexLink** search_lexlink_vector(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  SortedList<LexLink> list = lexlinks_of(lex_entry);
  LexLink* l = search_lexlink(lex_entry, syn_entry, sem_entry);
  return l ? list.slot_of(l) : list.end_slot();
}

ParentEntry* search_parent(LabelLink* link, const Node* mother, int dtr_nr, int nr_of_dtrs) {
  LabelEntry *syn, *sem;
  mother_entries(mother, &syn, &sem);
  return parents_of(link).find(parent_key(syn, sem, dtr_nr, nr_of_dtrs));
}

ParentEntry** search_parent_vector(LabelLink* link, const Node* mother, int dtr_nr,
                                   int nr_of_dtrs) {
  ParentEntry* p = search_parent(link, mother, dtr_nr, nr_of_dtrs);
  return p ? parents_of(link).slot_of(p) : parents_of(link).end_slot();
}

ParentEntry* search_lexparent(LexLink* lexlink, const Node* mother, int dtr_nr, int nr_of_dtrs) {
  LabelEntry *syn, *sem;
  mother_entries(mother, &syn, &sem);
  return parents_of(lexlink).find(parent_key(syn, sem, dtr_nr, nr_of_dtrs));
}

ParentEntry** search_lexparent_vector(LexLink* lexlink, const Node* mother, int dtr_nr,
                                      int nr_of_dtrs) {
  ParentEntry* p = search_lexparent(lexlink, mother, dtr_nr, nr_of_dtrs);
  return p ? parents_of(lexlink).slot_of(p) : parents_of(lexlink).end_slot();
}

// ---- Counting -----------------------------------------------------------------

LabelEntry* storelabel(const char* label, int kind) {
  std::uint32_t h = full_hash(label);
  // An existing entry takes one more use and keeps its string; the caller must put e->label on the
  // node, not the label it passed.
  if (void** found = state.index.find(entry_key(label, kind, h))) {
    auto* e = static_cast<LabelEntry*>(*found);
    ++e->count;
    e->checked_count += checked_delta();
    return e;
  }
  LabelEntry* e = make_record<LabelEntry>();
  // The entry is made before its string is copied, as the string's owner slot needs its address.
  // The index key then uses the copy, because `label` may not live as long as the entry.
  e->label = label ? state.labels.copy(label, e) : nullptr;
  e->count = 1;
  e->checked_count = checked_delta();
  e->kind = kind;
  e->full_hash = h;
  // Appending keeps each chain in order of first use, which is the order that the listings show.
  LabelEntry** slot = &state.table[h % HASHSIZE];
  while (*slot) slot = &(*slot)->next;
  *slot = e;
  state.index.insert(entry_key(e->label, kind, h), e);
  return e;
}

LexEntry* storelex(const char* word) {
  std::uint32_t h = full_hash(word);
  if (void** found = state.index.find(entry_key(word, LEX, h))) {
    auto* w = static_cast<LexEntry*>(*found);
    ++w->count;
    w->checked_count += checked_delta();
    return w;
  }
  LexEntry* w = make_record<LexEntry>();
  w->word = state.labels.copy(word, w);
  w->count = 1;
  w->checked_count = checked_delta();
  w->full_hash = h;
  LexEntry** slot = &state.lex_table[h % HASHSIZE];
  while (*slot) slot = &(*slot)->next;
  *slot = w;
  state.index.insert(entry_key(w->word, LEX, h), w);
  return w;
}

// Counts one direction only, so a pair needs a second call with the arguments swapped.
LabelLink* synsemlink(LabelEntry* a, LabelEntry* b) {
  return count_use(links_of(a), {address(b), 0, 0}, [&](LabelLink* l) { l->other = b; });
}

LexLink* lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  return count_use(lexlinks_of(lex_entry), {address(syn_entry), address(sem_entry), 0},
                   [&](LexLink* l) {
                     l->syn = syn_entry;
                     l->sem = sem_entry;
                   });
}

// The kind of the syntactic tag depends on `lex`: with a word it is TERM, without one NONTERM. The
// node ends up holding the entries' own strings, which syn_entry() and its kin rely on.
StoredNode store_node(const char* syn, const char* sem, const char* lex, Node* node) {
  StoredNode r;
  r.syn = storelabel(syn, lex ? TERM : NONTERM);
  r.sem = storelabel(sem, SEM);
  r.link = synsemlink(r.syn, r.sem);
  r.back = synsemlink(r.sem, r.syn);
  node->syn_tag = r.syn->label;
  node->sem_tag = r.sem->label;
  node->lex_item = nullptr;
  if (lex) {
    r.word = storelex(lex);
    r.lexlink = lexlink(r.word, r.syn, r.sem);
    node->lex_item = r.word->word;
  }
  return r;
}

bool StoreCache::Key::operator==(const Key& o) const {
  return hash == o.hash && size == o.size && std::memcmp(text, o.text, size) == 0;
}

// Skips the hashing and lookup of each part when the same three labels were stored before. The
// cached pointers are raw, so the cache may be used only while none of its records is freed;
// taking a record's uses down to 0 or calling tables_init() ends that.
StoredNode StoreCache::store(std::string_view syn, std::string_view sem, std::string_view lex,
                             Node* node) {
  // Labels hold graphic characters only, so \1 separates them unambiguously.
  probe_.assign(syn);
  probe_ += '\1';
  probe_ += sem;
  probe_ += '\1';
  probe_ += lex;
  // For now the key points into probe_, which the next call overwrites; that is enough for the
  // lookup. Before insertion it is pointed at the kept copy instead.
  Key key{probe_.data(), probe_.size(), std::hash<std::string_view>{}(probe_)};
  if (const StoredNode* found = parts_.find(key)) {
    // What store_node() does for records that exist, in the same order.
    const StoredNode& r = *found;
    ++r.syn->count;
    r.syn->checked_count += checked_delta();
    ++r.sem->count;
    r.sem->checked_count += checked_delta();
    ++r.link->count;
    if (checked_delta()) links_of(r.syn).add_checked(r.link, +1);
    ++r.back->count;
    if (checked_delta()) links_of(r.sem).add_checked(r.back, +1);
    node->syn_tag = r.syn->label;
    node->sem_tag = r.sem->label;
    node->lex_item = nullptr;
    if (r.word) {
      ++r.word->count;
      r.word->checked_count += checked_delta();
      ++r.lexlink->count;
      if (checked_delta()) lexlinks_of(r.word).add_checked(r.lexlink, +1);
      node->lex_item = r.word->word;
    }
    return r;
  }
  // A new label part: the labels, copied once, as C strings for store_node.
  auto text = std::make_unique<char[]>(probe_.size() + 1);
  std::memcpy(text.get(), probe_.data(), probe_.size());
  text[probe_.size()] = '\0';
  // For syn "NP", sem "subj" and no word, the text is "NP\1subj\1": sem_text starts at 3 and
  // lex_text at 8, on the final terminator. Turning both separators into '\0' makes three C
  // strings of it without further copies.
  char* syn_text = text.get();
  char* sem_text = syn_text + syn.size() + 1;
  char* lex_text = sem_text + sem.size() + 1;
  sem_text[-1] = '\0';
  lex_text[-1] = '\0';
  StoredNode r = store_node(syn_text, sem.empty() ? nullptr : sem_text,
                            lex.empty() ? nullptr : lex_text, node);
  // The separators return before the text becomes the key, since Key compares raw bytes and the
  // next probe_ will hold \1 there.
  sem_text[-1] = '\1';
  lex_text[-1] = '\1';
  key.text = text.get();
  texts_.push_back(std::move(text));
  parts_.insert(key, r);
  return r;
}

void store(const char* syn, const char* sem, const char* lex, Node* node) {
  store_node(syn, sem, lex, node);
}

ParentEntry* newparent(LabelLink* link, const Node* mother, int dtr_nr, int nr_of_dtrs) {
  LabelEntry *syn, *sem;
  mother_entries(mother, &syn, &sem);
  return count_parent(parents_of(link), syn, sem, dtr_nr, nr_of_dtrs);
}

ParentEntry* newparent(LexLink* lexlink, const Node* mother, int dtr_nr, int nr_of_dtrs) {
  LabelEntry *syn, *sem;
  mother_entries(mother, &syn, &sem);
  return count_parent(parents_of(lexlink), syn, sem, dtr_nr, nr_of_dtrs);
}

// Counts the node's place under its mother, on its link and, with a word, on its lexical link. A
// root has no context. The position and the mother's tags must be current, because delete_parent()
// later finds the record by the same values.
int parent(Node* node) {
  if (!node->parent) return 1;
  int d = dtr_nr(node);
  int n = nr_of_sisters(node);
  LabelEntry *mother_syn, *mother_sem;
  mother_entries(node->parent, &mother_syn, &mother_sem);
  NodeLinks r = node_links(node);
  if (r.lexlink) count_parent(parents_of(r.lexlink), mother_syn, mother_sem, d, n);
  count_parent(parents_of(r.link), mother_syn, mother_sem, d, n);
  return 1;
}

// Like parent(), but with the records of node and mother, and the position, supplied by the
// caller, so nothing is looked up by label or counted among sisters.
int parent_stored(Node* node, const StoredNode& own, const StoredNode& mother, int d, int n) {
  if (!node->parent) return 1;
  if (node->parent->lex_item) hashtable_fault();  // see mother_entries
  if (own.lexlink) count_parent(parents_of(own.lexlink), mother.syn, mother.sem, d, n);
  count_parent(parents_of(own.link), mother.syn, mother.sem, d, n);
  return 1;
}

int delete_parent(Node* node) {
  if (!node->parent) return 1;
  int d = dtr_nr(node);
  int n = nr_of_sisters(node);
  LabelEntry *mother_syn, *mother_sem;
  mother_entries(node->parent, &mother_syn, &mother_sem);
  // The key is built from the node's present place, so uses must be taken back before the tree or
  // the mother's tags change; otherwise another context is lowered or release() faults.
  ListKey key = parent_key(mother_syn, mother_sem, d, n);
  NodeLinks r = node_links(node);
  if (r.lexlink) release(parents_of(r.lexlink), parents_of(r.lexlink).find(key));
  release(parents_of(r.link), parents_of(r.link).find(key));
  return 1;
}

void delete_link(LabelEntry* a, LabelEntry* b) {
  release(links_of(a), search_link(a, b));
}

void delete_lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  release(lexlinks_of(lex_entry), search_lexlink(lex_entry, syn_entry, sem_entry));
}

void delete_old_label(const char* label, int kind) {
  release_entry(search(label, kind, false), state.TREE_CHECKED);
}

void delete_lex_label(const char* word) {
  release_entry(searchlex(word, false), state.TREE_CHECKED);
}

void remove_links(Node* node) {
  LabelEntry* y = syn_entry(node);
  LabelEntry* s = sem_entry(node);
  delete_link(y, s);
  delete_link(s, y);
  if (node->lex_item) delete_lexlink(lex_entry(node), y, s);
}

void remove_parents(Node* node) {
  delete_parent(node);
  if (node->first_dtr) do_with_sisters(node->first_dtr, delete_parent);
}

void handle_undo(const char* old_tag, const char* new_tag) {
  // Undo references move the total count only, never the checked one, so an entry may have a total
  // above the number of nodes that carry it.
  if (old_tag) release_entry(search(old_tag, SEM, false), false);
  if (new_tag) ++search(new_tag, SEM, true)->count;
}

// ---- Changing labels ----------------------------------------------------------

void space2underscore(char* s) {
  for (; *s; ++s)
    if (*s == ' ') *s = '_';
}

void space2underscore(std::string& s) {
  for (char& c : s)
    if (c == ' ') c = '_';
}

void store_change(Node* node, const char* new_tag) {
  remove_label(node);
  std::string tag;
  if (new_tag && *new_tag) {
    // Read after remove_label(): the pool keeps the bytes of a string even when its entry is
    // freed, so new_tag may be one of the node's own tags.
    tag = new_tag;
    space2underscore(tag);
  }
  // An empty or null new_tag stores the null label, which marks the node as untagged.
  LabelEntry* s = storelabel(tag.empty() ? nullptr : tag.c_str(), SEM);
  node->sem_tag = s->label;
  relink(node, syn_entry(node), s);
}

void do_cat_change(Node* node, const char* new_tag) {
  if (!new_tag || !*new_tag) return;
  std::string tag = new_tag;
  space2underscore(tag);
  if (!node->edited) ++state.MODIFIED;
  remove_parents(node);
  remove_links(node);
  // The semantic entry's own count is untouched: the tag stays, and only its links are taken down
  // and made again.
  delete_old_label(node->syn_tag, syn_kind(node));
  node->syn_tag = nullptr;
  LabelEntry* y = storelabel(tag.c_str(), syn_kind(node));
  node->syn_tag = y->label;
  relink(node, y, sem_entry(node));
}

int adjust_checked_amount(Node* node) {
  // TREE_CHECKED must already hold the new flag: true adds this node's uses to the checked counts,
  // false takes them out. The total counts do not move. Run it over every node of the tree, or the
  // counts no longer match its flag.
  int d = state.TREE_CHECKED ? 1 : -1;
  ++state.checked_changes;
  LabelEntry* y = syn_entry(node);
  LabelEntry* s = sem_entry(node);
  LexLink* l = nullptr;
  if (node->lex_item) {
    LexEntry* w = lex_entry(node);
    w->checked_count += d;
    l = must(search_lexlink(w, y, s));
    lexlinks_of(w).add_checked(l, d);
  }
  // This direction carries no contexts; those hang on the link from y to s below.
  links_of(s).add_checked(must(search_link(s, y)), d);
  LabelLink* ys = must(search_link(y, s));
  links_of(y).add_checked(ys, d);
  if (node->parent) {
    LabelEntry *mother_syn, *mother_sem;
    mother_entries(node->parent, &mother_syn, &mother_sem);
    ListKey key = parent_key(mother_syn, mother_sem, dtr_nr(node), nr_of_sisters(node));
    if (l) parents_of(l).add_checked(must(parents_of(l).find(key)), d);
    parents_of(ys).add_checked(must(parents_of(ys).find(key)), d);
  }
  s->checked_count += d;
  y->checked_count += d;
  return 1;
}

LabelEntry* term_or_nonterm(const char* label, TreeWindow* window) {
  Notice notice;
  notice.window = window;
  notice.text = format(
      "There are two different syntactic categories called %s;\n\x1b\n\t\ta terminal and a "
      "non-terminal. Which one do you mean?",
      label);
  notice.buttons = {"Terminal", "Non-terminal"};
  int answer = screen().ask(notice);
  // Button 0 is the terminal; any other answer means the non-terminal. The result is null if the
  // label has no entry of that kind.
  return search(label, answer == 0 ? TERM : NONTERM, false);
}

// ---- Diagnosis ----------------------------------------------------------------

const char* kind_name(int kind) {
  switch (kind) {
    case SEM:
      return "SEM";
    case LEX:
      return "LEX";
    case NONTERM:
      return "NONTERM";
    case TERM:
      return "TERM";
  }
  return "?";
}

const char* label_shown(const char* label) {
  return label ? label : "(unlabeled)";
}

namespace {

void dump_parents(std::FILE* out, const ParentEntry* p) {
  for (; p; p = p->next)
    std::fprintf(out, "      under %s|%s as %d of %d: %d/%d\n", p->parent_syn->label,
                 label_shown(p->parent_sem->label), p->dtr_nr, p->nr_of_dtrs, p->count,
                 p->checked_count);
}

}  // namespace

void dump_tables(std::FILE* out) {
  // The figure pairs are total/checked, so 12/7 means 12 uses, 7 of them in checked trees.
  for (int b = 0; b < HASHSIZE; ++b) {
    for (const LabelEntry* e = state.table[b]; e; e = e->next) {
      std::fprintf(out, "[%d] %s %s: %d/%d\n", b, kind_name(e->kind), label_shown(e->label),
                   e->count, e->checked_count);
      for (const LabelLink* l = e->links; l; l = l->next) {
        std::fprintf(out, "    with %s %s: %d/%d\n", kind_name(l->other->kind),
                     label_shown(l->other->label), l->count, l->checked_count);
        dump_parents(out, l->parents);
      }
    }
  }
  for (int b = 0; b < HASHSIZE; ++b) {
    for (const LexEntry* w = state.lex_table[b]; w; w = w->next) {
      std::fprintf(out, "[%d] LEX %s: %d/%d\n", b, w->word, w->count, w->checked_count);
      for (const LexLink* l = w->lexlinks; l; l = l->next) {
        std::fprintf(out, "    as %s|%s: %d/%d\n", l->syn->label, label_shown(l->sem->label),
                     l->count, l->checked_count);
        dump_parents(out, l->parents);
      }
    }
  }
}

namespace {

// The recount's model: one tally per record, keyed by a readable text. Labels
// never hold blanks and are never empty, so "KIND:" stands for a null label.
struct Tally {
  long count = 0;
  long checked = 0;
  bool operator==(const Tally&) const = default;
};
using Model = std::map<std::string, Tally>;

std::string key(int kind, const char* label) {
  return std::string(kind_name(kind)) + ":" + (label ? label : "");
}

// The leading blank lets the text follow a link's key directly: a full key reads "parent
// NONTERM:NP SEM:subj under NONTERM:S SEM: 1/2" for an NP that is daughter 1 of 2 under an
// untagged S.
std::string context(const char* mother_syn, const char* mother_sem, int d, int n) {
  return " under " + key(NONTERM, mother_syn) + " " + key(SEM, mother_sem) + " " +
         std::to_string(d) + "/" + std::to_string(n);
}

void add(Model& model, const std::string& k, long checked, long count = 1) {
  Tally& t = model[k];
  t.count += count;
  t.checked += checked;
}

// A sorted list: back links, order, and what the indexes hold about it.
template <class R>
void check_list(SortedList<R> list, const R* head, const std::string& where,
                std::vector<std::string>& problems) {
  const R* prev = nullptr;
  // For each checked count, the first and last record that carry it. A list with checked counts 3,
  // 1, 1, 0 gives three groups, the middle one spanning two records; the index must name the same
  // ends.
  std::map<int, std::pair<const R*, const R*>> groups;
  for (const R* r = head; r; prev = r, r = r->next) {
    if (r->prev != prev) problems.push_back("broken back link in " + where);
    if (prev && r->checked_count > prev->checked_count)
      problems.push_back("unsorted list " + where);
    auto [it, fresh] = groups.try_emplace(r->checked_count, r, r);
    if (!fresh) it->second.second = r;
    if (list.find(list_key(r)) != r) problems.push_back("index misses a record of " + where);
  }
  if (!list.indexed()) return;
  bool right = list.tail() == prev;
  for (const auto& [count, g] : groups) {
    const auto* group = list.group_of(count);
    right = right && group && group->first == g.first && group->last == g.second;
  }
  if (!right) problems.push_back("index out of step with " + where);
}

template <class R>
void check_counts(const R* r, const std::string& k, std::vector<std::string>& problems) {
  if (r->count <= 0 || r->checked_count < 0 || r->checked_count > r->count)
    problems.push_back("bad counts " + std::to_string(r->count) + "/" +
                       std::to_string(r->checked_count) + " of " + k);
}

void put(Model& model, const std::string& k, long count, long checked,
         std::vector<std::string>& problems) {
  // emplace() keeps the first record when the key is taken, so two records for one label or pair
  // show up here instead of being summed.
  auto [it, fresh] = model.emplace(k, Tally{count, checked});
  if (!fresh) problems.push_back("duplicate record " + k);
}

// Rebuilds the expected figures from the nodes alone, without the tables, so that an error there
// cannot hide itself.
Model recount(std::vector<std::string>& problems) {
  Model m;
  for (int i = 0; i < state.amount; ++i) {
    const CorpusTree& tree = state.forest[i];
    if (!tree.root) continue;
    long c = tree.checked ? 1 : 0;
    do_with(tree.root, [&](Node* node) {
      std::string y = key(syn_kind(node), node->syn_tag);
      std::string s = key(SEM, node->sem_tag);
      add(m, "label " + y, c);
      add(m, "label " + s, c);
      add(m, "link " + y + " " + s, c);
      add(m, "link " + s + " " + y, c);
      std::string w;
      if (node->lex_item) {
        w = std::string(node->lex_item);
        add(m, "word " + w, c);
        add(m, "lexlink " + w + " " + y + " " + s, c);
      }
      if (const Node* mother = node->parent) {
        if (mother->lex_item) problems.push_back("mother with a lexical item: " + y);
        std::string ctx =
            context(mother->syn_tag, mother->sem_tag, dtr_nr(node), nr_of_sisters(node));
        add(m, "parent " + y + " " + s + ctx, c);
        if (node->lex_item) add(m, "lexparent " + w + " " + y + " " + s + ctx, c);
      }
      // Undo references add to the total with 0 checked, as handle_undo() counts them, and the
      // original tag counts beside the previous one even when both are the same.
      if (node->prev_sem_tag()) add(m, "label " + key(SEM, node->prev_sem_tag()), 0);
      if (node->edited && node->orig_sem_tag())
        add(m, "label " + key(SEM, node->orig_sem_tag()), 0);
      if (!node->edited && node->orig_sem_tag())
        problems.push_back("orig_sem_tag kept on an unedited node " + y);
      return 1;
    });
  }
  return m;
}

// Reads the tables into the same kind of model, checking on the way what a comparison of counts
// would not show: buckets, owner slots, list order and kinds. The key texts must be built exactly
// as in recount().
Model tables_model(std::vector<std::string>& problems) {
  Model m;
  for (int b = 0; b < HASHSIZE; ++b) {
    for (const LabelEntry* e = state.table[b]; e; e = e->next) {
      std::string k = key(e->kind, e->label);
      if (static_cast<int>(hash(e->label)) != b) problems.push_back("wrong bucket " + k);
      if (e->label && LabelPool::owner(e->label) != e) problems.push_back("string not led to " + k);
      check_counts(e, k, problems);
      put(m, "label " + k, e->count, e->checked_count, problems);
      check_list(links_of(const_cast<LabelEntry*>(e)), e->links, "links of " + k, problems);
      for (const LabelLink* l = e->links; l; l = l->next) {
        std::string lk = k + " " + key(l->other->kind, l->other->label);
        check_counts(l, lk, problems);
        put(m, "link " + lk, l->count, l->checked_count, problems);
        if (e->kind == SEM && l->parents) problems.push_back("parents on semantic link " + lk);
        check_list(parents_of(const_cast<LabelLink*>(l)), l->parents, "parents of " + lk, problems);
        for (const ParentEntry* p = l->parents; p; p = p->next) {
          std::string pk =
              lk + context(p->parent_syn->label, p->parent_sem->label, p->dtr_nr, p->nr_of_dtrs);
          if (p->parent_syn->kind != NONTERM || p->parent_sem->kind != SEM)
            problems.push_back("parent of wrong kind " + pk);
          check_counts(p, pk, problems);
          put(m, "parent " + pk, p->count, p->checked_count, problems);
        }
      }
    }
  }
  for (int b = 0; b < HASHSIZE; ++b) {
    for (const LexEntry* w = state.lex_table[b]; w; w = w->next) {
      std::string k = w->word;
      if (static_cast<int>(hash(w->word)) != b) problems.push_back("wrong bucket word " + k);
      if (LabelPool::owner(w->word) != w) problems.push_back("string not led to word " + k);
      check_counts(w, k, problems);
      put(m, "word " + k, w->count, w->checked_count, problems);
      check_list(lexlinks_of(const_cast<LexEntry*>(w)), w->lexlinks, "lexlinks of " + k, problems);
      for (const LexLink* l = w->lexlinks; l; l = l->next) {
        std::string lk =
            k + " " + key(l->syn->kind, l->syn->label) + " " + key(l->sem->kind, l->sem->label);
        check_counts(l, lk, problems);
        put(m, "lexlink " + lk, l->count, l->checked_count, problems);
        check_list(parents_of(const_cast<LexLink*>(l)), l->parents, "parents of lexlink " + lk,
                   problems);
        for (const ParentEntry* p = l->parents; p; p = p->next) {
          std::string pk =
              lk + context(p->parent_syn->label, p->parent_sem->label, p->dtr_nr, p->nr_of_dtrs);
          check_counts(p, pk, problems);
          put(m, "lexparent " + pk, p->count, p->checked_count, problems);
        }
      }
    }
  }
  return m;
}

// Every node's tags must be the very strings of their entries.
void check_strings(std::vector<std::string>& problems) {
  for (int i = 0; i < state.amount; ++i) {
    if (!state.forest[i].root) continue;
    do_with(state.forest[i].root, [&](Node* node) {
      const LabelEntry* y = node->syn_tag ? search(node->syn_tag, syn_kind(node), false) : nullptr;
      // Pointers are compared, not text: an equal string from elsewhere would have no owner slot
      // to read. A null syntactic tag is reported too.
      if (!y || y->label != node->syn_tag)
        problems.push_back("syntactic tag not the table's string: " +
                           key(syn_kind(node), node->syn_tag));
      if (node->sem_tag) {
        const LabelEntry* s = search(node->sem_tag, SEM, false);
        if (!s || s->label != node->sem_tag)
          problems.push_back("semantic tag not the table's string: " + key(SEM, node->sem_tag));
      }
      if (node->lex_item) {
        const LexEntry* w = searchlex(node->lex_item, false);
        if (!w || w->word != node->lex_item)
          problems.push_back(std::string("word not the table's string: ") + node->lex_item);
      }
      return 1;
    });
  }
}

}  // namespace

std::vector<std::string> check_tables() {
  std::vector<std::string> problems;
  Model expected = recount(problems);
  Model actual = tables_model(problems);
  auto show = [](const Tally& t) {
    return std::to_string(t.count) + "/" + std::to_string(t.checked);
  };
  // Both directions are needed: this loop finds records that are missing or wrong, the next one
  // finds records that no node accounts for.
  for (const auto& [k, t] : expected) {
    auto it = actual.find(k);
    if (it == actual.end())
      problems.push_back("missing " + k + " (recount " + show(t) + ")");
    else if (!(it->second == t))
      problems.push_back(k + ": table " + show(it->second) + ", recount " + show(t));
  }
  for (const auto& [k, t] : actual)
    if (!expected.count(k)) problems.push_back("extra " + k + " (table " + show(t) + ")");
  check_strings(problems);
  std::size_t entries = 0;
  // Each entry that its own key leads back to adds 1; an index with more keys than that holds some
  // that do not lead to an entry of the tables.
  for (const LabelEntry* e : state.table)
    for (; e; e = e->next) entries += search(e->label, e->kind, false) == e;
  for (const LexEntry* w : state.lex_table)
    for (; w; w = w->next) entries += searchlex(w->word, false) == w;
  if (entries != state.index.size()) problems.push_back("entry index out of step with the tables");
  return problems;
}

}  // namespace arbora
