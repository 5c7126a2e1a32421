// SymbolHTables: the symbols met while a treebank is read (labels, words, label bigrams,
// rule strings), each with its accumulated frequency, their numbers and compact names.
//
// Two tables of the same shape: the global table, which is also the "current" table and
// carries a kind (1 or 2), and the subtree table.  Each has 90,001 buckets whose chains
// hold the newest symbol first.  Every lookup and insertion uses the key of a name: the
// name with its first "--" replaced by "-" (so NP--SBJ and NP-SBJ are one symbol).  The
// bucket of a key is the sum over its bytes of position (from 1) times the signed byte
// value, taken as unsigned 32-bit, modulo 90,001.  A name with a byte the tables refuse
// (white space, 0xFF) ends the process with
// "1Err: %s contains strange charachter %c (%d)\n" on standard error.
//
// The chains fix the order in which maps and the number array see the symbols.  Lookups go
// through a flat index beside them (open addressing on a 64-bit hash of the key): the
// weighted sum crowds common names into few buckets, and walking those chains would cost
// microseconds per lookup on a full treebank.  Both always hold the same symbols.
//
// A table owns its symbols and their names; init_sym_table releases them.  The number
// array GlobSymTabArray points at the symbols of the table it was built from and is
// released with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vartok.h"

namespace vartok {

inline constexpr int SYMTAB_SIZE = 90001;

struct Symbol {
  char* name;          // the key, own heap copy
  int number;          // count at insertion, or rank after sorting
  uint8_t created;     // 1 from creation
  double occurrences;  // accumulated frequency
  int kind;            // 2 when the name ends in "_" (terminal), else 1
  Symbol* next;        // next symbol in the same bucket
  double lost_amount;  // UpdSymLostAmount
  double disc_prob;    // UpdSymDiscProb
  double bkf_prob;     // UpdSymBkfProb
  uint8_t derived;     // phrasal, head and "#" symbols of the tree reader
  int masked;          // MaskedSYMBOL_Of
};

// The lookup index of a table (see above); internal to SymbolHTables.
struct SymIndex {
  struct Slot {
    uint64_t hash;
    Symbol* symbol;
  };
  Slot* slots;
  std::size_t capacity;  // a power of two, or 0
  std::size_t used;
};

struct SymTab {
  Symbol* buckets[SYMTAB_SIZE];
  int count;     // symbols created
  double total;  // total frequency of the kind-1 symbols
  SymIndex index;
  // The buckets that hold a chain, so that emptying a table visits those only (an
  // extraction of a small treebank would otherwise spend its time on 90,001 buckets).
  std::vector<int32_t> occupied;
};

extern int Current_Table_Kind;
extern Symbol** GlobSymTabArray;
extern int _ARRAY_SIZE;

// Set the current kind and return the current (global) table.  Ptr2SubtreeSymTabNew
// accepts kinds 1 and 2; 0 ends the process with
// "Error: The kind of symtab in Ptr2 is wrong\n", other kinds give null and leave the
// current kind unchanged.
SymTab* TheSymTab(int kind);
SymTab* Ptr2SubtreeSymTabNew(int kind);
SymTab* Ptr2GlobalSymTab();
SymTab* Ptr2SubtreeSymTab();

void init_sym_table(SymTab* table);  // symbols released, count 0, total 0.0

Symbol* NewSymbol(const char* name, int number);
int WhichBucket(const char* name);
Symbol* Search_InBucket(Symbol* chain, const char* name);
// Puts the symbol at the head of the bucket's chain (and into the lookup index, where it
// replaces an older symbol of the same name, as it does at the chain's head).  Returns the
// former head.
Symbol* EnterToBucket(SymTab* table, int bucket, Symbol* symbol);

Symbol* Search_symbol(SymTab* table, const char* name);
Symbol* Search_GSymTab(const char* name);
Symbol* Search_SubSymTab(const char* name);

// The symbol of the key, created when absent with `count` as its number (the table's
// count then grows by one).  The SUB form takes the name from the slot when one is given.
Symbol* add_symbol(SymTab* table, const char* name, int count);
Symbol* add_symbolSUB(SymTab* table, char* const* name_slot, int count, const char* name);
// add_symbol with the table's count, then value added to the occurrences (and to the
// table's total for a kind-1 symbol).
Symbol* Add_Symbol(SymTab* table, const char* name, double value);
Symbol* Add_SymbolSUB(SymTab* table, char* const* name_slot, double value, const char* name);
Symbol* Decrement_Symbol(SymTab* table, Symbol* symbol);  // null gives null

Symbol* UpdSymOccur(Symbol* symbol, double value);
Symbol* UpdSymLostAmount(Symbol* symbol, double value);
Symbol* UpdSymDiscProb(Symbol* symbol, double value);
Symbol* UpdSymBkfProb(Symbol* symbol, double value);
double DiscountedOccurencesOf(const Symbol* symbol);  // occurrences - lost amount

template <class F>
void MapOnBucket(Symbol* chain, F&& fn) {  // fn(symbol), from the chain's head
  for (Symbol* symbol = chain; symbol;) {
    Symbol* next = symbol->next;
    fn(symbol);
    symbol = next;
  }
}

template <class F>
void MapOnSymbol_HT(SymTab* table, F&& fn) {  // buckets 0 to 90,000
  if (!table) return;
  for (Symbol* chain : table->buckets) MapOnBucket(chain, fn);
}

void CrGlobSymTabArray(int n);          // a zeroed number array of n entries
void AlignArray_SymTab(SymTab* table);  // all symbols, bucket order
void SORT_by_Freq();                    // descending occurrences
// When globals.SortSymbols is 1: builds the number array, sorts it by frequency and
// numbers every symbol by its index.
void AlignAndSort(SymTab* table);
void PrintArray();  // "%30s    %d  %f\n" per entry, standard output

// Compact names: base 67 with the digits "<" (0) to "~" (66), most significant first, and
// the hexadecimal form "a%X".
std::string NewNameFromNum(int n);
int NumFromNewName(const char* text);  // -1 for null, empty or malformed text
std::string MakeShorterName(const char* name);
const char* OrigNameFromNew(const char* text);  // null for null; the name is the table's
std::string NewNameFromNumII(int n);
const char* OrigNameFromNewII(const char* text);

double FreqOfSymByName(const char* name);
double FreqOfSymByNameSUB(const char* name);
int MaskedSYMBOL_Of(const Symbol* symbol);

}  // namespace vartok
