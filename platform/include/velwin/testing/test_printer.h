#pragma once
// A printer of the emulated machine for tests: a version-3 x64 driver
// whose files are given, and a printer on FILE: with the RAW data type.
#include <string>

#include "velwin/win_types.h"

namespace velwin::testing {

// Installs driver `driver` (its driver, data and configuration file
// `driverPath`; `dependentFiles` a list of names each ending in a NUL, with
// a NUL more at the end, or empty) and adds printer `printer` on it. The
// added printer's handle, or null with the last error set; the caller
// closes it.
HANDLE AddTestPrinter(const std::u16string& driverPath, const std::u16string& dependentFiles = std::u16string(1, u'\0'),
                      const std::u16string& printer = u"P", const std::u16string& driver = u"Driver");

}  // namespace velwin::testing
