/*
 * Keeps named symbols and their accumulated frequencies in hash tables, and gives them numbers
 * that can be written as short names. A name is checked byte by byte, reduced to its key, hashed
 * and sought in a flat index; a new symbol is linked into both a bucket chain and that index.
 * AlignAndSort later copies the chains into one array, sorts it by frequency and renumbers the
 * symbols, and turning a short name back into the original depends on that array. The tables, the
 * array and its size are shared by the whole process, and emptying a table also drops an array
 * built from it.
 */
#include "SymbolHTables.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "BigramProduction.h"
#include "Primitives.h"
#include "cfgtree.h"

namespace vartok {

int Current_Table_Kind = 1;
Symbol** GlobSymTabArray = nullptr;
int _ARRAY_SIZE = 0;

namespace {

// Static storage starts out zeroed, so the bucket heads and index slots are null and both tables
// can be used before init_sym_table has run.
SymTab global_table;
SymTab subtree_table;
const SymTab* array_source = nullptr;  // the table GlobSymTabArray was built from

constexpr int kBase = 67;
constexpr char kFirstDigit = 60;  // "<"

// Bytes a symbol name may hold: in practice all but white space, the null character and
// the byte 0xFF.
const std::array<bool, 256> kAccepted = [] {
  std::array<bool, 256> accepted{};
  for (int c = 0; c < 256; ++c) {
    accepted[c] = CharInSymbol(c) || (c >= 60 && c <= 126) || CharInSpecialSet(c) || c == '#';
  }
  return accepted;
}();

// Sets only the name, number, created flag and kind; the counters rely on AllocElem handing out
// zeroed memory. A null name becomes an empty one, which has kind 1. Both allocations are released
// with std::free in init_sym_table.
Symbol* MakeSymbol(const char* name, int number) {
  Symbol* symbol = static_cast<Symbol*>(AllocElem(sizeof(Symbol)));
  symbol->name = NewStringOf(name ? name : "");
  symbol->number = number;
  symbol->created = 1;
  std::size_t length = std::strlen(symbol->name);
  symbol->kind = (length > 0 && symbol->name[length - 1] == '_') ? 2 : 1;
  return symbol;
}

struct KeyHash {
  uint32_t bucket;  // the weighted-sum bucket
  uint64_t hash;    // the index hash
};

[[noreturn]] void RefusedCharacter(std::string_view name, unsigned char c) {
  // The name is a view, so its length is passed explicitly. The byte is printed as a signed value:
  // 0xFF appears as -1.
  Fatal(stderr, "1Err: %.*s contains strange charachter %c (%d)\n", static_cast<int>(name.size()),
        name.data(), c, static_cast<signed char>(c));
}

// Both hashes of a key in one pass: the bucket sums position (from 1) times the signed
// byte in 32-bit arithmetic; the index hash is FNV-1a with a final mix.
KeyHash HashOf(std::string_view key) {
  uint32_t sum = 0;
  uint32_t position = 0;
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : key) {
    ++position;
    // The byte is sign-extended before it becomes unsigned, so bytes above 127 subtract modulo
    // 2^32. For "ab" the sum is 1*97 + 2*98 = 293, and "ca" gives 99 + 2*97 = 293 as well, so the
    // two share a bucket.
    sum += position * static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    hash = (hash ^ c) * 1099511628211ull;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return KeyHash{sum % SYMTAB_SIZE, hash};
}

// Checks every byte of the name, then hashes its key.
KeyHash CheckAndHash(std::string_view name, std::string_view key) {
  for (unsigned char c : name) {
    if (!kAccepted[c]) RefusedCharacter(name, c);
  }
  return HashOf(key);
}

// The key of a name, built only when the name holds "--".
struct Key {
  std::string_view view;
  std::string storage;
  explicit Key(const char* name) : view(name) {
    if (view.find("--") != std::string_view::npos) {
      storage = RemoveOneMinFrom(view);
      view = storage;
    }
  }
};

Symbol* IndexFind(const SymIndex& index, uint64_t hash, std::string_view key) {
  if (!index.capacity) return nullptr;
  std::size_t mask = index.capacity - 1;
  // Linear probing that stops at the first empty slot. The loop ends because IndexInsert keeps at
  // least half of the slots empty, and the mask replaces a modulo only because the capacity is a
  // power of two.
  for (std::size_t i = hash & mask; index.slots[i].symbol; i = (i + 1) & mask) {
    // The full names are compared as well, since two different keys may share a hash.
    if (index.slots[i].hash == hash && key == index.slots[i].symbol->name) {
      return index.slots[i].symbol;
    }
  }
  return nullptr;
}

void IndexPlace(SymIndex& index, uint64_t hash, Symbol* symbol) {
  std::size_t mask = index.capacity - 1;
  std::size_t i = hash & mask;
  for (; index.slots[i].symbol; i = (i + 1) & mask) {
    if (index.slots[i].hash == hash &&
        std::strcmp(index.slots[i].symbol->name, symbol->name) == 0) {
      index.slots[i].symbol = symbol;  // the newest of one name is the one found
      return;
    }
  }
  index.slots[i] = SymIndex::Slot{hash, symbol};
  ++index.used;
}

void IndexInsert(SymIndex& index, uint64_t hash, Symbol* symbol) {
  // Grows before the index would be more than half full: with 1024 slots, the 513th insertion
  // moves everything to 2048. Slots are placed anew with their stored hashes because the mask
  // changes with the capacity. The new slots must start out null for the probing to work.
  if ((index.used + 1) * 2 > index.capacity) {
    SymIndex grown{nullptr, index.capacity ? index.capacity * 2 : 1024, 0};
    grown.slots = static_cast<SymIndex::Slot*>(MultAlloc(grown.capacity, sizeof(SymIndex::Slot)));
    for (std::size_t i = 0; i < index.capacity; ++i) {
      if (index.slots[i].symbol) IndexPlace(grown, index.slots[i].hash, index.slots[i].symbol);
    }
    std::free(index.slots);
    index = grown;
  }
  IndexPlace(index, hash, symbol);
}

Symbol* Lookup(SymTab* table, const char* name) {
  if (!table || !name) return nullptr;
  Key key(name);
  // The check covers the whole name before any search, so even a plain lookup ends the process on
  // a refused byte.
  return IndexFind(table->index, CheckAndHash(name, key.view).hash, key.view);
}

namespace {

// Puts the symbol in front of its bucket's chain and in the index, noting a bucket that
// gets its first chain; returns the former front.
Symbol* LinkSymbol(SymTab* table, uint32_t bucket, uint64_t hash, Symbol* symbol) {
  Symbol* former = table->buckets[bucket];
  if (!former) table->occupied.push_back(static_cast<int32_t>(bucket));
  symbol->next = former;
  table->buckets[bucket] = symbol;
  IndexInsert(table->index, hash, symbol);
  return former;
}

}  // namespace

Symbol* LookupOrAdd(SymTab* table, const char* name, int count) {
  if (!table || !name) return nullptr;
  Key key(name);
  KeyHash hash = CheckAndHash(name, key.view);
  if (Symbol* found = IndexFind(table->index, hash.hash, key.view)) return found;
  // The key is null-terminated in both cases, being the caller's C string or the std::string
  // storage, so data() can be passed on as a C string. MakeSymbol takes its own copy, which lets
  // the Key go out of scope.
  Symbol* symbol = MakeSymbol(key.view.data(), count);
  LinkSymbol(table, hash.bucket, hash.hash, symbol);
  // Raised after the symbol is made; callers that pass the table's count therefore number the
  // first symbol 0, the next 1, and so on.
  ++table->count;
  return symbol;
}

void DropArray() {
  std::free(GlobSymTabArray);
  GlobSymTabArray = nullptr;
  _ARRAY_SIZE = 0;
  array_source = nullptr;
}

// The number-array entry at index, or null when out of range.
Symbol* ArrayEntry(long index) {
  if (!GlobSymTabArray || index < 0 || index >= _ARRAY_SIZE) return nullptr;
  return GlobSymTabArray[index];
}

}  // namespace

SymTab* TheSymTab(int kind) {
  Current_Table_Kind = kind;
  return &global_table;
}

// Despite the name this selects a kind on the global table; the subtree table comes from
// Ptr2SubtreeSymTab.
SymTab* Ptr2SubtreeSymTabNew(int kind) {
  if (kind == 0) Fatal(stderr, "Error: The kind of symtab in Ptr2 is wrong\n");
  if (kind != 1 && kind != 2) return nullptr;
  return TheSymTab(kind);
}

SymTab* Ptr2GlobalSymTab() {
  return &global_table;
}

SymTab* Ptr2SubtreeSymTab() {
  return &subtree_table;
}

void init_sym_table(SymTab* table) {
  if (!table) return;
  // The array holds pointers to this table's symbols, so it has to go before they are freed. An
  // array built from the other table, or made directly by CrGlobSymTabArray, stays.
  if (array_source == table) DropArray();
  for (int32_t bucket : table->occupied) {
    Symbol*& chain = table->buckets[bucket];
    // Freeing inside the callback works because MapOnBucket reads the next pointer before calling
    // it.
    MapOnBucket(chain, [](Symbol* symbol) {
      std::free(symbol->name);
      std::free(symbol);
    });
    chain = nullptr;
  }
  table->occupied.clear();
  std::free(table->index.slots);
  // A capacity of 0 makes IndexFind return null at once and lets the next insertion allocate a
  // fresh index.
  table->index = SymIndex{nullptr, 0, 0};
  table->count = 0;
  table->total = 0.0;
}

Symbol* NewSymbol(const char* name, int number) {
  return MakeSymbol(name, number);
}

int WhichBucket(const char* name) {
  if (!name) return 0;
  // Hashes the name as given, without reducing "--", so pass the key to get the bucket in which a
  // symbol is stored.
  return static_cast<int>(CheckAndHash(name, name).bucket);
}

Symbol* Search_InBucket(Symbol* chain, const char* name) {
  if (!name) return nullptr;
  for (Symbol* symbol = chain; symbol; symbol = symbol->next) {
    if (std::strcmp(symbol->name, name) == 0) return symbol;
  }
  return nullptr;
}

// The bucket must lie in 0 to SYMTAB_SIZE - 1 and is not checked. The table takes over the symbol
// and frees it in init_sym_table, but its count is left as it was.
Symbol* EnterToBucket(SymTab* table, int bucket, Symbol* symbol) {
  return LinkSymbol(table, static_cast<uint32_t>(bucket), HashOf(symbol->name).hash, symbol);
}

Symbol* Search_symbol(SymTab* table, const char* name) {
  return Lookup(table, name);
}

Symbol* Search_GSymTab(const char* name) {
  return Lookup(&global_table, name);
}

Symbol* Search_SubSymTab(const char* name) {
  return Lookup(&subtree_table, name);
}

Symbol* add_symbol(SymTab* table, const char* name, int count) {
  return LookupOrAdd(table, name, count);
}

Symbol* add_symbolSUB(SymTab* table, char* const* name_slot, int count, const char* name) {
  return LookupOrAdd(table, name_slot ? *name_slot : name, count);
}

Symbol* Add_Symbol(SymTab* table, const char* name, double value) {
  if (!table) return nullptr;
  // The count is only used as the number of a new symbol; one already present keeps its number and
  // just gains the value.
  Symbol* symbol = add_symbol(table, name, table->count);
  if (!symbol) return nullptr;
  symbol->occurrences += value;
  if (symbol->kind == 1) table->total += value;
  return symbol;
}

Symbol* Add_SymbolSUB(SymTab* table, char* const* name_slot, double value, const char* name) {
  if (!table) return nullptr;
  Symbol* symbol = add_symbolSUB(table, name_slot, table->count, name);
  if (symbol) symbol->occurrences += value;
  return symbol;
}

Symbol* Decrement_Symbol(SymTab* table, Symbol* symbol) {
  if (!symbol) return nullptr;
  symbol->occurrences -= 1.0;
  // Mirrors Add_Symbol, which adds only kind-1 symbols to the total. Pass the table that holds the
  // symbol, as nothing here verifies it.
  if (symbol->kind == 1 && table) table->total -= 1.0;
  return symbol;
}

Symbol* UpdSymOccur(Symbol* symbol, double value) {
  if (symbol) symbol->occurrences += value;
  return symbol;
}

Symbol* UpdSymLostAmount(Symbol* symbol, double value) {
  if (symbol) symbol->lost_amount += value;
  return symbol;
}

Symbol* UpdSymDiscProb(Symbol* symbol, double value) {
  if (symbol) symbol->disc_prob += value;
  return symbol;
}

Symbol* UpdSymBkfProb(Symbol* symbol, double value) {
  if (symbol) symbol->bkf_prob += value;
  return symbol;
}

double DiscountedOccurencesOf(const Symbol* symbol) {
  return symbol ? symbol->occurrences - symbol->lost_amount : 0.0;
}

void CrGlobSymTabArray(int n) {
  DropArray();
  if (n < 0) n = 0;
  GlobSymTabArray = static_cast<Symbol**>(MultAlloc(n, sizeof(Symbol*)));
  _ARRAY_SIZE = n;
}

void AlignArray_SymTab(SymTab* table) {
  if (!table) return;
  CrGlobSymTabArray(table->count);
  // Has to follow CrGlobSymTabArray, which clears the source through DropArray.
  array_source = table;
  int filled = 0;
  MapOnSymbol_HT(table, [&](Symbol* symbol) {
    // Symbols linked by EnterToBucket do not raise the count, so the chains can hold more symbols
    // than the array has entries; the bound keeps the writes inside it.
    if (filled < _ARRAY_SIZE) GlobSymTabArray[filled++] = symbol;
  });
}

void SORT_by_Freq() {
  if (!GlobSymTabArray) return;
  std::stable_sort(GlobSymTabArray, GlobSymTabArray + _ARRAY_SIZE,
                   [](const Symbol* a, const Symbol* b) {
                     // Null entries sort behind all symbols, and two nulls compare as equal, which
                     // keeps the ordering valid for the sort. Ties keep their bucket order because
                     // the sort is stable.
                     if (!a || !b) return a && !b;
                     return a->occurrences > b->occurrences;
                   });
}

void AlignAndSort(SymTab* table) {
  if (globals.SortSymbols != 1 || !table) return;
  AlignArray_SymTab(table);
  SORT_by_Freq();
  for (int i = 0; i < _ARRAY_SIZE; ++i) {
    // From here on a symbol's number is its array index, which is what lets a short name be
    // resolved through the array.
    if (GlobSymTabArray[i]) GlobSymTabArray[i]->number = i;
  }
}

void PrintArray() {
  for (int i = 0; i < _ARRAY_SIZE; ++i) {
    const Symbol* symbol = GlobSymTabArray[i];
    if (symbol) std::printf("%30s    %d  %f\n", symbol->name, symbol->number, symbol->occurrences);
  }
}

std::string NewNameFromNum(int n) {
  if (n < 0) return {};
  std::string digits;
  // Runs at least once so that 0 gives "<". Digits come out lowest first and are reversed at the
  // end: 68 yields 1, then 1, hence "==".
  do {
    digits.push_back(static_cast<char>(kFirstDigit + n % kBase));
    n /= kBase;
  } while (n > 0);
  return std::string(digits.rbegin(), digits.rend());
}

int NumFromNewName(const char* text) {
  if (!text || !*text) return -1;
  long value = 0;
  for (const char* c = text; *c; ++c) {
    int digit = static_cast<unsigned char>(*c) - kFirstDigit;
    if (digit < 0 || digit >= kBase) return -1;
    value = value * kBase + digit;
    // Tested after each digit, so the value is at most INT_MAX before the next multiplication.
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

std::string MakeShorterName(const char* name) {
  const Symbol* symbol = Search_GSymTab(name);
  if (!symbol) Fatal(stderr, "Err: shorter name of %s is not found\n", name ? name : "(null)");
  return NewNameFromNum(symbol->number);
}

namespace {
const char* NameAtNumber(const char* text, long number) {
  const Symbol* symbol = ArrayEntry(number);
  if (!symbol) Fatal(stderr, "Error: name (%s) receives %ld\n", text, number);
  return symbol->name;
}
}  // namespace

const char* OrigNameFromNew(const char* text) {
  if (!text) return nullptr;
  return NameAtNumber(text, NumFromNewName(text));
}

std::string NewNameFromNumII(int n) {
  char buffer[16];
  // An "a", up to eight hexadecimal digits of a 32-bit value and the terminator take 10 of the 16
  // bytes.
  std::snprintf(buffer, sizeof buffer, "a%X", static_cast<unsigned>(n));
  return buffer;
}

const char* OrigNameFromNewII(const char* text) {
  if (!text) return nullptr;
  unsigned number = 0;
  // Text that does not match becomes -1, which ArrayEntry rejects, so it ends in the same fatal
  // message as a number out of range.
  long index = std::sscanf(text, "a%X", &number) == 1 ? static_cast<long>(number) : -1;
  return NameAtNumber(text, index);
}

double FreqOfSymByName(const char* name) {
  const Symbol* symbol = Search_GSymTab(name);
  if (!symbol) Fatal(stderr, "Err: look FreqOfSym %s\n", name ? name : "(null)");
  // The number array holds the frequency order once it is built; before that the
  // symbol's own count is the answer.
  const Symbol* entry = ArrayEntry(symbol->number);
  return entry ? entry->occurrences : symbol->occurrences;
}

double FreqOfSymByNameSUB(const char* name) {
  const Symbol* symbol = Search_SubSymTab(name);
  if (!symbol) Fatal(stderr, "Err: look FreqOfSym %s\n", name ? name : "(null)");
  return symbol->occurrences;
}

int MaskedSYMBOL_Of(const Symbol* symbol) {
  return symbol ? symbol->masked : 0;
}

}  // namespace vartok
