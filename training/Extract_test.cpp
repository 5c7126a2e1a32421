#include "Extract.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SubtreeStore.h"

namespace vartok::training {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The grammar text read back without the extraction's help: every subtree rebuilt from
// the node records of the rules, written compactly ("S(NP VP(VBZ))"), with the probability
// that stands at its subtree code after "##".
struct ReadGrammar {
  std::vector<std::string> nonterminals, terminals;
  std::map<std::string, double> probability;  // subtree -> log10 probability
  int rules = 0;
  long records = 0;
};

struct Rule {
  std::vector<std::string> symbols;
  int open = 0;
};

std::string Rebuild(const std::map<std::pair<int, int>, Rule>& nodes, int subtree, int own,
                    const std::vector<std::string>& terminals) {
  const Rule& rule = nodes.at({subtree, own});
  std::string text = rule.symbols[0] + "(";
  for (std::size_t i = 1; i < rule.symbols.size(); ++i) {
    if (i > 1) text += " ";
    const std::string& child = rule.symbols[i];
    const bool word = std::find(terminals.begin(), terminals.end(), child) != terminals.end();
    const bool site = rule.open == 3 || (i == 1 && rule.open == 1) || (i == 2 && rule.open == 2);
    text += word || site ? child
                         : Rebuild(nodes, subtree, 2 * own + static_cast<int>(i) - 1, terminals);
  }
  return text + ")";
}

ReadGrammar ParseGrammar(const std::string& text) {
  ReadGrammar grammar;
  const std::size_t hashes = text.find("##\n");
  EXPECT_NE(hashes, std::string::npos);
  std::string head = text.substr(0, hashes);
  for (char& c : head) {
    if (c == '[' || c == ']' || c == ',') c = ' ';
  }
  std::istringstream words(head);
  std::vector<std::vector<std::string>> sections(1);
  for (std::string word; words >> word;) {
    if (word == ";") {
      sections.emplace_back();
    } else {
      sections.back().push_back(word);
    }
  }
  grammar.nonterminals = sections.at(0);
  grammar.terminals = sections.at(1);
  std::map<std::pair<int, int>, Rule> nodes;  // (subtree code, own code) -> its rule
  std::vector<int> subtrees;
  for (std::size_t r = 2; r + 1 < sections.size(); ++r) {
    const std::vector<std::string>& rule = sections[r];
    std::size_t symbols = 0;
    while (symbols < rule.size() && !std::isdigit(static_cast<unsigned char>(rule[symbols][0])))
      ++symbols;
    ++grammar.rules;
    for (std::size_t at = symbols; at + 2 < rule.size() + 0; at += 3) {
      const int subtree = std::stoi(rule[at]), own = std::stoi(rule[at + 1]);
      Rule& node = nodes[{subtree, own}];
      EXPECT_TRUE(node.symbols.empty()) << "two records " << subtree << " " << own;
      node.symbols.assign(rule.begin(), rule.begin() + static_cast<long>(symbols));
      node.open = std::stoi(rule[at + 2]);
      if (own == 1) subtrees.push_back(subtree);
      ++grammar.records;
    }
  }
  std::istringstream numbers(text.substr(hashes + 3));
  std::vector<double> probs;
  for (double p; numbers >> p;) probs.push_back(p);
  for (int subtree : subtrees) {
    EXPECT_LT(subtree, static_cast<int>(probs.size()));
    grammar.probability[Rebuild(nodes, subtree, 1, grammar.terminals)] = probs.at(subtree);
  }
  EXPECT_EQ(subtrees.size(), probs.size());
  return grammar;
}

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vartok-extract-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Treebank(const std::string& text, const char* name = "treebank.mrg") {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
  ExtractOptions Options(const std::string& treebank, const char* out = "model") {
    ExtractOptions options;
    options.treebank = treebank;
    options.output_dir = (dir_ / out).string();
    options.progress = false;
    return options;
  }
  std::string Output(const char* file, const char* out = "model") {
    return ReadFile(dir_ / out / file);
  }

  fs::path dir_;
};

// Two small trees:
//   T1 (S (NP (DT the) (NN dog)) (VP (VBZ barks)))
//   T2 (S (NP (DT the) (NN cat)) (VP (VBZ sees) (NP (DT a) (NN dog))))
// Their subtrees of depth at most 2, counted by hand node by node.  At a node every child
// is either cut (a substitution site) or kept with its own rule; a word stays under its
// tag.  T1: S 4 (NP or NP(DT NN), times VP or VP(VBZ)), NP 4 (DT or DT(the), times NN or
// NN(dog)), VP 2, DT NN VBZ 1 each.  T2: S 4, NP 4 + 4, VP 4 (VBZ or VBZ(sees), times NP
// or NP(DT NN)), DT NN VBZ 1 each.  Equal subtrees added up, per root label:
//   sss  sss(S) 2                                                     total 2
//   S    S(NP VP) 2, S(NP(DT NN) VP) 2, S(NP VP(VBZ)) 1,
//        S(NP(DT NN) VP(VBZ)) 1, S(NP VP(VBZ NP)) 1, S(NP(DT NN) VP(VBZ NP)) 1   total 8
//   NP   NP(DT NN) 3, NP(DT(the_) NN) 2, NP(DT NN(dog_)) 2, NP(DT(the_) NN(dog_)) 1,
//        NP(DT NN(cat_)) 1, NP(DT(the_) NN(cat_)) 1, NP(DT(a_) NN) 1,
//        NP(DT(a_) NN(dog_)) 1                                        total 12
//   VP   VP(VBZ), VP(VBZ(barks_)), VP(VBZ NP), VP(VBZ(sees_) NP), VP(VBZ NP(DT NN)),
//        VP(VBZ(sees_) NP(DT NN)), 1 each                            total 6
//   DT   DT(the_) 2, DT(a_) 1; NN NN(dog_) 2, NN(cat_) 1; VBZ VBZ(barks_) 1, VBZ(sees_) 1
// 27 subtrees; each probability is its count over its root label's total.
constexpr const char* kToy =
    "(S (NP (DT the) (NN dog)) (VP (VBZ barks)))\n"
    "(S (NP (DT the) (NN cat)) (VP (VBZ sees) (NP (DT a) (NN dog))))\n";

struct Want {
  const char* subtree;
  double probability;
};

void ExpectSubtrees(const ReadGrammar& grammar, const std::vector<Want>& wants) {
  EXPECT_EQ(grammar.probability.size(), wants.size());
  for (const Want& want : wants) {
    auto found = grammar.probability.find(want.subtree);
    ASSERT_NE(found, grammar.probability.end()) << want.subtree;
    EXPECT_NEAR(found->second, std::log10(want.probability), 1e-6) << want.subtree;
  }
}

TEST_F(ExtractTest, SubtreesAndProbabilitiesOfTwoTreesMatchTheHandCount) {
  ExtractOptions options = Options(Treebank(kToy));
  options.depth = 2;
  options.unknown_threshold = 0;
  ExtractReport report = Extract(options);
  ReadGrammar grammar = ParseGrammar(Output("grammar.txt"));
  ExpectSubtrees(grammar, {
                              {"sss(S)", 1.0},
                              {"S(NP VP)", 2 / 8.0},
                              {"S(NP(DT NN) VP)", 2 / 8.0},
                              {"S(NP VP(VBZ))", 1 / 8.0},
                              {"S(NP(DT NN) VP(VBZ))", 1 / 8.0},
                              {"S(NP VP(VBZ NP))", 1 / 8.0},
                              {"S(NP(DT NN) VP(VBZ NP))", 1 / 8.0},
                              {"NP(DT NN)", 3 / 12.0},
                              {"NP(DT(the_) NN)", 2 / 12.0},
                              {"NP(DT NN(dog_))", 2 / 12.0},
                              {"NP(DT(the_) NN(dog_))", 1 / 12.0},
                              {"NP(DT NN(cat_))", 1 / 12.0},
                              {"NP(DT(the_) NN(cat_))", 1 / 12.0},
                              {"NP(DT(a_) NN)", 1 / 12.0},
                              {"NP(DT(a_) NN(dog_))", 1 / 12.0},
                              {"VP(VBZ)", 1 / 6.0},
                              {"VP(VBZ(barks_))", 1 / 6.0},
                              {"VP(VBZ NP)", 1 / 6.0},
                              {"VP(VBZ(sees_) NP)", 1 / 6.0},
                              {"VP(VBZ NP(DT NN))", 1 / 6.0},
                              {"VP(VBZ(sees_) NP(DT NN))", 1 / 6.0},
                              {"DT(the_)", 2 / 3.0},
                              {"DT(a_)", 1 / 3.0},
                              {"NN(dog_)", 2 / 3.0},
                              {"NN(cat_)", 1 / 3.0},
                              {"VBZ(barks_)", 1 / 2.0},
                              {"VBZ(sees_)", 1 / 2.0},
                          });
  // Rules: sss S, S NP VP, NP DT NN, VP VBZ, VP VBZ NP and the six word rules.
  EXPECT_EQ(grammar.rules, 11);
  EXPECT_EQ(report.rules, 11);
  EXPECT_EQ(report.subtrees, 27);
  EXPECT_EQ(report.node_records, grammar.records);
  EXPECT_EQ(grammar.nonterminals.front(), "sss");  // gramcomp's start symbol
  EXPECT_EQ(report.trees, 2);
  EXPECT_EQ(report.words, 8);
}

TEST_F(ExtractTest, AMinimumCountDropsRareDeeperSubtreesAndRenormalises) {
  // Of the depth-2 subtrees only S(NP(DT NN) VP), NP(DT(the) NN) and NP(DT NN(dog)) were
  // seen twice.  S: S(NP VP) 2 + 2 = 4; NP: NP(DT NN) 3 + 2 + 2 = 7; VP: two rules of 1.
  ExtractOptions options = Options(Treebank(kToy));
  options.depth = 2;
  options.min_count = 2;
  options.unknown_threshold = 0;
  Extract(options);
  ExpectSubtrees(ParseGrammar(Output("grammar.txt")), {
                                                          {"sss(S)", 1.0},
                                                          {"S(NP VP)", 2 / 4.0},
                                                          {"S(NP(DT NN) VP)", 2 / 4.0},
                                                          {"NP(DT NN)", 3 / 7.0},
                                                          {"NP(DT(the_) NN)", 2 / 7.0},
                                                          {"NP(DT NN(dog_))", 2 / 7.0},
                                                          {"VP(VBZ)", 1 / 2.0},
                                                          {"VP(VBZ NP)", 1 / 2.0},
                                                          {"DT(the_)", 2 / 3.0},
                                                          {"DT(a_)", 1 / 3.0},
                                                          {"NN(dog_)", 2 / 3.0},
                                                          {"NN(cat_)", 1 / 3.0},
                                                          {"VBZ(barks_)", 1 / 2.0},
                                                          {"VBZ(sees_)", 1 / 2.0},
                                                      });
}

TEST_F(ExtractTest, RareWordsStandAsTheUnknownTerminalUnderTheirTags) {
  // Seen once: barks, cat, sees, a.  The unknown terminal takes their counts.
  ExtractOptions options = Options(Treebank(kToy));
  options.unknown_threshold = 1;
  ExtractReport report = Extract(options);
  EXPECT_EQ(report.unknown_words, 4);
  ReadGrammar grammar = ParseGrammar(Output("grammar.txt"));
  EXPECT_EQ(grammar.terminals, (std::vector<std::string>{"the_", "dog_", "xxxunknown_"}));
  EXPECT_NEAR(grammar.probability.at("VBZ(xxxunknown_)"), 0.0, 1e-9);
  EXPECT_NEAR(grammar.probability.at("DT(xxxunknown_)"), std::log10(1 / 3.0), 1e-6);
  EXPECT_NEAR(grammar.probability.at("NN(xxxunknown_)"), std::log10(1 / 3.0), 1e-6);
  EXPECT_NE(Output("settings.txt").find("unknown-terminal xxxunknown_\n"), std::string::npos);
}

TEST_F(ExtractTest, WideNodesBecomeRightLinearChainsAndLabelsGrammarNames) {
  ExtractOptions options = Options(Treebank("(TOP (S (NNP Mr.) (PRP$ his) (VBD won) (. .)))\n"));
  options.unknown_threshold = 0;
  Extract(options);
  ReadGrammar grammar = ParseGrammar(Output("grammar.txt"));
  // S over NNP, PRP$, VBD and "." becomes S over NNP and S@, S@ over PRP$ and S@, S@
  // over VBD and ".": S@ has two rules of one count each.
  ExpectSubtrees(grammar, {{"sss(TOP)", 1.0},
                           {"TOP(S)", 1.0},
                           {"S(NNP S@)", 1.0},
                           {"S@(PRPZDL S@)", 0.5},
                           {"S@(VBD ZPT)", 0.5},
                           {"NNP(MrZPT_)", 1.0},
                           {"PRPZDL(his_)", 1.0},
                           {"VBD(won_)", 1.0},
                           {"ZPT(ZPT_)", 1.0}});
  const std::string settings = Output("settings.txt");
  EXPECT_NE(settings.find("label PRPZDL PRP$\nlabel ZPT .\n"), std::string::npos);
  EXPECT_NE(settings.find("binarization right-linear\nintroduced-marker @\nstart-symbol sss\n"),
            std::string::npos);
}

TEST_F(ExtractTest, OutputsAreTheSameForTheSameInputAndOptionsAndInEveryForm) {
  const std::string penn = Treebank(kToy);
  // The same trees in the coded and the bracketed form.
  const std::string coded = Treebank(
      "S(2:NP(2:DT(1:the_),NN(1:dog_)),VP(1:VBZ(1:barks_)))\n"
      "S(2:NP(2:DT(1:the_),NN(1:cat_)),VP(2:VBZ(1:sees_),NP(2:DT(1:a_),NN(1:dog_))))\n",
      "treebank.shf");
  const std::string bracketed = Treebank(
      "(S,[(NP,[(DT,[(the_,[])]),(NN,[(dog_,[])])]),(VP,[(VBZ,[(barks_,[])])])]).\n"
      "(S,[(NP,[(DT,[(the_,[])]),(NN,[(cat_,[])])]),(VP,[(VBZ,[(sees_,[])]),"
      "(NP,[(DT,[(a_,[])]),(NN,[(dog_,[])])])])]).\n",
      "treebank.pro");
  const char* files[] = {"grammar.txt", "unary.c", "ngrams.txt"};
  std::map<std::string, std::string> first;
  int run = 0;
  for (const std::string& treebank : {penn, penn, coded, bracketed}) {
    ExtractOptions options = Options(treebank, run % 2 ? "b" : "a");
    options.depth = 3;
    ExtractReport report = Extract(options);
    EXPECT_EQ(FormName(report.form), std::string(run < 2    ? "penn"
                                                 : run == 2 ? "coded"
                                                            : "bracketed"));
    for (const char* file : files) {
      std::string text = Output(file, run % 2 ? "b" : "a");
      if (run == 0) {
        first[file] = text;
      } else {
        EXPECT_EQ(text, first[file]) << file << " of run " << run;
      }
    }
    ++run;
  }
  EXPECT_FALSE(fs::exists(dir_ / "a" / "grammar.txt.tmp"));
  // The sentences DT NN VBZ and DT NN VBZ DT NN: 4 + 6 bigram entries, (DT, NN) 3 of them.
  EXPECT_NE(first["ngrams.txt"].find("(xxxBI,[(xxxDT,[]),(xxxNN,[])],3.000000e-01).\n"),
            std::string::npos);
  EXPECT_NE(first["unary.c"].find("#define Nodes_Number_Above 0\n"), std::string::npos);
}

TEST_F(ExtractTest, BadInputAndOptionsAreRefusedWithAMessage) {
  auto message = [&](ExtractOptions options) -> std::string {
    try {
      Extract(options);
    } catch (const ExtractError& error) {
      return error.what();
    }
    return "(no error)";
  };
  ExtractOptions missing = Options((dir_ / "absent.mrg").string());
  EXPECT_NE(message(missing).find("cannot open"), std::string::npos);
  ExtractOptions deep = Options(Treebank(kToy));
  deep.depth = kMaxDepth + 1;
  EXPECT_NE(message(deep).find("depth"), std::string::npos);
  EXPECT_NE(message(Options(Treebank("\n  \n"))).find("holds no trees"), std::string::npos);
  EXPECT_NE(message(Options(Treebank("s(2:np(1:a_),b_)\n")))
                .find("tree 1: the word b_ under s has sister"),
            std::string::npos);
  EXPECT_NE(message(Options(Treebank("0 s(1:np(1:a_))\n"))).find("frequencies must be positive"),
            std::string::npos);
  std::ofstream(dir_ / "file") << "x";
  ExtractOptions blocked = Options(Treebank(kToy));
  blocked.output_dir = (dir_ / "file").string();
  EXPECT_NE(message(blocked).find("cannot make the output folder"), std::string::npos);
}

// An output that cannot be put in place (here a folder stands at its name) ends the run
// with a message; the files written before it are whole, and no temporary file is left.
TEST_F(ExtractTest, AnOutputThatCannotBeReplacedLeavesNoTemporaryFile) {
  ASSERT_NO_THROW(Extract(Options(Treebank(kToy))));
  const std::string old_settings = Output("settings.txt");
  const std::string old_grammar = Output("grammar.txt");
  fs::remove(dir_ / "model" / "words.arpa");
  fs::create_directories(dir_ / "model" / "words.arpa" / "inside");
  std::string message = "(no error)";
  try {
    Extract(Options(Treebank("(S (NP (NN it)) (VP (VBZ rains)))\n", "other.mrg")));
  } catch (const ExtractError& error) {
    message = error.what();
  }
  EXPECT_NE(message.find("cannot write " + (dir_ / "model" / "words.arpa").string()),
            std::string::npos)
      << message;
  EXPECT_NE(Output("grammar.txt"), old_grammar);    // the new one, written before
  EXPECT_EQ(Output("settings.txt"), old_settings);  // not reached: the old one
  for (const auto& entry : fs::directory_iterator(dir_ / "model")) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

// A run, done or refused, leaves the toolkit's subtree store empty: a caller that goes on
// does not carry the treebank's subtrees.
TEST_F(ExtractTest, TheSubtreeStoreIsFreedWhenARunEnds) {
  ASSERT_NO_THROW(Extract(Options(Treebank(kToy))));
  EXPECT_EQ(NumOfStoredSubtrees(), 0u);
  fs::remove(dir_ / "model" / "words.arpa");
  fs::create_directories(dir_ / "model" / "words.arpa" / "inside");  // refused at the end
  EXPECT_THROW(Extract(Options(Treebank(kToy))), ExtractError);
  EXPECT_EQ(NumOfStoredSubtrees(), 0u);
}

TEST_F(ExtractTest, FormsAreRecognisedFromTheFirstTree) {
  struct Case {
    const char* start;
    TreebankForm form;
  } cases[] = {
      {"( (S (NP (NN a))))", TreebankForm::kPenn},
      {"\n(TOP (S (NN a)))", TreebankForm::kPenn},
      {"(S,[(a_,[])]).", TreebankForm::kBracketed},
      {"2 (S,[(a_,[])]).", TreebankForm::kBracketed},
      {"tree(s,[tree(a_,[])]).", TreebankForm::kBracketed},
      {"S(1:a_)", TreebankForm::kCoded},
      {"2.5 S(1:a_)", TreebankForm::kCoded},
      {"-LRB-(1:-LRB-_)", TreebankForm::kCoded},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectForm(c.start), c.form) << c.start;
}

}  // namespace
}  // namespace vartok::training
