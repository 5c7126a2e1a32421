/*
 * Binds up to three grammars to their memory-mapped codes and child-place files and makes one of
 * them active for the rest of the program. BindGrammar opens and checks the files and ranks the
 * unary rules, but a grammar is used only after InitGrammarNum copies its tables into the global
 * `grammar`. Lookups then turn a rule's slot into pointers to its records, through two shared
 * buffers chosen by WhichBuf. Switching grammars clears those buffers, since they point into the
 * previous grammar's data.
 */
#include "chart/GrammarBinding.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "DefsGrammar.h"
#include "HebrewMorphology.h"
#include "RAMcodes.h"
#include "SetsHashed.h"

namespace vartok {

ActiveGrammar grammar;
int WhichBuf = 1;

namespace {

// Owns the bindings, indexed by grammar number; `active` merely points at one of them and must be
// cleared before that one is destroyed.
std::unique_ptr<BoundGrammar> bound[3];
const BoundGrammar* active = nullptr;

struct Buffer {
  R_Apps record{};
  const R_AppsPlace* slot = nullptr;
};
Buffer buffers[3];  // 1 and 2 are used

// Any value of WhichBuf other than 2 selects buffer 1.
Buffer& Current() {
  return buffers[WhichBuf == 2 ? 2 : 1];
}

// Strongly connected components of the unary rules as a graph A -> B (A built from B),
// iterative Tarjan.  Components come out children first, so the order of completion is
// the rank.
void RankUnaryRules(BoundGrammar* g) {
  const GrammarTablesRef& t = g->tables;
  int n = t.NonTSize;
  g->unary_rank.assign(n, 0);
  g->unary_cyclic.assign(n, 0);
  // index is -1 until a node is visited, and edge_at remembers the next rule to follow, so a node
  // can be resumed when its child is done. With S -> A, A -> B, B -> A, the component {A, B}
  // completes first with rank 0 and is cyclic; S gets rank 1.
  std::vector<int> index(n, -1), low(n, 0), stack, edge_at(n, 0);
  std::vector<uint8_t> on_stack(n, 0);
  std::vector<int> call;
  int counter = 0, rank = 0;
  auto child = [&](int a, int k) { return t.URules[t.NTArray[a].URules[k]].rhs1; };
  for (int root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    call.push_back(root);
    while (!call.empty()) {
      int a = call.back();
      if (index[a] < 0) {
        index[a] = low[a] = counter++;
        stack.push_back(a);
        on_stack[a] = 1;
      }
      if (edge_at[a] < t.NTArray[a].UCount) {
        int b = child(a, edge_at[a]++);
        // A rule A -> A has to be caught here, because a component of one node is not marked
        // cyclic by its size.
        if (b == a) g->unary_cyclic[a] = 1;
        if (index[b] < 0) {
          call.push_back(b);
        } else if (on_stack[b]) {
          low[a] = std::min(low[a], index[b]);
        }
        // Back to the top of the call stack, which is now either the new child or this node with
        // its next rule.
        continue;
      }
      call.pop_back();
      // Stands in for the return from recursion: the parent takes over the lowest index its child
      // could reach.
      if (!call.empty()) low[call.back()] = std::min(low[call.back()], low[a]);
      if (low[a] == index[a]) {
        // a is the root of its component, which is everything from a to the top of the stack; all
        // its members share one rank.
        std::size_t first = stack.size();
        while (stack[first - 1] != a) --first;
        --first;
        bool cyclic = stack.size() - first > 1;
        for (std::size_t k = first; k < stack.size(); ++k) {
          int m = stack[k];
          on_stack[m] = 0;
          g->unary_rank[m] = rank;
          if (cyclic) g->unary_cyclic[m] = 1;
        }
        stack.resize(first);
        ++rank;
      }
    }
  }
}

// Faults that concern a whole file are reported with rule -1 and kind 0.
[[noreturn]] void Mismatch(const BoundGrammar& g, const char* file, const char* what, int number,
                           int kind) {
  Fatal(stderr,
        "Err: grammar %d: %s/%s does not fit the grammar's tables (%s, rule %d of kind %d)\n",
        g.tables.GrammarNumber, g.folder.c_str(), file, what, number, kind);
}

void CheckFiles(const BoundGrammar& g) {
  const GrammarTablesRef& t = g.tables;
  std::size_t records = g.codes.size() / kNodeRecordBytes;
  if (g.codes.size() % kNodeRecordBytes != 0) {
    Mismatch(g, t.CodeBINName, "not a whole number of node records", -1, 0);
  }
  // Child places run parallel to the node records, so one index must serve both files.
  if (g.places.size() != records * kChildPlaceBytes) {
    Mismatch(g, t.ChPlBINName, "not one child place per node record", -1, 0);
  }
  for (int kind = kUnaryRule; kind <= kEpsRule; ++kind) {
    int size = 0;
    const R_AppsPlace* slots = t.SlotsOf(kind, &size);
    if (size > 0 && !slots) Mismatch(g, t.CodeBINName, "no slots", 0, kind);
    for (int r = 0; r < size; ++r) {
      const R_AppsPlace& s = slots[r];
      int64_t end =
          int64_t{s.Place} + int64_t{kNodeRecordBytes} * (int64_t{s.RootsNum} + s.OthersNum);
      // An empty slot still needs an aligned, non-negative Place, but its end is not compared with
      // the file size.
      if (s.Place < 0 || s.Place % kNodeRecordBytes != 0 || s.RootsNum < 0 || s.OthersNum < 0 ||
          (s.RootsNum + s.OthersNum > 0 && end > static_cast<int64_t>(g.codes.size()))) {
        Mismatch(g, t.CodeBINName, "a slot outside the codes file", r, kind);
      }
    }
  }
}

}  // namespace

MappedFile::~MappedFile() {
  if (data_) munmap(data_, size_);
}

bool MappedFile::Open(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // close may overwrite errno, so the cause of the failure is saved for the caller.
    int e = errno;
    close(fd);
    errno = e;
    return false;
  }
  size_ = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file opens successfully with data_ left null.
  if (size_ > 0) {
    void* map = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      int e = errno;
      close(fd);
      errno = e;
      size_ = 0;
      return false;
    }
    data_ = static_cast<char*>(map);
  }
  // The mapping stays valid after the descriptor is closed.
  close(fd);
  return true;
}

// The new binding is completed and checked before it replaces the old one under the same number.
// It does not become active by itself.
void BindGrammar(int number, const GrammarTablesRef& tables, const std::string& folder) {
  VT_ASSERT(number >= 0 && number <= 2);
  static uint64_t next_id = 0;
  auto g = std::make_unique<BoundGrammar>();
  g->id = ++next_id;
  g->tables = tables;
  g->tables.GrammarNumber = number;
  g->folder = folder.empty() ? "." : folder;
  std::string codes = g->folder + "/" + tables.CodeBINName;
  std::string places = g->folder + "/" + tables.ChPlBINName;
  if (!g->codes.Open(codes)) Fatal(stdout, "Can't open %s\n", codes.c_str());
  if (!g->places.Open(places)) Fatal(stdout, "Can't open %s\n", places.c_str());
  CheckFiles(*g);
  for (int kind = kUnaryRule; kind <= kEpsRule; ++kind) {
    int size = 0;
    const R_AppsPlace* slots = tables.SlotsOf(kind, &size);
    for (int r = 0; r < size; ++r) g->total_roots += slots[r].RootsNum;
  }
  RankUnaryRules(g.get());
  // The old binding is about to be destroyed, so `active` may not keep pointing at it. Clearing it
  // also makes the next InitGrammarNum see a change and drop the buffers.
  if (active == bound[number].get()) {
    active = nullptr;
    grammar = ActiveGrammar{};
  }
  bound[number] = std::move(g);
}

void UnbindGrammars() {
  for (auto& g : bound) g.reset();
  active = nullptr;
  grammar = ActiveGrammar{};
  ResetTerminalTable();
  ResetBuffering();
  ReleaseRAM_RApps();
}

const BoundGrammar* BoundGrammarOf(int number) {
  if (number < 0 || number > 2) return nullptr;
  return bound[number].get();
}

const BoundGrammar* ActiveBinding() {
  return active;
}

void InitGrammarNum(int number) {
  const BoundGrammar* g = BoundGrammarOf(number);
  if (!g) Fatal(stderr, "Err: grammar %d is not bound\n", number);
  // Activating the same binding again keeps the buffered records.
  if (g != active) {
    ResetBuffering();
    ReleaseRAM_RApps();
  }
  active = g;
  // Only the base part is assigned; the members that ActiveGrammar adds are set separately below.
  static_cast<GrammarTablesRef&>(grammar) = g->tables;
  grammar.Active_Grammar_Number = number;
  grammar.G_Array = grammar.NTArray;
  TotalRootsNum = g->total_roots;
  // The similar-word search of unknown words reads the active grammar's terminals.
  SetTerminalTable({Map_On_All_Terminals, T_NUM_Of});
}

// The result lives in the current buffer and is overwritten by the next call with the same
// WhichBuf; switch WhichBuf to hold two records at once. A null slot or no active grammar gives an
// empty record.
R_Apps* GetR_A(const R_AppsPlace* slot) {
  Buffer& b = Current();
  b.slot = slot;
  b.record = R_Apps{};
  if (!slot || !active) return &b.record;
  const NodeRecord* records = active->Records();
  b.record.RootsNum = slot->RootsNum;
  b.record.OthersNum = slot->OthersNum;
  if (slot->RootsNum + slot->OthersNum > 0) {
    // Place is a byte offset, hence the division. Roots come first and the others follow directly:
    // with 2 roots and 3 others, Others starts at first + 2.
    NodeRecord* first = const_cast<NodeRecord*>(records + slot->Place / kNodeRecordBytes);
    b.record.Roots = slot->RootsNum ? first : nullptr;
    b.record.Others = slot->OthersNum ? first + slot->RootsNum : nullptr;
  }
  return &b.record;
}

const ChildPlace* GetChildPlaces(const R_AppsPlace* slot, int) {
  if (!slot || !active || slot->RootsNum + slot->OthersNum == 0) return nullptr;
  return active->Places() + slot->Place / kNodeRecordBytes;
}

// With a null record only the slot changes, and the buffer keeps its earlier record.
void IntoBuffPPtr(const R_AppsPlace* slot, R_Apps* record) {
  Buffer& b = Current();
  b.slot = slot;
  if (record) b.record = *record;
}

// Reads buffer 1 whatever WhichBuf says.
const ChildPlace* PtrToChsBuff() {
  return GetChildPlaces(buffers[1].slot, 0);
}

const R_AppsPlace* BfPtr2() {
  return buffers[2].slot;
}

void ResetBuffering() {
  for (Buffer& b : buffers) b = Buffer{};
  WhichBuf = 1;
}

// Levels other than 1 and 2 are ignored, and WhichBuf stays as it is, unlike in ResetBuffering.
void FlushBuff(int level) {
  if (level == 1 || level == 2) buffers[level] = Buffer{};
}

void Init_Various_PriorProbs_Tables() {}

}  // namespace vartok
