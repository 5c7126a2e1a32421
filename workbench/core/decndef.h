// Tag sizes. A tag's buffer holds its characters and a terminating zero, so a
// syntactic tag has at most MAXSYN - 1 characters, and so on. The limits are
// part of the corpus format: longer tags are refused when read or set.
#pragma once

namespace arbora {

inline constexpr int MAXSYN = 128;   // syntactic tag: at most 127 characters
inline constexpr int MAXSEM = 1024;  // semantic tag: at most 1023 characters
inline constexpr int MAXLEX = 128;   // lexical item: at most 127 characters

}  // namespace arbora
