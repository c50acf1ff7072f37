// The handler over a description: the default string libraries of the
// description, and the sample model's own libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/resource/resource_handler.h"
#include "velwin/paths.h"
#include "velwin/resource.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

std::u16string BinFolder() { return velwin::WindowsPath(velwin::testing::BinDir()) + u"\\"; }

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
  CResourceHandler handler(BinFolder());
  std::u16string text;
  EXPECT_FALSE(handler.GetString(bare.get(), 2102, &text));
  EXPECT_FALSE(handler.GetString(bare.get(), 2102, &text));
  std::u16string list;
  EXPECT_FALSE(FindDefaultResourceDlls(bare.get(), "String", &list));
  EXPECT_FALSE(FindDefaultResourceDlls(bare.get(), "Other", &list));

  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  auto sample = Describe({velwin::WindowsPath(samples / "corvus.dxd"), velwin::WindowsPath(samples / "corvus.dxdt")});
  CResourceHandler from_sample(BinFolder());
  ASSERT_TRUE(from_sample.GetString(sample.get(), 2102, &text));
  EXPECT_EQ(text, u"Long Edge");
  ASSERT_TRUE(from_sample.GetString(sample.get(), 20836, &text));
  EXPECT_EQ(text, u"VEL Corvus Settings");
  EXPECT_FALSE(from_sample.GetString(sample.get(), 9, &text));
  ASSERT_TRUE(GetResourceDllList(sample.get(), "String", &list));
  EXPECT_EQ(list, u"velcorvusstr.dll");
  ASSERT_TRUE(FindDefaultResourceDlls(sample.get(), "Layout", &list));
  EXPECT_EQ(list, u"velcorvuslay.dll");
  EXPECT_NE(from_sample.FindModule(list, 312, RT_BITMAP, 0), nullptr);

  // Once read, the lists stay for the process, whatever description asks.
  EXPECT_TRUE(FindDefaultResourceDlls(bare.get(), "String", &list));
  EXPECT_EQ(list, u"velcorvusstr.dll");
}

}  // namespace
}  // namespace Qvpf
