#pragma once
// Helpers shared by the value tests.
#include <string>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "values/value.h"

namespace pmc_test {

// The value's text form, with the failure code in *result when asked.
inline std::string ValueText(const IPmsValue* value, int* result = nullptr) {
  PmcOwned<PmcOctets> text(value->TextAsOctets(result));
  return std::string(text->Text(), text->Length());
}

}  // namespace pmc_test
