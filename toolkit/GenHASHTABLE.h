// GenHASHTABLE: string-keyed hash tables whose units count how often a key was entered,
// number the keys in order of arrival and carry a log10 probability.
//
// A table has 5001 buckets (0..5000), each a list of units with the newest in front, the
// number of distinct units and the number of repeated entries (entries of a key that was
// already present).  The bucket of a key is the sum of its bytes taken as signed 8-bit
// values, modulo 5001; an empty key or a negative sum (possible with bytes above 127)
// ends the process.  Every entering operation adds 1 to the frequency of a present key
// and 1 to the repeated entries, or creates a unit numbered unit count + 1.  A null key
// enters and finds nothing.  Maps visit buckets 0 to 5000, each bucket from its front.
#pragma once

#include "GenHashUnit.h"
#include "Primitives.h"
#include "vartok.h"

namespace vartok {

inline constexpr int HASH_TABLE_SIZE = 5001;

struct HTable {
  PList buckets[HASH_TABLE_SIZE];
  int units;
  int repeated;
};

HTable* NewHTable();             // an empty table (release with FreeHTable, then free)
HTable* AllocHashTable();        // a table to be set up with InitHTable
void InitHTable(HTable* table);  // empty buckets, counts 0
void FreeHTable(HTable* table);  // every unit and list released; counts 0
int NumOfUnitsInHT(const HTable* table);
long String2Int(const char* text);  // the signed byte sum; -1 for null or empty

// The bucket of a key for entering (BucketOf) and for lookups (BucketOfStr).  An empty
// key or a negative sum ends the process with "Err: BucketOf\n" / "Err: BucketOfStr\n".
int BucketOf(const char* key);
int BucketOfStr(const char* key);
// The range check of a bucket number: below 0 "place is < 0 in HASHTABLE" (standard
// output) and "\n string is:", the key and a newline (trace output); above 5000
// "Err: place in HASH is %d  for %s...\n" (standard error).  Both end the process.
int CheckHashPlace(long place, const char* key);

HUnit* ENT2HTable(HTable* table, const char* key);
HUnit* ENT2HTableI(HTable* table, const char* key, int* is_new);
int ENT2HTableUpdateProb(HTable* table, const char* key, double prob);  // 1 for a new key
int ENT2HTableAddProb(HTable* table, const char* key, double prob);     // 1 for a new key
int UnitNumOfEn(HTable* table, const char* key);                        // 0 for a null key

HUnit* FindUnitInHT(const HTable* table, const char* key);
int UnitNumOf(const HTable* table, const char* key);  // -1 when absent
// The key's probability; a missing key ends the process with "Err: HASHProbOf".
double HASHProbOf(const HTable* table, const char* key);
// Removes and releases every unit with that key.  The unit count is left as it is, so
// that the numbers of later units stay distinct from all earlier ones.
void RemoveHEntryOf(HTable* table, const char* key);

template <class F>
void MapOnHTableUnits(const HTable* table, F&& fn) {  // fn(unit)
  if (!table) return;
  for (int b = 0; b < HASH_TABLE_SIZE; ++b) {
    PListMapV(table->buckets[b], [&](void* elem) { fn(static_cast<HUnit*>(elem)); });
  }
}

template <class F>
void MapOnHTableKey(const HTable* table, F&& fn) {  // fn(key)
  MapOnHTableUnits(table, [&](HUnit* unit) { fn(unit->key); });
}

long TotalFreqOf(const HTable* table);
double AverageFreq(const HTable* table);  // repeated entries / unit count; 0 when empty
// The square root of the mean squared difference between each unit's frequency and
// AverageFreq, accumulated in single precision; 0 when empty.
double FreqStdDev(const HTable* table);
// The key of highest probability (the zero value counts as lowest; the first found wins
// ties), its probability in *prob; null and the zero value for an empty table.
const char* MaxProbKeyOf(const HTable* table, double* prob);
const char* MaxFreqKeyOf(const HTable* table);  // highest frequency, the first wins ties
void ResetProbOfHTable(HTable* table);          // every probability becomes the zero value

}  // namespace vartok
