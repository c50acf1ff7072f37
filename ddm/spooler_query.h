#pragma once
// A spooler structure read by the two-call size protocol: empty when it
// cannot be had.
#include <vector>

#include "velwin/win_types.h"

namespace Qvps::ddm {

template <typename Call>
std::vector<BYTE> SpoolerQuery(Call call) {
  DWORD needed = 0;
  call(nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!call(buffer.data(), needed, &needed)) return {};
  return buffer;
}

}  // namespace Qvps::ddm
