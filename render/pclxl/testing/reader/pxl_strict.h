#pragma once
// The rules of strict mode for one operation: only the data types our
// module writes, each operator with only its own attributes of their
// types, and values in their canonical (smallest fitting) forms.
#include <string>

#include "pclxl/testing/reader/pxl_scanner.h"

namespace pxl_testing {

// Empty when the operation keeps the rules, else the first rule it breaks.
std::string CheckStrictOperation(const Operation& op);

}  // namespace pxl_testing
