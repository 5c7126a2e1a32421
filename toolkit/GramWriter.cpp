/*
 * Turns the codes and probabilities read from a grammar into a binary file of node records and the
 * C text that indexes it. Numbers gather in code_numbers, UpdateCodes closes them into rule_codes,
 * and UpdateRCs sorts and writes these and keeps a slot, so the calls come in that order for a
 * rule. The functions share one state record and the counter CCodes, which the caller resets
 * between rules. The size define and the slot arrays are complete only after the last rule is
 * handed over.
 */
#include "GramWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vartok::gramwriter {

// Grows in step with rule_codes; UpdateRCs asserts that the count it receives equals the length of
// that list.
int CCodes = 0;

namespace {

WriterState state;

FILE* Out() {
  return state.out ? state.out : stdout;
}

// "line N: " when the reader tells the line, else nothing.
std::string LineText() {
  return state.line ? "line " + std::to_string(*state.line) + ": " : std::string();
}

// Slot arrays by compiler rule kind: 3 T, 1 U, 2 B, 5 Eps; -1 for any other kind.
int SlotIndex(int kind) {
  switch (kind) {
    case 3:
      return 0;
    case 1:
      return 1;
    case 2:
      return 2;
    case 5:
      return 3;
    default:
      return -1;
  }
}

// Indexed by the result of SlotIndex, so kind 3 at index 0 prints as T; the two orders must change
// together.
constexpr const char* kSlotKinds[4] = {"T", "U", "B", "Eps"};

// A double as a C literal that reads back as the same double.
std::string DoubleLiteral(double value) {
  char buffer[64];
  // Without a precision argument, to_chars gives the shortest text that parses back to the same
  // double.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // A whole number such as 5 would be an int literal in C, so it becomes 5.0.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// A run of digits as a value, or -1 when it is longer than int32 can hold.
long long CodeNumber(const std::string& digits) {
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Testing after each digit keeps value at or below 21474836479, so a long run of digits cannot
    // overflow long long.
    if (value > INT32_MAX) return -1;
  }
  return value;
}

}  // namespace

WriterState& Writer() {
  return state;
}

void ResetGramWriter() {
  // The file pointers are dropped without being closed; closing them stays with the caller.
  state = WriterState{};
  CCodes = 0;
}

void WRITE(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), Out());
}

void WRITEI(long long value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::fwrite(buffer, 1, result.ptr - buffer, Out());
}

std::string FormX(const char* name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string form;
  // Reading the bytes as unsigned makes 0xE9 split into the hex digits E and 9 instead of giving a
  // negative index.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    unsigned char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      form += static_cast<char>(c);
      continue;
    }
    // An escape underscore is directly followed by a letter, so two underscores never touch and
    // the final one marks the end: NP^S gives NP_CS_.
    form += '_';
    switch (c) {
      case '_':
        form += 'U';
        break;
      case '-':
        form += 'M';
        break;
      case '%':
        form += 'P';
        break;
      case '^':
        form += 'C';
        break;
      case '@':
        form += 'A';
        break;
      default:
        form += 'X';
        form += kHex[c >> 4];
        form += kHex[c & 15];
    }
  }
  form += '_';
  return form;
}

void WRITEX(const char* name) {
  WRITE(FormX(name));
}

void WGNum() {
  WRITE(state.gnum);
}

int TerminalSym(const char* name) {
  return name && std::strchr(name, '_') ? 1 : 0;
}

// The output files, the grammar number and the rule store stay as the caller set them.
void CrWord_Hash() {
  state.probs.clear();
  state.code_numbers.clear();
  state.rule_codes.clear();
  for (auto& slots : state.slots) slots.clear();
  state.records = 0;
  state.max_subtree = -1;
  CCodes = 0;
}

// The record total stays, so later slot offsets still count from the bytes already written.
void InitCLists() {
  state.code_numbers.clear();
  state.rule_codes.clear();
  for (auto& slots : state.slots) slots.clear();
  CCodes = 0;
}

double ProbOfNumberToken(const char* text) {
  bool negative = false;
  const char* p = text;
  // Signs are folded here because strtod accepts at most one: "+-+.25" flips once and gives -0.25.
  for (; *p == '+' || *p == '-'; ++p) {
    if (*p == '-') negative = !negative;
  }
  char* end = nullptr;
  double value = std::strtod(p, &end);
  if (end == p) value = 0.0;  // "." alone
  return negative ? -value : value;
}

void R_W_ProbsI(const char* text, int end) {
  if (end == 0) {
    if (!text) return;
    double value = ProbOfNumberToken(text);
    // A number such as 1.0e+999 becomes infinity in strtod, which DoubleLiteral could not write as
    // a C literal.
    if (!std::isfinite(value)) {
      Fatal(stderr, "Err: %sthe probability %s is out of range\n", LineText().c_str(), text);
    }
    state.probs.push_back(value);
    return;
  }
  if (end != 1) return;
  const std::size_t count = state.probs.size();
  WRITE("/* log10 probability of every subtree, by subtree code */\n");
  WRITE("#define IVTheProbOfSize");
  WGNum();
  WRITE(" ");
  WRITEI(static_cast<long long>(count));
  WRITE("\n");
  // Standard C has no arrays of size zero, so an empty list becomes a null pointer of the same
  // name.
  if (count == 0) {
    WRITE("double *IVTheProbOf");
    WGNum();
    WRITE(" = NULL;\n");
  } else {
    WRITE("double IVTheProbOf");
    WGNum();
    WRITE("[IVTheProbOfSize");
    WGNum();
    WRITE("] = {");
    for (std::size_t i = 0; i < count; ++i) {
      if (i % 8 == 0) WRITE("\n");
      WRITE(DoubleLiteral(state.probs[i]));
      if (i + 1 < count) WRITE(", ");
    }
    WRITE("};\n");
  }
  // Codes count from 0, so count probabilities cover codes up to count - 1; one probability with a
  // largest code of 3 brings the warning. While no code was written max_subtree is -1 and the test
  // is skipped.
  if (state.max_subtree >= 0 && static_cast<int64_t>(count) <= state.max_subtree) {
    std::fprintf(stderr,
                 "Warning: the codes name subtree codes up to %lld, but only %zu probabilities "
                 "follow \"##\"\n",
                 static_cast<long long>(state.max_subtree), count);
  }
}

void UpdateCCode(const char* text) {
  std::size_t length = std::strlen(text);
  // Only plain digits pass, which CodeNumber relies on when it subtracts '0'.
  if (length == 0 || std::strspn(text, "0123456789") != length) {
    Fatal(stderr, "Err: %s\"%s\" in a code list is not a number\n", LineText().c_str(), text);
  }
  state.code_numbers.emplace_back(text);
}

void UpdateCodes() {
  auto& numbers = state.code_numbers;
  if (numbers.empty()) return;
  if (numbers.size() != 3) {
    Fatal(stderr,
          "Err: %sa code of %zu numbers; a code is three: subtree code, own code, "
          "open-children code\n",
          LineText().c_str(), numbers.size());
  }
  // A number beyond int32 comes back as -1, so the lower bounds below reject it too.
  long long subtree = CodeNumber(numbers[0]);
  long long own = CodeNumber(numbers[1]);
  long long open = CodeNumber(numbers[2]);
  if (subtree < 0 || own < 1 || open < 0 || open > 3) {
    Fatal(stderr,
          "Err: %scode %s %s %s out of range: the subtree code lies in 0..2147483647, the own "
          "code in 1..2147483647, the open-children code in 0..3\n",
          LineText().c_str(), numbers[0].c_str(), numbers[1].c_str(), numbers[2].c_str());
  }
  state.rule_codes.push_back(NodeRecord{static_cast<int32_t>(subtree), static_cast<int32_t>(own),
                                        static_cast<int32_t>(open)});
  numbers.clear();
  ++CCodes;
}

void UpdateRCs(int num, int kind, int count) {
  auto& codes = state.rule_codes;
  int k = SlotIndex(kind);
  // The rule must take the next free slot, and the store, if there is one, must have just grown to
  // num + 1. This keeps the slot index equal to the rule number.
  bool entered = k >= 0 && num >= 0 && static_cast<std::size_t>(num) == state.slots[k].size() &&
                 (!state.productions || symsets::ProdsSize(state.productions, kind) == num + 1);
  // Numbers of a code that was never closed are discarded, so they cannot join the next rule's
  // first code.
  state.code_numbers.clear();
  if (!entered) {
    codes.clear();
    return;
  }
  VT_ASSERT(count == static_cast<int>(codes.size()));

  // others points at the first non-root record; the two parts are then sorted separately, which
  // keeps the roots in front.
  auto others = std::stable_partition(codes.begin(), codes.end(),
                                      [](const NodeRecord& r) { return r.own == 1; });
  auto by_code = [](const NodeRecord& a, const NodeRecord& b) {
    return CompareNodeCodes(a, b) < 0;
  };
  std::stable_sort(codes.begin(), others, by_code);
  std::stable_sort(others, codes.end(), by_code);
  const int64_t roots = others - codes.begin();
  const int64_t total = static_cast<int64_t>(codes.size());

  // Checked in 64 bits before anything is written, so the casts to int32 below lose nothing.
  if ((state.records + total) * kNodeRecordBytes > INT32_MAX) {
    Fatal(stderr,
          "Err: the codes file %s would pass 2147483647 bytes, the largest offset that a "
          "slot or a child place can hold\n",
          state.codes_name.c_str());
  }
  if (state.codes && !WriteNodeRecords(state.codes, codes.data(), codes.size())) {
    Fatal(stderr, "Err: cannot write %s\n", state.codes_name.c_str());
  }
  // Place is taken before records grows, so it is the offset of this rule's first record. A rule
  // without codes still gets a slot, with both counts 0.
  state.slots[k].push_back(R_AppsPlace{static_cast<int32_t>(state.records * kNodeRecordBytes),
                                       static_cast<int32_t>(roots),
                                       static_cast<int32_t>(total - roots)});
  for (const NodeRecord& r : codes)
    state.max_subtree = std::max<int64_t>(state.max_subtree, r.subtree);
  state.records += total;
  codes.clear();
}

void WR_DECLARATIONS() {
  WRITE(
      "/* struct R_AppsPlace {\n"
      "       int Place;\n"
      "       int RootsNum;\n"
      "       int OthersNum;\n"
      "};\n"
      "   one slot per rule: its node records in the codes file begin at byte Place,\n"
      "   RootsNum roots (own code 1) first, then OthersNum others */\n");
  WRITE("#define IVCodesSize");
  WGNum();
  WRITE(" ");
  WRITEI(state.records);
  WRITE("\n");
}

void WR_Codes() {
  for (int k = 0; k < 4; ++k) {
    const auto& slots = state.slots[k];
    if (slots.empty()) {
      WRITE("struct R_AppsPlace  *IV");
      WRITE(kSlotKinds[k]);
      WRITE("_R_Apps");
      WGNum();
      WRITE(" = NULL;\n");
      continue;
    }
    WRITE("struct R_AppsPlace IV");
    WRITE(kSlotKinds[k]);
    WRITE("_R_Apps");
    WGNum();
    // The bound is a macro such as IVB0RSize, which is not written here and must be defined ahead
    // of this text.
    WRITE("[IV");
    WRITE(kSlotKinds[k]);
    WGNum();
    WRITE("RSize] = {");
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (i % 8 == 0) WRITE("\n");
      WRITE("{");
      WRITEI(slots[i].Place);
      WRITE(",");
      WRITEI(slots[i].RootsNum);
      WRITE(",");
      WRITEI(slots[i].OthersNum);
      WRITE("}");
      if (i + 1 < slots.size()) WRITE(", ");
    }
    WRITE("};\n");
  }
}

}  // namespace vartok::gramwriter
