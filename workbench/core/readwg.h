// The word-graph reader: attaches one word graph (lattice) to each tree of the
// corpus, in order, from a word-graph file.
//
// The word-graph file (full description in docs/word-graph-format.md) is plain
// text. A graph begins with a line whose first 13 characters are
// "BEGIN_LATTICE" and ends with the next line whose first 11 characters are
// "END_LATTICE"; lines outside graphs are ignored. Lines are examined in pieces
// of at most 255 characters, and the begin and end tests apply to each piece.
//
// The workbench does not interpret a graph: it keeps its text, a newline
// followed by every line from the begin line through the end line exactly as
// read, in the tree's word_graph, and the native writer puts it after the tree.
#pragma once

namespace arbora {

// Reads the word-graph file `name` and gives tree i (0 <= i < state.amount) the
// i-th graph. A directory or a file that cannot be opened ends the program
// (openfile); a file with fewer graphs than trees ends it with "Wordgraphfile
// is too short! Read I of required AMOUNT", and a graph whose end line is
// missing with "Unexpected end of file in word graph N" (N counted from 1).
// Graphs after the last one needed are not read. A graph's length is not
// limited.
void read_wordgraphs(const char* name);

}  // namespace arbora
