/*
 * Checks the readers and writers of parse trees against short texts with known results, in the
 * coded form s(1:a_), the bracketed form (s,[(a_,[])]). and Penn Treebank brackets. A test usually
 * puts a text into a temporary stream, reads it into a CfgTree and compares the tree, its written
 * form, or the symbols and subtrees collected while reading. Settings, symbol table and subtree
 * store are shared by the whole process, so the fixture resets them around each test, and a test
 * sets its modes before it reads. Input that makes a reader end the process is tried in death
 * tests, which run in a child process.
 */
#include "cfgtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "SubtreeStore.h"
#include "SymbolHTables.h"
#include "language_specific.h"
#include "test_support.h"

namespace vartok {
namespace {

class CfgtreeTest : public ::testing::Test {
 protected:
  // Starts from a reset toolkit, because settings and tables left by one test would change what
  // the next one collects. The two settings come after the reset, which would otherwise overwrite
  // them.
  void SetUp() override {
    test::ResetToolkitState();
    globals.ReadMode = 0;  // plain reading unless a test asks for a mode
    globals.SkipRootAdditions = 1;
  }
  // Closes the streams handed out by Input and resets the state again, so that nothing reaches
  // tests outside this fixture.
  void TearDown() override {
    for (FILE* file : files_) std::fclose(file);
    test::ResetToolkitState();
  }

  // A stream holding the text (closed at the end of the test).
  FILE* Input(std::string_view text) {
    // The text is written by its size and not up to a zero byte, so inputs with an embedded zero
    // arrive whole. The rewind puts the reader at the first character, and files_ keeps the stream
    // open for tests that read several trees from it.
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    files_.push_back(file);
    return file;
  }

  // Runs a writer on a temporary stream and returns what it wrote. The stream is closed here and
  // does not go into files_, so a writer must not keep it.
  template <class Writer>
  std::string Written(Writer&& write) {
    FILE* out = std::tmpfile();
    write(out);
    std::string text = test::ReadAll(out);
    std::fclose(out);
    return text;
  }
  std::string Coded(const CfgTree& tree) {
    return Written([&](FILE* out) { code_cfg(out, &tree); });
  }
  std::string Bracketed(const CfgTree& tree) {
    return Written([&](FILE* out) { write_cfg(out, &tree); });
  }

  // Symbol names of the global table in order of insertion.
  static std::vector<std::string> SymbolsInOrder() {
    // The table walk gives no order to rely on, so the symbols are gathered first and sorted by
    // number, which grows as symbols are added.
    std::vector<const Symbol*> symbols;
    MapOnSymbol_HT(Ptr2GlobalSymTab(), [&](Symbol* s) { symbols.push_back(s); });
    std::sort(symbols.begin(), symbols.end(),
              [](const Symbol* a, const Symbol* b) { return a->number < b->number; });
    std::vector<std::string> names;
    for (const Symbol* s : symbols) names.emplace_back(s->name);
    return names;
  }

  // Builds a coded node with the given number of terminal children, used to probe the limit on
  // children. WideNode(2) gives s(2:w0_,w1_): the colon goes before the first child and a comma
  // before each later one.
  static std::string WideNode(int children) {
    std::string line = "s(" + std::to_string(children);
    for (int j = 0; j < children; ++j) line += (j ? ",w" : ":w") + std::to_string(j) + "_";
    return line + ")";
  }

  std::vector<FILE*> files_;
};

TEST_F(CfgtreeTest, CharacterClasses) {
  // The element type is spelled out because the list mixes char and int values, from which no
  // single type could be deduced. Both 0xFF and -1 must be refused, so neither a byte of 255 nor
  // the end-of-file value can become part of a label.
  for (int c :
       std::initializer_list<int>{' ', '\t', '\n', '\r', ':', '(', ')', ',', '\0', 0xFF, -1}) {
    EXPECT_EQ(CharInSymbol(c), 0) << c;
  }
  // Bytes above 127 such as 0xE9 are accepted, so accented letters in an 8-bit encoding can stand
  // in labels.
  for (int c :
       std::initializer_list<int>{'_', '@', '^', '%', '-', 'a', 'Z', '0', '.', '#', '$', 0xE9}) {
    EXPECT_EQ(CharInSymbol(c), 1) << c;
  }
  // The two classes overlap: the dot and the underscore are special and are also symbol
  // characters, while the brackets, comma and colon are only special.
  for (int c : {'(', ')', ',', '.', ':', '_'}) EXPECT_EQ(CharInSpecialSet(c), 1) << c;
  for (int c : {'\0', '@', '-', 'a', ' ', '#'}) EXPECT_EQ(CharInSpecialSet(c), 0) << c;
}

TEST_F(CfgtreeTest, ImageNontCutsAtTheFirstMinusForNonterminals) {
  struct Case {
    const char* text;
    int kind;
    const char* want;
  } cases[] = {{"NP-SBJ", 1, "NP"}, {"NP-SBJ", 2, "NP-SBJ"}, {"-NONE-", 1, ""},
               {"NP", 1, "NP"},     {"NP-SBJ-1", 1, "NP"},   {"a-b_", 2, "a-b_"}};
  // Kind 1 is a nonterminal and loses everything from its first minus on, so NP-SBJ-1 gives NP and
  // -NONE-, which begins with a minus, gives an empty string. Kind 2 is a terminal and keeps its
  // whole text.
  for (const Case& c : cases) EXPECT_EQ(ImageNontOfStr(c.text, c.kind), c.want) << c.text;

  char label[] = "PP-LOC";
  CfgNode node{};
  node.label = label;
  node.kind = 1;
  EXPECT_EQ(ImageNontOf(&node), "PP");
  node.kind = 2;
  EXPECT_EQ(ImageNontOf(&node), "PP-LOC");
  // A null node is allowed and gives an empty string, so callers need no check of their own.
  EXPECT_EQ(ImageNontOf(nullptr), "");
}

TEST_F(CfgtreeTest, CodedFormRoundTripDropsTheFrequency) {
  struct Case {
    const char* line;
    // The expected text has no frequency even where the line had one, and it ends in one newline
    // whether the input ended in a newline, in blanks or in nothing. The label -LRB- checks that a
    // leading minus is not taken for the start of a number.
    const char* coded;
  } cases[] = {
      {"2 s(2:np(1:john_),vp(1:walks_))\n", "s(2:np(1:john_),vp(1:walks_))\n"},
      {"s(2:np(1:john_),vp(1:walks_))\n", "s(2:np(1:john_),vp(1:walks_))\n"},
      {"0.25\ts(1:a_)", "s(1:a_)\n"},
      {"a_\n", "a_\n"},
      {"S(3:A(1:x_),B,C(1:y_))  \n", "S(3:A(1:x_),B,C(1:y_))\n"},
      {"NP-SBJ@(1:x%y[1]_)\n", "NP-SBJ@(1:x%y[1]_)\n"},
      {"-LRB-(1:-LRB-_)\n", "-LRB-(1:-LRB-_)\n"},
  };
  for (const Case& c : cases) {
    CfgTree tree;
    decode_cfg(Input(c.line), &tree);
    ASSERT_NE(tree.root, nullptr) << c.line;
    EXPECT_EQ(Coded(tree), c.coded) << c.line;
    // Releases the tree storage between cases, after the last use of the tree, since the nodes
    // must not be read once it has run.
    tfree();
  }
}

TEST_F(CfgtreeTest, AddressesKindsAndPreterminals) {
  CfgTree tree;
  // The address of a child is its parent's address times 96 plus its index, with 1 for the root.
  // Here a_ gets 1*96+0 = 96, b gets 97, and e_, the third child of b, gets 97*96+2 = 9314.
  decode_cfg(Input("s(2:a_,b(3:c_,d,e_))\n"), &tree);
  const CfgNode* s = tree.root;
  ASSERT_EQ(s->child_count, 2);
  EXPECT_EQ(s->kind, 1);
  EXPECT_EQ(s->address, 1.0);
  const CfgNode* a = s->children[0];
  const CfgNode* b = s->children[1];
  EXPECT_EQ(a->kind, 2);
  EXPECT_EQ(a->address, 96.0);
  EXPECT_EQ(a->children, nullptr);
  EXPECT_EQ(b->kind, 1);
  EXPECT_EQ(b->address, 97.0);
  EXPECT_EQ(b->children[1]->kind, 1);  // a leaf without "_" is a nonterminal
  EXPECT_EQ(b->children[2]->address, 97.0 * 96 + 2);
  EXPECT_EQ(b->children[2]->kind, 2);
  // A preterminal is a node over a word, as np over john_ below. The root s fails although its
  // first child is a word, since it has a second child.
  EXPECT_EQ(ispostag(s), 0);
  decode_cfg(Input("np(1:john_)"), &tree);
  EXPECT_EQ(ispostag(tree.root), 1);
  // Reading leaves the tag of the last completed preterminal in this global, which the bigrams of
  // later nodes draw on.
  EXPECT_EQ(rm_pos_2_left, "np");
}

TEST_F(CfgtreeTest, FrequencyOfEachLine) {
  // All lines are read from one stream in order, because a frequency can carry over from one tree
  // to the next. The second s has no number and keeps the 3 before it, but -LRB- counts 1 and does
  // not keep the 2.5. A number may also stand on a line of its own, as 1e-3 does for v.
  FILE* in = Input(
      "3 s(1:a_)\n"
      "s(1:b_)\n"
      "2.5 t(1:c_)\n"
      "-LRB-(1:d_)\n"
      "u(1:e_)\n"
      "1e-3\n  v(1:f_)\n");
  struct Want {
    const char* root;
    double frequency;
  } wants[] = {{"s", 3.0}, {"s", 3.0}, {"t", 2.5}, {"-LRB-", 1.0}, {"u", 1.0}, {"v", 1e-3}};
  CfgTree tree;
  for (const Want& want : wants) {
    decode_cfg(in, &tree);
    ASSERT_NE(tree.root, nullptr) << want.root;
    EXPECT_STREQ(tree.root->label, want.root);
    EXPECT_DOUBLE_EQ(tree.frequency, want.frequency) << want.root;
    // The frequency must appear both in the tree and in the global settings.
    EXPECT_DOUBLE_EQ(globals.TreeFreq, want.frequency) << want.root;
  }
  // The end of the input is reported by a null root, which is how a reading loop knows when to
  // stop.
  decode_cfg(in, &tree);
  EXPECT_EQ(tree.root, nullptr);
}

TEST_F(CfgtreeTest, EmptyInputGivesNoTreeInEveryReader) {
  for (const char* text : {"", " \n\t\n"}) {
    CfgTree tree;
    decode_cfg(Input(text), &tree);
    EXPECT_EQ(tree.root, nullptr);
    decode_cfg_with_freq(Input(text), &tree);
    EXPECT_EQ(tree.root, nullptr);
    read_cfg(Input(text), &tree);
    EXPECT_EQ(tree.root, nullptr);
    read_ptb(Input(text), &tree);
    EXPECT_EQ(tree.root, nullptr);
    // An attempt that finds no tree must not advance the count, since the converter's messages
    // name trees by this number.
    EXPECT_EQ(tree.tree_number, 0);
  }
}

TEST_F(CfgtreeTest, NinetyFiveChildrenAreReadNinetySixEndTheProcess) {
  CfgTree tree;
  decode_cfg(Input(WideNode(95)), &tree);
  ASSERT_NE(tree.root, nullptr);
  EXPECT_EQ(tree.root->child_count, 95);
  // With 95 children the indices run from 0 to 94, so the last address is 96+94 = 190. The index
  // stays below the factor 96, which keeps the addresses of different nodes apart.
  EXPECT_EQ(tree.root->children[94]->address, 96.0 + 94);
  EXPECT_EQ(Coded(tree), WideNode(95) + "\n");
  // The comma operator runs OnlyStderrVisible first and then the read, both in the child process,
  // so the streams of the test itself stay as they are.
  EXPECT_DEATH((test::OnlyStderrVisible(), decode_cfg(Input(WideNode(96)), &tree)),
               "Assertion `95 >= num' failed");
}

TEST_F(CfgtreeTest, MalformedCodedInputEndsTheProcess) {
  CfgTree tree;
  // The node announces one child, so after a_ the reader wants the closing bracket and stops at
  // the comma.
  EXPECT_DEATH((test::OnlyStderrVisible(), decode_cfg(Input("s(1:a_,b_)\n"), &tree)),
               "^Error: character is ,\n.*Assertion `ch == '\\)'' failed");
  // A frequency must be followed by a label, and a bracket cannot begin one.
  EXPECT_DEATH((test::OnlyStderrVisible(), decode_cfg(Input("2 (1:a_)\n"), &tree)),
               "^Error: no tree at character \\(\n");
  // The 1200 nested nodes are never closed, but the depth limit is reached before the end of the
  // text. This case leaves through an orderly exit with code 1, and the pattern ends in an anchor
  // so that nothing may follow the message.
  std::string deep;
  for (int i = 0; i < 1200; ++i) deep += "a(1:";
  EXPECT_EXIT((test::OnlyStderrVisible(), decode_cfg(Input(deep), &tree)),
              ::testing::ExitedWithCode(1), "^Error: tree nested deeper than 1000 levels\n$");
}

TEST_F(CfgtreeTest, BracketedFormOfTrees) {
  CfgTree tree;
  // A tree without a root is still written, as a lone dot in this form and as an empty line in the
  // coded one.
  EXPECT_EQ(Bracketed(tree), ".\n");
  EXPECT_EQ(Coded(tree), "\n");
  decode_cfg(Input("s(1:a_)"), &tree);
  EXPECT_EQ(Bracketed(tree), "(s,[(a_,[])]).\n");
  decode_cfg(Input("s(2:np(1:john_),vp)"), &tree);
  EXPECT_EQ(Bracketed(tree), "(s,[(np,[(john_,[])]),(vp,[])]).\n");
}

TEST_F(CfgtreeTest, ReadModeOneCollectsSymbolsAndRules) {
  // Mode 1 fills the symbol table during reading, and turning SkipRootAdditions off lets the
  // artificial root symbol sss in as well.
  globals.ReadMode = 1;
  globals.SkipRootAdditions = 0;
  CfgTree tree;
  decode_cfg(Input("s(1:np(1:john_))\n"), &tree);
  // The order shows when each name is added. A node's label and its bigram enter as the node
  // opens, while its rules enter after its children, so np^john_ comes before s^np. The word john_
  // gets no bigram, and sss comes last.
  std::vector<std::string> want = {
      "s",     "XXXSENSTART%%%s", "xxxunknown_",     "np",   "XXXSENSTART%%%np",
      "john_", "np^john_",        "np^TERMINAL-SYM", "s^np", "sss"};
  EXPECT_EQ(SymbolsInOrder(), want);
  EXPECT_DOUBLE_EQ(Search_GSymTab("xxxunknown_")->occurrences, 3.0);

  // The bigram of a node pairs it with the tag of the preterminal completed before it.
  init_sym_table(Ptr2GlobalSymTab());
  decode_cfg(Input("4 S(3:DT(1:the_),NN(1:man_),VP--x(2:V(1:left_),NP(1:it_)))\n"), &tree);
  // NN is paired with both VP--x and V, because no other preterminal is completed between the
  // opening of the two. Rule names write the double minus as a single one, so VP--x becomes VP-x
  // there but stays as it is in the bigram.
  for (const char* name : {"DT%%%NN", "NN%%%VP--x", "NN%%%V", "V%%%NP", "S^DT^NN^VP-x",
                           "VP-x^V^-ANY-NONT-XXX", "S^DT^-ANY-NONT-XXX"}) {
    ASSERT_NE(Search_GSymTab(name), nullptr) << name;
    // The table was emptied before this read, so each count is just the frequency 4 of the one
    // tree.
    EXPECT_DOUBLE_EQ(Search_GSymTab(name)->occurrences, 4.0) << name;
  }
  // The symbol sss@ belongs to runs with MultipleSens, which is not set here.
  EXPECT_EQ(Search_GSymTab("sss@"), nullptr);
}

TEST_F(CfgtreeTest, StoredSymbolsFollowTheRunSettings) {
  globals.ReadMode = 1;
  globals.SkipRootAdditions = 0;
  globals.StorePhrasalParts = 1;
  globals.MultipleSens = 1;
  globals.ErrorTrigrams = 1;
  globals.CorpusKind = 1;
  CfgTree tree;
  // The label NP--john-SBJ holds a category, a head word and a function tag. The table must get
  // the parts NP-SBJ and john besides the error symbols.
  decode_cfg(Input("S(1:NP--john-SBJ(1:john_))\n"), &tree);
  struct Want {
    const char* name;
    // Bigrams and names with a leading # are marked as derived; the plain parts and the error
    // symbols are not.
    int derived;
  } wants[] = {{"sss@", 0},
               {"Serror@", 0},
               {"NP--john-SBJerror@", 0},
               {"NP-SBJ", 0},
               {"XXXSENSTART%%%NP-SBJ", 1},
               {"john", 0},
               {"XXXSENSTART%%%john", 1},
               {"#NP--john-SBJ", 1},
               {"#S", 1},
               {"#john_", 1}};
  for (const Want& want : wants) {
    const Symbol* symbol = Search_GSymTab(want.name);
    ASSERT_NE(symbol, nullptr) << want.name;
    EXPECT_EQ(symbol->derived, want.derived) << want.name;
  }
  // Error symbols are made for nonterminals only, so the word john_ has none.
  EXPECT_EQ(Search_GSymTab("john_error@"), nullptr);
  EXPECT_DOUBLE_EQ(Search_GSymTab("sss@")->occurrences, 3.0);

  // Only the root symbol: no root subtree in the store, "sss" in the table.
  init_sym_table(Ptr2GlobalSymTab());
  globals.ReadMode = 2;
  globals.RootSymbolOnly = 1;
  globals.ErrorTrigrams = 0;
  // A maximum depth of 0 keeps ordinary subtrees out of the store. MultipleSens is still 1 from
  // the first half, yet the store must stay empty.
  Extraction().max_depth = 0;
  decode_cfg(Input("S(1:a_)\n"), &tree);
  EXPECT_NE(Search_GSymTab("sss"), nullptr);
  EXPECT_EQ(NumOfStoredSubtrees(), 0u);
}

TEST_F(CfgtreeTest, SubtreeModeStoresTheArtificialSubtrees) {
  globals.ReadMode = 2;
  globals.SkipRootAdditions = 0;
  globals.MultipleSens = 1;
  globals.ErrorTrigrams = 1;
  Extraction().max_depth = 0;  // only the reader's own subtrees
  CfgTree tree;
  decode_cfg(Input("2 s(2:np(1:np_),vp(1:walks_))\n"), &tree);
  // The artificial subtrees weigh 2e-7*2*2 = 8e-7, far below the subtree of sss over s, which
  // carries the plain frequency 2.
  const double w = 2e-7 * 2 * 2;
  struct Want {
    const char* text;
    double weight;
  } wants[] = {{"(sss@,[(s,[])])", w},
               {"(sss,[(sss@,[])])", w},
               {"(sss@,[(np,[])])", w},
               {"(nperror@,[(nperror@,[]),(np,[])])", w},
               {"(nperror@,[(np,[])])", w},
               {"(sss@,[(vp,[])])", w},
               {"(vperror@,[(vperror@,[]),(vp,[])])", w},
               {"(vperror@,[(vp,[])])", w},
               {"(sss,[(s,[])])", 2.0},
               {"(sss@,[(s,[]),(sss@,[])])", w}};
  // The number must match before the loop runs, because the loop reads the store by index.
  // Comparing by index also makes the order of storing part of the expectation: the subtrees for
  // np, then those for vp, then those for the root.
  ASSERT_EQ(NumOfStoredSubtrees(), std::size(wants));
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    EXPECT_EQ(StoredSubtreeText(i), wants[i].text) << i;
    EXPECT_DOUBLE_EQ(StoredSubtreeWeight(i), wants[i].weight) << i;
  }
  // The five nodes are s, np, np_, vp and walks_.
  EXPECT_EQ(SubtreeNodesSeen(), 5);
  EXPECT_EQ(tree.root->children[0]->pos_eq_word, 1);  // np over np_
  EXPECT_EQ(tree.root->children[1]->pos_eq_word, 0);
  EXPECT_EQ(tree.root->children[1]->children[0]->ppn, 1);
  EXPECT_EQ(tree.root->ppn, 0);

  // The "sss" over "sss@" subtree is stored once in the process; the others add up.
  decode_cfg(Input("s(2:np(1:np_),vp(1:walks_))\n"), &tree);
  // The second line has no frequency, so it counts with the 2 carried over from the first. That is
  // why sss over s reaches 2+2 = 4 and sss@ over np reaches 2w, while this subtree stays at w.
  EXPECT_DOUBLE_EQ(SubtreeWeight("(sss,[(sss@,[])])"), w);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(sss,[(s,[])])"), 4.0);
  EXPECT_DOUBLE_EQ(SubtreeWeight("(sss@,[(np,[])])"), 2 * w);
}

TEST_F(CfgtreeTest, RuleStrings) {
  CfgTree tree;
  // The tree covers a root with three children, a node over a word, two leaves of different kinds
  // and a binary node. Double minuses in the labels must come out single in the rule strings.
  decode_cfg(Input("S--a(3:NP--b(1:x--y_),VP,PP(2:P,NP))"), &tree);
  const CfgNode* s = tree.root;
  const CfgNode* np = s->children[0];
  struct Case {
    const CfgNode* node;
    const char* rule;
    const char* term;
    // The unended rule keeps the parent and the first child and puts one marker in place of the
    // rest, so it is empty for a node with fewer than two children. The term rule is filled only
    // for a node over a word, with TERMINAL-SYM in place of that word.
    const char* unended;
  } cases[] = {
      {s, "S-a^NP-b^VP^PP", "", "S-a^NP-b^-ANY-NONT-XXX"},
      {np, "NP-b^x-y_", "NP-b^TERMINAL-SYM", ""},
      {np->children[0], "", "", ""},
      {s->children[1], "", "", ""},
      {s->children[2], "PP^P^NP", "", "PP^P^-ANY-NONT-XXX"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RuleUnderNode(c.node), c.rule) << c.node->label;
    EXPECT_EQ(TermRuleUnderNode(c.node), c.term) << c.node->label;
    EXPECT_EQ(UnEndedBinaryRule(c.node), c.unended) << c.node->label;
  }
}

TEST_F(CfgtreeTest, UnknownWordsGetTheUnknownTerminal) {
  SymTab* table = Ptr2GlobalSymTab();
  Add_Symbol(table, "often_", 3.0);
  Add_Symbol(table, "once_", 1.0);
  // A word is known only when its count lies above the threshold, so once_ with a count of exactly
  // 1 is replaced and often_ with 3 is kept. Corpus kind 6 leaves once_ alone.
  globals.UnknownThreshold = 1.0;
  struct Case {
    int corpus_kind;
    const char* word;
    const char* want;
  } cases[] = {{3, "often_", "often_"},
               {3, "once_", "xxxunknown_"},
               {3, "never_", "xxxunknown_"},
               {6, "once_", "once_"},
               {1, "never_", "xxxunknown_"}};
  for (const Case& c : cases) {
    globals.CorpusKind = c.corpus_kind;
    char* label = tstrdup(c.word);
    // The label is passed by address, so the function can put another string in its place.
    do_unknown_word(&label);
    EXPECT_STREQ(label, c.want) << c.word << " kind " << c.corpus_kind;
  }
}

TEST_F(CfgtreeTest, NodeListsBySymbolNumber) {
  // The lists are indexed by symbol number, so the labels must be in the symbol table, and mode 1
  // puts them there.
  globals.ReadMode = 1;
  CfgTree tree;
  decode_cfg(Input("s(3:np(1:a_),vp(1:b_),np(1:c_))"), &tree);
  const CfgNode* s = tree.root;
  for (int j = 0; j < 3; ++j) UpdTreeNodesArr(s->children[j], &tree);
  NodePtrLst* nps = tree.nodes_of[Search_GSymTab("np")->number];
  ASSERT_NE(nps, nullptr);
  EXPECT_EQ(nps->node, s->children[2]);  // newest first
  EXPECT_EQ(nps->next->node, s->children[0]);
  EXPECT_EQ(nps->next->next, nullptr);

  // After this call the marks of the two cells add up to 2. The copy starts with mark 0 although
  // it is taken now, and SumAndReset clears the marks, so its second call gives 0.
  init_listOfNodes(nps);
  NodePtrLst* copy = CpyOfNPL(nps);
  EXPECT_EQ(copy->mark, 0);
  EXPECT_EQ(copy->next->node, s->children[0]);
  EXPECT_EQ(SumAndReset(nps), 2);
  EXPECT_EQ(SumAndReset(nps), 0);
  // The two addresses are 96+2 = 98 for the third child and 96+0 = 96 for the first, in list
  // order.
  EXPECT_EQ(test::StdoutOf([&] { ShowListOfNodes(nps); }), "(np 98.000000) (np 96.000000) ");
  tree.nodes_of[0] = nullptr;  // untouched lists stay empty

  tree = CfgTree{};
  init_tree();
  EXPECT_EQ(test::StdoutOf([] { ShowAllNodesOftree(); }), "\n");
  // The qualified name is needed because the local variable tree hides the global one that
  // ShowAllNodesOftree prints.
  vartok::tree.nodes = nps;
  EXPECT_EQ(test::StdoutOf([] { ShowAllNodesOftree(); }), "(np 98.000000) (np 96.000000) \n");

  CfgTree other;
  decode_cfg(Input("zz(1:q_)"), &other);
  UpdTreeNodesArr(other.root, &other);   // "zz" was collected while reading
  decode_cfg(Input("t(1:r_)"), &other);  // a new tree empties the lists
  EXPECT_EQ(other.nodes_of[Search_GSymTab("zz")->number], nullptr);
  // With mode 0 the label is read but not collected, so it has no number and the lookup asserts.
  // The mode is changed only in the child process.
  EXPECT_DEATH((test::OnlyStderrVisible(), globals.ReadMode = 0,
                decode_cfg(Input("unseen(1:r_)"), &other), UpdTreeNodesArr(other.root, &other)),
               "Assertion `TEMP != \\(\\(void \\*\\)0\\)' failed");
}

// ---- The converter's forms.

TEST_F(CfgtreeTest, FrequencyFormRoundTrip) {
  struct Case {
    const char* coded;
    const char* bracketed;
    const char* plain;  // the coded form without the frequency
  } cases[] = {
      {"s(1:a_)", "1 (s,[(a_,[])]).\n", "s(1:a_)\n"},
      {"2.5 s(2:np(1:john_),vp)", "2.5 (s,[(np,[(john_,[])]),(vp,[])]).\n",
       "s(2:np(1:john_),vp)\n"},
      {"1e-07 -LRB-(1:-LRB-_)", "1e-07 (-LRB-,[(-LRB-_,[])]).\n", "-LRB-(1:-LRB-_)\n"},
      {"3 x", "3 (x,[]).\n", "x\n"},
  };
  for (const Case& c : cases) {
    CfgTree tree;
    // The path runs from the coded form to the bracketed form with frequency and back through
    // read_cfg, then out as coded text.
    decode_cfg_with_freq(Input(c.coded), &tree);
    ASSERT_NE(tree.root, nullptr) << c.coded;
    std::string text = Written([&](FILE* out) { write_cfg_with_freq(out, &tree); });
    EXPECT_EQ(text, c.bracketed);
    CfgTree back;
    double frequency = read_cfg(Input(text), &back);
    ASSERT_NE(back.root, nullptr) << text;
    // The frequencies are compared exactly, so the printed number must read back to the same
    // double, even for 1e-07.
    EXPECT_EQ(frequency, tree.frequency) << text;
    EXPECT_EQ(back.frequency, tree.frequency) << text;
    EXPECT_EQ(Coded(back), c.plain);
  }
  CfgTree none;
  // Without a root this writer prints nothing at all, unlike write_cfg with its lone dot.
  EXPECT_EQ(Written([&](FILE* out) { write_cfg_with_freq(out, &none); }), "");
}

TEST_F(CfgtreeTest, CodedTreesWithoutFrequencyCountOnce) {
  // Trees may share a line here, and a missing frequency counts 1 instead of carrying over: after
  // the 4 of the first tree the second gets 1.
  FILE* in = Input("4 s(1:a_)\ns(2:b_,c_) 2 t(1:d_)\n5 \n");
  double wants[] = {4.0, 1.0, 2.0};
  CfgTree tree;
  for (double want : wants) {
    decode_cfg_with_freq(in, &tree);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.frequency, want);
  }
  EXPECT_EQ(tree.line, 2);
  decode_cfg_with_freq(in, &tree);  // a lone number is a tree of one node
  ASSERT_NE(tree.root, nullptr);
  EXPECT_STREQ(tree.root->label, "5");
  decode_cfg_with_freq(in, &tree);
  EXPECT_EQ(tree.root, nullptr);
  // The lone 5 is the fourth tree, and the failed read at the end is not counted.
  EXPECT_EQ(tree.tree_number, 4);
}

TEST_F(CfgtreeTest, BracketedReaderAcceptsFunctorsAndSpacing) {
  struct Case {
    // The cases cover a functor name before each bracket, blanks and line breaks between the
    // tokens, and a frequency with no space before the bracket.
    const char* text;
    const char* coded;
  } cases[] = {
      {"(s,[(a_,[])]).", "s(1:a_)\n"},
      {"tree(sss,[tree(np,[tree(john_,[])]),tree(vp,[])]).", "sss(2:np(1:john_),vp)\n"},
      {" ( s , [ ( a_ , [ ] ) ,\n (b,[]) ] )\n .", "s(2:a_,b)\n"},
      {"2(s,[]).", "s\n"},
  };
  for (const Case& c : cases) {
    CfgTree tree;
    read_cfg(Input(c.text), &tree);
    ASSERT_NE(tree.root, nullptr) << c.text;
    EXPECT_EQ(Coded(tree), c.coded) << c.text;
    EXPECT_EQ(tree.root->address, 1.0);
  }
  CfgTree tree;
  FILE* two = Input("(a,[(x_,[])]).\n3 (b,[]).\n");
  // The frequency is also the return value, and is 1 when the text gives none.
  EXPECT_EQ(read_cfg(two, &tree), 1.0);
  EXPECT_EQ(read_cfg(two, &tree), 3.0);
  EXPECT_STREQ(tree.root->label, "b");
  EXPECT_EQ(tree.root->kind, 1);
  read_cfg(two, &tree);
  EXPECT_EQ(tree.root, nullptr);
}

TEST_F(CfgtreeTest, ConverterReadersNameTreeAndLineOfBadInput) {
  // Makes a node with 96 children, one more than the limit.
  std::string wide = "(s,[";
  for (int j = 0; j < 96; ++j) wide += j ? ",(x_,[])" : "(x_,[])";
  wide += "]).";
  struct Case {
    int reader;  // 0 read_cfg, 1 decode_cfg_with_freq, 2 read_ptb
    // A std::string is needed because one input holds a zero byte, and its length is given
    // explicitly so that the text does not end there.
    std::string text;
    const char* message;
  } cases[] = {
      {0, "(a,[]).\n(s,[(a_,[])])\n",
       "tree 2, line 3: expected \"\\.\" after the tree, found the end of the input"},
      {0, "(,[]).", "tree 1, line 1: expected a label after \"\\(\", found \",\""},
      {0, "x1 (s,[]).", "tree 1, line 1: expected \"\\(\" to begin a node, found \" \""},
      {0, "1x (s,[]).", "expected a tree or a frequency, found \"1x\""},
      {0, "(s:t,[]).", "expected \",\" after the label \"s\", found \":\""},
      {0, "(s,[(a,[]) (b,[])]).", "expected \",\" or \"\\]\" among the children of \"s\""},
      {0, wide, "the node \"s\" has more than 95 children"},
      {1, "s(2:a_)", "tree 1, line 1: expected \",\" before child 2 of \"s\", found \"\\)\""},
      {1, "s(x)", "expected the child count after \"s\\(\", found \"x\""},
      {1, "s(96:a)", "the node \"s\" has more than 95 children"},
      {1, "s(1:a_", "expected \"\\)\" after 1 children of \"s\", found the end of the input"},
      {1, "\n\n2 (", "tree 1, line 3: expected a tree, found \"\\(\""},
      {1, "(1:a_)", "expected a tree, found \"\\(\""},
      {2, "(S (NP x) y", "tree 1, line 1: the input ends inside the node \"S\""},
      {2, "word (S x)", "expected \"\\(\" to begin a tree, found \"word\""},
      {2, "(S x)\n((S x) (S y))",
       "tree 2, line 2: an outer bracket without a label holds more than one tree"},
      {2, "(S (NP x) ((NN y)))", "a bracket without a label inside the tree"},
      {2, "(S ())", "empty brackets"},
      {2, "(S x)\n(S (N\xFFP x))",
       "tree 2, line 2: the label \"N\\\\xFFP\" has a character the symbol tables refuse \\(byte "
       "255\\)"},
      {2, std::string("(S (NP a\0b))", 12),
       "the word \"a\\\\x00b\" has a character the symbol tables refuse \\(byte 0\\)"},
  };
  for (const Case& c : cases) {
    CfgTree tree;
    tree.source = "in.txt";
    FILE* in = Input(c.text);
    auto read = [&] {
      test::OnlyStderrVisible();
      // Three reads are enough to reach the error: some inputs begin with a good tree and fail
      // only at the second.
      for (int i = 0; i < 3; ++i) {
        if (c.reader == 0) read_cfg(in, &tree);
        if (c.reader == 1) decode_cfg_with_freq(in, &tree);
        if (c.reader == 2) read_ptb(in, &tree);
      }
    };
    // A message that begins with the tree number must follow the source name directly, which
    // checks the position too. For the others any text may stand between.
    EXPECT_EXIT(read(), ::testing::ExitedWithCode(1),
                std::string("^Error: in.txt, ") +
                    (std::string_view(c.message).starts_with("tree ") ? "" : ".*") + c.message)
        << c.text;
  }
}

TEST_F(CfgtreeTest, PennTreesBecomeTreesWithWordTerminals) {
  // The inputs mix an outer bracket without a label, two trees on one line, a tree over several
  // lines, a trace, an empty nonterminal and a word beside a node.
  FILE* in = Input(
      "( (S (NP-SBJ (DT The) (NN man)) (VP (VBD left)) (. .)) )\n"
      "(TOP (S (NP (CD 1,000) (NNS men)) (, ,) (NP (CD 3:30)) (: ;)))(X (Y z))\n"
      "(S\n  (NP (PRP He))\n  (VP (VBZ is)\n    (ADJP (JJ here))))\n"
      "(NP (-NONE- *T*-1))  (FRAG (NP) x_y)\n");
  // Words gain a final underscore, which marks them as terminals. Comma and colon separate parts
  // of the coded form and are no symbol characters, so they become ZCM and ZCL: 1,000 turns into
  // 1ZCM000_ and 3:30 into 3ZCL30_. The dot is a symbol character and stays.
  const char* wants[] = {
      "(S,[(NP-SBJ,[(DT,[(The_,[])]),(NN,[(man_,[])])]),(VP,[(VBD,[(left_,[])])]),(.,[(._,[])])])."
      "\n",
      "(TOP,[(S,[(NP,[(CD,[(1ZCM000_,[])]),(NNS,[(men_,[])])]),(ZCM,[(ZCM_,[])]),(NP,[(CD,[(3ZCL30_"
      ",[])])]),(ZCL,[(;_,[])])])]).\n",
      "(X,[(Y,[(z_,[])])]).\n",
      "(S,[(NP,[(PRP,[(He_,[])])]),(VP,[(VBZ,[(is_,[])]),(ADJP,[(JJ,[(here_,[])])])])]).\n",
      "(NP,[(-NONE-,[(*T*-1_,[])])]).\n",
      "(FRAG,[(NP,[]),(x_y_,[])]).\n",
  };
  CfgTree tree;
  for (const char* want : wants) {
    read_ptb(in, &tree);
    ASSERT_NE(tree.root, nullptr) << want;
    EXPECT_EQ(Bracketed(tree), want);
  }
  EXPECT_EQ(tree.root->children[0]->kind, 1);  // (NP) is a nonterminal leaf
  EXPECT_EQ(tree.root->children[1]->kind, 2);
  EXPECT_EQ(tree.root->children[1]->address, 97.0);
  read_ptb(in, &tree);
  EXPECT_EQ(tree.root, nullptr);
  EXPECT_EQ(tree.tree_number, 6);
  EXPECT_EQ(PtbLabel(",:x"), "ZCMZCLx");
}

TEST_F(CfgtreeTest, ConverterReadersRefuseDeepNesting) {
  std::string deep;
  // The brackets are never closed, so the depth message must come before any complaint about the
  // end of the input.
  for (int i = 0; i < 1001; ++i) deep += "(A ";
  CfgTree tree;
  EXPECT_EXIT((test::OnlyStderrVisible(), read_ptb(Input(deep), &tree)),
              ::testing::ExitedWithCode(1), "the tree is nested deeper than 1000 levels");
  std::string ok;
  // Here 999 brackets around one word make a path of 1000 nodes, which must still be read.
  for (int i = 0; i < 999; ++i) ok += "(A ";
  ok += "x" + std::string(999, ')');
  read_ptb(Input(ok), &tree);
  EXPECT_NE(tree.root, nullptr);
}

}  // namespace
}  // namespace vartok
