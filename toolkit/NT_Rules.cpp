/*
 * Stores rule numbers per symbol in four first-in, first-out queues, one for each rule kind, with
 * a count beside each. EnRule is the way in: it checks the kind, creates the record if needed and
 * appends. QueueSlot maps a kind to its queue and count for both writing and reading.
 */
#include "NT_Rules.h"

#include <cstdlib>

#include "Primitives.h"

namespace vartok::symsets {

namespace {
// Sets *count only for a known kind; on null the caller must not use it.
RuleQueue* QueueSlot(NT_RulesRec* record, int kind, int** count) {
  switch (kind) {
    case 1:
      *count = &record->UCount;
      return &record->U;
    case 3:
      *count = &record->TCount;
      return &record->T;
    case 2:
      *count = &record->BCount;
      return &record->B;
    case 5:
      *count = &record->EpsCount;
      return &record->Eps;
    default:
      return nullptr;
  }
}

bool GoodKind(int kind) {
  return kind == 1 || kind == 2 || kind == 3 || kind == 5;
}
}  // namespace

void RuleTypeError() {
  std::printf("%20s\n", "RuleType error");
}

RuleQueue CrQ() {
  return RuleQueue{nullptr, nullptr};
}

RuleUnit* EnQUnit(int num) {
  RuleUnit* unit = static_cast<RuleUnit*>(AllocElem(sizeof(RuleUnit)));
  unit->num = num;
  return unit;
}

void Enqueue(RuleQueue* queue, RuleUnit* unit) {
  unit->next = nullptr;
  // An empty queue has a null last, so first must be set too.
  if (queue->last) {
    queue->last->next = unit;
  } else {
    queue->first = unit;
  }
  queue->last = unit;
}

NT_RulesRec* CrRules() {
  return static_cast<NT_RulesRec*>(AllocElem(sizeof(NT_RulesRec)));
}

NT_RulesRec* EnRule(NT_RulesRec* record, int num, int kind) {
  // Checked before creation, so a bad kind with a null record allocates nothing and returns null.
  if (!GoodKind(kind)) {
    RuleTypeError();
    return record;
  }
  if (!record) record = CrRules();
  int* count = nullptr;
  // QueueSlot cannot give null here, because GoodKind accepts the same four kinds. It also sets
  // count, so the increment has to follow.
  Enqueue(QueueSlot(record, kind, &count), EnQUnit(num));
  ++*count;
  return record;
}

int RulesSize(const NT_RulesRec* record, int kind) {
  if (!record) return 0;
  int* count = nullptr;
  if (!QueueSlot(const_cast<NT_RulesRec*>(record), kind, &count)) {
    std::fputs("Err: strange rule type", stderr);
    return 0;
  }
  return *count;
}

const RuleQueue* RulesQueueOf(const NT_RulesRec* record, int kind) {
  if (!record) {
    std::printf("Error: no rules\n");
    return nullptr;
  }
  int* count = nullptr;
  const RuleQueue* queue = QueueSlot(const_cast<NT_RulesRec*>(record), kind, &count);
  if (!queue) RuleTypeError();
  return queue;
}

void FreeRules(NT_RulesRec* record) {
  if (!record) return;
  for (RuleQueue* queue : {&record->U, &record->T, &record->B, &record->Eps}) {
    for (RuleUnit* unit = queue->first; unit;) {
      // Read before the unit is freed.
      RuleUnit* next = unit->next;
      std::free(unit);
      unit = next;
    }
  }
  std::free(record);
}

}  // namespace vartok::symsets
