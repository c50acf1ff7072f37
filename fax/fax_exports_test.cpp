// The fax library loaded by name: the help file, the device-address
// callback and the memory call.
#include <gtest/gtest.h>

#include <fstream>

#include "fax_exports.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

BOOL Answer(uint16_t* kind, char16_t*) {
  *kind = 0;
  return TRUE;
}

TEST(FaxExports, HelpFileCallbackAndMemory) {
  velwin::testing::TempRoot root;
  HMODULE module = LoadLibraryW(u"velfax.dll");
  ASSERT_NE(module, nullptr);
  auto help = velwin::ProcAs<decltype(&SetHelpFax)>(GetProcAddress(module, "SetHelpFax"));
  auto callback = velwin::ProcAs<decltype(&SetupGDPCallbackAio)>(GetProcAddress(module, "SetupGDPCallbackAio"));
  auto free_memory = velwin::ProcAs<decltype(&FreeAllocatedMemory_Fax)>(GetProcAddress(module, "FreeAllocatedMemory_Fax"));
  ASSERT_TRUE(help && callback && free_memory);

  std::filesystem::create_directories(root.path() / "c" / "help");
  std::ofstream(root.path() / "c" / "help" / "fax.chm") << "help";
  EXPECT_EQ(help(nullptr), FALSE);
  EXPECT_EQ(help(u"C:\\help\\fax.chm"), TRUE);
  EXPECT_EQ(help(u"C:\\help\\missing.chm"), FALSE);
  EXPECT_EQ(help(u"missing-beside-the-library.chm"), FALSE);

  EXPECT_EQ(callback(nullptr), FALSE);
  EXPECT_EQ(callback(Answer), TRUE);
  int block = 0;
  EXPECT_EQ(free_memory(nullptr), FALSE);
  EXPECT_NE(free_memory(&block), FALSE);
  FreeLibrary(module);
}

}  // namespace
