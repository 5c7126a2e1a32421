/*
 * Reads word n-gram tables in ARPA text form, checks them and makes them the global tables.
 * LoadNgramFile fetches the text, ReadArpaNgrams parses and sorts it into tables of its own, and
 * InstallNgrams moves the result into GlobalNgram and sets the two flags that describe it. Since
 * installing comes last, a file that is refused leaves the current tables in use. The globals are
 * shared without locking.
 */
#include "TheNgramModule.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace vartok {

NgramTables GlobalNgram;
int ThereAreNgrams = 0;
int NgramArraysInitialized = 0;
const Item* DEBUGITEM = nullptr;

void initialize_ngrams() {
  ThereAreNgrams = 0;
  GlobalNgram = NgramTables{};
  NgramArraysInitialized = 1;
}

namespace {

// The fields are views into the line, so they are valid as long as its text lives. A '\r' counts
// as a blank, which lets lines ending in "\r\n" parse like the others.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t from = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
    if (at > from) fields.push_back(line.substr(from, at - from));
  }
  return fields;
}

// The whole field must be a finite number: "1.5x" and "-inf" are refused. *value is overwritten
// even then.
bool Number(std::string_view field, double* value) {
  std::string text(field);
  errno = 0;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && std::isfinite(*value);
}

bool SortedWithoutDuplicates(std::vector<NgramRecord>* records, std::string* duplicate) {
  std::sort(records->begin(), records->end(), [](const NgramRecord& a, const NgramRecord& b) {
    return std::strcmp(a.key.c_str(), b.key.c_str()) < 0;
  });
  // Sorting has made equal keys neighbours, so comparing each record with the one before it finds
  // a repeat.
  for (std::size_t k = 1; k < records->size(); ++k) {
    if ((*records)[k].key == (*records)[k - 1].key) {
      *duplicate = (*records)[k].key;
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadArpaNgrams(const std::string& text, const std::string& source, NgramTables* tables,
                    std::string* error) {
  // Filled in place of *tables, which stays unchanged when the text is refused.
  NgramTables read;
  int line_number = 0;
  // -1 means not announced, which differs from an announced count of 0.
  long declared[3] = {-1, -1, -1};  // by order 1, 2; index 0 unused
  int section = -1;  // -1 before the data line, 0 header, n: n-grams, 99 after the end
  auto fail = [&](const std::string& what) {
    *error = source + ", line " + std::to_string(line_number) + ": " + what;
    return false;
  };
  std::string_view rest(text);
  while (!rest.empty()) {
    std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    // A last line without a newline is taken whole, and the loop then ends.
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    ++line_number;
    std::vector<std::string_view> fields = Fields(line);
    if (fields.empty()) continue;
    std::string_view first = fields[0];
    if (section == -1) {
      if (first == "\\data\\") section = 0;
      continue;
    }
    if (section == 99) return fail("text after \\end\\");
    if (first == "\\end\\") {
      section = 99;
      continue;
    }
    if (first.size() > 2 && first.front() == '\\' && first.ends_with("-grams:")) {
      // atoi stops at the '-': "\2-grams:" gives 2. A section name without a leading number gives
      // 0 and is refused.
      int order = std::atoi(std::string(first.substr(1)).c_str());
      if (order < 1) return fail("unknown section " + std::string(first));
      if (order <= 2 && declared[order] < 0) {
        return fail("section " + std::string(first) + " without its \"ngram " +
                    std::to_string(order) + "=\" line in the header");
      }
      section = order;
      continue;
    }
    if (section == 0) {
      // "ngram N=COUNT", possibly written "ngram N = COUNT".
      std::string joined;
      // Joining the fields makes both spellings alike: "2", "=", "40" becomes "2=40", from which
      // order 2 and count 40 are read.
      for (std::size_t k = 1; k < fields.size(); ++k) joined += fields[k];
      std::size_t eq = joined.find('=');
      if (first != "ngram" || eq == std::string::npos) {
        return fail("expected \"ngram N=COUNT\" in the header");
      }
      int order = std::atoi(joined.substr(0, eq).c_str());
      double count;
      if (order < 1 || !Number(joined.substr(eq + 1), &count) || count < 0) {
        return fail("expected \"ngram N=COUNT\" in the header");
      }
      if (order <= 2) declared[order] = static_cast<long>(count);
      continue;
    }
    // Lines of higher orders are passed over without a check of their fields.
    if (section > 2) continue;
    const std::size_t words = static_cast<std::size_t>(section);
    // A unigram line has two or three fields, a bigram line three or four.
    if (fields.size() != 1 + words && fields.size() != 2 + words) {
      return fail("expected a probability, " + std::to_string(words) +
                  (words == 1 ? " word" : " words") + " and an optional backoff weight");
    }
    NgramRecord record;
    if (!Number(fields[0], &record.prob)) {
      return fail("\"" + std::string(fields[0]) + "\" is not a log10 probability");
    }
    if (fields.size() == 2 + words && !Number(fields.back(), &record.backoff)) {
      return fail("\"" + std::string(fields.back()) + "\" is not a log10 backoff weight");
    }
    if (section == 1) {
      record.key = std::string(fields[1]);
      read.Unigrams.push_back(std::move(record));
    } else {
      // The join can make different pairs equal: "a_b c" and "a b_c" both give "a_b_c" and are
      // then refused as a repeated key.
      record.key = std::string(fields[1]) + "_" + std::string(fields[2]);
      // The weight was parsed above, so a malformed one is still refused, but its value is
      // dropped.
      record.backoff = 0.0;
      read.Bigrams.push_back(std::move(record));
    }
  }
  if (section == -1) return fail("no \\data\\ line: not an n-gram file in ARPA form");
  if (section != 99) return fail("the file ends before \\end\\");
  line_number = 0;
  const long found[3] = {0, static_cast<long>(read.Unigrams.size()),
                         static_cast<long>(read.Bigrams.size())};
  for (int order = 1; order <= 2; ++order) {
    // An order that was not announced needs no comparison: its section would have been refused
    // above, so it has no records.
    if (declared[order] >= 0 && declared[order] != found[order]) {
      *error = source + ": the header announces " + std::to_string(declared[order]) + " " +
               std::to_string(order) + "-grams, the file holds " + std::to_string(found[order]);
      return false;
    }
  }
  std::string duplicate;
  if (!SortedWithoutDuplicates(&read.Unigrams, &duplicate)) {
    *error = source + ": the unigram \"" + duplicate + "\" is listed twice";
    return false;
  }
  if (!SortedWithoutDuplicates(&read.Bigrams, &duplicate)) {
    *error = source + ": the bigram key \"" + duplicate + "\" is listed twice";
    return false;
  }
  read.UnigramCount = static_cast<int>(read.Unigrams.size());
  read.BigramCount = static_cast<int>(read.Bigrams.size());
  *tables = std::move(read);
  return true;
}

void InstallNgrams(NgramTables tables) {
  GlobalNgram = std::move(tables);
  // Tables with bigrams but no unigrams are stored, yet count as absent.
  ThereAreNgrams = GlobalNgram.UnigramCount > 0 ? 1 : 0;
  NgramArraysInitialized = 1;
}

bool LoadNgramFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    *error = path + ": cannot be read";
    return false;
  }
  NgramTables tables;
  if (!ReadArpaNgrams(text.str(), path, &tables, error)) return false;
  InstallNgrams(std::move(tables));
  return true;
}

// Unlike initialize_ngrams, this leaves the tables marked as not initialized.
void ResetNgramModule() {
  GlobalNgram = NgramTables{};
  ThereAreNgrams = 0;
  NgramArraysInitialized = 0;
  DEBUGITEM = nullptr;
}

}  // namespace vartok
