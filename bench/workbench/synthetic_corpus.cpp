/*
 * Builds benchmark corpora as text. Random sentence trees are grown from a small phrase grammar
 * over a made-up vocabulary, and every draw comes from one seeded generator, so the order of the
 * draws decides the output. Each tree is redrawn until its size fits, perhaps given final
 * punctuation, marked checked or stripped of some tags, and then appended to a buffer that is
 * flushed to the file in chunks. A second writer emits fixed five-node trees without randomness.
 * The benchmarks parse their options here first and then, if no corpus was named, have a temporary
 * one written.
 */
#include "synthetic_corpus.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rng.h"

namespace arbora::bench {

namespace {

using gen::Rng;

// A leaf carries its word in lex and has no kids; a phrase has kids and an empty lex. syn is a
// borrowed pointer, here to string literals, so it must outlive the tree.
struct Tree {
  const char* syn;
  std::string sem;
  std::string lex;
  std::vector<Tree> kids;
};

// ---- Words ---------------------------------------------------------------------

const char* const kSyllables[] = {"ba", "ko", "mi", "re", "tu", "sa", "lo", "ne", "vi", "da",
                                  "pe", "gu", "ha", "zo", "fi", "wa", "ke", "lu", "mo", "ti",
                                  "ra", "si", "no", "be", "ju", "ca", "do", "fe", "go", "ly"};
constexpr int kSyllableCount = 30;

// The i-th word of a vocabulary: distinct syllable strings, with a suffix that
// keeps the parts of speech apart.
std::string make_word(int i, const char* suffix) {
  std::string w;
  do {
    w += kSyllables[i % kSyllableCount];
    i /= kSyllableCount;
  } while (i > 0);
  return w + suffix;
}

struct Vocabulary {
  const char* pos;
  std::vector<std::string> words;
};

struct Lexicon {
  Vocabulary n{"N", {}}, v{"V", {}}, adj{"ADJ", {}}, adv{"ADV", {}}, name{"NAME", {}}, p{"P", {}},
      det{"DET", {}}, pron{"PRON", {}}, conj{"CONJ", {}}, num{"NUM", {}};

  Lexicon() {
    for (int i = 0; i < 12000; ++i) n.words.push_back(make_word(i, "n"));
    for (int i = 0; i < 4000; ++i) v.words.push_back(make_word(i, "t"));
    for (int i = 0; i < 3000; ++i) adj.words.push_back(make_word(i, "ic"));
    for (int i = 0; i < 800; ++i) adv.words.push_back(make_word(i, "ly"));
    for (int i = 0; i < 3000; ++i) {
      std::string w = make_word(i, "burg");
      w[0] = static_cast<char>(w[0] - 'a' + 'A');
      name.words.push_back(w);
    }
    for (int i = 0; i < 60; ++i) p.words.push_back(make_word(i, "p"));
    det.words = {"the",  "a",   "an",  "this", "that", "these", "those", "some", "every", "no",
                 "each", "any", "all", "both", "my",   "your",  "his",   "her",  "our",   "their"};
    pron.words = {"I",  "you",  "he",   "she",  "it",  "we",   "they",  "me",        "him",
                  "us", "them", "this", "that", "who", "what", "which", "something", "nothing"};
    conj.words = {"and",  "or",    "but",      "that",  "because", "if",
                  "when", "while", "although", "until", "so",      "then"};
    // 7 has no factor in common with 2000, so these 400 numbers are distinct: 1, 8, 15 and so on,
    // wrapping at i = 286 to 3.
    for (int i = 0; i < 400; ++i) num.words.push_back(std::to_string(i * 7 % 2000 + 1));
    for (int i = 1; i <= 30; ++i) num.words.push_back(std::to_string(i) + (i == 1 ? "st" : "th"));
  }
};

// ---- Trees ---------------------------------------------------------------------

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : r_(seed) {}

  Tree tree() { return s(0); }
  Rng& rng() { return r_; }

 private:
  // The part of speech is recognised by the address of v, so callers must pass the members of lex_
  // themselves; a copy would get its word as the tag. Conjunctions stay without a tag.
  Tree leaf(Vocabulary& v) {
    Tree t{v.pos, "", v.words[r_.zipf(static_cast<int>(v.words.size()))], {}};
    const std::string& w = t.lex;
    if (&v == &lex_.det) {
      t.sem = r_.chance(50) ? "def" : "indef";
    } else if (&v == &lex_.pron) {
      t.sem = w == "I" || w == "me" ? "user" : (w == "you" ? "system" : "pro");
    } else if (&v == &lex_.num) {
      t.sem = "num(" + w + ")";
    } else if (&v != &lex_.conj) {
      t.sem = w;
      // Names are capitalised only as words; their tag is lower case, so "Baburg" gets "baburg".
      if (t.sem[0] >= 'A' && t.sem[0] <= 'Z') t.sem[0] = static_cast<char>(t.sem[0] - 'A' + 'a');
    }
    return t;
  }

  // Draws a formula from the row for the number of kids, so no formula refers to a daughter that
  // is not there. Row 0 is empty, hence at least one kid is required; more than four would share
  // the last row.
  Tree phrase(const char* syn, std::vector<Tree> kids) {
    static const std::vector<std::vector<const char*>> kFormulas = {
        {},
        {"d1"},
        {"d1(d2)", "d2(d1)", "and(d1,d2)", "d2", "d1"},
        {"d2(d1,d3)", "and(d1,d2,d3)", "d1(d2,d3)", "and(d2(d1),d3)"},
        {"and(d1,d2,d3,d4)", "d2(d1,d3,d4)", "and(d3(d1,d2),d4)"}};
    std::size_t k = kids.size() < kFormulas.size() ? kids.size() : kFormulas.size() - 1;
    const std::vector<const char*>& f = kFormulas[k];
    return Tree{syn, f[r_.below(static_cast<int>(f.size()))], "", std::move(kids)};
  }

  // Past this depth the grammar picks only expansions that lead to an end, which bounds the
  // recursion.
  bool deep(int depth) const { return depth > 5; }

  Tree s(int depth) {
    int k = deep(depth) ? 0 : r_.below(10);
    // The elements of a braced list are evaluated left to right, so the subject is drawn before
    // the predicate. Plain function arguments would lose that order, and with it the repeatable
    // text.
    if (k < 5) return phrase("S", {np(depth + 1), vp(depth + 1)});
    if (k < 7) return phrase("S", {np(depth + 1), vp(depth + 1), pp(depth + 1)});
    if (k < 8) return phrase("S", {np(depth + 1), vp(depth + 1), sbar(depth + 1)});
    if (k < 9) return phrase("S", {pp(depth + 1), np(depth + 1), vp(depth + 1)});
    return phrase("S", {vp(depth + 1)});
  }

  Tree np(int depth) {
    int k = r_.below(100);
    // Maps k into 40..99, where only leaves are chosen: 12 becomes 52, a determiner and a noun.
    if (deep(depth)) k = k % 60 + 40;  // no recursion below
    if (k < 10) return phrase("NP", {leaf(lex_.det), leaf(lex_.n), pp(depth + 1)});
    if (k < 15) return phrase("NP", {np(depth + 1), leaf(lex_.conj), np(depth + 1)});
    if (k < 30) return phrase("NP", {leaf(lex_.det), adjp(depth + 1), leaf(lex_.n)});
    if (k < 60) return phrase("NP", {leaf(lex_.det), leaf(lex_.n)});
    if (k < 70) return phrase("NP", {leaf(lex_.n)});
    if (k < 85) return phrase("NP", {leaf(lex_.pron)});
    if (k < 95) return phrase("NP", {leaf(lex_.name)});
    return phrase("NP", {leaf(lex_.num), leaf(lex_.n)});
  }

  Tree vp(int depth) {
    int k = r_.below(100);
    // Leaves just the first two choices. The noun phrase of the first is deep as well, so it holds
    // only leaves.
    if (deep(depth)) k = k % 45;
    if (k < 35) return phrase("VP", {leaf(lex_.v), np(depth + 1)});
    if (k < 45) return phrase("VP", {leaf(lex_.v)});
    if (k < 65) return phrase("VP", {leaf(lex_.v), np(depth + 1), pp(depth + 1)});
    if (k < 75) return phrase("VP", {leaf(lex_.v), pp(depth + 1)});
    if (k < 85) return phrase("VP", {leaf(lex_.v), sbar(depth + 1)});
    if (k < 90) return phrase("VP", {leaf(lex_.adv), leaf(lex_.v), np(depth + 1)});
    return phrase("VP", {leaf(lex_.v), adjp(depth + 1)});
  }

  Tree pp(int depth) { return phrase("PP", {leaf(lex_.p), np(depth + 1)}); }

  // Needs no depth because it only makes leaves. Half the time the result is a bare ADJ without an
  // ADJP above it.
  Tree adjp(int) {
    if (r_.chance(50)) return leaf(lex_.adj);
    return phrase("ADJP", {leaf(lex_.adv), leaf(lex_.adj)});
  }

  Tree sbar(int depth) { return phrase("SBAR", {leaf(lex_.conj), s(depth + 1)}); }

  Rng r_;
  Lexicon lex_;
};

long count(const Tree& t) {
  long n = 1;
  for (const Tree& k : t.kids) n += count(k);
  return n;
}

// Unfinished annotation: each semantic tag stays with even odds.
void thin_out(Tree& t, Rng& r) {
  if (r.chance(50)) t.sem.clear();
  for (Tree& k : t.kids) thin_out(k, r);
}

// ---- Writing, in the layout the workbench saves in ------------------------------

bool punctuation(const char* s) {
  return s[0] && !s[1] && (*s == '.' || *s == '!' || *s == '?');
}

// A node whose first kid has kids or a word opens its own line, indented by 1 space at depth 0, 4
// at depth 1 and 8 at depth 2. Words follow on their parent's line, as in " DET|def/the", and
// closing brackets pile up after the last kid.
void write(const std::vector<Tree>& sisters, int depth, std::string& out) {
  for (const Tree& t : sisters) {
    bool block = !t.kids.empty() && (!t.kids[0].kids.empty() || !t.kids[0].lex.empty());
    if (block) {
      out += '\n';
      out.append(4 * depth + (depth == 0 ? 1 : 0), ' ');
      out += '(';
    } else if (punctuation(t.syn)) {
      out += '\n';
      out.append(4 * depth, ' ');
    } else {
      out += ' ';
    }
    if (!block && !t.kids.empty()) out += '(';
    out += t.syn;
    if (!t.sem.empty()) out += "|" + t.sem;
    if (!t.kids.empty()) {
      write(t.kids, depth + 1, out);
      out += ')';
    }
    if (!block && !t.lex.empty()) out += "/" + t.lex;
  }
}

}  // namespace

SyntheticCorpusStats write_synthetic_corpus(std::FILE* out, const SyntheticCorpusOptions& options) {
  Generator gen(options.seed);
  SyntheticCorpusStats stats;
  std::string text = "\n";
  for (int i = 1; i <= options.trees; ++i) {
    Tree t = gen.tree();
    long n = count(t);
    // Rejected trees still use up random draws. The size limits must admit trees the grammar can
    // produce, since nothing else ends this loop.
    while (n < options.min_nodes || n > options.max_nodes) {
      t = gen.tree();
      n = count(t);
    }
    // The draw comes before the size test so that it happens for every tree; swapping them would
    // change the text that follows. The test keeps the extra node within max_nodes.
    if (gen.rng().chance(40) && n < options.max_nodes) {
      t.kids.push_back(Tree{".", "", "", {}});
      ++n;
    }
    bool checked = gen.rng().below(100) < options.checked_percent;
    // Clears tags only, so the count in n stays right.
    if (!checked) thin_out(t, gen.rng());
    text += "\ntree #" + std::to_string(i) + "\n";
    if (checked) text += "*\n";
    text += '(';
    write({t}, 0, text);
    text += ")\n";
    ++stats.trees;
    stats.nodes += n;
    stats.checked += checked;
    if (text.size() > (1u << 16)) {
      stats.bytes += std::fwrite(text.data(), 1, text.size(), out);
      text.clear();
    }
  }
  stats.bytes += std::fwrite(text.data(), 1, text.size(), out);
  return stats;
}

SyntheticCorpusStats write_selector_corpus(std::FILE* out, int tags) {
  SyntheticCorpusStats stats;
  std::string text = "\n";
  auto tree = [&](bool checked, const std::string& np) {
    ++stats.trees;
    // S, NP, DET, N and VP.
    stats.nodes += 5;
    stats.checked += checked;
    text += "\ntree #" + std::to_string(stats.trees) + "\n";
    if (checked) text += "*\n";
    text += "((S|d2(d1) (NP" + np + " DET|def/the N|dog/dog) VP|walk/walks))\n";
    if (text.size() > (1u << 16)) {
      stats.bytes += std::fwrite(text.data(), 1, text.size(), out);
      text.clear();
    }
  };
  // Tag k appears in k % 4 + 1 trees, so frequencies differ: 5 tags give 1 + 2 + 3 + 4 + 1 = 11
  // checked trees, and the untagged one below makes 12.
  for (int k = 0; k < tags; ++k)
    for (int n = 0; n <= k % 4; ++n) tree(true, "|np_" + std::to_string(k) + "(d1,d2)");
  tree(false, "");
  stats.bytes += std::fwrite(text.data(), 1, text.size(), out);
  return stats;
}

// Returns -1 when the benchmark should go on, otherwise the exit status. An option lacking its
// value, or a second corpus name, ends in the usage text and status 1. args.corpus points into
// argv.
int parse_corpus_bench_args(int argc, char** argv, CorpusBenchArgs& args) {
  for (int i = 1; i < argc; ++i) {
    bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--trees") == 0 && has_value) {
      args.options.trees = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      args.options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--runs") == 0 && has_value) {
      args.runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--check") == 0) {
      args.check = true;
    } else if (argv[i][0] != '-' && !args.corpus) {
      args.corpus = argv[i];
    } else {
      std::printf("Usage: %s [--trees N] [--seed S] [--runs R] [--check] [CORPUS]\n", argv[0]);
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 1;
    }
  }
  // The benchmarks need at least one run for a best time or a mean; atoi also gives 0 for text
  // that is no number.
  if (args.runs < 1) args.runs = 1;
  return -1;
}

// Returns the path, or an empty string after printing the error. The caller removes the file. The
// process id in the name keeps simultaneous runs apart.
std::string write_synthetic_corpus_file(const SyntheticCorpusOptions& options, const char* what) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/arbora-bench-" + what + "-" +
                     std::to_string(getpid()) + ".corpus";
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) {
    std::perror(path.c_str());
    return "";
  }
  auto t0 = std::chrono::steady_clock::now();
  SyntheticCorpusStats s = write_synthetic_corpus(out, options);
  // Buffered output may reach the disk only here, so a full disk can first show up now. The
  // message is printed before remove, which could overwrite errno.
  if (std::fclose(out) != 0) {
    std::perror(path.c_str());
    std::remove(path.c_str());
    return "";
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("generated %ld trees (%ld nodes, %ld checked), %.1f MB in %.1f s\n", s.trees, s.nodes,
              s.checked, s.bytes / 1e6, secs);
  return path;
}

}  // namespace arbora::bench
