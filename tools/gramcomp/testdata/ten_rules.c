#ifndef IVGrammarNumber
#define IVGrammarNumber  0
#endif
/*defines the names of the binary code files for the parser */
char CodeBINName0[] = ".CodesList.bin";
char ChPlBINName0[] = ".ChildPlace.bin";
/*-----------------------------------*/
#define IVStartNonterminal0 0
#define IVNonTSize0 3
/* enum Nonterminals  */
#define IVTermsSize0 4
/* enum Terminals  */
/* struct RuleStruct {
       NTDomain lhs; 
       TDomain rhs1; 
       NTDomain rhs2; 
};
 *//** ** *** *****/
#define IVT0RSize  6
#define IVU0RSize  2
#define IVB0RSize  1
#define IVEps0RSize  1
/********** Now write all rules **********/
/** Eps Rules **/
struct RuleStruct IVEps0Rules[IVEps0RSize] = {
{0,-1,-1}};
/** Term Rules **/
struct RuleStruct IVT0Rules[IVT0RSize] = {{0,0,-1}, {0,1,-1}, {0,2,-1}, {0,3,-1}, {1,0,-1}, {1,1,-1}};
/** Unary Rules **/
struct RuleStruct IVU0Rules[IVU0RSize] = {{2,0,-1}, {2,1,-1}};
/** Binary Rules **/
struct RuleStruct IVB0Rules[IVB0RSize] = {
{0,1,2}};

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
#define _T0A_COUNT 4
RDomain _T0A_[_T0A_COUNT] =  {0, 1, 2, 3};
#define _U0A_COUNT 0
#define _U0A_  NULL
#define _B0A_COUNT 1
RDomain _B0A_[_B0A_COUNT] =  {0};
#define _Eps0A_COUNT 1
RDomain _Eps0A_[_Eps0A_COUNT] =  {0};
#define _T0B_COUNT 2
RDomain _T0B_[_T0B_COUNT] =  {4, 5};
#define _U0B_COUNT 0
#define _U0B_  NULL
#define _B0B_COUNT 0
#define _B0B_  NULL
#define _Eps0B_COUNT 0
#define _Eps0B_  NULL
#define _T0C_COUNT 0
#define _T0C_  NULL
#define _U0C_COUNT 2
RDomain _U0C_[_U0C_COUNT] =  {0, 
1};
#define _B0C_COUNT 0
#define _B0C_  NULL
#define _Eps0C_COUNT 0
#define _Eps0C_  NULL
struct NTStruct IVNTArray0[IVNonTSize0] = {
{"A",_T0A_, _T0A_COUNT, _U0A_, _U0A_COUNT, _B0A_, _B0A_COUNT, _Eps0A_, _Eps0A_COUNT, 0.000000},
 {"B",_T0B_, _T0B_COUNT, _U0B_, _U0B_COUNT, _B0B_, _B0B_COUNT, _Eps0B_, _Eps0B_COUNT, 0.000000},
 {"C",_T0C_, _T0C_COUNT, _U0C_, _U0C_COUNT, _B0C_, _B0C_COUNT, _Eps0C_, _Eps0C_COUNT, 0.000000}
}; /* End of NTArray */
#define _Rhs1T0A_COUNT 0
#define _Rhs1T0A_  NULL
#define _Rhs1U0A_COUNT 1
RDomain _Rhs1U0A_[_Rhs1U0A_COUNT] =  {0};
#define _Rhs1B0A_COUNT 0
#define _Rhs1B0A_  NULL
#define _Rhs1Eps0A_COUNT 0
#define _Rhs1Eps0A_  NULL
#define _Rhs1T0B_COUNT 0
#define _Rhs1T0B_  NULL
#define _Rhs1U0B_COUNT 1
RDomain _Rhs1U0B_[_Rhs1U0B_COUNT] =  {1};
#define _Rhs1B0B_COUNT 1
RDomain _Rhs1B0B_[_Rhs1B0B_COUNT] =  {0};
#define _Rhs1Eps0B_COUNT 0
#define _Rhs1Eps0B_  NULL
#define _Rhs1T0C_COUNT 0
#define _Rhs1T0C_  NULL
#define _Rhs1U0C_COUNT 0
#define _Rhs1U0C_  NULL
#define _Rhs1B0C_COUNT 0
#define _Rhs1B0C_  NULL
#define _Rhs1Eps0C_COUNT 0
#define _Rhs1Eps0C_  NULL
struct NTStruct IVRhs1Array0[IVNonTSize0] = {
{"A",_Rhs1T0A_, _Rhs1T0A_COUNT, _Rhs1U0A_, _Rhs1U0A_COUNT, _Rhs1B0A_, _Rhs1B0A_COUNT, _Rhs1Eps0A_, _Rhs1Eps0A_COUNT, 0.000000},
 {"B",_Rhs1T0B_, _Rhs1T0B_COUNT, _Rhs1U0B_, _Rhs1U0B_COUNT, _Rhs1B0B_, _Rhs1B0B_COUNT, _Rhs1Eps0B_, _Rhs1Eps0B_COUNT, 0.000000},
 {"C",_Rhs1T0C_, _Rhs1T0C_COUNT, _Rhs1U0C_, _Rhs1U0C_COUNT, _Rhs1B0C_, _Rhs1B0C_COUNT, _Rhs1Eps0C_, _Rhs1Eps0C_COUNT, 0.000000}
}; /* End of Rhs1Array */
#define _Rhs2T0A_COUNT 0
#define _Rhs2T0A_  NULL
#define _Rhs2U0A_COUNT 0
#define _Rhs2U0A_  NULL
#define _Rhs2B0A_COUNT 0
#define _Rhs2B0A_  NULL
#define _Rhs2Eps0A_COUNT 0
#define _Rhs2Eps0A_  NULL
#define _Rhs2T0B_COUNT 0
#define _Rhs2T0B_  NULL
#define _Rhs2U0B_COUNT 0
#define _Rhs2U0B_  NULL
#define _Rhs2B0B_COUNT 0
#define _Rhs2B0B_  NULL
#define _Rhs2Eps0B_COUNT 0
#define _Rhs2Eps0B_  NULL
#define _Rhs2T0C_COUNT 0
#define _Rhs2T0C_  NULL
#define _Rhs2U0C_COUNT 0
#define _Rhs2U0C_  NULL
#define _Rhs2B0C_COUNT 1
RDomain _Rhs2B0C_[_Rhs2B0C_COUNT] =  {0};
#define _Rhs2Eps0C_COUNT 0
#define _Rhs2Eps0C_  NULL
struct NTStruct IVRhs2Array0[IVNonTSize0] = {
{"A",_Rhs2T0A_, _Rhs2T0A_COUNT, _Rhs2U0A_, _Rhs2U0A_COUNT, _Rhs2B0A_, _Rhs2B0A_COUNT, _Rhs2Eps0A_, _Rhs2Eps0A_COUNT, 0.000000},
 {"B",_Rhs2T0B_, _Rhs2T0B_COUNT, _Rhs2U0B_, _Rhs2U0B_COUNT, _Rhs2B0B_, _Rhs2B0B_COUNT, _Rhs2Eps0B_, _Rhs2Eps0B_COUNT, 0.000000},
 {"C",_Rhs2T0C_, _Rhs2T0C_COUNT, _Rhs2U0C_, _Rhs2U0C_COUNT, _Rhs2B0C_, _Rhs2B0C_COUNT, _Rhs2Eps0C_, _Rhs2Eps0C_COUNT, 0.000000}
}; /* End of Rhs2Array */
/* TermsArray ****/
/* struct TermStruct {
char *Term;
RDomain *TRules;
RDomain TCount;
};
 */
#define _T0a_U_COUNT 2
RDomain _T0a_U_[_T0a_U_COUNT] =  {0, 4};
#define _T0b_U_COUNT 2
RDomain _T0b_U_[_T0b_U_COUNT] =  {1, 5
};
#define _T0c_U_COUNT 1
RDomain _T0c_U_[_T0c_U_COUNT] =  {2};
#define _T0d_U_COUNT 1
RDomain _T0d_U_[_T0d_U_COUNT] =  {3};
struct TermStruct IVTermsArray0[IVTermsSize0] = {
{"a_",_T0a_U_, _T0a_U_COUNT},
 {"b_",_T0b_U_, _T0b_U_COUNT},
 {"c_",_T0c_U_, _T0c_U_COUNT},
 {"d_",_T0d_U_, _T0d_U_COUNT}
}; /* End of TermsArray */
/* struct R_AppsPlace {
       int Place;
       int RootsNum;
       int OthersNum;
};
   one slot per rule: its node records in the codes file begin at byte Place,
   RootsNum roots (own code 1) first, then OthersNum others */
#define IVCodesSize0 0
struct R_AppsPlace IVT_R_Apps0[IVT0RSize] = {
{0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}, {0,0,0}};
struct R_AppsPlace IVU_R_Apps0[IVU0RSize] = {
{0,0,0}, {0,0,0}};
struct R_AppsPlace IVB_R_Apps0[IVB0RSize] = {
{0,0,0}};
struct R_AppsPlace IVEps_R_Apps0[IVEps0RSize] = {
{0,0,0}};
/* log10 probability of every subtree, by subtree code */
#define IVTheProbOfSize0 0
double *IVTheProbOf0 = NULL;
