// R_Apps: the rule applications of the active grammar, the nodes of the treebank
// grammar's subtrees that each rule stands for (node records, CodesFile.h), split into
// root nodes (class 1: own code 1) and other nodes (class 2).  A rule's record is found
// through its slot in the generated slot arrays and read by the chart core's GetR_A
// (chart/GrammarBinding.h) from the codes file; with core._USE_RAM set, RAMcodes keeps
// the records once read.
//
// Records handed out by GetR_A point into the memory-mapped codes file: their arrays
// are never freed (owned 0) and live as long as the grammar is bound.  Records made with
// NewRApps/NewNP own their arrays (owned 1); FreeRApps releases what a record owns.
#pragma once

#include <cstdint>

#include "CodesFile.h"
#include "chart/Chart.h"
#include "vartok.h"

namespace vartok {

using NPtr = NodeRecord*;

struct R_Apps {
  int32_t RootsNum;
  int32_t OthersNum;
  NodeRecord* Roots;   // class 1, sorted by (subtree code, own code)
  NodeRecord* Others;  // class 2, sorted likewise
  int owned;           // 1 when the arrays are heap blocks released with the record
};

// A list of node records: a count and an array (SumRsProbs).
struct NodeList {
  int32_t count;
  const NodeRecord* nodes;
};

// The rule's record (kinds 1..4; null for another kind).  Cached per rule when
// core._USE_RAM is 1 (the cached record's slot is registered with the chart core's
// buffer, IntoBuffPPtr); otherwise read through GetR_A each time.  A rule number of -1
// or beyond the kind's rules ends the process.
R_Apps* R_AppsOf(int number, int kind);
// Sets the chart core's WhichBuf to buffer (1 parent, 2 child), then as R_AppsOf.
R_Apps* IR_AppsOf(int number, int kind, int buffer);
R_Apps* XR_AppsOf(int number, int kind);  // without the cache
R_Apps* RAM_FetchRApps(int number, int kind);
R_Apps* Item_AppsOf(const Item* item);
R_AppsPlace* WhatPlacePtr(int number, int kind);  // the generated slot (null if none)
const ChildPlace* GetChildPlacesFor(int number, int kind);

// The record at index in class 1 (roots) or 2 (others); null out of range.
NodeRecord* NodePtrOf(int index, const R_Apps* record, int node_class);
// The index of a node (a pointer into the record's arrays, or an equal record found by
// its codes) in its class; -1 when absent.
int ArrNumOf(const R_Apps* record, const NodeRecord* node, int node_class);

R_Apps* NewRApps();                       // counts 0, no arrays, owned
R_Apps* CopyRApps(const R_Apps* record);  // a record sharing the arrays (not owned)
void FreeRApps(R_Apps* record);           // owned arrays and the record
void FreePartsOfRApps(R_Apps* record);    // owned arrays; counts 0
NodeRecord* NewNP(int count);             // zeroed array; null for 0
void FreeNPtr(NodeRecord* nodes);
// "roots others\n" on the trace output; "NULL RA\n" for null.
void ShowR_Apps(const R_Apps* record);

// A coordinate pair, both zero.
struct CPtr {
  int first;
  int second;
};
CPtr* NewCPtr();

}  // namespace vartok
