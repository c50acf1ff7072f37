#pragma once
// A printer's level-N record, read with the size protocol.
#include <vector>

#include "velwin/spooler.h"

namespace Qvpf {

template <typename Info>
bool ReadPrinterRecord(HANDLE printer, DWORD level, std::vector<BYTE>* bytes) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  if (needed < sizeof(Info)) return false;
  bytes->assign(needed, 0);
  return GetPrinterW(printer, level, bytes->data(), needed, &needed) != FALSE;
}

}  // namespace Qvpf
