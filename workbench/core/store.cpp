#include "core/store.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "core/misc.h"
#include "core/screen.h"
#include "core/state.h"

namespace arbora {

namespace {

// Records live in zero-filled heap blocks, so that allocation failure ends the
// program with newarray's message like every other allocation.
template <class T>
T* make_record() {
  return new (newarray(1, sizeof(T))) T{};
}

template <class T>
void free_record(T* record) {
  record->~T();
  std::free(record);
}

[[noreturn]] void hashtable_fault() {
  error("Fault in hashtable!?");
}

template <class T>
T* must(T* found) {
  if (!found) hashtable_fault();
  return found;
}

int checked_delta() {
  return state.TREE_CHECKED ? 1 : 0;
}

// Puts `changed` where a bubble sort with strict swaps would put it, given that
// the rest of the list is sorted by decreasing checked_count and the count of
// `changed` moved by one: up past the records right before it with a smaller
// count, or down past the records right after it with a greater count.
template <class R>
void resort(R** list, R* changed) {
  R** slot = list;
  R** up = nullptr;
  while (*slot && *slot != changed) {
    if (!up && (*slot)->checked_count < changed->checked_count) up = slot;
    slot = &(*slot)->next;
  }
  if (!*slot) return;
  if (up) {
    *slot = changed->next;
    changed->next = *up;
    *up = changed;
    return;
  }
  R* after = changed->next;
  if (!after || after->checked_count <= changed->checked_count) return;
  *slot = after;
  while (after->next && after->next->checked_count > changed->checked_count) after = after->next;
  changed->next = after->next;
  after->next = changed;
}

void free_parents(ParentEntry* p) {
  while (p) {
    ParentEntry* next = p->next;
    free_record(p);
    p = next;
  }
}

void free_label_entry(LabelEntry* e) {
  for (LabelLink* l = e->links; l;) {
    LabelLink* next = l->next;
    free_parents(l->parents);
    free_record(l);
    l = next;
  }
  free_record(e);
}

void free_lex_entry(LexEntry* w) {
  for (LexLink* l = w->lexlinks; l;) {
    LexLink* next = l->next;
    free_parents(l->parents);
    free_record(l);
    l = next;
  }
  free_record(w);
}

void free_record_fully(LabelEntry* e) {
  free_label_entry(e);
}
void free_record_fully(LexEntry* w) {
  free_lex_entry(w);
}
void free_record_fully(LabelLink* l) {
  free_parents(l->parents);
  free_record(l);
}
void free_record_fully(LexLink* l) {
  free_parents(l->parents);
  free_record(l);
}
void free_record_fully(ParentEntry* p) {
  free_record(p);
}

void sort_list(LabelLink** list, LabelLink* r) {
  link_sort(list, r);
}
void sort_list(LexLink** list, LexLink* r) {
  lexlink_sort(list, r);
}
void sort_list(ParentEntry** list, ParentEntry* r) {
  parent_sort(list, r);
}
// Bucket chains are not sorted.
void sort_list(LabelEntry**, LabelEntry*) {}
void sort_list(LexEntry**, LexEntry*) {}

// One use less of the record in `slot` of `list`; frees it at 0.
template <class R>
void release(R** list, R** slot) {
  R* r = *slot;
  if (!r) hashtable_fault();
  --r->count;
  r->checked_count -= checked_delta();
  if (r->count <= 0) {
    *slot = r->next;
    free_record_fully(r);
  } else if (state.TREE_CHECKED) {
    sort_list(list, r);
  }
}

// The entries of a mother's tags as parent contexts name them. A mother that
// carries a lexical item has no NONTERM entry of its own.
void mother_entries(const Node* mother, LabelEntry** syn, LabelEntry** sem) {
  if (mother->lex_item) hashtable_fault();
  *syn = search(mother->syn_tag, NONTERM, true);
  *sem = search(mother->sem_tag, SEM, true);
}

ParentEntry** parent_slot(ParentEntry** list, LabelEntry* syn, LabelEntry* sem, int dtr_nr,
                          int nr_of_dtrs) {
  ParentEntry** slot = list;
  while (*slot && !((*slot)->parent_syn == syn && (*slot)->parent_sem == sem &&
                    (*slot)->dtr_nr == dtr_nr && (*slot)->nr_of_dtrs == nr_of_dtrs))
    slot = &(*slot)->next;
  return slot;
}

ParentEntry* count_parent(ParentEntry** list, LabelEntry* syn, LabelEntry* sem, int dtr_nr,
                          int nr_of_dtrs) {
  ParentEntry** slot = parent_slot(list, syn, sem, dtr_nr, nr_of_dtrs);
  ParentEntry* p = *slot;
  if (p) {
    ++p->count;
    p->checked_count += checked_delta();
  } else {
    p = make_record<ParentEntry>();
    p->parent_syn = syn;
    p->parent_sem = sem;
    p->dtr_nr = dtr_nr;
    p->nr_of_dtrs = nr_of_dtrs;
    p->count = 1;
    p->checked_count = checked_delta();
    *slot = p;
  }
  if (state.TREE_CHECKED) parent_sort(list, p);
  return p;
}

int syn_kind(const Node* node) {
  return node->lex_item ? TERM : NONTERM;
}

// The records that a node with a mother uses for its parent context: the link
// from its syntactic to its semantic entry and, with a word, its lexical link.
struct NodeLinks {
  LabelEntry* syn = nullptr;
  LabelEntry* sem = nullptr;
  LabelLink* link = nullptr;
  LexLink* lexlink = nullptr;
};

NodeLinks node_links(const Node* node) {
  NodeLinks r;
  r.sem = search(node->sem_tag, SEM, true);
  r.syn = search(node->syn_tag, syn_kind(node), true);
  if (node->lex_item)
    r.lexlink = must(search_lexlink(searchlex(node->lex_item, true), r.syn, r.sem));
  r.link = must(search_link(r.syn, r.sem));
  return r;
}

// Removes the node's semantic tag from the statistics, keeping the undo state.
void remove_label(Node* node) {
  handle_undo(node->prev_sem_tag, node->sem_tag);
  node->prev_sem_tag = node->sem_tag;
  if (!node->edited) {
    ++state.MODIFIED;
    node->edited = true;
    handle_undo(nullptr, node->sem_tag);
    if (node->sem_tag) node->orig_sem_tag = node->sem_tag;
  }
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
  if (node->lex_item) lexlink(searchlex(node->lex_item, true), syn, sem);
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

const char* LabelPool::copy(std::string_view s) {
  std::size_t need = s.size() + 1;
  char* p;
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
  std::memcpy(p, s.data(), s.size());
  p[s.size()] = '\0';
  bytes_ += need;
  return p;
}

void LabelPool::clear() {
  for (char* chunk : chunks_) std::free(chunk);
  chunks_.clear();
  next_ = nullptr;
  left_ = 0;
  bytes_ = 0;
}

// ---- Lookup -----------------------------------------------------------------

unsigned hash(const char* s) {
  if (!s || !*s) return 0;
  std::uint32_t h = 0;
  for (; *s; ++s) {
    h = (h << 4) + static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(*s)));
    std::uint32_t g = h & 0xF0000000u;
    if (g) {
      h ^= g >> 24;
      h ^= g;
    }
  }
  return h % HASHSIZE;
}

void tables_init() {
  for (LabelEntry*& head : state.table) {
    while (head) {
      LabelEntry* next = head->next;
      free_label_entry(head);
      head = next;
    }
  }
  for (LexEntry*& head : state.lex_table) {
    while (head) {
      LexEntry* next = head->next;
      free_lex_entry(head);
      head = next;
    }
  }
}

bool label_cmp(const char* a, int kind_a, const char* b, int kind_b) {
  if (kind_a != kind_b) return false;
  if (!a || !b) return !a && !b;
  return std::strcmp(a, b) == 0;
}

LabelEntry** search_vector(const char* label, int kind) {
  LabelEntry** slot = &state.table[hash(label)];
  while (*slot && !label_cmp((*slot)->label, (*slot)->kind, label, kind)) slot = &(*slot)->next;
  return slot;
}

LexEntry** searchlex_vector(const char* word) {
  LexEntry** slot = &state.lex_table[hash(word)];
  while (*slot && std::strcmp((*slot)->word, word) != 0) slot = &(*slot)->next;
  return slot;
}

LabelEntry* search(const char* label, int kind, bool must_exist) {
  LabelEntry* e = *search_vector(label, kind);
  if (!e && must_exist) hashtable_fault();
  return e;
}

LexEntry* searchlex(const char* word, bool must_exist) {
  LexEntry* w = word ? *searchlex_vector(word) : nullptr;
  if (!w && must_exist) hashtable_fault();
  return w;
}

LabelLink** search_link_vector(LabelEntry* entry, LabelEntry* other) {
  LabelLink** slot = &entry->links;
  while (*slot && (*slot)->other != other) slot = &(*slot)->next;
  return slot;
}

LabelLink* search_link(LabelEntry* entry, LabelEntry* other) {
  return *search_link_vector(entry, other);
}

LexLink** search_lexlink_vector(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  LexLink** slot = &lex_entry->lexlinks;
  while (*slot && !((*slot)->syn == syn_entry && (*slot)->sem == sem_entry)) slot = &(*slot)->next;
  return slot;
}

LexLink* search_lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  return *search_lexlink_vector(lex_entry, syn_entry, sem_entry);
}

ParentEntry** search_parent_vector(LabelLink* link, const Node* mother, int dtr_nr,
                                   int nr_of_dtrs) {
  LabelEntry *syn, *sem;
  mother_entries(mother, &syn, &sem);
  return parent_slot(&link->parents, syn, sem, dtr_nr, nr_of_dtrs);
}

ParentEntry* search_parent(LabelLink* link, const Node* mother, int dtr_nr, int nr_of_dtrs) {
  return *search_parent_vector(link, mother, dtr_nr, nr_of_dtrs);
}

ParentEntry** search_lexparent_vector(LexLink* lexlink, const Node* mother, int dtr_nr,
                                      int nr_of_dtrs) {
  LabelEntry *syn, *sem;
  mother_entries(mother, &syn, &sem);
  return parent_slot(&lexlink->parents, syn, sem, dtr_nr, nr_of_dtrs);
}

ParentEntry* search_lexparent(LexLink* lexlink, const Node* mother, int dtr_nr, int nr_of_dtrs) {
  return *search_lexparent_vector(lexlink, mother, dtr_nr, nr_of_dtrs);
}

// ---- Sorting ----------------------------------------------------------------

void link_sort(LabelLink** list, LabelLink* changed) {
  resort(list, changed);
}
void lexlink_sort(LexLink** list, LexLink* changed) {
  resort(list, changed);
}
void parent_sort(ParentEntry** list, ParentEntry* changed) {
  resort(list, changed);
}

// ---- Counting -----------------------------------------------------------------

LabelEntry* storelabel(const char* label, int kind) {
  LabelEntry** slot = search_vector(label, kind);
  if (LabelEntry* e = *slot) {
    ++e->count;
    e->checked_count += checked_delta();
    return e;
  }
  LabelEntry* e = make_record<LabelEntry>();
  e->label = label ? state.labels.copy(label) : nullptr;
  e->count = 1;
  e->checked_count = checked_delta();
  e->kind = kind;
  *slot = e;
  return e;
}

LexEntry* storelex(const char* word) {
  LexEntry** slot = searchlex_vector(word);
  if (LexEntry* w = *slot) {
    ++w->count;
    w->checked_count += checked_delta();
    return w;
  }
  LexEntry* w = make_record<LexEntry>();
  w->word = state.labels.copy(word);
  w->count = 1;
  w->checked_count = checked_delta();
  *slot = w;
  return w;
}

LabelLink* synsemlink(LabelEntry* a, LabelEntry* b) {
  LabelLink** slot = search_link_vector(a, b);
  LabelLink* l = *slot;
  if (l) {
    ++l->count;
    l->checked_count += checked_delta();
  } else {
    l = make_record<LabelLink>();
    l->other = b;
    l->count = 1;
    l->checked_count = checked_delta();
    *slot = l;
  }
  if (state.TREE_CHECKED) link_sort(&a->links, l);
  return l;
}

LexLink* lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  LexLink** slot = search_lexlink_vector(lex_entry, syn_entry, sem_entry);
  LexLink* l = *slot;
  if (l) {
    ++l->count;
    l->checked_count += checked_delta();
  } else {
    l = make_record<LexLink>();
    l->syn = syn_entry;
    l->sem = sem_entry;
    l->count = 1;
    l->checked_count = checked_delta();
    *slot = l;
  }
  if (state.TREE_CHECKED) lexlink_sort(&lex_entry->lexlinks, l);
  return l;
}

void store(const char* syn, const char* sem, const char* lex, Node* node) {
  LabelEntry* y = storelabel(syn, lex ? TERM : NONTERM);
  LabelEntry* s = storelabel(sem, SEM);
  synsemlink(y, s);
  synsemlink(s, y);
  node->syn_tag = y->label;
  node->sem_tag = s->label;
  if (lex) {
    LexEntry* w = storelex(lex);
    lexlink(w, y, s);
    node->lex_item = w->word;
  } else {
    node->lex_item = nullptr;
  }
}

ParentEntry* newparent(ParentEntry** list, const Node* mother, int dtr_nr, int nr_of_dtrs) {
  LabelEntry *syn, *sem;
  mother_entries(mother, &syn, &sem);
  return count_parent(list, syn, sem, dtr_nr, nr_of_dtrs);
}

int parent(Node* node) {
  if (!node->parent) return 1;
  int d = dtr_nr(node);
  int n = nr_of_sisters(node);
  LabelEntry *mother_syn, *mother_sem;
  mother_entries(node->parent, &mother_syn, &mother_sem);
  NodeLinks r = node_links(node);
  if (r.lexlink) count_parent(&r.lexlink->parents, mother_syn, mother_sem, d, n);
  count_parent(&r.link->parents, mother_syn, mother_sem, d, n);
  return 1;
}

int delete_parent(Node* node) {
  if (!node->parent) return 1;
  int d = dtr_nr(node);
  int n = nr_of_sisters(node);
  LabelEntry *mother_syn, *mother_sem;
  mother_entries(node->parent, &mother_syn, &mother_sem);
  NodeLinks r = node_links(node);
  if (r.lexlink)
    release(&r.lexlink->parents, parent_slot(&r.lexlink->parents, mother_syn, mother_sem, d, n));
  release(&r.link->parents, parent_slot(&r.link->parents, mother_syn, mother_sem, d, n));
  return 1;
}

void delete_link(LabelEntry* a, LabelEntry* b) {
  release(&a->links, search_link_vector(a, b));
}

void delete_lexlink(LexEntry* lex_entry, LabelEntry* syn_entry, LabelEntry* sem_entry) {
  release(&lex_entry->lexlinks, search_lexlink_vector(lex_entry, syn_entry, sem_entry));
}

void delete_old_label(const char* label, int kind) {
  release(&state.table[hash(label)], search_vector(label, kind));
}

void delete_lex_label(const char* word) {
  release(&state.lex_table[hash(word)], searchlex_vector(word));
}

void remove_links(Node* node) {
  LabelEntry* y = search(node->syn_tag, syn_kind(node), true);
  LabelEntry* s = search(node->sem_tag, SEM, true);
  delete_link(y, s);
  delete_link(s, y);
  if (node->lex_item) delete_lexlink(searchlex(node->lex_item, true), y, s);
}

void remove_parents(Node* node) {
  delete_parent(node);
  if (node->first_dtr) do_with_sisters(node->first_dtr, delete_parent);
}

void handle_undo(const char* old_tag, const char* new_tag) {
  if (old_tag) {
    LabelEntry** slot = search_vector(old_tag, SEM);
    LabelEntry* e = *slot;
    if (!e) hashtable_fault();
    if (--e->count <= 0) {
      *slot = e->next;
      free_label_entry(e);
    }
  }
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
    tag = new_tag;
    space2underscore(tag);
  }
  LabelEntry* s = storelabel(tag.empty() ? nullptr : tag.c_str(), SEM);
  node->sem_tag = s->label;
  relink(node, search(node->syn_tag, syn_kind(node), true), s);
}

void do_cat_change(Node* node, const char* new_tag) {
  if (!new_tag || !*new_tag) return;
  std::string tag = new_tag;
  space2underscore(tag);
  if (!node->edited) ++state.MODIFIED;
  remove_parents(node);
  remove_links(node);
  delete_old_label(node->syn_tag, syn_kind(node));
  node->syn_tag = nullptr;
  LabelEntry* y = storelabel(tag.c_str(), syn_kind(node));
  node->syn_tag = y->label;
  relink(node, y, search(node->sem_tag, SEM, true));
}

int adjust_checked_amount(Node* node) {
  int d = state.TREE_CHECKED ? 1 : -1;
  LabelEntry* y = search(node->syn_tag, syn_kind(node), true);
  LabelEntry* s = search(node->sem_tag, SEM, true);
  LexLink* l = nullptr;
  if (node->lex_item) {
    LexEntry* w = searchlex(node->lex_item, true);
    w->checked_count += d;
    l = must(search_lexlink(w, y, s));
    l->checked_count += d;
    lexlink_sort(&w->lexlinks, l);
  }
  LabelLink* sy = must(search_link(s, y));
  sy->checked_count += d;
  link_sort(&s->links, sy);
  LabelLink* ys = must(search_link(y, s));
  ys->checked_count += d;
  link_sort(&y->links, ys);
  if (node->parent) {
    int dn = dtr_nr(node);
    int n = nr_of_sisters(node);
    LabelEntry *mother_syn, *mother_sem;
    mother_entries(node->parent, &mother_syn, &mother_sem);
    if (l) {
      ParentEntry* p = must(*parent_slot(&l->parents, mother_syn, mother_sem, dn, n));
      p->checked_count += d;
      parent_sort(&l->parents, p);
    }
    ParentEntry* p = must(*parent_slot(&ys->parents, mother_syn, mother_sem, dn, n));
    p->checked_count += d;
    parent_sort(&ys->parents, p);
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
  return search(label, answer == 0 ? TERM : NONTERM, false);
}

// ---- Diagnosis ----------------------------------------------------------------

namespace {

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

const char* shown(const char* label) {
  return label ? label : "(unlabeled)";
}

void dump_parents(std::FILE* out, const ParentEntry* p) {
  for (; p; p = p->next)
    std::fprintf(out, "      under %s|%s as %d of %d: %d/%d\n", p->parent_syn->label,
                 shown(p->parent_sem->label), p->dtr_nr, p->nr_of_dtrs, p->count, p->checked_count);
}

}  // namespace

void dump_tables(std::FILE* out) {
  for (int b = 0; b < HASHSIZE; ++b) {
    for (const LabelEntry* e = state.table[b]; e; e = e->next) {
      std::fprintf(out, "[%d] %s %s: %d/%d\n", b, kind_name(e->kind), shown(e->label), e->count,
                   e->checked_count);
      for (const LabelLink* l = e->links; l; l = l->next) {
        std::fprintf(out, "    with %s %s: %d/%d\n", kind_name(l->other->kind),
                     shown(l->other->label), l->count, l->checked_count);
        dump_parents(out, l->parents);
      }
    }
  }
  for (int b = 0; b < HASHSIZE; ++b) {
    for (const LexEntry* w = state.lex_table[b]; w; w = w->next) {
      std::fprintf(out, "[%d] LEX %s: %d/%d\n", b, w->word, w->count, w->checked_count);
      for (const LexLink* l = w->lexlinks; l; l = l->next) {
        std::fprintf(out, "    as %s|%s: %d/%d\n", l->syn->label, shown(l->sem->label), l->count,
                     l->checked_count);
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

std::string context(const char* mother_syn, const char* mother_sem, int d, int n) {
  return " under " + key(NONTERM, mother_syn) + " " + key(SEM, mother_sem) + " " +
         std::to_string(d) + "/" + std::to_string(n);
}

void add(Model& model, const std::string& k, long checked, long count = 1) {
  Tally& t = model[k];
  t.count += count;
  t.checked += checked;
}

template <class R>
void check_sorted(const R* list, const std::string& where, std::vector<std::string>& problems) {
  for (; list && list->next; list = list->next)
    if (list->next->checked_count > list->checked_count)
      problems.push_back("unsorted list " + where);
}

template <class R>
void check_counts(const R* r, const std::string& k, std::vector<std::string>& problems) {
  if (r->count <= 0 || r->checked_count < 0 || r->checked_count > r->count)
    problems.push_back("bad counts " + std::to_string(r->count) + "/" +
                       std::to_string(r->checked_count) + " of " + k);
}

void put(Model& model, const std::string& k, long count, long checked,
         std::vector<std::string>& problems) {
  auto [it, fresh] = model.emplace(k, Tally{count, checked});
  if (!fresh) problems.push_back("duplicate record " + k);
}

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
      if (node->prev_sem_tag) add(m, "label " + key(SEM, node->prev_sem_tag), 0);
      if (node->edited && node->orig_sem_tag) add(m, "label " + key(SEM, node->orig_sem_tag), 0);
      if (!node->edited && node->orig_sem_tag)
        problems.push_back("orig_sem_tag kept on an unedited node " + y);
      return 1;
    });
  }
  return m;
}

Model tables_model(std::vector<std::string>& problems) {
  Model m;
  for (int b = 0; b < HASHSIZE; ++b) {
    for (const LabelEntry* e = state.table[b]; e; e = e->next) {
      std::string k = key(e->kind, e->label);
      if (static_cast<int>(hash(e->label)) != b) problems.push_back("wrong bucket " + k);
      check_counts(e, k, problems);
      put(m, "label " + k, e->count, e->checked_count, problems);
      check_sorted(e->links, "links of " + k, problems);
      for (const LabelLink* l = e->links; l; l = l->next) {
        std::string lk = k + " " + key(l->other->kind, l->other->label);
        check_counts(l, lk, problems);
        put(m, "link " + lk, l->count, l->checked_count, problems);
        if (e->kind == SEM && l->parents) problems.push_back("parents on semantic link " + lk);
        check_sorted(l->parents, "parents of " + lk, problems);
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
      check_counts(w, k, problems);
      put(m, "word " + k, w->count, w->checked_count, problems);
      check_sorted(w->lexlinks, "lexlinks of " + k, problems);
      for (const LexLink* l = w->lexlinks; l; l = l->next) {
        std::string lk =
            k + " " + key(l->syn->kind, l->syn->label) + " " + key(l->sem->kind, l->sem->label);
        check_counts(l, lk, problems);
        put(m, "lexlink " + lk, l->count, l->checked_count, problems);
        check_sorted(l->parents, "parents of lexlink " + lk, problems);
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
  return problems;
}

}  // namespace arbora
