// GrammarNames: the names that treebank labels and words take in a grammar text.
//
// gramcomp reads a symbol as letters, digits and "-", optionally ending in "@" or "_"
// (docs/compiled-grammar.md); treebanks use many more characters ("PRP$", ".", "``",
// "Nov.", "3/4").  A grammar name keeps every letter, digit and "-" of the label and
// writes every other byte as "Z" and a mnemonic of two or more capitals, or "Z" and two
// hex digits when the byte has no mnemonic:
//
//   .  ZPT    $  ZDL    '  ZQT    `  ZBQ    %  ZPC    ;  ZSC    &  ZAM    /  ZSL
//   \  ZBS    ?  ZQM    !  ZEX    #  ZHS    |  ZVB    @  ZAT    _  ZUS    *  ZST
//   +  ZPL    =  ZEQ    <  ZLT    >  ZGT    {  ZLCB   }  ZRCB   [  ZLSB   ]  ZRSB
//   ~  ZTL    ^  ZCT    "  ZDQ    ,  ZCM    :  ZCL    (  ZLRB   )  ZRRB
//
// so "PRP$" is PRPZDL, "." is ZPT and "``" is ZBQZBQ ("," and ":" get the names the
// Penn-style reader already gives them).  A nonterminal name that would begin with a
// digit gets "ZN" in front.  A word's terminal is the name of the word followed by "_":
// "Nov." is NovZPT_, "61" is 61_.  The labels of the toolkit's tree forms carry a
// terminal's "_" already; TerminalName takes one final "_" off before it names the word.
// Text that already holds such a "Z" sequence cannot be told apart from the character it
// names (as with ZCM in the Penn-style reader).
#pragma once

#include <string>
#include <string_view>

#include "vartok.h"

namespace vartok {

// The grammar name of a nonterminal label.
std::string NonterminalName(std::string_view label);
// The terminal of a terminal label of the tree forms (a word with its final "_").
std::string TerminalName(std::string_view label);
// The terminal of a word as it stands in a sentence or a Penn-style tree (the reader's
// renaming of "," and ":" included): the terminal a parser looks the word up by.
std::string TerminalOfWord(std::string_view word);
// The label behind a nonterminal name: NonterminalName undone ("PRPZDL" is "PRP$", "ZCM"
// is ",", "ZN61" is "61").  Every "Z" sequence of the table above, and "Z" with two
// capital hex digits, is read as the character it names, so a label that held such a
// sequence itself comes back changed; where the labels are known (a trained model's label
// table) they take precedence.
std::string LabelOfName(std::string_view name);
// True when gramcomp reads the text as one symbol.
bool IsGrammarSymbol(std::string_view text);

}  // namespace vartok
