#include <gtest/gtest.h>

#include <fstream>

#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

using Paths = velwin::testing::SysRootTest;

TEST_F(Paths, MapsDrivesAndMatchesExistingNamesWithoutCase) {
  std::filesystem::create_directories(root() / "c/Windows/System32");
  std::ofstream(root() / "c/Windows/System32/Foo.Txt") << "x";

  EXPECT_EQ(velwin::HostPath(u"C:\\WINDOWS\\system32\\foo.txt"), root() / "c/Windows/System32/Foo.Txt");
  EXPECT_EQ(velwin::HostPath(u"c:/windows/New Folder/a.b"), root() / "c/Windows/New Folder/a.b");
  EXPECT_EQ(velwin::HostPath(u"\\\\?\\C:\\Windows"), root() / "c/Windows");
  EXPECT_EQ(velwin::HostPath(u"\\Windows\\..\\x"), root() / "c/x");
  EXPECT_EQ(velwin::HostPath(u"Z:\\usr\\lib"), std::filesystem::path("/usr/lib"));
  EXPECT_EQ(velwin::HostPath(u"/tmp/x"), std::filesystem::path("/tmp/x"));
  EXPECT_EQ(velwin::HostPath(u"rel\\file"), std::filesystem::path("rel/file"));
}

TEST_F(Paths, WindowsFormOfHostPaths) {
  EXPECT_EQ(velwin::WindowsPath(root() / "c/Windows/System32"), u"C:\\Windows\\System32");
  EXPECT_EQ(velwin::WindowsPath(root() / "c"), u"C:\\");
  EXPECT_EQ(velwin::WindowsPath("/usr/lib/x.so"), u"Z:\\usr\\lib\\x.so");
  // Round trip through both forms.
  std::filesystem::create_directories(root() / "c/Drivers");
  EXPECT_EQ(velwin::HostPath(velwin::WindowsPath(root() / "c/Drivers")), root() / "c/Drivers");
}

}  // namespace
