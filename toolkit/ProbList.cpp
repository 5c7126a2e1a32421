/*
 * Keeps a doubly linked list of probabilities whose entries and headers come from one block pool.
 * EnterProb links a fresh entry in front of the newest one and moves the header to it.
 * ResetProbList drops the list pointer together with the blocks, so pointers to entries end there.
 */
#include "ProbList.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Primitives.h"
#include "RuleStore.h"

namespace vartok {

ProbHeader* Probabilities = nullptr;
int probcount = 0;

namespace {

// Entries and headers in blocks of 4096, released together by ResetProbList.
class Pool {
 public:
  template <class T>
  T* New() {
    // A slot must fit either type, because both are handed out from the same blocks.
    static_assert(sizeof(T) <= sizeof(Slot));
    if (blocks_.empty() || used_ == kBlock) {
      blocks_.push_back(std::make_unique<Slot[]>(kBlock));
      used_ = 0;
    }
    Slot* slot = &blocks_.back()[used_++];
    // T{} zeroes the fields, so new links and header ends start as null.
    return new (slot) T{};
  }
  void Clear() {
    blocks_.clear();
    used_ = 0;
  }

 private:
  union Slot {
    ProbEntry entry;
    ProbHeader header;
  };
  static constexpr std::size_t kBlock = 4096;
  // Growing this vector moves only the block pointers, so entries keep their addresses.
  std::vector<std::unique_ptr<Slot[]>> blocks_;
  std::size_t used_ = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void CrProbs() {
  Probabilities = ThePool().New<ProbHeader>();
}

ProbEntry* FillProb(double prob) {
  ProbEntry* entry = ThePool().New<ProbEntry>();
  entry->prob = prob;
  return entry;
}

ProbEntry* ProbEnStack(double prob, ProbEntry* entry) {
  ProbEntry* fresh = FillProb(prob);
  fresh->older = entry;
  if (entry) entry->newer = fresh;
  return fresh;
}

void EnterProb(double prob) {
  if (!Probabilities) CrProbs();
  Probabilities->newest = ProbEnStack(prob, Probabilities->newest);
  // Only the first entry finds oldest null; later ones leave it alone.
  if (!Probabilities->oldest) Probabilities->oldest = Probabilities->newest;
}

int EqProbs(double a, double b, int* result) {
  int equal = a == b ? 1 : 0;
  if (result) *result = equal;
  return equal;
}

int EqSyms(const char* a, const char* b, int* result) {
  int equal = (a == b) || (a && b && std::strcmp(a, b) == 0) ? 1 : 0;
  if (result) *result = equal;
  return equal;
}

void ShowProb(const ProbEntry* entry) {
  if (!entry) return;
  PRBLOGof(entry->prob);
  if (++probcount == 8) {
    PRS("\n");
    probcount = 0;
  }
}

void ResetProbList() {
  Probabilities = nullptr;
  probcount = 0;
  ThePool().Clear();
}

}  // namespace vartok
