#pragma once
// The DEVMODE's wide and ANSI forms for the Ex calls: the public fields
// across the layout difference, the names through the ANSI code page, the
// private part moved behind the shorter or longer public part.
#include <span>
#include <vector>

#include "velwin/win_types.h"

namespace Qvps::ddm {

// The ANSI size of a wide DEVMODE of `wideSize` bytes (0 below 220).
LONG AnsiDevmodeSize(LONG wideSize);

// False for a DEVMODE whose private part does not lie inside the bytes.
bool WideToAnsiDevmode(std::span<const BYTE> wide, LPCSTR printerName, std::vector<BYTE>* ansi);
bool AnsiToWideDevmode(std::span<const BYTE> ansi, LPCSTR printerName, std::vector<BYTE>* wide);

}  // namespace Qvps::ddm
