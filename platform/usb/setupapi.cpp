// The device-information sets of the USB printer interface class and the
// device-ID request on an opened printer.
#include "velwin/setupapi.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "base/handle_table.h"
#include "base/kernel_object.h"
#include "velwin/usb_printers.h"
#include "usb/usb_device.h"
#include "velwin/usb_printers.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::usb {
namespace {

// {36FC9E60-C465-11CF-8056-444553540000}, the device setup class of USB devices.
constexpr GUID kUsbClass = {0x36FC9E60, 0xC465, 0x11CF, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// A GUID's fields fill its 16 bytes without padding, so comparing memory compares the values.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What an HDEVINFO stands for. The position in `interfaces` is the identity handed to callers, so
// entries may be added at the end but not reordered or removed.
struct DeviceInfoSet {
  GUID interface_class;
  std::vector<UsbPrinter> interfaces;
};

HandleTable<DeviceInfoSet>& Sets() {
  // Built on first use and shared by the SetupDi functions below, which turn their handles into
  // sets here.
  static HandleTable<DeviceInfoSet> sets;
  return sets;
}

// Interfaces and devices of a set are numbered from 1 in its Reserved fields.
const UsbPrinter* InterfaceOf(const DeviceInfoSet& set, ULONG_PTR reserved) {
  // Reserved 1 is interfaces[0]. Zero, as in a structure that was cleared but not filled in, and
  // numbers past the end give null. The pointer leads into the vector and is void once the vector
  // grows.
  return reserved >= 1 && reserved <= set.interfaces.size() ? &set.interfaces[reserved - 1] : nullptr;
}

// The inverse of InterfaceOf: index 0 is written as Reserved 1. cbSize is left as the caller set
// it.
void FillInterface(const DeviceInfoSet& set, size_t index, SP_DEVICE_INTERFACE_DATA* data) {
  data->InterfaceClassGuid = set.interface_class;
  data->Flags = SPINT_ACTIVE;
  data->Reserved = index + 1;
}

// An opened printer as a kernel handle sees it. It owns the descriptor and closes it on
// destruction; -1 means that there is no open node, as with an emulated printer.
class UsbDevice final : public KernelObject {
 public:
  UsbDevice(UsbPrinter printer, int fd) : printer_(std::move(printer)), fd_(fd) {}
  ~UsbDevice() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ReadId(std::string* text) {
    // Requests on the same opened device take turns, so one ID read finishes before the next
    // begins.
    std::lock_guard hold(lock_);
    return ReadUsbDeviceId(printer_, fd_, text);
  }

 private:
  std::mutex lock_;
  UsbPrinter printer_;
  int fd_;
};

}  // namespace

bool IsDevicePath(const WCHAR* path) {
  // The tests run left to right and stop at the first mismatch, so a short string is not read
  // beyond its terminator.
  if (!path || path[0] != u'\\' || path[1] != u'\\' || (path[2] != u'?' && path[2] != u'.') || path[3] != u'\\')
    return false;
  const std::u16string_view rest = WideView(path + 4);
  if (rest.size() < 4 || rest[3] != u'#') return false;
  for (size_t i = 0; i < 3; ++i)
    if ((rest[i] | 0x20) != u"usb"[i]) return false;
  return true;
}

HANDLE OpenUsbDevice(const WCHAR* path, DWORD access) {
  auto printer = FindUsbPrinter(WideView(path));
  if (!printer) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  int fd = -1;
  if (!printer->emulated) {
    // Without a write right in `access` the node is opened read-only, even when no read right was
    // asked for either.
    const bool write = access & (GENERIC_WRITE | GENERIC_ALL);
    fd = ::open(printer->node.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    // Without the node (no rights, or a test's tree) the driver's sysfs
    // copy of the ID still answers.
    if (fd < 0 && ::access(printer->sysfs_id.c_str(), R_OK) != 0) return Fail(ErrorFromErrno(errno), INVALID_HANDLE_VALUE);
  }
  // The descriptor now belongs to the UsbDevice. The handle comes from the common kernel table,
  // where DeviceIoControl looks it up.
  return KernelHandles().Insert(std::make_shared<UsbDevice>(std::move(*printer), fd));
}

}  // namespace velwin::usb

using velwin::Fail;
using velwin::usb::DeviceInfoSet;
using velwin::usb::Sets;

// Supports one form of the call: a class GUID with DIGCF_DEVICEINTERFACE and neither an enumerator
// nor DIGCF_ALLCLASSES. Failure is INVALID_HANDLE_VALUE, not null. A class other than USB printers
// still gets a valid set, with nothing in it. The printers are listed once, here; one plugged in
// later can join the set through SetupDiOpenDeviceInterfaceW.
HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* ClassGuid, LPCWSTR Enumerator, HWND, DWORD Flags) {
  if (!ClassGuid || Enumerator || !(Flags & DIGCF_DEVICEINTERFACE) || (Flags & DIGCF_ALLCLASSES))
    return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
  auto set = std::make_shared<DeviceInfoSet>();
  set->interface_class = *ClassGuid;
  // Every interface of the class is present: the store keeps no absent ones.
  if (velwin::usb::SameGuid(*ClassGuid, GUID_DEVINTERFACE_USBPRINT))
    set->interfaces = velwin::usb::PresentUsbPrinters();
  SetLastError(ERROR_SUCCESS);
  return Sets().Insert<HDEVINFO>(std::move(set));
}

BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
  if (!Sets().Remove(DeviceInfoSet)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

// Callers count MemberIndex up from 0 until ERROR_NO_MORE_ITEMS. With two printers, 0 and 1
// succeed and 2 ends the loop. A class other than the set's own gives the same answer, as if the
// list were empty.
BOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                        const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                        PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData) {
  auto set = Sets().Find(DeviceInfoSet);
  if (!set) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // Narrowing the list to one device is not supported, so DeviceInfoData must be null.
  if (DeviceInfoData || !InterfaceClassGuid || !DeviceInterfaceData) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
  if (!velwin::usb::SameGuid(*InterfaceClassGuid, set->interface_class) || MemberIndex >= set->interfaces.size())
    return Fail(ERROR_NO_MORE_ITEMS, FALSE);
  velwin::usb::FillInterface(*set, MemberIndex, DeviceInterfaceData);
  return TRUE;
}

// Meant to be called twice: first with no buffer and size 0, which stores the needed size and
// fails with ERROR_INSUFFICIENT_BUFFER, then with a buffer of that size.
BOOL WINAPI SetupDiGetDeviceInterfaceDetailW(HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
                                             PSP_DEVICE_INTERFACE_DETAIL_DATA_W DeviceInterfaceDetailData,
                                             DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize,
                                             PSP_DEVINFO_DATA DeviceInfoData) {
  auto set = Sets().Find(DeviceInfoSet);
  if (!set) return Fail(ERROR_INVALID_HANDLE, FALSE);
  const velwin::usb::UsbPrinter* printer =
      DeviceInterfaceData ? velwin::usb::InterfaceOf(*set, DeviceInterfaceData->Reserved) : nullptr;
  if (!printer) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (DeviceInfoData && DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
  // The size is in bytes and includes the terminator: a path of 50 characters needs 102 bytes
  // after the offset of DevicePath. It is stored before the buffer checks, so the caller learns it
  // even when those fail.
  const DWORD needed =
      static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + (printer->path.size() + 1) * 2);
  if (RequiredSize) *RequiredSize = needed;
  // cbSize holds the size of the fixed structure, not that of the whole buffer, which comes in its
  // own parameter.
  if (DeviceInterfaceDetailData && DeviceInterfaceDetailData->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W))
    return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
  if (!DeviceInterfaceDetailData || DeviceInterfaceDetailDataSize < needed) {
    // A null buffer with a nonzero size is a caller's mistake and gets its own error, apart from
    // the plain size query.
    if (DeviceInterfaceDetailData == nullptr && DeviceInterfaceDetailDataSize != 0)
      return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
    return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::memcpy(DeviceInterfaceDetailData->DevicePath, printer->path.c_str(), (printer->path.size() + 1) * 2);
  // Each interface has one device here, so both share a number. Copying Reserved lets
  // SetupDiGetDeviceRegistryPropertyW find the same printer from the device data.
  if (DeviceInfoData) {
    DeviceInfoData->ClassGuid = velwin::usb::kUsbClass;
    DeviceInfoData->DevInst = static_cast<DWORD>(DeviceInterfaceData->Reserved);
    DeviceInfoData->Reserved = DeviceInterfaceData->Reserved;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL WINAPI SetupDiGetDeviceRegistryPropertyW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Property,
                                              PDWORD PropertyRegDataType, PBYTE PropertyBuffer,
                                              DWORD PropertyBufferSize, PDWORD RequiredSize) {
  auto set = Sets().Find(DeviceInfoSet);
  if (!set) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!DeviceInfoData || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const velwin::usb::UsbPrinter* printer = velwin::usb::InterfaceOf(*set, DeviceInfoData->Reserved);
  if (!printer) return Fail(ERROR_NO_SUCH_DEVINST, FALSE);
  // The service name is the one property kept; a request for another fails before any output is
  // written.
  if (Property != SPDRP_SERVICE) return Fail(ERROR_INVALID_DATA, FALSE);
  // In bytes with the terminator: a service name of five characters needs 12. Size and type are
  // both stored before the buffer is checked, so a size query gets them too.
  const DWORD needed = static_cast<DWORD>((printer->service.size() + 1) * 2);
  if (RequiredSize) *RequiredSize = needed;
  if (PropertyRegDataType) *PropertyRegDataType = REG_SZ;
  if (!PropertyBuffer && PropertyBufferSize) return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
  // `needed` is at least 2, so a null buffer with size 0 stops here and never reaches the copy.
  if (PropertyBufferSize < needed) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  std::memcpy(PropertyBuffer, printer->service.c_str(), needed);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Adds the printer with the given path to an existing set, or finds it there, and reports its
// number. The printer is looked up afresh, so it need not have been present when the set was made.
BOOL WINAPI SetupDiOpenDeviceInterfaceW(HDEVINFO DeviceInfoSet, LPCWSTR DevicePath, DWORD,
                                        PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData) {
  auto set = Sets().Find(DeviceInfoSet);
  if (!set) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!DevicePath) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (DeviceInterfaceData && DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
    return Fail(ERROR_INVALID_USER_BUFFER, FALSE);
  auto printer = velwin::usb::FindUsbPrinter(velwin::WideView(DevicePath));
  if (!printer || !velwin::usb::SameGuid(set->interface_class, GUID_DEVINTERFACE_USBPRINT))
    return Fail(ERROR_NO_SUCH_DEVICE_INTERFACE, FALSE);
  // Entries are compared by their interface keys, so opening the same interface twice gives the
  // same number. A new one goes to the end, which keeps the numbers already handed out. `index`
  // equals the old size at that point and so names the new entry.
  size_t index = 0;
  while (index < set->interfaces.size() && velwin::usb::InterfaceKeyOf(set->interfaces[index].path) !=
                                               velwin::usb::InterfaceKeyOf(printer->path))
    ++index;
  if (index == set->interfaces.size()) set->interfaces.push_back(std::move(*printer));
  if (DeviceInterfaceData) velwin::usb::FillInterface(*set, index, DeviceInterfaceData);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Opens the interface's "Device Parameters" key under HKEY_LOCAL_MACHINE with the caller's access
// rights. Failure returns INVALID_HANDLE_VALUE, so a test for null would miss it. The caller
// closes the key.
HKEY WINAPI SetupDiOpenDeviceInterfaceRegKey(HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
                                             DWORD, REGSAM samDesired) {
  const HKEY invalid = reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  auto set = Sets().Find(DeviceInfoSet);
  if (!set) return Fail(ERROR_INVALID_HANDLE, invalid);
  const velwin::usb::UsbPrinter* printer =
      DeviceInterfaceData ? velwin::usb::InterfaceOf(*set, DeviceInterfaceData->Reserved) : nullptr;
  if (!printer) return Fail(ERROR_INVALID_PARAMETER, invalid);
  const std::u16string key = velwin::usb::InterfaceKeyOf(printer->path) + u"\\#\\Device Parameters";
  HKEY opened = nullptr;
  // RegOpenKeyExW returns its error code directly; it is passed on here as the last error.
  if (LSTATUS r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, samDesired, &opened))
    return Fail(static_cast<DWORD>(r), invalid);
  SetLastError(ERROR_SUCCESS);
  return opened;
}

BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID, DWORD, LPVOID lpOutBuffer,
                            DWORD nOutBufferSize, LPDWORD lpBytesReturned, LPVOID lpOverlapped) {
  // The lookup asks for a UsbDevice, so a handle that does not lead to one fails as invalid.
  auto device = velwin::FindKernelObject<velwin::usb::UsbDevice>(hDevice);
  if (!device) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // The request is answered before the call returns; overlapped use is refused.
  if (lpOverlapped) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (dwIoControlCode != IOCTL_PAR_QUERY_DEVICE_ID) return Fail(ERROR_INVALID_FUNCTION, FALSE);
  std::string text;
  if (!device->ReadId(&text)) return Fail(ERROR_GEN_FAILURE, FALSE);
  // Unlike the size queries above, a short buffer gets a cut text and success: 100 characters into
  // 64 bytes store 63 and a terminator, and 64 is reported. Zero comes back just for a null or
  // empty buffer, and is stored in lpBytesReturned before the call fails.
  const size_t written = velwin::usb::CopyTerminated(text, lpOutBuffer, nOutBufferSize);
  if (lpBytesReturned) *lpBytesReturned = static_cast<DWORD>(written);
  if (written == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
