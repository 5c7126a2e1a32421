#include "GrammarNames.h"

#include <array>
#include <cctype>

namespace vartok {

namespace {

const std::array<const char*, 256> kMnemonics = [] {
  std::array<const char*, 256> names{};
  const struct {
    char c;
    const char* name;
  } table[] = {{'.', "ZPT"},  {'$', "ZDL"},  {'\'', "ZQT"}, {'`', "ZBQ"},  {'%', "ZPC"},
               {';', "ZSC"},  {'&', "ZAM"},  {'/', "ZSL"},  {'\\', "ZBS"}, {'?', "ZQM"},
               {'!', "ZEX"},  {'#', "ZHS"},  {'|', "ZVB"},  {'@', "ZAT"},  {'_', "ZUS"},
               {'*', "ZST"},  {'+', "ZPL"},  {'=', "ZEQ"},  {'<', "ZLT"},  {'>', "ZGT"},
               {'{', "ZLCB"}, {'}', "ZRCB"}, {'[', "ZLSB"}, {']', "ZRSB"}, {'~', "ZTL"},
               {'^', "ZCT"},  {'"', "ZDQ"},  {',', "ZCM"},  {':', "ZCL"},  {'(', "ZLRB"},
               {')', "ZRRB"}};
  for (const auto& entry : table) names[static_cast<unsigned char>(entry.c)] = entry.name;
  return names;
}();

bool Kept(unsigned char c) {
  return std::isalnum(c) || c == '-';
}

std::string Escaped(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  for (unsigned char c : text) {
    if (Kept(c) && c < 128) {
      name += static_cast<char>(c);
    } else if (kMnemonics[c]) {
      name += kMnemonics[c];
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      name += 'Z';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  return name;
}

bool Letter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128;
}
bool Digit(char c) {
  return c >= '0' && c <= '9';
}
bool NameChar(char c) {
  return Letter(c) || Digit(c) || c == '-';
}

}  // namespace

std::string NonterminalName(std::string_view label) {
  std::string name = Escaped(label);
  if (name.empty() || Digit(name[0])) name.insert(0, "ZN");
  return name;
}

std::string TerminalName(std::string_view label) {
  if (label.size() > 1 && label.back() == '_') label.remove_suffix(1);
  return Escaped(label) + "_";
}

std::string TerminalOfWord(std::string_view word) {
  return Escaped(word) + "_";
}

bool IsGrammarSymbol(std::string_view text) {
  if (text.empty()) return false;
  std::size_t at = 0;
  if (Digit(text[0])) {
    while (at < text.size() && Digit(text[at])) ++at;
    if (at == text.size()) return true;  // digits only
    while (at < text.size() && NameChar(text[at])) ++at;
    return at + 1 == text.size() && text[at] == '_';
  }
  if (!Letter(text[0]) && text[0] != '-') return false;
  while (at < text.size() && NameChar(text[at])) ++at;
  if (at == text.size()) return true;
  if (text[at] == '%' || text[at] == '^') {
    while (at < text.size() && (NameChar(text[at]) || text[at] == '%' || text[at] == '^')) ++at;
    return at == text.size() || (at + 1 == text.size() && text[at] == '@');
  }
  return at + 1 == text.size() && (text[at] == '@' || text[at] == '_');
}

}  // namespace vartok
