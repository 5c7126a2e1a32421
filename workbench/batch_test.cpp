// Tests of arbora-batch as scripts run it: commands, output, messages, exit
// status, and the files it writes.
#include <cctype>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_test.h"

namespace {

using namespace arbora_test;

// Runs the arbora-batch program as a child process and checks its exit status, standard output,
// error messages and the files it leaves. The tests put their input into the directory dir_ with
// file(), start programs through run, run_in or std::system, and read results back with slurp.
// Expected values are mostly literals worked out from tiny corpora; elsewhere the reference is
// another program, such as the window program, the generators or the LaTeX tools. Within a test
// later steps often build on files of earlier ones, so the order of the runs matters.
const std::string kBatch = ARBORA_BATCH_BIN;
const std::string kArbora = ARBORA_BIN;
const std::string kExamples = ARBORA_EXAMPLES_DIR;

// Two trees, of which the "*" marks the first as checked. A node is written TAG|semantic/word, the
// last two parts being optional: N|m/man has tag N, semantic tag m and word man. Several tests
// below depend on the exact counts and tags, so a change here means changing their literals too.
const char* const kSmall =
    "*\n((S|s (NP DET/the N|m/man) VP/walks ./.))\n((S|t (NP N/dog) VP/walks))\n";

// Adds nothing to ProgramTest; it gives these tests a suite name of their own.
class BatchTest : public ProgramTest {};

TEST_F(BatchTest, TheExampleWordGraphsAreWhatTheirGeneratorMakes) {
  Outcome r = run(MAKE_TRAVEL_WORDGRAPHS_BIN, {kExamples + "/travel.corpus"});
  ASSERT_EQ(r.status, 0) << r.err;
  // EXPECT_TRUE on a comparison, not EXPECT_EQ, so that a difference prints the short message and
  // not two whole files.
  EXPECT_TRUE(r.out == slurp(kExamples + "/travel.wg"))
      << "examples/travel.wg differs from the output of make-travel-wordgraphs";
  r = run(kBatch, {"-w", kExamples + "/travel.wg", kExamples + "/travel.corpus", "stats"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The line breaks on both sides tie the match to a complete line; without them a count such as
  // 2400 could pass for 240.
  EXPECT_NE(r.out.find("\nword graphs: 240\n"), std::string::npos) << r.out;
}

TEST_F(BatchTest, HelpAndWrongArguments) {
  Outcome r = run(kBatch, {"--help"});
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // same idiom serves for prefixes throughout these tests.
  EXPECT_EQ(r.out.rfind("Usage:\n\t" + kBatch + " [-w <wordgraphfile>] <corpusname> <command>", 0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("export FORMAT OUTPUT"), std::string::npos);
  EXPECT_NE(r.out.find("propose FROM TO [SELECTION] [--save OUTPUT]"), std::string::npos);
  EXPECT_NE(r.out.find("evaluate FROM TO [SELECTION] --report FILE"), std::string::npos);
  EXPECT_NE(r.out.find("ARBORA_CHECKER_DIR"), std::string::npos);

  std::string corpus = file("c", kSmall);
  const std::string usage =
      "\nerror: Usage:\n\t" + kBatch + " [-w <wordgraphfile>] <corpusname> <command> ...\n";
  // Too few arguments in three ways: nothing, a corpus without a command, and -w, where the first
  // name is taken as the word graphs and the second as the corpus, which again leaves no command.
  for (Outcome o : {run(kBatch, {}), run(kBatch, {corpus}), run(kBatch, {"-w", corpus, corpus})}) {
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, usage);
    EXPECT_EQ(o.out, "");
  }
  // These mistakes are found at different stages. A bad number, option or command is refused
  // before the corpus is read, while "latex 2 1" and a range up to tree 3 of 2 fail only
  // afterwards. The message must have the same form in each case, with nothing on standard output.
  // The Info-format case counts on no usable checker being set up where the tests run.
  for (Outcome o :
       {run(kBatch, {corpus, "count"}), run(kBatch, {corpus, "stats", "x"}),
        run(kBatch, {corpus, "export", "DOP-format"}),
        run(kBatch, {corpus, "export", "Info-format", "out"}),
        run(kBatch, {corpus, "export", "dop", "out"}), run(kBatch, {corpus, "latex", "1", "2"}),
        run(kBatch, {corpus, "latex", "0", "1", "out"}),
        run(kBatch, {corpus, "latex", "1x", "2", "out"}),
        run(kBatch, {corpus, "latex", "2", "1", "out"}),
        run(kBatch, {corpus, "latex", "1", "3", "out"}), run(kBatch, {corpus, "propose", "1"}),
        run(kBatch, {corpus, "propose", "1", "3"}), run(kBatch, {corpus, "evaluate", "1", "2"}),
        run(kBatch, {corpus, "propose", "1", "2", "--type", "all"}),
        run(kBatch, {corpus, "propose", "1", "2", "--seed", "3"}),
        run(kBatch, {corpus, "propose", "1", "2", "--random", "-1"}),
        run(kBatch, {corpus, "propose", "1", "2", "--report", "out"}),
        run(kBatch, {corpus, "evaluate", "1", "2", "--save", "out"}),
        run(kBatch, {corpus, "evaluate", "1", "2", "--report"})}) {
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind("\nerror: ", 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // Several of the refused commands name "out", and none of them may have created it.
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

TEST_F(BatchTest, BadInputGivesTheWorkbenchesMessages) {
  // The node with two words stands on the second line, so the line number in the message is part
  // of the comparison below.
  std::string bad = file("bad.corpus", "((S\n (N/x|a/y)))\n");
  std::string good = file("good.corpus", kSmall);
  std::string missing = (dir_ / "missing").string();
  // One word graph for a corpus of two trees, so the numbers do not agree.
  std::string one_graph = file("one.wg", "BEGIN_LATTICE\nEND_LATTICE\n");
  // The second lattice is begun but not ended.
  std::string open_graph = file("open.wg", "BEGIN_LATTICE\nEND_LATTICE\nBEGIN_LATTICE\n");
  // An initializer_list only refers to its elements. They stay alive here because the array of
  // cases is initialized directly from braces; a Case filled in by later assignment would be left
  // with dangling lists.
  struct Case {
    std::initializer_list<std::string> batch, arbora;
  };
  const Case cases[] = {
      {{bad, "stats"}, {bad}},
      {{missing, "stats"}, {missing}},
      {{"-w", one_graph, good, "stats"}, {"-w", one_graph, good}},
      {{"-w", open_graph, good, "stats"}, {"-w", open_graph, good}},
      {{"-w", missing, good, "stats"}, {"-w", missing, good}},
      {{"-w", dir_.string(), good, "stats"}, {"-w", dir_.string(), good}},
  };
  for (const Case& c : cases) {
    Outcome b = run(kBatch, c.batch);
    Outcome a = run_window(kArbora, c.arbora);
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(a.status, 1);
    // Without this check two programs that both failed silently would count as agreeing.
    EXPECT_FALSE(b.err.empty());
    EXPECT_EQ(b.err, a.err);
  }
}

TEST_F(BatchTest, LatexWritesTheTreesOfARangeAsOneDocument) {
  std::string corpus = file("small.corpus", kSmall);
  // With "-" the document goes to standard output and the "created" line is left out, so the text
  // can be checked from its first character to its last.
  Outcome r = run(kBatch, {corpus, "latex", "1", "2", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("\\documentclass{article}\n", 0), 0u) << r.out;
  // Punctuation is hidden: the "." of tree 1 is left out.
  EXPECT_EQ(r.out.find("\\synlabel{.}"), std::string::npos) << r.out;
  for (const char* part :
       {"\\begin{bundle}{\\synsemlabel{S}{s}}", "\\chunk{\\lexlabel{walks}}",
        "tree nr: 1 in corpus", "\\begin{bundle}{\\synsemlabel{S}{t}}", "tree nr: 2 in corpus"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  // The closing line is 14 characters and a line break, hence 15. Nothing may follow it.
  EXPECT_EQ(r.out.substr(r.out.size() - 15), "\\end{document}\n");

  r = run(kBatch, {corpus, "latex", "2", "2", "two.tex"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "two.tex created\n");
  // Both ends of the range are included, so 2 to 2 gives exactly the second tree and no caption
  // for the first.
  EXPECT_EQ(slurp(dir_ / "two.tex").find("tree nr: 1 "), std::string::npos);

  r = run(kBatch, {corpus, "latex", "1", "3", "three.tex"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nerror: latex: the corpus has 2 trees, not 3\n");
  // The range is checked against the corpus before the output is opened, so a refused command
  // leaves no file.
  EXPECT_FALSE(fs::exists(dir_ / "three.tex"));
}

namespace {
// A page rendered by pdftoppm -gray: width, height and grey levels.
struct Page {
  // A width of 0 stands for "no usable picture"; read_pgm returns such a page on bad input and the
  // caller tests for it.
  int width = 0, height = 0;
  std::string grey;
};
// Reads a binary grey picture: the text fields "P5", width, height and maximum, then one byte for
// each pixel. The page is accepted only if the byte count fits exactly, so a 3 by 2 picture needs
// 6 bytes. An unreadable or cut-off file yields an empty Page, not an error.
Page read_pgm(const fs::path& path) {
  std::istringstream in(slurp(path));
  Page page;
  std::string magic;
  int maximum = 0;
  in >> magic >> page.width >> page.height >> maximum;
  // Exactly one whitespace character separates the header from the pixels. It is taken by hand,
  // and the rest is read through istreambuf_iterator, because formatted input would skip pixels
  // whose value happens to be a whitespace character.
  in.get();
  page.grey.assign(std::istreambuf_iterator<char>(in), {});
  if (magic != "P5" || maximum != 255 ||
      page.grey.size() != static_cast<std::size_t>(page.width) * page.height)
    page = {};
  return page;
}
}  // namespace

// Three trees of the bundled example, exported without a window, compile with
// latex and dvipdfmx; the first page shows the trees' words and lines.
TEST_F(BatchTest, TheLatexOfThreeExampleTreesCompilesToPdf) {
  // Looks for latex first, so that a machine without it reports what to install and not a puzzling
  // failure further on.
  ASSERT_EQ(run("sh", {"-c", "command -v latex"}).status, 0)
      << "latex is not installed (scripts/setup installs texlive-latex-base, "
         "texlive-pictures and texlive-humanities)";
  file("travel.corpus", slurp(kExamples + "/travel.corpus"));  // a short name for the captions
  Outcome r = run(kBatch, {"travel.corpus", "latex", "1", "3", "trees.tex"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With these two options latex stops with an error status at the first mistake; otherwise it
  // could wait for an answer at the terminal.
  r = run("latex", {"-interaction=nonstopmode", "-halt-on-error", "trees.tex"});
  ASSERT_EQ(r.status, 0) << r.out;
  r = run("dvipdfmx", {"-q", "trees.dvi"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = run("pdftotext", {"trees.pdf", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* word :
       {"FRAG", "and(d1,d2,d3,d4)", "Breda", "Amersfoort", "Schiphol", "evening", "Haarlem",
        "wants(d2)", "Figure 3: (subtree of) tree nr: 3 in corpus travel.corpus"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word << " is not in the PDF:\n" << r.out;

  r = run("pdftoppm", {"-r", "50", "-gray", "-f", "1", "-l", "1", "trees.pdf", "page"});
  ASSERT_EQ(r.status, 0) << r.err;
  // pdftoppm pads page numbers to the width of the highest one, so the name page-1 holds as long
  // as the document has fewer than ten pages.
  Page page = read_pgm(dir_ / "page-1.pgm");
  ASSERT_GT(page.width, 0) << "no page picture";
  // Dark pixels: a blank page has none; the labels alone (as pdflatex, which
  // leaves out eepic's lines, prints them) give about 1,000 at this size, the
  // labels with the lines over 2,000.
  long dark = 0;
  // The cast matters where char is signed: white, 255, would otherwise read as -1 and be counted
  // as dark.
  for (char g : page.grey) dark += static_cast<unsigned char>(g) < 128;
  EXPECT_GT(dark, 1500) << "the page is blank or the tree's lines are missing";
}

TEST_F(BatchTest, Stats) {
  std::string corpus = file("small.corpus", kSmall);
  // One empty lattice for each tree; the count of word graphs does not depend on their having
  // content.
  std::string graphs = file("small.wg", "BEGIN_LATTICE\nEND_LATTICE\nBEGIN_LATTICE\nEND_LATTICE\n");
  Outcome r = run(kBatch, {"-w", graphs, corpus, "stats"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Counted from kSmall: tree 1 has 6 nodes and tree 2 has 4. S and NP carry no word, while DET,
  // N, VP and "." do. The semantic tags are s, m and t, with t only in the unchecked tree; dog is
  // likewise the one word missing from the checked tree.
  EXPECT_EQ(r.out, "corpus: " + corpus +
                       "\ntrees: 2\nchecked trees: 1\nnodes: 10\nword graphs: 2\n"
                       "syntactic tags, non-terminal: 2\n"
                       "syntactic tags, non-terminal in checked trees: 2\n"
                       "syntactic tags, terminal: 4\n"
                       "syntactic tags, terminal in checked trees: 4\n"
                       "semantic tags: 3\nsemantic tags in checked trees: 2\n"
                       "lexical items: 5\nlexical items in checked trees: 4\n");

  r = run(kBatch, {kExamples + "/travel.corpus", "stats"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\ntrees: 240\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nword graphs: 0\n"), std::string::npos) << r.out;
}

// The label statistics of a small corpus, counted by hand. Tree 1 (checked):
// S|s over NP (over N/a) and N/a; tree 2: S over NP over N/a. Each label comes
// with its links, each link of a syntactic tag with its parent contexts, most
// frequent in checked trees first (ties in the order they arose); the labels
// stand in the order of their hash buckets, the words after them.
TEST_F(BatchTest, StatsListWritesTheLabelStatistics) {
  std::string corpus = file("c", "*\n((S|s (NP N/a) N/a))\n((S (NP N/a)))\n");
  Outcome r = run(kBatch, {corpus, "stats", "--list"});
  ASSERT_EQ(r.status, 0) << r.err;
  // One string for each label with all its links and contexts, kept in a set because the order of
  // hash buckets is not something to test. The order inside a block is tested. As a sample, 6 of
  // the 7 nodes have no semantic tag, 3 of them in the checked tree, which gives the "(unlabeled)"
  // line its 6 and 3.
  const std::set<std::string> labels = {
      "NONTERM\tS\t2\t1\n"
      "link\tS\t1\t1\tSEM\ts\n"
      "link\tS\t1\t0\tSEM\t(unlabeled)\n",
      "NONTERM\tNP\t2\t1\n"
      "link\tNP\t2\t1\tSEM\t(unlabeled)\n"
      "parent\tNP\t1\t1\tSEM\t(unlabeled)\tS\ts\t1\t2\n"
      "parent\tNP\t1\t0\tSEM\t(unlabeled)\tS\t(unlabeled)\t1\t1\n",
      "TERM\tN\t3\t2\n"
      "link\tN\t3\t2\tSEM\t(unlabeled)\n"
      "parent\tN\t2\t1\tSEM\t(unlabeled)\tNP\t(unlabeled)\t1\t1\n"
      "parent\tN\t1\t1\tSEM\t(unlabeled)\tS\ts\t2\t2\n",
      "SEM\ts\t1\t1\n"
      "link\ts\t1\t1\tNONTERM\tS\n",
      "SEM\t(unlabeled)\t6\t3\n"
      "link\t(unlabeled)\t3\t2\tTERM\tN\n"
      "link\t(unlabeled)\t2\t1\tNONTERM\tNP\n"
      "link\t(unlabeled)\t1\t0\tNONTERM\tS\n"};
  const std::string words =
      "LEX\ta\t3\t2\n"
      "lexlink\ta\t3\t2\tN\t(unlabeled)\n"
      "lexparent\ta\t2\t1\tN\t(unlabeled)\tNP\t(unlabeled)\t1\t1\n"
      "lexparent\ta\t1\t1\tN\t(unlabeled)\tS\ts\t2\t2\n";
  // Cut the output into blocks, each beginning with a line of an upper-case kind.
  std::vector<std::string> blocks;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // Kinds that head a block are in capitals (NONTERM, TERM, SEM, LEX), dependent lines begin in
    // lower case (link, parent, lexlink, lexparent). An empty line also opens a block, so a stray
    // one upsets the count below.
    if (line.empty() || std::islower(static_cast<unsigned char>(line[0])) == 0)
      blocks.emplace_back();
    // Guards blocks.back(), which is undefined on an empty vector, in case the output opens with a
    // dependent line.
    ASSERT_FALSE(blocks.empty()) << r.out;
    blocks.back() += line + "\n";
  }
  // Five labels and one word make six blocks. Counting them before building the set also catches a
  // block printed twice, which the set would swallow, and makes end() - 1 valid.
  ASSERT_EQ(blocks.size(), labels.size() + 1) << r.out;
  EXPECT_EQ(blocks.back(), words);
  EXPECT_EQ(std::set<std::string>(blocks.begin(), blocks.end() - 1), labels) << r.out;
}

// A corpus on standard input, from a pipe ("-" or /dev/stdin): read into
// memory, since the reader counts the trees before it reads them.
TEST_F(BatchTest, ReadsACorpusFromAPipe) {
  std::string corpus = file("small.corpus", kSmall);
  Outcome direct = run(kBatch, {corpus, "stats", "--list"});
  ASSERT_EQ(direct.status, 0) << direct.err;
  const std::string out = arbora_test::quoted((dir_ / "out").string());
  // The two names take different ways into the program: "-" is recognized by main and calls
  // readcorpus_stdin, while /dev/stdin goes to readcorpus like an ordinary file name.
  for (const std::string name : {"-", "/dev/stdin"}) {
    // Standard error is sent into the same file, so any stray message breaks the comparison with
    // the direct run. The shell reports the status of the last command in the pipe, which is
    // arbora-batch.
    std::string cmd = "cat " + arbora_test::quoted(corpus) + " | " + arbora_test::quoted(kBatch) +
                      " " + name + " stats --list > " + out + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << name << ": " << slurp(dir_ / "out");
    EXPECT_EQ(slurp(dir_ / "out"), direct.out) << name;
  }
  std::string cmd =
      "printf '((S (N/x|a/y)))' | " + arbora_test::quoted(kBatch) + " - stats > " + out + " 2>&1";
  int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit status, so it has to be unpacked before
  // comparing it with 1.
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(slurp(dir_ / "out"), "\nerror: Two lexical items on one node, line 1\n");
}

TEST_F(BatchTest, RoundTripOfTheExampleAndOfAGeneratedCorpus) {
  // Reads, writes in the native format, reads the result (which serves as its
  // own word-graph file) and writes again: the same figures, the same bytes.
  auto round_trip = [&](const std::string& corpus, const std::string& graphs) {
    // The lambda runs for two corpora; the trace says which one a failure belongs to.
    SCOPED_TRACE(corpus);
    Outcome r = run(kBatch, {"-w", graphs, corpus, "export", "VERU-format", "first.corpus"});
    // A failed ASSERT leaves only the lambda, so the test still goes on to the next corpus.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "first.corpus saved\n");
    r = run(kBatch,
            {"-w", "first.corpus", "first.corpus", "export", "VERU-format", "second.corpus"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(slurp(dir_ / "first.corpus") == slurp(dir_ / "second.corpus"));
    Outcome before = run(kBatch, {"-w", graphs, corpus, "stats"});
    Outcome after = run(kBatch, {"-w", "first.corpus", "first.corpus", "stats"});
    // The first line names the corpus file and therefore differs; the comparison starts at the
    // first line break.
    EXPECT_EQ(before.out.substr(before.out.find('\n')), after.out.substr(after.out.find('\n')));
    // Makes sure that word graphs were there to begin with, since two corpora without them would
    // compare as equal.
    EXPECT_EQ(before.out.find("word graphs: 0\n"), std::string::npos);
    // Standard output gives the same text.
    r = run(kBatch, {"-w", graphs, corpus, "export", "VERU-format", "-"});
    EXPECT_TRUE(r.out == slurp(dir_ / "first.corpus"));
  };
  round_trip(kExamples + "/travel.corpus", kExamples + "/travel.wg");

  Outcome made = run(MAKE_TRAVEL_CORPUS_BIN, {"3000", "77"});
  ASSERT_EQ(made.status, 0);
  file("big.corpus", made.out);
  Outcome graphs = run(MAKE_TRAVEL_WORDGRAPHS_BIN, {"big.corpus", "5"});
  ASSERT_EQ(graphs.status, 0);
  file("big.wg", graphs.out);
  round_trip("big.corpus", "big.wg");
}

TEST_F(BatchTest, ExportsTermsAndTheEncodingIntoTheCurrentDirectory) {
  std::string corpus = file("small.corpus", kSmall);
  struct Case {
    const char* format;
    const char* output;
    const char* footer;
    const char* first_term;
    // Whether the export is expected to write underlying_CFG, which only DOP-format2 does.
    bool grammar;
  };
  const Case cases[] = {
      {"DOP-format", "t.dop", "t.dop written in DOP-format 1\n", "tree(Szay,[tree(NP,", false},
      {"DOP-format2", "t.dop2", "t.dop2 written in DOP-format 2\n", "tree(Sxa,[tree(NP,", true},
      {"DOP-format", "t.aug", "t.aug written in \"augmented\" DOP-format 1\n",
       "tree(sss,[tree(Szay,", false},
      {"DOP-format2", "t2.aug", "t2.aug written in \"augmented\" DOP-format 2\n",
       "tree(sss,[tree(Sxa,", true},
  };
  for (const Case& c : cases) {
    // A grammar left by the previous case would make the check for its absence fail and the check
    // for its presence meaningless.
    fs::remove(dir_ / "underlying_CFG");
    Outcome r = run(kBatch, {corpus, "export", c.format, c.output});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.footer);
    EXPECT_EQ(slurp(dir_ / c.output).rfind(c.first_term, 0), 0u) << slurp(dir_ / c.output);
    EXPECT_TRUE(fs::exists(dir_ / ".encoding"));
    EXPECT_EQ(fs::exists(dir_ / "underlying_CFG"), c.grammar) << c.output;
  }
  // The loop has ended with a DOP-format2 export, so both this grammar and .encoding come from the
  // last case, t2.aug.
  std::string grammar = slurp(dir_ / "underlying_CFG");
  EXPECT_NE(grammar.find("1\tS -> NP VP .\t1\n"), std::string::npos) << grammar;
  EXPECT_NE(grammar.find("1\tS -> NP VP\t2\n"), std::string::npos) << grammar;
  // One line for each semantic tag in kSmall: s on the S of tree 1, m on the N over man, and t on
  // the S of tree 2.
  EXPECT_EQ(slurp(dir_ / ".encoding"), "S_NP_VP_._a\ts\nN_man_a\tm\nS_NP_VP_a\tt\n");
}

TEST_F(BatchTest, AFailedExportLeavesThePreviousFile) {
  // The example corpus is used because its output has to exceed the size limit set below; kSmall
  // would fit and the export would succeed. The empty trap makes the shell ignore the signal for
  // an oversized file, and the child inherits that, so the write returns an error and the program
  // can report it.
  std::string corpus = kExamples + "/travel.corpus";
  file("out.corpus", "the previous corpus\n");
  // A file size limit makes the write fail as a full disk does.
  Outcome r = run_in("trap '' XFSZ; ulimit -f 16;", kBatch,
                     {corpus, "export", "VERU-format", "out.corpus"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nerror: cannot write to: out.corpus: File too large\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(slurp(dir_ / "out.corpus"), "the previous corpus\n");
  // The new text is first written to a file beside the target whose name begins with
  // ".out.corpus"; a failed export has to remove it again.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().rfind(".out.corpus", 0), std::string::npos)
        << "left behind: " << e.path();

  // A directory under this name makes writing .encoding fail although the terms themselves could
  // be written. The old t.dop must then survive as well.
  fs::create_directory(dir_ / ".encoding");
  file("t.dop", "old terms\n");
  r = run(kBatch, {corpus, "export", "DOP-format", "t.dop"});
  EXPECT_EQ(r.status, 1);
  // This message comes from encoding_failed, which prints it directly, so it lacks the "error: "
  // opening of the others.
  EXPECT_EQ(r.err, ".encoding: Is a directory\n");
  EXPECT_EQ(slurp(dir_ / "t.dop"), "old terms\n");

  r = run(kBatch, {corpus, "export", "VERU-format", "no/such/folder/x"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nerror: cannot write to: no/such/folder/x: No such file or directory\n");
}

// Info-format with a checker of the settings: every tree is written, those
// without a formula too; a checker that cannot run stops the export first.
TEST_F(BatchTest, InfoFormatRunsTheCheckerOfTheSettings) {
  // Tree 1 has no formula and is unchecked; tree 2 has f(d1) over a daughter tagged a. That covers
  // both outcomes in the export: "Could not create formula", and f(a), where a has taken the place
  // of d1.
  std::string corpus = file("c.corpus", "((S A/x))\n*((S|f(d1) A|a/x))\n");
  std::string checker = file("check", "#!/bin/sh\nread f; echo \"($f)\"\n");
  fs::permissions(checker, fs::perms::owner_all);
  // The folder has to exist, because a missing one is refused, as the second case below shows.
  fs::create_directory(dir_ / "place");
  Outcome r =
      run_in("export ARBORA_CHECKER=" + arbora_test::quoted(checker) + " ARBORA_CHECKER_DIR=place;",
             kBatch, {corpus, "export", "Info-format", "out.info"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "out.info written in INFO-format\n");
  EXPECT_EQ(slurp(dir_ / "out.info"),
            "\n======-1-======\n\nx \n\nCould not create formula\n\n(\n (S A/x))\n"
            "\n======-2-======\n\nx \n\n(f(a) --- [] ---)\n\n(\n (S|f(d1) A|a/x))\n");

  struct Case {
    std::string settings, message;
  };
  // In the first case the variable is unset so that the default program name applies, which the
  // test expects not to find. In the second the checker is fine and only its folder is missing.
  const Case cases[] = {
      {"unset ARBORA_CHECKER; export ARBORA_CHECKER_DIR=place;",
       "The checker program \"update_check\" was not found\n(setting ARBORA_CHECKER): "
       "Info-format cannot check formulas."},
      {"export ARBORA_CHECKER=" + arbora_test::quoted(checker) + " ARBORA_CHECKER_DIR=nowhere;",
       "The checker's folder \"nowhere\" does not exist\n(setting ARBORA_CHECKER_DIR): "
       "Info-format cannot check formulas."},
  };
  for (const Case& c : cases) {
    r = run_in(c.settings, kBatch, {corpus, "export", "Info-format", "out.info"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nerror: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
  }
  // The refusals come before the output is touched, so the result of the successful first run is
  // still in place.
  EXPECT_NE(slurp(dir_ / "out.info").find("(f(a) --- [] ---)"), std::string::npos);
}

}  // namespace

TEST_F(BatchTest, ProposeAndEvaluate) {
  // Tree 1 is unchecked and the other five are checked, which is the training set of 5 in the
  // report. Tree 1 has a word, zorro, that the checked trees lack, and walks, which is tagged y in
  // all five. Above that y the S is tagged a three times and b twice.
  const std::string text =
      "((S|q N|z/zorro V/walks))\n*((S|b N|x/john V|y/walks))\n*((S|b N|x/john V|y/walks))\n"
      "*((S|a N|x/john V|y/walks))\n*((S|a N|x/john V|y/walks))\n*((S|a N|x/john V|y/walks))\n";
  std::string corpus = file("six.corpus", text);
  // "both" is needed to take in tree 1 as well as tree 2. Each has an S, an N and a V, hence 6
  // nodes, 4 of them terminals, in the report.
  Outcome r = run(kBatch, {corpus, "evaluate", "1", "2", "--type", "both", "--report", "r.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "r.txt written (2 trees)\n");
  const std::string report = slurp(dir_ / "r.txt");
  EXPECT_EQ(report.rfind("\nEvaluation of applying the propose function in batch mode to\nthe "
                         "file: \t" +
                             corpus + "\nSize of training set: 5 trees\n",
                         0),
            0u)
      << report;
  // The counts of the hand-counted run of the core's tests.
  EXPECT_NE(report.find("trees: \t2 \nnodes: \t6 \nterminals: \t4 \nnonterminals: \t2  \n"),
            std::string::npos);
  EXPECT_NE(report.find("\nCorrect trees disregarding the 'new' nodes: \t50.00%\nCorrect trees "
                        "not counting trees with 'new' nodes: \t0.00%"),
            std::string::npos);
  EXPECT_EQ(report.back(), '%');   // no final newline
  EXPECT_EQ(slurp(corpus), text);  // the corpus is not changed

  // Proposals of a random selection: the same seed, the same trees.
  r = run(kBatch, {corpus, "propose", "1", "6", "--type", "both", "--random", "2", "--seed", "3",
                   "--save", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With --save - the summary moves to standard error, so that standard output holds the corpus
  // and nothing else.
  EXPECT_EQ(r.err, "2 trees proposed for\n");
  Outcome again = run(kBatch, {corpus, "propose", "1", "6", "--type", "both", "--random", "2",
                               "--seed", "3", "--save", "-"});
  EXPECT_EQ(again.out, r.out);
  // Only two trees were selected, but the save writes the whole corpus, so the sixth tree has to
  // be there in any case.
  EXPECT_NE(r.out.find("\ntree #6\n"), std::string::npos) << r.out;

  // The unchecked tree, saved: tree 1 gets S|a from V|y.
  r = run(kBatch, {corpus, "propose", "1", "1", "--type", "unchecked", "--save", "p.corpus"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1 tree proposed for\np.corpus saved\n");
  // All parts of the proposal show here: y for walks, NO_MATCH for the unknown zorro, and a for S,
  // which outnumbers b by 3 to 2 in the checked trees. The old tags q and z are replaced.
  EXPECT_NE(slurp(dir_ / "p.corpus").find("(S|a N|NO_MATCH/zorro V|y/walks)"), std::string::npos);
  r = run(kBatch, {corpus, "propose", "1", "1"});  // only checked trees: none in 1..1
  // An empty selection is not an error. The count is 0, and the hint about --save is printed only
  // when something was proposed.
  EXPECT_EQ(r.out, "0 trees proposed for\n");

  // A report that cannot be written.
  r = run(kBatch, {corpus, "evaluate", "1", "2", "--report", "no/such/r.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error: Can't open no/such/r.txt for writing\n");
}
