// Tree layout helpers shared with the writers.
#pragma once

namespace arbora {

// True when the label is exactly ".", "!" or "?": sentence punctuation, which
// the layout can hide and the term writers leave out.
bool punctuation(const char* label);

}  // namespace arbora
