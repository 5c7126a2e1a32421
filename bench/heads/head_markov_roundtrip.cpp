// head-markov-roundtrip: head-driven Markov binarization over a Penn-style treebank.
// Every tree is binarized (HeadMarkovBinarize), checked to have at most two children per
// node, binarized back (UndoHeadMarkov) and compared with the tree as read.  Prints the
// counts and, on the last line, the speed of binarizing; exits 1 at the first tree that
// does not come back.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HeadMarkov.h"
#include "cfgtree.h"
#include "tnew.h"

namespace {

// Runs each tree through one round: its text is saved, the tree is binarized under the timer, the
// result is checked for width, undone and turned into text again. Trees are compared as text, so
// whatever write_cfgnodes prints is what has to survive. Bad arguments or an unreadable file end
// with 2, a tree that fails a check with 1.
void Usage(FILE* out) {
  std::fprintf(out,
               "Usage: head-markov-roundtrip [options] TREEBANK.mrg\n"
               "Binarizes every Penn-style tree head-driven, checks that it is binary and\n"
               "that undoing the binarization gives the tree back.\n"
               "  --horizontal N   previous modifiers in chain names (0, 1, 2; default 1)\n"
               "  --vertical N     1, or 2 for the parent's category (default 1)\n"
               "  --head-path N    head-path elements in names (default 0)\n"
               "  --head-sister --complements --adjacency --two-step --coordination\n"
               "  --show N         print the binarized form of the first N trees\n"
               "  --help           this text\n"
               "The last line: trees, nodes before and after, and trees per second.\n");
}

// Prints the tree into a memory stream. The buffer and size can be relied on only once the stream
// is closed, so fclose comes before the copy; the buffer comes from malloc and is freed here.
std::string Text(const vartok::CfgNode* node) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  vartok::write_cfgnodes(out, node);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// Counts the node itself plus everything below it; a node with null children counts as 1, whatever
// its child_count.
int Nodes(const vartok::CfgNode* node) {
  int n = 1;
  for (unsigned j = 0; node->children && j < node->child_count; ++j) n += Nodes(node->children[j]);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  vartok::heads::MarkovOptions options;
  const char* path = nullptr;
  int show = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it again
    // as an option. "12x", an empty argument and values outside -1000 to 1000 end the program with
    // 2; the bounds also keep the cast to int exact.
    auto number = [&]() {
      if (i + 1 >= argc) {
        Usage(stderr);
        std::exit(2);
      }
      char* end = nullptr;
      long value = std::strtol(argv[++i], &end, 10);
      if (*end || end == argv[i] || value < -1000 || value > 1000) {
        std::fprintf(stderr, "head-markov-roundtrip: %s needs a number, not \"%s\"\n", arg.c_str(),
                     argv[i]);
        std::exit(2);
      }
      return static_cast<int>(value);
    };
    if (arg == "--help") {
      Usage(stdout);
      return 0;
    } else if (arg == "--horizontal") {
      options.horizontal = number();
    } else if (arg == "--vertical") {
      options.vertical = number();
    } else if (arg == "--head-path") {
      options.head_path = number();
    } else if (arg == "--show") {
      show = number();
    } else if (arg == "--head-sister") {
      options.head_sister = true;
    } else if (arg == "--complements") {
      options.complements = true;
    } else if (arg == "--adjacency") {
      options.adjacency = true;
    } else if (arg == "--two-step") {
      options.two_step = true;
    } else if (arg == "--coordination") {
      // Only the first argument without a dash becomes the path; a second one falls through to the
      // usage text.
      options.coordination = true;
    } else if (!path && arg[0] != '-') {
      path = argv[i];
    } else {
      Usage(stderr);
      return 2;
    }
  }
  if (!path) {
    Usage(stderr);
    return 2;
  }
  // number() checks only the form and a wide range; whether the options are acceptable is decided
  // here, before the treebank is opened.
  const std::string error = vartok::heads::MarkovOptionsError(options);
  if (!error.empty()) {
    std::fprintf(stderr, "head-markov-roundtrip: %s\n", error.c_str());
    return 2;
  }
  FILE* in = std::fopen(path, "r");
  if (!in) {
    std::fprintf(stderr, "head-markov-roundtrip: cannot open %s\n", path);
    return 2;
  }
  vartok::CfgTree tree;
  tree.source = path;
  long trees = 0, nodes_in = 0, nodes_out = 0;
  double seconds = 0;
  for (;;) {
    vartok::read_ptb(in, &tree);
    if (!tree.root) break;
    ++trees;
    // Taken before binarizing, as a string of its own, so nothing done to the nodes later can
    // change the reference.
    const std::string original = Text(tree.root);
    // Only the binarizing call lies between the two clock readings; reading, printing, counting
    // and undoing stay out of the speed.
    auto t0 = std::chrono::steady_clock::now();
    vartok::CfgNode* binary =
        vartok::heads::HeadMarkovBinarize(tree.root, options, static_cast<int>(trees));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    nodes_in += Nodes(tree.root);
    nodes_out += Nodes(binary);
    if (trees <= show) std::printf("%s\n", Text(binary).c_str());
    // Must come before the undo step, which works on the same nodes and brings wide nodes back.
    if (vartok::heads::MaxChildCount(binary) > 2) {
      std::fprintf(stderr, "tree %ld is not binary: %s\n", trees, Text(binary).c_str());
      return 1;
    }
    vartok::heads::UndoHeadMarkov(binary, options);
    const std::string back = Text(binary);
    if (back != original) {
      std::fprintf(stderr, "tree %ld does not come back:\n  read  %s\n  undone %s\n", trees,
                   original.c_str(), back.c_str());
      return 1;
    }
    // Last step of the round: neither tree.root nor binary is used after it, and the saved texts
    // are separate strings.
    vartok::tfree();
  }
  std::fclose(in);
  // With no trees the time stays 0, so the rate is printed as 0 instead of dividing by zero.
  std::printf(
      "%ld trees, %ld nodes, %ld nodes binarized, all binary and undone exactly: %.0f trees/s\n",
      trees, nodes_in, nodes_out, seconds > 0 ? trees / seconds : 0.0);
  return 0;
}
