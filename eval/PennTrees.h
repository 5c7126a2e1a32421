// PennTrees: the Penn-style trees that the scorer compares, read from text.
//
// Input form: "(" LABEL CHILD... ")", where a child is a bracketed node or a word (any run
// of bytes other than white space, "(" and ")").  Any number of trees per line, or one
// tree over many lines.  A bracket whose only child is a word is a preterminal: its label
// is the word's tag.  A word that stands beside other children has no tag (empty).
// A bracket without a label is accepted only outside every labelled bracket (the outer
// pair of "( (S ...) )"); it is kept as a bracket with an empty label.  A bracket with a
// label and no children, "(NP)", is kept with an empty span.
//
// Unlike the toolkit's Penn reader (cfgtree.h) this one keeps labels and words exactly
// as written, has no limit on children, depth or label length, and reports malformed
// input by throwing PennSyntaxError instead of ending the process, so that a program can
// name the file and line and choose its exit status.  A tree is read without recursion.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vartok::eval {

struct PennWord {
  std::string text;
  std::string tag;  // the preterminal's label as written; empty for a bare word
};

// A bracket that is not a preterminal: its label as written and the words it covers,
// positions [begin, end) in PennTree::words.
struct PennBracket {
  std::string label;
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct PennTree {
  std::size_t number = 0;  // from 1, in the order of the text
  long line = 0;           // the line of its opening "("
  std::vector<PennWord> words;
  std::vector<PennBracket> brackets;  // every non-preterminal bracket, the root included
};

// Malformed input.  what() is "NAME, line L: WHAT".
class PennSyntaxError : public std::runtime_error {
 public:
  PennSyntaxError(const std::string& source, long line, const std::string& what);
  long line() const { return line_; }

 private:
  long line_;
};

// Reads the trees of a text one by one.  The text must outlive the reader; `source` names
// it in messages (a file name).
class PennReader {
 public:
  PennReader(std::string_view text, std::string source);

  // The next tree into *tree; false at the end of the text.  Throws PennSyntaxError on
  // text outside brackets, an unmatched ")", a bracket still open at the end of the text,
  // or a bracket without a label inside a labelled one.
  bool Next(PennTree* tree);

  // Trees read so far.
  std::size_t trees_read() const { return trees_read_; }

 private:
  [[noreturn]] void Fail(long line, const std::string& what) const;
  void SkipSpace();
  std::string_view Atom();

  std::string_view text_;
  std::string source_;
  std::size_t pos_ = 0;
  long line_ = 1;
  std::size_t trees_read_ = 0;
};

}  // namespace vartok::eval
