/*
 * Writes the active grammar's rules to the trace output, one line each. CompileRuleNums goes
 * through the kinds, PrintOut_Rules counts up from 0 until RulePtr_Of gives null, and PrintOut
 * formats one rule.
 */
#include "Miscillanous.h"

#include "DefsGrammar.h"

namespace vartok {

void PrintOut(int number, const RuleStruct* rule, int kind) {
  if (kind < kUnaryRule || kind > kEpsRule) Fatal(stdout, "Unknown rule soort\n");
  FILE* out = TraceOut();
  std::fprintf(out, "%d  %d  %s  ", number, kind, Name(rule->lhs));
  switch (kind) {
    case kUnaryRule:
      std::fputs(Name(rule->rhs1), out);
      break;
    case kBinaryRule:
      std::fprintf(out, "%s  %s", Name(rule->rhs1), Name(rule->rhs2));
      break;
    case kTermRule:
      std::fputs(TName(rule->rhs1), out);
      break;
    default:
      break;
  }
  std::fputc('\n', out);
}

void PrintOut_Rules(int kind) {
  for (int number = 0;; ++number) {
    const RuleStruct* rule = RulePtr_Of(number, kind);
    if (!rule) {
      // Null at number 0 can mean an empty kind or a bad one; the range check separates them.
      if (kind < kUnaryRule || kind > kEpsRule) Fatal(stdout, "Unknown rule soort\n");
      return;
    }
    PrintOut(number, rule, kind);
  }
}

void CompileRuleNums() {
  for (int kind : {kTermRule, kUnaryRule, kBinaryRule, kEpsRule}) PrintOut_Rules(kind);
}

}  // namespace vartok
