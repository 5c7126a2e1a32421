#include "HebrewMorphology.h"

#include <cstdio>

#include "Primitives.h"
#include "UnknownWords.h"

namespace vartok {

namespace {

TerminalTable& Table() {
  static TerminalTable table;
  return table;
}

int CodeOf(const std::string& word) {
  const TerminalTable& table = Table();
  return table.code_of ? table.code_of(word.c_str()) : -1;
}

std::string_view CutAtUnderscore(std::string_view text) {
  return text.substr(0, text.find('_'));
}

}  // namespace

void SetTerminalTable(TerminalTable table) {
  Table() = std::move(table);
}

void ResetTerminalTable() {
  Table() = TerminalTable{};
}

std::string Pad_String(std::string_view text, std::size_t n) {
  std::string out(text);
  if (out.size() < n) out.append(n - out.size(), 'b');
  return out;
}

float Distance(std::string_view a, std::string_view b) {
  const std::size_t length = a.size() > b.size() ? a.size() : b.size();
  const std::string x = Pad_String(a, length);
  const std::string y = Pad_String(b, length);
  float sum = 0.0f;
  for (std::size_t i = 1; i <= length; ++i) {
    const char p = x[i - 1], q = y[i - 1];
    const float position = static_cast<float>(i);
    if (p == q) {
      sum -= 0.25f / position;
    } else if (p == 'b' || q == 'b') {
      sum += 0.5f / position;
    } else {
      sum += 1.0f / position;
    }
  }
  return sum;
}

std::string FindMostSimilarWord(std::string_view word) {
  if (_PoSTagSequencesInput) {
    const std::string_view cut_word = CutAtUnderscore(word);
    float best = 100000.0f;
    std::string kept = "xxxunknown";
    if (Table().map_all) {
      Table().map_all([&](const char* terminal) {
        std::string_view cut = CutAtUnderscore(terminal ? terminal : "");
        float distance = Distance(cut_word, cut);
        if (distance < best) {
          best = distance;
          kept = cut;
        }
      });
    }
    return kept;
  }
  for (const char* run : {"ttt", "lll", "rrr"}) {
    if (word.find(run) != std::string_view::npos) return run[0] + std::string("xxxunknown_");
  }
  std::string result = TOLOWER(("xxx" + std::string(word)).c_str());
  if (CodeOf(result) < 0) result = "xxxunknown_";
  const std::string original(word);
  std::fprintf(stderr, "trying %s instead of %s (%d)\n", result.c_str(), original.c_str(),
               CodeOf(TOLOWER(result.c_str())));
  return result;
}

}  // namespace vartok
