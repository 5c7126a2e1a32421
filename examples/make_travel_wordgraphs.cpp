// make-travel-wordgraphs: writes the word graphs that belong to a corpus, one
// per tree, as a speech recognizer could have produced them for the utterance.
//
//   make-travel-wordgraphs CORPUS [SEED] > GRAPHS
//
// examples/travel.wg is `make-travel-wordgraphs examples/travel.corpus`.
// Each graph is a block in the workbench's word-graph format
// (docs/word-graph-format.md): "BEGIN_LATTICE", lattice lines in the style of
// the HTK standard lattice format, "END_LATTICE". The spoken words are the
// tree's words from left to right, one arc each between consecutive nodes;
// some words get competing hypotheses (a word that sounds alike, or a
// hesitation), some words are swallowed by a longer arc of the next one, as in real recognizer
// output. The output is deterministic.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/misc.h"
#include "core/readtrees.h"
#include "core/state.h"
#include "rng.h"

namespace {

using arbora::gen::Rng;

// Words a recognizer confuses with the spoken one.
const std::map<std::string, std::vector<std::string>> kAlike = {
    {"to", {"two", "do"}},
    {"two", {"to", "too"}},
    {"for", {"four"}},
    {"four", {"for"}},
    {"eight", {"at"}},
    {"at", {"eight", "that"}},
    {"I", {"hi", "eye"}},
    {"want", {"went", "won't"}},
    {"go", {"no"}},
    {"no", {"go", "know"}},
    {"the", {"a", "then"}},
    {"train", {"rain", "trains"}},
    {"Leiden", {"Lijden"}},
    {"Breda", {"Breeda"}},
    {"Delft", {"Deft"}},
    {"Haarlem", {"Harlem"}},
    {"Utrecht", {"Utrechts"}},
    {"ten", {"then", "when"}},
    {"nine", {"mine"}},
    {"half", {"have"}},
    {"past", {"passed"}},
    {"quarter", {"water"}},
    {"morning", {"mourning"}},
    {"next", {"neck"}},
    {"tomorrow", {"to", "morrow"}},
    {"would", {"wood"}},
    {"like", {"bike"}},
    {"yes", {"yet"}},
    {"thank", {"think"}},
    {"when", {"then", "ten"}},
    {"Monday", {"Sunday"}},
    {"Sunday", {"Monday"}},
    {"from", {"for"}},
};

void words_of(const arbora::Node* node, std::vector<std::string>& out) {
  for (const arbora::Node* n = node; n; n = n->next_sister) {
    if (n->first_dtr) words_of(n->first_dtr, out);
    if (n->lex_item) out.emplace_back(n->lex_item);
  }
}

struct Arc {
  int from, to;
  std::string word;
  double acoustic, language;
};

std::string lattice(const std::vector<std::string>& words, int number, Rng& r) {
  std::vector<double> times{0.0};
  for (const std::string& w : words)
    times.push_back(times.back() + 0.12 + 0.055 * static_cast<double>(w.size()) +
                    0.01 * r.below(9));
  std::vector<Arc> arcs;
  auto score = [&](const std::string& w, int from, int to) {
    double seconds = times[to] - times[from];
    return -(180.0 + 520.0 * seconds + r.below(4000) / 40.0 + 3.0 * static_cast<double>(w.size()));
  };
  for (int i = 0; i < static_cast<int>(words.size()); ++i) {
    const std::string& w = words[i];
    arcs.push_back({i, i + 1, w, score(w, i, i + 1), -1.0 - r.below(300) / 100.0});
    auto alike = kAlike.find(w);
    if (alike != kAlike.end() && r.chance(55)) {
      const std::string& other = alike->second[r.below(static_cast<int>(alike->second.size()))];
      arcs.push_back({i, i + 1, other, score(other, i, i + 1) - 15.0 - r.below(200) / 10.0,
                      -1.5 - r.below(300) / 100.0});
    } else if (r.chance(12)) {
      arcs.push_back({i, i + 1, "uh", score("uh", i, i + 1) - 40.0, -4.2});
    }
    if (i + 2 <= static_cast<int>(words.size()) && r.chance(8)) {
      // The next word heard over both, the short one swallowed.
      const std::string& longer = words[i + 1];
      arcs.push_back({i, i + 2, longer, score(longer, i, i + 2) - 60.0, -6.5});
    }
  }
  std::string out = "BEGIN_LATTICE\n";
  char line[256];
  std::snprintf(line, sizeof line, "VERSION=1.0\nUTTERANCE=travel-%04d\nN=%zu L=%zu\n", number,
                times.size(), arcs.size());
  out += line;
  for (std::size_t i = 0; i < times.size(); ++i) {
    std::snprintf(line, sizeof line, "I=%zu t=%.2f\n", i, times[i]);
    out += line;
  }
  for (std::size_t j = 0; j < arcs.size(); ++j) {
    const Arc& a = arcs[j];
    std::snprintf(line, sizeof line, "J=%zu S=%d E=%d W=%s a=%.2f l=%.2f\n", j, a.from, a.to,
                  a.word.c_str(), a.acoustic, a.language);
    out += line;
  }
  return out + "END_LATTICE\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || std::strcmp(argv[1], "--help") == 0 ||
      std::strcmp(argv[1], "-h") == 0) {
    std::printf(
        "Usage: %s CORPUS [SEED]\n\nWrites one word graph per tree of CORPUS (seed default "
        "1994) to standard output,\nin the workbench's word-graph format: the tree's words "
        "with competing hypotheses.\n",
        argv[0]);
    return argc == 2 ? 0 : 1;
  }
  std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1994;
  arbora::readcorpus(argv[1]);
  Rng r(seed);
  std::string out =
      "% Word graphs of travel.corpus, one per tree, in order.\n"
      "% Made by make-travel-wordgraphs, see examples/README.md.\n";
  for (int i = 0; i < arbora::state.amount; ++i) {
    std::vector<std::string> words;
    words_of(arbora::state.forest[i].root, words);
    out += "\n" + lattice(words, i + 1, r);
  }
  // A full disk or a closed pipe must not pass for a complete example.
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::perror(argv[0]);
    return 1;
  }
  return 0;
}
