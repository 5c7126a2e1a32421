/*
 * Checks how Penn trees gain heads, head words and head paths, and how they are then rewritten
 * into binary chains whose names carry conditioning context. The tree tests build nodes from a
 * bracket string and compare fields or the printed tree; helpers are checked on hand-made nodes.
 * Options and corpus number are globals that shape the names, so a test sets them before the call
 * that reads them. Preparation must precede the chain rewrite, which needs head numbers and head
 * words in the nodes.
 */
#include "LexicalizeGen.h"

#include <gtest/gtest.h>

#include <string>

#include "CorpusSpecific.h"
#include "HeadRecognition.h"
#include "UnknownWords.h"
#include "test_support.h"

namespace vartok::heads {
namespace {

// The options and corpus numbers outlive a test, so the reset runs on both sides: an option left
// on would change the names the next test expects.
class LexicalizeGenTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetToolkitState(); }
  void TearDown() override { test::ResetToolkitState(); }
};

// A Penn tree with its heads (FindHead, and CorrectHeadFor for the default treebank),
// lexicalized, with head paths and headed names.
RPtr Prepare(const std::string& penn) {
  RPtr root = test::PennRTree(penn);
  MapOnRootsWP(
      root,
      [](RPtr node) {
        FindHead(node);
        if (Which_Corpus == 0 && node->child_count > 1) CorrectHeadFor(node);
      },
      0);
  // Head numbers must be settled here, because a phrase takes its head word from the child that
  // head1 names.
  LexicalizeTree(root);
  PassPathToAll(root);
  GenPosTagsFirst(root);
  return root;
}

std::string Binarized(const std::string& penn) {
  RPtr root = Prepare(penn);
  // Switched on after Prepare; the other options keep what the caller set, so a case with empty
  // settings still gives chains.
  settings.TranformToMarkov = 1;
  Transform2HeadTree(root);
  TestTransformation(root);
  return RTreeString(root);
}

TEST_F(LexicalizeGenTest, PosTagLearnsItsWord) {
  RPtr root = Prepare("(NP (DT the) (NN john))");
  RPtr tag = NthChild(root, 2);
  EXPECT_EQ(tag->head_word, "xxxjohn_");
  EXPECT_EQ(tag->head_tag, "NN");
  EXPECT_EQ(tag->head_pos_text, "NN");
  EXPECT_EQ(tag->path, "NN");
  EXPECT_EQ(tag->word_number, 2);
  EXPECT_EQ(tag->span_start, 2);
  EXPECT_EQ(tag->span_end, 2);
  EXPECT_EQ(root->span_start, 1);
  EXPECT_EQ(root->span_end, 2);
  EXPECT_EQ(root->head_word, "xxxjohn_");
  EXPECT_EQ(root->head_cell, NthCell(root, 2));
}

TEST_F(LexicalizeGenTest, HeadPaths) {
  // Phrase labels are lower-cased, the tag is kept as it is, and ^ joins them.
  RPtr vp = Prepare("(VP (VBD ate) (NP (NN fish)))");
  EXPECT_EQ(vp->path, "vp^VBD");
  RPtr nested = Prepare("(VP (VP (VBD ate)) (NP (NN fish)))");
  EXPECT_EQ(nested->path, "vp^VBD");  // the same label adds no element
  // PassPathToAll gives the maximal projection's path to its head chain.
  RPtr s = Prepare("(S (NP (NN he)) (VP (VBD ate) (NP (NN fish))))");
  EXPECT_EQ(s->path, "s^vp^VBD");
  EXPECT_EQ(NthChild(s, 2)->path, "s^vp^VBD");
  EXPECT_EQ(NthChild(s, 2)->on_head_path, 1);
  EXPECT_EQ(NthChild(NthChild(s, 2), 1)->path, "VBD");  // a POS tag keeps its own
  EXPECT_EQ(NthChild(s, 1)->path, "np^NN");
  EXPECT_EQ(NthChild(s, 1)->on_head_path, 0);
  EXPECT_EQ(s->inherited2, 1);
  EXPECT_EQ(NthChild(s, 2)->inherited2, 1);
}

// VP over VBD NP PP (heads: VBD; NP and PP their first child) under the Markov settings.
TEST_F(LexicalizeGenTest, MarkovChainsOfVpOverVbdNpPp) {
  const std::string vp = "(VP (VBD ate) (NP (NN fish)) (PP (IN with) (NP (NN forks))))";
  // R@ marks a right-hand link, LL names the sister before the modifier, X introduces the sister
  // before that, and o names the head child. At first order NP follows VBD and gets LLvbd, PP
  // follows NP and gets LLnp. At second order NP has only one earlier sister, so xnm fills the
  // second place, while PP gets LLnpXvbd.
  struct Case {
    const char* what;
    LexicalizeSettings set;
    // Two-step chains give each modifier two links: VP-LLvbd-R@ holds only VP-R@, which holds the
    // NP and the next link. With the head path on, phrases gain --% and the last path element, as
    // in NP--%NN.
    const char* tree;
  } cases[] = {
      {"no conditions",
       {},
       "(VP (VBD ate_) (VP-R@ (NP (NN fish_)) (VP-R@ (PP (IN with_) (PP-R@ (NP (NN forks_)))))))"},
      {"first order",
       {.TranformToMarkov = 1, ._MarkovConds = 1},
       "(VP (VBD ate_) (VP-LLvbd-R@ (NP (NN fish_)) (VP-LLnp-R@ (PP (IN with_) "
       "(PP-LLin-R@ (NP (NN forks_)))))))"},
      {"second order",
       {.TranformToMarkov = 1, ._MarkovConds = 1, ._SKND_MARKOV = 1},
       "(VP (VBD ate_) (VP-LLvbdXxnm-R@ (NP (NN fish_)) (VP-LLnpXvbd-R@ (PP (IN with_) "
       "(PP-LLinXxnm-R@ (NP (NN forks_)))))))"},
      {"adjacency",
       {.TranformToMarkov = 1, ._MarkovConds = 1, ._ZLengthALA_Collins = 1},
       "(VP (VBD ate_) (VP-LLvbd-1-R@ (NP (NN fish_)) (VP-LLnp-0-R@ (PP (IN with_) "
       "(PP-LLin-1-R@ (NP (NN forks_)))))))"},
      {"head sister",
       {.TranformToMarkov = 1, ._COND_MOD_ON_HDSIS = 1},
       "(VP (VBD ate_) (VPovbd-R@ (NP (NN fish_)) (VPovbd-R@ (PP (IN with_) "
       "(PPoin-R@ (NP (NN forks_)))))))"},
      {"two steps",
       {.TranformToMarkov = 1, ._MarkovConds = 1, ._TWO_STEP_MARKOV = 1},
       "(VP (VBD ate_) (VP-LLvbd-R@ (VP-R@ (NP (NN fish_)) (VP-LLnp-R@ (VP-R@ (PP (IN with_) "
       "(PP-LLin-R@ (PP-R@ (NP (NN forks_))))))))))"},
      {"head path",
       {.TranformToMarkov = 1, ._MarkovConds = 1, ._LEN_SUFF_PATH = 1},
       "(VP--%VBD (VBD ate_) (VP--%VBD-LLvbd-R@ (NP--%NN (NN fish_)) (VP--%VBD-LLnp-R@ "
       "(PP--%IN (IN with_) (PP--%IN-LLin-R@ (NP--%NN (NN forks_)))))))"},
  };
  for (const Case& c : cases) {
    // The whole struct is replaced, so fields a case leaves out return to their defaults and no
    // option carries over from the case before.
    settings = c.set;
    EXPECT_EQ(Binarized(vp), c.tree) << c.what;
    FreeRPtrs();
  }
  // The first order case node by node.
  settings = {.TranformToMarkov = 1, ._MarkovConds = 1};
  RPtr root = Prepare(vp);
  Transform2HeadTree(root);
  EXPECT_EQ(root->child_count, 2);
  EXPECT_EQ(root->head1, 1);
  RPtr chain = NthChild(root, 2);
  EXPECT_EQ(chain->child_count, 2);
  // A link continues the VP, so its head word is ate, not the fish of the NP it introduces.
  EXPECT_EQ(chain->head_word, "xxxate_");
  EXPECT_EQ(chain->head_tag, "VBD");
  EXPECT_EQ(NthChild(chain, 2)->child_count, 1);
}

TEST_F(LexicalizeGenTest, AdjacencyOfModifiersToTheHeadWord) {
  // With this option alone a link name is label, digit and side. In the last case the NP starts at
  // word 3 and the head is word 1, giving 0; inside that NP, "the" at 3 touches "fish" at 4,
  // giving 1.
  settings._ZLengthALA_Collins = 1;
  struct Case {
    const char* penn;
    const char* tree;
  } cases[] = {
      // right: NP starts at word 2 after the head word 1; PP at 3.
      {"(VP (VBD ate) (NP (NN fish)) (PP (IN with) (NP (NN forks))))",
       "(VP (VBD ate_) (VP-1-R@ (NP (NN fish_)) (VP-0-R@ (PP (IN with_) "
       "(PP-1-R@ (NP (NN forks_)))))))"},
      // left: the head word is 3; ADVP ends at 2, NP at 1.
      {"(S (NP (NN he)) (ADVP (RB often)) (VP (VBD left)))",
       "(S (S-1-L@ (S-0-L@ (NP (NN he_))) (ADVP (RB often_))) (VP (VBD left_)))"},
      // a modifier ending right before the head word, though the head phrase starts later.
      {"(S (NP (DT the) (NN man)) (VP (VBD left)))",
       "(S (S-1-L@ (NP (NP-1-L@ (DT the_)) (NN man_))) (VP (VBD left_)))"},
      // a right modifier after another one is never adjacent.
      {"(VP (VBD ate) (ADVP (RB quickly)) (NP (DT the) (NN fish)))",
       "(VP (VBD ate_) (VP-1-R@ (ADVP (RB quickly_)) (VP-0-R@ (NP (NP-1-L@ (DT the_)) "
       "(NN fish_)))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(Binarized(c.penn), c.tree) << c.penn;
}

TEST_F(LexicalizeGenTest, LeftAndRightModifiersLeaveThreeChildren) {
  settings._MarkovConds = 1;
  RPtr root = Prepare("(S (NP (NN he)) (VP (VBD left)) (. .))");
  settings.TranformToMarkov = 1;
  Transform2HeadTree(root);
  // A left link is conditioned on the sister to its right (RR), a right link on the one to its
  // left (LL); here both are the VP.
  EXPECT_EQ(RTreeString(root), "(S (S-RRvp-L@ (NP (NN he_))) (VP (VBD left_)) (S-LLvp-R@ (. ._)))");
  EXPECT_EQ(root->child_count, 3);
  // Left modifiers share one chain, so the head is child 2 even when several stood before it;
  // head_cell has to match the rebuilt child list.
  EXPECT_EQ(root->head1, 2);
  EXPECT_EQ(root->head_cell, NthCell(root, 2));
}

TEST_F(LexicalizeGenTest, ParentConditioning) {
  // The parent's label is added in lower case: VP under S is VPs, NP under VP is NPvp, and the
  // root S gets nothing. _PCondOnModifiers extends this to the links, VPs-LLvbd-R@ against
  // VP-LLvbd-R@.
  settings = {._MarkovConds = 1, ._PARENT_COND = 1, ._PCondOnModifiers = 1};
  EXPECT_EQ(Binarized("(S (VP (VBD ate) (NP (NN fish))))"),
            "(S (VPs (VBD ate_) (VPs-LLvbd-R@ (NPvp (NN fish_)))))");
  settings = {._MarkovConds = 1, ._PARENT_COND = 1};
  EXPECT_EQ(Binarized("(S (VP (VBD ate) (NP (NN fish))))"),
            "(S (VPs (VBD ate_) (VP-LLvbd-R@ (NPvp (NN fish_)))))");
}

TEST_F(LexicalizeGenTest, ComplementFramesInChainNames) {
  Which_Corpus = 2;  // complements: -SBJ, -OBJ, -COM
  settings._GEN_SUBCAT_FRS = 1;
  // The part after -c lists the complements not yet produced, the link's own included. With NP-OBJ
  // first, its link carries it and the PP link has none; with PP first, both links carry it.
  struct Case {
    const char* penn;
    const char* tree;
  } cases[] = {
      {"(VP (V eat) (NP-OBJ (N x)) (PP (P y)))",
       "(VP (V eat_) (VP-cNP-OBJ-R@ (NP-OBJ (N x_)) (VP-R@ (PP (P y_)))))"},
      {"(VP (V eat) (PP (P y)) (NP-OBJ (N x)))",  // still to come after PP
       "(VP (V eat_) (VP-cNP-OBJ-R@ (PP (P y_)) (VP-cNP-OBJ-R@ (NP-OBJ (N x_)))))"},
      {"(VP (V give) (PP-COM (P y)) (NP-OBJ (N x)))",  // sorted by strcmp
       "(VP (V give_) (VP-cNP-OBJPP-COM-R@ (PP-COM (P y_)) (VP-cNP-OBJ-R@ (NP-OBJ (N x_)))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(Binarized(c.penn), c.tree) << c.penn;
}

TEST_F(LexicalizeGenTest, AddStartStop) {
  RPtr s = Prepare("(S (NP (NN he)) (VP (VBD left)) (. .))");
  ASSERT_EQ(s->head1, 2);
  Add_Start_STOP(s);  // off: nothing
  EXPECT_EQ(s->child_count, 3);

  settings._Extend_w_Start_Stop = 1;
  Add_Start_STOP(s);
  EXPECT_EQ(RTreeString(s),
            "(S (xxxstart xxxstart_) (NP (NN he_)) (VP (VBD left_)) (. ._) (xxxstop xxxstop_))");
  EXPECT_EQ(s->child_count, 5);
  // The start node goes in front, so the head number must move from 2 to 3 to keep naming the VP.
  EXPECT_EQ(s->head1, 3);
  EXPECT_EQ(NthChild(s, 1)->pos_tag, 1);
  EXPECT_EQ(NthChild(s, 5)->pos_tag, 1);

  RPtr vp = Prepare("(VP (VBD left))");
  Add_Start_STOP(vp);
  EXPECT_EQ(vp->child_count, 3);
  EXPECT_EQ(vp->head1, 2);
  settings.TranformToMarkov = 1;
  settings._MarkovConds = 1;
  Transform2HeadTree(vp);
  EXPECT_EQ(RTreeString(vp),
            "(VP (VP-RRvbd-L@ (xxxstart xxxstart_)) (VBD left_) (VP-LLvbd-R@ (xxxstop xxxstop_)))");

  RPtr leaf = FillRPtr(nullptr, 0, "NP", 1);
  testing::internal::CaptureStderr();
  Add_Start_STOP(leaf);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Err: Add_Start... \n");
  EXPECT_EQ(leaf->child_count, 0);
}

TEST_F(LexicalizeGenTest, LexicalizedHeadsInChainNames) {
  settings._MarkovConds = 1;
  RPtr root = Prepare("(VP (VBD ate) (NP (NN fish)))");
  // Marking the word is enough: the mark reaches VBD and VP along the heads but not the NP, whose
  // head is another word.
  NthChild(NthChild(root, 1), 1)->lex_mark = 1;  // the word "ate_"
  MapOnRootsWP(
      root, [](RPtr node) { LEX_THIS_NODE(node); }, 0);
  EXPECT_EQ(root->lexicalized, 1);
  EXPECT_EQ(NthChild(root, 1)->lexicalized, 1);
  EXPECT_EQ(NthChild(root, 2)->lexicalized, 0);
  std::string name;
  EXPECT_EQ(MakeHeadedName(root, name, 0, 0), "VP");
  EXPECT_EQ(MakeHeadedName(root, name, 0, 1), "VP-xxxate_%");
  settings.TranformToMarkov = 1;
  Transform2HeadTree(root);
  EXPECT_EQ(RTreeString(root), "(VP (VBD ate_) (VP-xxxate_%-LLvbd-R@ (NP (NN fish_))))");
  // A modifier such as the NP gets parent label, head tag and head word; the head child gets just
  // the label; with the three flags off only the ! remains.
  EXPECT_EQ(ParentInfo(root, NthChild(NthChild(root, 2), 1), 1, 1, 1), "!VPVBDxxxate_");
  EXPECT_EQ(ParentInfo(root, NthChild(root, 1), 1, 1, 1), "!VP");
  EXPECT_EQ(ParentInfo(root, NthChild(root, 1), 0, 0, 0), "!");
}

TEST_F(LexicalizeGenTest, ExtensionsPassToCoordinatedChildrenAndHeads) {
  RPtr np = test::PennRTree("(NP-LOC (NP (NN a)) (con and) (NP (NN b)))");
  np->coord = 1;
  np->head1 = 3;
  testing::internal::CaptureStderr();
  LexicalizeTree(np);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "COORD INHERIT: copied extension -LOC from NP-LOC to NP\n"
            "COORD-CH: copied extension -LOC from NP-LOC to NP\n");
  EXPECT_EQ(RTreeString(np, false), "(NP-LOC (NP-LOC (NN a_)) (con and_) (NP-LOC (NN b_)))");
  EXPECT_EQ(NthChild(np, 1)->name, "NP-LOC");
  EXPECT_EQ(NthChild(np, 1)->extension, "-LOC");
  EXPECT_EQ(NthChild(np, 3)->extension, "-LOC");

  // Here the extension goes to the head alone: child 3 becomes VB-WSJ and child 1 stays VB,
  // although the node is coordinated.
  RPtr vp = test::PennRTree("(VP-WSJ (VB x) (con and) (VB y))");
  vp->coord = 1;
  vp->head1 = 3;
  testing::internal::CaptureStderr();
  LexicalizeTree(vp);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WSJ INHERIT: copied extension -WSJ from VP-WSJ to VB\n");
  EXPECT_EQ(RTreeString(vp, false), "(VP-WSJ (VB x_) (con and_) (VB-WSJ y_))");
}

TEST_F(LexicalizeGenTest, HeadCorrections) {
  settings.Tnumber = 7;
  RPtr vp = test::PennRTree("(VP (VBD a) (NN b) (NN c))");
  // Four exceeds the three children, so the number is cut to 3 and the head word comes from c.
  vp->head1 = 4;
  testing::internal::CaptureStderr();
  LexicalizeTree(vp);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: VP has 4 child head (max is 3) ? in tree 7: head number changed to 3\n");
  EXPECT_EQ(vp->head1, 3);
  EXPECT_EQ(vp->head_word, "xxxc_");

  // The head number drops by one, but not below 1, when -EMP- is followed by a digit; NP-EMP2
  // lacks the dash and NP-EMP-x the digit.
  struct Case {
    const char* name;
    int head;
    int corrected;
  } cases[] = {
      {"NP-EMP-2", 3, 2}, {"NP-EMP-2", 2, 1}, {"NP-EMP-2", 1, 1},
      {"NP-EMP2", 3, 3},  {"NP-2", 3, 3},     {"NP-EMP-x", 3, 3},
  };
  for (const Case& c : cases) {
    RPtr node = FillRPtr(nullptr, 0, c.name, 1);
    node->head1 = static_cast<int16_t>(c.head);
    CorrectHeadNums_For_EmptyChs(node);
    EXPECT_EQ(node->head1, c.corrected) << c.name << " " << c.head;
  }
}

TEST_F(LexicalizeGenTest, NamingHelpers) {
  EXPECT_EQ(ImageNontOf("NP-SBJ-1"), "NP");
  EXPECT_EQ(ExtNontOf("NP-SBJ-1"), "SBJ-1");
  EXPECT_EQ(ExtNontOf("NP"), "NP");
  EXPECT_EQ(CondNameOf("NP-SBJ"), "np-sbj");
  EXPECT_EQ(CondNameOf("PRN"), "xyzqt");
  EXPECT_EQ(CondNameOfHsis("ZQUOTE"), "xyzqt");
  Which_Corpus = 2;
  EXPECT_EQ(CondNameOf("NP-SBJ"), "np");
  Which_Corpus = 0;

  // A null node is accepted and gives XNM, which matches the xnm in second order names that lack
  // an earlier sister.
  EXPECT_EQ(NameOfCh(nullptr), "XNM");
  EXPECT_EQ(NameOfCh(FillRPtr(nullptr, 0, "ZCM", 1)), "zcm");
  EXPECT_EQ(NameOfCh(FillRPtr(nullptr, 0, "PRN", 1)), "prn");
  EXPECT_EQ(NameOfCh(FillRPtr(nullptr, 0, "NP-SBJ", 1)), "NP-SBJ");

  PList texts = EnterP(NewStringOf("NP"), EnterP(NewStringOf("PP-CLR"), nullptr));
  // The list runs NP, PP-CLR but the name runs PP-CLR, NP: the texts are joined from the end of
  // the list.
  EXPECT_EQ(ExtractCompNames(texts), "-cPP-CLRNP");
  EXPECT_EQ(ExtractCompNames(nullptr), "");
  FreePList(texts);

  // The number counts path elements from the end; 9 on a path of three gives the whole path.
  struct PathCase {
    const char* path;
    int n;
    const char* last;
  } paths[] = {
      {"s^vp^VBD", 1, "VBD"},      {"s^vp^VBD", 2, "vp^VBD"}, {"s^vp^VBD", 3, "s^vp^VBD"},
      {"s^vp^VBD", 9, "s^vp^VBD"}, {"VBD", 1, "VBD"},         {"^x", 1, "x"},
  };
  for (const PathCase& p : paths) {
    std::string out = "unset";
    GetLexiFromPath(p.path, out, p.n);
    EXPECT_EQ(out, p.last) << p.path << " " << p.n;
  }
  std::string out = "unset";
  GetLexiFromPath("s^vp", out, 0);
  EXPECT_EQ(out, "unset");

  EXPECT_EQ(StripHeadPT("s^vp^VBD"), "");
  settings._LEN_SUFF_PATH = 2;
  // The last two elements, vp^VBD, are joined by a dash after --%. A dash inside an element is
  // dropped, so np-sbj becomes npsbj and the joint stays clear.
  EXPECT_EQ(StripHeadPT("s^vp^VBD"), "--%vp-VBD");
  EXPECT_EQ(StripHeadPT("s^np-sbj^NN"), "--%npsbj-NN");
}

TEST_F(LexicalizeGenTest, Predicates) {
  EXPECT_EQ(In_Lex_Set("NNS"), 1);
  EXPECT_EQ(In_Lex_Set("NNX"), 0);  // compared whole
  EXPECT_EQ(InZARRAY("NFRAG-1"), 1);
  EXPECT_EQ(InZARRAYII("NFRAG"), 0);
  EXPECT_EQ(InTakesExtensionArray("ADVP-TMP"), 1);
  EXPECT_EQ(InInheritanceArray("-LOC"), 1);
  EXPECT_EQ(InInheritanceArray("-LOC-EMP"), 0);
  EXPECT_EQ(ToBePerculated(""), 0);
  EXPECT_EQ(ToBePerculated("-ZCM"), 0);
  EXPECT_EQ(ToBeInherited("-TMP"), 1);
  EXPECT_EQ(ToBeInherited("-TMP-PRD"), 0);
  EXPECT_EQ(Is_Modifier_Name("VP-LLnp-R@"), 1);
  EXPECT_EQ(Is_Modifier_Name("VP@"), 0);

  RPtr np = test::PennRTree("(NP-WSJ-x (DT a) (NN b))");
  EXPECT_EQ(IsBaseXP(np), 1);
  EXPECT_EQ(WHAT_EXTEN_OF(np), "-WSJ-x");
  EXPECT_EQ(POS_TAG(NthChild(np, 1)), 1);
  EXPECT_EQ(CondOnParent(np), 0);
  settings._PARENT_COND = 1;
  EXPECT_EQ(CondOnParent(np), 1);
  EXPECT_EQ(WHAT_EXTEN_OF(FillRPtr(nullptr, 0, "NP-WSJ-EMP", 1)), "");
  EXPECT_EQ(IsBaseXP(test::PennRTree("(S (NP (NN a)) (VBD b))")), 0);
  np->sem_text = "xLOCx";
  EXPECT_EQ(HasSemanticTag(np), 1);

  RPtr word = FillRPtr(nullptr, 0, "Boston_", 0);
  word->word_number = 1;
  EXPECT_EQ(WordOf(word), "xxxBoston_");
  EXPECT_EQ(WordRepresentationOf(word), "xxxxBoston");
  word->unknown = 1;
  _which_corpus = 0;
  EXPECT_EQ(WordOf(word), "xxxunknownFSTW_");
  // Only the position changes: the same capitalized spelling gets the FSTW form as word 1 and the
  // iCAP form as word 2.
  word->word_number = 2;
  EXPECT_EQ(WordOf(word), "xxxunknowniCAP_");
}

TEST_F(LexicalizeGenTest, FatalChecks) {
  RPtr vp = test::PennRTree("(VP (VBD a) (NN b))");
  vp->head1 = 3;
  settings.TranformToMarkov = 1;
  // EXPECT_EXIT runs the block in a child process, so the exit does not end the test run. Head 3
  // of 2 children is fatal here, whereas LexicalizeTree corrects such a number.
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        Transform2HeadTree(vp);
      },
      ::testing::ExitedWithCode(1), "^Err: VP has 3 child head \\?\n$");

  RPtr chain = FillRPtr(nullptr, 0, "VP-LLnp-R@", 1);
  RPtr unary = FillRPtr(CrPList(chain), 1, "VP", 1);
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        TestTransformation(unary);
      },
      ::testing::ExitedWithCode(1), "^Err: A->B-L@ or  A->B-R@ unaries !!\n");
  // Two-step chains contain such unaries by construction, as in VP-LLvbd-R@ over VP-R@, so the
  // check must let them pass.
  settings._TWO_STEP_MARKOV = 1;
  TestTransformation(unary);  // allowed with two-step chains

  RPtr head = FillRPtr(nullptr, 0, "VP", 1);
  RPtr modifier = FillRPtr(nullptr, 0, "NP", 1);
  // Only the modifier gets a word number; the head still has the -1 that the message prints first.
  modifier->word_number = 2;
  EXPECT_EXIT(
      {
        test::OnlyStderrVisible();
        ZeroStrToHead(head, modifier, 0);
      },
      ::testing::ExitedWithCode(1), "^Err: wordnumber in ZeroStrToHead -1   2\n");
}

}  // namespace
}  // namespace vartok::heads
