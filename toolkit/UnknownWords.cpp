/*
 * Chooses the terminal that replaces an unknown word, and takes node labels apart into tag and
 * word. _which_corpus selects the language variant: the GetMorph functions give a bare signature,
 * the UnknownWExten ones a full terminal, and the printing ones send a terminal built from a ready
 * signature to PRS. Beside this, banned words are kept by slot and printed as bracketed subtrees,
 * and the words of a sentence are collected for Lex_In_Sen to look up. The flags and both stores
 * last for the whole process until ResetUnknownWords.
 */
#include "UnknownWords.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

#include "ExtraTrans.h"
#include "HebrewMorphology.h"
#include "Primitives.h"

namespace vartok {

// 0 selects English, 1 Hebrew and 2 Negra; the initial 4 selects the general variant, which does
// not look at the word.
int _which_corpus = 4;
int _USE_ZQUOTE = 0;
int _PoSTagSequencesInput = 0;

// Parallel to PosTagArray: the tag for entry i stands at index i there. A change in one needs the
// same change in the other and in the loop bound of PosTagForZAWord.
const char* const ZARRAYIII[9] = {"ZLP",  "ZLRB", "ZRP",  "ZRRB",  "ZSCL",
                                  "ZLCB", "ZRCB", "ZDSH", "DELETE"};
const char* const PosTagArray[9] = {"ZLP",  "ZLRB", "ZRP", "ZRRB", "ZCL",
                                    "ZLRB", "ZRRB", "ZCL", "RP"};

namespace {

// An ending and the code it adds to a signature. The tables are split by the length of the ending,
// which Check uses to pick one.
struct Suffix {
  const char* text;
  const char* code;
};

const Suffix kSuffixes1[] = {{"s", "Sx"}, {"o", "Ox"}};
const Suffix kSuffixes2[] = {{"al", "AL"}, {"cy", "CY"}, {"ed", "ED"}, {"ee", "EE"}, {"en", "EN"},
                             {"er", "ER"}, {"es", "ES"}, {"et", "ET"}, {"fy", "FY"}, {"ic", "IC"},
                             {"ly", "LY"}, {"my", "MY"}, {"or", "OR"}, {"um", "UM"}};
const Suffix kSuffixes3[] = {
    {"age", "AGE"}, {"ant", "ANT"}, {"ary", "ARY"}, {"ate", "ATE"}, {"ble", "BLE"}, {"day", "DAY"},
    {"ean", "EAN"}, {"ent", "ENT"}, {"ern", "ERN"}, {"ers", "ERS"}, {"ery", "ERY"}, {"est", "EST"},
    {"ful", "FUL"}, {"ian", "IAN"}, {"ile", "ILE"}, {"ing", "ING"}, {"ion", "ION"}, {"ish", "ISH"},
    {"ism", "ISM"}, {"ist", "IST"}, {"ity", "ITY"}, {"ivy", "IVY"}, {"ize", "IZE"}, {"nce", "NCE"},
    {"ory", "ORY"}, {"ous", "OUS"}, {"son", "SON"}};
const Suffix kSuffixes4[] = {
    {"ance", "ANCE"}, {"ball", "BALL"}, {"ions", "IONwSx"}, {"less", "LESS"}, {"logy", "LOGY"},
    {"ment", "MENT"}, {"ness", "NESS"}, {"oire", "OIRE"},   {"ship", "SHIP"}, {"sive", "SIVE"},
    {"some", "SOME"}, {"sons", "SONS"}, {"tive", "TIVE"}};

// The tail must equal an entry as a whole, so an entry of another length than its table's would
// not be found.
template <std::size_t N>
const char* FindSuffix(std::string_view tail, const Suffix (&table)[N]) {
  for (const Suffix& s : table) {
    if (tail == s.text) return s.code;
  }
  return nullptr;
}

// The word without the "_" that ends a terminal.
std::string StemOf(std::string_view word) {
  std::string copy(word);
  if (copy.find('_') != std::string::npos && !copy.empty()) copy.pop_back();
  return copy;
}

bool StartsUpper(std::string_view text) {
  return !text.empty() && std::isupper(static_cast<unsigned char>(text[0]));
}

// "CAP" becomes "iCAP" and other signatures get an "f", as in "fING". An empty signature stays
// empty, so that Terminal then gives the plain "xxxunknown_".
std::string Prefixed(std::string signature) {
  if (signature.empty()) return signature;
  return (signature == "CAP" ? "i" : "f") + signature;
}

std::string Terminal(std::string_view signature) {
  return "xxxunknown" + std::string(signature) + "_";
}

// Words by slot, with a mark for each slot that PrintBannedWord has handled.
struct BannedStore {
  std::array<std::vector<std::string>, BANNED_SLOTS> words;
  std::array<bool, BANNED_SLOTS> printed{};
};

BannedStore& Banned() {
  static BannedStore store;
  return store;
}

// created records that InitArrayOfReps has run, so that its first entry is added once.
struct RepsArray {
  bool created = false;
  std::vector<std::string> texts;
};

RepsArray& Reps() {
  static RepsArray reps;
  return reps;
}

std::string WordTokenOf(std::string_view label) {
  return EX_INTERN_REP_OF_WORD(label);
}

}  // namespace

int Check(std::string_view word, int n, std::string& result) {
  // At least three characters must stand before the ending: "king" is too short for "ing", while
  // "walking" matches. The test also keeps the substr below within the word.
  if (n < 1 || n > 4 || word.size() < static_cast<std::size_t>(n) + 3) return 0;
  std::string_view tail = word.substr(word.size() - n);
  const char* code = nullptr;
  switch (n) {
    case 1:
      code = FindSuffix(tail, kSuffixes1);
      break;
    case 2:
      code = FindSuffix(tail, kSuffixes2);
      break;
    case 3:
      code = FindSuffix(tail, kSuffixes3);
      break;
    default:
      code = FindSuffix(tail, kSuffixes4);
      break;
  }
  if (!code) return 0;
  result += code;
  return 1;
}

// NUM is tested first because the word "NUM" itself starts with a capital and would otherwise
// become CAP.
void CheckSPECbef(std::string_view word, std::string& result) {
  if (word.find("NUM") != std::string_view::npos) {
    result += "NUM";
  } else if (StartsUpper(word)) {
    result += "CAP";
  }
}

// One digit anywhere is enough; returning at the first keeps DASH from being added twice.
void CheckSPECaft(std::string_view word, std::string& result) {
  for (char c : word) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      result += "DASH";
      return;
    }
  }
}

std::string GetMorphEnglish(std::string_view word, int first) {
  const std::string copy = StemOf(word);
  // This must come before CheckSPECbef, which would mark the same word CAP. The result is returned
  // without a prefix.
  if (first == 1 && StartsUpper(copy)) return "FSTW";
  std::string signature;
  CheckSPECbef(copy, signature);
  // Longer endings go first, and the loop stops at the first match: "nations" gives "IONwSx" from
  // "ions" before "s" is tried. For "walking_" the stem is "walking", "king" is in no table, "ing"
  // gives "ING", and the result is "fING".
  for (int n = 4; n >= 1 && signature.empty(); --n) Check(copy, n, signature);
  if (signature.empty()) CheckSPECaft(copy, signature);
  return Prefixed(signature);
}

// No endings or digits are examined, so the result is "fNUM", "iCAP" or empty.
std::string GetMorphNegra(std::string_view word) {
  std::string signature;
  CheckSPECbef(StemOf(word), signature);
  return Prefixed(signature);
}

std::string GetMorphHebrew(std::string_view word) {
  return FindMostSimilarWord(word);
}

std::string GetMorphGEN() {
  return {};
}

std::string GetMorph(std::string_view word, int first) {
  switch (_which_corpus) {
    case 0:
      return GetMorphEnglish(word, first);
    case 1:
      return GetMorphHebrew(word);
    case 2:
      return GetMorphNegra(word);
    default:
      return GetMorphGEN();
  }
}

std::string UnknownWExtenEnglish(std::string_view word, int first) {
  return Terminal(GetMorphEnglish(word, first));
}

std::string UnknownWExtenNegra(std::string_view word) {
  return Terminal(GetMorphNegra(word));
}

std::string UnknownWExtenHebrew(std::string_view word) {
  std::string result = FindMostSimilarWord(word);
  // A string_view need not end in a zero byte, which the comparison and the message below rely on.
  const std::string original(word);
  if (!EQ_Strings(result.c_str(), original.c_str())) {
    std::fprintf(stderr, "Warning: word %s is unknown: has been replaced by similar word %s\n",
                 original.c_str(), result.c_str());
  }
  // The similar word may come without the "_" of a terminal.
  if (result.find('_') == std::string::npos) result += '_';
  return result;
}

std::string UnknownWExtenGEN() {
  return UNKNOWN_TERMINAL;
}

std::string UnknownWExten(std::string_view word, int first) {
  switch (_which_corpus) {
    case 0:
      return UnknownWExtenEnglish(word, first);
    case 1:
      return UnknownWExtenHebrew(word);
    case 2:
      return UnknownWExtenNegra(word);
    default:
      return UnknownWExtenGEN();
  }
}

void PrintUnknownWExtenEnglish(std::string_view signature) {
  PRS(Terminal(signature).c_str());
}

void PrintUnknownWExtenNegra(std::string_view signature) {
  PRS(Terminal(signature).c_str());
}

void PrintUnknownWExtenHebrew(std::string_view signature) {
  PRS(Terminal(signature).c_str());
}

void PrintUnknownWExtenGEN() {
  PRS(UNKNOWN_TERMINAL);
}

void PrintUnknownWExten(std::string_view signature) {
  switch (_which_corpus) {
    case 0:
      PrintUnknownWExtenEnglish(signature);
      break;
    case 1:
      PrintUnknownWExtenHebrew(signature);
      break;
    case 2:
      PrintUnknownWExtenNegra(signature);
      break;
    case 4:
      PrintUnknownWExtenGEN();
      break;
    // Values such as 3 print nothing here, whereas UnknownWExten gives them the general terminal.
    default:
      break;
  }
}

int InZARRAYIII(std::string_view word) {
  // The switch turns off this test alone; PosTagForZAWord still answers when called directly.
  if (_USE_ZQUOTE) return 0;
  return PosTagForZAWord(word) ? 1 : 0;
}

const char* PosTagForZAWord(std::string_view word) {
  for (int i = 0; i < 9; ++i) {
    // A match anywhere in the word counts, and the first entry in array order wins: "ZLCB_"
    // matches entry 5 and gives "ZLRB".
    if (word.find(ZARRAYIII[i]) != std::string_view::npos) return PosTagArray[i];
  }
  return nullptr;
}

void SaveBannedWord(std::string_view word, int slot) {
  if (slot < 0 || slot >= BANNED_SLOTS) {
    // The indexing below has no other guard, so it relies on Fatal not returning.
    Fatal(stderr, "Err: banned-word slot %d is outside 0..199\n", slot);
  }
  Banned().words[slot].emplace_back(word);
  std::fprintf(stderr, "saved banned word:  %s\n", Banned().words[slot].back().c_str());
}

void PrintBannedWord(int slot, int comma_after, int comma_before) {
  if (slot < 0 || slot >= BANNED_SLOTS) {
    Fatal(stderr, "Err: banned-word slot %d is outside 0..199\n", slot);
  }
  BannedStore& store = Banned();
  if (store.printed[slot]) return;
  // Marked before the test for words: a slot that is empty at its first call stays silent
  // afterwards, even if words are saved to it later.
  store.printed[slot] = true;
  const std::vector<std::string>& words = store.words[slot];
  // An empty slot prints no commas either, so the caller's list gets no empty element.
  if (words.empty()) return;
  std::string out = comma_before ? "," : "";
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char* tag = PosTagForZAWord(words[i]);
    if (i) out += ',';
    // For the word "ZDSH" this builds "(ZCL,[(ZDSH_,[])])"; a word without an entry in the table
    // gets the default tag.
    out += '(';
    out += tag ? tag : BANNED_DEFAULT_TAG;
    out += ",[(";
    out += words[i];
    if (words[i].find('_') == std::string::npos) out += '_';
    out += ",[])])";
  }
  if (comma_after == 1) out += ',';
  PRS(out.c_str());
}

// Kind 1 is the part before the first '-', kind 2 the part between the first and the second:
// "nn-dog-3" gives "nn" and "dog". Without a '-' the whole label is kind 1 and there is no kind 2.
std::optional<std::string> ExtractToken(const char* label, int kind) {
  if (!label) return std::nullopt;
  std::string_view text(label);
  std::size_t first = text.find('-');
  if (first == std::string_view::npos) {
    if (kind == 1) return std::string(text);
    return std::nullopt;
  }
  if (kind == 1) return std::string(text.substr(0, first));
  if (kind == 2) {
    std::string_view rest = text.substr(first + 1);
    return std::string(rest.substr(0, rest.find('-')));
  }
  Fatal(stderr, "Err: lexicalization request is weird !\n");
}

std::optional<std::size_t> RemoveHeadFromName(std::string_view label, std::string& out) {
  out = label;
  // A double hyphen takes precedence over an earlier single one: "a-b--c" is cut to "a-b" and 3 is
  // returned. Without a hyphen, out keeps the whole label and the result is empty.
  std::size_t at = out.find("--");
  if (at == std::string::npos) at = out.find('-');
  if (at == std::string::npos) return std::nullopt;
  out.resize(at);
  return at;
}

std::optional<std::string> remove_minusFromPT(const char* tag) {
  if (!tag) return std::nullopt;
  std::string_view text(tag);
  if (text.size() > 299) Fatal(stderr, "Err in remove_minusFromPT\n");
  // The split falls on the letter before the first digit that directly follows a letter. Hyphens
  // before it are removed, and one is put back at the split: "A-B-x12" splits at 4 and gives
  // "AB-x12".
  std::size_t split = text.size();
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) &&
        std::isalpha(static_cast<unsigned char>(text[i - 1]))) {
      split = i - 1;
      break;
    }
  }
  std::string out;
  for (char c : text.substr(0, split)) {
    if (c != '-') out += c;
  }
  // No hyphen is added when one side is empty, so "x1" stays "x1" and a tag without such a digit
  // just loses its hyphens.
  if (split != 0 && split != text.size()) out += '-';
  out += text.substr(split);
  return out;
}

std::string& ExtractLexicalizationFrom(std::string_view label, std::string& out) {
  // The first character is dropped whatever it is, and the rest ends before the first '%' or '@':
  // "xnn-dog@1" gives "nn-dog". A label of one character gives an empty part.
  std::string_view part = label.size() > 1 ? label.substr(1) : std::string_view();
  out = part.substr(0, part.find_first_of("%@"));
  return out;
}

std::string ExtractPosTagFrom(std::string_view label) {
  std::string part;
  ExtractLexicalizationFrom(label, part);
  return ExtractToken(part.c_str(), 1).value_or("");
}

std::string EX_INTERN_REP_OF_POSTAG(std::string_view label) {
  return ExtractPosTagFrom(label);
}

// The counterpart of ExtractPosTagFrom for the second token. A label without a '-' has none and
// gives an empty string.
std::string ExtractWordRepFrom(std::string_view label) {
  std::string part;
  ExtractLexicalizationFrom(label, part);
  return ExtractToken(part.c_str(), 2).value_or("");
}

std::string EX_INTERN_REP_OF_WORD(std::string_view label) {
  if (label.find('-') == std::string_view::npos) {
    // A bare word gets a made-up tag so that it parses like a full label. For "dog" the dropped
    // first character is the "p" of "postag", and the second token is "dog" again.
    return ExtractWordRepFrom("postag-" + std::string(label));
  }
  return ExtractWordRepFrom(label);
}

std::string TRANS_TO_INTERN_REP_OF_POSTAG(std::string_view tag) {
  return EX_INTERN_REP_OF_POSTAG(TOLOWERx(std::string(tag).c_str()));
}

std::string TRANS_TO_INTERN_REP_OF_WORD(std::string_view label) {
  return EX_INTERN_REP_OF_WORD(label);
}

// Later calls do nothing, even with a larger n, which merely reserves room. The entry "a0" takes
// index 0, so ArrayOfRepsCount starts at 1.
void InitArrayOfReps(int n) {
  RepsArray& reps = Reps();
  if (reps.created) return;
  reps.created = true;
  reps.texts.reserve(n > 0 ? static_cast<std::size_t>(n) + 2 : 2);
  reps.texts.emplace_back("a0");
}

void EnterRepsToArr(std::string_view text) {
  Reps().texts.emplace_back(text);
}

void UpdateRepresArrayForSentence(std::string_view label, int n) {
  if (!core.LEXICALIZED_WSJ) return;
  const std::string token = WordTokenOf(label);
  // Runs before the early return, so the list exists even when the first label is one of the
  // skipped ones.
  InitArrayOfReps(n);
  if (token.empty() || label == "sss" || label == "ssss") return;
  // A linear search keeps each word once in the list.
  for (const std::string& text : Reps().texts) {
    if (text == token) return;
  }
  EnterRepsToArr(token);
}

int Lex_In_Sen(std::string_view label) {
  // Without lexicalization, and for the two labels that are not collected, the answer is yes. A
  // label without a word part is accepted below for the same reason: it was not entered.
  if (!core.LEXICALIZED_WSJ || label == "sss" || label == "ssss") return 1;
  const std::string token = WordTokenOf(label);
  if (token.empty()) return 1;
  for (const std::string& text : Reps().texts) {
    if (text == token) return 1;
  }
  return 0;
}

int ArrayOfRepsCount() {
  return static_cast<int>(Reps().texts.size());
}

void ResetUnknownWords() {
  _which_corpus = 4;
  _USE_ZQUOTE = 0;
  _PoSTagSequencesInput = 0;
  // This also clears the printed marks, so that slots can be printed again.
  Banned() = BannedStore{};
  Reps() = RepsArray{};
  ResetTerminalTable();
}

}  // namespace vartok
