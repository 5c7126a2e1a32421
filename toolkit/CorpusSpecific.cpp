/*
 * Gathers the rules that depend on the corpus: which child is the head, which are complements, and
 * how a label is shortened. Most entry points branch on the global Which_Corpus, so it has to be
 * set before they are called. Values 0 and 1 take the first child as head and keep labels through
 * renaming, while 2 selects the Hebrew rules. Those rules carry a state from child to child, so
 * the children of one parent must be passed in order with the same state variable.
 */
#include "CorpusSpecific.h"

#include <cctype>

namespace vartok::heads {

int Which_Corpus = 0;

// Each suffix is four characters long, which WithoutHebrewSuffix relies on. The order matters too,
// since the first entry found in a label is the one removed.
const char* const HEBREW_SUFFIXES[6] = {"-SBJ", "-OBJ", "-COM", "-CLR", "-TMP", "-LOC"};

namespace {

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// An S parent of the Hebrew rules: "S" followed by no letter (S, S-SBJ; not SBAR).
bool IsSParent(std::string_view parent) {
  return !parent.empty() && parent[0] == 'S' && (parent.size() == 1 || !IsLetter(parent[1]));
}

std::string WithoutHebrewSuffix(std::string_view label) {
  for (const char* suffix : HEBREW_SUFFIXES) {
    std::size_t at = label.find(suffix);
    if (at != std::string_view::npos) {
      // Removes one suffix and keeps what follows it: "NP-SBJ-X" becomes "NP-X". "NP-TMP-OBJ"
      // becomes "NP-TMP", because -OBJ comes earlier in the table.
      std::string out(label.substr(0, at));
      out += label.substr(at + 4);
      return out;
    }
  }
  return std::string(label);
}

}  // namespace

int IsHeadChild(std::string_view parent, std::string_view child, int position,
                int /*parent_child_count*/, int16_t& state, int& /*reset*/) {
  switch (Which_Corpus) {
    case 0:
      return position == 1 ? 1 : 0;
    case 1:
      return IsHeadChild_OVIS(parent, child, position);
    case 2:
      return IsHeadChild_Hebrew(parent, child, position, state);
    default:
      return 0;
  }
}

int IsHeadChild_OVIS(std::string_view, std::string_view, int position) {
  return position == 1 ? 1 : 0;
}

int IsHeadChild_Hebrew(std::string_view parent, std::string_view child, int position,
                       int16_t& state) {
  // PREDP outranks VP: it is accepted even after a VP has set state 11, whereas a VP after a PREDP
  // is not. Each state also blocks a second match of its own kind.
  if (IsSParent(parent) && child == "PREDP" && state != 12) {
    state = 12;
    return 1;
  }
  if (IsSParent(parent) && child.starts_with("VP") && state != 12 && state != 11) {
    state = 11;
    return 1;
  }
  // A leading H is not the head itself but passes the role on: for the children H, NN the answers
  // are 0 and then 1. It needs state 0, so the state must be cleared before a new parent.
  if (child == "H" && position == 1 && state == 0) {
    state = 10;
    return 0;
  }
  return state == 10 ? 1 : 0;
}

std::string& ExtractBaseName(std::string_view label, std::string& out) {
  // Without a minus, find returns npos and the whole label is kept; "NP-SBJ-1" gives "NP".
  out = label.substr(0, label.find('-'));
  return out;
}

std::string ExtractBaseName(std::string_view label) {
  std::string out;
  return ExtractBaseName(label, out);
}

int IsCompOrAdjunct(std::string_view, std::string_view child, int, int, int16_t&) {
  if (Which_Corpus != 2) return 0;
  for (const char* suffix : {"-SBJ", "-OBJ", "-COM"}) {
    if (child.find(suffix) != std::string_view::npos) return 1;
  }
  return 0;
}

int IsCompOrAdjunct_OVIS() {
  return 0;
}

void NameAfterRenaming(std::string_view label, std::string& out) {
  switch (Which_Corpus) {
    case 0:
    case 1:
      out = label;
      break;
    case 2:
      out = WithoutHebrewSuffix(label);
      break;
    default:
      break;
  }
}

std::string RemoveSemantics(std::string_view label) {
  static std::string result;
  switch (Which_Corpus) {
    case 0:
      result = label;
      break;
    case 1:
      // Cuts at the first lowercase x; a label without one stays whole.
      result = label.substr(0, label.find('x'));
      break;
    case 2:
      NameAfterRenaming(label, result);
      break;
    default:
      break;
  }
  return result;
}

std::string IdentifyAgrFeatures(std::string_view label) {
  if (Which_Corpus != 2) return {};
  std::string name;
  NameAfterRenaming(label, name);
  std::size_t emphasis = name.find(EMPHASIS_SUFFIX);
  // Everything from the emphasis mark on is dropped before the features are taken, whereas
  // CorrectNameHebrew removes just four characters and keeps the rest.
  if (emphasis != std::string::npos) name.resize(emphasis);
  std::size_t minus = name.find('-');
  // The function suffix is already gone here, so "NP-SBJ-X-Y" yields "X-Y", and a label with no
  // further minus yields an empty string.
  return minus == std::string::npos ? std::string() : name.substr(minus + 1);
}

std::string CorrectNameHebrew(std::string_view label) {
  std::string name = WithoutHebrewSuffix(label);
  std::size_t emphasis = name.find(EMPHASIS_SUFFIX);
  if (emphasis != std::string::npos) name.erase(emphasis, 4);
  return name;
}

std::string CorrectName(std::string_view label) {
  return Which_Corpus == 2 ? CorrectNameHebrew(label) : std::string(label);
}

}  // namespace vartok::heads
