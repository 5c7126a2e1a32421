// treebank_gen: writes a synthetic English treebank, in the Penn style or in the
// bracketed form of the toolkit, for the example data and the converter's benchmark.
//
// Usage: treebank_gen [--form ptb|pro] [--trees N | --megabytes M] [--seed S] OUTPUT
//
// The trees come from a small grammar of English with the usual Penn labels: function
// tags (NP-SBJ, PP-LOC), empty elements with their indices (-NONE- *T*-1), punctuation
// tags ("," "." ":" "``" "''" -LRB- -RRB-), numbers such as 1,000 and 3:30, relative
// clauses, coordinations and quotations.  The output is the same for the same seed.
// Penn-style output mixes the layouts real files use: trees spread over indented lines
// inside an outer pair of parentheses without a label, trees on one line under TOP, and
// two trees on one line.  The bracketed form is one tree per line, in the form the
// converter writes ("," as ZCM, ":" as ZCL, words followed by "_").
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A tree node that owns its children by value, so copying a node copies its whole subtree. Either
// word or kids is filled, and the writers tell the two cases apart by kids alone.
struct Node {
  std::string label;
  std::string word;  // a preterminal's word; empty for phrases
  std::vector<Node> kids;
};

// A 64-bit xorshift generator, written out here so that the sequence depends on nothing but the
// seed.
class Rng {
 public:
  // Xorshift never leaves a zero state, so the seed is multiplied and offset first; seed 0 starts
  // from 3037000493.
  explicit Rng(uint64_t seed) : state_(seed * 2862933555777941757ull + 3037000493ull) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // Drops the 11 lowest bits and keeps the 32 above them.
    return static_cast<uint32_t>(state_ >> 11);
  }
  // Gives 0 to n - 1; n must be positive. Chance(90) is therefore true for the draws 0 to 89.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <std::size_t N>
  const char* Pick(const char* const (&words)[N]) {
    return words[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

const char* const kDet[] = {"the", "a", "this", "that", "The", "A", "some", "every", "no"};
const char* const kNoun[] = {"company",  "market", "share",  "year",    "board", "director",
                             "price",    "bank",   "report", "stock",   "group", "rate",
                             "investor", "fund",   "plan",   "quarter", "deal",  "chairman"};
const char* const kNouns[] = {"shares", "years", "investors", "prices", "banks",
                              "funds",  "plans", "analysts",  "sales",  "profits"};
const char* const kProper[] = {"Vinken", "Pierre", "Elsevier", "Smith",   "London",
                               "Tokyo",  "Mr.",    "Corp.",    "Jones",   "Friday",
                               "Boston", "Ms.",    "Agnew",    "Chicago", "Inc."};
const char* const kAdj[] = {"new",  "high",  "nonexecutive", "British", "big", "strong",
                            "last", "major", "early",        "weak",    "old", "federal"};
const char* const kAdv[] = {"also", "still", "very", "recently", "nearly", "already"};
const char* const kPrep[] = {"of", "in", "for", "on", "at", "with", "from", "by", "after"};
const char* const kPast[] = {"reported", "said", "rose", "bought",   "named", "sold",
                             "joined",   "made", "took", "expected", "gave"};
const char* const kPres[] = {"is", "has", "expects", "says", "owns", "makes", "plans"};
const char* const kBase[] = {"join", "buy", "sell", "raise", "pay", "take", "make"};
const char* const kModal[] = {"will", "would", "could", "may", "might"};
const char* const kNumber[] = {"1,000", "61",   "3:30", "2.5",   "29",  "100",
                               "15",    "1989", "8.45", "3,200", "one", "two"};
const char* const kPron[] = {"he", "it", "they", "she", "we", "He", "It", "They"};
const char* const kConj[] = {"and", "but", "or"};

Node Leaf(const char* tag, const std::string& word) {
  return Node{tag, word, {}};
}

// Expands random phrases by recursive descent. Each method draws a number below 100 and takes the
// branch whose range holds it. Nested phrases get a greater depth, and the branches that can grow
// without end are closed beyond a fixed depth, which is what ends the recursion. Children are
// built in braced lists, which C++ evaluates from left to right, so the draws keep their order and
// a seed keeps its trees.
class Grammar {
 public:
  explicit Grammar(uint64_t seed) : rng_(seed) {}

  Node Sentence() {
    // Trace indices are unique within one tree only, so each sentence counts from 1 again.
    index_ = 0;
    Node s = Clause(0);
    s.kids.push_back(Leaf(".", rng_.Chance(90) ? "." : "?"));
    return s;
  }

 private:
  // From depth 2 on, coordination and quotation are closed and their draws fall through to the
  // plain clause. A fronted modifier then comes with draws 0 to 31 instead of 20 to 31, so in 32
  // rather than 12 of 100 clauses.
  Node Clause(int depth) {
    int choice = rng_.Below(100);
    if (depth < 2 && choice < 12) {  // S , CC S
      Node s{"S", "", {Clause(depth + 1), Leaf(",", ","), Leaf("CC", rng_.Pick(kConj))}};
      s.kids.push_back(Clause(depth + 1));
      return s;
    }
    if (depth < 2 && choice < 20) {  // `` S '' , NP said
      // The index is taken before the quoted clause is built, so an outer quotation has a lower
      // number than the traces inside it. The same number goes into the label and the trace:
      // S-TPC-1 pairs with *T*-1.
      int id = ++index_;
      Node quoted = Clause(depth + 1);
      // Replaces the plain S label that Clause gives in each of its branches.
      quoted.label = "S-TPC-" + std::to_string(id);
      Node said{
          "VP",
          "",
          {Leaf("VBD", "said"), Node{"S", "", {Leaf("-NONE-", "*T*-" + std::to_string(id))}}}};
      return Node{
          "S",
          "",
          {Leaf("``", "``"), quoted, Leaf(",", ","), Leaf("''", "''"), Subject(depth), said}};
    }
    Node s{"S", "", {}};
    if (choice < 32) {
      s.kids.push_back(rng_.Chance(50) ? Prep(depth, "PP-LOC")
                                       : Node{"ADVP-TMP", "", {Leaf("RB", rng_.Pick(kAdv))}});
      s.kids.push_back(Leaf(",", ","));
    }
    s.kids.push_back(Subject(depth));
    s.kids.push_back(Verb(depth));
    return s;
  }

  // Relabels only the top node, so a subject may have any shape Noun makes, with inner phrases
  // still labelled NP.
  Node Subject(int depth) {
    Node np = Noun(depth + 1);
    np.label = "NP-SBJ";
    return np;
  }

  // The recursive shapes share the draws 0 to 24 and close by depth. A draw whose shape is closed
  // ends up as determiner plus noun, which takes 20 of 100 draws up to depth 2, 31 at depth 3 and
  // 45 from depth 4 on, where no noun phrase nests another.
  Node Noun(int depth) {
    int choice = rng_.Below(100);
    if (depth < 4 && choice < 14) return Node{"NP", "", {Noun(depth + 1), Prep(depth + 1, "PP")}};
    if (depth < 3 && choice < 18) {  // NP , NP , CC NP
      return Node{"NP",
                  "",
                  {Noun(depth + 1), Leaf(",", ","), Noun(depth + 1), Leaf(",", ","),
                   Leaf("CC", "and"), Noun(depth + 1)}};
    }
    if (depth < 3 && choice < 23) {  // relative clause with a trace
      // One index links the WHNP to the empty subject of the relative clause. The clause is built
      // before the noun it modifies, so its draws and any indices inside it come first.
      int id = ++index_;
      Node rel{
          "S",
          "",
          {Node{"NP-SBJ", "", {Leaf("-NONE-", "*T*-" + std::to_string(id))}}, Verb(depth + 1)}};
      return Node{
          "NP",
          "",
          {Noun(depth + 1),
           Node{
               "SBAR", "", {Node{"WHNP-" + std::to_string(id), "", {Leaf("WDT", "which")}}, rel}}}};
    }
    if (depth < 3 && choice < 25) {  // parenthetical
      return Node{
          "NP",
          "",
          {Noun(depth + 1),
           Node{"PRN", "", {Leaf("-LRB-", "-LRB-"), Noun(depth + 1), Leaf("-RRB-", "-RRB-")}}}};
    }
    if (choice < 45)
      return Node{"NP", "", {Leaf("DT", rng_.Pick(kDet)), Leaf("NN", rng_.Pick(kNoun))}};
    if (choice < 60) {
      return Node{
          "NP",
          "",
          {Leaf("DT", rng_.Pick(kDet)), Leaf("JJ", rng_.Pick(kAdj)), Leaf("NN", rng_.Pick(kNoun))}};
    }
    if (choice < 72)
      return Node{"NP", "", {Leaf("NNP", rng_.Pick(kProper)), Leaf("NNP", rng_.Pick(kProper))}};
    if (choice < 84)
      return Node{"NP", "", {Leaf("CD", rng_.Pick(kNumber)), Leaf("NNS", rng_.Pick(kNouns))}};
    if (choice < 92) return Node{"NP", "", {Leaf("PRP", rng_.Pick(kPron))}};
    return Node{"NP", "", {Leaf("NNS", rng_.Pick(kNouns))}};
  }

  Node Prep(int depth, const char* label) {
    return Node{label, "", {Leaf("IN", rng_.Pick(kPrep)), Noun(depth + 1)}};
  }

  // Only the that-clause leads back to Clause, and it closes at depth 3. Its draws, 60 to 71, then
  // go to the "is" branch, which grows from 10 to 22 of 100.
  Node Verb(int depth) {
    int choice = rng_.Below(100);
    if (choice < 30) return Node{"VP", "", {Leaf("VBD", rng_.Pick(kPast)), Noun(depth + 1)}};
    if (choice < 45) {
      return Node{
          "VP", "", {Leaf("VBZ", rng_.Pick(kPres)), Noun(depth + 1), Prep(depth + 1, "PP-CLR")}};
    }
    if (choice < 60) {
      return Node{"VP",
                  "",
                  {Leaf("MD", rng_.Pick(kModal)),
                   Node{"VP", "", {Leaf("VB", rng_.Pick(kBase)), Noun(depth + 1)}}}};
    }
    if (depth < 3 && choice < 72) {
      return Node{"VP",
                  "",
                  {Leaf("VBD", rng_.Pick(kPast)),
                   Node{"SBAR", "", {Leaf("IN", "that"), Clause(depth + 1)}}}};
    }
    if (choice < 82) {
      return Node{
          "VP",
          "",
          {Leaf("VBZ", "is"),
           Node{"ADJP-PRD", "", {Leaf("RB", rng_.Pick(kAdv)), Leaf("JJ", rng_.Pick(kAdj))}}}};
    }
    if (choice < 90) {
      return Node{"VP",
                  "",
                  {Leaf("VBD", rng_.Pick(kPast)), Noun(depth + 1),
                   Leaf(":", rng_.Chance(50) ? "--" : ";"), Noun(depth + 1)}};
    }
    return Node{"VP", "", {Leaf("VBD", rng_.Pick(kPast)), Prep(depth + 1, "PP-TMP")}};
  }

  Rng rng_;
  // Last trace index given out in the current sentence, shared by quotations and relative clauses.
  int index_ = 0;
};

// Holds as long as no phrase is built without children; the empty elements count too, with the
// trace as their word.
bool IsPreterminal(const Node& node) {
  return node.kids.empty();
}

// Penn style, spread over lines: phrases whose children are all preterminals on one line.
void WritePennIndented(std::string& out, const Node& node, int indent) {
  if (IsPreterminal(node)) {
    out += "(" + node.label + " " + node.word + ")";
    return;
  }
  out += "(" + node.label;
  // A phrase of preterminals only stays on one line, as in (NP (DT the) (NN bank)). In others each
  // child starts a new line two columns further in, except a leading preterminal, which stays
  // beside the label: (VP (VBD said) and then the SBAR below it.
  bool flat = true;
  for (const Node& kid : node.kids) flat = flat && IsPreterminal(kid);
  for (const Node& kid : node.kids) {
    // Comparing addresses finds the first child; this works because the loop binds kid by
    // reference.
    if (flat || (IsPreterminal(kid) && &kid == &node.kids.front())) {
      out += " ";
    } else {
      out += "\n" + std::string(indent + 2, ' ');
    }
    WritePennIndented(out, kid, indent + 2);
  }
  out += ")";
}

void WritePennLine(std::string& out, const Node& node) {
  if (IsPreterminal(node)) {
    out += "(" + node.label + " " + node.word + ")";
    return;
  }
  out += "(" + node.label;
  for (const Node& kid : node.kids) {
    out += " ";
    WritePennLine(out, kid);
  }
  out += ")";
}

// A comma separates items in the bracketed form, so it may not occur inside a name. The word 1,000
// becomes 1ZCM000 and 3:30 becomes 3ZCL30; a comma's tag and word both turn into ZCM.
std::string Reserved(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ',') {
      out += "ZCM";
    } else if (c == ':') {
      out += "ZCL";
    } else {
      out += c;
    }
  }
  return out;
}

// A word is written as a node with an empty child list, one level below its tag: NN over bank
// gives (NN,[(bank_,[])]). Commas go between siblings only, none after the last.
void WriteBracketed(std::string& out, const Node& node) {
  out += "(" + Reserved(node.label) + ",[";
  if (IsPreterminal(node)) {
    out += "(" + Reserved(node.word) + "_,[])";
  } else {
    for (std::size_t i = 0; i < node.kids.size(); ++i) {
      if (i) out += ",";
      WriteBracketed(out, node.kids[i]);
    }
  }
  out += "])";
}

// Returns the status so that main can leave with it directly: 2 for a bad command line, 0 for
// --help.
int Usage(FILE* stream = stderr, int status = 2) {
  std::fputs(
      "Usage: treebank_gen [--form ptb|pro] [--trees N | --megabytes M] [--seed S] OUTPUT\n"
      "Writes a synthetic English treebank in the Penn style (ptb, the default) or the\n"
      "bracketed form (pro): N trees (default 300), or trees up to M megabytes.\n",
      stream);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string form = "ptb";
  long trees = 300;
  double megabytes = 0;
  uint64_t seed = 1;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--help") return Usage(stdout, 0);
    if (arg == "--form" && has_value) {
      form = argv[++i];
    } else if (arg == "--trees" && has_value) {
      trees = std::atol(argv[++i]);
    } else if (arg == "--megabytes" && has_value) {
      megabytes = std::atof(argv[++i]);
    } else if (arg == "--seed" && has_value) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (!arg.starts_with("-") && !output) {
      output = argv[i];
    } else {
      return Usage();
    }
  }
  if (!output || (form != "ptb" && form != "pro")) return Usage();
  FILE* out = std::fopen(output, "w");
  if (!out) {
    std::fprintf(stderr, "treebank_gen: cannot write %s\n", output);
    return 1;
  }
  // One grammar serves the whole run: its generator carries on from tree to tree, so tree n
  // depends on all the trees before it.
  Grammar grammar(seed);
  const double limit = megabytes * 1048576.0;
  double written = 0;
  std::string text;
  // A positive size takes precedence over the tree count, in whatever order the options came. The
  // size is tested before each tree, so the last one is written whole and may pass the limit.
  for (long n = 0; megabytes > 0 ? written < limit : n < trees; ++n) {
    text.clear();
    Node tree = grammar.Sentence();
    if (form == "pro") {
      WriteBracketed(text, tree);
      text += ".\n";
    } else if (n % 3 == 0) {
      text += "( ";
      WritePennIndented(text, tree, 2);
      text += " )\n";
    } else if (n % 3 == 1) {
      text += "(TOP ";
      WritePennLine(text, tree);
      text += ")";
      // A space instead of a newline leaves the line open, and the next tree, with n % 3 == 2,
      // lands on it.
      text += " ";
    } else {
      WritePennLine(text, tree);
      text += "\n";
    }
    std::fwrite(text.data(), 1, text.size(), out);
    written += static_cast<double>(text.size());
  }
  // Ends the line when the last tree was of the TOP kind; after the other two kinds it adds an
  // empty line.
  if (form == "ptb") std::fputc('\n', out);
  // Buffered text may reach the disk only now, so a full disk can show up first in this result.
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "treebank_gen: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
