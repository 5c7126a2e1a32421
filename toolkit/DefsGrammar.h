// DefsGrammar: the only reader of the active grammar's tables (`grammar`, vartok.h).
// Names to codes, codes to names, rule numbers to rule records, the rule searches, and
// the tagging of an input sentence with terminal codes (falling back on the unknown-word
// terminal "xxxunknown_").
//
// Codes: nonterminals 0..NonTSize-1, terminals 0..TermsSize-1, sorted by name in byte
// order; -1 stands for no symbol, printed "---".  Lookups answer -1 (null for records
// and names) for a code out of range or a name that is absent.  Rule kinds: 1 unary,
// 2 binary, 3 terminal, 4 epsilon (kUnaryRule .. kEpsRule in chart/Chart.h).
// Returned names belong to the grammar's tables.
#pragma once

#include <functional>

#include "chart/Chart.h"
#include "vartok.h"

namespace vartok {

// Read by no toolkit module; 1 initially.
extern int _glob_allow_unk4all;

const char* Name(int code);   // "---" for -1; makes NTArray current
const char* TName(int code);  // "---" for -1
int NT_NUM_Of(const char* name);
int T_NUM_Of(const char* word);  // also sets core.ERROR to 1 when absent
// array 1 NTArray, 2 Rhs1Array, 3 Rhs2Array; the array becomes current.
NTStruct* NT_Ptr_Of(int code, int array);
NTStruct* NT_Ptr_OfI(int code);  // record of the current array
const char* NT_Name_Of(const NTStruct* record);
const char* Term_Name_Of(const TermStruct* record);
TermStruct* Term_Ptr_Of(int code);
RDomain* T_Rules_Of(const TermStruct* record);
int T_R_Count_Of(const TermStruct* record);
RDomain* Rules_Of(const NTStruct* record, int kind);
int R_Count_Of(const NTStruct* record, int kind);  // -1 for a null record or bad kind
RuleStruct* RulePtr_Of(int number, int kind);
int LHS_Of(const RuleStruct* rule);
int RHS1_Of(const RuleStruct* rule);
int RHS2_Of(const RuleStruct* rule);
int LHS_OfR(int number, int kind);
int RHS1_OfR(int number, int kind);
int RHS2_OfR(int number, int kind);

// Rule searches (Fatal for kind 3 where no terminal rules are expected; see the source).
int RuleNumOfNT(int lhs, int rhs1, int rhs2, int kind);
int RuleNumOfT(int nt, int t);
int RNumOfNT_ByLHS(const char* lhs, const char* rhs1, const char* rhs2, int kind);
int RNumOfNT_ByRHS1(const char* lhs, const char* rhs1, const char* rhs2, int kind);
int RNumOfT(const char* nt, const char* word);

void MapOn_Rules_Of(const NTStruct* record, int kind, const std::function<void(int)>& fn);
void TMapOn_Rules_Of(const TermStruct* record, const std::function<void(int)>& fn);
// fn(record, code) over NTArray (which becomes current), codes upwards.
void MapOnAllNonterminals(const std::function<void(NTStruct*, int)>& fn);
void Map_On_All_Terminals(const std::function<void(const char*)>& fn);

// "*" on the stream when position equals dot (the item printers).
void WRDot(int position, int dot, FILE* stream);

// Sentence tagging.  TagSentence returns a malloc'd array of the words' terminal codes
// (null for an empty sentence); an absent word gets -1, sets core.ERROR and
// core.ErIsUnknownW to 1 and is marked unknown.  TagUnknownWs gives every -1 word the
// unknown-word terminal with lexical probability -10.0 (messages on standard error) and
// returns the same array.  PrintUnknownWs writes each unknown word on a line (trace).
int* TagSentence(Word* sentence);
int* TagUnknownWs(Word* sentence, int* codes);
void PrintUnknownWs(Word* sentence, const int* codes);
const char* GetUnknownSym();  // "xxxunknown_"

}  // namespace vartok
