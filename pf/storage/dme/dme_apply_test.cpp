// What a loaded emulation table does to an application's DEVMODE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "storage/dme/dme_config.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

const char16_t* kCfg = u"C:\\drv\\apply.cfg";

class DmeApplyTest : public velwin::testing::SysRootTest {
 protected:
  DmeTable* Load(const std::string& section) {
    const auto host = velwin::HostPath(kCfg);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary | std::ios::trunc) << "[DME,1]\r\n" << section;
    table_.reset(DmeLoadConfig(kCfg));
    return table_.get();
  }
  struct Free {
    void operator()(DmeTable* t) const { DmeFreeConfig(t); }
  };
  std::unique_ptr<DmeTable, Free> table_;
};

DEVMODEW Apply(const DmeTable* t, short source, short collate, DWORD media) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmDefaultSource = source;
  dm.dmCollate = collate;
  dm.dmMediaType = media;
  EXPECT_EQ(DmeApplyToDevmode(t, &dm), kDmeOk);
  return dm;
}

DWORD Fields(const DmeTable* t, DWORD fields, short collate) {
  DWORD out = 0;
  EXPECT_EQ(DmeUpdateDmFields(t, fields, collate, &out), kDmeOk);
  return out;
}

TEST_F(DmeApplyTest, TraysThroughTheWindowsValueList) {
  const DmeTable* t = Load("bin.WindowsValue=1\r\n");
  ASSERT_NE(t, nullptr);
  const struct {
    short in, out;
  } kCases[] = {{14, 1}, {5, 4}, {11, 4}, {7, 7}, {999, 999}};  // (4, 11) is changed, so it wins over (11, 11)
  for (const auto& c : kCases) EXPECT_EQ(Apply(t, c.in, 0, 0).dmDefaultSource, c.out) << c.in;
  // The device-capabilities answer lists the changed trays.
  DWORD count = 0;
  DWORD* pairs = nullptr;
  ASSERT_EQ(DmeGetSourceList(t, &count, &pairs), kDmeOk);
  ASSERT_EQ(count, 7u);  // (1,14) (1,8) (1,9) (4,5) (4,6) (4,11) (4,10): out differs from in
  EXPECT_EQ(pairs[0], 1u);
  EXPECT_EQ(pairs[1], 14u);
  EXPECT_EQ(GlobalFree(pairs), nullptr);
}

TEST_F(DmeApplyTest, ARedirectedTrayAndTheStartTable) {
  const DmeTable* t = Load("bin.TRAY2=0x104\r\n");
  EXPECT_EQ(Apply(t, 260, 0, 0).dmDefaultSource, 3);
  DWORD count = 0;
  DWORD* pairs = nullptr;
  ASSERT_EQ(DmeGetSourceList(t, &count, &pairs), kDmeOk);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(pairs[0], 3u);
  EXPECT_EQ(pairs[1], 260u);
  GlobalFree(pairs);

  // The start values keep collation, resolution and tray, and drop media.
  t = Load("");
  const DWORD all = DM_COLLATE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_DEFAULTSOURCE | DM_MEDIATYPE | DM_COPIES;
  EXPECT_EQ(Fields(t, all, 1), all & ~DWORD{DM_MEDIATYPE});
  EXPECT_EQ(DmeGetSourceList(t, &count, &pairs), kDmeOk);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(pairs, nullptr);
}

TEST_F(DmeApplyTest, FieldsAndCollation) {
  // A "fields" line clears the bit; the collate rule then decides.
  EXPECT_EQ(Fields(Load("fields.COLLATE=1\r\n"), DM_COLLATE, 0) & DM_COLLATE, DWORD{DM_COLLATE});
  EXPECT_EQ(Fields(Load("fields.COLLATE=1\r\ncollate.merge=3\r\n"), DM_COLLATE, 0) & DM_COLLATE, 0u);
  EXPECT_EQ(Fields(Load("fields.COPIES=2\r\n"), 0, 0) & DM_COPIES, DWORD{DM_COPIES});
  const DmeTable* t = Load("collate.merge=2\r\n");
  EXPECT_EQ(Fields(t, 0, 0) & DM_COLLATE, DWORD{DM_COLLATE});
  EXPECT_EQ(Fields(t, DM_COLLATE, 1) & DM_COLLATE, 0u);
  // The collate items map the application's number first.
  t = Load("collate.merge=2\r\ncollate.COLLATE_FALSE=5\r\n");
  EXPECT_EQ(Apply(t, 0, 5, 0).dmCollate, 0);
  EXPECT_EQ(Fields(t, 0, 5) & DM_COLLATE, DWORD{DM_COLLATE});
}

TEST_F(DmeApplyTest, MediaAndEntryModes) {
  const DmeTable* t = Load("media.merge=1\r\nmedia.WindowsValue=1\r\nresolution.merge=0\r\n");
  EXPECT_EQ(Apply(t, 0, 0, 2).dmMediaType, 515u);  // (515, 2) comes before (516, 2)
  EXPECT_EQ(Fields(t, DM_MEDIATYPE | DM_PRINTQUALITY, 0) & (DM_MEDIATYPE | DM_PRINTQUALITY), DWORD{DM_MEDIATYPE});
  SHORT mode = 7;
  EXPECT_EQ(DmeGetEntryMode(t, kDmeMedia, &mode), kDmeOk);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(DmeGetEntryMode(t, kDmeResolution, &mode), kDmeOk);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(DmeGetEntryMode(t, 0, &mode), kDmeBadIndex);
  EXPECT_EQ(DmeGetEntryMode(t, 5, &mode), kDmeBadIndex);
  EXPECT_EQ(DmeGetEntryMode(nullptr, 1, &mode), kDmeNoTable);
  DEVMODEW dm{};
  EXPECT_EQ(DmeApplyToDevmode(nullptr, &dm), kDmeNoTable);
  // A key with nothing after the equals sign is no match: the start value stays.
  EXPECT_EQ(DmeGetEntryMode(Load("bin.merge=\r\n"), kDmeBin, &mode), kDmeOk);
  EXPECT_EQ(mode, 1);
}

}  // namespace
