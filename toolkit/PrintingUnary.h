// PrintingUnary: the unary chains cut out of the numbered subtrees, written as C text for
// the parser, which puts them back when it prints a tree.
//
// Every SubtreeNode (Update.h) carries the chain of unary nodes that stood above it and
// the one that stood under it, outermost first.  For each side the module keeps
//   * a place per subtree number: the index of the subtree's first chain record, -1 when
//     the subtree has none (the array grows with the subtree numbers);
//   * the chain records as C initialisers {subtree code, own code, "opening", "closing"}:
//     for the chain A over B over C the opening text is (A,[(B,[(C,[ and the closing text
//     ])])]), which together wrap the node's own bracketed subtree.  A line break follows
//     every third record.  The text may hold at most 67,108,863 characters.
// FinalPrintUnaryList writes, to UnaryPlacesFile:
//
//   /**************************************************
//   The following Array says that for subtree i
//   the unaries are found from UnaryAboveNodes[i] on
//   ***************************************************/
//   #define Numofsubs 3
//   int Above_Array_Of_Place_Per_Sub[Numofsubs] = {
//   -1,0,-1                               (30 places to a line)
//   };  ... the same for Under_Array_Of_Place_Per_Sub ...
//   #define Nodes_Number_Above 1
//
//   struct Bamboo_Struct UnaryAboveNodes[Nodes_Number_Above] = {
//   {1, 2, "(VP,[", "])"}
//   };
//   ... the same for Nodes_Number_Under and UnaryUnderNodes
//
// A side without records has "struct Bamboo_Struct *UnaryAboveNodes = NULL;".  The parser
// includes UnaryTables.h (struct Bamboo_Struct) before the text.
// A name with a quote or a backslash is escaped inside the C strings.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Update.h"
#include "vartok.h"

namespace vartok {

inline constexpr std::size_t kMaxUnaryText = 67108864;  // bytes, with the terminator

struct UnaryChainStore {
  bool initialised = false;  // INIT_ARRAY_A / INIT_ARRAY_U
  std::vector<int> places;   // by subtree number; grows as subtrees are numbered
  std::string text;          // HugeStringAbove / HugeStringUnder
  int records = 0;           // _num_of_unary_nodes_above / _under
};

struct PrintingUnaryState {
  UnaryChainStore above;
  UnaryChainStore under;
  int treenumber = 0;               // the subtree being collected, set by the driver
  FILE* UnaryPlacesFile = nullptr;  // null: standard output
};

PrintingUnaryState& UnaryState();
void ResetPrintingUnary();

// Collect the chains above (under) every node of the subtree, for subtree `treenumber`.
// A record text already longer than 67,108,863 characters ends the process with
// "\nTREECHAIN: error, HugeStringAbove too small\n" (HugeStringUnder) on standard error;
// a negative subtree number with "\nTREECHAIN: error, negative subtree number %d\n".
void PrintUnaryListAbove(SubtreeNode* subtree);
void PrintUnaryListUnder(SubtreeNode* subtree);
void PrintUnaryList(SubtreeNode* subtree);  // above, then under

void PrintUnaryPlaceArray();  // the two place arrays of subtrees 0 to treenumber - 1
void FinalPrintUnaryList();   // the place arrays, then the record arrays

}  // namespace vartok
