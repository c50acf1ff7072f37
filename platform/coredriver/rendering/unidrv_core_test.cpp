// The core's checks of what comes from outside: the application's DEVMODE
// and the plug-in configuration file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "coredriver/rendering/unidrv_core.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

// The defaults differ from the values the cases put in, so a result shows which side it came from.
// dmNup stays 0 and unmarked, which the short-DEVMODE check below relies on.
DEVMODEW CoreDefaults() {
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmScale = 100;
  dm.dmCopies = 1;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPrintQuality = 600;
  dm.dmFields = DM_SCALE | DM_COPIES | DM_ORIENTATION | DM_PRINTQUALITY;
  return dm;
}

// Valid only after a successful call, when the vector holds at least a whole DEVMODEW.
const DEVMODEW& Out(const std::vector<BYTE>& out) { return *reinterpret_cast<const DEVMODEW*>(out.data()); }

TEST(SanitizePublicDevmode, TakesOnlyFieldsInRange) {
  struct Case {
    const char* what;
    DWORD fields;
    short scale, copies, quality;
    short wantScale, wantCopies, wantQuality;
  };
  // Scale 1000 and 9999 copies are accepted, while one more of each falls back to 100 and 1.
  // DMRES_DRAFT is -1, a named quality, so it is kept; -5 lies below the last named one,
  // DMRES_HIGH at -4, and gives 600.
  const Case cases[] = {
      {"in range", DM_SCALE | DM_COPIES | DM_PRINTQUALITY, 1000, 9999, 1200, 1000, 9999, 1200},
      {"draft quality", DM_PRINTQUALITY, 0, 0, DMRES_DRAFT, 100, 1, DMRES_DRAFT},
      {"zero scale and copies", DM_SCALE | DM_COPIES, 0, 0, 0, 100, 1, 600},
      {"beyond the ends", DM_SCALE | DM_COPIES | DM_PRINTQUALITY, 1001, 10000, -5, 100, 1, 600},
      {"values without their bits", 0, 50, 7, 300, 100, 1, 600},
  };
  const DEVMODEW defaults = CoreDefaults();
  for (const Case& c : cases) {
    DEVMODEW in{};
    in.dmSize = sizeof(DEVMODEW);
    in.dmFields = c.fields;
    in.dmScale = c.scale;
    in.dmCopies = c.copies;
    in.dmPrintQuality = c.quality;
    std::vector<BYTE> out;
    // An assertion rather than an expectation: the lines below read the buffer, which a refused
    // call need not have filled.
    ASSERT_TRUE(velwin::coredriver::SanitizePublicDevmode(&in, sizeof in, defaults, &out)) << c.what;
    EXPECT_EQ(Out(out).dmScale, c.wantScale) << c.what;
    EXPECT_EQ(Out(out).dmCopies, c.wantCopies) << c.what;
    EXPECT_EQ(Out(out).dmPrintQuality, c.wantQuality) << c.what;
  }
}

TEST(SanitizePublicDevmode, RefusesSizesThatDoNotHoldTogether) {
  const DEVMODEW defaults = CoreDefaults();
  // One buffer serves every step, with 16 bytes of driver data behind the public part; the steps
  // only restate the sizes in it.
  std::vector<BYTE> buffer(sizeof(DEVMODEW) + 16, 0);
  auto* in = reinterpret_cast<DEVMODEW*>(buffer.data());
  in->dmSize = sizeof(DEVMODEW);
  in->dmDriverExtra = 16;
  std::vector<BYTE> out;
  EXPECT_TRUE(velwin::coredriver::SanitizePublicDevmode(in, static_cast<DWORD>(buffer.size()), defaults, &out));
  // An exact fit passes and the 16 driver bytes are kept in the output.
  EXPECT_EQ(out.size(), buffer.size());
  // Stated larger than what the caller holds.
  EXPECT_FALSE(velwin::coredriver::SanitizePublicDevmode(in, static_cast<DWORD>(buffer.size() - 1), defaults, &out));
  // Too short to say which fields it has.
  in->dmSize = 40;
  in->dmDriverExtra = 0;
  // dmFields itself lies at offset 72, so a public part of 40 bytes ends before it.
  EXPECT_FALSE(velwin::coredriver::SanitizePublicDevmode(in, static_cast<DWORD>(buffer.size()), defaults, &out));
  // An older, shorter public part: its fields are read, later ones are the core's.
  in->dmSize = offsetof(DEVMODEW, dmFormName);
  // DM_NUP marks a field that lies behind dmFormName and therefore outside the stated size,
  // although its bytes exist in the buffer.
  in->dmFields = DM_SCALE | DM_NUP;
  in->dmScale = 75;
  in->dmNup = 2;
  // The size passed equals dmSize, so the call may not read as far as dmNup.
  ASSERT_TRUE(velwin::coredriver::SanitizePublicDevmode(in, in->dmSize, defaults, &out));
  EXPECT_EQ(Out(out).dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(Out(out).dmScale, 75);
  // The buffer holds 2 there; 0 comes from the defaults, and the bit disappears along with the
  // value.
  EXPECT_EQ(Out(out).dmNup, 0u);
  EXPECT_EQ(Out(out).dmFields & DM_NUP, 0u);
}

TEST(RenderPlugInOf, ReadsTheFirstRenderingPlugIn) {
  velwin::testing::TempRoot root;
  struct Case {
    const char* text;
    std::u16string expected;
  };
  // The cases cover both line endings, a leading comment, a section that names only a
  // configuration plug-in, the right key in the wrong section, and an empty file.
  const Case cases[] = {
      {"[OEMFiles]\r\nOEMDriverFile1=velrender.dll\r\nOEMConfigFile1=velui.dll\r\n", u"velrender.dll"},
      {"# comment\n[OEMFiles]\nOEMConfigFile1=velui.dll\n", u""},
      {"[Other]\nOEMDriverFile1=velrender.dll\n", u""},
      {"", u""},
  };
  for (const Case& c : cases) {
    const auto path = velwin::HostPath(u"C:\\plugins.ini");
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream truncates the previous case's file and closes at the end of the
    // statement, so the text is on disk before it is read.
    std::ofstream(path, std::ios::binary) << c.text;
    EXPECT_EQ(velwin::coredriver::RenderPlugInOf(u"C:\\plugins.ini"), c.expected) << c.text;
  }
  // A missing file gives the same empty answer as one that names no rendering plug-in.
  EXPECT_EQ(velwin::coredriver::RenderPlugInOf(u"C:\\missing.ini"), u"");
}

}  // namespace
