// UnaryTables: the record type of the unary-chain tables (the C text that PrintingUnary
// writes, unary.c of vartok-extract).  A parser includes this header and then the text.
//
//   #define Numofsubs N
//   int Above_Array_Of_Place_Per_Sub[Numofsubs], Under_Array_Of_Place_Per_Sub[Numofsubs]
//       by subtree code: the index of the subtree's first chain record, or -1
//   #define Nodes_Number_Above M, Nodes_Number_Under K
//   struct Bamboo_Struct UnaryAboveNodes[M], UnaryUnderNodes[K]
//       the chain records, grouped by subtree; a side without records is a null pointer
//
// The records of one subtree follow each other; a record with another subtree code ends
// them.  The opening and closing texts of a record wrap the bracketed subtree of the
// node that has the own code within that subtree.  Plain C layout, global namespace.
#pragma once

#include <cstddef>  // NULL, used by the generated text

struct Bamboo_Struct {
  int subtree;          // subtree code
  int own;              // own code of the node
  const char* opening;  // "(A,[(B,[" for the chain A over B
  const char* closing;  // "])])"
};
