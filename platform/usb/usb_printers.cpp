#include "velwin/usb_printers.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "velwin/usb_printers.h"
#include "velwin/registry.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

// Debian's kernel headers do not carry the usblp driver's request.
#ifndef LPIOC_GET_DEVICE_ID
#define LPIOC_GET_DEVICE_ID(len) _IOC(_IOC_READ, 'P', 1, len)
#endif

namespace velwin::usb {

namespace {

constexpr char16_t kClassKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
constexpr char16_t kClassSuffix[] = u"#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
constexpr char16_t kPathPrefix[] = u"\\\\?\\usb#";
// The usblp driver keeps at most this much of a device ID.
constexpr size_t kLinuxIdSize = 1024;

std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

struct Key {
  HKEY h = nullptr;
  ~Key() {
    if (h) RegCloseKey(h);
  }
};

std::optional<std::u16string> StringValue(HKEY key, const char16_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return {};
  std::u16string text(size / 2, u'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
    return {};
  text.resize(size / 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::optional<std::string> BinaryValue(HKEY key, const char16_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY) return {};
  std::string bytes(size, '\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS)
    return {};
  bytes.resize(size);
  return bytes;
}

DWORD PortOf(HKEY key) {
  Key parameters;
  DWORD port = 0, type = 0, size = sizeof port;
  if (RegOpenKeyExW(key, u"#\\Device Parameters", 0, KEY_READ, &parameters.h) == ERROR_SUCCESS)
    RegQueryValueExW(parameters.h, u"Port Number", nullptr, &type, reinterpret_cast<BYTE*>(&port), &size);
  return port;
}

LONG SetString(HKEY key, const char16_t* name, std::u16string_view text) {
  const std::u16string value(text);
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

// Writes an interface's record; the caller's values win over an earlier one.
LONG Record(const UsbPrinter& printer, const char16_t* source_name, const BYTE* source, DWORD source_size,
            DWORD source_type) {
  Key key;
  if (LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, InterfaceKeyOf(printer.path).c_str(), 0, nullptr, 0,
                               KEY_ALL_ACCESS, nullptr, &key.h, nullptr))
    return r;
  // The device instance is the path's middle: usb#vid..#serial -> USB\VID..\serial.
  std::u16string instance = printer.path.substr(4, printer.path.size() - 4 - (std::size(kClassSuffix) - 1));
  std::replace(instance.begin(), instance.end(), u'#', u'\\');
  for (char16_t& c : instance)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  Key link, parameters;
  LONG r = SetString(key.h, u"DeviceInstance", instance);
  if (!r) r = SetString(key.h, u"Service", printer.service);
  // A path is either emulated or the Linux driver's, never both.
  if (!r) RegDeleteValueW(key.h, printer.emulated ? u"Linux Node" : u"Emulated Device ID");
  if (!r) r = RegSetValueExW(key.h, source_name, 0, source_type, source, source_size);
  if (!r) r = RegCreateKeyExW(key.h, u"#", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &link.h, nullptr);
  if (!r) r = SetString(link.h, u"SymbolicLink", printer.path);
  if (!r) r = RegCreateKeyExW(link.h, u"Device Parameters", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &parameters.h,
                              nullptr);
  if (!r)
    r = RegSetValueExW(parameters.h, u"Port Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&printer.port),
                       sizeof printer.port);
  return r;
}

std::vector<UsbPrinter> EmulatedPrinters() {
  std::vector<UsbPrinter> found;
  Key classes;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClassKey, 0, KEY_READ, &classes.h) != ERROR_SUCCESS) return found;
  for (DWORD i = 0;; ++i) {
    char16_t name[512];
    DWORD length = std::size(name);
    if (RegEnumKeyExW(classes.h, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    Key key, link;
    if (RegOpenKeyExW(classes.h, name, 0, KEY_READ, &key.h) != ERROR_SUCCESS) continue;
    auto id = BinaryValue(key.h, u"Emulated Device ID");
    if (!id || RegOpenKeyExW(key.h, u"#", 0, KEY_READ, &link.h) != ERROR_SUCCESS) continue;
    auto path = StringValue(link.h, u"SymbolicLink");
    if (!path) continue;
    UsbPrinter printer;
    printer.path = *path;
    printer.service = StringValue(key.h, u"Service").value_or(u"");
    printer.port = PortOf(key.h);
    printer.emulated = true;
    printer.device_id = std::move(*id);
    found.push_back(std::move(printer));
  }
  return found;
}

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

bool IsHex4(const std::string& text) {
  return text.size() == 4 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// The usblp driver's printers: <sysfs>/class/usbmisc/lpN, whose "device" is
// the USB interface and whose parent the USB device (idVendor, idProduct,
// serial). The port is USB00(N+1), as the spooler numbers them.
std::vector<UsbPrinter> LinuxPrinters() {
  std::vector<UsbPrinter> found;
  const std::filesystem::path sysfs = GetMachineSetting("usb.sysfs_root", "/sys");
  const std::filesystem::path dev = GetMachineSetting("usb.dev_root", "/dev");
  std::error_code ec;
  std::vector<std::pair<unsigned, std::filesystem::path>> nodes;
  for (const auto& entry : std::filesystem::directory_iterator(sysfs / "class" / "usbmisc", ec)) {
    const std::string name = entry.path().filename().string();
    unsigned n = 0;
    int used = 0;
    if (std::sscanf(name.c_str(), "lp%u%n", &n, &used) != 1 || used != static_cast<int>(name.size()) || n > 998)
      continue;
    nodes.emplace_back(n, entry.path());
  }
  std::sort(nodes.begin(), nodes.end());
  for (const auto& [n, entry] : nodes) {
    const std::filesystem::path interface = std::filesystem::canonical(entry / "device", ec);
    if (ec) continue;
    const std::filesystem::path device = interface.parent_path();
    std::string vendor = FirstLine(device / "idVendor"), product = FirstLine(device / "idProduct");
    if (!IsHex4(vendor) || !IsHex4(product)) continue;
    std::string serial = FirstLine(device / "serial");
    // A serial that does not fit a path's part is left out, as Windows
    // does for serials it cannot use.
    if (serial.empty() || serial.size() > 64 ||
        !std::all_of(serial.begin(), serial.end(), [](unsigned char c) { return std::isalnum(c); }))
      serial = "lp" + std::to_string(n);
    std::transform(vendor.begin(), vendor.end(), vendor.begin(), ::tolower);
    std::transform(product.begin(), product.end(), product.begin(), ::tolower);
    UsbPrinter printer;
    printer.path = ToUtf16("\\\\?\\usb#vid_" + vendor + "&pid_" + product + "#" + serial) + kClassSuffix;
    printer.service = u"usbprint";
    printer.port = n + 1;
    printer.node = dev / "usb" / ("lp" + std::to_string(n));
    printer.sysfs_id = interface / "ieee1284_id";
    const std::u16string node = ToUtf16(printer.node.string());
    Record(printer, u"Linux Node", reinterpret_cast<const BYTE*>(node.c_str()),
           static_cast<DWORD>((node.size() + 1) * sizeof(char16_t)), REG_SZ);
    found.push_back(std::move(printer));
  }
  return found;
}

}  // namespace

std::u16string InterfaceKeyOf(std::u16string_view path) {
  std::u16string name(path);
  std::replace(name.begin(), name.end(), u'\\', u'#');
  return std::u16string(kClassKey) + u"\\" + Lower(name);
}

std::vector<UsbPrinter> PresentUsbPrinters() {
  std::vector<UsbPrinter> printers = EmulatedPrinters();
  for (UsbPrinter& printer : LinuxPrinters()) {
    // An emulated printer of the same path stands in for the real one.
    const std::u16string key = Lower(printer.path);
    if (std::none_of(printers.begin(), printers.end(), [&](const UsbPrinter& p) { return Lower(p.path) == key; }))
      printers.push_back(std::move(printer));
  }
  return printers;
}

std::optional<UsbPrinter> FindUsbPrinter(std::u16string_view path) {
  const std::u16string wanted = Lower(path);
  for (UsbPrinter& printer : PresentUsbPrinters())
    if (Lower(printer.path) == wanted) return std::move(printer);
  return std::nullopt;
}

LONG AddEmulatedUsbPrinter(const UsbPrinter& printer) {
  const std::u16string lower = Lower(printer.path);
  const size_t prefix = std::size(kPathPrefix) - 1, suffix = std::size(kClassSuffix) - 1;
  // \\?\usb#<instance>#<serial>{suffix}: two parts, neither empty, no
  // backslash, within Windows' path length.
  if (lower.size() <= prefix + suffix || lower.size() > 259 || lower.compare(0, prefix, kPathPrefix) != 0 ||
      lower.compare(lower.size() - suffix, suffix, Lower(kClassSuffix)) != 0)
    return ERROR_INVALID_PARAMETER;
  const std::u16string middle = lower.substr(prefix, lower.size() - prefix - suffix);
  const size_t hash = middle.find(u'#');
  if (hash == 0 || hash == std::u16string::npos || hash + 1 == middle.size() ||
      middle.find(u'#', hash + 1) != std::u16string::npos || middle.find(u'\\') != std::u16string::npos)
    return ERROR_INVALID_PARAMETER;
  UsbPrinter copy = printer;
  copy.emulated = true;
  return Record(copy, u"Emulated Device ID", reinterpret_cast<const BYTE*>(printer.device_id.data()),
                static_cast<DWORD>(printer.device_id.size()), REG_BINARY);
}

LONG RemoveEmulatedUsbPrinter(std::u16string_view path) {
  const std::u16string key_path = InterfaceKeyOf(path);
  {
    Key key;
    if (LONG r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, KEY_READ, &key.h)) return r;
    if (!BinaryValue(key.h, u"Emulated Device ID")) return ERROR_FILE_NOT_FOUND;
  }
  return RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_path.c_str());
}

bool ReadUsbDeviceId(const UsbPrinter& printer, int node_fd, std::string* text) {
  if (printer.emulated) {
    *text = printer.device_id;
    return true;
  }
  if (node_fd >= 0) {
    uint8_t answer[kLinuxIdSize];
    if (::ioctl(node_fd, LPIOC_GET_DEVICE_ID(sizeof answer), answer) >= 0) {
      *text = TextOfIoctlAnswer(answer);
      return true;
    }
  }
  std::ifstream in(printer.sysfs_id, std::ios::binary);
  if (!in) return false;
  std::string read(kLinuxIdSize, '\0');
  in.read(read.data(), static_cast<std::streamsize>(read.size()));
  read.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) return false;
  *text = std::move(read);
  return true;
}

}  // namespace velwin::usb
