#include "core/readwg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/misc.h"
#include "core/state.h"

namespace arbora {

namespace {

// Lines are taken in pieces of at most this many characters.
constexpr int kPiece = 255;

bool begins_with(const char* piece, const char* word) {
  return std::strncmp(piece, word, std::strlen(word)) == 0;
}

// Closes the file when the reader leaves, also through a fatal exit that tests
// turn into an exception.
struct Closer {
  std::FILE* f;
  ~Closer() { std::fclose(f); }
};

}  // namespace

void read_wordgraphs(const char* name) {
  std::FILE* file = openfile(name, "r");
  Closer closer{file};
  char piece[kPiece + 1];
  for (int i = 0; i < state.amount; ++i) {
    std::string text = "\n";
    for (;;) {
      if (!std::fgets(piece, sizeof piece, file))
        error(format("Wordgraphfile is too short! Read %d of required %d", i, state.amount));
      if (begins_with(piece, "BEGIN_LATTICE")) break;
    }
    text += piece;
    for (;;) {
      if (!std::fgets(piece, sizeof piece, file))
        error(format("Unexpected end of file in word graph %d", i + 1));
      text += piece;
      if (begins_with(piece, "END_LATTICE")) break;
    }
    state.forest[i].word_graph = std::move(text);
  }
}

}  // namespace arbora
