/*
 * Chooses the head child of a tree node, as a position counted from 1. FindHead asks the corpus
 * rule IsHeadChild about the children in turn and can record up to three heads. CorrectHeadFor may
 * then replace the first of them: an NP takes its last child, and other categories go through a
 * table of head candidates. That path reduces the label to its base, looks the base up by binary
 * search and scans the children from the side the entry names. Position 0 means that no head was
 * found, and the earlier choice then stands.
 */
#include "HeadRecognition.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CorpusSpecific.h"

namespace vartok::heads {

// Order is priority: an earlier name wins over a later one wherever the two stand among the
// children. The names are written as HeadTableName returns them, hence "ZDOL" for the dollar sign
// and "WPS" for "WP$".
const char* const ADJP_HEADS[18] = {"NNS", "QP",  "NN",   "ZDOL", "ADVP", "JJ",
                                    "VBN", "VBG", "ADJP", "JJR",  "NP",   "JJS",
                                    "DT",  "FW",  "RBR",  "RBS",  "SBAR", "RB"};
const char* const ADVP_HEADS[13] = {"RB",  "RBR", "RBS", "FW", "ADVP", "TO", "CD",
                                    "JJR", "JJ",  "IN",  "NP", "JJS",  "NN"};
const char* const CONJP_HEADS[3] = {"CC", "RB", "IN"};
const char* const LST_HEADS[2] = {"LS", "ZCL"};
const char* const NAC_HEADS[17] = {"NN", "NNS", "NNP", "NNPS", "NP",  "NAC", "EX",   "ZDOL", "CD",
                                   "QP", "PRP", "VBG", "JJ",   "JJS", "JJR", "ADJP", "FW"};
const char* const PP_HEADS[6] = {"IN", "TO", "VBG", "VBN", "RP", "FW"};
const char* const PRT_HEADS[1] = {"RP"};
const char* const QP_HEADS[12] = {"ZDOL", "IN", "NNS", "NN", "JJ",  "RB",
                                  "DT",   "CD", "NCD", "QP", "JJR", "JJS"};
const char* const RRC_HEADS[5] = {"VP", "NP", "ADVP", "ADJP", "PP"};
const char* const S_HEADS[8] = {"TO", "IN", "VP", "S", "SBAR", "ADJP", "UCP", "NP"};
const char* const SBAR_HEADS[11] = {"WHNP", "WHPP", "WHADVP", "WHADJP", "IN",  "DT",
                                    "S",    "SQ",   "SINV",   "SBAR",   "FRAG"};
const char* const SBARQ_HEADS[5] = {"SQ", "S", "SINV", "SBARQ", "FRAG"};
const char* const SINV_HEADS[10] = {"VBZ", "VBD", "VBP",  "VB",   "MD",
                                    "VP",  "S",   "SINV", "ADJP", "NP"};
const char* const SQ_HEADS[7] = {"VBZ", "VBD", "VBP", "VB", "MD", "VP", "SQ"};
const char* const VP_HEADS[13] = {"TO",  "VBD", "VBN",  "MD", "VBZ", "VB", "VBG",
                                  "VBP", "VP",  "ADJP", "NN", "NNS", "NP"};
const char* const WHADJP_HEADS[4] = {"CC", "WRB", "JJ", "ADJP"};
const char* const WHADVP_HEADS[2] = {"CC", "WRB"};
const char* const WHNP_HEADS[6] = {"WDT", "WP", "WPS", "WHADJP", "WHPP", "WHNP"};
const char* const WHPP_HEADS[3] = {"IN", "TO", "FW"};

// Rows must stay sorted by category in byte order, because HeadTableEntry searches them with
// lower_bound. The first number is the direction (1 searches from the left, 0 from the right), the
// second must match the length of the list. A row with length 0 has no list to read, so its search
// falls back to the first child from its side: FRAG takes the last child, INTJ the first.
const NT_HEAD NT_HEAD_Array[NT_HEAD_SIZE] = {
    {"ADJP", 1, 18, ADJP_HEADS}, {"ADVP", 0, 13, ADVP_HEADS},    {"CONJP", 0, 3, CONJP_HEADS},
    {"FRAG", 0, 0, nullptr},     {"INTJ", 1, 0, nullptr},        {"LST", 0, 2, LST_HEADS},
    {"NAC", 1, 17, NAC_HEADS},   {"PP", 0, 6, PP_HEADS},         {"PRN", 1, 0, nullptr},
    {"PRT", 0, 1, PRT_HEADS},    {"QP", 1, 12, QP_HEADS},        {"RRC", 0, 5, RRC_HEADS},
    {"S", 1, 8, S_HEADS},        {"SBAR", 1, 11, SBAR_HEADS},    {"SBARQ", 1, 5, SBARQ_HEADS},
    {"SINV", 1, 10, SINV_HEADS}, {"SQ", 1, 7, SQ_HEADS},         {"UCP", 0, 0, nullptr},
    {"VP", 1, 13, VP_HEADS},     {"WHADJP", 1, 4, WHADJP_HEADS}, {"WHADVP", 0, 2, WHADVP_HEADS},
    {"WHNP", 1, 6, WHNP_HEADS},  {"WHPP", 0, 3, WHPP_HEADS},
};

namespace {

// The position of the first child, in the order given, whose table name is a candidate
// of highest priority; the first child in that order when none is.
template <class Order>
int SearchHead(RPtr node, const NT_HEAD& entry, Order order) {
  // Names are worked out once per child, since the loops below may compare them with each
  // candidate.
  std::vector<std::string> names;
  for (PList cell = node->children; cell; cell = cell->next) {
    names.push_back(HeadTableName(ElemAs<RNode>(cell)->label));
  }
  const int n = static_cast<int>(names.size());
  if (n == 0) return 0;
  // Candidates form the outer loop, so priority beats position. For S over NP VP, "TO" and "IN"
  // match nothing, then "VP" matches and gives 2, although NP stands first and is also a
  // candidate.
  for (int c = 0; c < entry.count; ++c) {
    for (int i = 0; i < n; ++i) {
      int position = order(i, n);
      if (names[position - 1] == entry.candidates[c]) return position;
    }
  }
  // No candidate matched: this is 1 when searching from the left and n from the right.
  return order(0, n);
}

}  // namespace

// Brings both spellings of the dollar sign to the one the table uses: "$" or "ZDL" alone gives
// "ZDOL", while at the end of a longer name it becomes "S", so "PRP$" and "PRPZDL" both give
// "PRPS".
std::string HeadTableName(std::string_view label) {
  std::string name = ExtractBaseName(label);
  // The dollar sign as Penn writes it and as grammar names write it.
  for (std::string_view dollar : {std::string_view("$"), std::string_view("ZDL")}) {
    if (name == dollar) return "ZDOL";
    if (name.size() > dollar.size() && name.ends_with(dollar)) {
      name.resize(name.size() - dollar.size());
      return name + 'S';
    }
  }
  return name;
}

const NT_HEAD* HeadTableEntry(std::string_view base) {
  const NT_HEAD* end = NT_HEAD_Array + NT_HEAD_SIZE;
  const NT_HEAD* at = std::lower_bound(
      NT_HEAD_Array, end, base,
      [](const NT_HEAD& e, std::string_view b) { return std::string_view(e.category) < b; });
  // lower_bound gives the first category not below the base, so equality must still be tested:
  // "NX" lands on "PP" and yields null.
  return (at != end && base == at->category) ? at : nullptr;
}

int Search_Head_Of_Left(RPtr node, const NT_HEAD& entry) {
  return SearchHead(node, entry, [](int i, int) { return i + 1; });
}

// With three children the order is 3, 2, 1, so among children with the same name the rightmost
// wins.
int Search_Head_Of_Right(RPtr node, const NT_HEAD& entry) {
  return SearchHead(node, entry, [](int i, int n) { return n - i; });
}

int Find_Head_NTH(RPtr node, std::string_view base) {
  const NT_HEAD* entry = HeadTableEntry(base);
  if (!entry) {
    // A string_view need not end in a null character, which "%s" requires.
    std::string text(base);
    std::fprintf(stderr, "Warning: no head procedure found for non-terminal %s\n", text.c_str());
    return 0;
  }
  return entry->direction == 1 ? Search_Head_Of_Left(node, *entry)
                               : Search_Head_Of_Right(node, *entry);
}

void FindHead(RPtr node) {
  // Nodes marked to skip the search, words and part-of-speech tags keep the head fields they have.
  if (!node || node->no_head_search != 0 || !node->nonterminal || node->pos_tag) return;
  int position = 0, count = 0, reset = 0;
  int16_t state = 0;
  for (PList cell = node->children; cell; cell = cell->next) {
    ++position;
    if (!IsHeadChild(node->label, ElemAs<RNode>(cell)->label, position, node->child_count, state,
                     reset)) {
      continue;
    }
    ++count;
    // A reset makes this child the first head again: if child 1 matched and child 3 matches with a
    // reset, head1 moves from 1 to 3, and a further match goes to head2.
    if (reset == 1) count = 1;
    switch (count) {
      case 1:
        node->head1 = static_cast<int16_t>(position);
        break;
      case 2:
        node->head2 = static_cast<int16_t>(position);
        break;
      case 3:
        node->head3 = static_cast<int16_t>(position);
        break;
      default:
        // A fourth head child without a reset ends the process, as a node has only three head
        // fields.
        Fatal(stderr, "Error: Number of head-children is not 1,2 or 3\n");
    }
  }
}

int Do_NP(RPtr node) {
  return node ? node->child_count : 0;
}

void CorrectHeadFor(RPtr node) {
  if (!node || node->pos_tag) return;
  const std::string base = ExtractBaseName(node->label);
  // NP has no row in the table, so it must be handled before the lookup, which would only print
  // the warning.
  if (base == "NP") {
    node->head1 = static_cast<int16_t>(Do_NP(node));
    return;
  }
  int position = Find_Head_NTH(node, base);
  // On 0, for a category without a row, head1 keeps its value from before the call.
  if (position > 0) node->head1 = static_cast<int16_t>(position);
}

}  // namespace vartok::heads
