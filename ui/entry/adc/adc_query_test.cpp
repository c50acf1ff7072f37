// The device query's front end over the installed sample, with a device
// that answers from a script: which attributes reach the library, what is
// read back in each mode, what is written and what a lock stops.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "adc/adc_back_ends.h"
#include "adc/adc_information_control.h"
#include "model/testing/sample_model.h"
#include "velwin/msgbox.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"
#include "velwin/usb_printers.h"

namespace {

using Qvpf::CADCInfomationControl;
using Qvpf::ADCInputTrayInfo;
using Qvpf::ADCInputTrayInfoEx;

// A device that answers from lists and records what it was told.
class ScriptedDevice : public Qvpf::CADCInterface {
 public:
  int SetDllPath(const char* path) override {
    calls.push_back(std::string("path ") + path);
    return pathUsable;
  }
  void* OpenDevice(const char*, const char*) override { return opens ? this : nullptr; }
  uint32_t CloseDevice(void*) override {
    ++closes;
    return 0;
  }
  uint32_t SelectDevice(void*, HWND, const char* port, const char*, const char*) override {
    calls.push_back(std::string("select ") + port);
    return selectResult;
  }
  uint32_t SetAttribute(void*, const char* name, const void* value) override {
    std::string text = name;
    if (text == "_QVZADC_EWSTryAddress" || text == "_QVZADC_CommunityName")
      text += "=" + std::string(static_cast<const char*>(value));
    else if (text == "_QVZADC_Mode")
      text += "=" + std::to_string(*static_cast<const int16_t*>(value));
    else if (text == "_QVZADC_LangId")
      text += "=" + std::to_string(*static_cast<const uint16_t*>(value));
    calls.push_back(text);
    return 0;
  }
  uint32_t GetValueBoolean(void*, const char* name, uint16_t, int16_t* out) override {
    auto it = booleans.find(name);
    if (it == booleans.end()) return 1;
    *out = it->second;
    return 0;
  }
  uint32_t GetValueInteger(void*, const char* name, uint16_t, int32_t* out) override {
    auto it = integers.find(name);
    if (it == integers.end()) return 1;
    *out = it->second;
    return 0;
  }
  uint32_t GetValueUInteger(void*, const char*, uint16_t, uint32_t*) override { return 1; }
  uint32_t GetValueString(void*, const char* name, uint16_t, char* text, uint32_t capacity) override {
    auto it = strings.find(name);
    if (it == strings.end()) return 1;
    std::strncpy(text, it->second.c_str(), capacity - 1);
    text[capacity - 1] = '\0';
    return 0;
  }
  uint32_t GetNumberOfInputTrayInfo(void*, int32_t*) override { return 1; }
  uint32_t GetNumberOfInputTrayInfoEx(void*, int32_t*) override { return 1; }
  uint32_t GetInputTrayInfo(void*, uint16_t, ADCInputTrayInfo*) override { return 1; }
  uint32_t GetInputTrayInfoEx(void*, uint16_t, ADCInputTrayInfoEx*) override { return 1; }

  int pathUsable = 1;
  bool opens = true;
  uint32_t selectResult = 0;
  int closes = 0;
  std::vector<std::string> calls;
  std::map<std::string, int16_t> booleans{{"HardDisk", 1}};
  std::map<std::string, int32_t> integers{{"DiffusionValueOfInitialLightK", -1}, {"DiffusionValueOfInitialDarkM", 7}};
  std::map<std::string, std::string> strings{{"_QVZADC_NetworkAddress", "192.0.2.7"},
                                             {"_QVZADC_CommunityName", "printers"}};
};

// The query with the scripted device as the back end it makes.
class ScriptedQuery : public CADCInfomationControl {
 public:
  ScriptedQuery(Qvpf::IDataMgr* data, ScriptedDevice* device, bool report = true)
      : CADCInfomationControl(nullptr, data, 0, report), device_(device) {}

 protected:
  std::unique_ptr<Qvpf::CADCInterface> MakeBackEnd(bool) override {
    return std::unique_ptr<Qvpf::CADCInterface>(new Forward(device_));
  }

 private:
  // Hands every call to the test's device, which outlives the query.
  struct Forward : Qvpf::CADCInterface {
    explicit Forward(ScriptedDevice* d) : d(d) {}
    int SetDllPath(const char* p) override { return d->SetDllPath(p); }
    void* OpenDevice(const char* a, const char* q) override { return d->OpenDevice(a, q); }
    uint32_t CloseDevice(void* v) override { return d->CloseDevice(v); }
    uint32_t SelectDevice(void* v, HWND w, const char* p, const char* r, const char* o) override {
      return d->SelectDevice(v, w, p, r, o);
    }
    uint32_t SetAttribute(void* v, const char* n, const void* x) override { return d->SetAttribute(v, n, x); }
    uint32_t GetValueBoolean(void* v, const char* n, uint16_t i, int16_t* o) override {
      return d->GetValueBoolean(v, n, i, o);
    }
    uint32_t GetValueInteger(void* v, const char* n, uint16_t i, int32_t* o) override {
      return d->GetValueInteger(v, n, i, o);
    }
    uint32_t GetValueUInteger(void* v, const char* n, uint16_t i, uint32_t* o) override {
      return d->GetValueUInteger(v, n, i, o);
    }
    uint32_t GetValueString(void* v, const char* n, uint16_t i, char* t, uint32_t c) override {
      return d->GetValueString(v, n, i, t, c);
    }
    uint32_t GetNumberOfInputTrayInfo(void* v, int32_t* c) override { return d->GetNumberOfInputTrayInfo(v, c); }
    uint32_t GetNumberOfInputTrayInfoEx(void* v, int32_t* c) override { return d->GetNumberOfInputTrayInfoEx(v, c); }
    uint32_t GetInputTrayInfo(void* v, uint16_t i, ADCInputTrayInfo* o) override {
      return d->GetInputTrayInfo(v, i, o);
    }
    uint32_t GetInputTrayInfoEx(void* v, uint16_t i, ADCInputTrayInfoEx* o) override {
      return d->GetInputTrayInfoEx(v, i, o);
    }
    ScriptedDevice* d;
  };
  ScriptedDevice* device_;
};

class AdcQueryTest : public Qvpf::testing::SampleModelTest {
 protected:
  std::string Option(const char* feature) {
    std::string option;
    return data_->GetOption(feature, &option) == S_OK ? option : "<none>";
  }
  bool Wrote(const CADCInfomationControl& query, const std::string& feature, const std::string& option) {
    for (const auto& value : query.Written())
      if (value.feature == feature && value.option == option) return true;
    return false;
  }
  ScriptedDevice device_;
};

TEST_F(AdcQueryTest, EachModeReadsBackAndAppliesWhatItShould) {
  struct Case {
    int16_t mode;
    const char* given;        // the caller's address text
    uint32_t selectResult;
    uint32_t result;
    const char* addressOut;   // the caller's text afterwards
    const char* featureAfter; // "NetworkAddress" afterwards
    bool applied;
  };
  const Case cases[] = {
      // Silent with an address: nothing is read back; the caller gets the
      // printer's address as it stood.
      {3, "10.1.1.1", 0, 0, "10.0.0.5", "10.0.0.5", true},
      // Silent without one: the device's address comes back.
      {3, "", 0, 0, "192.0.2.7", "10.0.0.5", true},
      // Address only: 8 is no answer here, and nothing is applied ever.
      {2, "", 8, 8, "", "10.0.0.5", false},
      {2, "", 0, 0, "192.0.2.7", "10.0.0.5", false},
      // Interactive: a failed selection clears the printer's address; 8 reads
      // the address back but applies nothing.
      {1, "", 1, 1, "", "", false},
      {1, "", 8, 8, "192.0.2.7", "192.0.2.7", false},
      {1, "", 0, 0, "192.0.2.7", "192.0.2.7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " select " + std::to_string(c.selectResult));
    ASSERT_EQ(data_->SetOption("NetworkAddress", "10.0.0.5"), S_OK);
    device_ = ScriptedDevice{};
    device_.selectResult = c.selectResult;
    ScriptedQuery query(data_.get(), &device_);
    std::string address = c.given;
    EXPECT_EQ(query.Execute(c.mode, &address), c.result);
    EXPECT_EQ(address, c.addressOut);
    EXPECT_EQ(Option("NetworkAddress"), c.featureAfter);
    EXPECT_EQ(Wrote(query, "HardDisk", "True"), c.applied);
    // The device is closed once, whatever happened.
    EXPECT_EQ(device_.closes, 1);
  }
}

TEST_F(AdcQueryTest, TheLibraryIsToldModeAddressAndCommunityBeforeTheSelection) {
  ASSERT_EQ(data_->SetOption("NetworkAddress", "10.0.0.5"), S_OK);
  ASSERT_EQ(data_->SetOption("CommunityName", "office"), S_OK);
  ScriptedQuery query(data_.get(), &device_);
  std::string address;
  ASSERT_EQ(query.Execute(CADCInfomationControl::kModeSilent, &address), 0u);
  ASSERT_FALSE(device_.calls.empty());
  EXPECT_EQ(device_.calls.front().rfind("path C:\\", 0), 0u) << device_.calls.front();
  EXPECT_NE(device_.calls.front().find("\\veladc.dll"), std::string::npos) << device_.calls.front();
  const std::vector<std::string> rest(device_.calls.begin() + 1, device_.calls.end());
  // The sample's texts are in language 1033; no connect type, not Selvor:
  // those two are not sent.
  EXPECT_EQ(rest, (std::vector<std::string>{"_QVZADC_LangId=1033", "_QVZADC_Mode=3", "_QVZADC_EWSTryAddress=10.0.0.5",
                                            "_QVZADC_CommunityName=office", "select FILE:"}));
}

// The sample's string library has its texts in the configuration library's
// languages: the language sent is the one of the texts the user's UI
// language finds, English where the library has no texts of that language.
TEST_F(AdcQueryTest, TheLanguageSentIsTheUsersWhereTheTextsHaveIt) {
  const struct {
    const char* ui;
    const char* sent;
  } cases[] = {{"0x0407", "_QVZADC_LangId=1031"}, {"ja-JP", "_QVZADC_LangId=1041"},
               {"0x0c0a", "_QVZADC_LangId=3082"}, {"0x0413", "_QVZADC_LangId=1033"},
               {"0x0809", "_QVZADC_LangId=1033"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ui);
    ASSERT_TRUE(velwin::SetMachineSetting("locale.uilanguage", c.ui));
    device_ = ScriptedDevice{};
    ScriptedQuery query(data_.get(), &device_);
    std::string address;
    ASSERT_EQ(query.Execute(CADCInfomationControl::kModeSilent, &address), 0u);
    ASSERT_GE(device_.calls.size(), 2u);
    EXPECT_EQ(device_.calls[1], c.sent);
  }
}

TEST_F(AdcQueryTest, DiffusionValuesAndTheLockCheck) {
  {
    ScriptedQuery query(data_.get(), &device_);
    std::string address;
    ASSERT_EQ(query.Execute(CADCInfomationControl::kModeSilent, &address), 0u);
    EXPECT_TRUE(Wrote(query, "Config_DiffusionValue_BlackLow", "0")) << "-1 is written as 0";
    EXPECT_TRUE(Wrote(query, "Config_DiffusionValue_MagentaHigh", "7"));
    EXPECT_EQ(Option("HardDisk"), "True");
  }
  // An administrator fixed the hard disk at "not installed": the device's
  // answer stops the whole update with message 116.
  Build(true, "*Feature: HardDisk\n{\n    *CustomizeFlag: NotChange\n    *CustomizedDefault: False\n}\n");
  ASSERT_EQ(data_->SetOption("HardDisk", "False"), S_OK);
  velwin::msgbox::ClearRecords();
  device_ = ScriptedDevice{};
  ScriptedQuery query(data_.get(), &device_);
  std::string address;
  EXPECT_EQ(query.Execute(CADCInfomationControl::kModeSilent, &address), 1u);
  EXPECT_TRUE(query.Written().empty());
  EXPECT_EQ(Option("HardDisk"), "False");
  const auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Device Settings");
}

TEST_F(AdcQueryTest, ReportAndCapabilityFlags) {
  ScriptedQuery query(data_.get(), &device_);
  std::string address;
  query.ExecuteAndReport(&address);
  EXPECT_EQ(address, "192.0.2.7");
  EXPECT_EQ(Option("CommunityName"), "printers") << "read back interactively";
  for (const char* flag : {"CapsOtherChanged", "CapsPapersChanged", "CapsInputBinsChanged", "CapsExtentChanged"})
    EXPECT_EQ(Option(flag), "On") << flag;
  std::u16string report;
  ASSERT_EQ(data_->GetOptionW("ADCResult", &report), S_OK);
  EXPECT_EQ(report, u"The printer's information was read.");

  Build(false);
  device_ = ScriptedDevice{};
  device_.selectResult = 8;
  ScriptedQuery second(data_.get(), &device_);
  second.ExecuteAndReport(&address);
  EXPECT_EQ(Option("CapsPapersChanged"), "Off") << "8 is no full success";
  ASSERT_EQ(data_->GetOptionW("ADCResult", &report), S_OK);
  EXPECT_EQ(report, u"The printer's information could not be read.");
}

TEST_F(AdcQueryTest, QueryDeviceAndUpdatePutsTheCallersValuesBack) {
  ASSERT_EQ(data_->SetOption("NetworkAddress", "10.0.0.5"), S_OK);
  ASSERT_EQ(data_->SetOption("CommunityName", "office"), S_OK);
  device_.selectResult = 1;
  {
    ScriptedQuery query(data_.get(), &device_);
    EXPECT_EQ(query.QueryDeviceAndUpdate("10.9.9.9", "guest"), 1u);
  }
  EXPECT_NE(std::find(device_.calls.begin(), device_.calls.end(), "_QVZADC_EWSTryAddress=10.9.9.9"),
            device_.calls.end());
  EXPECT_NE(std::find(device_.calls.begin(), device_.calls.end(), "_QVZADC_CommunityName=guest"), device_.calls.end());
  EXPECT_EQ(Option("NetworkAddress"), "10.0.0.5") << "a failed query keeps the printer's address";
  EXPECT_EQ(Option("CommunityName"), "office");

  device_ = ScriptedDevice{};
  ScriptedQuery query(data_.get(), &device_);
  EXPECT_EQ(query.QueryDeviceAndUpdate("10.9.9.9", "guest"), 0u);
  EXPECT_EQ(Option("NetworkAddress"), "10.9.9.9");
  EXPECT_EQ(Option("CommunityName"), "office");
  EXPECT_EQ(Option("CapsExtentChanged"), "On");
}

TEST_F(AdcQueryTest, NoLibraryOrNoDeviceFailsWithoutWriting) {
  device_.pathUsable = 0;
  ASSERT_EQ(data_->SetOption("NetworkAddress", "10.0.0.5"), S_OK);
  {
    ScriptedQuery query(data_.get(), &device_);
    std::string address;
    EXPECT_EQ(query.Execute(CADCInfomationControl::kModeInteractive, &address), 1u);
    EXPECT_TRUE(query.Written().empty());
  }
  device_ = ScriptedDevice{};
  device_.opens = false;
  ScriptedQuery query(data_.get(), &device_);
  std::string address = "kept";
  EXPECT_EQ(query.Execute(CADCInfomationControl::kModeAddressOnly, &address), 1u);
  EXPECT_EQ(address, "kept");
  EXPECT_EQ(device_.closes, 0) << "nothing was opened";
}

TEST(AdcLibraryPath, TheFirstPathStaysForTheProcess) {
  EXPECT_EQ(Qvpf::SetAdcDllPath(nullptr), 0);
  EXPECT_EQ(Qvpf::SetAdcDllPath("C:\\drivers\\veladc.dll"), 1);
  EXPECT_EQ(Qvpf::SetAdcDllPath("C:\\drivers\\veladc.dll"), 1);
  EXPECT_EQ(Qvpf::SetAdcDllPath("C:\\DRIVERS\\veladc.dll"), 0) << "compared byte for byte";
  EXPECT_EQ(Qvpf::SetAdcDllPath("C:\\other\\veladc.dll"), 0);
}

}  // namespace

namespace {

// The local back end over the printer-information library, installed as a
// model installs it, and a USB printer of the machine.
TEST_F(AdcQueryTest, LocalBackEndFindsThePrinterOnItsUsbPort) {
  for (const char* name : {"libveldevinfo.so", "libvelsnmp.so"}) {
    const auto to = velwin::HostPath(u"C:\\adc\\" + velwin::ToUtf16(name));
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(velwin::testing::BinDir() / name, to);
  }
  velwin::usb::UsbPrinter usb;
  usb.path = u"\\\\?\\usb#vid_0550&pid_0040#C40A#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
  usb.service = u"usbprint";
  usb.port = 1;
  usb.device_id = "MFG:Vel;MDL:Corvus C40;CMD:PJL;";
  ASSERT_EQ(velwin::usb::AddEmulatedUsbPrinter(usb), 0);

  Qvpf::CADCIFLocal local(data_.get(), *printer_);
  EXPECT_EQ(local.SelectDevice(nullptr, nullptr, "USB001", "VEL Corvus C40", ""), 1u) << "no library yet";
  EXPECT_EQ(local.SetDllPath("C:\\adc\\velsnmp.dll"), 0) << "a library without the seven functions";
  ASSERT_EQ(local.SetDllPath("C:\\adc\\veldevinfo.dll"), 1);
  EXPECT_EQ(local.SelectDevice(nullptr, nullptr, "USB001", "VEL Corvus C40", ""), 0u);
  EXPECT_EQ(local.SelectDevice(nullptr, nullptr, "USB002", "VEL Corvus C40", ""), 1u) << "another port";
  EXPECT_EQ(local.SelectDevice(nullptr, nullptr, "USB001", "VEL Lyra", ""), 1u) << "another model";
  EXPECT_EQ(local.SelectDevice(nullptr, nullptr, "U1", "VEL Corvus C40", ""), 1u) << "no port number";

  // Without a status block only the bypass tray is known.
  int32_t count = 0;
  ASSERT_EQ(local.GetNumberOfInputTrayInfo(nullptr, &count), 0u);
  EXPECT_EQ(count, 1);
  ADCInputTrayInfo tray{};
  tray.type = 99;
  ASSERT_EQ(local.GetInputTrayInfo(nullptr, 0, &tray), 0u);
  EXPECT_EQ(tray.type, 5);
  tray.type = 99;
  EXPECT_EQ(local.GetInputTrayInfo(nullptr, 1, &tray), 1u);
  EXPECT_EQ(tray.type, 99) << "a tray past the count is not touched";
  ADCInputTrayInfoEx extended{};
  EXPECT_EQ(local.GetInputTrayInfoEx(nullptr, 0, &extended), 1u);
  int16_t flag = 0;
  EXPECT_EQ(local.GetValueBoolean(nullptr, "HardDisk", 0, &flag), 1u) << "no status block";
  EXPECT_EQ(local.GetValueBoolean(nullptr, "Scanner", 0, &flag), 1u) << "not a local value";

  EXPECT_EQ(local.CloseDevice(nullptr), 0u);
  EXPECT_EQ(local.SelectDevice(nullptr, nullptr, "USB001", "VEL Corvus C40", ""), 1u) << "the library is freed";
}

}  // namespace
