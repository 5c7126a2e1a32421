// The Penn-style reader of the scorer: trees as words, tags and bracket spans, and the
// messages for malformed input.
#include "PennTrees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vartok::eval {
namespace {

// A tree as text: "line L: word/TAG ... | LABEL[b,e) ..." (brackets in closing order).
std::string Show(const PennTree& tree) {
  // A bare word shows as "New/" with nothing after the slash, and an unlabelled bracket as a span
  // alone, "[0,2)".
  std::string text = "line " + std::to_string(tree.line) + ":";
  for (const PennWord& w : tree.words) text += " " + w.text + "/" + w.tag;
  text += " |";
  for (const PennBracket& b : tree.brackets) {
    text += " " + b.label + "[" + std::to_string(b.begin) + "," + std::to_string(b.end) + ")";
  }
  return text;
}

// One PennTree serves for all calls, so words or brackets left over from the tree before would
// show up in the next string.
std::vector<std::string> ReadAll(const std::string& text) {
  PennReader reader(text, "t.mrg");
  std::vector<std::string> trees;
  PennTree tree;
  while (reader.Next(&tree)) {
    // The tree is not in the list yet, hence the + 1: the first tree has number 1 while the list
    // is empty.
    EXPECT_EQ(tree.number, trees.size() + 1);
    trees.push_back(Show(tree));
  }
  EXPECT_EQ(reader.trees_read(), trees.size());
  return trees;
}

TEST(PennReader, Trees) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> trees;
  };
  const Case cases[] = {
      {"one tree per line",
       "(TOP (S (NP (DT The) (NN man)) (VP (VBD left))))\n(TOP (NN Yes))\n",
       {"line 1: The/DT man/NN left/VBD | NP[0,2) VP[2,3) S[0,3) TOP[0,3)",
        "line 2: Yes/NN | TOP[0,1)"}},
      {"several trees on a line, none at the end",
       "(A (B x))(A (B y)) \n\n",
       {"line 1: x/B | A[0,1)", "line 1: y/B | A[0,1)"}},
      {"a tree over several lines, blank lines and tabs",
       "\n\n( (S\n\t(NP-SBJ (PRP It))\r\n   (VP (VBZ is))) )\n(X (Y z))",
       {"line 3: It/PRP is/VBZ | NP-SBJ[0,1) VP[1,2) S[0,2) [0,2)", "line 6: z/Y | X[0,1)"}},
      {"labels and words kept as written",
       "(TOP (S (CD 1,000) (: ;) (, ,) (-LRB- -LRB-) (NP-SBJ=2 (NNP A:B))))",
       {"line 1: 1,000/CD ;/: ,/, -LRB-/-LRB- A:B/NNP | NP-SBJ=2[4,5) S[0,5) TOP[0,5)"}},
      {"a unary chain: every bracket over the same word",
       "(TOP (S (VP (VB Go))))",
       {"line 1: Go/VB | VP[0,1) S[0,1) TOP[0,1)"}},
      {"a bracket over two words is no preterminal; bare words have no tag",
       "(NP (NNP New York) a (DT the))",
       {"line 1: New/ York/ a/ the/DT | NNP[0,2) NP[0,4)"}},
      {"a bracket without children has an empty span",
       "(S (NP) (VP (VBD left)) (-NONE- *))",
       {"line 1: left/VBD */-NONE- | NP[0,0) VP[0,1) S[0,2)"}},
      {"nested unlabelled outer pairs", "(( (S (X a)) ))", {"line 1: a/X | S[0,1) [0,1) [0,1)"}},
      {"an empty text", "", {}},
      {"only white space", " \n\t\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.text), c.trees) << c.what;
  }
}

TEST(PennReader, NoLimitOnChildrenOrDepth) {
  // A flat tree of 500 words (the parser's fallback for a long sentence) and a chain of
  // 100,000 brackets: read without recursion.
  std::string flat = "(TOP (X";
  for (int k = 0; k < 500; ++k) flat += " (NN w" + std::to_string(k) + ")";
  flat += "))";
  // The reader holds only a view of the string, so the string must stay alive and unchanged while
  // trees are read from it.
  PennReader reader(flat, "flat");
  PennTree tree;
  ASSERT_TRUE(reader.Next(&tree));
  ASSERT_EQ(tree.words.size(), 500u);
  EXPECT_EQ(tree.words[499].text, "w499");
  // The 500 NN brackets are preterminals and become tags, which leaves X and TOP. X closes first
  // and so is brackets[0].
  ASSERT_EQ(tree.brackets.size(), 2u);
  EXPECT_EQ(tree.brackets[0].end, 500u);

  constexpr int kDepth = 100000;
  std::string deep;
  for (int k = 0; k < kDepth; ++k) deep += "(A ";
  // The innermost bracket becomes the tag of x, so the count expected below is exactly kDepth,
  // without one more for B.
  deep += "(B x)";
  deep += std::string(kDepth, ')');
  PennReader deep_reader(deep, "deep");
  ASSERT_TRUE(deep_reader.Next(&tree));
  EXPECT_EQ(tree.brackets.size(), static_cast<std::size_t>(kDepth));
  // The end of the text right after the tree shows that the closing brackets balanced: one too
  // many would throw here.
  EXPECT_FALSE(deep_reader.Next(&tree));
}

TEST(PennReader, Errors) {
  struct Case {
    const char* what;
    std::string text;
    int good_trees;  // trees read before the error
    std::string message;
  };
  const Case cases[] = {
      {"a closing bracket first", ")", 0, "t.mrg, line 1: \")\" without a matching \"(\""},
      {"one closing bracket too many", "(S (X a)))\n", 1,
       "t.mrg, line 1: \")\" without a matching \"(\""},
      {"a word outside a tree", "(S (X a))\n\nword (S (X b))", 1,
       "t.mrg, line 3: text outside a tree: \"word\""},
      {"a long text outside a tree is cut", std::string(50, 'w'), 0,
       "t.mrg, line 1: text outside a tree: \"" + std::string(40, 'w') + "...\""},
      {"a tree not closed at the end", "(S (X a))\n(S (NP (X b)\n(VP (Y c)\n", 1,
       "t.mrg, line 4: the tree begun on line 2 is not closed at the end of the file "
       "(3 \")\" missing)"},
      {"an unlabelled bracket inside a labelled one", "(S\n ( (X a)))", 0,
       "t.mrg, line 2: a bracket without a label inside a labelled bracket"},
      {"an empty pair inside a tree", "(S (X a) ())", 0,
       "t.mrg, line 1: a bracket without a label inside a labelled bracket"},
  };
  for (const Case& c : cases) {
    PennReader reader(c.text, "t.mrg");
    PennTree tree;
    int good = 0;
    try {
      while (reader.Next(&tree)) ++good;
      // Reached only when Next() came to the end of the text without throwing, which is a failure
      // for each of these cases.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const PennSyntaxError& e) {
      // The message is a std::string, so this compares the characters and not the pointers.
      EXPECT_EQ(e.what(), c.message) << c.what;
      // Only trees returned whole are counted: in "(S (X a)))" the tree ends at its own last
      // bracket, and the extra one fails in the next call.
      EXPECT_EQ(good, c.good_trees) << c.what;
    }
  }
}

}  // namespace
}  // namespace vartok::eval
