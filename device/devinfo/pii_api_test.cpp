// The printer-information interface as the UI plug-in uses it: loaded by
// name, the sample's model file beside it, device IDs made by an
// independent encoder of the status block.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pii_exports.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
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
  }
  int32_t Sts(const char16_t* first, const char16_t* second, int* result = nullptr) {
    int32_t value = -777;
    const int r = api_.sts(first, second, &value);
    if (result) *result = r;
    return value;
  }
  PiI api_;
};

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

}  // namespace
