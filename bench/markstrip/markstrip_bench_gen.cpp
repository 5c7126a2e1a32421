// Writes a large, realistic LaTeX document for the markstrip throughput benchmark:
// a preamble, then sections of paragraphs with inline and display formulas, commands
// with braced arguments, escaped characters, comments, lists, tables and equation
// environments, in lines of about 72 characters.  The same seed gives the same file.
//
// Usage: markstrip_bench_gen OUTPUT [MEGABYTES (default 40)] [SEED (default 1)]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text grows in one string: main starts it with the preamble, Generator::block appends one
// complete piece at a time, and main writes the string out whenever it reaches 1 MiB. Each choice
// draws from a single random engine, so the order of the draws determines the text. The words here
// begin with a lowercase letter, which lets sentence() capitalize the first one.
constexpr std::string_view kWords[] = {
    "the",        "parser",   "grammar", "tree",      "corpus",      "annotation", "of",
    "and",        "a",        "to",      "in",        "probability", "derivation", "is",
    "that",       "subtree",  "for",     "we",        "node",        "label",      "with",
    "semantic",   "treebank", "model",   "by",        "as",          "on",         "this",
    "data",       "oriented", "parsing", "frequency", "each",        "are",        "be",
    "from",       "which",    "most",    "probable",  "sentence",    "word",       "category",
    "results",    "table",    "recall",  "precision", "estimate",    "training",   "test",
    "set",        "section",  "figure",  "method",    "structure",   "fragment",   "root",
    "evaluation", "accuracy", "lexical", "head",      "rule",        "chart",      "item"};

// Some formulas contain spaces, but each is added as one piece, so a line break never falls inside
// the dollar signs.
constexpr std::string_view kInlineMath[] = {"$x$",
                                            "$n$",
                                            "$P(t \\mid s)$",
                                            "$\\alpha_i^2 + \\beta$",
                                            "$O(n^3)$",
                                            "$\\sum_{d \\in D(t)} P(d)$",
                                            "$f_1$",
                                            "$k = 10$",
                                            "$\\log_{10} p$",
                                            "$|T| > 2$"};

// Each entry ends with its own newline because block() appends it as it stands, outside the line
// filling of paragraphs.
constexpr std::string_view kDisplayMath[] = {
    "\\[\n  P(t) = \\sum_{d \\in D(t)} \\prod_{f \\in d} \\frac{|f|}{|\\{f' : r(f') = "
    "r(f)\\}|}\n\\]\n",
    "$$\n  \\hat{t} = \\arg\\max_{t} \\; P(t \\mid w_1 \\ldots w_n)\n$$\n",
    "\\begin{equation}\n  \\label{eq:inside}\n  \\beta(A, i, j) = \\sum_{k} P(A \\to B\\,C) "
    "\\, \\beta(B, i, k) \\, \\beta(C, k, j)\n\\end{equation}\n",
    "\\begin{align}\n  R &= \\frac{c}{g} \\\\\n  F_1 &= \\frac{2PR}{P + R}\n\\end{align}\n"};

constexpr std::string_view kCommands[] = {"emph", "textbf",   "textit", "texttt", "cite",
                                          "ref",  "footnote", "index",  "mbox",   "textsc"};

// Holds the random engine and the section counter, both of which carry on from block to block; the
// text itself belongs to the caller. Only paragraphs go through the line filling of add(); the
// other blocks write straight to the output.
class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Appends one block (section heading, paragraph, list, table or formula) to `out`.
  void block(std::string& out) {
    // One draw out of 100 gives the shares by number of blocks: 4 sections, 8 display formulas, 4
    // lists, 3 tables, 4 comment lines and 77 paragraphs.
    int kind = pick(100);
    if (kind < 4) {
      section(out);
    } else if (kind < 12) {
      out += kDisplayMath[pick(std::size(kDisplayMath))];
    } else if (kind < 16) {
      list(out);
    } else if (kind < 19) {
      table(out);
    } else if (kind < 23) {
      out += "% ";
      words(out, 6 + pick(8));
      // The newline ends the LaTeX comment; without it the next block would become part of it.
      out += "\n";
    } else {
      paragraph(out);
    }
  }

 private:
  // Gives 0 to n - 1, so n must not be 0. Adding, removing or moving a call shifts the draws that
  // follow and so changes the rest of the file for the same seed.
  int pick(std::size_t n) { return static_cast<int>(rng_() % n); }
  std::string_view word() { return kWords[pick(std::size(kWords))]; }

  // Puts spaces only between words and never breaks the line, so a heading, caption or list item
  // stays on one line.
  void words(std::string& out, int n) {
    for (int i = 0; i < n; ++i) {
      if (i > 0) out += ' ';
      out += word();
    }
  }

  void section(std::string& out) {
    // Sections and subsections share this counter, so their labels run sec:1, sec:2 and so on
    // without repeats.
    ++sections_;
    out += pick(3) == 0 ? "\\subsection{" : "\\section{";
    words(out, 2 + pick(4));
    out += "}\n\\label{sec:" + std::to_string(sections_) + "}\n\n";
  }

  // One sentence of words, with an occasional formula, command or escaped character.
  void sentence(std::string& line, std::string& out) {
    // 8 to 21 pieces. Of 100 draws, 6 give a formula, 6 a command, 1 each a percentage, a dollar
    // amount, a word in parentheses and the LaTeX logo, and 84 a plain word.
    int n = 8 + pick(14);
    for (int i = 0; i < n; ++i) {
      std::string piece;
      int kind = pick(100);
      if (kind < 6) {
        piece = kInlineMath[pick(std::size(kInlineMath))];
      } else if (kind < 12) {
        std::string_view cmd = kCommands[pick(std::size(kCommands))];
        piece = "\\" + std::string(cmd) + "{" + std::string(word());
        // Gives these two a key with a number, such as \cite{parser:17}; the other commands take a
        // bare word.
        if (cmd == "cite" || cmd == "ref") piece += ":" + std::to_string(pick(200));
        piece += "}";
      } else if (kind < 13) {
        piece = std::to_string(pick(100)) + "\\%";
      } else if (kind < 14) {
        piece = "\\$" + std::to_string(pick(1000));
      } else if (kind < 15) {
        piece = "(" + std::string(word()) + ")";
      } else if (kind < 16) {
        piece = "\\LaTeX{}";
      } else {
        piece = word();
      }
      // Subtracting 32 turns an ASCII lowercase letter into its capital. A first piece that starts
      // with a dollar sign, backslash, parenthesis or digit is left alone.
      if (i == 0 && piece[0] >= 'a' && piece[0] <= 'z') piece[0] = static_cast<char>(piece[0] - 32);
      add(line, out, piece);
    }
    // Joined to the last piece without a space and without a width check, so a line of 72
    // characters can become 73.
    line += pick(6) == 0 ? "," : ".";
  }

  // Adds a piece to the current line, breaking it at about 72 characters.
  void add(std::string& line, std::string& out, const std::string& piece) {
    // The 1 is the space before the piece: a line of 65 takes a piece of 6 (65 + 1 + 6 = 72), but
    // one of 7 starts a new line. The optional note is added after this test and may run past the
    // limit.
    if (!line.empty() && line.size() + 1 + piece.size() > 72) {
      out += line;
      out += pick(10) == 0 ? " % note\n" : "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += piece;
  }

  void paragraph(std::string& out) {
    // Shared by the sentences, so the next one continues on the line where the last one stopped.
    // add() writes out only full lines, so the rest is appended after the loop.
    std::string line;
    int n = 3 + pick(5);
    for (int i = 0; i < n; ++i) sentence(line, out);
    out += line;
    out += "\n\n";
  }

  void list(std::string& out) {
    // Kept in a variable so that the begin and end commands name the same environment.
    const std::string env = pick(2) == 0 ? "itemize" : "enumerate";
    out += "\\begin{" + env + "}\n";
    int n = 2 + pick(4);
    for (int i = 0; i < n; ++i) {
      out += "  \\item ";
      words(out, 4 + pick(8));
      out += pick(3) == 0 ? " $w_" + std::to_string(i) + "$;\n" : ";\n";
    }
    out += "\\end{" + env + "}\n\n";
  }

  void table(std::string& out) {
    out += "\\begin{table}[ht]\n  \\centering\n  \\begin{tabular}{lrrr}\n    \\hline\n";
    out += "    corpus & $|T|$ & recall & precision \\\\\n    \\hline\n";
    int n = 3 + pick(6);
    for (int i = 0; i < n; ++i) {
      out += "    ";
      out += word();
      out += " & " + std::to_string(100 + pick(9000)) + " & " + std::to_string(pick(100)) + ".\\," +
             std::to_string(pick(10)) + "\\% & " + std::to_string(pick(100)) + "\\% \\\\\n";
    }
    out += "    \\hline\n  \\end{tabular}\n  \\caption{";
    words(out, 5 + pick(6));
    out += "}\n  \\label{tab:" + std::to_string(pick(100)) + "}\n\\end{table}\n\n";
  }

  std::mt19937 rng_;
  int sections_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 || std::string_view(argv[1]) == "--help") {
    std::fprintf(stderr, "Usage: %s OUTPUT [MEGABYTES (default 40)] [SEED (default 1)]\n", argv[0]);
    return argc < 2 || argc > 4 ? 2 : 0;
  }
  // Text that is not a number becomes 0 and is turned away by the check below.
  long megabytes = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 40;
  unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;
  if (megabytes <= 0) {
    std::fprintf(stderr, "markstrip_bench_gen: MEGABYTES must be a positive number\n");
    return 2;
  }
  // Binary mode keeps newlines as they are, so the bytes counted are the bytes in the file.
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  // A megabyte here is 2^20 bytes, so the default 40 gives 41943040.
  const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
  std::size_t written = 0;
  std::string out =
      "\\documentclass[11pt]{article}\n\\usepackage{amsmath,amssymb} % maths\n"
      "\\usepackage[utf8]{inputenc}\n\n\\title{Data-Oriented Parsing of Treebanks}\n"
      "\\author{A. Researcher}\n\n\\begin{document}\n\\maketitle\n\n";
  Generator gen(seed);
  // Counts the text still in memory too. Blocks are never cut, so the file ends up somewhat larger
  // than the target.
  while (written + out.size() < target) {
    gen.block(out);
    if (out.size() >= (1 << 20)) {
      written += std::fwrite(out.data(), 1, out.size(), f);
      // Emptied after writing, or the same text would be written and counted twice.
      out.clear();
    }
  }
  out += "\\end{document}\n";
  written += std::fwrite(out.data(), 1, out.size(), f);
  // Read before fclose, after which the stream may not be used. fclose is checked as well, because
  // buffered data may only reach the file then.
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(stderr, "markstrip_bench_gen: wrote %zu bytes to %s\n", written, argv[1]);
  return 0;
}
