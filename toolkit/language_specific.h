// language_specific: selection of the treebank whose label conventions apply.
//
// Each define_* call sets globals.CorpusKind and selects the treebank's tables of special
// lexical categories and proper-name markers, which the drivers read through
// lang::SPEC_LEX_ARRAY / lang::_NUM_OF_SPEC_LEX and lang::_PPN_ARRAY / lang::_NUM_OF_PPN.
// Until one is called the general tables are selected (as globals.CorpusKind 3 says).
// The lexicalizer's fixed table of special categories is a different table in its own
// namespace.
#pragma once

#include <optional>
#include <string>

#include "vartok.h"

namespace vartok {

namespace lang {
extern const char* const* SPEC_LEX_ARRAY;
extern int _NUM_OF_SPEC_LEX;
extern const char* const* _PPN_ARRAY;
extern int _NUM_OF_PPN;

extern const char* const WSJ_SPEC_LEX[16];
extern const char* const WSJ_PPN[2];
extern const char* const OVIS_SPEC_LEX[83];
extern const char* const OVIS_PPN[1];
extern const char* const GENERAL_SPEC_LEX[1];
}  // namespace lang

void define_General();  // kind 3, general tables
void define_WSJ();      // kind 1, WSJ tables, "note: this is WSJ version\n" on standard error
void define_ATB();      // kind 6, WSJ tables, "note: this is ATB version\n"
void define_NEGRA();    // kind 3, general tables
void define_HEBREW();   // kind 3, general tables
void define_OVIS();     // kind 2, OVIS tables, "note: this is OVIS version\n"

// 0 when the label contains "@"; 1 when it contains "XYZ", "xyz", "iii", "III", "fllw" or
// "sflw"; else 0.
int OVIS_CHECK_PPN(const char* label);
int CHECK_PPN(const char* label);  // OVIS_CHECK_PPN for corpus kind 2, else 0

std::string MSA_unknown(const char* word);  // a copy of the word
// The unknown-word class of a word: for corpus kind 6 a copy of the word; no class is
// defined for the other kinds.
std::optional<std::string> unknown_sym_of(const char* word);

}  // namespace vartok
