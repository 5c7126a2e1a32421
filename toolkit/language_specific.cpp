/*
 * Switches the toolkit between treebank conventions by setting a corpus kind together with two
 * table pointers and their lengths. The define_* functions go through Select or SelectGeneral,
 * which write all five globals at once, so a later call fully replaces an earlier one. The label
 * and unknown-word functions consult only globals.CorpusKind, not the tables, and so follow
 * whichever kind was set last.
 */
#include "language_specific.h"

#include <cstring>

namespace vartok {

namespace lang {

const char* const WSJ_SPEC_LEX[16] = {"NNP",    "NNPS", "SYM",    "LS",    "UH",   "POS",
                                      "CD",     "DT",   "CC",     "PRPS",  "PRP$", "PUNC",
                                      "NOFUNC", "PRP",  "%p%PRP", "PRP%p%"};
const char* const WSJ_PPN[2] = {"ZQUOTE", "ZFSTOP"};
const char* const OVIS_PPN[1] = {"XYZ"};
// Three word classes, then the place-name words of the OVIS domain.
const char* const OVIS_SPEC_LEX[83] = {
    "nn",          "num",          "np",          "fllw",
    "sflw",        "aan",          "alexander",   "alphen",
    "amsterdam",   "anna",         "beek",        "bergen",
    "berkel",      "bloemwijk",    "bosch",       "capelle",
    "castricum",   "center",       "centrum",     "cornelis",
    "den",         "dex",          "dolder",      "driebergen",
    "drie",        "ede",          "elsloo",      "enx",
    "gilze",       "haag",         "helder",      "het",
    "hoef",        "hoek",         "hollandsche", "hollands",
    "holland",     "hout",         "huut",        "ijssel",
    "klomp",       "kogerveld",    "koog",        "laan",
    "lage",        "leidschendam", "lelylaan",    "leyens",
    "loo",         "mierlo",       "nieuw",       "noi",
    "oedelrode",   "oever",        "oost",        "opx",
    "paulowna",    "polder",       "rading",      "riet",
    "rijen",       "rijn",         "rodenrijs",   "schiedamrotterdam",
    "schollevaar", "sint",         "spoor",       "trade",
    "tx",          "uithof",       "veen",        "vennep",
    "vink",        "voorburg",     "wageningen",  "west",
    "world",       "wtc",          "zaandam",     "zeist",
    "zoom",        "zuid",         "zwaluwe"};
const char* const GENERAL_SPEC_LEX[1] = {""};

// These starting values match what SelectGeneral sets, so readers find a consistent pair of
// pointer and length before any define_* call. Keep the two in step.
const char* const* SPEC_LEX_ARRAY = GENERAL_SPEC_LEX;
int _NUM_OF_SPEC_LEX = 1;
const char* const* _PPN_ARRAY = nullptr;
int _NUM_OF_PPN = 0;

}  // namespace lang

namespace {
// The lengths are deduced from the array types, so a count cannot drift from its table:
// OVIS_SPEC_LEX yields 83 and OVIS_PPN yields 1. The arrays must have static lifetime, since only
// their addresses are kept.
template <int NSpec, int NPpn>
void Select(int kind, const char* const (&special)[NSpec], const char* const (&ppn)[NPpn],
            const char* note) {
  globals.CorpusKind = kind;
  lang::SPEC_LEX_ARRAY = special;
  lang::_NUM_OF_SPEC_LEX = NSpec;
  lang::_PPN_ARRAY = ppn;
  lang::_NUM_OF_PPN = NPpn;
  std::fputs(note, stderr);
}

// Cannot go through Select: there is no marker table here, and a null pointer offers no array
// length to deduce. It also prints no note.
void SelectGeneral() {
  globals.CorpusKind = 3;
  lang::SPEC_LEX_ARRAY = lang::GENERAL_SPEC_LEX;
  lang::_NUM_OF_SPEC_LEX = 1;
  lang::_PPN_ARRAY = nullptr;
  lang::_NUM_OF_PPN = 0;
}
}  // namespace

void define_General() {
  SelectGeneral();
}

void define_WSJ() {
  Select(1, lang::WSJ_SPEC_LEX, lang::WSJ_PPN, "note: this is WSJ version\n");
}

// Shares the WSJ tables; kind 6 is what sets it apart, and unknown_sym_of depends on it.
void define_ATB() {
  Select(6, lang::WSJ_SPEC_LEX, lang::WSJ_PPN, "note: this is ATB version\n");
}

void define_NEGRA() {
  SelectGeneral();
}

void define_HEBREW() {
  SelectGeneral();
}

void define_OVIS() {
  Select(2, lang::OVIS_SPEC_LEX, lang::OVIS_PPN, "note: this is OVIS version\n");
}

int OVIS_CHECK_PPN(const char* label) {
  // The "@" test comes first and overrides the markers: "a@fllw" gives 0 although it contains
  // "fllw".
  if (!label || std::strchr(label, '@')) return 0;
  // Matching is by substring and case-sensitive, so "npxyz" gives 1 while "Xyz" gives 0.
  for (const char* marker : {"XYZ", "xyz", "iii", "III", "fllw", "sflw"}) {
    if (std::strstr(label, marker)) return 1;
  }
  return 0;
}

int CHECK_PPN(const char* label) {
  return globals.CorpusKind == 2 ? OVIS_CHECK_PPN(label) : 0;
}

std::string MSA_unknown(const char* word) {
  // The null test is needed because building a std::string from a null pointer is undefined.
  return word ? word : "";
}

std::optional<std::string> unknown_sym_of(const char* word) {
  // A null word still yields a value here, an empty string, which callers can tell apart from the
  // nullopt of the other kinds.
  if (globals.CorpusKind == 6) return std::string(word ? word : "");
  return std::nullopt;
}

}  // namespace vartok
