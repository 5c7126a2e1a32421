// BigramProduction: part-of-speech tag bigrams and unigrams over the sentences of a
// treebank, phrase-head-word pairs over its trees, and the symbol-key helper shared by the
// symbol tables and rule strings.
//
// The counts live in three string hash tables (GenHASHTABLE.h): Bigram_Hash, Unigram_Hash
// and LexPairs_Hash.  The driver may create them; the counting creates those still null.
// A name enters a key as "xxx" followed by RemoveOneMinFrom(name); "xxxstart" and
// "xxxstop" stand for the sentence boundaries.  The keys are bracketed terms without their
// final full stop:
//   bigram   (xxxBI,[(xxxstart,[]),(xxxDT,[])])      the preceding name, then the current
//   unigram  (xxxUI,[(xxxDT,[])])
//   pair     (NP,[(xxxthe,[])])                      a phrase name and a head word
//
// PrintNgrams writes one line per bigram, then per unigram, in the order of
// MapOnHTableUnits: "%s,%e).\n" with the key and its relative frequency within its table
// (its frequency divided by the number of entries of the table, i.e. units plus repeated
// entries).  WriteXPPairs writes "%s,%6.6e)\n" per pair: the key and the pair's frequency
// divided by the frequency of its phrase name.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "GenHASHTABLE.h"
#include "vartok.h"

namespace vartok {

// The name with its first "--" replaced by "-"; a name without "--" comes back unchanged.
// Some treebanks mark a lexical head with "--", so NP--SBJ and NP-SBJ name one symbol.
std::string RemoveOneMinFrom(std::string_view name);

// One word position of a sentence, as the n-gram counting walks it: the POS-tag nodes of
// a sentence linked in sentence order.  A position whose in_sentence flag is 0 (removed
// punctuation) is skipped and the bigram spans it.
struct WordPosition {
  const char* name;
  const WordPosition* next_word;
  int in_sentence;
};

// One node of a tree as the pair counting sees it.
struct XPNode {
  const char* name;
  int nonterminal;  // 1 for a phrase node
  int postag;       // 1 for a POS-tag node
  const char* head_word;
};

extern HTable* Bigram_Hash;
extern HTable* Unigram_Hash;
extern HTable* LexPairs_Hash;
extern FILE* fpNGRAMS;    // null: standard output
extern FILE* fpWXPGRAMS;  // null: standard output

// "(xxxBI,[(" preceding ",[]),(" current ",[])]" and "(xxxUI,[(" current ",[])]".
std::string ConstructBigram(std::string_view current, std::string_view preceding);
std::string ConstructUnigram(std::string_view current, std::string_view ignored = {});

// Calls fn(current, preceding) for every position of the sentence with in_sentence 1,
// the preceding one being the last such position before it (null at the start), and
// finally fn(null, last position).
template <class F>
void MapOnBigramListOf(const WordPosition* first, F&& fn) {
  const WordPosition* preceding = nullptr;
  for (const WordPosition* at = first; at; at = at->next_word) {
    if (at->in_sentence != 1) continue;
    fn(at, preceding);
    preceding = at;
  }
  fn(static_cast<const WordPosition*>(nullptr), preceding);
}

// Counts the n + 1 bigrams and unigrams of a sentence of n positions.  A unit that the
// table does not give back for its key ends the process with "Error bigrams\n" or
// "Error Unigrams\n" on standard error.
void SavePosBigrams(const WordPosition* first);
void PrintNgrams();

// Counts the pairs of one tree: for every node (in the order given) that is a phrase
// node, no POS tag and whose name has no "@", the pair of its name and head word, and
// the bare name, linked to each other.
void SaveWordXPPairs(std::span<const XPNode> nodes);
void WriteXPPairs();

// The three tables freed and null, the streams back to standard output.
void ResetBigramProduction();

}  // namespace vartok
