/*
 * Turns bracketed text into flat lists of words and labelled spans, one tree per call to Next().
 * Next() goes through the text once, from left to right, and keeps its own stack of open brackets,
 * so deep nesting costs heap memory and not call stack. SkipSpace() and Atom() move the shared
 * position forward, and the line count kept on the way serves the error messages. Malformed input
 * leaves through Fail(), which throws.
 */
#include "PennTrees.h"

#include <utility>

namespace vartok::eval {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsAtomChar(char c) {
  return !IsSpace(c) && c != '(' && c != ')';
}

// A piece of input for a message: quoted, at most 40 bytes.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) return "\"" + std::string(text.substr(0, kShown)) + "...\"";
  return "\"" + std::string(text) + "\"";
}

// A bracket being read.
struct Frame {
  std::string label;
  std::size_t begin;
  std::size_t children = 0;
  bool first_child_is_word = false;
};

}  // namespace

PennSyntaxError::PennSyntaxError(const std::string& source, long line, const std::string& what)
    : std::runtime_error(source + ", line " + std::to_string(line) + ": " + what), line_(line) {}

PennReader::PennReader(std::string_view text, std::string source)
    : text_(text), source_(std::move(source)) {}

void PennReader::Fail(long line, const std::string& what) const {
  throw PennSyntaxError(source_, line, what);
}

void PennReader::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
}

// Empty when the position is at a space, a bracket or the end. No newline can be part of an atom,
// so only SkipSpace() has to count lines. The view points into the text, so what is kept is copied
// into a string.
std::string_view PennReader::Atom() {
  std::size_t start = pos_;
  while (pos_ < text_.size() && IsAtomChar(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

bool PennReader::Next(PennTree* tree) {
  SkipSpace();
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == ')') Fail(line_, "\")\" without a matching \"(\"");
  if (text_[pos_] != '(') Fail(line_, "text outside a tree: " + Quoted(Atom()));

  tree->number = ++trees_read_;
  tree->line = line_;
  tree->words.clear();
  tree->brackets.clear();
  std::vector<Frame> open;
  std::size_t labelled = 0;  // open brackets with a label
  for (;;) {
    SkipSpace();
    if (pos_ >= text_.size()) {
      Fail(line_, "the tree begun on line " + std::to_string(tree->line) +
                      " is not closed at the end of the file (" + std::to_string(open.size()) +
                      " \")\" missing)");
    }
    char c = text_[pos_];
    if (c == '(') {
      ++pos_;
      SkipSpace();
      std::string_view label;
      if (pos_ < text_.size() && IsAtomChar(text_[pos_])) label = Atom();
      // "( (S" passes, since no labelled bracket is open yet; "(S (" followed by another bracket
      // fails, since S has raised the count to 1.
      if (label.empty() && labelled > 0) {
        Fail(line_, "a bracket without a label inside a labelled bracket");
      }
      if (!label.empty()) ++labelled;
      open.push_back(Frame{std::string(label), tree->words.size()});
    } else if (c == ')') {
      ++pos_;
      Frame done = std::move(open.back());
      open.pop_back();
      if (!done.label.empty()) --labelled;
      // Both conditions are needed: "(NNP New York)" also starts with a word but has two children,
      // and "(VP (VB Go))" has one child that is a bracket. The word was stored when it was read,
      // so it is still the last one when its bracket closes.
      if (done.children == 1 && done.first_child_is_word) {
        tree->words.back().tag = std::move(done.label);
      } else {
        // Brackets are stored as they close, inner before outer, the root last. With no word read
        // since the opening, begin equals end.
        tree->brackets.push_back(
            PennBracket{std::move(done.label), done.begin, tree->words.size()});
      }
      if (open.empty()) return true;
      Frame& parent = open.back();
      ++parent.children;
    } else {
      // The stack is not empty here: the first character of a tree is known to be "(", and the
      // loop returns as soon as the last bracket closes.
      Frame& parent = open.back();
      tree->words.push_back(PennWord{std::string(Atom()), std::string()});
      if (++parent.children == 1) parent.first_child_is_word = true;
    }
  }
}

}  // namespace vartok::eval
