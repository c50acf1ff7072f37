/*
 * Evaluates by recursive descent: Expression calls Term, Term calls Factor, and Factor reads a
 * Number or a Bracket, which calls Expression again. They share one CalcState. Factor begins by
 * reading a character, so it must be entered with the operator or opening bracket still current;
 * at the start of a text the old current is simply overwritten.
 */
#include "description/text/calc_expression.h"

#include <charconv>

namespace Qvpf {
namespace {

void ReadNext(CalcState& s) {
  if (s.position < s.text.size()) {
    s.current = s.text[s.position++];
  } else {
    s.current = 0;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipBlanks(CalcState& s) {
  while (IsBlank(s.current)) ReadNext(s);
}

// Ends the evaluation: every level sees the end of the text.
void StopAll(CalcState& s) {
  s.position = s.text.size();
  s.current = 0;
}

double Expression(CalcState& s);

double Number(CalcState& s) {
  std::string digits;
  while (IsDigit(s.current)) {
    digits += s.current;
    ReadNext(s);
  }
  // Only one point is taken: "1.5.3" gives 1.5, and the second point stops the callers' loops.
  if (s.current == '.') {
    digits += '.';
    ReadNext(s);
    while (IsDigit(s.current)) {
      digits += s.current;
      ReadNext(s);
    }
  }
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  SkipBlanks(s);
  return value;
}

double Bracket(CalcState& s) {
  // This return comes before the increment, so depth stays balanced while the outer levels unwind.
  if (s.depth >= kCalcMaxNesting) {
    StopAll(s);
    return 0;
  }
  ++s.depth;
  const double value = Expression(s);
  --s.depth;
  // A missing closing bracket is accepted: "2 * (3 + 4" gives 14.
  if (s.current == ')') {
    ReadNext(s);
    SkipBlanks(s);
  }
  return value;
}

double Factor(CalcState& s) {
  ReadNext(s);  // steps over the operator before the factor
  SkipBlanks(s);
  if (IsDigit(s.current)) return Number(s);
  if (s.current == '(') return Bracket(s);
  // The character stays current, which makes signs work: "-5" becomes 0 - 5, and "2*-3" becomes
  // 2*0 - 3.
  return 0;
}

double Term(CalcState& s) {
  double value = Factor(s);
  while (s.current == '*' || s.current == '/') {
    const char op = s.current;
    const double right = Factor(s);
    if (op == '*') {
      value *= right;
    } else if (right != 0) {
      value /= right;
    }
  }
  return value;
}

double Expression(CalcState& s) {
  double value = Term(s);
  while (s.current == '+' || s.current == '-') {
    const char op = s.current;
    const double right = Term(s);
    value = op == '+' ? value + right : value - right;
  }
  return value;
}

}  // namespace

double CalcExpression(CalcState& state) { return Expression(state); }

}  // namespace Qvpf
