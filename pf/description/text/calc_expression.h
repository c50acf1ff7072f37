#pragma once
// The small evaluator behind computed constraint values: + - * / with the
// usual precedence, brackets and decimal numbers, in double precision.
#include <cstddef>
#include <string>

namespace Qvpf {

// Reading position, current character and the text; one state may be
// reused for several texts (set text, position 0).
struct CalcState {
  size_t position = 0;
  char current = 0;
  std::string text;
  int depth = 0;  // brackets open right now
};

// Brackets nested deeper than this end the evaluation (stack safety).
inline constexpr int kCalcMaxNesting = 64;

// Evaluates from the state's position. A divisor of 0 leaves the left value
// as it is; an unexpected character ends the evaluation with the value
// reached so far.
double CalcExpression(CalcState& state);

}  // namespace Qvpf
