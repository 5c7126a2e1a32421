/*
 * Turns a table of weighted tag pairs and single tags into extra rules and log10 probabilities and
 * splices them into a grammar text. The table is parsed first and summed into sorted maps; then
 * the sections of the grammar text are located and its highest subtree code is found; last, the
 * symbol, rule and number strings are built and inserted. *out is assigned after the last check,
 * so a refusal leaves it as it was.
 */
#include "TagModelRules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "GrammarNames.h"
#include "Probab.h"

namespace vartok {

namespace {

struct ByName {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
  }
};

// "(xxxBI,[(A,[]),(B,[])],W)." or "(xxxUI,[(A,[])],W).": the names and the weight.
bool ParseLine(std::string_view line, std::vector<std::string>* names, double* weight) {
  names->clear();
  bool bigram = line.starts_with("(xxxBI,[");
  if (!bigram && !line.starts_with("(xxxUI,[")) return false;
  // Both openings are eight characters long, so one cut serves either kind.
  line.remove_prefix(8);
  for (int k = 0; k < (bigram ? 2 : 1); ++k) {
    if (k > 0) {
      if (!line.starts_with(",")) return false;
      line.remove_prefix(1);
    }
    if (!line.starts_with("(")) return false;
    std::size_t end = line.find(",[])");
    // An end of 1 would mean an empty name, as in "(,[])"; it is refused here.
    if (end == std::string_view::npos || end < 2) return false;
    names->emplace_back(line.substr(1, end - 1));
    line.remove_prefix(end + 4);
  }
  // The two tests cannot overlap, so at least four characters are left and the subtraction below
  // cannot wrap. For "],0.5)." it takes three characters from position 2: "0.5".
  if (!line.starts_with("],") || !line.ends_with(").")) return false;
  std::string number(line.substr(2, line.size() - 4));
  char* stop = nullptr;
  *weight = std::strtod(number.c_str(), &stop);
  // The emptiness test is needed because strtod on "" also stops at the terminating zero. A number
  // with trailing text, an infinite one, a NaN or a negative one is refused.
  return !number.empty() && *stop == '\0' && std::isfinite(*weight) && *weight >= 0;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

bool AddTagModelRules(const std::string& grammar_text, const std::string& ngrams_text,
                      std::string* out, std::string* error) {
  // The table.
  std::map<std::pair<std::string, std::string>, double> bigrams;
  std::map<std::string, double, ByName> unigrams;
  std::map<std::string, double> context;  // sum of the weights of A's bigrams
  std::set<std::string, ByName> tags;
  std::istringstream lines(ngrams_text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Blank lines count too, so the number in a message is the line's place in the text.
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> names;
    double weight;
    if (!ParseLine(line, &names, &weight)) {
      *error = "ngrams, line " + std::to_string(number) +
               ": expected (xxxBI,[(A,[]),(B,[])],W). or (xxxUI,[(A,[])],W).";
      return false;
    }
    for (const std::string& name : names) {
      if (!IsGrammarSymbol(name)) {
        *error = "ngrams, line " + std::to_string(number) + ": \"" + name +
                 "\" is no symbol of a grammar text";
        return false;
      }
    }
    // Skipped after the checks but before the maps: a malformed name is still refused, a tag seen
    // solely with weight 0 adds no symbol, and log10 below gets no zero.
    if (weight == 0) continue;
    for (const std::string& name : names) tags.insert(name);
    if (names.size() == 2) {
      bigrams[{names[0], names[1]}] += weight;
      context[names[0]] += weight;
    } else {
      unigrams[names[0]] += weight;
    }
  }

  // The grammar text's sections.
  const std::size_t nonterminals_end = grammar_text.find(';');
  const std::size_t hash = grammar_text.find('#');
  if (nonterminals_end == std::string::npos || hash == std::string::npos ||
      hash < nonterminals_end || grammar_text.compare(hash, 2, "##") != 0) {
    *error = "the grammar text has no subtree probabilities (no \"##\")";
    return false;
  }
  std::set<std::string> present;
  for (const std::string& name : Words(std::string_view(grammar_text).substr(0, nonterminals_end))) {
    present.insert(name);
  }
  if (present.count("xxxBI") || present.count("xxxUI")) {
    *error = "the grammar text already has a tag model (xxxBI or xxxUI)";
    return false;
  }
  long next_code = 0;  // one above every subtree code of the rules
  // When no '[' is left, find returns npos, which is larger than hash, so the same comparison ends
  // the loop.
  for (std::size_t at = grammar_text.find('[', nonterminals_end); at < hash;
       at = grammar_text.find('[', at + 1)) {
    std::size_t close = grammar_text.find(']', at);
    if (close == std::string::npos || close > hash) break;
    std::istringstream codes(grammar_text.substr(at + 1, close - at - 1));
    // Brackets may hold several comma-separated triples, and the first field of each is its code:
    // "[2 1 0]" raises next_code to 3.
    for (std::string triple; std::getline(codes, triple, ',');) {
      std::vector<std::string> fields = Words(triple);
      if (!fields.empty()) next_code = std::max(next_code, std::atol(fields[0].c_str()) + 1);
    }
  }
  // Probabilities are matched to codes by position, so this count is also the first code without
  // one.
  const long probabilities = static_cast<long>(Words(grammar_text.substr(hash + 2)).size());

  // The additions.
  std::string symbols = "xxxBI xxxUI ";
  for (const std::string& tag : tags) {
    if (!present.count(tag)) symbols += tag + " ";
  }
  // Without this blank the last old symbol would run into xxxBI when it touches the ';'.
  if (nonterminals_end > 0 && !std::isspace(static_cast<unsigned char>(
                                  grammar_text[nonterminals_end - 1]))) {
    symbols.insert(0, " ");
  }
  std::string rules, numbers;
  // New codes must lie above the codes in use and above the numbers already present. With codes
  // 0..2 and two numbers this is max(3, 2) = 3, and one filler is written for code 2.
  long code = std::max(next_code, probabilities);
  long written = 0;
  auto probability = [&](double log_prob) {
    char text[64];
    if (IsZeroProb(log_prob)) {
      // With six decimals this value would print as -0.000000, which reads back as the logarithm
      // of 1.
      std::snprintf(text, sizeof text, "-2.2250738585072014e-308");
    } else {
      std::snprintf(text, sizeof text, "%.6f", log_prob);
    }
    // Numbers 0, 8, 16 and so on start a new line.
    numbers += (written % 8 == 0 ? "\n" : " ") + std::string(text);
    ++written;
  };
  for (long missing = probabilities; missing < code; ++missing) probability(ZERO_PROB);
  // Each rule takes its code and writes its probability in the same step; that keeps the numbers
  // in code order.
  for (const auto& [pair, weight] : bigrams) {
    rules += "xxxBI " + pair.first + " " + pair.second + " [" + std::to_string(code++) + " 1 3] ;\n";
    // The divisor includes this weight, so it is above zero. Weights 0.125 out of 0.25 give
    // log10(0.5), written -0.301030.
    probability(std::log10(weight / context[pair.first]));
  }
  for (const auto& [tag, weight] : unigrams) {
    rules += "xxxUI " + tag + " [" + std::to_string(code++) + " 1 1] ;\n";
    probability(std::log10(weight));
  }

  std::string text = grammar_text;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += numbers + "\n";
  // The insertions go from back to front, so that hash and nonterminals_end, measured in the
  // unchanged text, still point to the right places.
  text.insert(hash, rules);
  text.insert(nonterminals_end, symbols);
  *out = std::move(text);
  return true;
}

}  // namespace vartok
