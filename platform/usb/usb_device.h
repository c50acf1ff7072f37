#pragma once
// A handle on a USB printer's device path, as CreateFileW gives it out.
#include "velwin/win_types.h"

namespace velwin::usb {

// Whether a path names a USB device's interface rather than a file:
// "\\?\usb#..." or "\\.\usb#..." in any letter case.
bool IsDevicePath(const WCHAR* path);
// Opens the printer of a device path (INVALID_HANDLE_VALUE and the last
// error when no present printer has it or it cannot be opened).
HANDLE OpenUsbDevice(const WCHAR* path, DWORD access);

}  // namespace velwin::usb
