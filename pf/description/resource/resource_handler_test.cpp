/*
 * Checks how the resource handler finds modules and strings through lists of small test libraries.
 * The handlers built here share one process-wide table, so a library tried by one test stays known
 * to the next. The last test therefore uses a library name that appears in no other test. It runs
 * under a temporary system root, while the first two read the folder of built binaries.
 */
#include "description/resource/resource_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "velwin/paths.h"
#include "velwin/resource.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using velwin::testing::WindowsBinFolder;

TEST(ResourceHandler, FindsTheFirstLibraryOfAListThatHasTheResource) {
  CResourceHandler handler(WindowsBinFolder());
  // The blanks around both names are part of the check: the lookups below succeed only if they are
  // trimmed.
  const std::u16string list = u"  vel_restest_first.dll ,  vel_restest_second.dll ";
  std::u16string text;
  ASSERT_TRUE(handler.LoadString(list, 1, &text));
  EXPECT_EQ(text, u"in the first library");
  ASSERT_TRUE(handler.LoadString(list, 3, &text));
  EXPECT_EQ(text, u"only in the second library");
  // A failed lookup must leave the caller's text alone, so a known value is put there first.
  text = u"kept";
  EXPECT_FALSE(handler.LoadString(list, 4, &text));
  EXPECT_EQ(text, u"kept");
  // Strings are read into a buffer of 8,192 characters.
  ASSERT_TRUE(handler.LoadString(list, 2, &text));
  // One unit of the 8,192 goes to the terminator, which leaves 8,191 characters.
  EXPECT_EQ(text, std::u16string(8191, u'x'));

  // With id 0 it is enough that a library loads, so the first name wins. Bitmap 301 is in that
  // library, 302 is found in the second and 303 in neither.
  HMODULE first = handler.FindModule(list, 0, nullptr, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(handler.FindModule(list, 301, RT_BITMAP, 0), first);
  HMODULE second = handler.FindModule(list, 302, RT_BITMAP, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(handler.FindModule(u"vel_restest_second.dll", 0, nullptr, 0), second);  // loaded once
  EXPECT_EQ(handler.FindModule(list, 303, RT_BITMAP, 0), nullptr);
}

TEST(ResourceHandler, NamesFromTheDescriptionAreBareFileNamesInTheFolder) {
  CResourceHandler handler(WindowsBinFolder());
  // A parent path, an absolute path, a forward slash and an empty name: each must be refused.
  for (const char16_t* name : {u"..\\bin\\vel_restest_first.dll", u"C:\\Windows\\vel_restest_first.dll",
                               u"sub/vel_restest_first.dll", u""})
    EXPECT_EQ(handler.FindModule(name, 0, nullptr, 0), nullptr);
}

class ResourceHandlerMachineTest : public velwin::testing::SysRootTest {};

TEST_F(ResourceHandlerMachineTest, ALibraryIsTriedOncePerProcess) {
  const std::u16string folder = u"C:\\driver\\";
  std::filesystem::create_directories(velwin::HostPath(folder));
  CResourceHandler handler(folder);
  EXPECT_EQ(handler.FindModule(u"vel_restest_late.dll", 0, nullptr, 0), nullptr);
  // The library appears only after the first try. The copy holds string 3, as the first test shows
  // for its source, so the failures below come from the remembered null and not from a lacking
  // resource.
  std::filesystem::copy_file(velwin::testing::BinDir() / "libvel_restest_second.so",
                             velwin::HostPath(folder + u"libvel_restest_late.so"));
  EXPECT_EQ(handler.FindModule(u"vel_restest_late.dll", 0, nullptr, 0), nullptr);
  std::u16string text;
  EXPECT_FALSE(handler.LoadString(u"vel_restest_late.dll", 3, &text));
  // Another handler shares the table, and with it what was tried.
  CResourceHandler other(folder);
  EXPECT_EQ(other.FindModule(u"vel_restest_late.dll", 0, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace Qvpf
