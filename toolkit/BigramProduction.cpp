/*
 * Turns sentences and trees into counted string keys and prints the counts as relative
 * frequencies. Each counting call builds its keys, enters them into a hash table that is created
 * on first use, and lets the table's unit frequency do the counting. Pairs and bare phrase names
 * share one table, and a side map leads from a pair to the name it is divided by. Tables, map and
 * streams are process-wide: count first, then print, and reset before an unrelated count.
 */
#include "BigramProduction.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace vartok {

HTable* Bigram_Hash = nullptr;
HTable* Unigram_Hash = nullptr;
HTable* LexPairs_Hash = nullptr;
FILE* fpNGRAMS = nullptr;
FILE* fpWXPGRAMS = nullptr;

namespace {

// The link of a pair unit to the unit of its phrase name.
std::unordered_map<const HUnit*, const HUnit*>& PairLinks() {
  static std::unordered_map<const HUnit*, const HUnit*> links;
  return links;
}

HTable* Table(HTable*& table) {
  if (!table) table = NewHTable();
  return table;
}

std::string KeyName(const WordPosition* position, const char* boundary) {
  return position ? "xxx" + RemoveOneMinFrom(position->name ? position->name : "") : boundary;
}

// Enters the key and checks that the table gives the same unit back for it.
void EnterChecked(HTable* table, const std::string& key, const char* message) {
  HUnit* unit = ENT2HTable(table, key.c_str());
  if (FindUnitInHT(table, key.c_str()) != unit) Fatal(stderr, "%s", message);
}

void PrintTable(const HTable* table, FILE* out) {
  if (!table) return;
  // The total takes in first and repeated entries: with 3 units and 2 repeats it is 5, so a key of
  // frequency 2 prints 4.000000e-01.
  const double entries = static_cast<double>(table->units) + table->repeated;
  MapOnHTableUnits(
      table, [&](HUnit* unit) { std::fprintf(out, "%s,%e).\n", unit->key, unit->freq / entries); });
}

}  // namespace

std::string RemoveOneMinFrom(std::string_view name) {
  std::string key(name);
  std::size_t at = key.find("--");
  if (at != std::string::npos) key.erase(at, 1);
  return key;
}

std::string ConstructBigram(std::string_view current, std::string_view preceding) {
  std::string term = "(xxxBI,[(";
  term += preceding;
  term += ",[]),(";
  term += current;
  term += ",[])]";
  return term;
}

std::string ConstructUnigram(std::string_view current, std::string_view /*ignored*/) {
  std::string term = "(xxxUI,[(";
  term += current;
  term += ",[])]";
  return term;
}

void SavePosBigrams(const WordPosition* first) {
  // For the tags A B the calls are (A, start), (B, A) and (stop, B): three bigrams, and unigrams
  // for A, B and the stop; "xxxstart" is never a unigram.
  MapOnBigramListOf(first, [](const WordPosition* current, const WordPosition* preceding) {
    const std::string now = KeyName(current, "xxxstop");
    const std::string before = KeyName(preceding, "xxxstart");
    EnterChecked(Table(Bigram_Hash), ConstructBigram(now, before), "Error bigrams\n");
    EnterChecked(Table(Unigram_Hash), ConstructUnigram(now), "Error Unigrams\n");
  });
}

void PrintNgrams() {
  FILE* out = fpNGRAMS ? fpNGRAMS : stdout;
  PrintTable(Bigram_Hash, out);
  PrintTable(Unigram_Hash, out);
}

void SaveWordXPPairs(std::span<const XPNode> nodes) {
  for (const XPNode& node : nodes) {
    if (node.nonterminal != 1 || node.postag || !node.name || std::strchr(node.name, '@')) {
      continue;
    }
    std::string pair = "(" + RemoveOneMinFrom(node.name) + ",[(" +
                       (node.head_word ? node.head_word : "") + ",[])]";
    HUnit* pair_unit = ENT2HTable(Table(LexPairs_Hash), pair.c_str());
    HUnit* name_unit = ENT2HTable(LexPairs_Hash, node.name);
    PairLinks()[pair_unit] = name_unit;
  }
}

void WriteXPPairs() {
  FILE* out = fpWXPGRAMS ? fpWXPGRAMS : stdout;
  const auto& links = PairLinks();
  MapOnHTableUnits(LexPairs_Hash, [&](HUnit* unit) {
    auto link = links.find(unit);
    // A unit without a link is a bare phrase name, kept in the table as a divisor.
    if (link == links.end()) return;
    // A pair seen 3 times under a name seen 4 times prints 7.500000e-01.
    std::fprintf(out, "%s,%6.6e)\n", unit->key,
                 static_cast<double>(unit->freq) / link->second->freq);
  });
}

void ResetBigramProduction() {
  for (HTable** table : {&Bigram_Hash, &Unigram_Hash, &LexPairs_Hash}) {
    if (*table) {
      FreeHTable(*table);
      std::free(*table);
      *table = nullptr;
    }
  }
  // The map's keys and values point into the table just freed, so they must go with it.
  PairLinks().clear();
  fpNGRAMS = nullptr;
  fpWXPGRAMS = nullptr;
}

}  // namespace vartok
