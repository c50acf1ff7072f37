// The status program and the local status monitor: the settings written for
// the program, the count of open sheets, and the command lines the started
// stand-in receives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adc/adc_information_control.h"
#include "adc/bidi_exe.h"
#include "description/driver/driver_test_support.h"
#include "description/userreg/current_user_reg.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/testing/table_model_mgr.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/registry.h"
#include "velwin/testing/call_record.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

using V = std::vector<std::string>;
// The embedded quotes and spaces make the name hard to pass on a command line:
// TheProgramGetsThePrinterNameAsOneArgument expects it to arrive whole, quotes included.
constexpr const char16_t* kPrinter = u"Office \"Main\" Printer";
constexpr const char16_t* kDriver = u"VEL Corvus C40";
constexpr const char16_t* kFolder = u"C:\\Program Files\\Vel Bidi\\";
constexpr const char16_t* kSection = u"Printer Bidi";

// The status program with its description folder given.
class Program : public Qvpf::CBidiExe {
 public:
  // Handed to CBidiExe in place of the real lookup. A test can change it before calling Prepare,
  // which fails when it is empty.
  std::u16string folder = kFolder;

 protected:
  std::u16string DescriptionFolder(HANDLE) override { return folder; }
};

// Each test starts with an installed printer and a model that holds every keyword and option the
// programs ask for, so a test only has to take away the one item it examines.
class StatusPrograms : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    record_ = root() / "calls";
    // The .chm file is the source of HelpFileID; a driver installed without one makes
    // StoreMonitorSettings stop at that value.
    Install({u"corvus.dxd", u"velcorvus.chm"});
    model_.globals = {{"*BidiEXE:", "bidi status.exe"},  {"*BidiDAT:", "bidi.dat"},
                      {"*DeviceDLL:", "veldev.dll"},     {"*LEWSMonitorRegKey:", "Software\\Vel\\Monitor\\"},
                      {"*LEWSMonitorRegPrn:", "Printers\\"}, {"*LEWSMonitorRegVal:", "ProgramPath"}};
    model_.options = {{"NetworkAddress", "192.0.2.7"}, {"CommunityName", "pub lic"}};
  }
  void Install(const std::vector<std::u16string>& files, const std::u16string& name = kPrinter,
               const std::u16string& driver = kDriver) {
    // The old handle goes before the new printer is installed and opened. The model has to be
    // pointed at the new handle afterwards, because data_ finds its printer through the model.
    printer_.reset();
    Qvpf::testing::InstallPrinter(name, driver, files);
    printer_ = std::make_unique<Qvpf::testing::PrinterHandle>(name);
    ASSERT_NE(*printer_, nullptr);
    model_.SetPrinter(*printer_);
  }
  Qvpf::BidiSettingsSection Section() { return {*printer_, kSection}; }
  std::map<std::u16string, std::u16string> Values() {
    std::u16string key;
    EXPECT_TRUE(Qvpf::GetPrinterUserKeyPath(*printer_, &key));
    std::map<std::u16string, std::u16string> values;
    Qvpf::CCurrentUserRegAccess(key + u"\\" + kSection).EnumValues(&values);
    return values;
  }
  // 0xFFFFFFFF stands for a value that could not be read, so an absent counter can be told from
  // one that holds 0.
  DWORD Dword(const char16_t* name) {
    DWORD value = 0;
    return Qvpf::ReadPrinterUserDword(*printer_, kSection, name, &value) ? value : 0xFFFFFFFF;
  }
  // With an empty program only the key is created, without a value. Calling it again for the same
  // key opens that key and replaces the value, which the local monitor test uses to swap the
  // program.
  void Register(const std::u16string& key, const std::u16string& program) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS);
    if (!program.empty()) {
      // The byte count includes the terminating NUL, as REG_SZ data requires.
      ASSERT_EQ(RegSetValueExW(handle, u"ProgramPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                               static_cast<DWORD>((program.size() + 1) * sizeof(WCHAR))),
                ERROR_SUCCESS);
    }
    RegCloseKey(handle);
  }
  std::vector<velwin::testing::CallRecord> Calls(size_t count) { return velwin::testing::WaitForCalls(record_, count); }

  std::filesystem::path record_;
  std::unique_ptr<Qvpf::testing::PrinterHandle> printer_;
  Qvpf::testing::TableModelMgr model_;
  // Keeps a pointer to model_, so it must stay declared after it: the model is then constructed
  // first and destroyed last.
  Qvpf::CDataMgr data_{&model_};
};

TEST_F(StatusPrograms, SettingsAreWrittenInOrderUntilOneFails) {
  ASSERT_TRUE(Qvpf::CBidiExe::StoreMonitorSettings(Section(), &data_, 10));
  const std::map<std::u16string, std::u16string> all = {
      {u"DeviceAddress", u"192.0.2.7"}, {u"SNMPCNString", u"pub lic"},
      {u"DataFileName", u"bidi.dat"},   {u"TarvelFileName", u"veldev.dll"},
      {u"HelpFileID", u"velcorvus.chm,11250"}};
  auto values = Values();
  EXPECT_EQ(Dword(u"PollingInterval"), 10u);
  // PollingInterval is a DWORD and has just been checked as one; it is taken out so that the map
  // compares the text values alone.
  values.erase(u"PollingInterval");
  EXPECT_EQ(values, all);

  // Each missing source stops the writing at its own value.
  struct Case {
    const char* missing;
    size_t written;
  };
  // The count is the place of the failing value in the writing order. Without CommunityName, for
  // example, DeviceAddress is already stored when SNMPCNString fails, so one value remains.
  for (const Case& c : {Case{"NetworkAddress", 0}, Case{"CommunityName", 1}, Case{"*BidiDAT:", 2},
                        Case{"*DeviceDLL:", 3}}) {
    SCOPED_TRACE(c.missing);
    std::u16string key;
    ASSERT_TRUE(Qvpf::GetPrinterUserKeyPath(*printer_, &key));
    // Values stored by the successful call or by the previous case would otherwise still be there
    // and be counted.
    Qvpf::CCurrentUserRegAccess(key).DeleteSubKey(kSection);
    const auto options = model_.options;
    const auto globals = model_.globals;
    // The name is in only one of the two maps; erasing it from the other does nothing.
    model_.options.erase(c.missing);
    model_.globals.erase(c.missing);
    EXPECT_FALSE(Qvpf::CBidiExe::StoreMonitorSettings(Section(), &data_, 10));
    EXPECT_EQ(Values().size(), c.written);
    // Put back so that the next case lacks only its own source.
    model_.options = options;
    model_.globals = globals;
  }
}

TEST_F(StatusPrograms, ADriverWithoutHelpFileKeepsTheFirstFourValues) {
  Install({u"corvus.dxd"}, u"Plain Printer", u"VEL Plain");
  EXPECT_FALSE(Qvpf::CBidiExe::StoreMonitorSettings(Section(), &data_, 10));
  const auto values = Values();
  EXPECT_EQ(values.size(), 4u);
  EXPECT_EQ(values.count(u"TarvelFileName"), 1u);
  EXPECT_EQ(values.count(u"HelpFileID"), 0u);
  // The interval is written after HelpFileID, so a failure there leaves it out as well.
  EXPECT_EQ(Dword(u"PollingInterval"), 0xFFFFFFFFu);
}

TEST_F(StatusPrograms, TheCounterCountsOpenSheetsAndNeverGoesBelowZero) {
  Qvpf::BidiSettingsSection section = Section();
  EXPECT_FALSE(section.DecrementReferenceCounter()) << "missing";
  EXPECT_EQ(Dword(u"ReferenceCounter"), 0xFFFFFFFFu) << "nothing written";
  EXPECT_TRUE(section.IncrementReferenceCounter());
  EXPECT_TRUE(section.IncrementReferenceCounter());
  EXPECT_EQ(Dword(u"ReferenceCounter"), 2u);
  EXPECT_TRUE(section.DecrementReferenceCounter());
  EXPECT_TRUE(section.DecrementReferenceCounter());
  EXPECT_EQ(Dword(u"ReferenceCounter"), 0u);
  // A refused decrement must leave 0 in place: wrapping round would store 0xFFFFFFFF and count
  // sheets that are not open.
  EXPECT_FALSE(section.DecrementReferenceCounter()) << "at zero";
  EXPECT_EQ(Dword(u"ReferenceCounter"), 0u);
}

TEST_F(StatusPrograms, TheProgramGetsThePrinterNameAsOneArgument) {
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(std::u16string(kFolder) + u"bidi status.exe", record_));
  Program program;
  ASSERT_TRUE(program.Prepare(&data_));
  EXPECT_EQ(program.ProgramPath(), std::u16string(kFolder) + u"bidi status.exe");
  ASSERT_TRUE(program.Run(false));
  // Waits until the first start has been recorded. The two runs are separate processes, and
  // without the wait their records could come in either order.
  Calls(1);
  ASSERT_TRUE(program.Run(true));
  const auto calls = Calls(2);
  ASSERT_EQ(calls.size(), 2u);
  const std::string path = velwin::ToUtf8(program.ProgramPath());
  const std::string name = velwin::ToUtf8(kPrinter);
  EXPECT_EQ(calls[0].args, (V{path, name}));
  // The flag given to Run shows up only as a trailing -u after the printer name.
  EXPECT_EQ(calls[1].args, (V{path, name, "-u"}));
}

// Each step uses a fresh Program, so nothing prepared in one step can carry over into the next.
TEST_F(StatusPrograms, WhatPrepareNeedsAndWhatRunRefuses) {
  {
    Program program;
    model_.globals.erase("*BidiEXE:");
    EXPECT_FALSE(program.Prepare(&data_)) << "no keyword";
    EXPECT_TRUE(program.Run(true)) << "nothing prepared starts nothing";
  }
  {
    Program program;
    program.folder.clear();
    // The keyword is back, which leaves the empty folder as the only reason for Prepare to fail.
    model_.globals["*BidiEXE:"] = "bidi.exe";
    EXPECT_FALSE(program.Prepare(&data_)) << "no description";
  }
  // Parent folder, subfolder, drive prefix and absolute path: Prepare must refuse anything but a
  // bare file name.
  for (const char* elsewhere : {"..\\bidi.exe", "tools\\bidi.exe", "C:bidi.exe", "/usr/bin/bidi"}) {
    Program program;
    model_.globals["*BidiEXE:"] = elsewhere;
    EXPECT_FALSE(program.Prepare(&data_)) << elsewhere << ": not a program of the description's folder";
  }
  model_.globals["*BidiEXE:"] = "bidi.exe";
  {
    Program program;
    // Prepare succeeds although no such file exists; a missing program is noticed only when Run
    // tries to start it.
    ASSERT_TRUE(program.Prepare(&data_));
    EXPECT_FALSE(program.Run(false)) << "the program is not installed";
  }
  Program program;
  model_.SetPrinter(nullptr);
  EXPECT_FALSE(program.Prepare(&data_)) << "no printer";
  // None of the steps above may have started a program, so the record is still empty.
  EXPECT_TRUE(velwin::testing::WaitForCalls(record_, 0).empty());
}

TEST_F(StatusPrograms, TheLocalMonitorIsFoundThroughTheMachinesRegistry) {
  const std::u16string monitor = u"C:\\Program Files\\Vel Monitor\\lews.exe";
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(monitor, record_));
  Qvpf::CADCInfomationControl control(&data_);
  EXPECT_FALSE(control.LaunchLocalStatusMonitor()) << "not registered";
  // The key is made of the *LEWSMonitorRegKey: text, the *LEWSMonitorRegPrn: text and the driver
  // name, joined in that order.
  Register(u"Software\\Vel\\Monitor\\Printers\\" + std::u16string(kDriver), u"");
  EXPECT_FALSE(control.LaunchLocalStatusMonitor()) << "registered for the driver, no program value";
  // The program path is read from the base key, not from the driver's key. The launch works now
  // because the driver key from the previous step is still there.
  Register(u"Software\\Vel\\Monitor\\", monitor);
  ASSERT_TRUE(control.LaunchLocalStatusMonitor());
  const auto calls = Calls(1);
  ASSERT_EQ(calls.size(), 1u);
  // The /L: prefix and the printer name form one argument, with the quotes in the name preserved.
  EXPECT_EQ(calls[0].args, (V{velwin::ToUtf8(monitor), "/L:" + velwin::ToUtf8(kPrinter)}));

  // Each keyword is needed for the launch, even with a valid registration in place; the saved map
  // is restored so that only one is missing at a time.
  for (const char* keyword : {"*LEWSMonitorRegKey:", "*LEWSMonitorRegPrn:", "*LEWSMonitorRegVal:"}) {
    SCOPED_TRACE(keyword);
    const auto globals = model_.globals;
    model_.globals.erase(keyword);
    EXPECT_FALSE(Qvpf::CADCInfomationControl(&data_).LaunchLocalStatusMonitor());
    model_.globals = globals;
  }
  Register(u"Software\\Vel\\Monitor\\", u"C:\\Program Files\\Vel Monitor\\gone.exe");
  EXPECT_FALSE(control.LaunchLocalStatusMonitor()) << "the program cannot start";
  // Still the one call from the successful launch: the missing keywords and the absent program
  // started nothing.
  EXPECT_EQ(Calls(1).size(), 1u);
}

// The printer-status button asks for the monitor on a local port only.
TEST_F(StatusPrograms, OnlyParallelAndUsbPortsAreLocal) {
  model_.options["pfsst_DevicePF"] = "Selvor";
  model_.globals["*CapSupport_LOCAL_ADC:"] = "True";
  struct Case {
    const char16_t* port;
    bool supported, local;
  };
  // The last case repeats a USB port with the capability off, which shows that the port name alone
  // does not make it local.
  for (const Case& c : {Case{u"LPT1:", true, true}, Case{u"USB001", true, true}, Case{u"FILE:", true, false},
                        Case{u"IP_192.0.2.7", true, false}, Case{u"USB001", false, false}}) {
    SCOPED_TRACE(velwin::ToUtf8(c.port) + (c.supported ? "" : " unsupported"));
    // Printer names must be unique, and USB001 appears twice; the suffix keeps the second
    // AddPrinterW from failing on an existing name.
    std::u16string name = u"On " + std::u16string(c.port) + (c.supported ? u"" : u" x");
    PRINTER_INFO_2W info{};
    info.pPrinterName = name.data();
    info.pDriverName = const_cast<LPWSTR>(kDriver);
    info.pPortName = const_cast<LPWSTR>(c.port);
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr) << GetLastError();
    model_.globals["*CapSupport_LOCAL_ADC:"] = c.supported ? "True" : "False";
    // IsLocalPort reaches the port through the model's printer, so the handle is set before the
    // call and closed only after it.
    model_.SetPrinter(printer);
    EXPECT_EQ(Qvpf::CADCInfomationControl(&data_).IsLocalPort(), c.local);
    ClosePrinter(printer);
  }
}

}  // namespace
