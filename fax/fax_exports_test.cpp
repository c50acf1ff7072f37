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

// Every export under its ordinal, as a host that binds by ordinal finds it.
TEST(FaxExports, TheExportsUnderTheirOrdinals) {
  velwin::testing::TempRoot root;
  HMODULE module = LoadLibraryW(u"velfax.dll");
  ASSERT_NE(module, nullptr);
  const char* names[] = {"uiPhonebook",       "SetHelpFax",         "StartDocFaxAio",     "FreeAllocatedMemory_Fax",
                         "SetupGDPCallbackAio", "ABPropertyDlgProc", "CommDlgProc",        "DevicebookDlgProc",
                         "DllMain",           "FaxReEntryDlgProc",  "PhonebookDlgProcEx", "RecipientDlgProc",
                         "ShowCommDlgProc",   "ShowDBInfoDlgProc"};
  for (uintptr_t ordinal = 1; ordinal <= 14; ++ordinal) {
    const FARPROC byName = GetProcAddress(module, names[ordinal - 1]);
    EXPECT_NE(byName, nullptr) << names[ordinal - 1];
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<const char*>(ordinal)), byName) << ordinal;
  }
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<const char*>(uintptr_t{15})), nullptr);
  // The host looks these up and finds them absent.
  EXPECT_EQ(GetProcAddress(module, "StartDocFax"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "StartDocFaxEx"), nullptr);
  FreeLibrary(module);
}

}  // namespace
