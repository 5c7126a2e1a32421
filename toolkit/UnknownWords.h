// UnknownWords: terminals for words the grammar has never seen, the punctuation-like
// "Z" words, the per-tree store of removed ("banned") words, and the helpers that take
// labels of the form tag-word apart.
//
// An unknown word gets the terminal "xxxunknown" + signature + "_" by the language of
// `_which_corpus`:
//   0 English   signature from capitalisation, number marks and suffixes:
//               "FSTW" (capitalised first word of the sentence, no prefix), else
//               "NUM" (contains "NUM") or "CAP" (capitalised), else the first suffix
//               class of length 4, 3, 2, 1 that the word is long enough for (n + 3
//               characters), else "DASH" (holds a digit); then "i" before "CAP" and "f"
//               before any other: xxxunknownFSTW_, xxxunknowniCAP_, xxxunknownfING_.
//   2 German    "NUM" or "CAP" only, prefixed the same way.
//   1 Hebrew    the most similar known word (HebrewMorphology), "_" appended when it has
//               none.
//   4 and any other value: "xxxunknown_".
// A word that contains "_" (a terminal such as walking_) loses its last character before
// the tests.  An empty signature gives "xxxunknown_".
//
// Every function returns std::string (the module's texts have no length limit except
// where a message says so).  Process-wide state: the settings below, the banned-word
// store and the sentence word array; ResetUnknownWords() puts all back to the start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vartok.h"

namespace vartok {

extern int _which_corpus;          // 0 English, 1 Hebrew, 2 German, 4 generic; initially 4
extern int _USE_ZQUOTE;            // set: no word counts as a Z word; initially 0
extern int _PoSTagSequencesInput;  // 1: the Hebrew search compares with every terminal

inline constexpr const char* UNKNOWN_TERMINAL = "xxxunknown_";

// ---- Unknown-word terminals and signatures.
std::string UnknownWExten(std::string_view word, int first);  // by _which_corpus
std::string UnknownWExtenEnglish(std::string_view word, int first);
std::string UnknownWExtenNegra(std::string_view word);
std::string UnknownWExtenHebrew(std::string_view word);
std::string UnknownWExtenGEN();  // "xxxunknown_"

// The signature alone ("fING", "iCAP", "FSTW", ""); Hebrew: the most similar word.
std::string GetMorph(std::string_view word, int first);
std::string GetMorphEnglish(std::string_view word, int first);
std::string GetMorphNegra(std::string_view word);
std::string GetMorphHebrew(std::string_view word);
std::string GetMorphGEN();  // ""

// The terminal of a signature written with PRS (trace output): corpora 0 to 2
// "xxxunknown" + signature + "_", corpus 4 "xxxunknown_", others nothing.
void PrintUnknownWExten(std::string_view signature);
void PrintUnknownWExtenEnglish(std::string_view signature);
void PrintUnknownWExtenNegra(std::string_view signature);
void PrintUnknownWExtenHebrew(std::string_view signature);
void PrintUnknownWExtenGEN();

// The signature steps, appending to `result`.  Check: when the word has at least n + 3
// characters and its last n characters are a suffix class of length n, the class code
// (the suffix in capitals; "s" -> "Sx", "o" -> "Ox", "ions" -> "IONwSx"); returns 1 when
// it appended.  CheckSPECbef: "NUM" when the word contains "NUM", else "CAP" when it
// begins with a capital.  CheckSPECaft: "DASH" when the word holds a digit.
int Check(std::string_view word, int n, std::string& result);
void CheckSPECbef(std::string_view word, std::string& result);
void CheckSPECaft(std::string_view word, std::string& result);

// ---- Z words: a word that contains one of the nine patterns anywhere.
extern const char* const ZARRAYIII[9];  // ZLP ZLRB ZRP ZRRB ZSCL ZLCB ZRCB ZDSH DELETE
extern const char* const PosTagArray[9];
int InZARRAYIII(std::string_view word);  // 0 whenever _USE_ZQUOTE is set
// The tag of the first pattern (in table order) the word contains; null when none.
const char* PosTagForZAWord(std::string_view word);

// ---- Banned words: slots 0 to 199, one per tree, each a list of words in the order saved.
inline constexpr int BANNED_SLOTS = 200;
// The tag written for a banned word that contains no Z pattern.
inline constexpr const char* BANNED_DEFAULT_TAG = "XX";
// Appends a copy of the word to the slot and writes "saved banned word:  %s\n" on
// standard error.  A slot outside 0..199 ends the process with
// "Err: banned-word slot %d is outside 0..199\n" (standard error, status 1).
void SaveBannedWord(std::string_view word, int slot);
// Writes the slot's words as bracketed subtrees on the trace output, "(TAG,[(WORD_,[])])"
// separated by ",", with "," before when comma_before is not 0 and after when comma_after
// is 1, once per slot: a written slot, or an empty one, is marked and writes nothing later.
void PrintBannedWord(int slot, int comma_after, int comma_before);

// ---- Labels of the form tag-word.
// Kind 1: before the first "-" (the whole label without one).  Kind 2: between the first
// and the second "-" (to the end without a second); none when the label has no "-".  Any
// other kind on a label with "-" ends the process with
// "Err: lexicalization request is weird !\n" (standard error).  A null label gives none.
std::optional<std::string> ExtractToken(const char* label, int kind);
// The label into out, cut at its first "--", or else at its first "-"; the cut position,
// none when the label has no "-".
std::optional<std::size_t> RemoveHeadFromName(std::string_view label, std::string& out);
// The tag with its hyphens removed up to the letter that a digit follows: V-A-N3 gives
// VA-N3, VP-TPC-1 gives VPTPC1, N3 stays N3.  A null tag gives none.  A tag longer than
// 299 characters ends the process with "Err in remove_minusFromPT\n" (standard error).
std::optional<std::string> remove_minusFromPT(const char* tag);
// The lexicalization part of a label: from its second character up to its first "%" or
// "@" (or its end).
std::string& ExtractLexicalizationFrom(std::string_view label, std::string& out);
std::string ExtractPosTagFrom(std::string_view label);        // kind-1 token of that part
std::string EX_INTERN_REP_OF_POSTAG(std::string_view label);  // the same
std::string ExtractWordRepFrom(std::string_view label);       // kind-2 token ("" if none)
// As ExtractWordRepFrom, reading a label without "-" as "postag-" + label.
std::string EX_INTERN_REP_OF_WORD(std::string_view label);
std::string TRANS_TO_INTERN_REP_OF_POSTAG(std::string_view tag);  // lower-cased first
std::string TRANS_TO_INTERN_REP_OF_WORD(std::string_view label);

// ---- The sentence word array (used while core.LEXICALIZED_WSJ is 1, vartok.h): "a0" in slot 0,
// then the word tokens of the sentence's labels, each once.
void InitArrayOfReps(int n);  // creates it once (n + 2 slots); later calls do nothing
void EnterRepsToArr(std::string_view text);
void UpdateRepresArrayForSentence(std::string_view label, int n);
// 1 when core.LEXICALIZED_WSJ is 0, the label is "sss" or "ssss", or its word token is empty
// or stored; else 0.
int Lex_In_Sen(std::string_view label);
int ArrayOfRepsCount();  // texts stored, "a0" included (0 before creation)

// Settings, banned words, the sentence word array and the terminal table of the
// similar-word search back to their start values.
void ResetUnknownWords();

}  // namespace vartok
