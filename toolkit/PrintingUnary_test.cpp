/*
 * Hangs unary chains on small hand-built trees and checks the C text and the stored state that
 * come out. Collect numbers a tree, attaches the chains and runs PrintUnaryList, which adds to the
 * global UnaryState; the print functions then write that state to a temporary file, which Text
 * reads back. Because the state builds up from one Collect to the next, the fixture resets it
 * around each test.
 */
#include "PrintingUnary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Freeing.h"
#include "test_support.h"

namespace vartok {
namespace {

class PrintingUnaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetToolkitState();
    out_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    UnaryState().UnaryPlacesFile = out_;
  }
  void TearDown() override {
    test::ResetToolkitState();
    std::fclose(out_);
  }
  std::string Text() { return test::ReadAll(out_); }

  // Numbers the subtree as `number` and collects its chains.
  static void Collect(int number, const char* tree, const char* above_root,
                      const char* under_child = nullptr) {
    SubtreeNode* root = test::Subtree(tree);
    root->subtree_code = number;
    // The root takes own code 1 before UpdateChC runs; the record expected below for the V under
    // VP carries own code 2.
    root->own_code = 1;
    UpdateChC(root);
    if (above_root) root->unary_above = EnterP(NewStringOf(above_root), nullptr);
    if (under_child) {
      SubtreeNode* child = static_cast<SubtreeNode*>(root->children->elem);
      // The chain holds B and under_child, and the record shows under_child as the outer node: "A"
      // gives the opening (A,[(B,[ and the closing ])]).
      child->unary_under = EnterP(NewStringOf("B"), EnterP(NewStringOf(under_child), nullptr));
    }
    UnaryState().treenumber = number;
    PrintUnaryList(root);
    // The store keeps numbers and text of its own, so the tree can be released as soon as it is
    // collected.
    FreeRPtr(root);
  }

  FILE* out_ = nullptr;
};

constexpr const char* kPlaceHead =
    "/**************************************************\n"
    "The following Array says that for subtree i\n"
    "the unaries are found from UnaryAboveNodes[i] on\n"
    "***************************************************/\n";
constexpr const char* kStars = "\n};\n/**************/\n/**************/\n/**************/\n";

TEST_F(PrintingUnaryTest, PlacesRecordsAndTheEmptySide) {
  Collect(0, "S(NP VP)", nullptr);
  Collect(1, "VP(V(walks_))", "S", "A");  // VP with S above it; V with A over B under it
  Collect(2, "NP(N(dog_))", nullptr);
  // Collect left treenumber at 2, and the place arrays stop at treenumber - 1, so it must be 3 for
  // subtree 2 to appear.
  UnaryState().treenumber = 3;
  FinalPrintUnaryList();
  // Only subtree 1 has chains, so both sides read -1,0,-1: its first record has index 0 on each
  // side, as the two sides count separately.
  EXPECT_EQ(Text(), std::string(kPlaceHead) +
                        "#define Numofsubs 3\n"
                        "int Above_Array_Of_Place_Per_Sub[Numofsubs] = {\n"
                        "-1,0,-1" +
                        kStars +
                        "/*----------------------------------------------*/\n"
                        "int Under_Array_Of_Place_Per_Sub[Numofsubs] = {\n"
                        "-1,0,-1" +
                        kStars +
                        "#define Nodes_Number_Above 1\n\n"
                        "struct Bamboo_Struct UnaryAboveNodes[Nodes_Number_Above] = {\n"
                        "{1, 1, \"(S,[\", \"])\"}\n"
                        "};"
                        "\n/********************************************/\n\n"
                        "#define Nodes_Number_Under 1\n\n"
                        "struct Bamboo_Struct UnaryUnderNodes[Nodes_Number_Under] = {\n"
                        "{1, 2, \"(A,[(B,[\", \"])])\"}\n"
                        "};");
}

TEST_F(PrintingUnaryTest, NoChainAtAllGivesNullArraysAndMinusOnePlaces) {
  Collect(0, "S(NP VP)", nullptr);
  UnaryState().treenumber = 1;
  FinalPrintUnaryList();
  const std::string text = Text();
  EXPECT_NE(text.find("= {\n-1\n};"), std::string::npos);
  // A side without records declares a null pointer, since standard C has no arrays of size zero.
  EXPECT_NE(
      text.find("#define Nodes_Number_Above 0\n\nstruct Bamboo_Struct *UnaryAboveNodes = NULL;"
                "\n/****"),
      std::string::npos);
  EXPECT_TRUE(
      text.ends_with("#define Nodes_Number_Under 0\n\n"
                     "struct Bamboo_Struct *UnaryUnderNodes = NULL;"));
}

TEST_F(PrintingUnaryTest, ThirtyPlacesToALine) {
  // Subtrees 0 to 29 are never collected here, yet each must still get a place of -1.
  Collect(30, "X(a_)", "Y");  // subtree 30, the 31st, has the only chain
  UnaryState().treenumber = 31;
  PrintUnaryPlaceArray();
  std::string row;
  // The thirtieth entry keeps its comma before the line break; the last entry of the array has
  // none.
  for (int i = 0; i < 30; ++i) row += "-1,";
  EXPECT_NE(Text().find("= {\n" + row + "\n0\n};"), std::string::npos);
}

TEST_F(PrintingUnaryTest, EveryThirdRecordEndsALine) {
  for (int n = 0; n < 4; ++n) Collect(n, "X(a_)", "Y\"q");
  // The break follows the third record at once, so the comma that separates it from the fourth
  // opens the next line.
  EXPECT_EQ(UnaryState().above.text,
            "{0, 1, \"(Y\\\"q,[\", \"])\"},{1, 1, \"(Y\\\"q,[\", \"])\"},"
            "{2, 1, \"(Y\\\"q,[\", \"])\"}\n,{3, 1, \"(Y\\\"q,[\", \"])\"}");
  EXPECT_EQ(UnaryState().above.records, 4);
  EXPECT_EQ(UnaryState().above.places, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PrintingUnaryTest, LimitsEndTheProcess) {
  UnaryState().above.initialised = true;
  // kMaxUnaryText counts the terminator, so this many characters is one more than the text may
  // hold.
  UnaryState().above.text.assign(kMaxUnaryText, 'x');
  EXPECT_EXIT((test::OnlyStderrVisible(), Collect(0, "X(a_)", "Y")), ::testing::ExitedWithCode(1),
              "^\nTREECHAIN: error, HugeStringAbove too small\n$");
  // The side above is collected first, so its text must be short again for the run to reach the
  // check below. That check fires although this tree has no chain under it.
  UnaryState().above.text.clear();
  UnaryState().under.initialised = true;
  UnaryState().under.text.assign(kMaxUnaryText, 'x');
  EXPECT_EXIT((test::OnlyStderrVisible(), Collect(0, "X(a_)", "Y")), ::testing::ExitedWithCode(1),
              "^\nTREECHAIN: error, HugeStringUnder too small\n$");
  UnaryState().under.text.clear();
  // Both texts are short by now, which leaves the negative number as the only reason to stop.
  EXPECT_EXIT((test::OnlyStderrVisible(), Collect(-1, "X(a_)", "Y")), ::testing::ExitedWithCode(1),
              "^\nTREECHAIN: error, negative subtree number -1\n$");
}

}  // namespace
}  // namespace vartok
