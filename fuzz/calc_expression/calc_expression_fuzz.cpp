// Any text through the constraint arithmetic: it must end, stay inside the
// text and give the same value twice.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "description/text/calc_expression.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Qvpf::CalcState state;
  state.text.assign(reinterpret_cast<const char*>(data), size);
  const double first = Qvpf::CalcExpression(state);
  Check(state.position <= state.text.size());
  Check(state.depth == 0);
  state.position = 0;
  state.current = 0;
  const double second = Qvpf::CalcExpression(state);
  Check((std::isnan(first) && std::isnan(second)) || first == second);
  return 0;
}
