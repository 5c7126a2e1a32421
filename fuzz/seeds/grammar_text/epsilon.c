#ifndef IVGrammarNumber
#define IVGrammarNumber  0
#endif
/*defines the names of the binary code files for the parser */
char CodeBINName0[] = ".CodesList.bin";
char ChPlBINName0[] = ".ChildPlace.bin";
/*-----------------------------------*/
#define IVStartNonterminal0 1
#define IVNonTSize0 3
/* enum Nonterminals  */
#define IVTermsSize0 1
/* enum Terminals  */
/* struct RuleStruct {
       NTDomain lhs; 
       TDomain rhs1; 
       NTDomain rhs2; 
};
 *//** ** *** *****/
#define IVT0RSize  1
#define IVU0RSize  1
#define IVB0RSize  1
#define IVEps0RSize  2
/********** Now write all rules **********/
/** Eps Rules **/
struct RuleStruct IVEps0Rules[IVEps0RSize] = {
{1,-1,-1}, {2,-1,-1}};
/** Term Rules **/
struct RuleStruct IVT0Rules[IVT0RSize] = {{0,0,-1}};
/** Unary Rules **/
struct RuleStruct IVU0Rules[IVU0RSize] = {{2,0,-1}};
/** Binary Rules **/
struct RuleStruct IVB0Rules[IVB0RSize] = {{1,0,2}};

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
#define _T0NP_COUNT 1
RDomain _T0NP_[_T0NP_COUNT] =  {0};
#define _U0NP_COUNT 0
#define _U0NP_  NULL
#define _B0NP_COUNT 0
#define _B0NP_  NULL
#define _Eps0NP_COUNT 0
#define _Eps0NP_  NULL
#define _T0S_COUNT 0
#define _T0S_  NULL
#define _U0S_COUNT 0
#define _U0S_  NULL
#define _B0S_COUNT 1
RDomain _B0S_[_B0S_COUNT] =  {0};
#define _Eps0S_COUNT 1
RDomain _Eps0S_[_Eps0S_COUNT] =  {0};
#define _T0VP_COUNT 0
#define _T0VP_  NULL
#define _U0VP_COUNT 1
RDomain _U0VP_[_U0VP_COUNT] =  {0};
#define _B0VP_COUNT 0
#define _B0VP_  NULL
#define _Eps0VP_COUNT 1
RDomain _Eps0VP_[_Eps0VP_COUNT] =  {1};
struct NTStruct IVNTArray0[IVNonTSize0] = {
{"NP",_T0NP_, _T0NP_COUNT, _U0NP_, _U0NP_COUNT, _B0NP_, _B0NP_COUNT, _Eps0NP_, _Eps0NP_COUNT, 0.000000},
 {"S",_T0S_, _T0S_COUNT, _U0S_, _U0S_COUNT, _B0S_, _B0S_COUNT, _Eps0S_, _Eps0S_COUNT, 0.000000},
 {"VP",_T0VP_, _T0VP_COUNT, _U0VP_, _U0VP_COUNT, _B0VP_, _B0VP_COUNT, _Eps0VP_, _Eps0VP_COUNT, 0.000000}
}; /* End of NTArray */
#define _Rhs1T0NP_COUNT 0
#define _Rhs1T0NP_  NULL
#define _Rhs1U0NP_COUNT 1
RDomain _Rhs1U0NP_[_Rhs1U0NP_COUNT] =  {0};
#define _Rhs1B0NP_COUNT 1
RDomain _Rhs1B0NP_[_Rhs1B0NP_COUNT] =  {0};
#define _Rhs1Eps0NP_COUNT 0
#define _Rhs1Eps0NP_  NULL
#define _Rhs1T0S_COUNT 0
#define _Rhs1T0S_  NULL
#define _Rhs1U0S_COUNT 0
#define _Rhs1U0S_  NULL
#define _Rhs1B0S_COUNT 0
#define _Rhs1B0S_  NULL
#define _Rhs1Eps0S_COUNT 0
#define _Rhs1Eps0S_  NULL
#define _Rhs1T0VP_COUNT 0
#define _Rhs1T0VP_  NULL
#define _Rhs1U0VP_COUNT 0
#define _Rhs1U0VP_  NULL
#define _Rhs1B0VP_COUNT 0
#define _Rhs1B0VP_  NULL
#define _Rhs1Eps0VP_COUNT 0
#define _Rhs1Eps0VP_  NULL
struct NTStruct IVRhs1Array0[IVNonTSize0] = {
{"NP",_Rhs1T0NP_, _Rhs1T0NP_COUNT, _Rhs1U0NP_, _Rhs1U0NP_COUNT, _Rhs1B0NP_, _Rhs1B0NP_COUNT, _Rhs1Eps0NP_, _Rhs1Eps0NP_COUNT, 0.000000},
 {"S",_Rhs1T0S_, _Rhs1T0S_COUNT, _Rhs1U0S_, _Rhs1U0S_COUNT, _Rhs1B0S_, _Rhs1B0S_COUNT, _Rhs1Eps0S_, _Rhs1Eps0S_COUNT, 0.000000},
 {"VP",_Rhs1T0VP_, _Rhs1T0VP_COUNT, _Rhs1U0VP_, _Rhs1U0VP_COUNT, _Rhs1B0VP_, _Rhs1B0VP_COUNT, _Rhs1Eps0VP_, _Rhs1Eps0VP_COUNT, 0.000000}
}; /* End of Rhs1Array */
#define _Rhs2T0NP_COUNT 0
#define _Rhs2T0NP_  NULL
#define _Rhs2U0NP_COUNT 0
#define _Rhs2U0NP_  NULL
#define _Rhs2B0NP_COUNT 0
#define _Rhs2B0NP_  NULL
#define _Rhs2Eps0NP_COUNT 0
#define _Rhs2Eps0NP_  NULL
#define _Rhs2T0S_COUNT 0
#define _Rhs2T0S_  NULL
#define _Rhs2U0S_COUNT 0
#define _Rhs2U0S_  NULL
#define _Rhs2B0S_COUNT 0
#define _Rhs2B0S_  NULL
#define _Rhs2Eps0S_COUNT 0
#define _Rhs2Eps0S_  NULL
#define _Rhs2T0VP_COUNT 0
#define _Rhs2T0VP_  NULL
#define _Rhs2U0VP_COUNT 0
#define _Rhs2U0VP_  NULL
#define _Rhs2B0VP_COUNT 1
RDomain _Rhs2B0VP_[_Rhs2B0VP_COUNT] =  {0};
#define _Rhs2Eps0VP_COUNT 0
#define _Rhs2Eps0VP_  NULL
struct NTStruct IVRhs2Array0[IVNonTSize0] = {
{"NP",_Rhs2T0NP_, _Rhs2T0NP_COUNT, _Rhs2U0NP_, _Rhs2U0NP_COUNT, _Rhs2B0NP_, _Rhs2B0NP_COUNT, _Rhs2Eps0NP_, _Rhs2Eps0NP_COUNT, 0.000000},
 {"S",_Rhs2T0S_, _Rhs2T0S_COUNT, _Rhs2U0S_, _Rhs2U0S_COUNT, _Rhs2B0S_, _Rhs2B0S_COUNT, _Rhs2Eps0S_, _Rhs2Eps0S_COUNT, 0.000000},
 {"VP",_Rhs2T0VP_, _Rhs2T0VP_COUNT, _Rhs2U0VP_, _Rhs2U0VP_COUNT, _Rhs2B0VP_, _Rhs2B0VP_COUNT, _Rhs2Eps0VP_, _Rhs2Eps0VP_COUNT, 0.000000}
}; /* End of Rhs2Array */
/* TermsArray ****/
/* struct TermStruct {
char *Term;
RDomain *TRules;
RDomain TCount;
};
 */
#define _T0a_U_COUNT 1
RDomain _T0a_U_[_T0a_U_COUNT] =  {0
};
struct TermStruct IVTermsArray0[IVTermsSize0] = {
{"a_",_T0a_U_, _T0a_U_COUNT}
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
{0,0,0}};
struct R_AppsPlace IVU_R_Apps0[IVU0RSize] = {
{0,0,0}};
struct R_AppsPlace IVB_R_Apps0[IVB0RSize] = {
{0,0,0}};
struct R_AppsPlace IVEps_R_Apps0[IVEps0RSize] = {
{0,0,0}, {0,0,0}};
/* log10 probability of every subtree, by subtree code */
#define IVTheProbOfSize0 0
double *IVTheProbOf0 = NULL;
