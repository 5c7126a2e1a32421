// Writes a large grammar text in the subtree-grammar form that gramcomp reads: the
// rules of a treebank grammar, each with the node records of the subtree nodes it stands
// for, and the log10 probability of every subtree after "##".
//
// Usage: gramcomp_bench_gen OUTFILE [RULES (1000000)] [RECORDS (3000000)] [SEED (1)]
//
// The rules: one epsilon rule (a substitution site) per nonterminal, and otherwise 31%
// terminal, 10% unary and binary rules, all distinct, over treebank-like labels
// ("NP-123^S@") and words ("xxxbadoki_").  The subtrees are then built the way a
// treebank's subtrees are numbered: subtree code by subtree, root own code 1, children
// of k at 2k and 2k+1, each nonterminal child either expanded by a rule of its label
// (to depth 4) or left as a substitution site, whose node goes to that label's epsilon
// rule.  Every non-epsilon rule roots at least one subtree, and subtrees are added until
// the node records reach RECORDS.  The text follows the layout of the subtree grammar
// writer: 7 then 8 names a line, 5 codes a line, 8 probabilities a line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct Rule {
  int kind;  // 0 terminal, 1 unary, 2 binary, 3 epsilon
  int lhs, rhs1, rhs2;
};

struct Record {
  int32_t rule;
  int32_t subtree, own, open;
};

const char* const kBases[] = {"NP", "VP",  "PP", "S",   "SBAR", "ADJP", "ADVP", "WHNP",
                              "QP", "PRN", "NX", "UCP", "DT",   "NN",   "NNS",  "VBD",
                              "IN", "JJ",  "RB", "CC",  "PRP",  "VBZ",  "CD",   "MD"};
constexpr int kBaseCount = sizeof(kBases) / sizeof(kBases[0]);

std::string Nonterminal(int i) {
  std::string name = kBases[i % kBaseCount];
  name += "-" + std::to_string(i);
  if (i % 3 == 0) name += std::string("^") + kBases[(i / 7) % kBaseCount];
  if (i % 5 == 0) name += "@";
  return name;
}

std::string Word(int i) {
  static const char* const kSyllables[] = {"ba", "do", "ki", "lu", "me",  "no",  "pa",  "ri",
                                           "so", "tu", "ve", "za", "che", "gro", "ist", "on"};
  std::string word = "xxx";
  do {
    word += kSyllables[i % 16];
    i /= 16;
  } while (i > 0);
  return word + "_";
}

class Writer {
 public:
  explicit Writer(FILE* out) : out_(out) {}
  void S(const std::string& text) { std::fputs(text.c_str(), out_); }
  void I(long value) { std::fprintf(out_, "%ld", value); }
  // A symbol of the name lists: a line break before every 8th count.
  void Name(const std::string& name) {
    if (++symcount_ == 8) {
      S("\n");
      symcount_ = 0;
    }
    S(name + " ");
  }
  void Prob(double p) {
    std::fprintf(out_, "%f ", p);
    if (++probcount_ == 8) {
      S("\n");
      probcount_ = 0;
    }
  }

 private:
  FILE* out_;
  int symcount_ = 0;
  int probcount_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fputs("Usage: gramcomp_bench_gen OUTFILE [RULES (1000000)] [RECORDS (3000000)] [SEED]\n",
               stderr);
    return argc < 2 ? 2 : 0;
  }
  const long rules_wanted = argc > 2 ? std::atol(argv[2]) : 1000000;
  const long records_wanted = argc > 3 ? std::atol(argv[3]) : 3000000;
  std::mt19937_64 random(argc > 4 ? std::atol(argv[4]) : 1);
  FILE* out = std::fopen(argv[1], "w");
  if (!out || rules_wanted < 100) {
    std::fprintf(stderr, "gramcomp_bench_gen: cannot write %s or too few rules\n", argv[1]);
    return 2;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);

  const int nonterminals = static_cast<int>(std::max(20L, rules_wanted * 3 / 100));
  const int terminals = static_cast<int>(std::max(20L, rules_wanted / 50));
  auto pick = [&](int n) { return static_cast<int>(random() % n); };

  // The rules: epsilon rules first (one per label), then distinct others.
  std::vector<Rule> rules;
  rules.reserve(rules_wanted);
  for (int a = 0; a < nonterminals; ++a) rules.push_back(Rule{3, a, -1, -1});
  std::unordered_set<uint64_t> seen;
  const long others = rules_wanted - nonterminals;
  // Every label gets a terminal rule, so that expansions can end in words.
  for (long i = 0; static_cast<long>(rules.size()) < rules_wanted; ++i) {
    double u = static_cast<double>(i) / others;
    Rule r;
    if (i < nonterminals) {
      r = Rule{0, static_cast<int>(i), pick(terminals), -1};
    } else if (u < 0.31) {
      r = Rule{0, pick(nonterminals), pick(terminals), -1};
    } else if (u < 0.41) {
      r = Rule{1, pick(nonterminals), pick(nonterminals), -1};
      if (r.rhs1 == r.lhs) continue;
    } else {
      r = Rule{2, pick(nonterminals), pick(nonterminals), pick(nonterminals)};
    }
    uint64_t key = (static_cast<uint64_t>(r.kind) << 60) | (static_cast<uint64_t>(r.lhs) << 40) |
                   (static_cast<uint64_t>(r.rhs1 + 1) << 20) | static_cast<uint64_t>(r.rhs2 + 1);
    if (!seen.insert(key).second) continue;
    rules.push_back(r);
  }
  seen = {};
  std::vector<std::vector<int>> by_lhs(nonterminals);  // non-epsilon rules of each label
  for (int i = nonterminals; i < static_cast<int>(rules.size()); ++i) {
    by_lhs[rules[i].lhs].push_back(i);
  }

  // The subtrees and their node records.
  std::vector<Record> records;
  records.reserve(records_wanted + 64);
  std::vector<double> probs;
  std::bernoulli_distribution expand(0.22);
  // Adds the node (rule r, own code k) of subtree s and its descendants.
  auto node = [&](auto&& self, int r, int32_t s, int32_t own, int depth) -> void {
    const Rule& rule = rules[r];
    int child_rule[2] = {-1, -1};
    int32_t open = 0;
    if (rule.kind == 1 || rule.kind == 2) {
      int symbols[2] = {rule.rhs1, rule.rhs2};
      bool site[2] = {false, false};
      for (int c = 0; c < rule.kind; ++c) {
        const auto& choices = by_lhs[symbols[c]];
        if (depth < 4 && !choices.empty() && expand(random)) {
          child_rule[c] = choices[pick(static_cast<int>(choices.size()))];
        } else {
          child_rule[c] = symbols[c];  // the epsilon rule of that label
          site[c] = true;
        }
      }
      open = site[0] ? (site[1] ? 3 : 1) : (site[1] ? 2 : 0);
    }
    records.push_back(Record{r, s, own, open});
    for (int c = 0; c < 2; ++c) {
      if (child_rule[c] < 0) continue;
      if (rules[child_rule[c]].kind == 3) {
        records.push_back(Record{child_rule[c], s, 2 * own + c, 0});
      } else {
        self(self, child_rule[c], s, 2 * own + c, depth + 1);
      }
    }
  };
  std::vector<int> roots(rules.size() - nonterminals);
  std::iota(roots.begin(), roots.end(), nonterminals);
  std::shuffle(roots.begin(), roots.end(), random);
  for (std::size_t i = 0; i < roots.size() || static_cast<long>(records.size()) < records_wanted;
       ++i) {
    int r = i < roots.size() ? roots[i] : roots[pick(static_cast<int>(roots.size()))];
    node(node, r, static_cast<int32_t>(probs.size()), 1, 0);
    probs.push_back(-0.5 - 7.0 * std::uniform_real_distribution<double>(0, 1)(random));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.rule < b.rule; });

  // The text: names in sorted order, rules in rule order, then the probabilities.
  Writer w(out);
  std::vector<std::string> names(nonterminals);
  for (int a = 0; a < nonterminals; ++a) names[a] = Nonterminal(a);
  std::vector<std::string> words(terminals);
  for (int t = 0; t < terminals; ++t) words[t] = Word(t);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& n : sorted) w.Name(n);
  w.S(";\n");
  sorted = words;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& t : sorted) w.Name(t);
  w.S(";\n");
  std::size_t at = 0;
  for (int r = 0; r < static_cast<int>(rules.size()); ++r) {
    const Rule& rule = rules[r];
    w.S(names[rule.lhs] + " ");
    if (rule.kind == 0) w.S(words[rule.rhs1] + " ");
    if (rule.kind == 1 || rule.kind == 2) w.S(names[rule.rhs1] + " ");
    if (rule.kind == 2) w.S(names[rule.rhs2] + " ");
    w.S("[");
    int in_line = 0;
    for (; at < records.size() && records[at].rule == r; ++at) {
      const Record& rec = records[at];
      std::fprintf(out, "%d %d %d", rec.subtree, rec.own, rec.open);
      bool more = at + 1 < records.size() && records[at + 1].rule == r;
      if (more) w.S(", ");
      if (++in_line == 5 && more) {
        w.S("\n");
        in_line = 0;
      }
    }
    w.S("] ;\n");
  }
  w.S("##\n");
  for (double p : probs) w.Prob(p);
  w.S("\n");
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "gramcomp_bench_gen: cannot write %s\n", argv[1]);
    return 2;
  }
  std::printf("%zu rules, %zu node records, %zu subtrees\n", rules.size(), records.size(),
              probs.size());
  return 0;
}
