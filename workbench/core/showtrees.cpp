/*
 * Recognizes one-character sentence-final labels; null, empty and longer ones like "?!" give
 * false.
 */
#include "core/showtrees.h"

namespace arbora {

bool punctuation(const char* label) {
  return label && label[0] != '\0' && label[1] == '\0' &&
         (label[0] == '.' || label[0] == '!' || label[0] == '?');
}

}  // namespace arbora
