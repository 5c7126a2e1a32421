/*
 * Exercises the list, queue, memory, text and trace helpers. The list tests read elements back as
 * strings to check order, and compare addresses where identity matters. Cells pass from call to
 * call as lists are reversed and merged, so only the last head is released. The death tests run
 * the failing calls in a child process, since these end it.
 */
#include "Primitives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Probab.h"
#include "test_support.h"

namespace vartok {
namespace {

// Static arrays serve as elements, so lists of them must be released with FreePListN, which leaves
// elements alone.
char A[] = "a", B[] = "b", C[] = "c", D[] = "d";

std::vector<std::string> Texts(PList list) {
  std::vector<std::string> out;
  for (PList cell = list; cell; cell = cell->next) out.emplace_back(static_cast<char*>(cell->elem));
  return out;
}

using Texts_ = std::vector<std::string>;

TEST(PrimitivesTest, ListBuildingKeepsTheCellsInTheStatedOrder) {
  // The innermost call runs first, so A is entered first and C last.
  PList appended = EnterP(C, EnterP(B, EnterP(A, nullptr)));
  EXPECT_EQ(Texts(appended), (Texts_{"a", "b", "c"}));
  PList pushed = EnStack(C, EnterPStack(B, EnterPStack(A, nullptr)));
  EXPECT_EQ(Texts(pushed), (Texts_{"c", "b", "a"}));

  EXPECT_STREQ(static_cast<char*>(PL_Last_Of(appended)->elem), "c");
  EXPECT_STREQ(static_cast<char*>(PL_Before_Last_Of(appended)->elem), "b");
  PList single = CrPList(A);
  EXPECT_EQ(PL_Before_Last_Of(single), nullptr);
  FreePListN(single);
  EXPECT_EQ(PL_Last_Of(nullptr), nullptr);

  PList reversed = RotatePL(appended);
  EXPECT_EQ(Texts(reversed), (Texts_{"c", "b", "a"}));
  // From here on merged owns the cells of both lists; appended, reversed and pushed must not be
  // released on their own.
  PList merged = MergePL(reversed, pushed);
  EXPECT_EQ(Texts(merged), (Texts_{"c", "b", "a", "c", "b", "a"}));
  single = MergePL(nullptr, CrPList(D));
  EXPECT_EQ(single->elem, D);
  FreePListN(single);

  // The matches are the first and fourth cells, so this covers both moving the head and unlinking
  // behind a kept cell.
  merged = PLRemoveIf(merged, [](void* e) { return std::strcmp(static_cast<char*>(e), "c") == 0; });
  EXPECT_EQ(Texts(merged), (Texts_{"b", "a", "b", "a"}));
  FreePListN(merged);
}

TEST(PrimitivesTest, StackOrderedInsertsInOrderAndKeepsEqualElementsInEntryOrder) {
  // Same text as B at another address, so the pointer checks below can tell the two equal elements
  // apart.
  char b2[] = "b";
  PList list = nullptr;
  // C starts the list and A goes in front of it. B lands between them, b2 compares equal to B and
  // so passes it, and D goes last.
  for (char* text : {C, A, B, b2, D}) list = StackOrdered(text, list, StringComp);
  EXPECT_EQ(Texts(list), (Texts_{"a", "b", "b", "c", "d"}));
  EXPECT_EQ(list->next->elem, B);
  EXPECT_EQ(list->next->next->elem, b2);
  FreePListN(list);
}

TEST(PrimitivesTest, MapsVisitInOrderAndMayReleaseTheCellTheyAreGiven) {
  PList list = EnterP(C, EnterP(B, EnterP(A, nullptr)));
  std::string seen;
  PListMapRev(list, [&](PList cell) { seen += static_cast<char*>(cell->elem); });
  PListMapV(list, [&](void* e) { seen += static_cast<char*>(e); });
  PListMapEx(
      list, [&](void* e, const char* sep) { (seen += static_cast<char*>(e)) += sep; }, ".");
  // The three maps add "cba", "abc" and "a.b.c." in turn.
  EXPECT_EQ(seen, "cbaabca.b.c.");

  PList stop = PListMapUntill(list, [](PList cell) { return cell->elem == B; });
  EXPECT_EQ(stop, list->next);
  EXPECT_EQ(PListMapUntill(list, [](PList) { return false; }), nullptr);

  int released = 0;
  // Frees every cell during the walk, so list is dangling afterwards and must not be used again.
  PListMap(list, [&](PList cell) {
    std::free(cell);
    ++released;
  });
  EXPECT_EQ(released, 3);
}

TEST(PrimitivesTest, QueueGrowsAtItsTailAndMapsBothWays) {
  PDList* queue = nullptr;
  for (char* text : {A, B, C}) queue = EnterQueue(text, queue);
  std::string forward, backward;
  PDListMap(queue, [&](PDCell* cell) { forward += static_cast<char*>(cell->elem); });
  PDListMapRev(queue, [&](PDCell* cell) { backward += static_cast<char*>(cell->elem); });
  EXPECT_EQ(forward, "abc");
  EXPECT_EQ(backward, "cba");
  EXPECT_EQ(queue->first->data, nullptr);
  FreePDList(queue);
}

TEST(PrimitivesTest, FreePListReleasesElementsToo) {
  // FreePList frees the elements, so they have to be heap copies here, not the static arrays.
  PList list = EnterP(NewStringOf("x"), EnterP(NewStringOf("y"), nullptr));
  FreePList(list);  // the sanitizer build checks the elements were heap blocks released once
}

TEST(PrimitivesTest, TextHelpers) {
  char* copy = NewStringOf("NP-SBJ");
  EXPECT_STREQ(copy, "NP-SBJ");
  std::free(copy);
  EXPECT_EQ(NewStringOf(nullptr), nullptr);
  EXPECT_EQ(EmptyString(""), 1);
  EXPECT_EQ(EmptyString("a"), 0);
  EXPECT_EQ(TOLOWER("NP-Sbj_1"), "np-sbj_1");
  EXPECT_EQ(TOLOWERx("ABC"), "abc");
  // 10007 - 2 * 5001 = 5. The next check shows that a negative a gives a negative remainder.
  EXPECT_EQ(Mod(10007, 5001), 5);
  EXPECT_EQ(Mod(-3, 5001), -3);
  auto* block = static_cast<unsigned char*>(MultAlloc(4, 8));
  // 4 elements of 8 bytes make the 32 bytes checked.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(block[i], 0);
  std::free(block);
}

TEST(PrimitivesTest, TracePrintersWriteToTheTraceOutput) {
  vartok::test::TraceCapture trace;
  PRS("np ");
  PRI(-42);
  PRS(" ");
  PRB(-1.5);
  PRS(" ");
  PRB(ZERO_PROB);
  EXPECT_EQ(trace.Text(), "np -42 -1.500000 -2.2250738585072014e-308");
}

TEST(PrimitivesDeathTest, ExhaustedMemoryEndsTheProcessOnStandardError) {
  // The first request passes a huge size straight to calloc. The second has a product beyond
  // SIZE_MAX, so the division test refuses it before calloc is called.
  EXPECT_EXIT((vartok::test::OnlyStderrVisible(), AllocElem(SIZE_MAX / 2)),
              ::testing::ExitedWithCode(1), "Err: out of memory");
  EXPECT_EXIT((vartok::test::OnlyStderrVisible(), MultAlloc(SIZE_MAX / 4, 16)),
              ::testing::ExitedWithCode(1), "Err: out of memory");
}

TEST(PrimitivesDeathTest, AssertionsStayOnAndNameTheirCondition) {
  // A variable keeps the name num in the condition text that the message must quote.
  int num = 96;
  EXPECT_DEATH(VT_ASSERT(95 >= num), "Assertion `95 >= num' failed");
}

}  // namespace
}  // namespace vartok
