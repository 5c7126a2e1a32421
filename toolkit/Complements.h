// Complements: the left and right Markov chains of a phrase node (the chain builders of
// LexicalizeGen with their start conditions), and list splicing for chains.
//
// The WComp builders take over the modifier list they get: its cells are released, the
// modifiers become children of the new chain nodes.  They return the list of the chain's
// top nodes and set `count` to its length.
#pragma once

#include "Primitives.h"
#include "RPtrTree.h"
#include "vartok.h"

namespace vartok::heads {

// The right modifiers, nearest first: one chain (count 1), none for an empty list.
PList MakeRightLinearWComp(PList list, RPtr H, int& count);
// The left modifiers in sentence order.  Reversed so that the nearest comes first, then
// one chain; for a mark-2 coordination with its head last (CC_Base_COORDINATED) the
// conjunction K next to the head gets a unary node named K's label + "-L@" after the
// chain of the other left modifiers (conditioned on K and the head).
PList MakeLeftLinearWComp(PList list, RPtr H, int& count);
// The left chain of a list already nearest-first, with the given previous modifiers.
PList MakeLeftLinear_CompXX(PList list, RPtr H, int& count, RPtr prev, RPtr second_prev);
int A_ZSYMBOL(RPtr node);  // the label is in ZARRAYII

// List splicing.  CutListOfComps groups a list of nodes from its end: each complement
// (complement flag) or ZARRAYII node stands alone as a group and closes the run of other
// nodes after it, which forms a group of its own.  The result is a list of groups (each
// a list of cells of the input), in order; `flag` is 1 when the first cell stands alone.
// The input's cells are reused.
PList CutListOfComps(PList list, int& flag);
// From such groups: the groups that start with neither a complement nor a ZARRAYII node
// become one right (left) chain of H; the groups are spliced back into one list, whose
// length goes to `count`.  The group list's cells are released.
PList RConcatListsFrom(PList groups, RPtr H, int& count);
PList LConcatListsFrom(PList groups, RPtr H, int& count);

}  // namespace vartok::heads
