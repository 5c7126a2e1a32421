/*
 * Splits a node label into the label without its head part and the head itself, going by markers
 * in the text. General_Strip picks the scheme from globals.CorpusKind and sets _IDEN_STR, the
 * separator StripHeadPOSTAG reads, so StripComposedSym, PrintStripped and Strip_Morphology depend
 * on its current value. Markov labels are cut at "-LL" or "-RR" instead. The last functions
 * compare a label with the word below it. The strings behind dst and head must not hold the text
 * that label views, because they are written while label is still being read.
 */
#include "StripNodeHead.h"

#include <algorithm>
#include <cstdio>

namespace vartok {

std::string _IDEN_STR;

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Accepts "-R@" and "-L@" too, which MarkovMarker does not look for: a label with just one of
// those comes out of Strip_1_MarkovCond whole, with an empty head.
bool HasMarkovMarker(std::string_view label) {
  return Contains(label, "-LL") || Contains(label, "-RR") || Contains(label, "-R@") ||
         Contains(label, "-L@");
}

// The position of the Markov marker ("-LL", failing that "-RR"), checked to be followed
// by a lower-case letter; npos when the label has none.
std::size_t MarkovMarker(std::string_view label) {
  std::size_t marker = label.find("-LL");
  if (marker == std::string_view::npos) marker = label.find("-RR");
  if (marker == std::string_view::npos) return marker;
  std::size_t after = marker + 3;
  if (after >= label.size() || label[after] < 'a' || label[after] > 'z') {
    Fatal(stderr, "Err: Markov Name %.*s contains -LL[a-z]\n", static_cast<int>(label.size()),
          label.data());
  }
  return marker;
}

std::string_view From(std::string_view text, std::size_t at) {
  return at == std::string_view::npos ? std::string_view{} : text.substr(at);
}

void HeadSeparatorStrip(std::string_view label, std::string& dst, std::string& head) {
  std::string phrasal, rest;
  StripHeadPOSTAG(label, phrasal, head, rest);
  dst = phrasal + rest;
}

}  // namespace

// The separator has to be set before the strip call that reads it. A corpus kind outside 1 to 5
// leaves dst, head and _IDEN_STR as they were.
void General_Strip(std::string_view label, std::string& dst, std::string& head) {
  switch (globals.CorpusKind) {
    case 1:
    case 5:
      _IDEN_STR = "--";
      HeadSeparatorStrip(label, dst, head);
      break;
    case 2:
      _IDEN_STR = "--";
      Strip_OVIS(label, dst, head);
      break;
    case 3:
      _IDEN_STR = "-";
      Strip_2_MarkovCond(label, dst, head);
      break;
    case 4:
      _IDEN_STR = "-";
      Strip_Hebrew(label, dst, head);
      break;
    default:
      break;
  }
}

// With "--" as separator, "NP--VB@S" gives phrasal "NP", head "VB" and rest "-S": the "-" or "@"
// that ends the head becomes "-". Pass an empty rest, since it is written only when such a
// character is found.
void StripHeadPOSTAG(std::string_view label, std::string& phrasal, std::string& head,
                     std::string& rest) {
  std::size_t sep = _IDEN_STR.empty() ? std::string_view::npos : label.find(_IDEN_STR);
  if (sep == std::string_view::npos) {
    phrasal = label;
    head.clear();
    return;
  }
  // Clamped because a one-character separator at the end of the label would put the start past the
  // end, where substr throws.
  std::size_t start = std::min(sep + 2, label.size());
  std::size_t end = label.find_first_of("-@", start);
  head = label.substr(start, end == std::string_view::npos ? label.npos : end - start);
  if (end != std::string_view::npos) {
    rest = "-";
    rest += label.substr(end + 1);
  }
  phrasal = label.substr(0, sep);
}

void StripComposedSym(std::string_view label, std::string& dst, std::string& head) {
  HeadSeparatorStrip(label, dst, head);
}

void PrintStripped(std::string_view label) {
  std::string phrasal, head, rest;
  StripHeadPOSTAG(label, phrasal, head, rest);
  std::printf("(%.*s)  (%s)  (%s%s)\n", static_cast<int>(label.size()), label.data(), head.c_str(),
              phrasal.c_str(), rest.c_str());
}

// "NP-LLvb-X" gives head "vb" and dst "NP-X": the head runs from the marker to the next dash, and
// the tail keeps that dash.
void Strip_1_MarkovCond(std::string_view label, std::string& dst, std::string& head) {
  std::size_t marker = MarkovMarker(label);
  if (marker == std::string_view::npos) {
    dst = label;
    head.clear();
    return;
  }
  std::size_t after = marker + 3;
  std::size_t dash = label.find('-', after);
  head = label.substr(after, dash == std::string_view::npos ? label.npos : dash - after);
  dst = label.substr(0, marker);
  dst += From(label, dash);
}

// An "X" after the marker splits two parts: "NP-LLvbXnn-Y" gives head "vb" and dst "NP-RRvb-Y", so
// the first part also stays in the label and "nn" is lost. Without an "X", "NP-LLvb-S" gives "vb"
// and "NP-S".
void Strip_2_MarkovCond(std::string_view label, std::string& dst, std::string& head) {
  std::size_t marker = MarkovMarker(label);
  if (marker == std::string_view::npos) {
    dst = label;
    head.clear();
    return;
  }
  std::string_view after = label.substr(marker + 3);
  std::string_view r = From(label, label.find('-', marker + 3));
  std::size_t x = after.find('X');
  dst = label.substr(0, marker);
  if (x != std::string_view::npos) {
    head = after.substr(0, x);
    dst += "-RR";
    dst += head;
  } else {
    head = after.substr(0, after.find('-'));
  }
  dst += r;
}

// Cuts at the first "x": "npxabc" gives head "abc" and dst "npbkfsXYZ". The "XYZ" in the suffix is
// what Q_Strip_SemanticsForNode looks for to turn down a label already stripped.
void Strip_Semantics(std::string_view label, std::string& dst, std::string& head) {
  std::size_t x = label.find('x');
  if (label == "xxx" || x == std::string_view::npos) {
    dst = label;
    head.clear();
    return;
  }
  head = label.substr(x + 1);
  dst = label.substr(0, x);
  dst += "bkfsXYZ";
}

void Strip_OVIS(std::string_view label, std::string& dst, std::string& head) {
  if (globals.OvisSemantics == 0 || HasMarkovMarker(label)) {
    Strip_1_MarkovCond(label, dst, head);
  } else {
    Strip_Semantics(label, dst, head);
  }
}

void Strip_Morphology(std::string_view label, std::string& dst, std::string& head) {
  HeadSeparatorStrip(label, dst, head);
  // The suffix goes only on labels that lost a head, so a label without the separator stays as it
  // is.
  if (dst != label) dst += "-X@";
}

void Strip_Hebrew(std::string_view label, std::string& dst, std::string& head) {
  if (HasMarkovMarker(label)) {
    Strip_1_MarkovCond(label, dst, head);
  } else {
    Strip_Morphology(label, dst, head);
  }
}

// The word counts up to its first "_". For corpus kind 4 each "-" in the tag is spelled "UU", so
// "A-B" equals "AUUB_"; otherwise the tag is cut at its first "-", so "NN-X" equals "NN_".
int Q_POSTAG_EQ_WORD(std::string_view tag, std::string_view word) {
  word = word.substr(0, word.find('_'));
  if (globals.CorpusKind == 4) {
    std::string spelled;
    for (char c : tag) {
      if (c == '-') {
        spelled += "UU";
      } else {
        spelled += c;
      }
    }
    return spelled == word ? 1 : 0;
  }
  return tag.substr(0, tag.find('-')) == word ? 1 : 0;
}

int POSTAG_EQ_WORD(const CfgNode* node) {
  if (!node || node->child_count == 0 || !node->children || !node->children[0]) return 0;
  return Q_POSTAG_EQ_WORD(node->label, node->children[0]->label);
}

int Q_Strip_SemanticsForNode(std::string_view label, std::string_view word, int child_count) {
  if (Contains(label, "XYZ") || child_count != 1 || !Contains(word, "_")) return 0;
  // The word holds a "_" by now, so it is not empty and size() - 1 cannot wrap. Its last character
  // is dropped: for "john_" a label that contains "john" gives 0.
  return Contains(label, word.substr(0, word.size() - 1)) ? 0 : 1;
}

}  // namespace vartok
