// HeadRecognition: which children of an inner node are its heads.
//
// FindHead asks the corpus rules (CorpusSpecific: IsHeadChild) child by child and stores
// up to three head positions.  CorrectHeadFor then sets head position 1 by category: the
// last child of an NP, and for the categories of the head table NT_HEAD_Array the child
// that the table's search picks:
//
//   The table holds, per category, a direction flag and candidate categories in order of
//   priority.  Flag 1 scans the children from the first to the last (Search_Head_Of_Left),
//   flag 0 from the last to the first (Search_Head_Of_Right).  For each candidate in
//   turn, the first child met in that scan whose category is the candidate is the head;
//   when no candidate is found, the first child met is.  A child's category is its label
//   up to the first "-" (ExtractBaseName), with the dollar sign read as the table writes
//   it: "$" (Penn) or "ZDL" (grammar names, GrammarNames.h) as "ZDOL", and at the end of a
//   longer label as "S" ("WP$" and "WPZDL" are "WPS", "PRP$" is "PRPS"); "," and ":"
//   already come as "ZCM" and "ZCL" from the tree readers.
//
// A category that is neither NP nor in the table keeps its heads, with the warning
// "Warning: no head procedure found for non-terminal %s\n" on standard error.
#pragma once

#include <string>
#include <string_view>

#include "RPtrTree.h"
#include "vartok.h"

namespace vartok::heads {

// One entry of the head table.
struct NT_HEAD {
  const char* category;
  int direction;  // 1: scan from the first child, 0: from the last
  int count;      // number of candidates
  const char* const* candidates;
};

inline constexpr int NT_HEAD_SIZE = 23;
extern const NT_HEAD NT_HEAD_Array[NT_HEAD_SIZE];  // sorted by category (strcmp)

// The candidate lists by name ("ZDOL" the dollar sign, "ZCL" the colon, "WPS" the
// possessive wh-pronoun, "NCD" a numeral tag).
extern const char* const ADJP_HEADS[18];
extern const char* const ADVP_HEADS[13];
extern const char* const CONJP_HEADS[3];
extern const char* const LST_HEADS[2];
extern const char* const NAC_HEADS[17];
extern const char* const PP_HEADS[6];
extern const char* const PRT_HEADS[1];
extern const char* const QP_HEADS[12];
extern const char* const RRC_HEADS[5];
extern const char* const S_HEADS[8];
extern const char* const SBAR_HEADS[11];
extern const char* const SBARQ_HEADS[5];
extern const char* const SINV_HEADS[10];
extern const char* const SQ_HEADS[7];
extern const char* const VP_HEADS[13];
extern const char* const WHADJP_HEADS[4];
extern const char* const WHADVP_HEADS[2];
extern const char* const WHNP_HEADS[6];
extern const char* const WHPP_HEADS[3];

// Marks the head children of one node: nothing unless the node is a phrase node (not a
// POS tag) without the head-search exclusion.  A fourth head ends the process with
// "Error: Number of head-children is not 1,2 or 3\n" on standard error.
void FindHead(RPtr node);

// Head position 1 by category (see above); nothing for a POS-tag node.
void CorrectHeadFor(RPtr node);
int Do_NP(RPtr node);  // the node's child count

// The head table entry of a category (null when it has none).
const NT_HEAD* HeadTableEntry(std::string_view base);
// The position (from 1) the table picks for the node, or 0 with the warning when the
// category has no entry.
int Find_Head_NTH(RPtr node, std::string_view base);
int Search_Head_Of_Left(RPtr node, const NT_HEAD& entry);
int Search_Head_Of_Right(RPtr node, const NT_HEAD& entry);
// A child label as the head table names categories (see above).
std::string HeadTableName(std::string_view label);

}  // namespace vartok::heads
