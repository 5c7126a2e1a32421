// A small grammar with code lists and probabilities, shared by the tests of the rule
// applications, the probability readers and the grammar binding.  Its codes file holds,
// rule by rule in text order (roots first, each part sorted by subtree and own code):
//   binary 0   S NP VP    roots (0,1,3) @0, (2,1,1) @12            slot {0,2,0}
//   binary 1   VP V NP    root (1,1,2) @24, other (2,3,0) @36      slot {24,1,1}
//   terminal 0 NP john_   root (3,1,0) @48, others (1,3,0) @60, (2,2,0) @72
//   terminal 1 VP runs_   root (4,1,0) @84
//   terminal 2 V sees_    other (2,6,0) @96
//   unary 0    S VP       root (5,1,1) @108
// Child places found by chplace: (2,1,1) right child (2,3) @36; (2,3,0) left child
// (2,6) @96; every other side -1.  Subtree probabilities: -1.0 -0.5 -2.0 -0.25 -0.75 -3.0.
#pragma once

namespace vartok::test {

inline constexpr const char* kCodesGrammar = R"(S NP VP V ;
john_ runs_ sees_ ;
S NP VP [0 1 3, 2 1 1] ;
VP V NP [1 1 2, 2 3 0] ;
NP john_ [3 1 0, 2 2 0, 1 3 0] ;
VP runs_ [4 1 0] ;
V sees_ [2 6 0] ;
S VP [5 1 1] ;
##
-1.0 -0.5 -2.0 -0.25 -0.75 -3.0
)";

}  // namespace vartok::test
