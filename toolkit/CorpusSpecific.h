// CorpusSpecific: what head annotation and lexicalization do differently per treebank.
//
// `Which_Corpus` selects the treebank: 0 the default treebank, 1 OVIS, 2 the Hebrew
// treebank.  It decides which children are heads (IsHeadChild), how function suffixes are
// removed from labels, and which children count as complements.  Any other value gives
// the neutral answers stated below.
//
// Texts come back as std::string; the out parameters are caller strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vartok.h"

namespace vartok::heads {

extern int Which_Corpus;  // 0 default, 1 OVIS, 2 Hebrew; initially 0

// Function suffixes of the Hebrew treebank, in search order (four characters each), and
// the emphasis mark.
extern const char* const HEBREW_SUFFIXES[6];  // "-SBJ" "-OBJ" "-COM" "-CLR" "-TMP" "-LOC"
inline constexpr const char* EMPHASIS_SUFFIX = "-EMP";

// 1 when the child at `position` (from 1) is a head of the parent.  `state` and
// `reset` are kept by the caller across the children of one parent, both starting at 0.
// Corpora 0 and 1: the child at position 1; corpus 2: IsHeadChild_Hebrew; others: never.
int IsHeadChild(std::string_view parent, std::string_view child, int position,
                int parent_child_count, int16_t& state, int& reset);
int IsHeadChild_OVIS(std::string_view parent, std::string_view child, int position);
// The Hebrew rules, in this order: under an S parent (label starting with "S" whose
// second character is no letter) a "PREDP" child is a head unless the state is 12 (state
// becomes 12), and a child beginning with "VP" is a head unless the state is 12 or 11
// (state becomes 11); a leading "H" at position 1 with state 0 sets state 10 and is no
// head; otherwise a child is a head exactly when the state is 10.
int IsHeadChild_Hebrew(std::string_view parent, std::string_view child, int position,
                       int16_t& state);

// The label up to its first "-" (the whole label when it has none) into out; returns out.
std::string& ExtractBaseName(std::string_view label, std::string& out);
std::string ExtractBaseName(std::string_view label);

// 1 when the child is a complement: only for corpus 2, a child label containing "-SBJ",
// "-OBJ" or "-COM".
int IsCompOrAdjunct(std::string_view parent, std::string_view child, int position, int child_count,
                    int16_t& state);
int IsCompOrAdjunct_OVIS();  // 0

// The label without its function suffix into out: corpora 0 and 1 a copy; corpus 2 the
// label without the first Hebrew suffix found (in search order); other values leave out
// untouched.
void NameAfterRenaming(std::string_view label, std::string& out);

// Corpus 0 a copy; 1 the label up to its first "x"; 2 NameAfterRenaming; other values
// the previous result of this function.
std::string RemoveSemantics(std::string_view label);
// Corpus 2 only (else ""): NameAfterRenaming, cut at "-EMP", then what follows the first
// "-" ("" without one).
std::string IdentifyAgrFeatures(std::string_view label);
// A copy; for corpus 2 CorrectNameHebrew.
std::string CorrectName(std::string_view label);
// Hebrew label normalisation: the label with its function suffix removed
// (NameAfterRenaming for corpus 2) and the emphasis mark "-EMP" dropped.
std::string CorrectNameHebrew(std::string_view label);

}  // namespace vartok::heads
