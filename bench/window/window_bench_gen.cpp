// Input of the repaint benchmark: a corpus of one tree of about N nodes
// (default 2000), shaped like a long annotated sentence: phrases of one to
// four daughters, nine to fourteen levels deep, words under the leaves and
// semantic tags on a third of the nodes. The same N gives the same tree.
//
// Usage: window_bench_gen OUTPUT [NODES]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

const char* const kPhrases[] = {"S", "NP", "VP", "PP", "ADJP", "ADVP", "SBAR", "FRAG"};
const char* const kWords[][2] = {{"DET", "the"},    {"N", "train"},         {"V", "leaves"},
                                 {"P", "from"},     {"NAME", "Utrecht"},    {"ADV", "today"},
                                 {"NUM", "twelve"}, {"ADJ", "early"},       {"N", "connection"},
                                 {"P", "to"},       {"NAME", "Amersfoort"}, {"PRON", "I"}};

struct Generator {
  std::mt19937 random;
  int left;  // nodes still to make
  std::string out;

  int pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

  void sem(int depth) {
    if (pick(3) == 0)
      out += "|f" + std::to_string(depth) + "(d1,d" + std::to_string(1 + pick(3)) + ")";
  }

  void node(int depth) {
    --left;
    std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    if (depth >= 9 + pick(6) || left <= 1) {
      const auto& w = kWords[pick(12)];
      out += "\n" + indent + w[0];
      sem(depth);
      out += std::string("/") + w[1];
      return;
    }
    out += "\n" + indent + "(" + kPhrases[pick(8)];
    sem(depth);
    int daughters = 1 + pick(4);
    for (int i = 0; i < daughters && left > 0; ++i) node(depth + 1);
    out += ")";
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "Usage: %s OUTPUT [NODES]\n", argv[0]);
    return 2;
  }
  int nodes = argc == 3 ? std::atoi(argv[2]) : 2000;
  Generator g{std::mt19937(20240601u), nodes, {}};
  g.out = "% one tree for the repaint benchmark\n(\n (S";
  --g.left;
  while (g.left > 0) g.node(1);
  g.out += "))\n";
  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs(g.out.c_str(), f);
  return std::fclose(f) == 0 ? 0 : 1;
}
