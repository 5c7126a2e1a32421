/*
 * Pins down what each treebank selection leaves behind (kind, tables, lengths and the note on
 * standard error) and how labels and unknown words are then treated. The selection lives in
 * globals, so the fixture resets the toolkit state around each test, and tests of kind-dependent
 * functions set globals.CorpusKind directly.
 */
#include "language_specific.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace vartok {
namespace {

class LanguageSpecificTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(LanguageSpecificTest, EachCorpusSelectsItsKindTablesAndNote) {
  struct Case {
    void (*define)();
    int kind, special, ppn;
    const char* first_spec;
    const char* note;
  } cases[] = {{define_WSJ, 1, 16, 2, "NNP", "note: this is WSJ version\n"},
               {define_ATB, 6, 16, 2, "NNP", "note: this is ATB version\n"},
               {define_OVIS, 2, 83, 1, "nn", "note: this is OVIS version\n"},
               {define_NEGRA, 3, 1, 0, "", ""},
               {define_HEBREW, 3, 1, 0, "", ""},
               {define_General, 3, 1, 0, "", ""}};
  // No reset happens between cases, so the general cases that follow OVIS also prove that its
  // tables and marker count are taken back.
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    c.define();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.note);
    EXPECT_EQ(globals.CorpusKind, c.kind) << c.note;
    EXPECT_EQ(lang::_NUM_OF_SPEC_LEX, c.special) << c.note;
    EXPECT_EQ(lang::_NUM_OF_PPN, c.ppn) << c.note;
    EXPECT_STREQ(lang::SPEC_LEX_ARRAY[0], c.first_spec) << c.note;
  }
  // The loop looks at first entries; these checks read the last ones, such as index 82 of 83, to
  // catch a table that is shifted or short.
  define_OVIS();
  EXPECT_STREQ(lang::SPEC_LEX_ARRAY[82], "zwaluwe");
  EXPECT_STREQ(lang::_PPN_ARRAY[0], "XYZ");
  define_WSJ();
  EXPECT_STREQ(lang::SPEC_LEX_ARRAY[15], "PRP%p%");
  EXPECT_STREQ(lang::_PPN_ARRAY[1], "ZFSTOP");
}

TEST_F(LanguageSpecificTest, ProperNameMarkers) {
  struct Case {
    const char* label;
    int want;
  } cases[] = {{"XYZ@", 0}, {"XYZ", 1},  {"npxyz", 1}, {"iii", 1},   {"IIIx", 1},
               {"fllw", 1}, {"sflw", 1}, {"NP", 0},    {"a@fllw", 0}};
  for (const Case& c : cases) EXPECT_EQ(OVIS_CHECK_PPN(c.label), c.want) << c.label;
  globals.CorpusKind = 1;
  EXPECT_EQ(CHECK_PPN("XYZ"), 0);
  globals.CorpusKind = 2;
  EXPECT_EQ(CHECK_PPN("XYZ"), 1);
}

TEST_F(LanguageSpecificTest, UnknownWordClass) {
  EXPECT_EQ(MSA_unknown("kitab"), "kitab");
  globals.CorpusKind = 6;
  // Comparing an optional with a string holds only when a value is present and equal, so this
  // covers both.
  EXPECT_EQ(unknown_sym_of("kitab_"), "kitab_");
  globals.CorpusKind = 1;
  EXPECT_FALSE(unknown_sym_of("dog_").has_value());
}

}  // namespace
}  // namespace vartok
