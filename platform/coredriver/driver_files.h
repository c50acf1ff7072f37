#pragma once
// The files of a printer's driver as a core driver finds them: its folder,
// its data file (GPD or PPD) and its plug-in configuration file.
#include <string>
#include <string_view>

#include "velwin/win_types.h"

namespace velwin::coredriver {

struct DriverFiles {
  std::u16string folder;  // the driver's folder, ending in a backslash
  std::u16string gpd;
  std::u16string ppd;
  std::u16string ini;
};

// False with the last error set when the driver cannot be read.
bool FindDriverFiles(HANDLE printer, DriverFiles* files);
bool EndsWithNoCase(std::u16string_view name, std::u16string_view suffix);

}  // namespace velwin::coredriver
