/*
 * Turns treebank labels and words into names that a grammar text can hold, and turns nonterminal
 * names back into labels. Escaped does the forward work byte by byte, and the naming functions add
 * a prefix or a final underscore. LabelOfName searches the same mnemonic table in reverse, so a
 * change to the table affects both directions.
 */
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
  // Bytes without an entry stay null, which sends them to the hex form in Escaped.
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
    // isalnum follows the C locale setting and may accept bytes above 127; the second test leaves
    // those to the hex form.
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
  // An empty label becomes ZN and 61 becomes ZN61.
  if (name.empty() || Digit(name[0])) name.insert(0, "ZN");
  return name;
}

std::string TerminalName(std::string_view label) {
  // A label that is just "_" keeps it and becomes ZUS_.
  if (label.size() > 1 && label.back() == '_') label.remove_suffix(1);
  return Escaped(label) + "_";
}

std::string TerminalOfWord(std::string_view word) {
  return Escaped(word) + "_";
}

std::string LabelOfName(std::string_view name) {
  // The prefix goes only where NonterminalName would add it, so ZNP keeps its first two letters.
  if (name.starts_with("ZN") && (name.size() == 2 || Digit(name[2]))) name.remove_prefix(2);
  auto hex = [](char c) { return Digit(c) ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
  std::string label;
  label.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    if (name[at] != 'Z') {
      label += name[at++];
      continue;
    }
    std::size_t length = 0;
    char c = 0;
    // No mnemonic is the beginning of another, so the first match is the only one.
    for (unsigned byte = 0; byte < 256 && !length; ++byte) {
      if (kMnemonics[byte] && name.substr(at).starts_with(kMnemonics[byte])) {
        length = std::string_view(kMnemonics[byte]).size();
        c = static_cast<char>(byte);
      }
    }
    // Both digits must be present: Z20 gives 2 * 16 + 0, a space. A Z that fits neither form is
    // copied as it stands.
    if (!length && at + 2 < name.size() && hex(name[at + 1]) >= 0 && hex(name[at + 2]) >= 0) {
      length = 3;
      c = static_cast<char>(hex(name[at + 1]) * 16 + hex(name[at + 2]));
    }
    if (length) {
      label += c;
      at += length;
    } else {
      label += name[at++];
    }
  }
  return label;
}

bool IsGrammarSymbol(std::string_view text) {
  if (text.empty()) return false;
  std::size_t at = 0;
  if (Digit(text[0])) {
    while (at < text.size() && Digit(text[at])) ++at;
    if (at == text.size()) return true;  // digits only
    while (at < text.size() && NameChar(text[at])) ++at;
    // After leading digits, letters or "-" need a final underscore: 3rd_ passes and 3rd does not.
    return at + 1 == text.size() && text[at] == '_';
  }
  if (!Letter(text[0]) && text[0] != '-') return false;
  while (at < text.size() && NameChar(text[at])) ++at;
  if (at == text.size()) return true;
  if (text[at] == '%' || text[at] == '^') {
    while (at < text.size() && (NameChar(text[at]) || text[at] == '%' || text[at] == '^')) ++at;
    // After "%" or "^" only "@" may close the symbol, so NP^S@ passes and NP^S_ does not.
    return at == text.size() || (at + 1 == text.size() && text[at] == '@');
  }
  return at + 1 == text.size() && (text[at] == '@' || text[at] == '_');
}

}  // namespace vartok
