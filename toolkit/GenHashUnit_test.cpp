/*
 * Checks that units keep their own key copy, compare by content or by address, and print in two
 * fixed formats, and that a negative number ends the process.
 */
#include "GenHashUnit.h"

#include <gtest/gtest.h>

#include <string>

#include "Probab.h"
#include "test_support.h"

namespace vartok {
namespace {

TEST(GenHashUnitTest, UnitsOwnTheirKeyAndCompare) {
  std::string key = "NP^DT^NN";
  HUnit* a = NewUnit(key.c_str(), 4);
  // Changing the source string shows that the unit does not point into it.
  key[0] = 'X';
  EXPECT_STREQ(a->key, "NP^DT^NN");
  EXPECT_EQ(UnitNum(a), 4);
  EXPECT_EQ(UnitFreqOf(a), 1);
  EXPECT_TRUE(IsZeroProb(a->prob));

  HUnit* b = NewUnit("NP^DT^NN", 5);
  HUnit* c = NewUnit("VP", 6);
  int equal = -1;
  EXPECT_EQ(EqUnitKey(a, b, &equal), 1);
  EXPECT_EQ(equal, 1);
  EXPECT_EQ(EqUnitKey(a, c, &equal), 0);
  EXPECT_EQ(equal, 0);
  // The keys of a and b are equal, but the units are separate allocations.
  EXPECT_EQ(EqUnitPtrs(a, b, &equal), 0);
  EXPECT_EQ(EqUnitPtrs(a, a, &equal), 1);
  EXPECT_EQ(equal, 1);

  std::string seen;
  MapOnUnitsKey(c, [&](const char* k) { seen = k; });
  EXPECT_EQ(seen, "VP");
  EXPECT_EQ(UnitNumOK(0), 0);

  c->freq = 12;
  {
    test::TraceCapture trace;
    ShowFreqOf(c);
    EXPECT_EQ(trace.Text(), "12  VP\n");
  }
  FILE* out = std::tmpfile();
  fpOUT = out;
  ShowOUT(c);
  fpOUT = stdout;
  EXPECT_EQ(test::ReadAll(out), "12  VP \n");
  std::fclose(out);
  for (HUnit* u : {a, b, c}) FreeNewUP(u);
}

TEST(GenHashUnitDeathTest, NegativeUnitNumberEndsTheProcessOnStandardOutput) {
  // EXPECT_EXIT matches the child's standard error, although UnitNumOK writes to standard output;
  // the helper runs first in that same child.
  EXPECT_EXIT((test::OnlyStdoutVisible(), UnitNumOK(-1)), ::testing::ExitedWithCode(1),
              "^Err: Unit number is < 0, i.e. key not found in HASHTABLE\n$");
}

}  // namespace
}  // namespace vartok
