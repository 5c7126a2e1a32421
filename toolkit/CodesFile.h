// CodesFile: the two binary files of a compiled grammar, the codes file that gramcomp
// writes and the child-place file that chplace derives from it.
//
// Both are headerless sequences of fixed-size entries of 32-bit integers in the machine's
// byte order (little-endian on every machine we build for); the fixed-width types below
// make a 64-bit build write the same bytes as a 32-bit one.
//
//   codes file ".CodesList.bin" + N          child-place file ".ChildPlace.bin" + N
//   offset 0  int32 subtree code             offset 0  int32 byte offset of the left
//   offset 4  int32 own code (root 1; the              child's record, or -1
//             children of k are 2k, 2k+1)    offset 4  int32 byte offset of the right
//   offset 8  int32 open-children code 0..3            child's record, or -1
//
// N is the text of the -N argument of both programs when the grammar number is above 0.
// The position of a node record is its byte offset: 0, 12, 24, ...; its child-place
// entry is the one at the same index (byte offset / 12 * 8).  The grouping of the records
// by rule is described with R_AppsPlace in GrammarTables.h and in
// docs/compiled-grammar.md.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "vartok.h"

namespace vartok {

struct NodeRecord {
  int32_t subtree;  // number of the subtree (elementary tree)
  int32_t own;      // 1 for the subtree's root; children of k are 2k (left), 2k+1 (right)
  int32_t open;     // 0 no child, 1 the left, 2 the right, 3 both are substitution sites
};

struct ChildPlace {
  int32_t left;   // byte offset in the codes file, or -1
  int32_t right;  // byte offset in the codes file, or -1
};

inline constexpr int kNodeRecordBytes = 12;
inline constexpr int kChildPlaceBytes = 8;
static_assert(sizeof(NodeRecord) == kNodeRecordBytes, "node records are three int32");
static_assert(sizeof(ChildPlace) == kChildPlaceBytes, "child places are two int32");

// ".CodesList.bin" and ".ChildPlace.bin", followed by the -N argument text when the
// grammar number is above 0.
std::string CodesFileName(int grammar_num, const std::string& num_arg);
std::string ChildPlaceFileName(int grammar_num, const std::string& num_arg);

// The order of records inside each part of a rule: by subtree code, then own code
// (-1, 0 or 1).  The open-children code takes no part.
int CompareNodeCodes(const NodeRecord& a, const NodeRecord& b);

// Writes the records (or entries) in file form; false on a write error.
bool WriteNodeRecords(FILE* file, const NodeRecord* records, std::size_t count);
bool WriteChildPlaces(FILE* file, const ChildPlace* places, std::size_t count);

// Reads `count` records starting at byte offset `offset` into *out (replacing its
// content); false when the file cannot be positioned there or holds fewer records.
bool ReadNodeRecords(FILE* file, int64_t offset, int32_t count, std::vector<NodeRecord>* out);
// Reads the child-place entries of `count` records whose first record lies at byte
// offset `codes_offset` of the codes file; false as above.
bool ReadChildPlaces(FILE* file, int64_t codes_offset, int32_t count, std::vector<ChildPlace>* out);

}  // namespace vartok
