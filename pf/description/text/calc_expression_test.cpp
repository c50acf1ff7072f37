/*
 * Runs the evaluator on short texts with known results, then on a reused state and on nesting
 * around the limit. Calc gives each text a fresh state, so no case depends on another.
 */
#include "description/text/calc_expression.h"

#include <gtest/gtest.h>

#include <string>

namespace Qvpf {
namespace {

double Calc(std::string text) {
  CalcState state;
  state.text = std::move(text);
  return CalcExpression(state);
}

TEST(CalcExpression, ArithmeticAsTheConstraintsWriteIt) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1 + 2 * 3", 7},  {"(1+2)*3", 9},     {"6/0", 6},          {"-5", -5},     {"2*-3", -3},
      {"1.5.3", 1.5},    {"", 0},            {"  10 - 4 - 3", 3}, {"8/2/2", 2},   {"((2))", 2},
      {"2 * (3 + 4", 14}, {"297 - 10.5", 286.5}, {"abc", 0},      {"3 x 4", 3},   {"\t7\t*\t2", 14},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Calc(c.text), c.value) << c.text;
}

TEST(CalcExpression, StateIsReusedForTheNextText) {
  CalcState state;
  state.text = "1+1";
  EXPECT_DOUBLE_EQ(CalcExpression(state), 2);
  state.text = "4*4";
  // The first run left position at 3, the length of "4*4" too; without the reset the second run
  // would see only the end and give 0.
  state.position = 0;
  EXPECT_DOUBLE_EQ(CalcExpression(state), 16);
}

TEST(CalcExpression, DeepNestingEndsInsteadOfExhaustingTheStack) {
  // The 65th bracket stops the evaluation before the 1 is reached, hence 0.
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_DOUBLE_EQ(Calc(deep), 0);
  // Exactly 64 levels still evaluate, and the "+1" shows that reading goes on after the last
  // bracket.
  const std::string allowed = std::string(kCalcMaxNesting, '(') + "5" + std::string(kCalcMaxNesting, ')') + "+1";
  EXPECT_DOUBLE_EQ(Calc(allowed), 6);
  // Past the limit the value reached so far stands.
  EXPECT_DOUBLE_EQ(Calc("2+" + std::string(kCalcMaxNesting + 1, '(') + "5"), 2);
}

}  // namespace
}  // namespace Qvpf
