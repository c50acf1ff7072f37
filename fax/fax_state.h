#pragma once
// What the fax library keeps for the life of the process.
#include <string>

#include "fax_exports.h"

namespace fax {

struct FaxLibraryState {
  HMODULE module = nullptr;
  std::u16string help_path;  // taken over and cleared by the next job
  FaxDeviceAddressCallback callback = nullptr;
};

FaxLibraryState& LibraryState();

}  // namespace fax
