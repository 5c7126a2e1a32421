/*
 * Writes unary chains out as C source. PrintUnaryList gathers one text record per node that has a
 * chain, in separate stores for the chains above and under. FinalPrintUnaryList then writes, for
 * each side, an array giving every subtree's first record, followed by the records themselves. All
 * of it shares UnaryState, where treenumber is the index of the current subtree while collecting
 * but the number of subtrees when writing, so it must be set before each step.
 */
#include "PrintingUnary.h"

#include <cstdio>

namespace vartok {

namespace {

FILE* Out() {
  FILE* file = UnaryState().UnaryPlacesFile;
  return file ? file : stdout;
}

void Initialise(UnaryChainStore& store) {
  if (store.initialised) return;
  store.places.clear();
  store.text.clear();
  store.initialised = true;
}

// A name inside a C string literal.
void AppendEscaped(std::string& out, const char* name) {
  for (const char* at = name; *at; ++at) {
    if (*at == '"' || *at == '\\') out += '\\';
    out += *at;
  }
}

// The member pointer chain selects unary_above or unary_under, so both sides share this code.
void CollectChains(SubtreeNode* subtree, UnaryChainStore& store, PList SubtreeNode::*chain,
                   const char* text_name) {
  Initialise(store);
  if (store.text.size() > kMaxUnaryText - 1) {
    Fatal(stderr, "\nTREECHAIN: error, %s too small\n", text_name);
  }
  const int number = UnaryState().treenumber;
  if (number < 0) Fatal(stderr, "\nTREECHAIN: error, negative subtree number %d\n", number);
  MapOnRoots(subtree, [&](SubtreeNode* node) {
    if (!(node->*chain)) return;
    // Growing fills the gap with -1, the mark of a subtree without a chain on this side.
    if (store.places.size() <= static_cast<std::size_t>(number))
      store.places.resize(number + 1, -1);
    // records has not been advanced yet, so it is the index of the record about to be added. Later
    // nodes of the same subtree keep this first index.
    if (store.places[number] == -1) store.places[number] = store.records;
    std::string opening, closing;
    // The chain A, B gives the opening "(A,[(B,[" and the closing "])])", so text placed between
    // the two is wrapped in both levels.
    PListMapV(node->*chain, [&](void* name) {
      opening += '(';
      AppendEscaped(opening, static_cast<const char*>(name));
      opening += ",[";
      closing += "])";
    });
    ++store.records;
    // The comma goes before every record but the first, so the initialiser has no trailing comma.
    if (!store.text.empty()) store.text += ',';
    store.text += '{' + std::to_string(node->subtree_code) + ", " + std::to_string(node->own_code) +
                  ", \"" + opening + "\", \"" + closing + "\"}";
    if (store.records % 3 == 0) store.text += '\n';
  });
}

void WritePlaces(const UnaryChainStore& store) {
  FILE* out = Out();
  const int n = UnaryState().treenumber;
  for (int i = 0; i < n; ++i) {
    // places grows only as far as the last subtree that had a chain, so later subtrees fall
    // outside it and get -1.
    int place = static_cast<std::size_t>(i) < store.places.size() ? store.places[i] : -1;
    std::fprintf(out, "%d", place);
    if (i < n - 1) std::fputs(",", out);
    if ((i + 1) % 30 == 0) std::fputs("\n", out);
  }
}

void WriteRecords(const UnaryChainStore& store, const char* side) {
  FILE* out = Out();
  std::fprintf(out, "#define Nodes_Number_%s %d\n\n", side, store.records);
  // Standard C has no zero-length arrays, so an empty side becomes a null pointer of the same
  // name.
  if (store.records == 0) {
    std::fprintf(out, "struct Bamboo_Struct *Unary%sNodes = NULL;", side);
  } else {
    std::fprintf(out, "struct Bamboo_Struct Unary%sNodes[Nodes_Number_%s] = {\n", side, side);
    std::fprintf(out, "%s\n", store.text.c_str());
    std::fputs("};", out);
  }
}

}  // namespace

PrintingUnaryState& UnaryState() {
  static PrintingUnaryState state;
  return state;
}

void ResetPrintingUnary() {
  // Replaces the whole state, including the output file pointer, without closing the file.
  UnaryState() = PrintingUnaryState{};
}

void PrintUnaryListAbove(SubtreeNode* subtree) {
  CollectChains(subtree, UnaryState().above, &SubtreeNode::unary_above, "HugeStringAbove");
}

void PrintUnaryListUnder(SubtreeNode* subtree) {
  CollectChains(subtree, UnaryState().under, &SubtreeNode::unary_under, "HugeStringUnder");
}

void PrintUnaryList(SubtreeNode* subtree) {
  PrintUnaryListAbove(subtree);
  PrintUnaryListUnder(subtree);
}

void PrintUnaryPlaceArray() {
  PrintingUnaryState& state = UnaryState();
  // A side that was never collected is still uninitialised here.
  Initialise(state.above);
  Initialise(state.under);
  FILE* out = Out();
  std::fputs("/**************************************************\n", out);
  std::fputs("The following Array says that for subtree i\n", out);
  std::fputs("the unaries are found from UnaryAboveNodes[i] on\n", out);
  std::fputs("***************************************************/\n", out);
  // Numofsubs sizes both arrays, and WritePlaces writes exactly that many entries for each.
  std::fprintf(out, "#define Numofsubs %d\n", state.treenumber);
  std::fputs("int Above_Array_Of_Place_Per_Sub[Numofsubs] = {\n", out);
  WritePlaces(state.above);
  std::fputs("\n};\n/**************/\n", out);
  std::fputs("/**************/\n", out);
  std::fputs("/**************/\n", out);
  std::fputs("/*----------------------------------------------*/\n", out);
  std::fputs("int Under_Array_Of_Place_Per_Sub[Numofsubs] = {\n", out);
  WritePlaces(state.under);
  std::fputs("\n};\n/**************/\n", out);
  std::fputs("/**************/\n", out);
  std::fputs("/**************/\n", out);
}

void FinalPrintUnaryList() {
  PrintUnaryPlaceArray();
  WriteRecords(UnaryState().above, "Above");
  std::fputs("\n/********************************************/\n\n", Out());
  WriteRecords(UnaryState().under, "Under");
}

}  // namespace vartok
