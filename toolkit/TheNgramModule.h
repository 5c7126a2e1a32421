// TheNgramModule: the word n-gram tables of the parser (GlobalNgram) and their reader.
//
// GlobalNgram holds a word bigram model with backoff to unigrams, all values log10:
//   unigrams  word, P(word), backoff weight of the word as a context
//   bigrams   key "w1_w2" (first word, "_", second word), P(w2 | w1)
// Each array is sorted by its key with strcmp, so that lookups are binary searches
// (NgramProbModule.h).  "SMARKER" is the word of the sentence boundary: the context of a
// sentence's first word and the word predicted after its last.  Words are the grammar's
// terminal names without their final "_" (NgramWordOf in NgramProbModule.h).
//
// The tables come from a file in ARPA text form (the form the training writes beside a
// model, docs/model-folder.md); ReadArpaNgrams is the one reader of that form:
//
//   \data\                         (the first line read; text before it is skipped)
//   ngram 1=U                      how many unigrams follow
//   ngram 2=B                      how many bigrams follow
//
//   \1-grams:
//   log10P  word  [log10bow]       fields separated by blanks or tabs; no bow: 0.0
//   ...
//   \2-grams:
//   log10P  w1 w2  [log10bow]      a bigram's bow (for trigrams) is read and ignored
//   ...
//   \end\                          (nothing but blank lines after it)
//
// Sections of higher orders are read over and ignored.  Every count of the header must
// match its section, every number must be a number, and no key may come twice; otherwise
// the reader refuses the file with "FILE, line L: WHAT".
//
// Installing tables (InstallNgrams) counts as their initialization: the n-gram
// operations call initialize_ngrams (which empties the tables) only when nothing was
// installed or initialized before.
#pragma once

#include <string>
#include <vector>

namespace vartok {

struct Item;

// One n-gram: the word (unigram) or "w1_w2" (bigram), its log10 probability, and for a
// unigram the log10 backoff weight of the word as a context (0.0 for bigrams).
struct NgramRecord {
  std::string key;
  double prob = 0.0;
  double backoff = 0.0;
};

struct NgramTables {
  int UnigramCount = 0;
  std::vector<NgramRecord> Unigrams;  // sorted by key (strcmp)
  int BigramCount = 0;
  std::vector<NgramRecord> Bigrams;  // sorted by key (strcmp)
};

inline constexpr const char* kSentenceMarker = "SMARKER";

extern NgramTables GlobalNgram;
extern int ThereAreNgrams;          // 1 when tables are installed (initially 0)
extern int NgramArraysInitialized;  // 1 once initialize_ngrams or InstallNgrams ran
// The item being processed, printed (PItem) when a lookup failure ends the run; null
// prints nothing.
extern const Item* DEBUGITEM;

// ThereAreNgrams := 0 and the tables emptied; marks the tables initialized.
void initialize_ngrams();

// Parses ARPA text (`source` names it in messages) into *tables, sorted; false with a
// message "SOURCE, line L: WHAT" in *error.
bool ReadArpaNgrams(const std::string& text, const std::string& source, NgramTables* tables,
                    std::string* error);
// The tables become GlobalNgram; ThereAreNgrams := 1 (0 for tables without unigrams).
void InstallNgrams(NgramTables tables);
// Reads the file and installs its tables; false with a message (nothing installed).
bool LoadNgramFile(const std::string& path, std::string* error);

// Empty tables, ThereAreNgrams 0, not initialized, no DEBUGITEM (tests start here).
void ResetNgramModule();

}  // namespace vartok
