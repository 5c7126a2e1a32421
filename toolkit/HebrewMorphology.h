// HebrewMorphology: the most similar known word for an unknown word.
//
// The search reads the terminals of the active grammar through a `TerminalTable`: a map
// over every terminal in code order and the code of a word (-1 when it is no terminal).
// The grammar-table access binds its tables here with SetTerminalTable; until a table is
// bound the grammar has no terminals.
//
// Distance of two texts: the shorter is padded on the right with "b" to the length L of
// the longer; then for each position i from 1 to L, -0.25/i when the characters are
// equal, +0.5/i when they differ and one of them is "b" (a real "b" counts like padding),
// +1/i otherwise.  The sum is single precision; smaller means more similar.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "vartok.h"

namespace vartok {

struct TerminalTable {
  // fn(word) for every terminal in code order (Map_On_All_Terminals).
  std::function<void(const std::function<void(const char*)>&)> map_all;
  // The terminal code of a word, -1 when absent (T_NUM_Of).
  std::function<int(const char*)> code_of;
};
void SetTerminalTable(TerminalTable table);
void ResetTerminalTable();  // no terminals

// With _PoSTagSequencesInput: the terminal (cut at its first "_") nearest to the word (cut
// the same way) by Distance, the earlier terminal on ties ("xxxunknown" when the grammar
// has no terminals).  Otherwise: "txxxunknown_", "lxxxunknown_" or "rxxxunknown_" for a
// word containing "ttt", "lll" or "rrr" (tried in that order); else "xxx" + the word in
// lower case when that is a terminal, else "xxxunknown_", with
// "trying %s instead of %s (%d)\n" (result, word, code) on standard error.
std::string FindMostSimilarWord(std::string_view word);
float Distance(std::string_view a, std::string_view b);
std::string Pad_String(std::string_view text, std::size_t n);  // padded with "b" to n

}  // namespace vartok
