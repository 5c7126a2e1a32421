/*
 * Runs the word-graph reader on small files and compares what it leaves in each tree's word_graph,
 * or the message of its fatal exit, with the expected text. The fixture loads a corpus first,
 * because the reader takes the number of graphs to read from state.amount. That state outlives a
 * single read, so tests that load several non-empty corpora call reset_state between them.
 */
#include "core/readwg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

class ReadWgTest : public CoreTest {
 protected:
  // Reads a corpus of `trees` one-node trees and then the word-graph text.
  void read(int trees, const std::string& graphs) {
    std::string corpus;
    for (int i = 0; i < trees; ++i) corpus += "((S/w" + std::to_string(i) + "))\n";
    read_text(corpus);
    read_wordgraphs(dir_.file("graphs.wg", graphs).c_str());
  }
  std::vector<std::string> graphs() const {
    std::vector<std::string> out;
    for (int i = 0; i < state.amount; ++i) out.push_back(state.forest[i].word_graph);
    return out;
  }
  ScratchDir dir_;
};

// Text before, between and after the graphs has to vanish from the result, while "trailing" stays,
// since only the start of the end line is tested.
const char* const kTwo =
    "header line\n"
    "BEGIN_LATTICE 1\n1 2 from -10.5\nEND_LATTICE\n"
    "between the graphs\n\n"
    "BEGIN_LATTICE 2\n1 2 to -3.0\n2 3 Leiden -7.25\nEND_LATTICE trailing\n"
    "after the last graph\n";

TEST_F(ReadWgTest, AttachesOneGraphPerTreeInOrder) {
  read(2, kTwo);
  EXPECT_EQ(graphs(),
            (std::vector<std::string>{
                "\nBEGIN_LATTICE 1\n1 2 from -10.5\nEND_LATTICE\n",
                "\nBEGIN_LATTICE 2\n1 2 to -3.0\n2 3 Leiden -7.25\nEND_LATTICE trailing\n",
            }));
}

// With one tree the loop stops at the first end line; reading on would fail in graph 3.
TEST_F(ReadWgTest, GraphsBeyondTheTreesAreLeftUnread) {
  read(1, std::string(kTwo) + "BEGIN_LATTICE 3\n");  // the third has no end line
  EXPECT_EQ(graphs(),
            (std::vector<std::string>{"\nBEGIN_LATTICE 1\n1 2 from -10.5\nEND_LATTICE\n"}));
}

TEST_F(ReadWgTest, AnEmptyCorpusAcceptsAnyFile) {
  read(0, "");
  EXPECT_EQ(state.amount, 0);
  read(0, "not a graph at all\n");
  EXPECT_EQ(state.amount, 0);
}

TEST_F(ReadWgTest, ShortFilesStopWithTheirMessages) {
  struct Case {
    int trees;
    std::string text;
    const char* message;
  };
  // The first message counts the graphs completed, the second numbers the broken one from 1: in
  // the fourth case the failure comes at i = 1 and reports graph 2. "END_LATTIC" is one character
  // short of the end word, so the search runs on to the end of the file.
  const Case cases[] = {
      {3, kTwo, "Wordgraphfile is too short! Read 2 of required 3"},
      {1, "", "Wordgraphfile is too short! Read 0 of required 1"},
      {1, "END_LATTICE\n", "Wordgraphfile is too short! Read 0 of required 1"},
      {2, "BEGIN_LATTICE\nEND_LATTICE\nBEGIN_LATTICE\n1 2 a\n",
       "Unexpected end of file in word graph 2"},
      {1, "BEGIN_LATTICE\n1 2 a\nEND_LATTIC\n", "Unexpected end of file in word graph 1"},
  };
  for (const Case& c : cases) {
    reset_state();
    EXPECT_EQ(fatal_message([&] { read(c.trees, c.text); }), c.message) << c.text;
  }
}

TEST_F(ReadWgTest, LongLinesAreTestedInPiecesOf255Characters) {
  std::string filler(255, 'x');
  // The piece after the first 255 characters of the arc line starts with the
  // end word, so it ends the graph; the rest of the line is the next piece.
  read(1, "BEGIN_LATTICE\n" + filler + "END_LATTICE and more\nEND_LATTICE\n");
  EXPECT_EQ(graphs()[0], "\nBEGIN_LATTICE\n" + filler + "END_LATTICE and more\n");

  reset_state();
  // The 300 characters arrive as pieces of 255 and 45 plus the line break, and must be joined with
  // nothing between them.
  std::string long_arc(300, 'a');
  read(1, "BEGIN_LATTICE\n" + long_arc + "\nEND_LATTICE\n");
  EXPECT_EQ(graphs()[0], "\nBEGIN_LATTICE\n" + long_arc + "\nEND_LATTICE\n");
}

TEST_F(ReadWgTest, GraphsLongerThan65535CharactersAreKeptWhole) {
  std::string arcs;
  // The size bounds the loop, so the text ends just past 200000 characters.
  for (int i = 0; arcs.size() < 200000; ++i)
    arcs += std::to_string(i) + " " + std::to_string(i + 1) + " word -1.5\n";
  read(1, "BEGIN_LATTICE\n" + arcs + "END_LATTICE\n");
  EXPECT_EQ(graphs()[0], "\nBEGIN_LATTICE\n" + arcs + "END_LATTICE\n");
}

TEST_F(ReadWgTest, MissingFileAndFolderEndTheProgram) {
  read_text("((S/x))");
  std::string missing = dir_.at("missing.wg");
  EXPECT_EQ(fatal_message([&] { read_wordgraphs(missing.c_str()); }),
            missing + ": No such file or directory");
  EXPECT_EQ(fatal_message([&] { read_wordgraphs(dir_.path().c_str()); }),
            "Cannot open " + dir_.path() + "; is a directory");
}

}  // namespace
}  // namespace arbora
