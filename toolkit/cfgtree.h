// cfgtree: coded CFG trees.  This header holds the node record of a treebank tree and the
// character classes and label cuts that the tree reader and the symbol tables share.
#pragma once

#include <cstdint>
#include <string>

#include "vartok.h"

namespace vartok {

// One tree node.  Nodes, their labels and children arrays live in the tree arena and die
// with it; a node owns nothing itself.
struct CfgNode {
  char* label;
  int kind;              // 1 nonterminal (inner node or leaf without "_"), 2 terminal
  double address;        // root 1; child j of a node at address a: a * 96 + j
  uint16_t child_count;  // at most 95
  CfgNode** children;    // null for a leaf
  int work_int;          // work fields: zero after construction
  double work_double;
  int work_int2;
  uint8_t pos_eq_word;  // the tag of this preterminal equals its word
  uint8_t ppn;          // proper-name flag
};

// 0 for "(", ")", ",", ":", white space, the null character and the byte 0xFF; else 1.
// The argument is a character or an unsigned byte value.
int CharInSymbol(int c);
// 1 for "(", ")", ",", ".", ":" and "_"; else 0.
int CharInSpecialSet(int c);

// The text up to, not including, its first "-"; the whole text when kind is 2 (a
// terminal) or when it has no "-".
std::string ImageNontOfStr(const char* text, int kind);
std::string ImageNontOf(const CfgNode* node);

}  // namespace vartok
