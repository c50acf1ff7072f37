/*
 * Checks the font manager against a simulated Windows machine whose version comes from machine
 * settings, with page operations that go to a recording page instead of the library's page
 * manager. The fixture builds a manager at 600 dpi and starts a page; the tests then select fonts
 * and read the results back from the manager's fields and from the GDI metrics of its memory
 * context. The machine version must be set before the manager is created, because it decides
 * between outlines and GDI text. The matrix and font register tests look at those two helpers on
 * their own.
 */
#include "Imager/Font/font_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Imager/Font/testing/font_testing.h"
#include "Imager/Font/testing/recording_page.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using velgfx::font::testing::Heap;
using velgfx::font::testing::RecordingPage;

// A machine of the given Windows version.
void SetVersion(int platform, int major, int minor) {
  velwin::SetMachineSetting("version.platform", std::to_string(platform));
  velwin::SetMachineSetting("version.major", std::to_string(major));
  velwin::SetMachineSetting("version.minor", std::to_string(minor));
}

// Builds a logical font record with the height in values[0], the weight in values[4] and the
// character set in flags[3]. The name size counts the terminator, so "DejaVu Sans" gives 12; the
// copy is cut to the field.
IMG_LogFontRecord Font(const char* face, int32_t height, int32_t weight = 400, uint8_t charset = 0) {
  IMG_LogFontRecord r{};
  r.values[0] = height;
  r.values[4] = weight;
  r.flags[3] = charset;
  r.faceNameSize = uint8_t(std::strlen(face) + 1);
  std::memcpy(r.faceName, face, std::min<size_t>(r.faceNameSize, sizeof r.faceName));
  return r;
}

class FontManagerTest : public velwin::testing::SysRootTest {
 protected:
  // A manager at 600 dpi on a machine of class 5 (outlines) or 0 (GDI text).
  IMG_FontManager* Make(int32_t osClass) {
    // The version has to be in place before Create runs: 5.0 on platform 2 gives class 5, and 10.0
    // falls through to class 0. Other values of osClass leave the machine as it was.
    if (osClass == 5) SetVersion(2, 5, 0);
    if (osClass == 0) SetVersion(2, 10, 0);
    IMG_FontManager* m = IMG_FontManager_Create(heap_.memory(), &page_, 600, 600, &RecordingPage::Ops());
    EXPECT_NE(m, nullptr);
    // StartPage takes an untyped pointer; here it is two 32-bit numbers that match the size of the
    // recording page.
    const int32_t info[2] = {2000, 2000};
    EXPECT_EQ(IMG_FontManager_StartPage(m, info), 0);
    return m;
  }
  void TearDown() override {
    // Managers hold memory from heap_ and a pointer to page_, so they go here, before those
    // members are destroyed. Make does not fill made_; a test that calls it has to add the manager
    // itself.
    for (IMG_FontManager* m : made_) IMG_FontManager_Destroy(m);
  }
  Heap heap_{16u << 20};
  RecordingPage page_{2000, 2000};
  std::vector<IMG_FontManager*> made_;
  const IMG_Matrix identity_{1, 0, 0, 1, 0, 0};
};

TEST_F(FontManagerTest, OperatingSystemClasses) {
  struct {
    int platform, major, minor, klass;
  } cases[] = {{1, 4, 0, 1},  {1, 4, 10, 2}, {1, 4, 90, 3}, {1, 4, 20, 0}, {2, 5, 0, 5},
               {2, 5, 1, 6},  {2, 4, 0, 4},  {2, 6, 1, 0},  {2, 10, 0, 0}, {3, 5, 0, 0}};
  for (const auto& c : cases) {
    SetVersion(c.platform, c.major, c.minor);
    EXPECT_EQ(IMG_OsVersionClass(), c.klass) << c.platform << " " << c.major << "." << c.minor;
  }
  SetVersion(1, 4, 10);
  IMG_FontManager* m = IMG_FontManager_Create(heap_.memory(), &page_, 600, 600, &RecordingPage::Ops());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->defaultFontFlags, 3);
  EXPECT_EQ(m->noOutlines, 0);
  // Destroyed here and not entered in made_, so that TearDown does not free it a second time.
  IMG_FontManager_Destroy(m);
}

// The x axis maps to (m0, m1) and the y axis to (m2, m3). For {0, -2, 2, 0} the x axis becomes (0,
// -2), which is 270 degrees with length 2. In the last case the x axis has length 0, so there is
// no angle to take and the answer is 1.
TEST(FontMatrix, Decompose) {
  struct {
    double m[4];
    int result;
    double angle, sx, sy;
  } cases[] = {{{2, 0, 0, 3}, 0, 0, 2, 3},
               {{0, 1, -1, 0}, 0, 90, 1, 1},
               {{-1, 0, 0, -1}, 0, 180, 1, 1},
               {{0, -2, 2, 0}, 0, 270, 2, 2},
               {{0, 0, 0, 1}, 1, 0, 0, 0}};
  for (const auto& c : cases) {
    // Starting from -1, a value no case expects, shows up an output that was not written.
    double angle = -1, sx = -1, sy = -1;
    EXPECT_EQ(IMG_Matrix_Decompose(c.m, &angle, &sx, &sy), c.result);
    if (c.result == 0) {
      EXPECT_NEAR(angle, c.angle, 1e-6);
      EXPECT_EQ(sx, c.sx);
      EXPECT_EQ(sy, c.sy);
    }
  }
  // Axes 2 and 3 turned 30 degrees apart are not perpendicular.
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  // The axes are (2, 0) and (1.5, 2.598); their dot product is 3 and not 0, so this is a skew and
  // not a rotation with scales.
  const double skewed[4] = {2, 0, 3 * s30, 3 * c30};
  double a, x, y;
  EXPECT_EQ(IMG_Matrix_Decompose(skewed, &a, &x, &y), 1);
}

TEST_F(FontManagerTest, SetLogFontAnglesHeightsAndEmSize) {
  IMG_FontManager* m = Make(5);
  made_.push_back(m);
  IMG_LogFontRecord r = Font("DejaVu Sans", -40);
  r.values[2] = 900;  // escapement without the orientation
  EXPECT_EQ(IMG_FontManager_SetLogFont(m, &r, &identity_), 1);
  // Angles are in tenths of a degree and are brought into [0, 360): -900 is -90 degrees, reported
  // as 270. Escapement and orientation have to agree for the call to succeed.
  r.values[2] = r.values[3] = -900;
  ASSERT_EQ(IMG_FontManager_SetLogFont(m, &r, &identity_), 0);
  EXPECT_EQ(m->escapementAngle, 270);
  EXPECT_EQ(m->textAngle, 270);

  // Height -40 at scale 2.5 asks for a 100-pixel em.
  r = Font("DejaVu Sans", -40);
  const IMG_Matrix scaled{2.5f, 0, 0, 2.5f, 0, 0};
  ASSERT_EQ(IMG_FontManager_SetLogFont(m, &r, &scaled), 0);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(m->memoryDc, &tm));
  // A negative height asks for the em height, which GDI reports as the cell height less the
  // internal leading: 40 x 2.5 = 100.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 100);
  EXPECT_EQ(m->outlineMode, 1);
  // The em size is in points: 100 pixels / 600 dpi x 72 = 12.
  EXPECT_FLOAT_EQ(m->emSize, 12.0f) << "100 pixels at 600 dpi";
  EXPECT_EQ(r.answer, ANSI_CHARSET);
  const IMG_Matrix skewed{1, 0, 0.5f, 1, 0, 0};
  EXPECT_EQ(IMG_FontManager_SetLogFont(m, &r, &skewed), 1);

  // Small bold fonts on the bold flag take GDI's bitmaps.
  for (int32_t height : {-49, -50}) {
    r = Font("DejaVu Sans", height, 700);
    r.fontFlags = 1;
    ASSERT_EQ(IMG_FontManager_SetLogFont(m, &r, &identity_), 0);
    EXPECT_EQ(m->outlineMode, height == -50 ? 1 : 0) << height;
  }
  // A face with its own bold: no emboldening by the rasteriser.
  EXPECT_EQ(m->logFont.values[4], 400);
  EXPECT_EQ(m->logFont.fontFlags & 1, 0);
  // A face without one (the Japanese face is regular only): created
  // regular, emboldened by the rasteriser.
  r = Font("IPAGothic", -60, 700, SHIFTJIS_CHARSET);
  r.fontFlags = 1;
  ASSERT_EQ(IMG_FontManager_SetLogFont(m, &r, &identity_), 0);
  EXPECT_EQ(m->outlineMode, 1);
  EXPECT_EQ(m->logFont.values[4], 700);
  EXPECT_EQ(r.answer, SHIFTJIS_CHARSET);
  // The weights differ on purpose: GDI's font is regular at 400, while the manager's record keeps
  // 700 so that the rasteriser knows to embolden.
  ASSERT_TRUE(GetTextMetricsA(m->memoryDc, &tm));
  EXPECT_EQ(tm.tmWeight, 400);
}

TEST_F(FontManagerTest, ModernSystemsDrawThroughGdiText) {
  IMG_FontManager* m = Make(0);
  made_.push_back(m);
  IMG_LogFontRecord r = Font("DejaVu Sans", -60);
  r.values[2] = r.values[3] = 900;
  ASSERT_EQ(IMG_FontManager_SetLogFont(m, &r, &identity_), 0);
  // With the same kind of face and a height of 60, class 5 would use outlines; the class alone
  // turns them off here.
  EXPECT_EQ(m->outlineMode, 0);
  EXPECT_EQ(m->textAngle, 90);
}

TEST_F(FontManagerTest, LongFaceNamesAreCut) {
  IMG_FontManager* m = Make(5);
  made_.push_back(m);
  IMG_LogFontRecord r = Font("DejaVu Sans", -30);
  std::memset(r.faceName, 'Q', sizeof r.faceName);  // 67 bytes, no terminator
  r.faceNameSize = 200;                              // and a size beyond the field
  ASSERT_EQ(IMG_FontManager_SetLogFont(m, &r, &identity_), 0);
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(m->memoryDc, &tm));
  // The same unterminated bytes are now read as two-byte characters, so the cut has to hold for
  // that width too.
  r.codeType = 2;  // sixteen-bit names
  ASSERT_EQ(IMG_FontManager_SetLogFont(m, &r, &identity_), 0);
}

TEST_F(FontManagerTest, Register) {
  IMG_FontManager* m = Make(5);
  made_.push_back(m);
  IMG_FontRegisterRecord* first = nullptr;
  int32_t count = -1;
  EXPECT_EQ(IMG_FontRegister_Get(m, &first, &count), 1) << "never started";
  ASSERT_EQ(IMG_FontRegister_Start(m), 0);
  ASSERT_EQ(IMG_FontRegister_Get(m, &first, &count), 0);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(count, 0);
  const int32_t corners[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Records are added directly, without drawing. With ten to a chunk, 23 records fill two chunks
  // and put three in a third.
  for (int i = 0; i < 23; ++i) ASSERT_EQ(IMG_FontRegister_Add(m->fontRegister, 1, i, corners), 0);
  ASSERT_EQ(IMG_FontRegister_Get(m, &first, &count), 0);
  EXPECT_EQ(count, 23);
  int i = 0;
  for (IMG_FontRegisterRecord* r = first; r; r = r->next, ++i) EXPECT_EQ(r->code, i);
  EXPECT_EQ(i, 23) << "linked across chunks of ten";
  EXPECT_EQ(IMG_FontRegister_End(m), 0);
  // End drops the records and stops recording, so Get fails again as it did before the first
  // Start.
  EXPECT_EQ(IMG_FontRegister_Get(m, &first, &count), 1);
}

}  // namespace
