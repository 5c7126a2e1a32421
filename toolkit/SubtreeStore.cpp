/*
 * Cuts parsed trees into elementary subtrees and keeps each distinct one once with its summed
 * weight. make_subtrees lets Fragments and ChildOptions build preorder token lists, while
 * add_subtree gets its list from AppendTokens; both end in Store::Add. The query functions decode
 * a stored list again, using the child counts in the tokens to find where each node ends. One
 * process-wide store and one settings object are shared by all of them. Settings must be in place
 * before trees are read, and children must arrive before parents, so that a replaced word is in
 * place when its parent's subtrees are built.
 */
#include "SubtreeStore.h"

#include <cstring>
#include <unordered_map>

#include "SymbolHTables.h"
#include "language_specific.h"

namespace vartok {

namespace {

// A node token: symbol number << 8 | word flag << 7 | child count (at most 95).
constexpr uint32_t kWordBit = 1u << 7;
constexpr uint32_t kArityMask = kWordBit - 1;
// The low 8 bits of a token are taken by flag and count, which leaves 24 for the symbol number.
constexpr uint32_t kMaxSymbols = 1u << 24;

// Symbol 5 as a nonterminal with 2 children is 5 * 256 + 2 = 1282; as a word it is 1280 + 128 =
// 1408. The arity has to fit the low 7 bits, or it would run into the word flag.
uint32_t Token(uint32_t symbol, bool word, uint32_t arity) {
  return symbol << 8 | (word ? kWordBit : 0) | arity;
}
uint32_t SymbolOf(uint32_t token) {
  return token >> 8;
}
bool IsWord(uint32_t token) {
  return token & kWordBit;
}
uint32_t ArityOf(uint32_t token) {
  return token & kArityMask;
}

struct Entry {
  uint32_t offset;  // first token in the pool
  uint32_t length;
  double weight;
};

// Holds the symbols, the token pool and an open-addressing hash table over the entries. Entries
// are only appended, so an index stays valid until Clear.
class Store {
 public:
  uint32_t Symbol(const char* label) {
    // A new label gets the current size of names_ as its number, which is the index it is pushed
    // to below; the two must stay in step for Name to work.
    auto [at, added] = ids_.try_emplace(label, static_cast<uint32_t>(names_.size()));
    if (added) {
      if (names_.size() >= kMaxSymbols)
        Fatal(stderr, "Err: more than %u symbols in subtrees\n", kMaxSymbols);
      names_.push_back(at->first);
    }
    return at->second;
  }
  const std::string& Name(uint32_t token) const { return names_[SymbolOf(token)]; }

  // Stores the subtree held in tokens; true when it was new.
  bool Add(const uint32_t* tokens, std::size_t length, double weight) {
    ++occurrences;
    const uint64_t hash = Hash(tokens, length);
    // Growing at half full guarantees the probe loop below an empty slot to stop at. With 1024
    // slots the table doubles once 512 entries are stored. It has to happen before the mask is
    // taken from the table size.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const uint64_t slot = slots_[at];
      if (slot == 0) {
        if (pool_.size() + length > UINT32_MAX) Fatal(stderr, "Err: the subtree store is full\n");
        entries_.push_back(
            Entry{static_cast<uint32_t>(pool_.size()), static_cast<uint32_t>(length), weight});
        pool_.insert(pool_.end(), tokens, tokens + length);
        // The entry was pushed already, so size() is its index plus one; the low half is therefore
        // never 0, even when the tag is.
        slots_[at] = static_cast<uint64_t>(tag) << 32 | entries_.size();
        return true;
      }
      // The tag only spares most comparisons; whether two subtrees are equal is decided by length
      // and tokens below.
      if (static_cast<uint32_t>(slot >> 32) != tag) continue;
      Entry& entry = entries_[(slot & UINT32_MAX) - 1];
      if (entry.length == length &&
          std::memcmp(&pool_[entry.offset], tokens, length * sizeof(uint32_t)) == 0) {
        entry.weight += weight;
        return false;
      }
    }
  }

  std::size_t Size() const { return entries_.size(); }
  const Entry& At(std::size_t index) const { return entries_.at(index); }
  const uint32_t* Tokens(const Entry& entry) const { return &pool_[entry.offset]; }

  // Also drops the symbol numbers, so a number cached in a tree node does not outlive this call.
  void Clear() { *this = Store{}; }

  long nodes_seen = 0;
  long occurrences = 0;
  long unknown_replaced = 0;

 private:
  static uint64_t Hash(const uint32_t* tokens, std::size_t length) {
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
    for (std::size_t i = 0; i < length; ++i) {
      hash = (hash ^ tokens[i]) * 0xBF58476D1CE4E5B9ull;
      hash ^= hash >> 29;
    }
    return hash * 0x94D049BB133111EBull;
  }

  // Sizes stay powers of two, starting at 1024, because the slot is found by masking the hash.
  void Grow() {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (uint64_t slot : old) {
      if (slot == 0) continue;
      const Entry& entry = entries_[(slot & UINT32_MAX) - 1];
      // A slot keeps only the upper half of its hash, so the position is computed anew from the
      // tokens. No comparison is needed, as the entries are distinct.
      std::size_t at = Hash(Tokens(entry), entry.length) & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<std::string> names_;
  std::unordered_map<std::string, uint32_t> ids_;
  std::vector<uint32_t> pool_;
  std::vector<Entry> entries_;
  std::vector<uint64_t> slots_;  // hash tag << 32 | entry index + 1; 0 is empty
};

Store& TheStore() {
  static Store store;
  return store;
}

// One way of cutting the tree below a node: its tokens in preorder and what it holds.
struct Fragment {
  std::vector<uint32_t> tokens;
  int sites = 0;
  int terminals = 0;
  int depth = 0;
};

bool WithinBounds(const Fragment& fragment) {
  // A negative bound means no bound.
  const ExtractionSettings& settings = Extraction();
  return (settings.max_sites < 0 || fragment.sites <= settings.max_sites) &&
         (settings.max_terminals < 0 || fragment.terminals <= settings.max_terminals);
}

std::vector<Fragment> Fragments(CfgNode* node, int budget, bool inside_parent);

// The store's number of the node's label, kept in the node's second work field (plus one)
// once looked up: every node is met once for each level of the subtrees above it.
uint32_t SymbolOfNode(CfgNode* node) {
  // The number is stored plus one so that 0 can mean "not looked up"; the field must be 0 when the
  // node arrives. Later changes to the label would not be noticed.
  if (node->work_int2 == 0) node->work_int2 = static_cast<int>(TheStore().Symbol(node->label)) + 1;
  return static_cast<uint32_t>(node->work_int2 - 1);
}

// The ways a child can appear in its parent's subtree with `budget` levels left below it.
std::vector<Fragment> ChildOptions(CfgNode* child, int budget) {
  std::vector<Fragment> options;
  // A word has one option, itself, at no cost in levels; this keeps it under its tag even at depth
  // 1.
  if (child->kind == 2) {
    options.push_back(Fragment{{Token(SymbolOfNode(child), true, 0)}, 0, 1, 0});
    return options;
  }
  // The child alone, with arity 0, is a substitution site and is offered at every budget.
  options.push_back(Fragment{{Token(SymbolOfNode(child), false, 0)}, 1, 0, 0});
  if (child->child_count > 0 && budget >= 1) {
    std::vector<Fragment> below = Fragments(child, budget, true);
    for (Fragment& fragment : below) options.push_back(std::move(fragment));
  }
  return options;
}

// The subtrees rooted at an inner node of depth at most `budget`.  Inside a parent every
// fragment ends up in a subtree of depth 2 or more, so the bounds apply to all of them;
// at the top they spare the fragments of depth 1.
std::vector<Fragment> Fragments(CfgNode* node, int budget, bool inside_parent) {
  const uint32_t head = Token(SymbolOfNode(node), false, node->child_count);
  // Starts from the bare node and multiplies by the options of each child in turn. For s over np
  // and vp at depth 2, where np and vp each have two options, the list grows 1, 2, 4. Appending
  // children from left to right keeps the tokens in preorder.
  std::vector<Fragment> result{Fragment{{head}, 0, 0, 0}};
  for (unsigned j = 0; j < node->child_count; ++j) {
    std::vector<Fragment> options = ChildOptions(node->children[j], budget - 1);
    std::vector<Fragment> combined;
    combined.reserve(result.size() * options.size());
    for (const Fragment& left : result) {
      for (const Fragment& option : options) {
        Fragment next = left;
        next.tokens.insert(next.tokens.end(), option.tokens.begin(), option.tokens.end());
        next.sites += option.sites;
        next.terminals += option.terminals;
        next.depth = std::max(next.depth, option.depth + 1);
        // Sites and terminals never shrink as children are added, so a partial fragment over a
        // bound can be dropped early. One of depth 1 at the top is kept for now and tested again
        // if a later child deepens it.
        if (!WithinBounds(next) && (inside_parent || next.depth >= 2)) continue;
        combined.push_back(std::move(next));
      }
    }
    result = std::move(combined);
  }
  return result;
}

void AppendTokens(const SubNode* node, std::vector<uint32_t>& tokens) {
  Store& store = TheStore();
  uint32_t arity = 0;
  // Null children are left out of the count and the tokens alike, since readers rely on the arity
  // to know how many nodes follow.
  for (const auto& child : node->children) arity += child ? 1 : 0;
  // An underscore marks a word only on a leaf; an inner node with one in its label stays a
  // nonterminal.
  const bool word = arity == 0 && node->label.find('_') != std::string::npos;
  tokens.push_back(Token(store.Symbol(node->label.c_str()), word, arity));
  for (const auto& child : node->children) {
    if (child) AppendTokens(child.get(), tokens);
  }
}

void AppendText(std::string& out, const SubNode* node) {
  if (!node) {
    out += "()";
    return;
  }
  out += '(';
  out += node->label;
  out += ",[";
  for (std::size_t i = 0; i < node->children.size(); ++i) {
    if (i) out += ',';
    AppendText(out, node->children[i].get());
  }
  out += "])";
}

// Walks one node of stored tokens from `at`; `fn(token, depth below)` after its children.
template <class F>
int WalkTokens(const uint32_t* tokens, std::size_t& at, F&& fn) {
  // The position is passed by reference: after the call it stands behind the whole subtree, which
  // is where the next sibling starts. A leaf has depth 0.
  const uint32_t token = tokens[at++];
  int depth = 0;
  for (uint32_t j = 0; j < ArityOf(token); ++j)
    depth = std::max(depth, WalkTokens(tokens, at, fn) + 1);
  fn(token);
  return depth;
}

void AppendStoredText(std::string& out, const uint32_t* tokens, std::size_t& at) {
  const uint32_t token = tokens[at++];
  out += '(';
  out += TheStore().Name(token);
  out += ",[";
  for (uint32_t j = 0; j < ArityOf(token); ++j) {
    if (j) out += ',';
    AppendStoredText(out, tokens, at);
  }
  out += "])";
}

SubtreeNode* BuildNode(const uint32_t* tokens, std::size_t& at) {
  const uint32_t token = tokens[at++];
  // The kind is the reverse of the word flag: 0 for a word, 1 for a nonterminal, sites included.
  SubtreeNode* node = NewSubtreeNode(TheStore().Name(token).c_str(), IsWord(token) ? 0 : 1);
  for (uint32_t j = 0; j < ArityOf(token); ++j) AddSubtreeChild(node, BuildNode(tokens, at));
  return node;
}

void ReplaceUnknownWord(CfgNode* leaf) {
  const ExtractionSettings& settings = Extraction();
  const char* before = leaf->label;
  if (settings.word_class) {
    const Symbol* symbol = Search_GSymTab(leaf->label);
    // A word missing from the symbol table counts as frequency 0. With threshold 1, a word seen
    // once is replaced and one seen twice is kept.
    if ((symbol ? symbol->occurrences : 0.0) > globals.UnknownThreshold) return;
    leaf->label = tstrdup(settings.word_class(leaf->label, rm_pos_2_left == "XXXSENSTART").c_str());
  } else {
    do_unknown_word(&leaf->label);
  }
  // Compares pointers, not texts: a replacement is recognised by the label pointing elsewhere.
  if (leaf->label != before) ++TheStore().unknown_replaced;
}

}  // namespace

ExtractionSettings& Extraction() {
  static ExtractionSettings settings;
  return settings;
}

SubNode* make_subnode(const char* label, int n) {
  SubNode* node = new SubNode;
  node->label = label ? label : "";
  node->children.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return node;
}

void add_subtree(SubNode* subtree, uint8_t* flag, double weight) {
  if (!subtree) return;
  // Takes ownership at once, so the subtree is freed on return whether it was new or not; the
  // store keeps only its tokens. A null subtree returns earlier and leaves the flag untouched.
  std::unique_ptr<SubNode> owned(subtree);
  std::vector<uint32_t> tokens;
  AppendTokens(subtree, tokens);
  const bool added = TheStore().Add(tokens.data(), tokens.size(), weight);
  if (flag) *flag = added ? 1 : 0;
}

void make_subtrees(CfgNode* node, CfgNode* /*parent*/) {
  if (!node) return;
  Store& store = TheStore();
  // Counted before the early returns, so words and childless nodes are included, even at max_depth
  // 0.
  ++store.nodes_seen;
  if (node->kind == 2) {
    // Changes the leaf itself; the subtrees holding this word are built later, when its ancestors
    // arrive, and so contain the new terminal.
    if (Extraction().replace_unknown) ReplaceUnknownWord(node);
    return;
  }
  if (node->child_count == 0 || Extraction().max_depth < 1) return;
  for (const Fragment& fragment : Fragments(node, Extraction().max_depth, false)) {
    store.Add(fragment.tokens.data(), fragment.tokens.size(), globals.TreeFreq);
  }
}

int Is_A_PPN_Node(const CfgNode* node) {
  if (!node || !node->label) return 0;
  if (CHECK_PPN(node->label)) return 1;
  // A marker counts anywhere in the label, not just at its end.
  for (int i = 0; i < lang::_NUM_OF_PPN; ++i) {
    if (std::strstr(node->label, lang::_PPN_ARRAY[i])) return 1;
  }
  return 0;
}

std::string SubtreeText(const SubNode* node) {
  std::string text;
  AppendText(text, node);
  return text;
}

std::size_t NumOfStoredSubtrees() {
  return TheStore().Size();
}

double StoredSubtreeWeight(std::size_t index) {
  return TheStore().At(index).weight;
}

const std::string& StoredSubtreeRoot(std::size_t index) {
  const Store& store = TheStore();
  // In preorder the root is the first token. The reference points into the symbol list, so copy it
  // before storing anything with new labels or clearing.
  return store.Name(store.Tokens(store.At(index))[0]);
}

SubtreeShape StoredSubtreeShape(std::size_t index) {
  const Store& store = TheStore();
  SubtreeShape shape{0, 0, 0, 0};
  std::size_t at = 0;
  shape.depth = WalkTokens(store.Tokens(store.At(index)), at, [&](uint32_t token) {
    ++shape.nodes;
    if (IsWord(token)) {
      // A word also has arity 0, so the flag has to be tested before a leaf is counted as a site.
      ++shape.terminals;
    } else if (ArityOf(token) == 0) {
      ++shape.sites;
    }
  });
  return shape;
}

std::string StoredSubtreeText(std::size_t index) {
  const Store& store = TheStore();
  std::string text;
  std::size_t at = 0;
  AppendStoredText(text, store.Tokens(store.At(index)), at);
  return text;
}

SubtreeNode* MakeStoredSubtree(std::size_t index) {
  const Store& store = TheStore();
  std::size_t at = 0;
  return BuildNode(store.Tokens(store.At(index)), at);
}

double SubtreeWeight(std::string_view text) {
  // Writes out the text of each entry until one matches, so the cost grows with the whole store.
  for (std::size_t i = 0; i < NumOfStoredSubtrees(); ++i) {
    if (StoredSubtreeText(i) == text) return StoredSubtreeWeight(i);
  }
  return 0.0;
}

long SubtreeNodesSeen() {
  return TheStore().nodes_seen;
}

long SubtreeOccurrences() {
  return TheStore().occurrences;
}

long UnknownWordsReplaced() {
  return TheStore().unknown_replaced;
}

void ClearSubtreeStore() {
  TheStore().Clear();
  // Settings go back to their defaults as well, so choose them after this call, not before.
  Extraction() = ExtractionSettings{};
}

}  // namespace vartok
