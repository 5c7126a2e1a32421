// The toolkit's tree readers (toolkit/cfgtree.h): the first byte picks the reader, the
// rest is its input, read to the end tree by tree.
//   0 coded form into the symbol table (decode_cfg)   1 coded form with frequencies
//   2 bracketed form (read_cfg)                       3 Penn style (read_ptb)
#include <cstring>

#include "SymbolHTables.h"
#include "cfgtree.h"
#include "fuzz_support.h"
#include "tnew.h"
#include "vartok.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace vartok;
  if (size == 0) return 0;
  SetFatalHandler([](int) { throw fuzz::FatalExit{}; });
  ResetGlobals();
  globals.ReadMode = 1;
  const int reader = data[0] % 4;
  std::FILE* in = ::fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
  if (!in) return 0;  // fmemopen refuses a size of 0
  CfgTree tree;
  tree.source = "fuzz input";
  try {
    for (int n = 0; n < 100000; ++n) {
      switch (reader) {
        case 0: decode_cfg(in, &tree); break;
        case 1: decode_cfg_with_freq(in, &tree); break;
        case 2: read_cfg(in, &tree); break;
        default: read_ptb(in, &tree); break;
      }
      if (!tree.root) break;
      std::FILE* out = fuzz::null_stream();
      if (reader <= 1) code_cfg(out, &tree); else write_cfg(out, &tree);
      tfree();
    }
  } catch (const fuzz::FatalExit&) {
  }
  std::fclose(in);
  tfree();
  ResetCfgTreeState();
  init_sym_table(Ptr2GlobalSymTab());
  return 0;
}
