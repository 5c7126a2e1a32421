// NT_Rules: per-symbol queues of rule numbers, one queue per rule kind.
//
// Rule kinds: 1 unary, 3 terminal, 2 binary, 5 epsilon (the grammar compiler's numbering).
// A queue keeps its numbers in order of entry; appending takes constant time.
// A kind outside these four makes EnRule and MapRules write "RuleType error" (right-aligned
// in 20 columns) on standard output and do nothing else; RulesSize then writes
// "Err: strange rule type" on standard error and gives 0.
#pragma once

#include "vartok.h"

namespace vartok::symsets {

struct RuleUnit {
  int num;
  RuleUnit* next;
};

struct RuleQueue {
  RuleUnit* first;
  RuleUnit* last;
};

struct NT_RulesRec {
  RuleQueue U;
  int UCount;
  RuleQueue T;
  int TCount;
  RuleQueue B;
  int BCount;
  RuleQueue Eps;
  int EpsCount;
};

// Queue primitives.
RuleQueue CrQ();
RuleUnit* EnQUnit(int num);                      // a new unlinked unit
void Enqueue(RuleQueue* queue, RuleUnit* unit);  // appended at the tail
template <class F>
void QMap(const RuleQueue& queue, F&& fn) {  // fn(number, next unit)
  for (RuleUnit* unit = queue.first; unit;) {
    RuleUnit* next = unit->next;
    fn(unit->num, next);
    unit = next;
  }
}

NT_RulesRec* CrRules();
// Appends the number to the queue of that kind and counts it; a null record is created
// first.  Returns the record.
NT_RulesRec* EnRule(NT_RulesRec* record, int num, int kind);
int RulesSize(const NT_RulesRec* record, int kind);  // 0 for a null record
void FreeRules(NT_RulesRec* record);

// The queue of that kind, or null after writing the message for a null record
// ("Error: no rules\n", standard output) or a bad kind.
const RuleQueue* RulesQueueOf(const NT_RulesRec* record, int kind);

template <class F>
void MapRules(const NT_RulesRec* record, int kind, F&& fn) {  // fn(number, next unit)
  if (const RuleQueue* queue = RulesQueueOf(record, kind)) QMap(*queue, fn);
}

// Writes "RuleType error" right-aligned in 20 columns on standard output.
void RuleTypeError();

}  // namespace vartok::symsets
