// The generated text compiles and holds what the grammar said.  The build runs gramcomp
// on two grammars and this program includes both outputs side by side:
//   grammar 0: testdata/example.gram, the small example grammar;
//   grammar 1: testdata/subtrees.gram (-N 1), a grammar written from 14 numbered
//              subtrees in the subtree-grammar form, with code lists and "##"
//              probabilities; its codes file is TABLES_CODES_FILE1.
// The tests read the tables from inside the program, read the grammar text themselves
// and check every rule against the tables, the slots and the codes file, then run
// chplace on the codes file and check every child place.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CodesFile.h"
#include "GrammarTables.h"
// clang-format off
#include "grammar0.inc"
#include "grammar1.inc"
// clang-format on

namespace {

using vartok::ChildPlace;
using vartok::NodeRecord;

// gramcomp writes an empty list as NULL with a count of 0. A null list gives an empty vector
// whatever its count, so the count needs its own check where it matters.
std::vector<int> List(const RDomain* rules, RDomain count) {
  return rules ? std::vector<int>(rules, rules + count) : std::vector<int>();
}

using Ints = std::vector<int>;

TEST(GeneratedTables, TheExampleGrammarHasItsCodesRulesAndLists) {
  EXPECT_EQ(IVGrammarNumber, 0);  // the first grammar included defines it
  EXPECT_STREQ(CodeBINName0, ".CodesList.bin");
  EXPECT_STREQ(ChPlBINName0, ".ChildPlace.bin");
  ASSERT_EQ(IVNonTSize0, 3);
  EXPECT_STREQ(IVNTArray0[0].NT, "NP");
  EXPECT_STREQ(IVNTArray0[1].NT, "S");
  EXPECT_STREQ(IVNTArray0[2].NT, "VP");
  // The start symbol is the nonterminal that the text names first, given by its place in the
  // sorted array: S has code 1 although it is the start.
  EXPECT_EQ(IVStartNonterminal0, 1);
  ASSERT_EQ(IVTermsSize0, 1);
  EXPECT_STREQ(IVTermsArray0[0].Term, "john_");

  ASSERT_EQ(IVB0RSize, 1);
  // S -> NP VP becomes {1, 0, 2}. In the terminal rules below, rhs1 is a terminal code, so {0, 0,
  // -1} reads NP -> john_, and -1 marks the absent second symbol.
  EXPECT_EQ((Ints{IVB0Rules[0].lhs, IVB0Rules[0].rhs1, IVB0Rules[0].rhs2}), (Ints{1, 0, 2}));
  ASSERT_EQ(IVT0RSize, 2);
  EXPECT_EQ((Ints{IVT0Rules[0].lhs, IVT0Rules[0].rhs1, IVT0Rules[0].rhs2}), (Ints{0, 0, -1}));
  EXPECT_EQ((Ints{IVT0Rules[1].lhs, IVT0Rules[1].rhs1, IVT0Rules[1].rhs2}), (Ints{2, 0, -1}));
  EXPECT_EQ(IVU0RSize, 0);
  EXPECT_EQ(IVEps0RSize, 0);
  // A kind without rules is written as a null pointer instead of an array, so its size has to be
  // looked at before the pointer is used.
  EXPECT_EQ(IVU0Rules, nullptr);
  EXPECT_EQ(IVEps0Rules, nullptr);

  const NTStruct& np = IVNTArray0[0];
  EXPECT_EQ(List(np.TRules, np.TCount), Ints{0});
  EXPECT_EQ(List(IVNTArray0[2].TRules, IVNTArray0[2].TCount), Ints{1});
  EXPECT_EQ(List(IVNTArray0[1].BRules, IVNTArray0[1].BCount), Ints{0});
  EXPECT_EQ(np.URules, nullptr);
  EXPECT_EQ(np.UCount, 0);
  EXPECT_EQ(np.Prob, 0.0);
  EXPECT_EQ(List(IVTermsArray0[0].TRules, IVTermsArray0[0].TCount), (Ints{0, 1}));
  // The only binary rule has NP first and VP second. NP is therefore listed in the Rhs1 array and
  // not in Rhs2, and VP the other way round.
  EXPECT_EQ(List(IVRhs1Array0[0].BRules, IVRhs1Array0[0].BCount), Ints{0});
  EXPECT_EQ(List(IVRhs2Array0[2].BRules, IVRhs2Array0[2].BCount), Ints{0});
  EXPECT_EQ(IVRhs2Array0[0].BCount, 0);
  EXPECT_EQ(IVRhs1Array0[2].BCount, 0);

  EXPECT_EQ(IVCodesSize0, 0);
  // Rules without code lists still have a slot each, but it covers no records.
  for (int i = 0; i < IVT0RSize; ++i) {
    EXPECT_EQ(IVT_R_Apps0[i].RootsNum + IVT_R_Apps0[i].OthersNum, 0);
  }
  EXPECT_EQ(IVU_R_Apps0, nullptr);
  EXPECT_EQ(IVEps_R_Apps0, nullptr);
  EXPECT_EQ(IVTheProbOfSize0, 0);
  EXPECT_EQ(IVTheProbOf0, nullptr);
}

// ---- grammar 1 against its grammar text ------------------------------------------

// A rule of the grammar text and its code list.
struct TextRule {
  // The left side comes first, followed by none, one or two right-side symbols.
  std::vector<std::string> symbols;
  std::vector<NodeRecord> codes;
};

struct GrammarText {
  // Names stay in text order here, unlike the sorted generated arrays; the first nonterminal is
  // the start symbol.
  std::vector<std::string> nonterminals, terminals;
  std::vector<TextRule> rules;
  std::vector<double> probs;
};

// Reads the simple form the fixture is written in: tokens separated by blanks, with
// "[", "]", ",", ";" and "#" as tokens of their own.
GrammarText ReadGrammarText(const char* path) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text;
  // Blanks are put around the punctuation so that >> can split the text: "[0 1 0,7 1 2];" becomes
  // "[ 0 1 0 , 7 1 2 ] ;".
  for (char c : buffer.str()) {
    if (std::strchr("[],;#", c)) {
      text += ' ';
      text += c;
      text += ' ';
    } else {
      text += c;
    }
  }
  std::istringstream tokens(text);
  GrammarText g;
  // 0 reads nonterminals, 1 terminals and 2 rules. The first two ";" each move on a section; from
  // then on a ";" ends a rule.
  int section = 0;
  TextRule rule;
  std::vector<int> numbers;
  bool in_codes = false, after_hash = false;
  auto close_code = [&] {
    // Only a full triple makes a record. The numbers are cleared in either case, so an incomplete
    // group cannot spill into the next one.
    if (numbers.size() == 3) rule.codes.push_back(NodeRecord{numbers[0], numbers[1], numbers[2]});
    numbers.clear();
  };
  for (std::string t; tokens >> t;) {
    if (after_hash) {
      // "##" arrives as two "#" tokens, since each "#" is split off. Skipping them leaves the
      // numbers, whose order gives the subtree code.
      if (t != "#") g.probs.push_back(std::strtod(t.c_str(), nullptr));
    } else if (t == "#") {
      after_hash = true;
    } else if (t == ";") {
      if (section < 2) {
        ++section;
      } else {
        // Symbols and codes pile up in one rule until its ";", so several code lists on a rule are
        // joined. The reset keeps them out of the next rule.
        g.rules.push_back(rule);
        rule = TextRule{};
      }
    } else if (t == "[") {
      in_codes = true;
    } else if (t == "]") {
      close_code();
      in_codes = false;
    } else if (t == ",") {
      close_code();
    } else if (in_codes) {
      numbers.push_back(std::atoi(t.c_str()));
    } else if (section == 0) {
      g.nonterminals.push_back(t);
    } else if (section == 1) {
      g.terminals.push_back(t);
    } else {
      rule.symbols.push_back(t);
    }
  }
  return g;
}

// The code of a name by binary search with strcmp, as the parser finds it.
int CodeOf(const char* name, const NTStruct* array, int size) {
  // Both bounds are included, so a size of 0 starts with hi at -1 and returns -1 at once. The
  // array has to be in strcmp order, or a name it holds can be missed.
  int lo = 0, hi = size - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int order = std::strcmp(array[mid].NT, name);
    if (order == 0) return mid;
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// A plain scan, so the code it finds does not depend on the terminals being sorted.
int TermCodeOf(const char* word) {
  for (int i = 0; i < IVTermsSize1; ++i) {
    if (std::strcmp(IVTermsArray1[i].Term, word) == 0) return i;
  }
  return -1;
}

// The kind indices of this test: 0 T, 1 U, 2 B, 3 Eps, with their generated arrays.
struct KindTables {
  // The last two fields are pointers to members: nt.*(list) and nt.*(count) pick the rule list of
  // this kind out of an NTStruct, so one loop can check the four kinds in each nonterminal array.
  const char* name;
  const RuleStruct* rules;
  int size;
  const R_AppsPlace* slots;
  RDomain* NTStruct::*list;
  RDomain NTStruct::*count;
};
// The positions must agree with the numbers KindOf returns. They are not the kind numbers used
// inside gramcomp, where a terminal rule is 3 and an empty one 5.
const KindTables kKinds[4] = {
    {"T", IVT1Rules, IVT1RSize, IVT_R_Apps1, &NTStruct::TRules, &NTStruct::TCount},
    {"U", IVU1Rules, IVU1RSize, IVU_R_Apps1, &NTStruct::URules, &NTStruct::UCount},
    {"B", IVB1Rules, IVB1RSize, IVB_R_Apps1, &NTStruct::BRules, &NTStruct::BCount},
    {"Eps", IVEps1Rules, IVEps1RSize, IVEps_R_Apps1, &NTStruct::EpsRules, &NTStruct::EpsCount},
};

// The symbol count, left side included, decides the kind: one is an empty rule and three a binary
// one. With two, the right side is looked up among the terminals, so "NP john_" gives 0 and a
// nonterminal there gives 1.
int KindOf(const TextRule& rule, const GrammarText& g) {
  switch (rule.symbols.size()) {
    case 1:
      return 3;
    case 2:
      for (const std::string& t : g.terminals) {
        if (t == rule.symbols[1]) return 0;
      }
      return 1;
    default:
      return 2;
  }
}

// Where one rule of the text landed.
struct Placed {
  int kind;
  // Counted from 0 within the kind, so it indexes both the rule array and the slot array of that
  // kind.
  int num;
};

class SubtreeGrammar : public ::testing::Test {
 protected:
  // The grammar text and the records are loaded once and shared by the tests of this suite, which
  // only read them.
  static void SetUpTestSuite() {
    text_ = new GrammarText(ReadGrammarText(TABLES_SUBTREES_GRAMMAR));
    FILE* codes = std::fopen(TABLES_CODES_FILE1, "rb");
    ASSERT_NE(codes, nullptr) << TABLES_CODES_FILE1;
    records_ = new std::vector<NodeRecord>;
    vartok::ReadNodeRecords(codes, 0, IVCodesSize1, records_);
    std::fclose(codes);
  }
  static void TearDownTestSuite() {
    // Both pointers start as null, so deleting records_ has no effect when the codes file could
    // not be opened.
    delete text_;
    delete records_;
  }

  // The kind and number of every rule of the text, in text order.
  std::vector<Placed> Placements() {
    std::vector<Placed> placed;
    // gramcomp numbers a rule by how many of its kind came before it. Kinds B, T, T, B in the text
    // thus become B 0, T 0, T 1, B 1.
    int next[4] = {0, 0, 0, 0};
    for (const TextRule& rule : text_->rules) {
      int kind = KindOf(rule, *text_);
      placed.push_back(Placed{kind, next[kind]++});
    }
    return placed;
  }

  static GrammarText* text_;
  static std::vector<NodeRecord>* records_;
};

GrammarText* SubtreeGrammar::text_ = nullptr;
std::vector<NodeRecord>* SubtreeGrammar::records_ = nullptr;

TEST_F(SubtreeGrammar, SymbolsAreSortedForBinarySearch) {
  EXPECT_STREQ(CodeBINName1, ".CodesList.bin1");
  EXPECT_STREQ(ChPlBINName1, ".ChildPlace.bin1");
  ASSERT_EQ(IVNonTSize1, static_cast<int>(text_->nonterminals.size()));
  ASSERT_EQ(IVTermsSize1, static_cast<int>(text_->terminals.size()));
  for (int i = 0; i + 1 < IVNonTSize1; ++i) {
    // Strictly less, so a name entered twice fails as well as one out of order.
    EXPECT_LT(std::strcmp(IVNTArray1[i].NT, IVNTArray1[i + 1].NT), 0);
    // One nonterminal code indexes all three arrays, so the same name has to stand at the same
    // position in each.
    EXPECT_STREQ(IVRhs1Array1[i].NT, IVNTArray1[i].NT);
    EXPECT_STREQ(IVRhs2Array1[i].NT, IVNTArray1[i].NT);
  }
  for (int i = 0; i + 1 < IVTermsSize1; ++i) {
    EXPECT_LT(std::strcmp(IVTermsArray1[i].Term, IVTermsArray1[i + 1].Term), 0);
  }
  for (const std::string& name : text_->nonterminals) {
    EXPECT_GE(CodeOf(name.c_str(), IVNTArray1, IVNonTSize1), 0) << name;
  }
  EXPECT_EQ(IVStartNonterminal1, CodeOf(text_->nonterminals[0].c_str(), IVNTArray1, IVNonTSize1));
}

TEST_F(SubtreeGrammar, EveryRuleIsInItsArrayAndInExactlyItsLists) {
  std::vector<Placed> placed = Placements();
  // The lists that the rules imply, by (array, kind, symbol code).
  std::map<std::vector<int>, std::vector<int>> want;
  int count[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const TextRule& rule = text_->rules[i];
    const Placed& p = placed[i];
    ++count[p.kind];
    int lhs = CodeOf(rule.symbols[0].c_str(), IVNTArray1, IVNonTSize1);
    int rhs1 = -1, rhs2 = -1;
    // Terminals and nonterminals are numbered separately, so the kind decides in which array rhs1
    // is looked up.
    if (p.kind == 0) rhs1 = TermCodeOf(rule.symbols[1].c_str());
    if (p.kind == 1 || p.kind == 2) rhs1 = CodeOf(rule.symbols[1].c_str(), IVNTArray1, IVNonTSize1);
    if (p.kind == 2) rhs2 = CodeOf(rule.symbols[2].c_str(), IVNTArray1, IVNonTSize1);
    const RuleStruct& r = kKinds[p.kind].rules[p.num];
    EXPECT_EQ((Ints{r.lhs, r.rhs1, r.rhs2}), (Ints{lhs, rhs1, rhs2}))
        << kKinds[p.kind].name << " rule " << p.num;
    // The first number of the key is the role: 0 left side, 1 first right-side symbol, 2 second, 3
    // terminal. Binary rule 4 with codes {1, 0, 2} is entered under {0, 2, 1}, {1, 2, 0} and {2,
    // 2, 2}.
    want[{0, p.kind, lhs}].push_back(p.num);
    if (p.kind == 0) want[{3, 0, rhs1}].push_back(p.num);
    if (p.kind == 1 || p.kind == 2) want[{1, p.kind, rhs1}].push_back(p.num);
    if (p.kind == 2) want[{2, p.kind, rhs2}].push_back(p.num);
  }
  // The loop above looks only at rules that the text has; equal sizes show that the arrays hold no
  // others.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(kKinds[k].size, count[k]) << kKinds[k].name;

  const NTStruct* arrays[3] = {IVNTArray1, IVRhs1Array1, IVRhs2Array1};
  for (int a = 0; a < 3; ++a) {
    for (int code = 0; code < IVNonTSize1; ++code) {
      for (int k = 0; k < 4; ++k) {
        const NTStruct& nt = arrays[a][code];
        Ints got = List(nt.*(kKinds[k].list), nt.*(kKinds[k].count));
        // For a key that was never entered, the map gives an empty vector, so a symbol without
        // rules in a role must have an empty list. Order counts too: rule numbers have to stand in
        // input order.
        EXPECT_EQ(got, (want[{a, k, code}]))
            << "array " << a << " " << nt.NT << " " << kKinds[k].name;
      }
    }
  }
  for (int code = 0; code < IVTermsSize1; ++code) {
    const TermStruct& t = IVTermsArray1[code];
    EXPECT_EQ(List(t.TRules, t.TCount), (want[{3, 0, code}])) << t.Term;
  }
}

TEST_F(SubtreeGrammar, SlotsGiveBackExactlyTheCodesOfEachRule) {
  std::vector<Placed> placed = Placements();
  ASSERT_EQ(static_cast<int>(records_->size()), IVCodesSize1);
  // The byte offset where the next rule's records should begin. A slot with 2 roots and 3 others
  // moves it on by 12 * 5 = 60, so a gap or an overlap between rules shows at the next slot,
  // whatever kinds the rules have.
  int64_t next_place = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const TextRule& rule = text_->rules[i];
    const R_AppsPlace& slot = kKinds[placed[i].kind].slots[placed[i].num];
    SCOPED_TRACE(rule.symbols[0] + " rule " + std::to_string(i));
    // The rules' records follow each other in text order.
    EXPECT_EQ(slot.Place, next_place);
    next_place += 12 * (slot.RootsNum + slot.OthersNum);

    std::vector<NodeRecord> want_roots, want_others;
    // Records with own code 1 are roots and come first in a slot. Each group is sorted by itself,
    // so a root stays ahead of the others even when its subtree code is larger.
    for (const NodeRecord& r : rule.codes) (r.own == 1 ? want_roots : want_others).push_back(r);
    auto by_code = [](const NodeRecord& a, const NodeRecord& b) {
      return vartok::CompareNodeCodes(a, b) < 0;
    };
    std::sort(want_roots.begin(), want_roots.end(), by_code);
    std::sort(want_others.begin(), want_others.end(), by_code);
    // The counts must hold before the loop below, which takes as many records from the file as the
    // text calls for.
    ASSERT_EQ(slot.RootsNum, static_cast<int>(want_roots.size()));
    ASSERT_EQ(slot.OthersNum, static_cast<int>(want_others.size()));
    std::vector<NodeRecord> want = want_roots;
    want.insert(want.end(), want_others.begin(), want_others.end());
    for (std::size_t j = 0; j < want.size(); ++j) {
      // Place is in bytes, so Place 24 starts at record 2. The file's records are compared as they
      // stand, unsorted by the test, so their order is checked too.
      const NodeRecord& got = (*records_)[slot.Place / 12 + j];
      EXPECT_EQ((Ints{got.subtree, got.own, got.open}),
                (Ints{want[j].subtree, want[j].own, want[j].open}))
          << "record " << j;
    }
  }
  // The slots together must cover the codes file to its last record.
  EXPECT_EQ(next_place, 12 * IVCodesSize1);
}

TEST_F(SubtreeGrammar, ProbabilitiesFollowTheSubtreeCodes) {
  ASSERT_EQ(IVTheProbOfSize1, static_cast<int>(text_->probs.size()));
  for (int i = 0; i < IVTheProbOfSize1; ++i) EXPECT_EQ(IVTheProbOf1[i], text_->probs[i]) << i;
  // This value is fixed here and does not come from the test's own reading of the text, so it also
  // catches a mistake made alike on both sides. Comparing bits is stricter than ==, which takes
  // 0.0 and -0.0 as equal.
  EXPECT_EQ(std::bit_cast<uint64_t>(IVTheProbOf1[12]), UINT64_C(0x8010000000000000));
  // A record's subtree code is used as an index into the probabilities, so it has to stay below
  // their number.
  for (const NodeRecord& r : *records_) EXPECT_LT(r.subtree, IVTheProbOfSize1);
}

TEST_F(SubtreeGrammar, ChplaceLinksEveryRecordToItsChildrensRecords) {
  // chplace uses fixed file names in its working directory, so it gets a directory of its own.
  // mkdtemp writes the final name over the X's, which needs a writable array, not a pointer to a
  // literal.
  char dir[] = "/tmp/gramcomp_tables_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string codes_copy = std::string(dir) + "/.CodesList.bin1";
  {
    // The streams close at the end of this block, which flushes the copy before chplace opens it.
    std::ifstream from(TABLES_CODES_FILE1, std::ios::binary);
    std::ofstream to(codes_copy, std::ios::binary);
    to << from.rdbuf();
  }
  // The single quotes keep a path with blanks in one piece, and && keeps chplace from running
  // elsewhere if the cd fails.
  const std::string command =
      std::string("cd '") + dir + "' && '" + TABLES_CHPLACE + "' -N 1 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  FILE* file = std::fopen((std::string(dir) + "/.ChildPlace.bin1").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::vector<ChildPlace> places;
  ASSERT_TRUE(vartok::ReadChildPlaces(file, 0, IVCodesSize1, &places));
  std::fclose(file);
  // rmdir removes only an empty directory, so both files have to go first.
  std::remove(codes_copy.c_str());
  std::remove((std::string(dir) + "/.ChildPlace.bin1").c_str());
  rmdir(dir);

  // The rule (kind index, left side, first and second right-side code) of every record.
  std::vector<Placed> placed = Placements();
  // Leads from a record's index back to the rule it was written for: a slot with Place 24 and
  // three records in all fills entries 2, 3 and 4.
  std::vector<const RuleStruct*> rule_of(records_->size());
  for (const Placed& p : placed) {
    const R_AppsPlace& slot = kKinds[p.kind].slots[p.num];
    for (int j = 0; j < slot.RootsNum + slot.OthersNum; ++j) {
      rule_of[slot.Place / 12 + j] = &kKinds[p.kind].rules[p.num];
    }
  }

  const std::vector<NodeRecord>& records = *records_;
  int links = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const NodeRecord& r = records[i];
    // The expected offsets come from a plain scan in file order, independent of chplace's own
    // search. Stopping at the first match follows the rule that the earliest of several equal
    // records is the one found.
    int32_t want[2] = {-1, -1};
    for (int side = 1; side <= 2; ++side) {
      bool searched = r.open == 0 || (r.open == 2 && side == 1) || (r.open == 1 && side == 2);
      for (std::size_t j = 0; searched && j < records.size(); ++j) {
        // Side 1 looks for own code 2k and side 2 for 2k + 1: a record with own code 3 looks for 6
        // and 7. A match at index 5 gives the offset 60.
        if (records[j].subtree == r.subtree && records[j].own == 2 * r.own + side - 1) {
          want[side - 1] = static_cast<int32_t>(12 * j);
          break;
        }
      }
    }
    EXPECT_EQ(places[i].left, want[0]) << "record " << i;
    EXPECT_EQ(places[i].right, want[1]) << "record " << i;
    // A child's record belongs to a rule whose left side is that child's symbol.
    if (places[i].left >= 0) {
      EXPECT_EQ(rule_of[places[i].left / 12]->lhs, rule_of[i]->rhs1) << "record " << i;
      ++links;
    }
    if (places[i].right >= 0) {
      // Only binary rules have a second symbol. For the others rhs2 is -1, which is no
      // nonterminal's code, so a right link from such a record fails here.
      EXPECT_EQ(rule_of[places[i].right / 12]->lhs, rule_of[i]->rhs2) << "record " << i;
      ++links;
    }
  }
  // Without a lower bound, the symbol checks above could pass because there were hardly any links
  // to look at.
  EXPECT_GE(links, 20);
}

}  // namespace
