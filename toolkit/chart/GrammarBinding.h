// GrammarBinding: the grammars a driver holds and the active one.
//
// A driver binds up to three grammars (numbers 0, 1, 2).  A bound grammar is its tables
// (GrammarTablesRef, vartok.h), compiled in from the generated text
// (VARTOK_COMPILED_GRAMMAR below) or loaded at run time (GrammarText.h), together with
// its two binary files, the codes file and the child-place file, memory-mapped read-only
// from the folder they lie in.  InitGrammarNum(k) makes grammar k the active one: the
// `grammar` record of vartok.h then names its tables.
//
// Binding checks the files against the tables: every rule's slot must lie inside the
// codes file and the child-place file must hold one entry per node record.
//
// Rule applications are read without copying: GetR_A hands out a record whose arrays
// point into the mapped codes file, in one of two buffers (WhichBuf: 1 for a parent
// rule, 2 for a child rule).  The buffers also remember the slot last read into them,
// which is what the derivation forest needs to follow child places:
//   PtrToChsBuff()  the child places of the rule in buffer 1 (one ChildPlace per node
//                   record, roots first, in the order of the rule's records);
//   BfPtr2()        the slot (Place, RootsNum, OthersNum) of the rule in buffer 2, which
//                   turns a child's byte offset into its index in the child rule:
//                   (offset - Place) / 12, a root below RootsNum, else an other node.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CodesFile.h"
#include "R_Apps.h"
#include "vartok.h"

namespace vartok {

// The tables of a grammar compiled into the program: the text that gramcomp wrote for
// grammar G is included (after GrammarTables.h) at file scope, then
// VARTOK_COMPILED_GRAMMAR(G) gives its tables.
#define VARTOK_COMPILED_GRAMMAR(G)              \
  ([] {                                         \
    ::vartok::GrammarTablesRef t;               \
    t.GrammarNumber = G;                        \
    t.StartNonterminal = IVStartNonterminal##G; \
    t.NonTSize = IVNonTSize##G;                 \
    t.TermsSize = IVTermsSize##G;               \
    t.TRSize = IVT##G##RSize;                   \
    t.URSize = IVU##G##RSize;                   \
    t.BRSize = IVB##G##RSize;                   \
    t.EpsRSize = IVEps##G##RSize;               \
    t.TRules = IVT##G##Rules;                   \
    t.URules = IVU##G##Rules;                   \
    t.BRules = IVB##G##Rules;                   \
    t.EpsRules = IVEps##G##Rules;               \
    t.NTArray = IVNTArray##G;                   \
    t.Rhs1Array = IVRhs1Array##G;               \
    t.Rhs2Array = IVRhs2Array##G;               \
    t.TermsArray = IVTermsArray##G;             \
    t.T_R_Apps = IVT_R_Apps##G;                 \
    t.U_R_Apps = IVU_R_Apps##G;                 \
    t.B_R_Apps = IVB_R_Apps##G;                 \
    t.Eps_R_Apps = IVEps_R_Apps##G;             \
    t.CodesSize = IVCodesSize##G;               \
    t.TheProbOf = IVTheProbOf##G;               \
    t.TheProbOfSize = IVTheProbOfSize##G;       \
    t.CodeBINName = CodeBINName##G;             \
    t.ChPlBINName = ChPlBINName##G;             \
    return t;                                   \
  }())

// A read-only mapping of a whole file (empty files map to nothing).
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // False (errno set) when the file cannot be opened or mapped.
  bool Open(const std::string& path);
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

struct BoundGrammar {
  GrammarTablesRef tables;
  std::string folder;
  MappedFile codes;
  MappedFile places;
  // Unary rules A -> B as a graph on nonterminals: nonterminals of one strongly
  // connected component share a rank, and a component lies above every component it is
  // reached from (rank(B) < rank(A) unless both are in one component); `cyclic` marks the
  // nonterminals of components with a cycle (two or more members, or a rule A -> A).
  std::vector<int> unary_rank;
  std::vector<uint8_t> unary_cyclic;
  int total_roots = 0;  // root node records over all rules
  uint64_t id = 0;      // unique over the process: caches keyed by a grammar use it

  const NodeRecord* Records() const { return reinterpret_cast<const NodeRecord*>(codes.data()); }
  const ChildPlace* Places() const { return reinterpret_cast<const ChildPlace*>(places.data()); }
};

// Binds grammar `number` (0..2) to the tables, mapping the codes and child-place files
// named by the tables from `folder`.  A file that cannot be opened: "Can't open %s\n"
// on standard output, status 1; files that do not fit the tables: a message on standard
// error naming the file, status 1.  A grammar bound again replaces the earlier one.
void BindGrammar(int number, const GrammarTablesRef& tables, const std::string& folder);
void UnbindGrammars();                           // no grammar bound, none active
const BoundGrammar* BoundGrammarOf(int number);  // null when not bound
const BoundGrammar* ActiveBinding();             // null when none is active

// Makes a bound grammar the active one ("Err: grammar %d is not bound\n" on standard
// error and status 1 otherwise).  Also resets the buffers and the rule-application cache
// of RAMcodes when the active grammar changes, and hands the active grammar's terminals
// to the similar-word search of unknown words (SetTerminalTable).
void InitGrammarNum(int number);

// Rule applications and child places of the active grammar through the buffers.
extern int WhichBuf;  // 1 or 2
R_Apps* GetR_A(const R_AppsPlace* slot);
// The child places of the slot's records (null when the rule has none).
const ChildPlace* GetChildPlaces(const R_AppsPlace* slot, int kind);
// Registers a record read earlier (a cached one) as the content of buffer WhichBuf.
void IntoBuffPPtr(const R_AppsPlace* slot, R_Apps* record);
const ChildPlace* PtrToChsBuff();
const R_AppsPlace* BfPtr2();
void ResetBuffering();                  // both buffers empty
void FlushBuff(int level);              // buffer `level` empty
void Init_Various_PriorProbs_Tables();  // the per-grammar tables: nothing to set up here

}  // namespace vartok
