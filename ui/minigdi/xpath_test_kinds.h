#pragma once
// Short names of the point kinds for the tables of the tests.
#include "xdriver.h"

namespace Qvpf::testing_kinds {
constexpr uint8_t M = kXPointMove, L = kXPointLine, B = kXPointBezier, C = kXPointClose;
}  // namespace Qvpf::testing_kinds
