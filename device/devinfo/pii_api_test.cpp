// The printer-information interface as the UI plug-in uses it: loaded by
// name, the sample's model file beside it, device IDs made by an
// independent encoder of the status block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pii_exports.h"
#include "velwin/afx.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/sysroot.h"
#include "velwin/usb_printers.h"
#include "velwin/utf.h"

namespace {

struct PiI {
  HMODULE module = LoadLibraryW(u"veldevinfo.dll");
  decltype(&PiISetXMLDir) set_dir = Bind<decltype(&PiISetXMLDir)>("PiISetXMLDir");
  decltype(&PiIEnumTargetFirst) first = Bind<decltype(&PiIEnumTargetFirst)>("PiIEnumTargetFirst");
  decltype(&PiIEnumTargetNext) next = Bind<decltype(&PiIEnumTargetNext)>("PiIEnumTargetNext");
  decltype(&PiISetTarget) set_target = Bind<decltype(&PiISetTarget)>("PiISetTarget");
  decltype(&PiIGetDataString) data = Bind<decltype(&PiIGetDataString)>("PiIGetDataString");
  decltype(&PiIGetSTSData) sts = Bind<decltype(&PiIGetSTSData)>("PiIGetSTSData");
  decltype(&PiIGetDeviceID) get_id = Bind<decltype(&PiIGetDeviceID)>("PiIGetDeviceID");
  decltype(&PiISetDeviceID) set_id = Bind<decltype(&PiISetDeviceID)>("PiISetDeviceID");
  decltype(&PiIGetPortNumber) port = Bind<decltype(&PiIGetPortNumber)>("PiIGetPortNumber");
  decltype(&PiIRefresh) refresh = Bind<decltype(&PiIRefresh)>("PiIRefresh");

  template <typename Fn>
  Fn Bind(const char* name) {
    return module ? velwin::ProcAs<Fn>(GetProcAddress(module, name)) : nullptr;
  }
  ~PiI() {
    if (module) FreeLibrary(module);
  }
};

std::string Encode(const std::string& mdl, const std::string& values) {
  const std::string command = std::string("python3 ") + VEL_DEVINFO_TESTDATA + "/encode_status.py " +
                              VEL_CORVUS_SAMPLES + "/velyp_corvus.xml '" + mdl + "' " + values;
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

class PiIApiTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_NE(api_.module, nullptr);
    ASSERT_NE(api_.refresh, nullptr);
    api_.set_dir(velwin::WindowsPath(VEL_CORVUS_SAMPLES).c_str());
    // Only the printers a test makes take part.
    velwin::SetMachineSetting("usb.sysfs_root", (root() / "no-sysfs").string());
  }
  int32_t Sts(const char16_t* first, const char16_t* second, int* result = nullptr) {
    int32_t value = -777;
    const int r = api_.sts(first, second, &value);
    if (result) *result = r;
    return value;
  }
  PiI api_;
};

// The library's application object is made when it is loaded, started by
// its attach, and gone when it is unloaded.
TEST(PiIApplication, LivesFromLoadToUnload) {
  const auto before = velwin::afx::LiveApps();
  CWinApp* app = nullptr;
  {
    PiI pii;
    ASSERT_NE(pii.module, nullptr);
    const auto loaded = velwin::afx::LiveApps();
    ASSERT_EQ(loaded.size(), before.size() + 1);
    app = loaded.back();
    EXPECT_EQ(app->m_hInstance, pii.module);
    EXPECT_TRUE(app->m_started);
    int32_t port = 0;
    EXPECT_EQ(pii.port(&port), 0) << "no current target after the start";
  }
  const auto unloaded = velwin::afx::LiveApps();
  EXPECT_EQ(unloaded.size(), before.size());
  EXPECT_EQ(std::find(unloaded.begin(), unloaded.end(), app), unloaded.end());
}

TEST_F(PiIApiTest, StatusValuesFromTheSampleModel) {
  const std::string id = Encode("Corvus C40",
                                "Memory=16 Engine/Ready=1 Option/HDD=1 Option/Duplex=1 Option/PaperSize=201 "
                                "'Tray 1/TrayType=3' 'Tray 1/PaperSize=25' 'Tray 1/MediaType=7' 'Tray 5/TrayType=15' "
                                "'Tray 5/Level=255'");
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(api_.set_id(velwin::ToUtf16(id).c_str()), 1);

  struct Case {
    const char16_t* first;
    const char16_t* second;
    int32_t value;
  };
  const Case cases[] = {
      {u"Memory", u"", 16},          {u"Memory", nullptr, 16},     {u"STS", u"Memory", 16},
      {u"Option", u"HDD", 1},        {u"Option", u"RAM Disk", 0},  {u"Option", u"Duplex", 1},
      {u"Option", u"FAX", 0},        {u"Option", u"PaperSize", 201}, {u"Engine", u"Ready", 1},
      {u"Tray 1", u"TrayType", 3},   {u"Tray 1", u"PaperSize", 25}, {u"Tray 1", u"MediaType", 7},
      {u"Tray 2", u"TrayType", 0},   {u"Tray 5", u"TrayType", 15}, {u"Tray 5", u"Level", 255},
  };
  for (const Case& c : cases) {
    int result = 0;
    EXPECT_EQ(Sts(c.first, c.second, &result), c.value) << velwin::ToUtf8(c.first);
    EXPECT_EQ(result, 1);
  }
  int result = 1;
  EXPECT_EQ(Sts(u"Option", u"hdd", &result), -777);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Sts(u"Tray 6", u"TrayType", &result), -777);
  EXPECT_EQ(result, 0);

  char16_t model[33];
  EXPECT_EQ(api_.data(u"MDL", model, 33), 1);
  EXPECT_EQ(std::u16string(model), u"Corvus C40");
  int32_t port = -1;
  EXPECT_EQ(api_.port(&port), 1);
  EXPECT_EQ(port, 0);
  EXPECT_EQ(api_.refresh(), 0) << "a target made from a text has no device to read";
}

TEST_F(PiIApiTest, BuffersAndTargets) {
  char16_t buffer[260];
  // Nothing selected yet.
  ASSERT_EQ(api_.set_id(nullptr), 0);
  EXPECT_EQ(api_.next(buffer, 260), 0);

  ASSERT_EQ(api_.set_id(u"MFG:Vel;MDL:Abc;"), 1);
  char16_t small[4];
  EXPECT_EQ(api_.data(u"MDL", small, 4), 1);
  EXPECT_EQ(std::u16string(small), u"Abc");
  ASSERT_EQ(api_.set_id(u"MFG:Vel;MDL:Abcd;"), 1);
  small[0] = u'x';
  EXPECT_EQ(api_.data(u"MDL", small, 4), 0);
  EXPECT_EQ(small[0], 0) << "a value that does not fit leaves an empty buffer";
  EXPECT_EQ(api_.data(u"NONE", buffer, 260), 0);
  EXPECT_EQ(api_.get_id(small, 4), 0);
  EXPECT_EQ(api_.get_id(buffer, 260), 1);
  EXPECT_EQ(std::u16string(buffer), u"MFG:Vel;MDL:Abcd;");
  int32_t value = 0;
  EXPECT_EQ(api_.sts(u"Memory", u"", &value), 0) << "no model file for this printer";

  // An unknown model, a lower-case key, and an STS that is not Base64.
  ASSERT_EQ(api_.set_id(u"mdl:Corvus C40;STS:EAAA;"), 1);
  EXPECT_EQ(api_.sts(u"Memory", u"", &value), 0);
  ASSERT_EQ(api_.set_id(u"MDL:Corvus C40;STS:not base64!;"), 1);
  EXPECT_EQ(api_.sts(u"Memory", u"", &value), 0) << "no status bytes: fields outside read as not found";

  // No USB printers on the emulated machine: the hand-made target is gone.
  EXPECT_EQ(api_.first(buffer, 260), 0);
  EXPECT_EQ(api_.get_id(buffer, 260), 0);
  EXPECT_EQ(api_.set_target(u""), 0);
}

TEST_F(PiIApiTest, LaterModelFilesWinAndNamesAccumulate) {
  const auto folder = root() / "c" / "models";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "velyp_a.xml") << "<PiI><MDL><mdl_data>Corvus C40</mdl_data><mdl_data>Other</mdl_data></MDL>"
                                           "<STS><ParseSetting><data><name>Memory</name><offset>1</offset><size>1</size>"
                                           "<unit>8</unit></data></ParseSetting></STS></PiI>";
  std::ofstream(folder / "velyp_broken.xml") << "<PiI><MDL>";
  std::ofstream(folder / "notvelyp.xml") << "<PiI><MDL><mdl_data>Skipped</mdl_data></MDL></PiI>";
  api_.set_dir(u"C:\\models");
  const std::string id = "MDL:Corvus C40;STS:" + std::string("EAgA") + ";";  // bytes 16, 8, 0
  ASSERT_EQ(api_.set_id(velwin::ToUtf16(id).c_str()), 1);
  EXPECT_EQ(Sts(u"Memory", u""), 8) << "the file read last serves the model";
  ASSERT_EQ(api_.set_id(u"MDL:Other;STS:EAgA;"), 1);
  EXPECT_EQ(Sts(u"Memory", u""), 8);
  ASSERT_EQ(api_.set_id(u"MDL:Skipped;STS:EAgA;"), 1);
  int result = 1;
  Sts(u"Memory", u"", &result);
  EXPECT_EQ(result, 0);
}

// Printers attached by USB, as the emulated machine's store and a Linux
// sysfs tree hold them, read through the exports.
std::u16string DevicePath(const std::u16string& middle) {
  return u"\\\\?\\usb#" + middle + u"#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
}

void AddPrinter(const std::u16string& middle, DWORD port, const std::string& id, const char16_t* service = u"usbprint") {
  velwin::usb::UsbPrinter p;
  p.path = DevicePath(middle);
  p.service = service;
  p.port = port;
  p.device_id = id;
  ASSERT_EQ(velwin::usb::AddEmulatedUsbPrinter(p), 0);
}

TEST_F(PiIApiTest, UsbPrintersOnTheirPorts) {
  const std::string c40 = Encode("Corvus C40", "Memory=32 Option/HDD=1 'Tray 1/TrayType=3'");
  ASSERT_FALSE(c40.empty());
  AddPrinter(u"vid_0550&pid_0040#C40A", 1, c40);
  AddPrinter(u"vid_0550&pid_0041#OTHER", 2, "MFG:Vel;MDL:Unknown;CMD:PJL;");
  AddPrinter(u"vid_0550&pid_0042#CASE", 3, "MDL:Corvus C40;", u"UsbPrint");  // not the service's exact name

  char16_t name[260];
  ASSERT_EQ(api_.first(name, 260), 1);
  EXPECT_EQ(std::u16string(name), DevicePath(u"vid_0550&pid_0040#C40A"));
  ASSERT_EQ(api_.next(name, 260), 1);
  EXPECT_EQ(std::u16string(name), DevicePath(u"vid_0550&pid_0041#OTHER"));
  EXPECT_EQ(api_.next(name, 260), 0);

  struct Case {
    std::u16string middle;
    int32_t port;
    const char16_t* mdl;
    int32_t memory;  // -777: no model file, so no status
  };
  for (const Case& c : {Case{u"vid_0550&pid_0040#C40A", 1, u"Corvus C40", 32},
                        Case{u"vid_0550&pid_0041#OTHER", 2, u"Unknown", -777}}) {
    SCOPED_TRACE(velwin::ToUtf8(c.middle));
    ASSERT_EQ(api_.set_target(DevicePath(c.middle).c_str()), 1);
    int32_t port = -1;
    ASSERT_EQ(api_.port(&port), 1);
    EXPECT_EQ(port, c.port);  // the spooler's port USB00<port>
    char16_t mdl[64];
    ASSERT_EQ(api_.data(u"MDL", mdl, 64), 1);
    EXPECT_EQ(std::u16string(mdl), c.mdl);
    EXPECT_EQ(Sts(u"Memory", u""), c.memory);
  }
  EXPECT_EQ(Sts(u"Tray 1", u"TrayType"), -777);  // the unknown model has no groups

  // The printer's status changes: PiIRefresh reads it again from the device.
  ASSERT_EQ(api_.set_target(DevicePath(u"vid_0550&pid_0040#C40A").c_str()), 1);
  EXPECT_EQ(Sts(u"Tray 1", u"TrayType"), 3);
  AddPrinter(u"vid_0550&pid_0040#C40A", 1, Encode("Corvus C40", "Memory=64 'Tray 1/TrayType=4'"));
  EXPECT_EQ(Sts(u"Memory", u""), 32);
  ASSERT_EQ(api_.refresh(), 1);
  EXPECT_EQ(Sts(u"Memory", u""), 64);
  EXPECT_EQ(Sts(u"Tray 1", u"TrayType"), 4);

  // Unplugged: the target stays, but its device cannot be read again.
  ASSERT_EQ(velwin::usb::RemoveEmulatedUsbPrinter(DevicePath(u"vid_0550&pid_0040#C40A")), 0);
  EXPECT_EQ(api_.refresh(), 0);
  EXPECT_EQ(Sts(u"Memory", u""), 64);
  EXPECT_EQ(api_.set_target(DevicePath(u"vid_0550&pid_0040#C40A").c_str()), 0);
}

TEST_F(PiIApiTest, LinuxUsbPrinterThroughSysfs) {
  const auto sys = root() / "sys";
  const auto interface = sys / "devices" / "usb2" / "2-1" / "2-1:1.0";
  std::filesystem::create_directories(interface);
  std::filesystem::create_directories(sys / "class" / "usbmisc" / "lp1");
  std::ofstream(interface.parent_path() / "idVendor") << "0550\n";
  std::ofstream(interface.parent_path() / "idProduct") << "0040\n";
  const std::string id = Encode("Corvus C40", "Memory=8");
  ASSERT_FALSE(id.empty());
  std::ofstream(interface / "ieee1284_id", std::ios::binary) << id;
  std::filesystem::create_directory_symlink(interface, sys / "class" / "usbmisc" / "lp1" / "device");
  velwin::SetMachineSetting("usb.sysfs_root", sys.string());
  velwin::SetMachineSetting("usb.dev_root", (root() / "dev").string());

  char16_t name[260];
  ASSERT_EQ(api_.first(name, 260), 1);
  EXPECT_EQ(std::u16string(name), DevicePath(u"vid_0550&pid_0040#lp1"));
  int32_t port = -1;
  ASSERT_EQ(api_.set_target(name), 1);
  ASSERT_EQ(api_.port(&port), 1);
  EXPECT_EQ(port, 2);
  EXPECT_EQ(Sts(u"Memory", u""), 8);
  char16_t text[1024];
  ASSERT_EQ(api_.get_id(text, 1024), 1);
  EXPECT_EQ(velwin::ToUtf8(text), id);
}

}  // namespace
