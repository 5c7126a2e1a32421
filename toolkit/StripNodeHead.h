// StripNodeHead: splits a treebank label into its phrasal part and its head part, in the
// way the selected corpus (globals.CorpusKind) writes them.
//
// Labels may carry a lexical head after a separator (NP--john-SBJ), Markov conditions
// ("-LL" or "-RR" followed by a lower-case word: NP-LLjohn-SBJ), OVIS semantics after an
// "x" (NPxloc) and function suffixes.  The outputs are caller strings: `dst` receives the
// phrasal part, `head` the head part.
#pragma once

#include <string>
#include <string_view>

#include "cfgtree.h"
#include "vartok.h"

namespace vartok {

// The head separator: "--" or "-", set by General_Strip from the corpus kind; empty until
// General_Strip has run once (an empty separator is never found in a label).
extern std::string _IDEN_STR;

// By corpus kind: 1 and 5 the head-separator strip with "--"; 2 Strip_OVIS with "--";
// 3 Strip_2_MarkovCond with "-"; 4 Strip_Hebrew with "-"; other kinds write nothing.
void General_Strip(std::string_view label, std::string& dst, std::string& head);

// Splits at the first separator: the phrasal part is the label before it; the head is the
// run that starts two characters after the separator's start and ends before the next
// "-", "@" or the end; when it ended at "-" or "@" the rest is "-" followed by everything
// after that character.  Without a separator the phrasal part is the label, the head is
// empty and the rest is left as it is (callers pass it empty).
void StripHeadPOSTAG(std::string_view label, std::string& phrasal, std::string& head,
                     std::string& rest);
void StripComposedSym(std::string_view label, std::string& dst, std::string& head);
void PrintStripped(std::string_view label);  // "(label)  (head)  (phrasal+rest)\n", stdout

// A malformed Markov condition (no lower-case letter after the marker) ends the process
// with "Err: Markov Name %s contains -LL[a-z]\n" on standard error.
void Strip_1_MarkovCond(std::string_view label, std::string& dst, std::string& head);
void Strip_2_MarkovCond(std::string_view label, std::string& dst, std::string& head);
void Strip_Semantics(std::string_view label, std::string& dst, std::string& head);
void Strip_OVIS(std::string_view label, std::string& dst, std::string& head);
void Strip_Morphology(std::string_view label, std::string& dst, std::string& head);
void Strip_Hebrew(std::string_view label, std::string& dst, std::string& head);

int Q_POSTAG_EQ_WORD(std::string_view tag, std::string_view word);
int POSTAG_EQ_WORD(const CfgNode* node);  // the node's label against its first child's
int Q_Strip_SemanticsForNode(std::string_view label, std::string_view word, int child_count);

}  // namespace vartok
