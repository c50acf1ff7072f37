#include "printer_info.h"

#include <cstring>
#include <vector>

#include "model_file.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/text.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace devinfo {

namespace {

// A device ID answer: its text from the first byte to the first zero.
constexpr DWORD kDeviceIdBuffer = 1024;
// Longest device path kept, without its terminator.
constexpr size_t kMaxDevicePath = 259;

}  // namespace

CUSBConnect::~CUSBConnect() {
  if (printer != INVALID_HANDLE_VALUE && printer) CloseHandle(printer);
  if (set_ != INVALID_HANDLE_VALUE && set_) SetupDiDestroyDeviceInfoList(set_);
}

bool CUSBConnect::MakeSet() {
  HDEVINFO made = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr,
                                       DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (made == INVALID_HANDLE_VALUE) return false;
  set_ = made;
  paths_.clear();
  return true;
}

int CUSBConnect::EnumeratePrinters() {
  if (set_ != INVALID_HANDLE_VALUE && set_) {
    SetupDiDestroyDeviceInfoList(set_);
    set_ = INVALID_HANDLE_VALUE;
  }
  if (!MakeSet()) return 0;
  for (DWORD index = 0;; ++index) {
    SP_DEVICE_INTERFACE_DATA interface{};
    interface.cbSize = sizeof interface;
    if (!SetupDiEnumDeviceInterfaces(set_, nullptr, &GUID_DEVINTERFACE_USBPRINT, index, &interface)) break;
    DWORD needed = 0;
    SetupDiGetDeviceInterfaceDetailW(set_, &interface, nullptr, 0, &needed, nullptr);
    if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<uint64_t> room((needed + 7) / 8);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(room.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiGetDeviceInterfaceDetailW(set_, &interface, detail, needed, nullptr, &device)) continue;
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(set_, &device, SPDRP_SERVICE, nullptr, nullptr, 0, &size);
    std::u16string service(size / sizeof(char16_t) + 1, u'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(set_, &device, SPDRP_SERVICE, nullptr,
                                           reinterpret_cast<BYTE*>(service.data()), size, nullptr))
      continue;
    if (std::u16string(service.c_str()) != u"usbprint") continue;
    // A path longer than the record's 259 characters would not be the
    // device's any more: such an interface is left out.
    const std::u16string path = detail->DevicePath;
    if (path.size() > kMaxDevicePath) continue;
    paths_.push_back(path);
  }
  return 1;
}

void CUSBConnect::GetPortNumber(const std::u16string& path, int32_t* port) {
  if ((set_ == INVALID_HANDLE_VALUE || !set_) && !MakeSet()) return;
  SP_DEVICE_INTERFACE_DATA interface{};
  interface.cbSize = sizeof interface;
  if (!SetupDiOpenDeviceInterfaceW(set_, path.c_str(), 0, &interface) || !port) return;
  HKEY key = SetupDiOpenDeviceInterfaceRegKey(set_, &interface, 0, KEY_READ);
  if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) return;
  DWORD size = sizeof *port;
  RegQueryValueExW(key, u"Port Number", nullptr, nullptr, reinterpret_cast<BYTE*>(port), &size);
  RegCloseKey(key);
}

int CPrinterInfo::ReadDeviceId() {
  if (connection.printer != INVALID_HANDLE_VALUE && connection.printer) CloseHandle(connection.printer);
  connection.printer = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  if (connection.printer == INVALID_HANDLE_VALUE) return 0;
  connection.GetPortNumber(name, &port_number);
  char answer[kDeviceIdBuffer] = {};
  DWORD returned = 0;
  if (!DeviceIoControl(connection.printer, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, answer, sizeof answer, &returned,
                       nullptr))
    return 0;
  // The platform terminates the answer within the buffer; the last byte is
  // kept zero here as well, so that no answer runs past it.
  answer[sizeof answer - 1] = '\0';
  const int length = static_cast<int>(std::strlen(answer));
  std::u16string text;
  if (length > 0) {
    const int wide = MultiByteToWideChar(CP_THREAD_ACP, 0, answer, length, nullptr, 0);
    text.resize(static_cast<size_t>(wide > 0 ? wide : 0));
    if (wide > 0) MultiByteToWideChar(CP_THREAD_ACP, 0, answer, length, text.data(), wide);
  }
  device_id = std::move(text);
  return 1;
}

void CPrinterInfo::SetModelFile(const std::string& path) {
  model_file = path;
  parser.groups().Load(velwin::HostPath(velwin::ToUtf16(path)).string());
}

void CPrinterInfoList::SetXmlDir(std::u16string directory) {
  if (directory.empty() || directory.back() != u'\\') directory += u'\\';
  xml_dir_ = std::move(directory);
  LoadModelFiles();
}

void CPrinterInfoList::LoadModelFiles() {
  const std::u16string pattern = xml_dir_ + u"velyp*.xml";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::u16string path = xml_dir_ + found.cFileName;
    for (const std::u16string& model : ModelNamesOf(velwin::HostPath(path).string()))
      models_[model] = velwin::ToUtf8(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

int CPrinterInfoList::MatchModel(CPrinterInfo* target) {
  const std::u16string model = target->parser.Value(u"MDL").value_or(u"");
  auto found = models_.find(model);
  if (found == models_.end()) return 0;
  target->SetModelFile(found->second);
  return 1;
}

void CPrinterInfoList::AddTarget(std::unique_ptr<CPrinterInfo> target) {
  target->parser.SetText(target->device_id);
  target->parser.Parse();
  if (MatchModel(target.get())) {
    target->parser.DecodeStatus();
    target->parser.ApplyStatus();
  }
  targets_.push_back(std::move(target));
}

void CPrinterInfoList::Refresh() {
  targets_.clear();
  connection_.EnumeratePrinters();
  for (const std::u16string& path : connection_.paths()) {
    auto target = std::make_unique<CPrinterInfo>();
    target->name = path;
    target->ReadDeviceId();
    AddTarget(std::move(target));
  }
}

void CPrinterInfoList::SetDeviceId(const std::u16string& text) {
  targets_.clear();
  auto target = std::make_unique<CPrinterInfo>();
  target->device_id = text;
  AddTarget(std::move(target));
}

}  // namespace devinfo
