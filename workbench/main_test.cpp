// Tests of the programs as a user runs them: arguments, output, messages and
// exit status.
#include <string>

#include "program_test.h"

namespace {

using namespace arbora_test;

const std::string kArbora = ARBORA_BIN;

TEST_F(ProgramTest, PrintsOneLineAboutTheCorpus) {
  std::string corpus = file("small.corpus", "% two trees\n*\n((S (A/x) B/y))\n((C/z))\n");
  Outcome r = run(kArbora, {corpus});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, corpus + ": 2 trees, 4 nodes, 1 checked trees\n");
  EXPECT_EQ(r.err, "");

  std::string graphs = file("small.wg", "BEGIN_LATTICE\nEND_LATTICE\nBEGIN_LATTICE\nEND_LATTICE\n");
  r = run(kArbora, {"-w", graphs, corpus});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, corpus + ": 2 trees, 4 nodes, 1 checked trees\n");

  std::string short_graphs = file("short.wg", "BEGIN_LATTICE\nEND_LATTICE\n");
  r = run(kArbora, {"-w", short_graphs, corpus});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nerror: Wordgraphfile is too short! Read 1 of required 2\n");
}

TEST_F(ProgramTest, WrongArgumentsGiveTheUsage) {
  std::string corpus = file("c", "((S))");
  const std::string usage =
      "\nerror: Usage:\n\t" + kArbora + " [-w <wordgraphfile>][X-options] <corpusname>\n";
  for (Outcome r :
       {run(kArbora, {}), run(kArbora, {corpus, corpus}), run(kArbora, {"-x", corpus, corpus}),
        run(kArbora, {"-w", corpus}), run(kArbora, {"-w", corpus, corpus, corpus})}) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, usage);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(ProgramTest, HelpDescribesTheProgram) {
  Outcome r = run(kArbora, {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage:\n\t" + kArbora + " [-w <wordgraphfile>]", 0), 0u) << r.out;
}

TEST_F(ProgramTest, BadInputEndsWithTheReadersMessage) {
  std::string bad = file("bad.corpus", "((S\n (N/x|a/y)))\n");
  Outcome r = run(kArbora, {bad});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nerror: Two lexical items on one node, line 2\n");
  EXPECT_EQ(r.out, "");

  std::string missing = (dir_ / "missing.corpus").string();
  r = run(kArbora, {missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, missing + ": No such file or directory\n");

  std::string corpus = file("ok.corpus", "((S))");
  r = run(kArbora, {"-w", missing, corpus});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, missing + ": No such file or directory\n");
  r = run(kArbora, {"-w", dir_.string(), corpus});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nCannot open " + dir_.string() + "; is a directory");
}

TEST_F(ProgramTest, TheExampleCorpusIsWhatItsGeneratorMakes) {
  Outcome r = run(MAKE_TRAVEL_CORPUS_BIN, {});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.out == slurp(ARBORA_EXAMPLES_DIR "/travel.corpus"))
      << "examples/travel.corpus differs from the output of make-travel-corpus";

  r = run(kArbora, {ARBORA_EXAMPLES_DIR "/travel.corpus"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(": 240 trees, "), std::string::npos) << r.out;
}

}  // namespace
