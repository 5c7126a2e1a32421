/*
 * Checks the naming rules in both directions: labels and words go through NonterminalName,
 * TerminalName and TerminalOfWord, the results must pass IsGrammarSymbol, and LabelOfName must
 * turn the nonterminal name back into the label. A second test feeds IsGrammarSymbol hand-written
 * strings, so the symbol syntax is also pinned apart from the names the functions produce.
 */
#include "GrammarNames.h"

#include <gtest/gtest.h>

#include "cfgtree.h"

namespace vartok {
namespace {

TEST(GrammarNamesTest, LabelsAndWordsBecomeSymbolsOfTheGrammarText) {
  struct Case {
    const char* label;
    const char* nonterminal;
    const char* terminal;  // of the label with a final "_"
  } cases[] = {
      {"NP", "NP", "NP_"},
      {"-LRB-", "-LRB-", "-LRB-_"},
      {"PRP$", "PRPZDL", "PRPZDL_"},
      {".", "ZPT", "ZPT_"},
      {"``", "ZBQZBQ", "ZBQZBQ_"},
      {"''", "ZQTZQT", "ZQTZQT_"},
      {"ADVP|PRT", "ADVPZVBPRT", "ADVPZVBPRT_"},
      {"Nov.", "NovZPT", "NovZPT_"},
      {"61", "ZN61", "61_"},
      {"3/4", "ZN3ZSL4", "3ZSL4_"},
      {"U.S.", "UZPTSZPT", "UZPTSZPT_"},
      {"a_b", "aZUSb", "aZUSb_"},
      {"@x", "ZATx", "ZATx_"},
      {"caf\xc3\xa9", "cafZC3ZA9", "cafZC3ZA9_"},
      {"\x01", "Z01", "Z01_"},
      {"{[(<>)]}", "ZLCBZLSBZLRBZLTZGTZRRBZRSBZRCB", "ZLCBZLSBZLRBZLTZGTZRRBZRSBZRCB_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NonterminalName(c.label), c.nonterminal) << c.label;
    EXPECT_EQ(TerminalName(std::string(c.label) + "_"), c.terminal) << c.label;
    EXPECT_EQ(TerminalOfWord(c.label), c.terminal) << c.label;
    EXPECT_TRUE(IsGrammarSymbol(NonterminalName(c.label))) << c.label;
    EXPECT_TRUE(IsGrammarSymbol(TerminalOfWord(c.label))) << c.label;
    // The round trip needs distinct labels to keep distinct names: "61" becomes "ZN61" and must
    // come back as "61", without the prefix.
    EXPECT_EQ(LabelOfName(c.nonterminal), c.label) << c.nonterminal;
  }
  // The Penn-style reader's renaming and the word's terminal agree.
  for (const char* word : {",", "3:30", "1,000", "a_b"}) {
    EXPECT_EQ(TerminalName(PtbLabel(word) + "_"), TerminalOfWord(word)) << word;
  }
  // Here the underscore is the word itself, so it is encoded and a closing "_" is added.
  EXPECT_EQ(TerminalName("_"), "ZUS_");
  EXPECT_EQ(TerminalName("xxxunknown_"), "xxxunknown_");
  EXPECT_EQ(TerminalName("john"), "john_");  // no final "_" to take off
  // An empty label still gets a non-empty name, and LabelOfName turns that name back into an empty
  // string.
  EXPECT_EQ(NonterminalName(""), "ZN");
  EXPECT_EQ(LabelOfName("ZN"), "");
  // The Penn-style reader's names, and Z that starts no sequence.
  EXPECT_EQ(LabelOfName("ZCLZCM"), ":,");
  EXPECT_EQ(LabelOfName("ZZ-Z1"), "ZZ-Z1");
}

TEST(GrammarNamesTest, SymbolsAsGramcompReadsThem) {
  for (const char* yes : {"NP", "S-SBJ", "NP^S", "VP%%%NN", "CNP@", "john_", "12", "3rd_", "-",
                          "--_", "sss@", "VP^S@", "-LRB-"}) {
    EXPECT_TRUE(IsGrammarSymbol(yes)) << yes;
  }
  // Near misses of the accepted list: "3rd" fails where "3rd_" passes, and a second "@" spoils
  // "NP@@" although "CNP@" is fine.
  for (const char* no :
       {"", "NP$", "3rd", "_x", "a_b_", "NP@@", "a@b", "NP^S_", "1.5", ".", "a b", "12@"}) {
    EXPECT_FALSE(IsGrammarSymbol(no)) << no;
  }
}

}  // namespace
}  // namespace vartok
