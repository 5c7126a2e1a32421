#include "BigramProduction.h"

namespace vartok {

std::string RemoveOneMinFrom(std::string_view name) {
  std::string key(name);
  std::size_t at = key.find("--");
  if (at != std::string::npos) key.erase(at, 1);
  return key;
}

}  // namespace vartok
