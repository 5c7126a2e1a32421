/*
 * Checks that rule numbers stay in entry order within their kind, that null records and unknown
 * kinds give the documented messages and results, and that the bare queue functions work without
 * EnRule.
 */
#include "NT_Rules.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace vartok::symsets {
namespace {

TEST(NTRulesTest, QueuesKeepEntryOrderPerKind) {
  NT_RulesRec* rules = CrRules();
  struct {
    int num, kind;
  } entries[] = {{4, 1}, {7, 2}, {1, 1}, {3, 3}, {9, 5}, {0, 1}};
  // Kinds are mixed on purpose: 4, 1 and 0 must come out of the unary queue in that order, with
  // the others kept apart.
  for (auto e : entries) rules = EnRule(rules, e.num, e.kind);
  EXPECT_EQ(RulesSize(rules, 1), 3);
  EXPECT_EQ(RulesSize(rules, 2), 1);
  EXPECT_EQ(RulesSize(rules, 3), 1);
  EXPECT_EQ(RulesSize(rules, 5), 1);
  std::string seen;
  MapRules(rules, 1,
           [&](int num, RuleUnit* next) { seen += std::to_string(num) + (next ? "," : "."); });
  EXPECT_EQ(seen, "4,1,0.");
  FreeRules(rules);
}

TEST(NTRulesTest, NullRecordsAndBadKinds) {
  EXPECT_EQ(RulesSize(nullptr, 1), 0);
  NT_RulesRec* created = EnRule(nullptr, 5, 2);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(RulesSize(created, 2), 1);

  // Kind 4 is refused because epsilon is 5 here.
  EXPECT_EQ(vartok::test::StdoutOf([&] { EnRule(created, 1, 4); }), "      RuleType error\n");
  EXPECT_EQ(vartok::test::StdoutOf([&] { MapRules(created, 0, [](int, RuleUnit*) {}); }),
            "      RuleType error\n");
  EXPECT_EQ(vartok::test::StdoutOf([] { MapRules(nullptr, 1, [](int, RuleUnit*) {}); }),
            "Error: no rules\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RulesSize(created, 4), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Err: strange rule type");
  EXPECT_EQ(RulesSize(created, 2), 1);  // the bad kinds changed nothing
  FreeRules(created);
}

TEST(NTRulesTest, QueuePrimitives) {
  RuleQueue queue = CrQ();
  for (int n : {3, 1, 2}) Enqueue(&queue, EnQUnit(n));
  std::string seen;
  QMap(queue, [&](int num, RuleUnit*) { seen += std::to_string(num); });
  EXPECT_EQ(seen, "312");
  EXPECT_EQ(queue.last->num, 2);
  NT_RulesRec holder{};
  holder.U = queue;
  // RulesSize reads the stored count and does not walk the queue, so it is set by hand.
  holder.UCount = 3;
  EXPECT_EQ(RulesSize(&holder, 1), 3);
  // The holder lives on the stack and FreeRules would free the record as well, so the units are
  // freed one by one.
  for (RuleUnit* u = queue.first; u;) {
    RuleUnit* next = u->next;
    std::free(u);
    u = next;
  }
}

}  // namespace
}  // namespace vartok::symsets
