// An application's DEVMODE handed to the Unidrv core stand-in: the core
// reads it only within the size it states, and what it passes on has every
// field it checks in range.
//
// Input: the DEVMODE (its size is the input's size).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "coredriver/rendering/unidrv_core.h"
#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::vector<uint8_t> buffer(data, data + size);
  DEVMODEW defaults{};
  defaults.dmSize = sizeof(DEVMODEW);
  defaults.dmScale = 100;
  defaults.dmCopies = 1;
  std::vector<BYTE> out;
  const auto* in = buffer.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(buffer.data());
  if (!velwin::coredriver::SanitizePublicDevmode(in, static_cast<DWORD>(buffer.size()), defaults, &out)) return 0;
  velfuzz::Check(out.size() >= sizeof(DEVMODEW), "short result");
  const auto* dm = reinterpret_cast<const DEVMODEW*>(out.data());
  velfuzz::Check(dm->dmSize == sizeof(DEVMODEW) && out.size() == sizeof(DEVMODEW) + dm->dmDriverExtra, "sizes");
  velfuzz::Check(dm->dmScale >= 1 && dm->dmScale <= 1000, "scale out of range");
  velfuzz::Check(dm->dmCopies >= 1 && dm->dmCopies <= 9999, "copies out of range");
  velfuzz::Check(!(dm->dmFields & DM_ORIENTATION) || (dm->dmOrientation >= 1 && dm->dmOrientation <= 2),
                 "orientation out of range");
  return 0;
}
