// USB printers through the device-installation calls and the device-ID
// request: emulated printers of the machine's store, and the Linux driver's
// printers read from a sysfs tree made by the test.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "velwin/usb_printers.h"
#include "velwin/usb_printers.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/setupapi.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using velwin::usb::UsbPrinter;

constexpr char16_t kSuffix[] = u"#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

UsbPrinter Emulated(const std::u16string& middle, DWORD port, const std::string& id,
                    const std::u16string& service = u"usbprint") {
  UsbPrinter p;
  p.path = u"\\\\?\\usb#" + middle + kSuffix;
  p.service = service;
  p.port = port;
  p.device_id = id;
  return p;
}

// What a caller of the device-installation calls sees of one interface.
struct Seen {
  std::u16string path;
  std::u16string service;
  DWORD port = 0;
  std::string id;
};

std::vector<Seen> Enumerate() {
  std::vector<Seen> seen;
  HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  EXPECT_NE(set, INVALID_HANDLE_VALUE);
  for (DWORD i = 0;; ++i) {
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, i, &data)) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
      break;
    }
    DWORD needed = 0;
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &needed, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<uint64_t> room((needed + 7) / 8);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(room.data());
    detail->cbSize = 6;  // the 32-bit size is refused on a 64-bit system
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, needed, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
    detail->cbSize = 8;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, needed, nullptr, &device));
    Seen s;
    s.path = detail->DevicePath;
    EXPECT_EQ(needed, 4 + (s.path.size() + 1) * 2);

    DWORD size = 0, type = 0;
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_SERVICE, &type, nullptr, 0, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::u16string service(size / 2, u'\0');
    EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_SERVICE, &type,
                                                  reinterpret_cast<BYTE*>(service.data()), size, nullptr));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    s.service = service.c_str();

    // The port and the ID the way the printer-information library reads them.
    SP_DEVICE_INTERFACE_DATA opened{};
    opened.cbSize = sizeof opened;
    EXPECT_TRUE(SetupDiOpenDeviceInterfaceW(set, s.path.c_str(), 0, &opened));
    HKEY key = SetupDiOpenDeviceInterfaceRegKey(set, &opened, 0, KEY_READ);
    if (key != reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) {
      DWORD bytes = sizeof s.port;
      RegQueryValueExW(key, u"Port Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&s.port), &bytes);
      RegCloseKey(key);
    }
    HANDLE device_handle = CreateFileW(s.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (device_handle != INVALID_HANDLE_VALUE) {
      char answer[1024];
      std::memset(answer, 'x', sizeof answer);
      DWORD returned = 0;
      if (DeviceIoControl(device_handle, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, answer, sizeof answer, &returned,
                          nullptr)) {
        EXPECT_NE(std::memchr(answer, 0, sizeof answer), nullptr);
        s.id = answer;
      }
      CloseHandle(device_handle);
    }
    seen.push_back(s);
  }
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
  return seen;
}

class UsbPrinterTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    // No printer of this machine's own sysfs takes part.
    velwin::SetMachineSetting("usb.sysfs_root", (root() / "no-sysfs").string());
  }

  // A sysfs tree of the usblp driver: class/usbmisc/lpN -> the interface.
  void AddLinuxPrinter(int n, const std::string& vendor, const std::string& product, const std::string& serial,
                       const std::string& id) {
    const auto sys = root() / "sys";
    const auto device = sys / "devices" / "usb1" / ("1-" + std::to_string(n));
    const auto interface = device / ("1-" + std::to_string(n) + ":1.0");
    std::filesystem::create_directories(interface);
    std::filesystem::create_directories(sys / "class" / "usbmisc" / ("lp" + std::to_string(n)));
    std::ofstream(device / "idVendor") << vendor << "\n";
    std::ofstream(device / "idProduct") << product << "\n";
    if (!serial.empty()) std::ofstream(device / "serial") << serial << "\n";
    std::ofstream(interface / "ieee1284_id", std::ios::binary) << id;
    std::filesystem::create_directory_symlink(interface, sys / "class" / "usbmisc" / ("lp" + std::to_string(n)) / "device");
    velwin::SetMachineSetting("usb.sysfs_root", sys.string());
    velwin::SetMachineSetting("usb.dev_root", (root() / "dev").string());
  }
};

TEST_F(UsbPrinterTest, EmulatedPrintersAnswerAsTheStoreHoldsThem) {
  ASSERT_EQ(velwin::usb::AddEmulatedUsbPrinter(Emulated(u"vid_0550&pid_0001#A1", 1, "MFG:Corvus;MDL:C1;")), 0);
  ASSERT_EQ(velwin::usb::AddEmulatedUsbPrinter(Emulated(u"vid_0550&pid_0002#B2", 12, "MDL:C2;", u"USBPRINT")), 0);
  const auto seen = Enumerate();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, std::u16string(u"\\\\?\\usb#vid_0550&pid_0001#A1") + kSuffix);
  EXPECT_EQ(seen[0].service, u"usbprint");
  EXPECT_EQ(seen[0].port, 1u);
  EXPECT_EQ(seen[0].id, "MFG:Corvus;MDL:C1;");
  EXPECT_EQ(seen[1].service, u"USBPRINT");
  EXPECT_EQ(seen[1].port, 12u);
  EXPECT_EQ(seen[1].id, "MDL:C2;");

  // Replaced by path (any letter case), then removed.
  ASSERT_EQ(velwin::usb::AddEmulatedUsbPrinter(Emulated(u"VID_0550&PID_0001#A1", 3, "MDL:C3;")), 0);
  ASSERT_EQ(velwin::usb::RemoveEmulatedUsbPrinter(seen[1].path), 0);
  const auto after = Enumerate();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].port, 3u);
  EXPECT_EQ(after[0].id, "MDL:C3;");
  EXPECT_EQ(velwin::usb::RemoveEmulatedUsbPrinter(seen[1].path), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST_F(UsbPrinterTest, OnlyWellFormedDevicePathsAreStored) {
  for (const char16_t* bad : {u"usb#vid_1#s#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
                              u"\\\\?\\usb#vid_1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
                              u"\\\\?\\usb##s#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
                              u"\\\\?\\usb#vid_1#s#x#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
                              u"\\\\?\\usb#vid_1\\x#s#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
                              u"\\\\?\\usb#vid_1#s#{00000000-5a12-11d1-ae5b-0000f803a8c2}"}) {
    UsbPrinter p;
    p.path = bad;
    p.service = u"usbprint";
    EXPECT_EQ(velwin::usb::AddEmulatedUsbPrinter(p), static_cast<LONG>(ERROR_INVALID_PARAMETER))
        << velwin::ToUtf8(bad);
  }
  EXPECT_TRUE(Enumerate().empty());
}

TEST_F(UsbPrinterTest, DeviceIdAnswersAreTerminatedWithinTheBuffer) {
  const std::string id = "MFG:Corvus;MDL:C1;CMD:PJL;";
  ASSERT_EQ(velwin::usb::AddEmulatedUsbPrinter(Emulated(u"vid_1#s", 1, id)), 0);
  HANDLE h = CreateFileW((std::u16string(u"\\\\?\\USB#VID_1#S") + kSuffix).c_str(), GENERIC_READ, 0, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  struct Case {
    DWORD size;
    std::string text;
    DWORD returned;
  };
  for (const Case& c : {Case{1024, id, static_cast<DWORD>(id.size() + 1)}, Case{11, id.substr(0, 10), 11},
                        Case{1, "", 1}}) {
    SCOPED_TRACE(c.size);
    std::vector<char> buffer(c.size + 4, 'x');
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(h, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, buffer.data(), c.size, &returned, nullptr));
    EXPECT_EQ(std::string(buffer.data()), c.text);
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(buffer[c.size], 'x');  // nothing past the caller's size
  }
  DWORD returned = 0;
  char byte = 0;
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, &byte, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_FALSE(DeviceIoControl(h, 0x160010, nullptr, 0, &byte, 1, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  CloseHandle(h);

  // A path no printer has.
  EXPECT_EQ(CreateFileW((std::u16string(u"\\\\?\\usb#vid_2#s") + kSuffix).c_str(), GENERIC_READ, 0, nullptr,
                        OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(UsbPrinterTest, LinuxPrintersComeFromSysfs) {
  AddLinuxPrinter(0, "04B8", "0005", "X7Q1234", "MFG:EPSON;MDL:Stylus;");
  AddLinuxPrinter(3, "0550", "01a2", "bad serial/..", std::string(1500, 'A'));
  ASSERT_EQ(velwin::usb::AddEmulatedUsbPrinter(Emulated(u"vid_0550&pid_0001#E", 7, "MDL:E;")), 0);
  const auto seen = Enumerate();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].id, "MDL:E;");  // the store's first
  EXPECT_EQ(seen[1].path, std::u16string(u"\\\\?\\usb#vid_04b8&pid_0005#X7Q1234") + kSuffix);
  EXPECT_EQ(seen[1].service, u"usbprint");
  EXPECT_EQ(seen[1].port, 1u);  // USB001 for lp0
  EXPECT_EQ(seen[1].id, "MFG:EPSON;MDL:Stylus;");
  EXPECT_EQ(seen[2].path, std::u16string(u"\\\\?\\usb#vid_0550&pid_01a2#lp3") + kSuffix);
  EXPECT_EQ(seen[2].port, 4u);
  EXPECT_EQ(seen[2].id, std::string(1023, 'A'));  // the driver's 1024 bytes, cut for the zero

  // Unplugged: gone from the set although the registry remembers it.
  std::filesystem::remove_all(root() / "sys" / "class" / "usbmisc" / "lp0");
  EXPECT_EQ(Enumerate().size(), 2u);
}

TEST(DeviceIdAnswer, IoctlAnswersKeepTheirCountedText) {
  struct Case {
    std::vector<uint8_t> answer;
    std::string text;
  };
  const Case cases[] = {
      {{0x00, 0x08, 'M', 'D', 'L', ':', 'X', ';'}, "MDL:X;"},
      {{0x00, 0x05, 'M', 'D', 'L', ':', 'X', ';'}, "MDL"},        // shorter count
      {{0x01, 0x00, 'M', 'D', 'L'}, "MDL"},                       // count past the answer
      {{0x00, 0x02, 'M'}, ""},                                    // just the count
      {{0x00, 0x01, 'M'}, ""},                                    // count below its own size
      {{0x00}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(velwin::usb::TextOfIoctlAnswer(c.answer), c.text);
}

}  // namespace
