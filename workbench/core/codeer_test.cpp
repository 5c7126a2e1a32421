/*
 * Checks the codes handed out, the log lines and the grammar lines of the encoding. The fixture
 * starts a write before each test and stops it afterwards; tests read trees from text, call the
 * coders on the forest's nodes or on words, and compare the results with the content of the
 * uncommitted files. No test here commits, so both files are looked up under their temporary
 * names. The order of calls within a test matters, since a new code depends on those given before.
 */
#include "core/codeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/store.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

// Every test runs in a scratch folder, where the encoding writes its files.
class CodeerTest : public CoreTest {
 protected:
  // dir_ is a member, so it is constructed before this body runs and .encoding is created inside
  // the scratch folder; the destructor likewise stops the encoding before dir_ goes.
  CodeerTest() { EXPECT_TRUE(startcoding()); }
  ~CodeerTest() override { stopcoding(); }

  // The text of a file of the encoding: written beside its name
  // (".NAME.XXXXXX") until the export commits it.
  static std::string pending(const std::string& name) {
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      std::string file = e.path().filename();
      // The 8 is the leading dot, the dot after the name and six further characters; for .encoding
      // that makes 17 in all.
      if (file.size() == name.size() + 8 && file.starts_with("." + name + ".")) return slurp(file);
    }
    return "(no file)";
  }
  static std::string encoding() {
    // Log lines may still sit in the stdio buffer of the open stream, where reading the file would
    // not find them.
    std::fflush(coding.encoding);
    return pending(".encoding");
  }
  static Node* root(int i) { return state.forest[i].root; }

  ScratchDir dir_{true};
};

TEST(RankCode, Values) {
  const std::pair<int, const char*> cases[] = {
      {0, "a"},   {1, "b"},    {25, "z"},   {26, "aa"},   {27, "ab"},    {51, "az"},
      {52, "ba"}, {675, "yz"}, {701, "zz"}, {702, "aaa"}, {18277, "zzz"}};
  for (auto [r, code] : cases) EXPECT_EQ(rank_code(r), code) << r;
}

TEST_F(CodeerTest, SemanticCodesCountLikeAnOdometerBeforeTheFinalY) {
  std::vector<std::string> seen;
  // One-letter codes fill 0 to 25 and two-letter codes 26 to 701, so the 704 rounds reach index
  // 702, the first with three letters.
  for (int i = 0; i < 26 * 27 + 2; ++i) {
    nextcode();
    seen.push_back(coding.codes);
  }
  EXPECT_EQ(seen[0], "ay");
  EXPECT_EQ(seen[1], "by");
  EXPECT_EQ(seen[25], "zy");
  EXPECT_EQ(seen[26], "aay");
  EXPECT_EQ(seen[27], "aby");
  EXPECT_EQ(seen[26 + 25], "azy");
  EXPECT_EQ(seen[26 + 26], "bay");
  EXPECT_EQ(seen[26 + 26 * 26 - 1], "zzy");
  EXPECT_EQ(seen[26 + 26 * 26], "aaay");
}

TEST_F(CodeerTest, EachDistinctTagGetsTheNextCodeOnce) {
  EXPECT_EQ(codeer_old("s"), "ay");
  EXPECT_EQ(codeer_old("user"), "by");
  EXPECT_EQ(codeer_old("s"), "ay");
  // Adds 24 new tags after s and user, which uses up ay to zy; the next new tag is the 27th.
  for (int i = 3; i <= 26; ++i) codeer_old(("t" + std::to_string(i)).c_str());
  EXPECT_EQ(codeer_old("the 27th"), "aay");
  std::string log = encoding();
  EXPECT_EQ(log.substr(0, 15), "ay\ts\nby\tuser\ncy");
  EXPECT_NE(log.find("\naay\tthe 27th\n"), std::string::npos);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 27);
}

TEST_F(CodeerTest, RulesRankTheirSemanticTagsAndCountTheirUses) {
  read_text("((S|a NP/x VP/y))\n((S|b NP/x VP/y))\n((S|a NP/z VP/y))\n((S NP/u VP/v))");
  EXPECT_EQ(codeer(root(0), 1), "a");
  EXPECT_EQ(codeer(root(1), 2), "b");
  EXPECT_EQ(codeer(root(2), 3), "a");
  EXPECT_EQ(codeer(root(3), 4), "a") << "without a tag: the first cell of the rule";
  EXPECT_EQ(encoding(), "S_NP_VP_a\ta\nS_NP_VP_b\tb\n");
  write_grammar();
  // The untagged fourth tree adds to the count and the tree list but not to the log.
  EXPECT_EQ(pending("underlying_CFG"), "4\tS -> NP VP\t1, 2, 3, 4\n");
}

TEST_F(CodeerTest, ARuleWithoutSemanticTagIsRecordedSilently) {
  read_text("((VP V/go (PP P/to N/x)))");
  EXPECT_EQ(codeer(root(0), 7), "a");
  EXPECT_EQ(codeer(root(0)->first_dtr->next_sister, 7), "a");
  EXPECT_EQ(encoding(), "");
  write_grammar();
  std::string grammar = pending("underlying_CFG");
  EXPECT_NE(grammar.find("1\tVP -> V PP\t7\n"), std::string::npos) << grammar;
  EXPECT_NE(grammar.find("1\tPP -> P N\t7\n"), std::string::npos) << grammar;
}

TEST_F(CodeerTest, ARuleListsAtMostTenTreesTheTenthBeingTheLastStored) {
  read_text("((S|a A/x))");
  for (int n = 1; n <= 12; ++n) codeer(root(0), n);
  write_grammar();
  // Trees 10, 11 and 12 go one after another into the tenth slot, while the count still reaches
  // 12.
  EXPECT_EQ(pending("underlying_CFG"), "12\tS -> A\t1, 2, 3, 4, 5, 6, 7, 8, 9, 12\n");
}

TEST_F(CodeerTest, GrammarLinesFollowTheBucketsOfTheTable) {
  read_text("((A|a B/x))\n((C|c D/x E/y))\n((F G/z))");
  for (int i = 0; i < 3; ++i) codeer(root(i), i + 1);
  write_grammar();
  std::vector<std::pair<unsigned, std::string>> lines = {{hash("A_B"), "1\tA -> B\t1\n"},
                                                         {hash("C_D_E"), "1\tC -> D E\t2\n"},
                                                         {hash("F_G"), "1\tF -> G\t3\n"}};
  // Sorting by hash gives bucket order. Should two hashes be equal, the texts sort as A, C, F,
  // which is also the order the rules were met.
  std::sort(lines.begin(), lines.end());
  std::string expected;
  for (auto& l : lines) expected += l.second;
  EXPECT_EQ(pending("underlying_CFG"), expected);
}

TEST_F(CodeerTest, WordCodesFollowTheWordsStatisticsList) {
  // "man" carries N|m1 in one checked tree and N|m2 in two: the lexlinks of the
  // word list N|m2 first, then N|m1; the untagged N and the V pair are not
  // counted.
  read_text("*((S N|m1/man))\n*((S N|m2/man))\n*((S N|m2/man))\n((S N/man))\n((S V|v/man))");
  EXPECT_EQ(codeerlex("N", "m2", "man"), "a");
  EXPECT_EQ(codeerlex("N", "m1", "man"), "b");
  EXPECT_EQ(codeerlex("V", "v", "man"), "a");
  EXPECT_EQ(codeerlex("N", "m2", "man"), "a");
  // The repeated call for m2 returned its code without adding a fourth line.
  EXPECT_EQ(encoding(), "N_man_a\tm2\nN_man_b\tm1\nV_man_a\tv\n");
  // N and v both occur with man but not together, so the walk along the list ends without a match.
  EXPECT_EQ(fatal_message([] { codeerlex("N", "v", "man"); }), "Fault in hashtable!?");
  EXPECT_EQ(fatal_message([] { codeerlex("N", "m1", "woman"); }), "Fault in hashtable!?");
}

TEST_F(CodeerTest, MoreThan26PairsOfAWordUnderOneCategoryGetLetterCodes) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "((S N|t" + std::to_string(i) + "/bank))\n";
  read_text(text);
  std::vector<std::string> codes;
  // Walks the same list that codeerlex counts along, so the position in codes equals the rank.
  for (const LexLink* l = searchlex("bank", true)->lexlinks; l; l = l->next)
    codes.push_back(codeerlex("N", l->sem->label, "bank"));
  ASSERT_EQ(codes.size(), 30u);
  EXPECT_EQ(codes[0], "a");
  EXPECT_EQ(codes[25], "z");
  EXPECT_EQ(codes[26], "aa") << "not the character after z";
  EXPECT_EQ(codes[29], "ad");
}

// A semantic tag and a word key that fall into one bucket: each lookup finds
// only cells of its own kind.
TEST_F(CodeerTest, CellsOfOtherKindsInTheSameBucketAreNotMatched) {
  std::string word;
  // Tries w0, w1 and so on until the word key hashes like the tag go. The word's cell then also
  // has go as its tag, so only the kind check keeps codeer_old from returning the word key.
  for (int i = 0; word.empty(); ++i)
    if (hash(("N_w" + std::to_string(i) + "_a").c_str()) == hash("go"))
      word = "w" + std::to_string(i);
  read_text("((N|go/" + word + "))");
  EXPECT_EQ(codeerlex("N", "go", word.c_str()), "a");
  EXPECT_EQ(codeer_old("go"), "ay");
  EXPECT_EQ(encoding(), "N_" + word + "_a\tgo\nay\tgo\n");
}

TEST_F(CodeerTest, StartingAgainForgetsTheCodes) {
  EXPECT_EQ(codeer_old("x"), "ay");
  EXPECT_EQ(codeer_old("y"), "by");
  stopcoding();
  ASSERT_TRUE(startcoding());
  EXPECT_EQ(encoding(), "");
  EXPECT_EQ(codeer_old("y"), "ay");
}

TEST_F(CodeerTest, EncodingFileThatCannotBeCreated) {
  stopcoding();
  std::filesystem::remove(".encoding");
  // A directory under the file's name makes the open fail; errno is cleared next so that an older
  // value cannot pass the check.
  std::filesystem::create_directory(".encoding");
  errno = 0;
  EXPECT_FALSE(startcoding());
  EXPECT_EQ(errno, EISDIR);

  // underlying_CFG that cannot be created: nothing, and no message.
  std::filesystem::remove(".encoding");
  ASSERT_TRUE(startcoding());
  std::filesystem::create_directory("underlying_CFG");
  read_text("((S|a A/x))");
  codeer(root(0), 1);
  write_grammar();
  EXPECT_TRUE(std::filesystem::is_directory("underlying_CFG"));
}

}  // namespace
}  // namespace arbora
