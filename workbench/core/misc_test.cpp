/*
 * Exercises the tree walks, label matching, text and allocation helpers, and the calls that end
 * the process on failure. Tests that need a tree use a fixture that reads one sentence before each
 * of them; the others call the helpers directly or loop over a table of cases. Visited nodes are
 * collected and compared as one string of tags, so a wrong order shows as readable text.
 */
#include "core/misc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/showtrees.h"
#include "core/state.h"
#include "core/testing/core_test.h"

namespace arbora {
namespace {

class MiscTest : public CoreTest {
 protected:
  // S with daughters NP (DET, N) and VP (V), then ".": every walk has sisters and
  // depth to get wrong.
  void SetUp() override { read_text("((S (NP DET/the N/man) (VP V/walks) ./.))"); }
  // Looked up on each call, so it still holds after a test reads another tree.
  Node* root() { return state.forest[0].root; }
  Node* np() { return root()->first_dtr; }
};

// Each node needs a tag, since appending a null pointer to a std::string is undefined.
std::string tags(const std::vector<Node*>& nodes) {
  std::string out;
  for (Node* n : nodes) out += std::string(out.empty() ? "" : " ") + n->syn_tag;
  return out;
}

TEST_F(MiscTest, DoWithVisitsEachNodeAfterItsDescendantsAndFollowingSisters) {
  std::vector<Node*> seen;
  auto visit = [&](Node* n) {
    seen.push_back(n);
    // Only the root gives 7, so that result must come from its visit, the last one.
    return n == root() ? 7 : 0;
  };
  EXPECT_EQ(do_with(root(), visit), 7);
  // Each node's daughters go first, then its next sister, then the node: DET waits for N, and NP
  // waits for DET, then for VP, which itself waits for V and ".".
  EXPECT_EQ(tags(seen), "N DET V . VP NP S");

  // From a node with sisters: the sisters and their subtrees too, the node last.
  seen.clear();
  do_with(np(), visit);
  EXPECT_EQ(tags(seen), "N DET V . VP NP");
}

TEST_F(MiscTest, DoWithSistersGoesLastSisterFirstWithoutDescending) {
  std::vector<Node*> seen;
  // Returning 1 does not stop the walk: all three nodes are still seen.
  do_with_sisters(np(), [&](Node* n) {
    seen.push_back(n);
    return 1;
  });
  EXPECT_EQ(tags(seen), ". VP NP");
}

TEST_F(MiscTest, DoWithOnAVeryWideTreeDoesNotRecursePerSister) {
  Node* wide = new_node();
  // Points at the link to fill next, first first_dtr and then each next_sister, so appending never
  // rescans the list.
  Node** next = &wide->first_dtr;
  for (int i = 0; i < 200000; ++i) {
    *next = new_node();
    (*next)->parent = wide;
    next = &(*next)->next_sister;
  }
  int count = 0;
  do_with(wide, [&](Node*) { return ++count; });
  // The 200000 daughters plus their parent.
  EXPECT_EQ(count, 200001);
  free_tree(wide);
}

TEST_F(MiscTest, DaughterNumbers) {
  Node* vp = np()->next_sister;
  Node* v = vp->first_dtr;
  // Daughters count from 1, so 0 marks a node without a parent. nr_of_sisters includes the node
  // itself: VP gets 3, not 2.
  EXPECT_EQ(dtr_nr(root()), 0);
  EXPECT_EQ(nr_of_sisters(root()), 0);
  EXPECT_EQ(dtr_nr(vp), 2);
  EXPECT_EQ(nr_of_sisters(vp), 3);
  EXPECT_EQ(dtr_nr(v), 1);  // an only daughter
  EXPECT_EQ(nr_of_sisters(v), 1);
}

// A partial key may sit anywhere in the label, while a complete key is compared by address, not by
// characters.
TEST(Match, Cases) {
  static const char label[] = "np(x)";  // a string of its own, not a merged literal
  struct Case {
    const char* key;
    const char* label;
    bool complete;
    bool expected;
  } cases[] = {
      {nullptr, nullptr, false, true}, {nullptr, nullptr, true, true},
      {"np", nullptr, false, false},   {"np", nullptr, true, false},
      {"np", label, false, true},      {"(x)", label, false, true},
      {"", label, false, true},        {"np(x)y", label, false, false},
      {"xp", label, false, false},     {label, label, true, true},
      {"np(x)", label, true, false},  // equal text but not the same string
  };
  for (const Case& c : cases)
    EXPECT_EQ(match(c.key, c.label, c.complete), c.expected)
        << "key " << (c.key ? c.key : "null") << " label " << (c.label ? c.label : "null")
        << (c.complete ? " complete" : " partial");
}

TEST_F(MiscTest, IsInTreeSearchesInPreOrderAndResumesAfterTheStart) {
  read_text("((S (NP|a DET/the N|a/man) (VP|a V|b/walks) ./.))");
  // The keys apply to the category, the tag after the bar and the word, in that order; a null key
  // leaves its part unchecked.
  const char* any_a[3] = {nullptr, "a", nullptr};
  Node* start = nullptr;
  std::vector<Node*> hits;
  // The start must move to each hit, or the same call would find NP forever.
  for (Node* hit; (hit = is_in_tree(any_a, root(), &start, false));) {
    hits.push_back(hit);
    start = hit;
  }
  EXPECT_EQ(tags(hits), "NP N VP");
  EXPECT_EQ(start, nullptr) << "the search passed the last hit, so the start is cleared";

  // Started from the last node in pre-order, nothing is found.
  Node* last = root()->first_dtr->next_sister->next_sister;
  start = last;
  const char* any[3] = {"", nullptr, nullptr};
  EXPECT_EQ(is_in_tree(any, root(), &start, false), nullptr);
  EXPECT_EQ(start, nullptr);

  // All three keys must match; complete keys compare the table's strings.
  const char* keys[3] = {"N", "a", "man"};
  start = nullptr;
  // As a partial key "N" also fits NP, which carries "a" too; only "man" singles out this node.
  EXPECT_EQ(is_in_tree(keys, root(), &start, false), np()->first_dtr->next_sister);
  const char* copies[3] = {"N", nullptr, nullptr};
  EXPECT_EQ(is_in_tree(copies, root(), &start, true), nullptr);
  const char* table_strings[3] = {np()->first_dtr->next_sister->syn_tag, nullptr, nullptr};
  EXPECT_EQ(is_in_tree(table_strings, root(), &start, true), np()->first_dtr->next_sister);
}

// Matches are taken left to right without overlap: in "aaaa" they lie at 0 and 2, giving "bb". A
// null replacement deletes.
TEST(SubStringReplace, Cases) {
  struct Case {
    const char* text;
    const char* old_text;
    const char* new_text;
    const char* expected;
  } cases[] = {
      {"a_b_c", "_", nullptr, "abc"},
      {"a_b_c", "_", "--", "a--b--c"},
      {"aaaa", "aa", "b", "bb"},
      {"xyz", "q", "r", "xyz"},
      {"", "a", "b", ""},
      {"x", "x", "", ""},
      {"and(x,x)", "x", "y", "and(y,y)"},
      {"abc", "", "z", "abc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sub_string_replace(c.text, c.old_text, c.new_text), c.expected)
        << c.text << " / " << c.old_text;
}

// The whole string must be one mark, so ".." fails.
TEST(Punctuation, Cases) {
  EXPECT_TRUE(punctuation("."));
  EXPECT_TRUE(punctuation("!"));
  EXPECT_TRUE(punctuation("?"));
  for (const char* no : {"..", ".!", "", ",", "a"}) EXPECT_FALSE(punctuation(no)) << no;
  EXPECT_FALSE(punctuation(nullptr));
}

TEST(Allocation, StringsAndArrays) {
  char* s = newstring("abc");
  EXPECT_STREQ(s, "abc");
  // The result must replace the old pointer, as the block may move when it grows.
  s = renewstring(s, "a longer text");
  EXPECT_STREQ(s, "a longer text");
  std::free(s);
  auto* zeros = static_cast<int*>(newarray(4, sizeof(int)));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(zeros[i], 0);
  std::free(zeros);
}

TEST(ErrorDeathTest, WritesTheMessageAndExitsWithStatusOne) {
  // The death test runs the call in a child process, so the exit does not end the test run.
  EXPECT_EXIT(error("Unexpected end of file"), ::testing::ExitedWithCode(1),
              "^\nerror: Unexpected end of file\n$");
}

TEST(OpenFileDeathTest, RefusesADirectoryAndAMissingFile) {
  std::string dir = std::filesystem::temp_directory_path().string();
  // On Linux fopen can open a directory for reading, so this refusal needs its own check.
  EXPECT_EXIT(openfile(dir.c_str(), "r"), ::testing::ExitedWithCode(1),
              "^\nCannot open " + dir + "; is a directory$");
  EXPECT_EXIT(openfile("/nonexistent/graphs", "r"), ::testing::ExitedWithCode(1),
              "^/nonexistent/graphs: No such file or directory\n$");
}

}  // namespace
}  // namespace arbora
