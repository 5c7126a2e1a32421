// Tests of the programs as a user runs them: arguments, output, messages and
// exit status.
#include <string>

#include "program_test.h"

namespace {

using namespace arbora_test;

// The tests look for this same string at the head of the program's messages, so it has to be the
// path the program is started with.
const std::string kArbora = ARBORA_BIN;

class WindowProgramTest : public ProgramTest {
 protected:
  // Hides ProgramTest::run, so a plain run() in these tests starts the program on the offscreen
  // platform. run_in() is still the inherited one and sets no platform.
  Outcome run(const std::string& program, std::initializer_list<std::string> args) {
    return run_window(program, args);
  }
};

TEST_F(WindowProgramTest, WithoutADisplayItSaysSoAndEndsWithStatus1) {
  std::string corpus = file("small.corpus", "((S (A/x) B/y))\n");
  // run_in() and not run(): the latter would export QT_QPA_PLATFORM=offscreen, and the missing
  // display would never be met.
  Outcome r = run_in("unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM;", kArbora, {corpus});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // rfind with position 0 can match only at the very start, so this is a prefix test. More text
  // may follow, such as the xvfb-run hint looked for below.
  EXPECT_EQ(r.err.rfind(kArbora + ": no display to open the workbench's windows on.\n", 0), 0u)
      << r.err;
  EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
}

TEST_F(WindowProgramTest, WrongArgumentsGiveTheUsage) {
  std::string corpus = file("c", "((S))");
  const std::string usage =
      "\nerror: Usage:\n\t" + kArbora + " [-w <wordgraphfile>][X-options] <corpusname>\n";
  // No name, two names, an X-option with two names, -w without a corpus, and -w with three names.
  // The corpus file exists, so the argument count is what is at fault.
  for (Outcome r :
       {run(kArbora, {}), run(kArbora, {corpus, corpus}), run(kArbora, {"-x", corpus, corpus}),
        run(kArbora, {"-w", corpus}), run(kArbora, {"-w", corpus, corpus, corpus})}) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, usage);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(WindowProgramTest, HelpDescribesTheProgram) {
  Outcome r = run_in("unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM;", kArbora, {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage:\n\t" + kArbora + " [-w <wordgraphfile>]", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("needs a display"), std::string::npos) << r.out;
  for (const char* setting : {"ARBORA_PROLOG", "ARBORA_CHECKER", "ARBORA_CHECKER_DIR"})
    EXPECT_NE(r.out.find(setting), std::string::npos) << setting;
}

TEST_F(WindowProgramTest, BadInputEndsWithTheReadersMessage) {
  std::string bad = file("bad.corpus", "((S\n (N/x|a/y)))\n");
  Outcome r = run(kArbora, {bad});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nerror: Two lexical items on one node, line 2\n");
  EXPECT_EQ(r.out, "");

  std::string missing = (dir_ / "missing.corpus").string();
  r = run(kArbora, {missing});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, missing + ": No such file or directory\n");

  std::string corpus = file("ok.corpus", "((S))\n((T))\n");
  r = run(kArbora, {"-w", missing, corpus});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, missing + ": No such file or directory\n");
  r = run(kArbora, {"-w", dir_.string(), corpus});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nCannot open " + dir_.string() + "; is a directory");

  // One lattice against the two trees of ok.corpus gives "Read 1 of required 2".
  std::string short_graphs = file("short.wg", "BEGIN_LATTICE\nEND_LATTICE\n");
  r = run(kArbora, {"-w", short_graphs, corpus});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "\nerror: Wordgraphfile is too short! Read 1 of required 2\n");
}

TEST_F(ProgramTest, TheExampleCorpusIsWhatItsGeneratorMakes) {
  Outcome r = run(MAKE_TRAVEL_CORPUS_BIN, {});
  ASSERT_EQ(r.status, 0);
  // EXPECT_TRUE on the comparison keeps a mismatch from printing both corpora in full, as
  // EXPECT_EQ would.
  EXPECT_TRUE(r.out == slurp(ARBORA_EXAMPLES_DIR "/travel.corpus"))
      << "examples/travel.corpus differs from the output of make-travel-corpus";
}

TEST_F(ProgramTest, TheExampleGeneratorsReportAFailedWrite) {
  std::string corpus = ARBORA_EXAMPLES_DIR "/travel.corpus";
  // Output is cut after 512 bytes: the write fails instead of the process.
  for (Outcome r : {run_in("trap '' XFSZ; ulimit -f 1;", MAKE_TRAVEL_CORPUS_BIN, {}),
                    run_in("trap '' XFSZ; ulimit -f 1;", MAKE_TRAVEL_WORDGRAPHS_BIN, {corpus})}) {
    // An ignored signal stays ignored across exec, so the generator sees the write error itself
    // and must turn it into a message and status 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  }
}

}  // namespace
