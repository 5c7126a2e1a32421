// chplace: derives the child-place file of a compiled grammar from its codes file.
//
// Reads ".CodesList.bin" (followed by the -N text for a grammar number above 0) in the
// working directory and writes ".ChildPlace.bin" (likewise): for every 12-byte node
// record, in file order, one 8-byte entry with the byte offsets of the records of its
// left and right child, or -1 (formats in toolkit/CodesFile.h, docs/compiled-grammar.md).
// Writes "\n^^^^^^^^^\n" on standard output once the codes file is read.
//
// A usage error (an unknown option, a further argument that begins with "-") ends the
// run with status 1 and no message.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CodesFile.h"
#include "FindChild.h"
#include "SafeFile.h"
#include "vartok.h"

namespace {

constexpr const char* kHelp =
    "Usage: chplace [-N number] [file [file]]\n"
    "\n"
    "Writes the child-place file of a grammar compiled by gramcomp, in the working\n"
    "directory: \".ChildPlace.bin\" from \".CodesList.bin\", each followed by the -N text\n"
    "when the grammar number is above 0.  For every node record of the codes file\n"
    "(12 bytes: subtree code, own code, open-children code) the child-place file holds\n"
    "8 bytes: the byte offsets in the codes file of the records of the node's left and\n"
    "right child, -1 where the child is a substitution site or has no record.\n"
    "\n"
    "  -N NUMBER  the grammar number (default 0)\n"
    "  file       opened for reading and, a second one, for appending; their contents are\n"
    "             not used\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace vartok;

  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }

  bool usage_error = false;
  int grammar_num = 0;
  std::string num_arg;
  opterr = 0;
  int opt;
  while ((opt = getopt(argc, argv, "N:")) != -1) {
    if (opt == 'N') {
      grammar_num = std::atoi(optarg);
      num_arg = optarg;
    } else {
      usage_error = true;
    }
  }
  FILE* first = nullptr;
  FILE* second = nullptr;
  if (optind < argc) {
    const char* name = argv[optind];
    if (name[0] == '-') {
      usage_error = true;
    } else if (!(first = std::fopen(name, "r"))) {
      Fatal(stderr, "File <%s> does not exist\n", name);
    }
  }
  if (!usage_error && optind + 1 < argc) {
    const char* name = argv[optind + 1];
    if (name[0] == '-') {
      usage_error = true;
    } else if (!(second = std::fopen(name, "a"))) {
      Fatal(stderr, "File <%s> cannot be opened\n", name);
    }
  }
  if (usage_error) return 1;
  if (grammar_num < 0) Fatal(stderr, "Err: grammar number is not legal (choose >= 0)\n");

  const std::string codes_name = CodesFileName(grammar_num, num_arg);
  const std::string places_name = ChildPlaceFileName(grammar_num, num_arg);
  FILE* codes = std::fopen(codes_name.c_str(), "rb");
  if (!codes) Fatal(stderr, "Can't open %s\n", codes_name.c_str());
  // Written beside its name; replaces the old file only when complete.
  fileio::SafeFile places(places_name);
  if (!places.open()) Fatal(stderr, "Can't open %s\n", places_name.c_str());

  bool ok = findchild::FindAllChs(codes, places.stream());
  std::fclose(codes);
  if (!ok || !places.commit()) Fatal(stderr, "Err: cannot write %s\n", places_name.c_str());
  if (first) std::fclose(first);
  if (second) std::fclose(second);
  return 0;
}
