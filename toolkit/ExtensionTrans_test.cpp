/*
 * Exercises coordination marking and splitting, punctuation raising, and bracket and Z word
 * removal on small trees. Trees are built flat from child labels or read from bracketed text,
 * changed by one call, and then compared as text together with their counts and head positions.
 * Messages on standard error are part of the expected behaviour, so they are captured around the
 * calls and in many tests compared exactly. The tree number in them comes from the global
 * settings, which tests set themselves.
 */
#include "ExtensionTrans.h"

#include <gtest/gtest.h>

#include <string>

#include "LexicalizeGen.h"
#include "test_support.h"

namespace vartok::heads {
namespace {

// The settings are global and tests change them, so the state is reset on both sides of each test;
// otherwise a switch such as _REMOVE_DANGLING_ZLR could carry over into the next one.
class ExtensionTransTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

TEST_F(ExtensionTransTest, Coordinations) {
  struct Case {
    std::initializer_list<const char*> children;
    int result;
    int mark;
    int head;
  } cases[] = {
      {{"NP", "con", "NP"}, 3, 1, 3},
      {{"NP", "con", "NP", "con", "NP"}, 5, 1, 5},
      {{"NP", "NP"}, 0, 0, 0},             // no conjunction
      {{"NP", "NP", "NP"}, 0, 0, 0},       // no conjunction
      {{"NP", "con"}, 0, 0, 0},            // two children
      {{"NP", "con", "VP"}, 0, 0, 0},      // VP is neither
      {{"NP", "con", "NP-SBJ"}, 0, 0, 0},  // the label must be the node's exactly
      {{"con", "NP", "con", "NP"}, 4, 1, 4},
  };
  settings.Tnumber = 4;
  // The last row shows that a leading conjunction is allowed: con NP con NP has two conjuncts and
  // two conjunctions, and the head becomes its last NP at 4.
  for (const Case& c : cases) {
    RPtr node = test::FlatRTree("NP", c.children);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MarkCoordinate(node), c.result) << RTreeString(node);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(node->coord, c.mark) << RTreeString(node);
    EXPECT_EQ(node->head1, c.head) << RTreeString(node);
    // The head starts at 0 in these trees, so each marked case changes it and prints a message.
    // The "-1" after NP there is the coordination mark, not part of the name.
    if (c.mark) {
      EXPECT_EQ(messages,
                "Warning: (COORD) in tree 4  Head child number of NP-1 was 0 and has "
                "become " +
                    std::to_string(c.head) + "\n");
    }
  }
  // The children alone would pass as two conjuncts and a conjunction, so it is the name check that
  // gives 0 here, before any mark is set.
  RPtr marked = test::FlatRTree("NP-Z", {"NP-Z", "con", "NP-Z"});
  EXPECT_EQ(MarkCoordinate(marked), 0);  // "-Z" in the name
  EXPECT_EQ(marked->coord, 0);
}

TEST_F(ExtensionTransTest, CoordinationHeadByMark) {
  // The first child's category is NN, found again at 3 and 5, so the later place wins. The
  // trailing JJ makes six children, which keeps the head from being the last one.
  RPtr node = test::FlatRTree("NP", {"NN", "ZCM", "NN", "CC", "NN", "JJ"});
  node->coord = 2;  // conjuncts share the first child's category
  node->head1 = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Do_CoordinatedHeadChs(node), 5);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(CC_Base_COORDINATED(node), 0);  // the head is not the last child
  // Mark 1 looks for NP children instead, and there are none, so head 2 must survive in silence.
  node->coord = 1;
  node->head1 = 2;
  testing::internal::CaptureStderr();
  Do_CoordinatedHeadChs(node);  // no child of the node's category: unchanged
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(node->head1, 2);

  RPtr base = test::FlatRTree("NP", {"NN", "CC", "NN"});
  base->coord = 2;
  base->head1 = 3;
  EXPECT_EQ(CC_Base_COORDINATED(base), 1);
  EXPECT_EQ(COORDINATED_PHRASE(base), 1);
  EXPECT_EQ(COORD_EXTENSION(base), "");
  // The marks 2, 1 and 0 are written in turn; the last adds nothing, so the trace holds just the
  // two suffixes.
  test::TraceCapture trace;
  WriteCoord(base);
  base->coord = 1;
  WriteCoord(base);
  base->coord = 0;
  WriteCoord(base);
  EXPECT_EQ(trace.Text(), "-KOB-KO");
}

TEST_F(ExtensionTransTest, CoordinatedTailSplitOff) {
  settings.Tnumber = 9;
  // Starts 1 and 2 fail on DT and JJ, and the coordination from the third child on is one child
  // below the minimum of four.
  RPtr short_tail = test::FlatRTree("NP", {"DT", "JJ", "NP", "con", "NP"});
  MakeCoordinatedPart(short_tail);  // from the third child only 3 remain
  EXPECT_EQ(short_tail->child_count, 5);

  RPtr whole = test::FlatRTree("NP", {"NP", "con", "NP", "con", "NP"});
  MakeCoordinatedPart(whole);  // the whole list is the coordination
  EXPECT_EQ(whole->child_count, 5);

  // DT rules out the full list, so the split comes at position 2 with five children. Head 4 first
  // becomes 3 inside the part, then coordination moves it to 5, which is why the message speaks of
  // 3 and 5. That message precedes "ADDED COORD" because the head is chosen before the split is
  // reported.
  RPtr node = test::FlatRTree("NP", {"DT", "NP", "con", "NP", "con", "NP"});
  node->head1 = 4;
  node->level = 2;
  testing::internal::CaptureStderr();
  MakeCoordinatedPart(node);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: (COORD) in tree 9  Head child number of NP-1 was 3 and has become 5\n"
            "ADDED COORD: NP in tree number 9\n");
  EXPECT_EQ(RTreeString(node), "(NP (DT w_) (NP (NP w_) (con w_) (NP w_) (con w_) (NP w_)))");
  EXPECT_EQ(node->child_count, 2);
  EXPECT_EQ(node->head1, 2);
  EXPECT_EQ(node->level, 3);
  RPtr part = NthChild(node, 2);
  EXPECT_EQ(part->child_count, 5);
  EXPECT_EQ(part->coord, 1);
  EXPECT_EQ(part->head1, 5);
  EXPECT_EQ(part->level, 2);

  // Head 1 stands before the split at 2, so it keeps its number. The messages still appear and are
  // captured just to keep the test output quiet.
  RPtr head_before = test::FlatRTree("NP", {"DT", "NP", "con", "NP", "con", "NP"});
  head_before->head1 = 1;
  testing::internal::CaptureStderr();
  MakeCoordinatedPart(head_before);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(head_before->head1, 1);
}

TEST_F(ExtensionTransTest, FlatCoordinationsOfTags) {
  struct Case {
    std::initializer_list<const char*> tags;
    int result;
  } cases[] = {
      {{"NN", "CC", "NN"}, 1},
      {{"NN", "ZCM", "NN", "CC", "NN"}, 1},
      {{"NN", "NN"}, 0},              // no CC
      {{"CC", "NN"}, 0},              // a coordinator first
      {{"NN", "CC", "NN", "NN"}, 0},  // CC followed by two children
      {{"NN", "VB", "CC", "NN"}, 0},  // a tag unlike the first
      {{"NN", "FW", "CC", "NN"}, 0},  // FW that is no "etc_" and no comma
  };
  for (const Case& c : cases) {
    RPtr node = test::FlatRTree("NP", c.tags);
    EXPECT_EQ(CheckChildrenII(node->children, node->child_count), c.result) << RTreeString(node);
  }
  // With the full stop the word is not exactly "etc_", so the FW tag is treated as an ordinary
  // coordinator and fails for not containing "ZCM".
  EXPECT_EQ(CheckChildrenII(test::PennRTree("(NP (NN a) (ZCM ,) (NN b) (FW etc.))")->children, 4),
            0);
  // Here the closing "etc_" is enough without any "CC"; the next check puts it in the middle,
  // where it is refused.
  EXPECT_EQ(CheckChildrenII(test::PennRTree("(NP (NN a) (ZCM ,) (NN b) (FW etc))")->children, 4),
            1);
  EXPECT_EQ(CheckChildrenII(test::PennRTree("(NP (NN a) (FW etc) (NN b))")->children, 3), 0);
  // The third child is a phrase and not a POS tag, which ends the check with 0 even though a "CC"
  // is present.
  EXPECT_EQ(CheckChildrenII(test::PennRTree("(NP (NN a) (CC and) (NP (NN b)))")->children, 3), 0);
}

TEST_F(ExtensionTransTest, RaisingPunctuation) {
  // Each row gives a tree, its head before the call, and the tree, head and messages expected
  // after it. When both ends are raised, the message for the final mark comes first, because ends
  // are handled in the first pass. The row with a lone comma under VP stays unchanged, since
  // raising it would leave VP empty.
  struct Case {
    const char* penn;
    int head;
    const char* raised;
    int new_head;
    const char* messages;
  } cases[] = {
      {"(S (NP (NN he)) (VP (VBD left) (ZCM ,)))", 2,
       "(S (NP (NN he_)) (VP (VBD left_)) (ZCM ZCM_))", 2,
       "Warning: raising from VP final ZCM in tree num 3\n"},
      {"(S (NP (NN he) (ZCL ;)) (VP (VBD left)))", 2,  // after a constituent before the head
       "(S (NP (NN he_)) (ZCL ;_) (VP (VBD left_)))", 3,
       "Warning: raising from NP final ZCL in tree num 3\n"},
      {"(S (NP (ZCM ,) (NN he)) (VP (VBD left)))", 2,
       "(S (ZCM ZCM_) (NP (NN he_)) (VP (VBD left_)))", 3,
       "Warning: raising from NP start ZCM in tree num 3\n"},
      {"(S (NP (NN he)) (VP (ZCM ,) (VBD left)))", 2,  // before the head constituent itself
       "(S (NP (NN he_)) (ZCM ZCM_) (VP (VBD left_)))", 3,
       "Warning: raising from VP start ZCM in tree num 3\n"},
      {"(S (NP (NN he)) (VP (ZSCL x) (VBD left) (ZCM ,)))", 1,  // both ends
       "(S (NP (NN he_)) (ZSCL x_) (VP (VBD left_)) (ZCM ZCM_))", 1,
       "Warning: raising from VP final ZCM in tree num 3\n"
       "Warning: raising from VP start ZSCL in tree num 3\n"},
      {"(S (NP (NN he)) (VP (ZCM ,)))", 2, "(S (NP (NN he_)) (VP (ZCM ZCM_)))", 2, ""},
      {"(S (PRN (NN he) (ZCM ,)) (VP (VBD left)))", 2,  // a parenthetical keeps it
       "(S (PRN (NN he_) (ZCM ZCM_)) (VP (VBD left_)))", 2, ""},
      {"(PRN (NP (NN he) (ZCM ,)) (VP (VBD left)))", 2,
       "(PRN (NP (NN he_) (ZCM ZCM_)) (VP (VBD left_)))", 2, ""},
      {"(S (NP (NN he) (. .)) (VP (VBD left)))", 2,  // only commas and colons
       "(S (NP (NN he_) (. ._)) (VP (VBD left_)))", 2, ""},
  };
  settings.Tnumber = 3;
  for (const Case& c : cases) {
    RPtr root = test::PennRTree(c.penn);
    root->head1 = static_cast<int16_t>(c.head);
    testing::internal::CaptureStderr();
    RaisePunctHigh(root);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages) << c.penn;
    EXPECT_EQ(RTreeString(root), c.raised) << c.penn;
    EXPECT_EQ(root->head1, c.new_head) << c.penn;
    // child_count is kept apart from the list, so the cells are counted afresh to show that the
    // two still agree.
    int count = 0;
    for (PList cell = root->children; cell; cell = cell->next) ++count;
    EXPECT_EQ(root->child_count, count) << c.penn;
  }
}

TEST_F(ExtensionTransTest, RaisingFollowsTheChildHeads) {
  // Raising the final comma leaves VP with three children and head 2; raising the first one then
  // leaves two children and moves the head to 1, still on VBD.
  RPtr root = test::PennRTree("(S (VP (ZCM ,) (VBD left) (NP (NN x)) (ZCM ,)))");
  RPtr vp = NthChild(root, 1);
  vp->head1 = 2;
  testing::internal::CaptureStderr();
  RaisePunctHigh(root);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(vp->child_count, 2);
  EXPECT_EQ(vp->head1, 1);
  RPtr last = test::PennRTree("(S (NP (NN a) (ZCM ,)))");
  NthChild(last, 1)->head1 = 2;  // the comma was the head
  testing::internal::CaptureStderr();
  RaisePunctHigh(last);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(NthChild(last, 1)->head1, 1);
}

TEST_F(ExtensionTransTest, RaisingBottomUpReachesTheTop) {
  // One call moves a mark up by a single level. Going bottom-up, the comma passes from NP to VP
  // and then from VP to S, so one walk is enough.
  RPtr root = test::PennRTree("(S (VP (VBD left) (NP (NN x) (ZCM ,))))");
  testing::internal::CaptureStderr();
  MapOnRootsWP(root, RaisePunctHigh, 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(RTreeString(root), "(S (VP (VBD left_) (NP (NN x_))) (ZCM ZCM_))");
}

TEST_F(ExtensionTransTest, BracketPairsRemovedOnRequest) {
  const char* penn = "(S (ZLP a) (NP (NN he) (ZRP b)) (VP (VBD left)) (ZLRB c))";
  RPtr root = test::PennRTree(penn);
  root->head1 = 3;
  CorrectUnmatchedZL(root);  // off
  EXPECT_EQ(root->child_count, 4);

  settings._REMOVE_DANGLING_ZLR = 1;
  settings.Tnumber = 5;
  // The bracket under NP is its second child, so this head stays at 1, while the root's head drops
  // from 3 to 2 when its first child goes.
  NthChild(root, 2)->head1 = 1;
  testing::internal::CaptureStderr();
  CorrectUnmatchedZL(root);
  // The number printed is one below the setting, 4 for 5. The ZLRB tag has no ZRRB partner in this
  // tree, so no message names it and it stays.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: removing ZLP/ZRP/ZLRB/ZRRB from tree number 4       ZLP\n"
            "Warning: removing ZLP/ZRP/ZLRB/ZRRB from tree number 4       ZRP\n");
  EXPECT_EQ(RTreeString(root), "(S (NP (NN he_)) (VP (VBD left_)) (ZLRB c_))");
  EXPECT_EQ(root->child_count, 3);
  EXPECT_EQ(root->head1, 2);
  EXPECT_EQ(NthChild(root, 1)->child_count, 1);
}

TEST_F(ExtensionTransTest, ZWordsRemoved) {
  RPtr root = test::PennRTree("(NP (NN a) (ZLRB ZLCB) (NN b) (ZRRB ZRCB))");
  root->head1 = 3;
  // The pointer is taken before the removal and read after it, which works because only the list
  // cell is freed and not the node.
  RPtr bracket = NthChild(root, 2);
  settings.Tnumber = 2;
  testing::internal::CaptureStderr();
  // Removing position 2 moves head 3 to 2. The second bracket is then at 3, behind the head, and
  // its removal changes nothing there.
  RemoveZSymbols(root);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "REM: removing postag ZLRB with word ZLCB_ from tree number 2\n"
            "REM: removing postag ZRRB with word ZRCB_ from tree number 2\n");
  EXPECT_EQ(RTreeString(root), "(NP (NN a_) (NN b_))");
  EXPECT_EQ(root->child_count, 2);
  EXPECT_EQ(root->head1, 2);
  EXPECT_EQ(bracket->in_sentence, 0);

  // The removed child is the head itself, so the result is 0 and not the neighbour's position.
  RPtr headless = test::PennRTree("(NP (NN a) (ZLRB ZLCB))");
  headless->head1 = 2;
  testing::internal::CaptureStderr();
  RemoveZSymbols(headless);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(headless->head1, 0);
}

}  // namespace
}  // namespace vartok::heads
