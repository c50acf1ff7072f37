// The handler over a description: the default string libraries of the
// description, and the sample model installed as a printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/driver/driver_files.h"
#include "description/driver/driver_test_support.h"
#include "description/preconfig/pre_config_info.h"
#include "description/resource/resource_handler.h"
#include "velwin/files.h"
#include "velwin/paths.h"
#include "velwin/utf.h"
#include "velwin/resource.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using velwin::testing::WindowsBinFolder;

class ResourceDescriptionTest : public velwin::testing::SysRootTest {
 protected:
  std::unique_ptr<CDeviceDescription_PlugIn_bin> Describe(const std::vector<std::u16string>& files) {
    CDxdTree tree(files.front().c_str());
    for (size_t i = 1; i < files.size(); ++i) tree.AddFile(files[i].c_str());
    return std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(tree));
  }
  std::u16string Write(const std::u16string& path, const std::string& text) {
    const auto host = velwin::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << text;
    return path;
  }
};

// One test: the default lists are read once per process.
TEST_F(ResourceDescriptionTest, DefaultListsOfTheDescriptionAndTheSampleModel) {
  // Without "*DefaultStringDLL:" there is no default list, every time.
  auto bare = Describe({Write(u"C:\\m\\bare.dxd", "*Feature: RESDLL\n{\n*Option: StringRes\n{\n*Name: x.dll\n}\n}\n")});
  CResourceHandler handler(WindowsBinFolder());
  std::u16string text;
  EXPECT_FALSE(handler.GetString(bare.get(), 2102, &text));
  EXPECT_FALSE(handler.GetString(bare.get(), 2102, &text));
  std::u16string list;
  CDXDAccess bare_access(bare.get());
  EXPECT_FALSE(FindDefaultResourceDlls(&bare_access, "String", &list));
  EXPECT_FALSE(FindDefaultResourceDlls(&bare_access, "Other", &list));

  // The sample model installed as a printer, with its libraries in the
  // driver's folder and its pre-configuration merged last.
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  for (const char16_t* file : {u"corvus.dxd", u"corvus.dxdt", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc", u"corvus.cfg"})
    testing::StageHostFile(file, samples / velwin::ToUtf8(file));
  for (const char16_t* file : {u"libvelcorvusstr.so", u"libvelcorvuslay.so"})
    testing::StageHostFile(file, velwin::testing::BinDir() / velwin::ToUtf8(file));
  testing::InstallPrinter(u"Corvus", u"VEL Corvus C40",
                          {u"corvus.dxdt", u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc", u"corvus.cfg", u"libvelcorvusstr.so",
                           u"libvelcorvuslay.so"});
  testing::PrinterHandle printer(u"Corvus");
  CDxdFileInfo files(printer);
  ASSERT_EQ(files.GetFileCount(), 2u);
  std::vector<std::u16string> paths = {files.GetFile(0), files.GetFile(1)};
  CPreConfigInfo preconfig(printer, nullptr);
  std::u16string generated;
  ASSERT_TRUE(preconfig.WriteDxdFile(&generated));
  paths.push_back(generated);
  auto sample = Describe(paths);
  DeleteFileW(generated.c_str());
  // The pre-configured default and the enforced rule are part of it now.
  DxdNodeRef feature, rule;
  const char* value = nullptr;
  ASSERT_EQ(sample->FindNode(nullptr, &feature, "*Feature:", "HardDisk"), S_OK);
  ASSERT_EQ(sample->GetNthValue(&feature, &value, nullptr, "*DefaultOption:", 0), S_OK);
  EXPECT_STREQ(value, "True");
  EXPECT_EQ(sample->FindNode(nullptr, &rule, "*ForcedConstraintsArray:", "PreConfig_DuplexOption_enforced_True"), S_OK);

  CResourceHandler from_sample(files.GetFolder());
  ASSERT_TRUE(from_sample.GetString(sample.get(), 2102, &text));
  EXPECT_EQ(text, u"Long Edge");
  ASSERT_TRUE(from_sample.GetString(sample.get(), 20836, &text));
  EXPECT_EQ(text, u"VEL Corvus Settings");
  EXPECT_FALSE(from_sample.GetString(sample.get(), 9, &text));
  ASSERT_TRUE(GetResourceDllList(sample.get(), "String", &list));
  EXPECT_EQ(list, u"velcorvusstr.dll");
  CDXDAccess sample_access(sample.get());
  ASSERT_TRUE(FindDefaultResourceDlls(&sample_access, "Layout", &list));
  EXPECT_EQ(list, u"velcorvuslay.dll");
  EXPECT_NE(from_sample.FindModule(list, 312, RT_BITMAP, 0), nullptr);

  // Once read, the lists stay for the process, whatever description asks.
  EXPECT_TRUE(FindDefaultResourceDlls(&bare_access, "String", &list));
  EXPECT_EQ(list, u"velcorvusstr.dll");
}

}  // namespace
}  // namespace Qvpf
