#include "description/driver/driver_files.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "description/driver/driver_test_support.h"
#include "velwin/files.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::InstallPrinter;
using testing::kDriverFolder;
using testing::PrinterHandle;

class DriverFilesTest : public velwin::testing::SysRootTest {};

std::u16string TempFolder() {
  WCHAR buffer[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, buffer);
  return std::u16string(buffer, n);
}

TEST_F(DriverFilesTest, DescriptionFilesInMergeOrderAndCachePlaces) {
  InstallPrinter(u"P", u"Vel Model",
                 {u"a.dxdt", u"b.dxd", u"notes.txt", u"c.dxds", u"d.dxdb", u"e.DXD", u"model.dxdc", u"x.cfg"});
  PrinterHandle printer(u"P");
  CDxdFileInfo info(printer);
  ASSERT_EQ(info.GetFileCount(), 5u);
  const std::u16string expected[] = {u"b.dxd", u"d.dxdb", u"e.DXD", u"a.dxdt", u"c.dxds"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(info.GetFile(i), kDriverFolder + expected[i]) << i;
  EXPECT_EQ(info.GetFile(-1), u"");
  EXPECT_EQ(info.GetFile(5), u"");
  EXPECT_EQ(info.GetFolder(), kDriverFolder);

  EXPECT_EQ(info.getCacheFileName(), u"model.dxdc");
  EXPECT_EQ(info.GetCacheFileCount(), 2u);
  EXPECT_EQ(info.GetCacheFilePath(0), kDriverFolder + u"model.dxdc");
  EXPECT_EQ(info.GetCacheFilePath(1), TempFolder() + u"model.dxdc");
  EXPECT_EQ(info.GetCacheFilePath(2), u"C:\\temp\\model.dxdc");
  EXPECT_EQ(info.GetCacheFilePath(-1), u"C:\\temp\\model.dxdc");

  EXPECT_EQ(GetDriverName(printer), u"Vel Model");
  EXPECT_EQ(FindDependentFile(printer, u".cfg"), kDriverFolder + u"x.cfg");
  EXPECT_EQ(FindDependentFile(printer, u".DXD"), kDriverFolder + u"b.dxd");
  EXPECT_EQ(FindDependentFile(printer, u".chm"), u"");
}

TEST_F(DriverFilesTest, WithoutCacheFileTheDriverNameNamesTheCache) {
  InstallPrinter(u"P", u"Vel Model", {u"m.dxd"});
  PrinterHandle printer(u"P");
  CDxdFileInfo info(printer);
  EXPECT_EQ(info.getCacheFileName(), u"Vel Model.dxdc");
  EXPECT_EQ(info.GetCacheFilePath(0), kDriverFolder + u"Vel Model.dxdc");
}

TEST_F(DriverFilesTest, NoDriverInformationGivesEmptyAnswers) {
  // A null handle stands for any printer the spooler does not know.
  CDxdFileInfo info(nullptr);
  EXPECT_EQ(info.GetFileCount(), 0u);
  EXPECT_EQ(info.GetFolder(), u"");
  EXPECT_EQ(info.getCacheFileName(), u".dxdc");
  EXPECT_EQ(info.GetCacheFilePath(0), u".dxdc");
  EXPECT_EQ(GetDriverName(nullptr), u"");
  EXPECT_EQ(FindDependentFile(nullptr, u".cfg"), u"");
  CDriverInfo3 three(nullptr);
  EXPECT_EQ(three.GetInfo(), nullptr);
}

TEST(HasFileExtension, MatchesOnTheLastDotFoldingOnlyAsciiLetters) {
  struct Case {
    const char16_t* file;
    const char16_t* extension;
    bool match;
  } cases[] = {
      {u"x.DXD", u".dxd", true},
      {u"x.dxdb", u".dxd", false},
      {u"x.dxd", u".dxdb", false},
      {u"printer.A.DXDB", u".dxdb", true},
      {u"modeldxd", u".dxd", false},
      {u"C:\\a.dxd\\model", u".dxd", false},
      {u"x.", u".", true},
      {u"x.\u00C4", u".\u00E4", false},  // only A-Z fold
      {u"", u".dxd", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(HasFileExtension(cases[i].file, cases[i].extension), cases[i].match) << "case " << i;
}

TEST(CMyHash, AccumulatesBytesLowFirst) {
  CMyHash hash;
  hash.h = 0;
  EXPECT_EQ(hash.AddByte(1), 1);
  EXPECT_EQ(hash.GetValue(), 1u);
  hash.h = 0;
  hash.AddWord(0x0102);
  EXPECT_EQ(hash.GetValue(), 275u);
  hash.h = 0;
  hash.AddWideString(u"A");
  EXPECT_EQ(hash.GetValue(), 8905u);
  hash.h = 0;
  hash.AddWideString(std::u16string_view(u"A\0B", 3));  // stops at the NUL
  EXPECT_EQ(hash.GetValue(), 8905u);
  hash.h = 0;
  hash.AddDword(0x01000000);
  EXPECT_EQ(hash.GetValue(), 1u);
  // Bytes are unsigned and the arithmetic wraps at 32 bits.
  hash.h = 0xFFFFFFFF;
  hash.AddByte(0xFF);
  EXPECT_EQ(hash.GetValue(), static_cast<DWORD>(0xFFFFFFFFu * 137u + 255u));
}

}  // namespace
}  // namespace Qvpf
