// LexicalizeGen: lexical heads and head-driven Markov chains over RPtr trees whose heads
// are marked (HeadRecognition).
//
// The steps a driver runs, in this order, on one tree:
//   LexicalizeTree(root)     bottom-up: every node learns its head word, head tag, word
//                            span and head path; function extensions pass to coordinated
//                            children and heads; complements are marked.
//   PassPathToAll(root)      the head path of a maximal projection down its head chain.
//   GenPosTagsFirst(root)    every node that is no word gets its headed name.
//   Add_Start_STOP(node)     on the phrase nodes, with _Extend_w_Start_Stop.
//   Transform2HeadTree(root) parent conditioning and, with TranformToMarkov, the chains:
//                            a phrase node keeps its head child and gets at most one left
//                            chain node (over the left modifiers, nearest first, left-
//                            linear) and one right chain node (right-linear), so it ends
//                            with head position nl + 1 of nl + nr + 1 children.
//   TestTransformation(root) no unary step to a chain node unless two-step chains are on.
//
// Chain node names.  The chain node of modifier m of phrase H is named
//   MakeHeadedName(H) ["o" head sister] ["-c" complements left to generate]
//   ["-LL"/"-RR" previous modifier ["X" second previous]] ["-1"/"-0" adjacency]
//   then "-R@" (right chain) or "-L@" (left chain);
// the brackets are the option settings below.  "-LL" conditions right chains, "-RR" left
// chains.  Any name containing "-L@" or "-R@" is a chain node (Is_Modifier_Name).
//
// Settings are the process-wide record `settings` (1 = on); ResetLexicalize() restores
// them.  Texts are std::string.  Warnings go to standard error and processing goes on;
// the fatal errors end the process with status 1 after their message.
#pragma once

#include <string>
#include <string_view>

#include "Primitives.h"
#include "RPtrTree.h"
#include "vartok.h"

namespace vartok::heads {

struct LexicalizeSettings {
  int TranformToMarkov = 0;      // build Markov chains
  int _MarkovConds = 0;          // first-order neighbour conditions
  int _SKND_MARKOV = 0;          // second-order neighbour conditions
  int _TWO_STEP_MARKOV = 0;      // two-node chain steps
  int _GEN_SUBCAT_FRS = 0;       // complement frames
  int _COND_MOD_ON_HDSIS = 0;    // condition on the head sister
  int _PARENT_COND = 0;          // condition children on the parent
  int _PCondOnModifiers = 0;     // also condition chain nodes on the parent
  int _ZLengthALA_Collins = 0;   // adjacency feature
  int _Extend_w_Start_Stop = 0;  // start and stop symbols
  int _LEN_SUFF_PATH = 0;        // head-path elements in names
  int Tnumber = 0;               // number of the current tree, for messages
  int _REMOVE_DANGLING_ZLR = 0;  // CorrectUnmatchedZL removes bracket pairs (ExtensionTrans)
};
extern LexicalizeSettings settings;
void ResetLexicalize();

// Label tables (substring matches, except SPEC_LEX_ARRAY, which In_Lex_Set compares whole).
extern const char* const ZARRAY[7];  // ZCL ZCM ZLP ZLRB ZRP ZRRB NFRAG
extern const char* const ZARRAYII[6];
extern const char* const SEM_ARRAY[10];
extern const char* const INHERIT_ARRAY[3];
extern const char* const TakesExtensionArray[6];
extern const char* const SPEC_LEX_ARRAY[32];

// ---- Main operations.
void LexicalizeTree(RPtr node);
void Transform2HeadTree(RPtr node);
void PassPathToAll(RPtr root);
void GenPosTagsFirst(RPtr tree);
// Start and stop children ("xxxstart" over "xxxstart_" first, "xxxstop" over "xxxstop_"
// last; child count + 2, head position + 1), only with _Extend_w_Start_Stop.  A node
// without children gets "Err: Add_Start... \n" on standard error and is left alone.  The
// new words have no word number, so the adjacency feature cannot be combined with them.
void Add_Start_STOP(RPtr node);
void TestTransformation(RPtr node);

// ---- Naming helpers.
std::string ImageNontOf(std::string_view text);  // up to the first "-"
std::string ExtNontOf(std::string_view text);    // after the first "-", or the whole text
// "xyzqt" when ZQUOTE_OR_PRN holds, else NameAfterRenaming lower-cased.
std::string CondNameOf(std::string_view label);
std::string CondNameOfHsis(std::string_view label);
// "XNM" for none; the label lower-cased when it is in ZARRAYII or ZQUOTE_OR_PRN holds;
// else the label.
std::string NameOfCh(RPtr node);
std::string ExtractCompNames(PList list);  // "-c" + the texts in order; "" for none
// The last n elements of a "^"-separated path into out (all when fewer; out untouched
// for n <= 0).
void GetLexiFromPath(std::string_view path, std::string& out, int n);
// "--%" + the last _LEN_SUFF_PATH path elements, "-" dropped and "^" written as "-";
// "" when _LEN_SUFF_PATH is 0.
std::string StripHeadPT(std::string_view path);
std::string& MakeHeadedName(RPtr node, std::string& out, int dropAt, int modifier);
// "xxx" + the word's label, or for an unknown word its unknown-word terminal
// (UnknownWExten, first when it is word number 1), which already carries "xxx".
std::string WordOf(RPtr word);
std::string WordRepresentationOf(RPtr word);  // "x" + ShortRepresent(WordOf without its end)
std::string ParentInfo(RPtr node, RPtr child, int withName, int withTag, int withWord);

// ---- Predicates and small operations.
int POS_TAG(RPtr node);
int In_Lex_Set(std::string_view label);
int InThisArray(const char* const* array, int n, std::string_view text);
int InZARRAY(std::string_view text);
int InZARRAYII(std::string_view text);
int InTakesExtensionArray(std::string_view text);
int InInheritanceArray(std::string_view text);  // an INHERIT_ARRAY entry and no "-EMP"
int HasSemanticTag(RPtr node);
int ToBePerculated(std::string_view text);  // not empty and not in ZARRAY
int ToBeInherited(std::string_view text);   // and none of "-LGS", "-PRD", "-KO"
int Is_Modifier_Name(std::string_view text);
int CondOnParent(RPtr node);
int IsBaseXP(RPtr node);
std::string WHAT_EXTEN_OF(RPtr node);
// Adjacency: for left 1, H's word number is m's span end + 1; for left 0, m's span start
// is H's word number + 1.  An unset word number (-1) of H or m ends the process with
// "Err: wordnumber in ZeroStrToHead %d   %d\n" (H's, m's) and the node H shown.
int ZeroStrToHead(RPtr H, RPtr m, int left);
void CorrectHeadNums_For_EmptyChs(RPtr node);
int LEX_THIS_NODE(RPtr node);
void MarkComplements(RPtr node);
void UpdateExtensionOf(RPtr node);
void PassNameExtenToCh(RPtr node);
void PassExtenToCOORDCh(RPtr node);

// ---- Chain builders.  `list` holds the modifiers nearest-first; the result is a new
// one-element list holding the chain's top node (null for an empty list).  The list's
// cells stay the caller's.  Complement labels are pushed on `stack` (malloc'd copies,
// ordered by StringComp) as the chain is built from the farthest modifier inwards.
PList MakeRightLinear(PList list, RPtr H, RPtr second_prev, RPtr prev, PList& stack);
PList MakeLeftLinear(PList list, RPtr H, RPtr second_prev, RPtr prev, PList& stack);

}  // namespace vartok::heads
