// Helpers shared by the toolkit's tests: a clean process-wide state, capture of the trace
// output, and stream routing inside death tests, so that a death test matches a message
// only on the stream the message must use.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "RPtrTree.h"
#include "cfgtree.h"

namespace vartok {
struct SubtreeNode;
}

namespace vartok::test {

// A subtree of numbering nodes from a compact text: a label, optionally followed by its
// children in parentheses, separated by blanks: "S(NP VP(V(walks_) NP))".  A label with
// "_" is a word (kind 0).  Release it with FreeRPtr.
SubtreeNode* Subtree(const char* text);

// Run settings, corpus tables, symbol tables, compiler state (with the grammar writer),
// tree arena, tree reader state, subtree store and its settings, subtree numbering, rule
// store, probability list, unary chains, tag and word n-gram tables, bigram tagging, the
// grammar-to-grammar mapping, the RPtr node pool, the head and lexicalization settings,
// the unknown-word state, trace output, the chart core (settings, bound grammars, chart
// memory, exit handler) and the activity filters back to their start values.
void ResetToolkitState();

// Inside a death-test statement: only what is written on standard output (respectively
// standard error, the trace output) reaches the captured stream; the others are dropped.
void OnlyStdoutVisible();
void OnlyStderrVisible();
void OnlyTraceVisible();

// Sends the trace output into a temporary file for the lifetime of the object.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  std::string Text();  // everything written so far

 private:
  FILE* file_;
};

// Everything a callable writes on standard output.
template <class F>
std::string StdoutOf(F&& fn);

std::string ReadAll(FILE* file);

// The first tree of a Penn-style text, read with read_ptb into the tree arena; null when the
// text holds no tree.
CfgNode* PennTree(const std::string& text);
// The same tree as RPtr pool nodes (RTreeOfCfg).
heads::RPtr PennRTree(const std::string& text);
// A node `parent` over POS-tag nodes with the given labels, each over the word "w_".
heads::RPtr FlatRTree(const std::string& parent, std::initializer_list<const char*> tags);

}  // namespace vartok::test

#include <gtest/gtest.h>

template <class F>
std::string vartok::test::StdoutOf(F&& fn) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}
