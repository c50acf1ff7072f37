// Binding the plug-in's 42 exports, and the module services.
#include "module/entry/common_exports.h"

#include <gtest/gtest.h>

#include "module/entry/module_locks.h"
#include "module/entry/module_services.h"
#include "module/testing/fake_velrender.h"
#include "velwin/memory.h"
#include "velwin/testing/temp_root.h"

namespace {

TEST(CommonExports, BindsAllFortyTwoOnce) {
  FakeVelrender plugin;
  EXPECT_EQ(BindCommonDll(nullptr), 0);
  ASSERT_EQ(BindCommonDll(plugin.module()), 1);
  for (std::size_t i = 0; i < kCommonExportCount; ++i) EXPECT_NE(GetCommonExport(i), nullptr) << kCommonExportNames[i];
  EXPECT_EQ(GetCommonDllBinding(), plugin.module());
  // A second call answers at once, whatever handle it is given.
  EXPECT_EQ(BindCommonDll(reinterpret_cast<HMODULE>(0x1234)), 1);
  EXPECT_EQ(GetCommonDllBinding(), plugin.module());
}

TEST(CommonExports, AMissingLastExportFailsTheBinding) {
  FakeVelrender partial(u"velrender_fake_partial.dll");
  EXPECT_EQ(BindCommonDll(partial.module()), 0);
  EXPECT_EQ(GetCommonDllBinding(), nullptr);
  for (std::size_t i = 0; i + 1 < kCommonExportCount; ++i) EXPECT_NE(GetCommonExport(i), nullptr) << i;
  EXPECT_EQ(GetCommonExport(kCommonExportCount - 1), nullptr);
}

TEST(ModuleServices, ParseNumberText) {
  struct Case {
    const char16_t* text;
    int result;
    int value;
  } cases[] = {{u"0XfF", 1, 255}, {u"0x10", 1, 16}, {u"42", 1, 42}, {u"0x", 0, -1},
               {u"12a", 0, -1},   {u"", 0, -1},      {u"-1", 0, -1}, {u"0xg", 0, -1}};
  for (const Case& c : cases) {
    int value = -1;
    EXPECT_EQ(ParseNumberText(c.text, &value), c.result);
    EXPECT_EQ(value, c.value);
  }
}

TEST(ModuleServices, LocksBeforeCreationDoNothing) {
  DeleteModuleLocks();
  EnterModuleLock(3);
  LeaveModuleLock(3);
  EnterModuleLock(42);
  CreateModuleLocks();
  EnterModuleLock(1);
  EnterModuleLock(1);  // re-entrant for its thread
  LeaveModuleLock(1);
  LeaveModuleLock(1);
}

TEST(ModuleServices, TextHelpers) {
  EXPECT_EQ(BoundedWideLength(u"abcdef", 4), 4u);
  EXPECT_EQ(BoundedWideLength(u"ab", 4), 2u);
  WCHAR* text = nullptr;
  int count = 0;
  ASSERT_EQ(MultiByteToNewWideString("Corvus", &text, &count), 1);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(std::u16string(text), u"Corvus");
  GlobalFree(text);
}

class ModuleFolders : public velwin::testing::SysRootTest {};

TEST_F(ModuleFolders, DebugLogFolderAtTheWindowsDriveRoot) {
  WCHAR folder[260] = {};
  ASSERT_EQ(CreateDebugLogFolder(folder), 1);
  EXPECT_EQ(std::u16string(folder), u"C:\\DEBUG_LOG\\WIN2000");
  EXPECT_TRUE(std::filesystem::is_directory(root() / "c" / "DEBUG_LOG" / "WIN2000"));
  EXPECT_EQ(GetFileSizeByName(u"C:\\none.txt"), 0u);
}

}  // namespace
