// ExtensionTrans: coordination and cleaning of RPtr trees before and during
// lexicalization.
//
// Coordination.  A node is a coordination (mark 1) when it has more than two children,
// each of them either a conjunction (label contains "con") or of exactly the node's label,
// with at least two conjuncts and one conjunction.  Its head becomes the last child of the
// node's category (Do_CoordinatedHeadChs).  MakeCoordinatedPart splits a coordinated tail
// of at least four children off a wider node into a new last child.  Mark 2 (conjuncts of
// the first child's category, the head last) is set by drivers; the chains treat it in
// Complements.
//
// Cleaning.  RaisePunctHigh moves a comma or colon ("ZCM", "ZCL", "ZSCL": the tree readers
// turn Penn "," and ":" into these) that ends or starts a child up to the node, beside
// that child; run bottom-up (MapOnRootsWP) it raises such punctuation as high as it
// dangles.  CorrectUnmatchedZL removes bracket tags, RemoveZSymbols tags over Z words
// (UnknownWords).
//
// The tables here are this module's own (the tree converter's ExtraTrans has tables of
// the same names for its right-linear transformation), hence the namespace.  Messages go
// to standard error; WriteCoord writes on the trace output.
#pragma once

#include <string>
#include <string_view>

#include "Primitives.h"
#include "RPtrTree.h"
#include "vartok.h"

namespace vartok::heads {

extern const char* const CO_ORD_ARRAY[1];    // "con"
extern const char* const CO_ORD_ARRAYII[3];  // "ZCM" "CC" "FW"
extern const char* const PUNCT_ARRAY[3];     // "ZCM" "ZCL" "ZSCL"
extern const char* const BRACKET_ARRAY[4];   // "ZLP" "ZRP" "ZLRB" "ZRRB"

// ---- Coordination.
// 1 when each of the first `count` elements of the list is a conjunction or has exactly
// the label `category`; counts both kinds into the counters (which it adds to).
int CheckChildren(std::string_view category, PList list, int& conjuncts, int& conjunctions,
                  int count);
int Q_MarkCoordinateNPVP(RPtr node);
int Q_CoordinateXPRec(std::string_view label, PList list, int count);
int Q_MarkCoordinateBASE();  // 0
// Mark 1 and the coordination head for a coordination (nothing when the name contains
// "-Z"); the result is Do_CoordinatedHeadChs's, else 0.
int MarkCoordinate(RPtr node);
// Splits off the first sublist (from the second child on) of at least four children that
// is a coordination, as a new last child of the node's name; nothing when the name
// contains "-Z" or only the whole list is one.
void MakeCoordinatedPart(RPtr node);
// The coordination's head: mark 1 the last child of the node's base category, mark 2 the
// last later child of the first child's base category.  A change prints
// "Warning: (COORD) in tree %d  Head child number of %s-%d was %d and has become %d\n".
// Returns the head position.
int Do_CoordinatedHeadChs(RPtr node);
int COORDINATED_PHRASE(RPtr node);       // mark above 0
int CC_Base_COORDINATED(RPtr node);      // mark 2 and the head is the last child
std::string COORD_EXTENSION(RPtr node);  // "" for every mark
void WriteCoord(RPtr node);              // "-KO" (mark 1) or "-KOB" (mark 2), trace output
// A flat coordination of POS tags: the first tag no coordinator, every other
// non-coordinator tag equal to it; a "CC" followed by at most one child; an "etc_"
// coordinator last; other coordinators contain "ZCM"; a "CC" present or "etc_" last.
int CheckChildrenII(PList list, int count);
void EXT_NP_OR_VP(std::string_view label, std::string& out);  // a copy
int InCO_ORDINATION_ARRAY(std::string_view text);
int InCO_ORDINATION_ARRAYII(std::string_view text);
int InPUNCT_ARRAY(std::string_view text);
int ZQUOTE_OR_PRN(std::string_view text);  // contains "PRN" or "ZQUOTE"

// ---- Cleaning.
void RaisePunctHigh(RPtr node);
// With _REMOVE_DANGLING_ZLR: removes the last "ZLP" and "ZRP" POS-tag nodes when both
// occur, and the last "ZLRB" and "ZRRB" when both occur.
void CorrectUnmatchedZL(RPtr tree);
// Removes every child that is a POS tag over a Z word (in-sentence flag cleared).  The
// head position follows its child: one less when a removed child stood before the head,
// 0 (no head; lexicalization reads it as 1) when the head itself is removed.
void RemoveZSymbols(RPtr node);

}  // namespace vartok::heads
