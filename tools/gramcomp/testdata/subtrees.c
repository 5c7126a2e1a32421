/*
 * Holds a small grammar as ready-filled lookup tables: rules of four kinds (terminal, unary,
 * binary, epsilon), the symbols that use them, and an index into a separate file of subtree node
 * records. Everything is linked by number: a symbol is its row in the name tables, and a rule is
 * its position in the array of its own kind, so a rule number means nothing without the kind. The
 * same rules can be reached by left-hand symbol, by first or second right-hand nonterminal, or by
 * word, and the number found also selects the rule's slot in the record index. The struct types,
 * RDomain and NULL must be declared before this text is compiled. The arrays have external
 * linkage, so one program can define them only once.
 */
#ifndef IVGrammarNumber
/* Only a default: a value defined earlier wins. The names below carry a literal 1 and do not
   follow this macro. */
#define IVGrammarNumber  1
#endif
/*defines the names of the binary code files for the parser */
char CodeBINName1[] = ".CodesList.bin1";
char ChPlBINName1[] = ".ChildPlace.bin1";
/*-----------------------------------*/
#define IVStartNonterminal1 0
/* Valid nonterminal numbers are 0 to 11, and the three tables of NTStruct rows share this size and
   row order. Rows are sorted by name, so a symbol added in the middle shifts the numbers after it,
   and every rule that uses them must change too. */
#define IVNonTSize1 12
/* enum Nonterminals  */
#define IVTermsSize1 11
/* enum Terminals  */
/* struct RuleStruct {
       NTDomain lhs; 
       TDomain rhs1; 
       NTDomain rhs2; 
};
 *//** ** *** *****/
#define IVT1RSize  11
/* The second field of a rule depends on its kind. In a terminal rule it is a word number: {0,8,-1}
   is DT to "the_". In a unary rule it is a nonterminal number: {10,8,-1} is VP to V. The same 8
   means two different things, so a rule must be read with its kind known. */
#define IVU1RSize  2
/* Binary rules fill all three fields with nonterminal numbers; {6,2,10} is S to NP VP. In the
   other kinds, -1 marks a field that has no symbol. */
#define IVB1RSize  8
/* An epsilon rule has only a left-hand side, so both right-hand fields are -1; {2,-1,-1} is NP to
   nothing. A size here that is larger than its list would compile, and the missing rules would be
   filled with zeros. */
#define IVEps1RSize  7
/********** Now write all rules **********/
/** Eps Rules **/
struct RuleStruct IVEps1Rules[IVEps1RSize] = {
{2,-1,-1}, {10,-1,-1}, {8,-1,-1}, {3,-1,-1}, {1,-1,-1}, {4,-1,-1}, {11,-1,-1}};
/** Term Rules **/
struct RuleStruct IVT1Rules[IVT1RSize] = {{8,9,-1}, {0,8,-1}, 
{1,2,-1}, {2,4,-1}, {8,7,-1}, {2,5,-1}, {0,0,-1}, {1,1,-1}, {4,10,-1}, {9,3,-1}, {8,6,-1}};
/** Unary Rules **/
struct RuleStruct IVU1Rules[IVU1RSize] = {
{6,10,-1}, {10,8,-1}};
/** Binary Rules **/
struct RuleStruct IVB1Rules[IVB1RSize] = {{6,2,10}, {10,8,2}, {2,0,1}, {7,2,11}, {2,2,5}, {5,4,2}, {11,9,3}, 
{3,0,1}};

/** The nonterminals arrays ***/
/* struct NTStruct {
        char *NT;
        RDomain *TRules;
        RDomain TCount;
        RDomain *URules;
        RDomain UCount;
        RDomain *BRules;
        RDomain BCount;
        RDomain *EpsRules;
        RDomain EpsCount;
};*/
#define _T1DT_COUNT 2
/* Numbers of the terminal rules with DT on the left, in ascending order: rule 1 is "the_" and rule
   6 is "a_". The lists that follow are built the same way, four per nonterminal, in the order
   terminal, unary, binary, epsilon. */
RDomain _T1DT_[_T1DT_COUNT] =  {1, 6};
/* An empty list gets count 0 and the name NULL instead of an array, because standard C has no
   zero-length arrays. The table rows can then name both in the same way as for a filled list. Code
   that walks a list must go by the count and not read through the pointer first. */
#define _U1DT_COUNT 0
#define _U1DT_  NULL
#define _B1DT_COUNT 0
#define _B1DT_  NULL
#define _Eps1DT_COUNT 0
#define _Eps1DT_  NULL
#define _T1N_COUNT 2
RDomain _T1N_[_T1N_COUNT] =  {2, 7};
#define _U1N_COUNT 0
#define _U1N_  NULL
#define _B1N_COUNT 0
#define _B1N_  NULL
#define _Eps1N_COUNT 1
RDomain _Eps1N_[_Eps1N_COUNT] =  {4};
#define _T1NP_COUNT 2
RDomain _T1NP_[_T1NP_COUNT] =  {3, 5};
#define _U1NP_COUNT 0
#define _U1NP_  NULL
#define _B1NP_COUNT 2
/* Rule 2 is NP to DT N, and rule 4 is NP to NP PP. Rule 4 has its own left side as first child, so
   an expansion that keeps following first children without noting visited symbols would not end. */
RDomain _B1NP_[_B1NP_COUNT] =  {2, 4
};
#define _Eps1NP_COUNT 1
RDomain _Eps1NP_[_Eps1NP_COUNT] =  {0};
/* Characters that cannot stand in a C name are escaped: % becomes _P, - becomes _M, @ becomes _A
   and ^ becomes _C, so NP%%%NN gives NP_P_P_PNN. The underscore itself becomes _U, which keeps an
   escaped name distinct from one that merely contains these letters. */
#define _T1NP_P_P_PNN_COUNT 0
#define _T1NP_P_P_PNN_  NULL
#define _U1NP_P_P_PNN_COUNT 0
#define _U1NP_P_P_PNN_  NULL
#define _B1NP_P_P_PNN_COUNT 1
/* Rule 7 has the same right side, DT N, as binary rule 2 of NP; only the left symbol differs. */
RDomain _B1NP_P_P_PNN_[_B1NP_P_P_PNN_COUNT] =  {7};
#define _Eps1NP_P_P_PNN_COUNT 1
RDomain _Eps1NP_P_P_PNN_[_Eps1NP_P_P_PNN_COUNT] =  {3};
#define _T1P_COUNT 1
RDomain _T1P_[_T1P_COUNT] =  {8};
#define _U1P_COUNT 0
#define _U1P_  NULL
#define _B1P_COUNT 0
#define _B1P_  NULL
#define _Eps1P_COUNT 1
RDomain _Eps1P_[_Eps1P_COUNT] =  {5};
#define _T1PP_COUNT 0
#define _T1PP_  NULL
#define _U1PP_COUNT 0
#define _U1PP_  NULL
#define _B1PP_COUNT 1
RDomain _B1PP_[_B1PP_COUNT] =  {5};
#define _Eps1PP_COUNT 0
#define _Eps1PP_  NULL
#define _T1S_COUNT 0
#define _T1S_  NULL
#define _U1S_COUNT 1
RDomain _U1S_[_U1S_COUNT] =  {0};
#define _B1S_COUNT 1
RDomain _B1S_[_B1S_COUNT] =  {0};
#define _Eps1S_COUNT 0
#define _Eps1S_  NULL
#define _T1S_MSBJ_COUNT 0
#define _T1S_MSBJ_  NULL
#define _U1S_MSBJ_COUNT 0
#define _U1S_MSBJ_  NULL
#define _B1S_MSBJ_COUNT 1
RDomain _B1S_MSBJ_[_B1S_MSBJ_COUNT] =  {3
};
#define _Eps1S_MSBJ_COUNT 0
#define _Eps1S_MSBJ_  NULL
#define _T1V_COUNT 3
/* Three words lead to V: rule 0 is "walks_", rule 4 is "sees_" and rule 10 is "runs_". */
RDomain _T1V_[_T1V_COUNT] =  {0, 4, 10};
#define _U1V_COUNT 0
#define _U1V_  NULL
#define _B1V_COUNT 0
#define _B1V_  NULL
#define _Eps1V_COUNT 1
RDomain _Eps1V_[_Eps1V_COUNT] =  {2};
#define _T1V_A_COUNT 1
RDomain _T1V_A_[_T1V_A_COUNT] =  {9};
#define _U1V_A_COUNT 0
#define _U1V_A_  NULL
#define _B1V_A_COUNT 0
#define _B1V_A_  NULL
#define _Eps1V_A_COUNT 0
#define _Eps1V_A_  NULL
#define _T1VP_COUNT 0
#define _T1VP_  NULL
#define _U1VP_COUNT 1
RDomain _U1VP_[_U1VP_COUNT] =  {1};
#define _B1VP_COUNT 1
RDomain _B1VP_[_B1VP_COUNT] =  {1};
#define _Eps1VP_COUNT 1
RDomain _Eps1VP_[_Eps1VP_COUNT] =  {1};
#define _T1VP_CS_COUNT 0
#define _T1VP_CS_  NULL
#define _U1VP_CS_COUNT 0
#define _U1VP_CS_  NULL
#define _B1VP_CS_COUNT 1
RDomain _B1VP_CS_[_B1VP_CS_COUNT] =  {6
};
#define _Eps1VP_CS_COUNT 1
RDomain _Eps1VP_CS_[_Eps1VP_CS_COUNT] =  {6};
/* Rules by left-hand symbol; the row number is the nonterminal number used in the rules. A row has
   ten initialisers: the name as spelled in the grammar, four pairs of list and count, and a final
   0.0, so NTStruct needs a tenth member to take it. */
struct NTStruct IVNTArray1[IVNonTSize1] = {
{"DT",_T1DT_, _T1DT_COUNT, _U1DT_, _U1DT_COUNT, _B1DT_, _B1DT_COUNT, _Eps1DT_, _Eps1DT_COUNT, 0.000000},
 {"N",_T1N_, _T1N_COUNT, _U1N_, _U1N_COUNT, _B1N_, _B1N_COUNT, _Eps1N_, _Eps1N_COUNT, 0.000000},
 {"NP",_T1NP_, _T1NP_COUNT, _U1NP_, _U1NP_COUNT, _B1NP_, _B1NP_COUNT, _Eps1NP_, _Eps1NP_COUNT, 0.000000},
 {"NP%%%NN",_T1NP_P_P_PNN_, _T1NP_P_P_PNN_COUNT, _U1NP_P_P_PNN_, _U1NP_P_P_PNN_COUNT, _B1NP_P_P_PNN_, _B1NP_P_P_PNN_COUNT, _Eps1NP_P_P_PNN_, _Eps1NP_P_P_PNN_COUNT, 0.000000},
 {"P",_T1P_, _T1P_COUNT, _U1P_, _U1P_COUNT, _B1P_, _B1P_COUNT, _Eps1P_, _Eps1P_COUNT, 0.000000},
 {"PP",_T1PP_, _T1PP_COUNT, _U1PP_, _U1PP_COUNT, _B1PP_, _B1PP_COUNT, _Eps1PP_, _Eps1PP_COUNT, 0.000000},
 {"S",_T1S_, _T1S_COUNT, _U1S_, _U1S_COUNT, _B1S_, _B1S_COUNT, _Eps1S_, _Eps1S_COUNT, 0.000000},
 {"S-SBJ",_T1S_MSBJ_, _T1S_MSBJ_COUNT, _U1S_MSBJ_, _U1S_MSBJ_COUNT, _B1S_MSBJ_, _B1S_MSBJ_COUNT, _Eps1S_MSBJ_, _Eps1S_MSBJ_COUNT, 0.000000},
 {"V",_T1V_, _T1V_COUNT, _U1V_, _U1V_COUNT, _B1V_, _B1V_COUNT, _Eps1V_, _Eps1V_COUNT, 0.000000},
 {"V@",_T1V_A_, _T1V_A_COUNT, _U1V_A_, _U1V_A_COUNT, _B1V_A_, _B1V_A_COUNT, _Eps1V_A_, _Eps1V_A_COUNT, 0.000000},
 {"VP",_T1VP_, _T1VP_COUNT, _U1VP_, _U1VP_COUNT, _B1VP_, _B1VP_COUNT, _Eps1VP_, _Eps1VP_COUNT, 0.000000},
 {"VP^S",_T1VP_CS_, _T1VP_CS_COUNT, _U1VP_CS_, _U1VP_CS_COUNT, _B1VP_CS_, _B1VP_CS_COUNT, _Eps1VP_CS_, _Eps1VP_CS_COUNT, 0.000000}
}; /* End of NTArray */
/* From here the lists are keyed by the first right-hand symbol instead of the left side. Only
   unary and binary rules have a nonterminal there, so the terminal and epsilon lists are empty for
   every symbol. */
#define _Rhs1T1DT_COUNT 0
#define _Rhs1T1DT_  NULL
#define _Rhs1U1DT_COUNT 0
#define _Rhs1U1DT_  NULL
#define _Rhs1B1DT_COUNT 2
/* DT opens binary rules 2 (NP) and 7 (NP%%%NN). Both wait for an N, so a DT followed by N yields
   two different parents. */
RDomain _Rhs1B1DT_[_Rhs1B1DT_COUNT] =  {2, 7};
#define _Rhs1Eps1DT_COUNT 0
#define _Rhs1Eps1DT_  NULL
#define _Rhs1T1N_COUNT 0
#define _Rhs1T1N_  NULL
#define _Rhs1U1N_COUNT 0
#define _Rhs1U1N_  NULL
#define _Rhs1B1N_COUNT 0
#define _Rhs1B1N_  NULL
#define _Rhs1Eps1N_COUNT 0
#define _Rhs1Eps1N_  NULL
#define _Rhs1T1NP_COUNT 0
#define _Rhs1T1NP_  NULL
#define _Rhs1U1NP_COUNT 0
#define _Rhs1U1NP_  NULL
#define _Rhs1B1NP_COUNT 3
/* NP opens rule 0 (S), rule 3 (S-SBJ) and rule 4 (NP again, with a PP behind it). */
RDomain _Rhs1B1NP_[_Rhs1B1NP_COUNT] =  {0, 3, 4};
#define _Rhs1Eps1NP_COUNT 0
#define _Rhs1Eps1NP_  NULL
#define _Rhs1T1NP_P_P_PNN_COUNT 0
#define _Rhs1T1NP_P_P_PNN_  NULL
#define _Rhs1U1NP_P_P_PNN_COUNT 0
#define _Rhs1U1NP_P_P_PNN_  NULL
#define _Rhs1B1NP_P_P_PNN_COUNT 0
#define _Rhs1B1NP_P_P_PNN_  NULL
#define _Rhs1Eps1NP_P_P_PNN_COUNT 0
#define _Rhs1Eps1NP_P_P_PNN_  NULL
#define _Rhs1T1P_COUNT 0
#define _Rhs1T1P_  NULL
#define _Rhs1U1P_COUNT 0
#define _Rhs1U1P_  NULL
#define _Rhs1B1P_COUNT 1
RDomain _Rhs1B1P_[_Rhs1B1P_COUNT] =  {5};
#define _Rhs1Eps1P_COUNT 0
#define _Rhs1Eps1P_  NULL
#define _Rhs1T1PP_COUNT 0
#define _Rhs1T1PP_  NULL
#define _Rhs1U1PP_COUNT 0
#define _Rhs1U1PP_  NULL
#define _Rhs1B1PP_COUNT 0
#define _Rhs1B1PP_  NULL
#define _Rhs1Eps1PP_COUNT 0
#define _Rhs1Eps1PP_  NULL
#define _Rhs1T1S_COUNT 0
#define _Rhs1T1S_  NULL
#define _Rhs1U1S_COUNT 0
#define _Rhs1U1S_  NULL
#define _Rhs1B1S_COUNT 0
#define _Rhs1B1S_  NULL
#define _Rhs1Eps1S_COUNT 0
#define _Rhs1Eps1S_  NULL
#define _Rhs1T1S_MSBJ_COUNT 0
#define _Rhs1T1S_MSBJ_  NULL
#define _Rhs1U1S_MSBJ_COUNT 0
#define _Rhs1U1S_MSBJ_  NULL
#define _Rhs1B1S_MSBJ_COUNT 0
#define _Rhs1B1S_MSBJ_  NULL
#define _Rhs1Eps1S_MSBJ_COUNT 0
#define _Rhs1Eps1S_MSBJ_  NULL
#define _Rhs1T1V_COUNT 0
#define _Rhs1T1V_  NULL
#define _Rhs1U1V_COUNT 1
/* Unary rule 1 makes a VP from a V, and unary rule 0 then makes an S from that VP. Going upwards
   from V therefore takes two unary steps, and one pass that looks only at V would miss S. The
   chain ends at S, so it has no cycle. */
RDomain _Rhs1U1V_[_Rhs1U1V_COUNT] =  {1};
#define _Rhs1B1V_COUNT 1
RDomain _Rhs1B1V_[_Rhs1B1V_COUNT] =  {1
};
#define _Rhs1Eps1V_COUNT 0
#define _Rhs1Eps1V_  NULL
#define _Rhs1T1V_A_COUNT 0
#define _Rhs1T1V_A_  NULL
#define _Rhs1U1V_A_COUNT 0
#define _Rhs1U1V_A_  NULL
#define _Rhs1B1V_A_COUNT 1
RDomain _Rhs1B1V_A_[_Rhs1B1V_A_COUNT] =  {6};
#define _Rhs1Eps1V_A_COUNT 0
#define _Rhs1Eps1V_A_  NULL
#define _Rhs1T1VP_COUNT 0
#define _Rhs1T1VP_  NULL
#define _Rhs1U1VP_COUNT 1
RDomain _Rhs1U1VP_[_Rhs1U1VP_COUNT] =  {0};
#define _Rhs1B1VP_COUNT 0
#define _Rhs1B1VP_  NULL
#define _Rhs1Eps1VP_COUNT 0
#define _Rhs1Eps1VP_  NULL
#define _Rhs1T1VP_CS_COUNT 0
#define _Rhs1T1VP_CS_  NULL
#define _Rhs1U1VP_CS_COUNT 0
#define _Rhs1U1VP_CS_  NULL
#define _Rhs1B1VP_CS_COUNT 0
#define _Rhs1B1VP_CS_  NULL
#define _Rhs1Eps1VP_CS_COUNT 0
#define _Rhs1Eps1VP_CS_  NULL
/* Same row numbers and row layout as IVNTArray1, but a row lists the rules in which its symbol
   comes first on the right. Each binary rule occurs in exactly one row here and in one row of
   IVRhs2Array1. */
struct NTStruct IVRhs1Array1[IVNonTSize1] = {
{"DT",_Rhs1T1DT_, _Rhs1T1DT_COUNT, _Rhs1U1DT_, _Rhs1U1DT_COUNT, _Rhs1B1DT_, _Rhs1B1DT_COUNT, _Rhs1Eps1DT_, _Rhs1Eps1DT_COUNT, 0.000000},
 {"N",_Rhs1T1N_, _Rhs1T1N_COUNT, _Rhs1U1N_, _Rhs1U1N_COUNT, _Rhs1B1N_, _Rhs1B1N_COUNT, _Rhs1Eps1N_, _Rhs1Eps1N_COUNT, 0.000000},
 {"NP",_Rhs1T1NP_, _Rhs1T1NP_COUNT, _Rhs1U1NP_, _Rhs1U1NP_COUNT, _Rhs1B1NP_, _Rhs1B1NP_COUNT, _Rhs1Eps1NP_, _Rhs1Eps1NP_COUNT, 0.000000},
 {"NP%%%NN",_Rhs1T1NP_P_P_PNN_, _Rhs1T1NP_P_P_PNN_COUNT, _Rhs1U1NP_P_P_PNN_, _Rhs1U1NP_P_P_PNN_COUNT, _Rhs1B1NP_P_P_PNN_, _Rhs1B1NP_P_P_PNN_COUNT, _Rhs1Eps1NP_P_P_PNN_, _Rhs1Eps1NP_P_P_PNN_COUNT, 0.000000},
 {"P",_Rhs1T1P_, _Rhs1T1P_COUNT, _Rhs1U1P_, _Rhs1U1P_COUNT, _Rhs1B1P_, _Rhs1B1P_COUNT, _Rhs1Eps1P_, _Rhs1Eps1P_COUNT, 0.000000},
 {"PP",_Rhs1T1PP_, _Rhs1T1PP_COUNT, _Rhs1U1PP_, _Rhs1U1PP_COUNT, _Rhs1B1PP_, _Rhs1B1PP_COUNT, _Rhs1Eps1PP_, _Rhs1Eps1PP_COUNT, 0.000000},
 {"S",_Rhs1T1S_, _Rhs1T1S_COUNT, _Rhs1U1S_, _Rhs1U1S_COUNT, _Rhs1B1S_, _Rhs1B1S_COUNT, _Rhs1Eps1S_, _Rhs1Eps1S_COUNT, 0.000000},
 {"S-SBJ",_Rhs1T1S_MSBJ_, _Rhs1T1S_MSBJ_COUNT, _Rhs1U1S_MSBJ_, _Rhs1U1S_MSBJ_COUNT, _Rhs1B1S_MSBJ_, _Rhs1B1S_MSBJ_COUNT, _Rhs1Eps1S_MSBJ_, _Rhs1Eps1S_MSBJ_COUNT, 0.000000},
 {"V",_Rhs1T1V_, _Rhs1T1V_COUNT, _Rhs1U1V_, _Rhs1U1V_COUNT, _Rhs1B1V_, _Rhs1B1V_COUNT, _Rhs1Eps1V_, _Rhs1Eps1V_COUNT, 0.000000},
 {"V@",_Rhs1T1V_A_, _Rhs1T1V_A_COUNT, _Rhs1U1V_A_, _Rhs1U1V_A_COUNT, _Rhs1B1V_A_, _Rhs1B1V_A_COUNT, _Rhs1Eps1V_A_, _Rhs1Eps1V_A_COUNT, 0.000000},
 {"VP",_Rhs1T1VP_, _Rhs1T1VP_COUNT, _Rhs1U1VP_, _Rhs1U1VP_COUNT, _Rhs1B1VP_, _Rhs1B1VP_COUNT, _Rhs1Eps1VP_, _Rhs1Eps1VP_COUNT, 0.000000},
 {"VP^S",_Rhs1T1VP_CS_, _Rhs1T1VP_CS_COUNT, _Rhs1U1VP_CS_, _Rhs1U1VP_CS_COUNT, _Rhs1B1VP_CS_, _Rhs1B1VP_CS_COUNT, _Rhs1Eps1VP_CS_, _Rhs1Eps1VP_CS_COUNT, 0.000000}
}; /* End of Rhs1Array */
/* Lists keyed by the second right-hand symbol. Only binary rules have one, so the terminal, unary
   and epsilon lists are empty throughout. */
#define _Rhs2T1DT_COUNT 0
#define _Rhs2T1DT_  NULL
#define _Rhs2U1DT_COUNT 0
#define _Rhs2U1DT_  NULL
#define _Rhs2B1DT_COUNT 0
#define _Rhs2B1DT_  NULL
#define _Rhs2Eps1DT_COUNT 0
#define _Rhs2Eps1DT_  NULL
#define _Rhs2T1N_COUNT 0
#define _Rhs2T1N_  NULL
#define _Rhs2U1N_COUNT 0
#define _Rhs2U1N_  NULL
#define _Rhs2B1N_COUNT 2
RDomain _Rhs2B1N_[_Rhs2B1N_COUNT] =  {2, 7};
#define _Rhs2Eps1N_COUNT 0
#define _Rhs2Eps1N_  NULL
#define _Rhs2T1NP_COUNT 0
#define _Rhs2T1NP_  NULL
#define _Rhs2U1NP_COUNT 0
#define _Rhs2U1NP_  NULL
#define _Rhs2B1NP_COUNT 2
/* Rules that join two neighbours are those found in both the first-child list of the left one and
   the second-child list of the right one. For V and NP, {1} and {1, 5} share rule 1, which gives a
   VP; for P and NP, {5} and {1, 5} share rule 5, a PP. */
RDomain _Rhs2B1NP_[_Rhs2B1NP_COUNT] =  {1, 5};
#define _Rhs2Eps1NP_COUNT 0
#define _Rhs2Eps1NP_  NULL
#define _Rhs2T1NP_P_P_PNN_COUNT 0
#define _Rhs2T1NP_P_P_PNN_  NULL
#define _Rhs2U1NP_P_P_PNN_COUNT 0
#define _Rhs2U1NP_P_P_PNN_  NULL
#define _Rhs2B1NP_P_P_PNN_COUNT 1
RDomain _Rhs2B1NP_P_P_PNN_[_Rhs2B1NP_P_P_PNN_COUNT] =  {6};
#define _Rhs2Eps1NP_P_P_PNN_COUNT 0
#define _Rhs2Eps1NP_P_P_PNN_  NULL
#define _Rhs2T1P_COUNT 0
#define _Rhs2T1P_  NULL
#define _Rhs2U1P_COUNT 0
#define _Rhs2U1P_  NULL
#define _Rhs2B1P_COUNT 0
#define _Rhs2B1P_  NULL
#define _Rhs2Eps1P_COUNT 0
#define _Rhs2Eps1P_  NULL
#define _Rhs2T1PP_COUNT 0
#define _Rhs2T1PP_  NULL
#define _Rhs2U1PP_COUNT 0
#define _Rhs2U1PP_  NULL
#define _Rhs2B1PP_COUNT 1
RDomain _Rhs2B1PP_[_Rhs2B1PP_COUNT] =  {4};
#define _Rhs2Eps1PP_COUNT 0
#define _Rhs2Eps1PP_  NULL
#define _Rhs2T1S_COUNT 0
#define _Rhs2T1S_  NULL
#define _Rhs2U1S_COUNT 0
#define _Rhs2U1S_  NULL
#define _Rhs2B1S_COUNT 0
#define _Rhs2B1S_  NULL
#define _Rhs2Eps1S_COUNT 0
#define _Rhs2Eps1S_  NULL
#define _Rhs2T1S_MSBJ_COUNT 0
#define _Rhs2T1S_MSBJ_  NULL
#define _Rhs2U1S_MSBJ_COUNT 0
#define _Rhs2U1S_MSBJ_  NULL
#define _Rhs2B1S_MSBJ_COUNT 0
#define _Rhs2B1S_MSBJ_  NULL
#define _Rhs2Eps1S_MSBJ_COUNT 0
#define _Rhs2Eps1S_MSBJ_  NULL
#define _Rhs2T1V_COUNT 0
#define _Rhs2T1V_  NULL
#define _Rhs2U1V_COUNT 0
#define _Rhs2U1V_  NULL
#define _Rhs2B1V_COUNT 0
#define _Rhs2B1V_  NULL
#define _Rhs2Eps1V_COUNT 0
#define _Rhs2Eps1V_  NULL
#define _Rhs2T1V_A_COUNT 0
#define _Rhs2T1V_A_  NULL
#define _Rhs2U1V_A_COUNT 0
#define _Rhs2U1V_A_  NULL
#define _Rhs2B1V_A_COUNT 0
#define _Rhs2B1V_A_  NULL
#define _Rhs2Eps1V_A_COUNT 0
#define _Rhs2Eps1V_A_  NULL
#define _Rhs2T1VP_COUNT 0
#define _Rhs2T1VP_  NULL
#define _Rhs2U1VP_COUNT 0
#define _Rhs2U1VP_  NULL
#define _Rhs2B1VP_COUNT 1
RDomain _Rhs2B1VP_[_Rhs2B1VP_COUNT] =  {0
};
#define _Rhs2Eps1VP_COUNT 0
#define _Rhs2Eps1VP_  NULL
#define _Rhs2T1VP_CS_COUNT 0
#define _Rhs2T1VP_CS_  NULL
#define _Rhs2U1VP_CS_COUNT 0
#define _Rhs2U1VP_CS_  NULL
#define _Rhs2B1VP_CS_COUNT 1
RDomain _Rhs2B1VP_CS_[_Rhs2B1VP_CS_COUNT] =  {3};
#define _Rhs2Eps1VP_CS_COUNT 0
#define _Rhs2Eps1VP_CS_  NULL
/* The rows of S and S-SBJ are empty both here and in IVRhs1Array1: no rule has them on its right
   side, so they can stand only at the top of a tree. */
struct NTStruct IVRhs2Array1[IVNonTSize1] = {
{"DT",_Rhs2T1DT_, _Rhs2T1DT_COUNT, _Rhs2U1DT_, _Rhs2U1DT_COUNT, _Rhs2B1DT_, _Rhs2B1DT_COUNT, _Rhs2Eps1DT_, _Rhs2Eps1DT_COUNT, 0.000000},
 {"N",_Rhs2T1N_, _Rhs2T1N_COUNT, _Rhs2U1N_, _Rhs2U1N_COUNT, _Rhs2B1N_, _Rhs2B1N_COUNT, _Rhs2Eps1N_, _Rhs2Eps1N_COUNT, 0.000000},
 {"NP",_Rhs2T1NP_, _Rhs2T1NP_COUNT, _Rhs2U1NP_, _Rhs2U1NP_COUNT, _Rhs2B1NP_, _Rhs2B1NP_COUNT, _Rhs2Eps1NP_, _Rhs2Eps1NP_COUNT, 0.000000},
 {"NP%%%NN",_Rhs2T1NP_P_P_PNN_, _Rhs2T1NP_P_P_PNN_COUNT, _Rhs2U1NP_P_P_PNN_, _Rhs2U1NP_P_P_PNN_COUNT, _Rhs2B1NP_P_P_PNN_, _Rhs2B1NP_P_P_PNN_COUNT, _Rhs2Eps1NP_P_P_PNN_, _Rhs2Eps1NP_P_P_PNN_COUNT, 0.000000},
 {"P",_Rhs2T1P_, _Rhs2T1P_COUNT, _Rhs2U1P_, _Rhs2U1P_COUNT, _Rhs2B1P_, _Rhs2B1P_COUNT, _Rhs2Eps1P_, _Rhs2Eps1P_COUNT, 0.000000},
 {"PP",_Rhs2T1PP_, _Rhs2T1PP_COUNT, _Rhs2U1PP_, _Rhs2U1PP_COUNT, _Rhs2B1PP_, _Rhs2B1PP_COUNT, _Rhs2Eps1PP_, _Rhs2Eps1PP_COUNT, 0.000000},
 {"S",_Rhs2T1S_, _Rhs2T1S_COUNT, _Rhs2U1S_, _Rhs2U1S_COUNT, _Rhs2B1S_, _Rhs2B1S_COUNT, _Rhs2Eps1S_, _Rhs2Eps1S_COUNT, 0.000000},
 {"S-SBJ",_Rhs2T1S_MSBJ_, _Rhs2T1S_MSBJ_COUNT, _Rhs2U1S_MSBJ_, _Rhs2U1S_MSBJ_COUNT, _Rhs2B1S_MSBJ_, _Rhs2B1S_MSBJ_COUNT, _Rhs2Eps1S_MSBJ_, _Rhs2Eps1S_MSBJ_COUNT, 0.000000},
 {"V",_Rhs2T1V_, _Rhs2T1V_COUNT, _Rhs2U1V_, _Rhs2U1V_COUNT, _Rhs2B1V_, _Rhs2B1V_COUNT, _Rhs2Eps1V_, _Rhs2Eps1V_COUNT, 0.000000},
 {"V@",_Rhs2T1V_A_, _Rhs2T1V_A_COUNT, _Rhs2U1V_A_, _Rhs2U1V_A_COUNT, _Rhs2B1V_A_, _Rhs2B1V_A_COUNT, _Rhs2Eps1V_A_, _Rhs2Eps1V_A_COUNT, 0.000000},
 {"VP",_Rhs2T1VP_, _Rhs2T1VP_COUNT, _Rhs2U1VP_, _Rhs2U1VP_COUNT, _Rhs2B1VP_, _Rhs2B1VP_COUNT, _Rhs2Eps1VP_, _Rhs2Eps1VP_COUNT, 0.000000},
 {"VP^S",_Rhs2T1VP_CS_, _Rhs2T1VP_CS_COUNT, _Rhs2U1VP_CS_, _Rhs2U1VP_CS_COUNT, _Rhs2B1VP_CS_, _Rhs2B1VP_CS_COUNT, _Rhs2Eps1VP_CS_, _Rhs2Eps1VP_CS_COUNT, 0.000000}
}; /* End of Rhs2Array */
/* TermsArray ****/
/* struct TermStruct {
char *Term;
RDomain *TRules;
RDomain TCount;
};
 */
#define _T1a_U_COUNT 1
/* Terminal rules keyed by word. The numbers index IVT1Rules just as the _T1 lists of the
   nonterminals do: rule 6, DT to "a_", stands both here and in _T1DT_. The word's closing
   underscore is escaped to _U in the list name. */
RDomain _T1a_U_[_T1a_U_COUNT] =  {6};
#define _T1cat_U_COUNT 1
RDomain _T1cat_U_[_T1cat_U_COUNT] =  {7};
#define _T1dog_U_COUNT 1
RDomain _T1dog_U_[_T1dog_U_COUNT] =  {2};
#define _T1eats_U_COUNT 1
RDomain _T1eats_U_[_T1eats_U_COUNT] =  {9};
#define _T1john_U_COUNT 1
RDomain _T1john_U_[_T1john_U_COUNT] =  {3};
#define _T1mary_U_COUNT 1
RDomain _T1mary_U_[_T1mary_U_COUNT] =  {5};
#define _T1runs_U_COUNT 1
RDomain _T1runs_U_[_T1runs_U_COUNT] =  {10};
#define _T1sees_U_COUNT 1
RDomain _T1sees_U_[_T1sees_U_COUNT] =  {4
};
#define _T1the_U_COUNT 1
RDomain _T1the_U_[_T1the_U_COUNT] =  {1};
#define _T1walks_U_COUNT 1
RDomain _T1walks_U_[_T1walks_U_COUNT] =  {0};
#define _T1with_U_COUNT 1
RDomain _T1with_U_[_T1with_U_COUNT] =  {8};
/* The row number is the word number in the second field of a terminal rule. There are eleven words
   and eleven terminal rules, one for each word, so a word fixes its nonterminal: "cat_" leads to
   rule 7, {1,1,-1}, which is N. */
struct TermStruct IVTermsArray1[IVTermsSize1] = {
{"a_",_T1a_U_, _T1a_U_COUNT},
 {"cat_",_T1cat_U_, _T1cat_U_COUNT},
 {"dog_",_T1dog_U_, _T1dog_U_COUNT},
 {"eats_",_T1eats_U_, _T1eats_U_COUNT},
 {"john_",_T1john_U_, _T1john_U_COUNT},
 {"mary_",_T1mary_U_, _T1mary_U_COUNT},
 {"runs_",_T1runs_U_, _T1runs_U_COUNT},
 {"sees_",_T1sees_U_, _T1sees_U_COUNT},
 {"the_",_T1the_U_, _T1the_U_COUNT},
 {"walks_",_T1walks_U_, _T1walks_U_COUNT},
 {"with_",_T1with_U_, _T1with_U_COUNT}
}; /* End of TermsArray */
/* struct R_AppsPlace {
       int Place;
       int RootsNum;
       int OthersNum;
};
   one slot per rule: its node records in the codes file begin at byte Place,
   RootsNum roots (own code 1) first, then OthersNum others */
#define IVCodesSize1 54
/* Slots run in step with IVT1Rules. A record takes 12 bytes, so a slot ends at Place + 12 *
   (RootsNum + OthersNum): rule 1 starts at 228, has 4 records and ends at 276, where rule 2
   starts. The slots of all four arrays together cover 648 bytes without gaps, which is 54 records,
   the value of IVCodesSize1. */
struct R_AppsPlace IVT_R_Apps1[IVT1RSize] = {
{168,0,1}, {228,0,4}, {276,1,1}, {300,1,0}, {312,0,1}, {324,0,1}, {420,0,1}, {432,0,1}, 
{468,0,1}, {504,0,2}, {564,0,1}};
/* The slots of the four kinds are interleaved in the file: unary rule 0 starts at 540, where
   epsilon rule 3 ends, and unary rule 1 ends at 564, where terminal rule 10 starts. A changed
   record count in one array therefore moves later slots in the others. */
struct R_AppsPlace IVU_R_Apps1[IVU1RSize] = {
{540,1,0}, {552,0,1}};
/* The file starts with binary rule 0: two root records fill bytes 0 to 23, and epsilon rule 0
   follows at 24. Eleven of the fourteen roots belong to binary rules. */
struct R_AppsPlace IVB_R_Apps1[IVB1RSize] = {
{0,2,0}, {120,3,1}, {180,2,2}, {372,2,0}, {396,1,1}, {444,0,2}, {480,1,1}, {636,0,1}};
/* No epsilon rule has a root record, so none is the top of a subtree. Roots over all four arrays
   add up to 14 (2 terminal, 1 unary, 11 binary), one for each entry of IVTheProbOf1. */
struct R_AppsPlace IVEps_R_Apps1[IVEps1RSize] = {
{24,0,8}, {336,0,1}, {348,0,2}, {528,0,1}, {576,0,3}, {612,0,1}, {624,0,1}};
/* log10 probability of every subtree, by subtree code */
#define IVTheProbOfSize1 14
/* As these are logarithms, probabilities are multiplied by adding entries, and all are below zero:
   -1.0 is 0.1, and -0.30103 is about 0.5. Entry 12 is minus the smallest normal double; it is
   still negative, but 10 raised to it rounds to 1. */
double IVTheProbOf1[IVTheProbOfSize1] = {
-0.5, -1.25, -0.75, -2.0, -1.5, -0.30103, -3.5, -0.125, 
-1.0, -2.5, -4.0, -0.9, -2.2250738585072014e-308, -0.6};
