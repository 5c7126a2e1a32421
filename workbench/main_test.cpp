// Tests of the programs as a user runs them: arguments, output, messages and
// exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : dir_(fs::temp_directory_path() / ("arbora_prog_" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~ProgramTest() override { fs::remove_all(dir_); }

  Outcome run(const std::string& program, std::initializer_list<std::string> args) {
    std::string cmd = quoted(program);
    for (const std::string& a : args) cmd += " " + quoted(a);
    fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }

  std::string file(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir_;
};

const std::string kArbora = ARBORA_BIN;

TEST_F(ProgramTest, PrintsOneLineAboutTheCorpus) {
  std::string corpus = file("small.corpus", "% two trees\n*\n((S (A/x) B/y))\n((C/z))\n");
  Outcome r = run(kArbora, {corpus});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, corpus + ": 2 trees, 4 nodes, 1 checked trees\n");
  EXPECT_EQ(r.err, "");

  std::string graphs = file("small.wg", "BEGIN_LATTICE\nEND_LATTICE\n");
  r = run(kArbora, {"-w", graphs, corpus});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, corpus + ": 2 trees, 4 nodes, 1 checked trees\n");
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
