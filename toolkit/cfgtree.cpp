#include "cfgtree.h"

#include <cstring>

namespace vartok {

int CharInSymbol(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  switch (b) {
    case '(':
    case ')':
    case ',':
    case ':':
    case '\0':
    case 0xFF:
      return 0;
    default:
      return (b == ' ' || (b >= '\t' && b <= '\r')) ? 0 : 1;
  }
}

int CharInSpecialSet(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  return std::strchr("(),.:_", b) && b != '\0' ? 1 : 0;
}

std::string ImageNontOfStr(const char* text, int kind) {
  if (!text) return {};
  if (kind == 2) return text;
  const char* minus = std::strchr(text, '-');
  return minus ? std::string(text, minus) : std::string(text);
}

std::string ImageNontOf(const CfgNode* node) {
  if (!node) return {};
  return ImageNontOfStr(node->label, node->kind);
}

}  // namespace vartok
