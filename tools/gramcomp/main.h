// gramcomp: what the token scanner (scanner.l) calls in the compiler (main.cpp).
//
// The scanner only classifies tokens; each function below is the action of one token
// kind of the grammar text and decides, by the reading state, what the token means.
#pragma once

namespace vartok::gramcomp {

// The program: the command line as main gets it; the exit status.
int Run(int argc, char** argv);
// Back to the state before the first run (for running the compiler again in one
// process, as the fuzz target does; the symbol sets of the last run are not freed).
void ResetRun();

void DoNumber(const char* text);  // a number token: a probability
void DoSymbol(const char* text);  // a symbol: declaration, rule symbol or code number
void DoHash();                    // "#": the tables are written (once)
void DoComma();                   // ",": closes one code of a code list
void DoSemicolon();               // ";": end of a section or a rule
void DoOpenCodes();               // "[": a code list starts
void DoCloseCodes();              // "]": the code list ends
void DoOther(char c);             // any other character: copied to standard output

}  // namespace vartok::gramcomp
