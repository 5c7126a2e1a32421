// Upkeep of the statistics tables: the sorted lists hung on their records and
// the indexes that keep lookups constant in time.
//
// A list (an entry's links, a word's lexical links, a link's parent contexts)
// is sorted by decreasing checked_count, in the order that a bubble sort with
// strict swaps gives when it runs after every single change of a count: a
// record whose checked count grows by one moves up past the records of its old
// count, to the end of the records of its new count; one whose count falls by
// one moves down to the front of the records of its new count; a new record
// enters at the end of the records of its count. Ties are ordered by history,
// not by creation.
//
// Records are doubly linked (prev, next); `next` alone walks a list in order.
// Short lists are searched and sorted by walking them. A list that grows long
// gets an index of its own (its records by key, the first and last record of
// each checked count, its last record), so that a lookup or a move costs the
// same however long the list is. The index hangs on the list's owner.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/flat_map.h"
#include "core/store.h"

namespace arbora {

inline std::size_t mix_hash(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0) {
  std::uint64_t h = a * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29) ^ b) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 32) ^ c) * 0x94D049BB133111EBull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

inline std::uintptr_t address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

// What identifies a record within its list (`a` is never 0).
struct ListKey {
  std::uintptr_t a = 0;
  std::uintptr_t b = 0;
  std::uint64_t c = 0;
  bool empty() const { return a == 0; }
  bool operator==(const ListKey&) const = default;
};
struct ListKeyHash {
  std::size_t operator()(const ListKey& k) const { return mix_hash(k.a, k.b, k.c); }
};

inline ListKey list_key(const LabelLink* l) {
  return {address(l->other), 0, 0};
}
inline ListKey list_key(const LexLink* l) {
  return {address(l->syn), address(l->sem), 0};
}
inline ListKey parent_key(const LabelEntry* syn, const LabelEntry* sem, int dtr_nr,
                          int nr_of_dtrs) {
  return {address(syn), address(sem),
          (static_cast<std::uint64_t>(static_cast<std::uint32_t>(dtr_nr)) << 32) |
              static_cast<std::uint32_t>(nr_of_dtrs)};
}
inline ListKey list_key(const ParentEntry* p) {
  return parent_key(p->parent_syn, p->parent_sem, p->dtr_nr, p->nr_of_dtrs);
}

// The index of one long list.
template <class R>
struct ListIndex {
  struct Count {
    int value = INT_MIN;
    bool empty() const { return value == INT_MIN; }
    bool operator==(const Count&) const = default;
  };
  struct CountHash {
    std::size_t operator()(const Count& c) const {
      return mix_hash(static_cast<std::uint32_t>(c.value));
    }
  };
  struct Group {
    R* first = nullptr;
    R* last = nullptr;
  };
  FlatMap<ListKey, R*, ListKeyHash> records;
  FlatMap<Count, Group, CountHash> groups;  // by checked_count
  R* tail = nullptr;
};

// The index of the bucket tables' entries by their text (and kind).
struct EntryKey {
  const char* label = nullptr;
  int kind = 0;  // 0: an empty slot
  std::uint32_t full_hash = 0;
  bool empty() const { return kind == 0; }
  bool operator==(const EntryKey& o) const {
    return kind == o.kind && full_hash == o.full_hash &&
           (label == o.label || (label && o.label && std::strcmp(label, o.label) == 0));
  }
};
struct EntryHash {
  std::size_t operator()(const EntryKey& k) const {
    return mix_hash(k.full_hash, static_cast<std::uint32_t>(k.kind));
  }
};
// LabelEntry, or LexEntry under the kind LEX.
using EntryIndex = FlatMap<EntryKey, void*, EntryHash>;

// One list, seen through its head and its index slot, both fields of the
// record that carries the list.
template <class R>
class SortedList {
 public:
  static constexpr int kIndexFrom = 8;  // lists this long get an index
  using Index = ListIndex<R>;
  using Group = typename Index::Group;

  SortedList(R*& head, Index*& index) : head_(head), index_(index) {}

  R* find(const ListKey& key) const {
    if (index_) {
      R** r = index_->records.find(key);
      return r ? *r : nullptr;
    }
    for (R* r = head_; r; r = r->next)
      if (list_key(r) == key) return r;
    return nullptr;
  }

  // The slot that holds r (the head or the next field of its predecessor).
  R** slot_of(R* r) const { return r->prev ? &r->prev->next : &head_; }

  // The empty slot at the end of the list.
  R** end_slot() const {
    R* last = tail();
    return last ? &last->next : &head_;
  }

  R* tail() const {
    if (index_) return index_->tail;
    R* last = nullptr;
    for (R* r = head_; r; r = r->next) last = r;
    return last;
  }

  // A new record, its counts set, enters at the end of the records of its
  // checked count (0 or 1: a new record has at most one use).
  void append(R* r) {
    R* last = nullptr;
    int length = 0;
    if (index_)
      last = index_->tail;
    else
      for (R* p = head_; p; p = p->next, ++length) last = p;
    r->prev = last;
    r->next = nullptr;
    (last ? last->next : head_) = r;
    if (index_) {
      index_->tail = r;
      index_->records.insert(list_key(r), r);
    }
    if (r->checked_count > 0)
      if (R* zeros = first_of(r->prev, 0)) move_before(r, zeros);
    if (index_)
      join_group(r, /*at_end=*/true);
    else if (length + 1 >= kIndexFrom)
      build_index();
  }

  // Unlinks r (without freeing it).
  void remove(R* r) {
    if (index_) {
      leave_group(r);
      index_->records.erase(list_key(r));
    }
    unlink(r);
  }

  // checked_count += delta (+1 or -1), and r moves to where a bubble sort puts it.
  void add_checked(R* r, int delta) {
    if (delta > 0) {
      R* first = first_of(r, r->checked_count);
      if (index_) leave_group(r);
      ++r->checked_count;
      if (first != r) move_before(r, first);
      if (index_) join_group(r, /*at_end=*/true);
    } else if (delta < 0) {
      R* last = last_of(r, r->checked_count);
      if (index_) leave_group(r);
      --r->checked_count;
      if (last != r) move_after(r, last);
      if (index_) join_group(r, /*at_end=*/false);
    }
  }

  // For checks: the first and last record of a checked count (only in an
  // indexed list; null otherwise).
  const Group* group_of(int count) const { return index_ ? index_->groups.find({count}) : nullptr; }
  bool indexed() const { return index_ != nullptr; }

  // Frees the index of a list whose owner goes away.
  static void free_index(Index*& index) {
    delete index;
    index = nullptr;
  }

 private:
  // The first record of the run of records of checked count `count` that ends
  // at `from`; null when `from` is no such record.
  R* first_of(R* from, int count) const {
    if (index_) {
      Group* g = index_->groups.find({count});
      return g ? g->first : nullptr;
    }
    if (!from || from->checked_count != count) return nullptr;
    while (from->prev && from->prev->checked_count == count) from = from->prev;
    return from;
  }

  R* last_of(R* from, int count) const {
    if (index_) return index_->groups.find({count})->last;
    while (from->next && from->next->checked_count == count) from = from->next;
    return from;
  }

  void unlink(R* r) {
    (r->prev ? r->prev->next : head_) = r->next;
    if (r->next)
      r->next->prev = r->prev;
    else if (index_)
      index_->tail = r->prev;
    r->prev = r->next = nullptr;
  }

  void move_before(R* r, R* at) {
    unlink(r);
    r->prev = at->prev;
    r->next = at;
    (at->prev ? at->prev->next : head_) = r;
    at->prev = r;
  }

  void move_after(R* r, R* at) {
    unlink(r);
    r->prev = at;
    r->next = at->next;
    if (at->next)
      at->next->prev = r;
    else if (index_)
      index_->tail = r;
    at->next = r;
  }

  void leave_group(R* r) {
    Group* g = index_->groups.find({r->checked_count});
    if (g->first == r && g->last == r)
      index_->groups.erase({r->checked_count});
    else if (g->first == r)
      g->first = r->next;
    else if (g->last == r)
      g->last = r->prev;
  }

  void join_group(R* r, bool at_end) {
    if (Group* g = index_->groups.find({r->checked_count}))
      (at_end ? g->last : g->first) = r;
    else
      index_->groups.insert({r->checked_count}, Group{r, r});
  }

  void build_index() {
    index_ = new Index;
    for (R* r = head_; r; r = r->next) {
      index_->records.insert(list_key(r), r);
      if (Group* g = index_->groups.find({r->checked_count}))
        g->last = r;
      else
        index_->groups.insert({r->checked_count}, Group{r, r});
      index_->tail = r;
    }
  }

  R*& head_;
  Index*& index_;
};

}  // namespace arbora
