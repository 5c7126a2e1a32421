#include "Lexicalization.h"

namespace vartok {

namespace {
bool Has(std::string_view name, std::string_view part) {
  return name.find(part) != std::string_view::npos;
}
}  // namespace

int IsModifier(std::string_view name) {
  return Has(name, "-L@") || Has(name, "-R@") ? 1 : 0;
}

int NotModifier(std::string_view name) {
  return IsModifier(name) ? 0 : 1;
}

int ECNF_MARKED(std::string_view name) {
  return Has(name, "@") && !IsModifier(name) ? 1 : 0;
}

int THIS_HEAD_CH_ByNames(int kind, std::string_view first, std::string_view second, int k) {
  switch (kind) {
    case 1:
      return 1;
    case 2:
      break;
    default:
      return 0;
  }
  const bool m1 = IsModifier(first), m2 = IsModifier(second);
  if (m1 && m2) return 0;
  if (m1) return k == 2 ? 1 : 0;
  if (m2) return k == 1 ? 1 : 0;
  if (!ECNF_MARKED(second)) return -1;
  return k == 1 ? 1 : 0;
}

int AddLexSet() {
  return 1;
}

int LexUnify() {
  return 1;
}

void InitUnificationFor() {}

}  // namespace vartok
