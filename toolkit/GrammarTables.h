// GrammarTables: the record types of the C text that gramcomp writes.
//
// The generated text defines the tables of one grammar but no types; the parser includes
// this header first and then the generated text of each grammar it is built with (up to
// three, numbers 0 to 2, side by side: every generated name carries the grammar number
// G).  docs/compiled-grammar.md describes the generated text line by line; in short:
//
//   IVGrammarNumber, IVStartNonterminalG, IVNonTSizeG, IVTermsSizeG   (#define)
//   IVTRSizeG IVURSizeG IVBRSizeG IVEpsRSizeG                          rule counts, e.g. IVT0RSize
//   struct RuleStruct IVTGRules[] ... IVEpsGRules[]                     rules of each kind
//   struct NTStruct IVNTArrayG[], IVRhs1ArrayG[], IVRhs2ArrayG[]        by nonterminal code
//   struct TermStruct IVTermsArrayG[]                                   by terminal code
//   struct R_AppsPlace IVT_R_AppsG[] ... IVEps_R_AppsG[]                one slot per rule
//   double IVTheProbOfG[]                                               by subtree code
//   char CodeBINNameG[], ChPlBINNameG[]                                 the binary files
//
// A rule array, slot array or probability array of size 0 is a null pointer of the same
// element type instead.  Everything here is plain C layout, in the global namespace,
// because the generated text is included at file scope.
#pragma once

#include <cstddef>  // NULL, used by the generated text
#include <cstdint>

// A rule number or a count of rule numbers.
typedef int RDomain;
// A nonterminal code or a terminal code.
typedef int NTDomain;
typedef int TDomain;

// One rule: its left side, its first right-side symbol (a terminal code for a terminal
// rule) and its second right-side symbol; -1 where the rule has no such symbol.
struct RuleStruct {
  NTDomain lhs;
  TDomain rhs1;
  NTDomain rhs2;
};

// One nonterminal in one role.  In IVNTArrayG the lists hold the rules whose left side
// is the nonterminal, in IVRhs1ArrayG those whose first right-side symbol it is, in
// IVRhs2ArrayG those whose second it is.  Each list holds rule numbers of one kind in
// input order; an empty list is null with count 0.  Prob is the log10 probability slot
// of the record; the compiler writes 0.0 (probability 1).
struct NTStruct {
  const char* NT;
  RDomain* TRules;
  RDomain TCount;
  RDomain* URules;
  RDomain UCount;
  RDomain* BRules;
  RDomain BCount;
  RDomain* EpsRules;
  RDomain EpsCount;
  double Prob;
};

// One terminal (word) and the terminal rules that produce it.
struct TermStruct {
  const char* Term;
  RDomain* TRules;
  RDomain TCount;
};

// Where the node records of one rule lie in the codes file: Place is the byte offset of
// its first record (a multiple of 12); RootsNum root records (own code 1) come first,
// sorted by subtree code, then OthersNum other records, sorted by subtree code and own
// code.  The child places of the same records are the RootsNum + OthersNum entries of 8
// bytes at byte offset Place / 12 * 8 of the child-place file.
struct R_AppsPlace {
  int32_t Place;
  int32_t RootsNum;
  int32_t OthersNum;
};
