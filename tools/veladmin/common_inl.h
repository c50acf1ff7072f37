#pragma once
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace veladmin {

template <typename Call>
std::optional<std::vector<BYTE>> QueryBuffer(Call call, DWORD* error) {
  DWORD needed = 0;
  std::vector<BYTE> buffer;
  for (int attempt = 0; attempt < 4; ++attempt) {
    SetLastError(ERROR_SUCCESS);
    if (call(buffer.empty() ? nullptr : buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) return buffer;
    const DWORD e = GetLastError();
    if (e != ERROR_INSUFFICIENT_BUFFER && e != ERROR_MORE_DATA) {
      *error = e;
      return std::nullopt;
    }
    buffer.assign(needed, 0);  // the state may grow between the calls: retry
  }
  *error = ERROR_INSUFFICIENT_BUFFER;
  return std::nullopt;
}

}  // namespace veladmin
