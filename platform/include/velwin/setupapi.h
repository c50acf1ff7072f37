#pragma once
// Device installation (SetupDi*) for device interfaces, and device-control
// requests, as far as printers attached by USB need them.
//
// The interfaces of the USB printer class are those of the machine's store
// (emulated printers, added with "veladmin usb add") followed by the
// printers the Linux usblp driver shows (/sys/class/usbmisc/lp*, read under
// the machine setting "usb.sysfs_root", default "/sys"; their nodes under
// "usb.dev_root", default "/dev"). Each has a device path of the Windows
// form, the service "usbprint" and, under its interface key's
// "Device Parameters", the "Port Number" of the spooler's "USBnnn" port.
// A path opened with CreateFileW answers IOCTL_PAR_QUERY_DEVICE_ID with its
// IEEE 1284 device ID, always terminated within the caller's buffer.
#include "velwin/registry.h"
#include "velwin/win_types.h"

using HDEVINFO = void*;

// Device installation's errors (APPLICATION_ERROR_MASK | ERROR_SEVERITY_ERROR | n).
#define ERROR_NO_SUCH_DEVINST static_cast<DWORD>(0xE000020B)
#define ERROR_NO_SUCH_DEVICE_INTERFACE static_cast<DWORD>(0xE0000225)

#define DIGCF_DEFAULT 0x00000001u
#define DIGCF_PRESENT 0x00000002u
#define DIGCF_ALLCLASSES 0x00000004u
#define DIGCF_PROFILE 0x00000008u
#define DIGCF_DEVICEINTERFACE 0x00000010u

#define SPDRP_SERVICE 0x00000004u

#define SPINT_ACTIVE 0x00000001u

struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
  DWORD cbSize;
  WCHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_W = SP_DEVICE_INTERFACE_DETAIL_DATA_W*;

static_assert(sizeof(SP_DEVINFO_DATA) == 32);
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == 32);
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) == 8);

// {28D78FAD-5A12-11D1-AE5B-0000F803A8C2}
inline constexpr GUID GUID_DEVINTERFACE_USBPRINT = {
    0x28D78FAD, 0x5A12, 0x11D1, {0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03, 0xA8, 0xC2}};

#define FILE_DEVICE_PARALLEL_PORT 0x00000016u
#define METHOD_BUFFERED 0u
#define FILE_ANY_ACCESS 0u
#define CTL_CODE(type, function, method, access) (((type) << 16) | ((access) << 14) | ((function) << 2) | (method))
#define IOCTL_PAR_QUERY_DEVICE_ID CTL_CODE(FILE_DEVICE_PARALLEL_PORT, 3u, METHOD_BUFFERED, FILE_ANY_ACCESS)
static_assert(IOCTL_PAR_QUERY_DEVICE_ID == 0x16000C);

// Only DIGCF_DEVICEINTERFACE sets of one interface class are made (no
// enumerator, no window); other requests fail with ERROR_NOT_SUPPORTED.
VELWIN_API HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* ClassGuid, LPCWSTR Enumerator, HWND hwndParent,
                                                DWORD Flags);
VELWIN_API BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);
// ERROR_NO_MORE_ITEMS past the last interface.
VELWIN_API BOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                                   const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                                   PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData);
// Without a buffer (or a short one): ERROR_INSUFFICIENT_BUFFER and the size
// needed; a detail whose cbSize is not 8: ERROR_INVALID_USER_BUFFER.
VELWIN_API BOOL WINAPI SetupDiGetDeviceInterfaceDetailW(HDEVINFO DeviceInfoSet,
                                                        PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
                                                        PSP_DEVICE_INTERFACE_DETAIL_DATA_W DeviceInterfaceDetailData,
                                                        DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize,
                                                        PSP_DEVINFO_DATA DeviceInfoData);
// SPDRP_SERVICE only (REG_SZ); other properties: ERROR_INVALID_DATA.
VELWIN_API BOOL WINAPI SetupDiGetDeviceRegistryPropertyW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                                         DWORD Property, PDWORD PropertyRegDataType,
                                                         PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                                         PDWORD RequiredSize);
// Adds the interface of a device path to the set; ERROR_NO_SUCH_DEVICE_INTERFACE
// when no interface of the set's class has it.
VELWIN_API BOOL WINAPI SetupDiOpenDeviceInterfaceW(HDEVINFO DeviceInfoSet, LPCWSTR DevicePath, DWORD OpenFlags,
                                                   PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData);
// The interface's "Device Parameters" key; INVALID_HANDLE_VALUE on failure.
VELWIN_API HKEY WINAPI SetupDiOpenDeviceInterfaceRegKey(HDEVINFO DeviceInfoSet,
                                                        PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData, DWORD Reserved,
                                                        REGSAM samDesired);

// IOCTL_PAR_QUERY_DEVICE_ID on a handle of a device path; other codes and
// other handles: ERROR_INVALID_FUNCTION / ERROR_INVALID_HANDLE.
VELWIN_API BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                                       LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                                       LPVOID lpOverlapped);
