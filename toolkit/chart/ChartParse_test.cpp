// The parser against a brute-force enumeration: for small grammars and sentences, the
// trees that the chart's added-by lists describe are exactly the trees a naive
// recursive enumeration of the grammar finds, and the parse count of the start items
// (NumOfNodesInPF) is their number.
#include "chart/ChartParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "DefsGrammar.h"
#include "ItemLevels.h"
#include "ParseForest.h"
#include "Probab.h"
#include "SetsHashed.h"
#include "ShowAux.h"
#include "chart/ChartArena.h"
#include "test_grammar.h"
#include "test_support.h"

namespace vartok {
namespace {

using test::ParseWords;
using test::TestGrammar;

// ---- The brute force, from the grammar text alone.

struct Rule {
  std::string lhs;
  std::vector<std::string> rhs;
};

struct TextGrammar {
  std::string start;
  std::set<std::string> terminals;
  std::vector<Rule> rules;
};

// The sections and rules of a grammar text (code lists and probabilities skipped).
TextGrammar ReadText(const std::string& text) {
  TextGrammar g;
  std::string body = text.substr(0, text.find('#'));
  std::string clean;
  bool in_codes = false;
  for (char c : body) {
    if (c == '[') in_codes = true;
    if (!in_codes) clean += c == ';' ? std::string(" ; ") : std::string(1, c);
    if (c == ']') in_codes = false;
  }
  std::istringstream in(clean);
  int section = 0;
  std::vector<std::string> symbols;
  for (std::string token; in >> token;) {
    if (token == ";") {
      if (section == 2 && !symbols.empty()) {
        g.rules.push_back({symbols[0], {symbols.begin() + 1, symbols.end()}});
      }
      symbols.clear();
      section = std::min(section + 1, 2);
      continue;
    }
    if (section == 0 && g.start.empty()) g.start = token;
    if (section == 1) g.terminals.insert(token);
    symbols.push_back(token);
  }
  return g;
}

// Every tree of `sym` over words [i, j), as a bracket string.  A unary chain inside one
// span never repeats a nonterminal, so that the enumeration ends on cyclic grammars too
// (the grammars compared here have no unary cycles).  Epsilon rules have no span.
class BruteForce {
 public:
  BruteForce(const TextGrammar& g, std::vector<std::string> words) : g_(g), words_(words) {
    for (std::string& w : words_) {
      if (!g_.terminals.count(w)) w = "xxxunknown_";
    }
  }

  std::vector<std::string> Trees() {
    std::vector<std::string> chain;
    return Of(g_.start, 0, static_cast<int>(words_.size()), &chain);
  }

 private:
  std::vector<std::string> Of(const std::string& sym, int i, int j,
                              std::vector<std::string>* chain) {
    std::vector<std::string> trees;
    if (std::find(chain->begin(), chain->end(), sym) != chain->end()) return trees;
    chain->push_back(sym);
    for (const Rule& r : g_.rules) {
      if (r.lhs != sym) continue;
      if (r.rhs.size() == 1 && g_.terminals.count(r.rhs[0])) {
        if (j == i + 1 && words_[i] == r.rhs[0]) trees.push_back("(" + sym + " " + r.rhs[0] + ")");
      } else if (r.rhs.size() == 1) {
        for (const std::string& t : Of(r.rhs[0], i, j, chain))
          trees.push_back("(" + sym + " " + t + ")");
      } else if (r.rhs.size() == 2) {
        std::vector<std::string> fresh;
        for (int k = i + 1; k < j; ++k) {
          for (const std::string& a : Of(r.rhs[0], i, k, &fresh)) {
            for (const std::string& b : Of(r.rhs[1], k, j, &fresh)) {
              trees.push_back("(" + sym + " " + a + " " + b + ")");
            }
          }
        }
      }
    }
    chain->pop_back();
    return trees;
  }

  const TextGrammar& g_;
  std::vector<std::string> words_;
};

// ---- The trees the chart describes, read off the added-by lists.

std::vector<std::string> TreesOf(const Item* item);

std::vector<std::string> TreesOfList(PList list) {
  std::vector<std::string> trees;
  for (PList c = list; c; c = c->next) {
    for (const std::string& t : TreesOf(static_cast<Item*>(c->elem))) trees.push_back(t);
  }
  return trees;
}

std::vector<std::string> TreesOf(const Item* item) {
  std::string lhs = Name(LHS_OfItem(item));
  std::vector<std::string> trees;
  if (item->kind == kTermRule) return {"(" + lhs + " " + TName(GetTerminalOfItemIfAny(item)) + ")"};
  for (const AddedByCell& cell : item->AddedBy) {
    if (item->kind == kUnaryRule) {
      for (const std::string& t : TreesOf(cell.elem)) trees.push_back("(" + lhs + " " + t + ")");
    } else if (item->dot == 3) {
      // The earlier item's children are the first children.
      std::vector<std::string> firsts;
      for (const AddedByCell& first : cell.elem->AddedBy) {
        for (const std::string& t : TreesOf(first.elem)) firsts.push_back(t);
      }
      for (const std::string& a : firsts) {
        for (const std::string& b : TreesOfList(cell.data)) {
          trees.push_back("(" + lhs + " " + a + " " + b + ")");
        }
      }
    }
  }
  return trees;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class ChartParseTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }

  // The parse count of the sentence and the trees of its start items.
  double Count(const std::string& sentence, std::vector<std::string>* trees = nullptr) {
    ChartTable* table = ParseWords(sentence);
    if (!table) return -1;
    ParForest* forest = GenParF(table, core._sen_length);
    double count = 0;
    for (PList c = forest->StartItems; c; c = c->next) {
      Item* item = static_cast<Item*>(c->elem);
      count += NumOfNodesInItem(item);
      if (trees) {
        for (const std::string& t : TreesOf(item)) trees->push_back(t);
      }
    }
    FreeParForest(forest);
    return count;
  }
};

struct Case {
  const char* what;
  const char* grammar;
  std::vector<const char*> sentences;
};

const char* const kAttachment = R"(S NP VP V PP P DT N ;
john_ sees_ mary_ with_ the_ dog_ telescope_ ;
S NP VP ; VP V NP ; VP VP PP ; NP NP PP ; PP P NP ; NP DT N ;
NP john_ ; NP mary_ ; V sees_ ; P with_ ; DT the_ ; N dog_ ; N telescope_ ;
#)";

// Unary chains of different lengths over one span, and between binary rules.
const char* const kUnaryChains = R"(S X Y Z NP N ;
w_ a_ ;
S X ; X Y ; Y Z ; Z w_ ; S Y ; S NP NP ; NP N ; NP NP NP ; N a_ ; NP Z ;
#)";

// Unknown words: the terminal "xxxunknown_" under two tags.
const char* const kUnknown = R"(S N V ;
john_ runs_ xxxunknown_ ;
S N V ; S V N ; S N S ; N john_ ; V runs_ ; N xxxunknown_ ; V xxxunknown_ ;
#)";

// Epsilon rules (as grammars written from subtrees have them) play no part.
const char* const kEpsilon = R"(S NP VP ;
john_ runs_ ;
S NP VP ; NP john_ ; VP runs_ ; NP ; VP ; S ;
#)";

TEST_F(ChartParseTest, CountsAndTreesEqualABruteForceEnumeration) {
  const Case cases[] = {
      {"attachment",
       kAttachment,
       {"john sees mary", "john sees mary with the dog",
        "john sees mary with the dog with the telescope",
        "the dog sees the telescope with john with mary", "john sees", "sees john", "john"}},
      {"unary chains",
       kUnaryChains,
       {"w", "a", "a a", "a a a", "a a a a", "w a", "a w a", "w w w"}},
      {"unknown words",
       kUnknown,
       {"john runs", "john blorf", "blorf runs", "blorf blorf", "john blorf blorf", "zork"}},
      {"epsilon rules", kEpsilon, {"john runs", "runs john", "john"}},
  };
  for (const Case& c : cases) {
    TestGrammar grammar(c.grammar);
    ASSERT_TRUE(grammar.ok()) << c.what;
    TextGrammar text = ReadText(c.grammar);
    for (const char* sentence : c.sentences) {
      SCOPED_TRACE(std::string(c.what) + ": \"" + sentence + "\"");
      std::istringstream in(sentence);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w + "_");
      std::vector<std::string> expected = Sorted(BruteForce(text, words).Trees());
      std::vector<std::string> got;
      std::string terminals;
      for (const std::string& w : words) terminals += w + " ";
      EXPECT_EQ(Count(terminals, &got), static_cast<double>(expected.size()));
      EXPECT_EQ(Sorted(got), expected);
      ReleaseChartMemory();
    }
  }
}

// The counts grow as the number of binary bracketings does (Catalan numbers): a check of
// the count on sentences too long to enumerate.
TEST_F(ChartParseTest, AmbiguityGrowsAsTheCatalanNumbers) {
  TestGrammar grammar("NP N ; a_ ; NP NP NP ; NP N ; N a_ ; #");
  ASSERT_TRUE(grammar.ok());
  const double catalan[] = {1, 1, 2, 5, 14, 42, 132, 429, 1430, 4862, 16796};
  std::string sentence;
  for (int n = 1; n <= 11; ++n) {
    sentence += "a_ ";
    EXPECT_EQ(Count(sentence), catalan[n - 1]) << n << " words";
    ReleaseChartMemory();
  }
}

TEST_F(ChartParseTest, AUnaryChainInOneSpanLiesOnLevelsAndIsVisitedBottomUp) {
  TestGrammar grammar("X Y Z ; w_ ; X Y ; Y Z ; Z w_ ; #");
  ASSERT_TRUE(grammar.ok());
  ChartTable* table = ParseWords("w_");
  ASSERT_NE(table, nullptr);
  std::vector<std::pair<std::string, int>> visited;
  MapOnLevelsOf(*ENTRY_Of(table, 0, 1),
                [&](Item* item) { visited.emplace_back(Name(LHS_OfItem(item)), item->level); });
  EXPECT_EQ(visited, (std::vector<std::pair<std::string, int>>{{"Z", 0}, {"Y", 1}, {"X", 2}}));
}

// Unary cycles end.  Inside a cycle an item never takes a child that was built from it:
// with A -> B, B -> A over "x", the items are A -> x, B -> x, B -> A (child A -> x) and
// A -> B (children B -> x and B -> A; B -> A may not take A -> B back), so the start
// symbol over A has 1 + 2 = 3 parses, counted by hand.  A rule A -> A gives an item
// A -> A with the single child A -> x: 2 parses.
TEST_F(ChartParseTest, UnaryCyclesEndAndNoItemIsItsOwnDescendant) {
  struct {
    const char* grammar;
    double parses;
  } cases[] = {
      {"S A B ; x_ ; S A ; A B ; B A ; A x_ ; B x_ ; #", 3},
      {"S A ; x_ ; S A ; A A ; A x_ ; #", 2},
      {"S A B C ; x_ ; S A ; A B ; B C ; C A ; C x_ ; #", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grammar);
    TestGrammar grammar(c.grammar);
    ASSERT_TRUE(grammar.ok());
    EXPECT_EQ(Count("x_"), c.parses);
    // Every child in the same entry lies on a lower level.
    Entry* entry = *ENTRY_Of(core.THETABLE, 0, 1);
    SetsMap(entry, [&](Item* item) {
      for (const AddedByCell& cell : item->AddedBy) {
        EXPECT_LT(cell.elem->level, item->level);
      }
    });
    ReleaseChartMemory();
  }
}

TEST_F(ChartParseTest, AnUnknownWordIsParsedWithTheUnknownTerminalAndItsProbability) {
  TestGrammar grammar(kUnknown);
  ASSERT_TRUE(grammar.ok());
  ChartTable* table = ParseWords("john_ blorf_");
  ASSERT_NE(table, nullptr);
  Word* blorf = core.S->next;
  EXPECT_EQ(blorf->unknown, 1);
  EXPECT_EQ(blorf->LexProb, -10.0);
  EXPECT_EQ(core.S->LexProb, 0.0);
  int lexical = 0;
  SetsMap(*ENTRY_Of(table, 1, 2), [&](Item* item) {
    if (item->kind != kTermRule) return;
    ++lexical;
    EXPECT_EQ(item->word, blorf);
    EXPECT_EQ(ProbOfWord(item), -10.0);
  });
  EXPECT_EQ(lexical, 2);  // N and V over xxxunknown_
}

// Items that could never be completed are not made: no item waits for a symbol that
// starts nowhere after it, and nothing waits at the end of the input.
TEST_F(ChartParseTest, OnlyItemsThatCanBeCompletedWait) {
  TestGrammar grammar(kAttachment);
  ASSERT_TRUE(grammar.ok());
  ChartTable* table = ParseWords("john_ sees_ mary_");
  ASSERT_NE(table, nullptr);
  MapOnTableEntries(table, 3, [&](int i, int j, Entry** cell) {
    SetsMapOths(*cell, [&](Item* item) {
      EXPECT_LT(j, 3) << "waiting at the end";
      EXPECT_TRUE(InStarts(StartsAt(table, j), RHS2_OfItem(item)));
    });
    (void)i;
  });
  // "john" can be followed by a VP only: NP -> NP * PP is not made over (0, 1).
  std::vector<std::string> waiting;
  SetsMapOths(*ENTRY_Of(table, 0, 1),
              [&](Item* item) { waiting.push_back(Name(RHS2_OfItem(item))); });
  EXPECT_EQ(waiting, std::vector<std::string>{"VP"});
}

TEST_F(ChartParseTest, AnEmptyInputEndsTheRunWithCodeFour) {
  TestGrammar grammar(kAttachment);
  ASSERT_TRUE(grammar.ok());
  SetExitHandler(ThrowParseExit);
  ChartTable* table = nullptr;
  try {
    PARSE(&table, nullptr, 0, nullptr);
    FAIL() << "PARSE returned";
  } catch (const ParseExit& e) {
    EXPECT_EQ(e.code, 4);
  }
}

}  // namespace
}  // namespace vartok
