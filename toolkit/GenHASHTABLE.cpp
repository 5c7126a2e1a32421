/*
 * Stores string keys in chained buckets chosen by byte sum. Entering operations go through Enter,
 * which finds or creates the unit and keeps the counts; the probability functions then write to
 * the unit it returns. Lookups go through FindUnitInHT and change nothing. Both paths share
 * FindCell, and the statistics walk the units in bucket order.
 */
#include "GenHASHTABLE.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ExtraTrans.h"
#include "Probab.h"

namespace vartok {

HTable* NewHTable() {
  return static_cast<HTable*>(AllocElem(sizeof(HTable)));
}

// Zeroed as well: a table is never handed out with stale bucket heads.
HTable* AllocHashTable() {
  return NewHTable();
}

// Only overwrites the heads and releases nothing, so a filled table has to go through FreeHTable
// first.
void InitHTable(HTable* table) {
  if (!table) return;
  for (PList& bucket : table->buckets) bucket = nullptr;
  table->units = 0;
  table->repeated = 0;
}

void FreeHTable(HTable* table) {
  if (!table) return;
  for (PList& bucket : table->buckets) {
    // Units go before their cells, because the walk reaches them through the cells. The table
    // block itself stays allocated and can be filled again, with numbering restarting at 1.
    PListMapV(bucket, [](void* elem) { FreeNewUP(static_cast<HUnit*>(elem)); });
    FreePListN(bucket);
    bucket = nullptr;
  }
  table->units = 0;
  table->repeated = 0;
}

int NumOfUnitsInHT(const HTable* table) {
  return table ? table->units : 0;
}

long String2Int(const char* text) {
  if (!text || !*text) return -1;
  long sum = 0;
  // The cast fixes the sign whatever the platform's plain char is: "ab" gives 97 + 98 = 195, while
  // the byte 0xE9 gives 233 - 256 = -23.
  for (const char* c = text; *c; ++c) sum += static_cast<signed char>(*c);
  return sum;
}

int CheckHashPlace(long place, const char* key) {
  if (place < 0) {
    std::printf("place is < 0 in HASHTABLE");
    std::fflush(stdout);
    Fatal(TraceOut(), "\n string is:%s\n", key ? key : "");
  }
  if (place >= HASH_TABLE_SIZE) {
    Fatal(stderr, "Err: place in HASH is %ld  for %s...\n", place, key ? key : "");
  }
  return static_cast<int>(place);
}

namespace {
int Bucket(const char* key, const char* message) {
  long sum = String2Int(key);
  // String2Int returns -1 for a null or empty key, so this one test catches those as well as
  // negative byte sums.
  if (sum < 0) Fatal(stderr, "%s", message);
  return CheckHashPlace(Mod(sum, HASH_TABLE_SIZE), key);
}

// The cell of the unit with that key in its bucket, or null.
PList FindCell(PList bucket, const char* key) {
  for (PList cell = bucket; cell; cell = cell->next) {
    if (!cell->elem) Fatal(stderr, "Err: NULL in CMPRule\n");
    // Different keys can share a byte sum, as "ab" and "ba" do, so the full key decides.
    if (EQ_Strings(static_cast<HUnit*>(cell->elem)->key, key)) return cell;
  }
  return nullptr;
}

// Looks the key up and counts the entry; creates the unit for a new key.
HUnit* Enter(HTable* table, const char* key, int* is_new) {
  // A reference to the head, so that assigning the result of EnterPStack below changes the table
  // itself.
  PList& bucket = table->buckets[BucketOf(key)];
  if (PList cell = FindCell(bucket, key)) {
    HUnit* unit = static_cast<HUnit*>(cell->elem);
    ++unit->freq;
    ++table->repeated;
    *is_new = 0;
    return unit;
  }
  // The number is taken before the count rises, so the first key gets 1.
  HUnit* unit = NewUnit(key, table->units + 1);
  bucket = EnterPStack(unit, bucket);
  ++table->units;
  *is_new = 1;
  return unit;
}
}  // namespace

int BucketOf(const char* key) {
  return Bucket(key, "Err: BucketOf\n");
}

int BucketOfStr(const char* key) {
  return Bucket(key, "Err: BucketOfStr\n");
}

HUnit* ENT2HTable(HTable* table, const char* key) {
  int is_new = 0;
  return ENT2HTableI(table, key, &is_new);
}

HUnit* ENT2HTableI(HTable* table, const char* key, int* is_new) {
  // Stays 0 when the table or key is null, so the caller's flag is set on that path too.
  int fresh = 0;
  HUnit* unit = (table && key) ? Enter(table, key, &fresh) : nullptr;
  if (is_new) *is_new = fresh;
  return unit;
}

int ENT2HTableUpdateProb(HTable* table, const char* key, double prob) {
  if (!table || !key) return 0;
  int is_new = 0;
  Enter(table, key, &is_new)->prob = prob;
  return is_new;
}

int ENT2HTableAddProb(HTable* table, const char* key, double prob) {
  if (!table || !key) return 0;
  int is_new = 0;
  HUnit* unit = Enter(table, key, &is_new);
  // The first probability is stored as given; later ones are summed as probabilities, not as
  // logarithms: -1 and -1 give log10(0.1 + 0.1), about -0.699.
  unit->prob = is_new ? prob : SumProbs(unit->prob, prob);
  return is_new;
}

// Asking for a number here also enters the key: an absent key is created and a present one gains a
// count. UnitNumOf is the lookup without that effect.
int UnitNumOfEn(HTable* table, const char* key) {
  HUnit* unit = ENT2HTable(table, key);
  return unit ? unit->num : 0;
}

HUnit* FindUnitInHT(const HTable* table, const char* key) {
  if (!table || !key) return nullptr;
  PList cell = FindCell(table->buckets[BucketOfStr(key)], key);
  return cell ? static_cast<HUnit*>(cell->elem) : nullptr;
}

int UnitNumOf(const HTable* table, const char* key) {
  HUnit* unit = FindUnitInHT(table, key);
  return unit ? unit->num : -1;
}

double HASHProbOf(const HTable* table, const char* key) {
  HUnit* unit = FindUnitInHT(table, key);
  if (!unit) Fatal(stderr, "Err: HASHProbOf");
  return unit->prob;
}

void RemoveHEntryOf(HTable* table, const char* key) {
  if (!table || !key) return;
  PList& bucket = table->buckets[BucketOfStr(key)];
  bucket = PLRemoveIf(bucket, [&](void* elem) {
    HUnit* unit = static_cast<HUnit*>(elem);
    if (!EQ_Strings(unit->key, key)) return false;
    // The unit is released after its key was compared, and returning true then has the list drop
    // the cell that pointed to it.
    FreeNewUP(unit);
    return true;
  });
}

long TotalFreqOf(const HTable* table) {
  long total = 0;
  MapOnHTableUnits(table, [&](HUnit* unit) { total += unit->freq; });
  return total;
}

double AverageFreq(const HTable* table) {
  if (!table || table->units == 0) return 0.0;
  // Counts repeats, not entries: one key entered three times gives 2, not 3.
  return static_cast<double>(table->repeated) / table->units;
}

double FreqStdDev(const HTable* table) {
  if (!table || table->units == 0) return 0.0;
  float average = static_cast<float>(AverageFreq(table));
  float sum = 0.0f;
  MapOnHTableUnits(table, [&](HUnit* unit) {
    // With that same single key the difference is 3 - 2 = 1, which is also the final result.
    float diff = static_cast<float>(unit->freq) - average;
    sum += diff * diff;
  });
  return std::sqrt(sum / static_cast<float>(table->units));
}

const char* MaxProbKeyOf(const HTable* table, double* prob) {
  const HUnit* best = nullptr;
  MapOnHTableUnits(table, [&](HUnit* unit) {
    if (!best) {
      // The zero value needs its own tests because it does not sort below real logarithms
      // numerically. The strict comparison keeps the first unit found on a tie.
      best = unit;
    } else if (!IsZeroProb(unit->prob) && (IsZeroProb(best->prob) || unit->prob > best->prob)) {
      best = unit;
    }
  });
  if (prob) *prob = best ? best->prob : ZERO_PROB;
  return best ? best->key : nullptr;
}

const char* MaxFreqKeyOf(const HTable* table) {
  const HUnit* best = nullptr;
  MapOnHTableUnits(table, [&](HUnit* unit) {
    if (!best || unit->freq > best->freq) best = unit;
  });
  return best ? best->key : nullptr;
}

void ResetProbOfHTable(HTable* table) {
  // Keys, numbers and frequencies stay; only the probabilities are reset.
  MapOnHTableUnits(table, [](HUnit* unit) { unit->prob = ZERO_PROB; });
}

}  // namespace vartok
