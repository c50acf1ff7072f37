#pragma once
// The printers attached by USB as the machine sees them: emulated ones kept
// in the machine's registry, then those of the Linux usblp driver found in
// sysfs. Each is recorded where the device-interface functions look:
//   HKLM\SYSTEM\CurrentControlSet\Control\DeviceClasses\{28d78fad-...}\<path with '\' as '#'>
//     "DeviceInstance", "Service", and "Emulated Device ID" (binary) or "Linux Node"
//     #\ "SymbolicLink" (the device path)
//     #\Device Parameters\ "Port Number" (the n of the spooler's port "USBnnn")
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "velwin/export.h"
#include "velwin/win_types.h"

namespace velwin::usb {

struct UsbPrinter {
  std::u16string path;     // \\?\usb#vid_....#...#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}
  std::u16string service;  // "usbprint" for a printer
  DWORD port = 0;
  bool emulated = false;
  std::string device_id;            // emulated: the device-ID text
  std::filesystem::path node;       // Linux: /dev/usb/lpN
  std::filesystem::path sysfs_id;   // Linux: .../ieee1284_id
};

// The interface key of a device path under HKEY_LOCAL_MACHINE.
VELWIN_EXPORT std::u16string InterfaceKeyOf(std::u16string_view path);

// Every printer present now: the emulated ones in key order, then the
// Linux ones in node order (recorded in the registry as they are found).
VELWIN_EXPORT std::vector<UsbPrinter> PresentUsbPrinters();
// The present printer of a device path (letter case ignored, as Windows
// does for device paths).
VELWIN_EXPORT std::optional<UsbPrinter> FindUsbPrinter(std::u16string_view path);

// Adds or replaces an emulated printer; the path must have the form
// \\?\usb#<instance>#<serial>#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}.
// ERROR_SUCCESS, ERROR_INVALID_PARAMETER or a registry error.
VELWIN_EXPORT LONG AddEmulatedUsbPrinter(const UsbPrinter& printer);
// ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no emulated printer of that path) or
// a registry error.
VELWIN_EXPORT LONG RemoveEmulatedUsbPrinter(std::u16string_view path);

// The device ID of a printer: the emulated text, or what the Linux driver
// answers (its ioctl on the open node fd when given, else sysfs). False
// when it cannot be read.
VELWIN_EXPORT bool ReadUsbDeviceId(const UsbPrinter& printer, int node_fd, std::string* text);

// The answer of the usblp driver's LPIOC_GET_DEVICE_ID: a 2-byte big-endian
// length that counts itself, then the text. The text is cut at that length
// and at the end of the answer; a length below 2 gives no text.
VELWIN_EXPORT std::string TextOfIoctlAnswer(std::span<const uint8_t> answer);

// The text into the caller's buffer, cut so that a terminating zero fits:
// the bytes written with the zero, 0 when the buffer has no room at all.
VELWIN_EXPORT size_t CopyTerminated(std::string_view text, void* buffer, size_t size);

}  // namespace velwin::usb
