// Device fonts in the engine: what it asks a driver for, which logical
// fonts name a device face, and text drawn in one (handles from the
// driver's glyph set, advances from its widths, no glyphs of the engine).
#include "ddi/text/device_faces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ddi/engine.h"
#include "ddi/text/strobj.h"
#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using namespace velwin::ddi;

// One face as a driver describes it: the IFIMETRICS with its two names.
struct FaceBlock {
  IFIMETRICS ifi{};
  char16_t names[64]{};
};

FaceBlock MakeFace(std::u16string face, std::u16string family, USHORT weight, bool italic, BYTE pitch) {
  FaceBlock b;
  b.ifi.cjThis = sizeof(FaceBlock);
  b.ifi.dpwszFaceName = offsetof(FaceBlock, names);
  std::memcpy(b.names, face.data(), face.size() * 2);
  b.ifi.dpwszFamilyName = PTRDIFF(offsetof(FaceBlock, names) + (face.size() + 1) * 2);
  std::memcpy(b.names + face.size() + 1, family.data(), family.size() * 2);
  b.ifi.fwdUnitsPerEm = 1000;
  b.ifi.fwdWinAscender = 800;
  b.ifi.fwdWinDescender = 200;
  b.ifi.fwdAveCharWidth = 500;
  b.ifi.fwdMaxCharInc = 1000;
  b.ifi.usWinWeight = weight;
  b.ifi.fsSelection = italic ? FM_SEL_ITALIC : 0;
  b.ifi.jWinPitchAndFamily = pitch;
  b.ifi.wcDefaultChar = u'?';
  return b;
}

// The characters ' '..'~' as one run, each handle its code plus 1000.
struct GlyphSetBlock {
  FD_GLYPHSET set{};
  HGLYPH handles[95]{};
};

struct Driver {
  std::vector<FaceBlock> faces;
  GlyphSetBlock glyphs;
  GlyphSetBlock falling;  // runs out of order
  bool answer_widths = true;
  std::vector<HGLYPH> asked;  // handles of the last width query
  FONTOBJ* asked_font = nullptr;
};
Driver* g_driver = nullptr;

PIFIMETRICS APIENTRY QueryFont(DHPDEV, ULONG_PTR, ULONG face, ULONG_PTR* id) {
  *id = 0;
  return face >= 1 && face <= g_driver->faces.size() ? &g_driver->faces[face - 1].ifi : nullptr;
}
PVOID APIENTRY QueryFontTree(DHPDEV, ULONG_PTR, ULONG face, ULONG mode, ULONG_PTR* id) {
  *id = 0;
  if (mode != QFT_GLYPHSET) return nullptr;
  return face == 3 ? &g_driver->falling.set : &g_driver->glyphs.set;
}
BOOL APIENTRY QueryAdvanceWidths(DHPDEV, FONTOBJ* pfo, ULONG mode, HGLYPH* phg, PVOID widths, ULONG count) {
  g_driver->asked.assign(phg, phg + count);
  g_driver->asked_font = pfo;
  if (!g_driver->answer_widths || mode != QAW_GETWIDTHS) return FALSE;
  auto* out = static_cast<USHORT*>(widths);
  for (ULONG i = 0; i < count; ++i) out[i] = USHORT((phg[i] - 1000) * 16 + 8);  // code + 0.5 pixels
  return TRUE;
}

class DeviceFaces : public ::testing::Test {
 protected:
  void SetUp() override {
    g_driver = &driver_;
    driver_.faces = {MakeFace(u"Courier", u"Courier", 400, false, FIXED_PITCH),
                     MakeFace(u"Times Roman", u"Times Roman", 400, false, VARIABLE_PITCH),
                     MakeFace(u"Times Bd", u"Times Roman", 700, false, VARIABLE_PITCH),
                     MakeFace(u"Times It", u"Times Roman", 400, true, VARIABLE_PITCH)};
    // A broken description: a name outside the record.
    FaceBlock broken = MakeFace(u"Broken", u"Broken", 400, false, VARIABLE_PITCH);
    broken.ifi.dpwszFaceName = 4096;
    driver_.faces.push_back(broken);
    auto fill = [](GlyphSetBlock& g, bool falling) {
      g.set.cjThis = sizeof g;
      g.set.flAccel = GS_16BIT_HANDLES;
      g.set.cGlyphsSupported = 95;
      g.set.cRuns = falling ? 2 : 1;
      auto* runs = reinterpret_cast<WCRUN*>(reinterpret_cast<BYTE*>(&g.set) + offsetof(FD_GLYPHSET, awcrun));
      for (HGLYPH i = 0; i < 95; ++i) g.handles[i] = 1000 + 32 + i;
      if (falling) {
        runs[0] = WCRUN{u'a', 2, g.handles};
        runs[1] = WCRUN{u'A', 2, g.handles};
      } else {
        runs[0] = WCRUN{u' ', 95, g.handles};
      }
    };
    fill(driver_.glyphs, false);
    fill(driver_.falling, true);
    DRVFN fns[] = {{INDEX_DrvQueryFont, reinterpret_cast<PFN>(&QueryFont)},
                   {INDEX_DrvQueryFontTree, reinterpret_cast<PFN>(&QueryFontTree)},
                   {INDEX_DrvQueryAdvanceWidths, reinterpret_cast<PFN>(&QueryAdvanceWidths)}};
    hdev_ = CreateDevice(DRVENABLEDATA{DDI_DRIVER_VERSION_NT5, 3, fns});
    ASSERT_NE(hdev_, nullptr);
    FindDevice(hdev_)->dhpdev = reinterpret_cast<DHPDEV>(&driver_);
  }
  void TearDown() override {
    ReleaseDeviceFonts(hdev_);
    DeleteDevice(hdev_);
    g_driver = nullptr;
  }
  static LOGFONTW Logfont(const char16_t* face, LONG height, LONG weight = FW_NORMAL, bool italic = false) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return lf;
  }
  Driver driver_;
  HDEV hdev_ = nullptr;
};

TEST_F(DeviceFaces, TheDriverIsAskedOnceForEveryFaceItCounts) {
  auto faces = velwin::ddi::DeviceFaces(hdev_, 5);
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(faces->size(), 4u) << "the broken description is left out";
  EXPECT_EQ((*faces)[0]->face, u"Courier");
  EXPECT_EQ((*faces)[0]->index, 1u);
  EXPECT_EQ((*faces)[2]->family, u"Times Roman");
  EXPECT_EQ((*faces)[0]->glyphs.size(), 95u);
  EXPECT_TRUE((*faces)[2]->glyphs.empty()) << "a glyph set whose runs fall is not used";
  HGLYPH hg = 0;
  ASSERT_TRUE((*faces)[0]->Glyph(u'A', &hg));
  EXPECT_EQ(hg, 1000u + 'A');
  ASSERT_TRUE((*faces)[0]->Glyph(u'\u00E9', &hg)) << "the default character stands in";
  EXPECT_EQ(hg, 1000u + '?');
  EXPECT_FALSE((*faces)[2]->Glyph(u'A', &hg));
  // Asked once: the same list until the device lets its fonts go.
  EXPECT_EQ(velwin::ddi::DeviceFaces(hdev_, 5), faces);
  ReleaseDeviceFonts(hdev_);
  EXPECT_NE(velwin::ddi::DeviceFaces(hdev_, 2), faces);
  EXPECT_EQ(velwin::ddi::DeviceFaces(hdev_, 2)->size(), 2u);
}

TEST_F(DeviceFaces, LogicalFontsNameAFaceOrAFamilyMember) {
  auto faces = velwin::ddi::DeviceFaces(hdev_, 4);
  struct Case {
    const char16_t* name;
    LONG weight;
    bool italic;
    const char16_t* face;  // null: none
  } cases[] = {
      {u"Courier", FW_NORMAL, false, u"Courier"},
      {u"courier", FW_BOLD, false, u"Courier"},  // by face name, whatever the weight
      {u"@Courier", FW_NORMAL, false, u"Courier"},
      {u"Times Bd", FW_NORMAL, false, u"Times Bd"},
      {u"Times Roman", FW_NORMAL, false, u"Times Roman"},
      {u"Times Roman", FW_BOLD, false, u"Times Bd"},
      {u"Times Roman", FW_NORMAL, true, u"Times It"},
      {u"Times", FW_NORMAL, false, nullptr},
      {u"DejaVu Sans", FW_NORMAL, false, nullptr},
      {u"", FW_NORMAL, false, nullptr},
  };
  for (const auto& c : cases) {
    const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    auto face = MatchDeviceFace(*faces, Logfont(c.name, -40, c.weight, c.italic));
    if (c.face == nullptr) {
      EXPECT_EQ(face, nullptr) << name;
    } else {
      ASSERT_NE(face, nullptr) << name;
      EXPECT_EQ(face->face, c.face) << name;
    }
  }
}

TEST_F(DeviceFaces, TextInADeviceFontTakesTheDriversHandlesAndWidths) {
  auto faces = velwin::ddi::DeviceFaces(hdev_, 4);
  TextRequest r;
  r.hdev = hdev_;
  r.logfont = Logfont(u"Courier", -40);
  r.resolution = SIZE{300, 300};
  r.text = u"Ab\u00E9";
  r.origin = POINTL{100, 200};
  r.align = TA_BASELINE;
  r.device = MatchDeviceFace(*faces, r.logfont);
  ASSERT_NE(r.device, nullptr);
  auto so = CreateTextObjects(r);
  ASSERT_NE(so, nullptr);
  FONTOBJ* fo = so->fontobj();
  EXPECT_EQ(fo->flFontType, FO_TYPE_DEVICE);
  EXPECT_EQ(fo->iFace, 1u);
  EXPECT_EQ(fo->ulStyleSize, 10u) << "a 40-pixel em at 300 dpi is 9.6 points";
  // The driver's metrics, and a transform of 40 pixels an em of 1,000 units.
  IFIMETRICS* ifi = FONTOBJ_pifi(fo);
  ASSERT_NE(ifi, nullptr);
  EXPECT_EQ(ifi->fwdUnitsPerEm, 1000);
  XFORML x{};
  ASSERT_NE(XFORMOBJ_iGetXform(FONTOBJ_pxoGetXform(fo), &x), ULONG(DDI_ERROR));
  EXPECT_FLOAT_EQ(x.eM11, 0.04f);
  EXPECT_FLOAT_EQ(x.eM22, 0.04f);
  // Handles from the glyph set (the default character's for é), widths
  // from the driver asked with this font object, no glyph definitions.
  EXPECT_EQ(driver_.asked, (std::vector<HGLYPH>{1000 + 'A', 1000 + 'b', 1000 + '?'}));
  EXPECT_EQ(driver_.asked_font, fo);
  const STROBJ* s = so->strobj();
  ASSERT_NE(s->pgp, nullptr);
  EXPECT_EQ(s->pgp[0].ptl.x, 100);
  EXPECT_EQ(s->pgp[1].ptl.x, 100 + 66);  // 'A' is 65.5 pixels, rounded up
  EXPECT_EQ(s->pgp[2].ptl.x, 100 + 66 + 99);
  EXPECT_EQ(s->pgp[0].pgdf, nullptr);
  EXPECT_EQ(std::u16string(s->pwszOrg, s->cGlyphs), u"Ab\u00E9");
  EXPECT_EQ(s->ulCharInc, 0u) << "the advances differ";
  ULONG cGlyph = 0;
  GLYPHDATA* data = nullptr;
  HGLYPH hg = 1000 + 'A';
  EXPECT_EQ(FONTOBJ_cGetGlyphs(fo, FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&data)), 0u);
  EXPECT_EQ(FONTOBJ_pvTrueTypeFontFile(fo, &cGlyph), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));

  // A positive height is the cell: 50 pixels of 1,000 units ascender plus
  // descender is a 50-pixel em here; bold asked of a face without
  // simulations is not simulated.
  r.logfont = Logfont(u"Times Roman", 50, FW_NORMAL, false);
  r.device = MatchDeviceFace(*faces, r.logfont);
  r.text = u"A";
  auto cell = CreateTextObjects(r);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(XFORMOBJ_iGetXform(FONTOBJ_pxoGetXform(cell->fontobj()), &x), ULONG(DDI_ERROR));
  EXPECT_FLOAT_EQ(x.eM22, 0.05f);
  EXPECT_EQ(cell->fontobj()->flFontType, FO_TYPE_DEVICE);

  // Without the driver's widths there is nothing to place the glyphs by.
  driver_.answer_widths = false;
  r.logfont = Logfont(u"Courier", -41);
  r.device = MatchDeviceFace(*faces, r.logfont);
  SetLastError(0);
  EXPECT_EQ(CreateTextObjects(r), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
  // The caller's advances need none.
  const INT dx[] = {30};
  r.dx = dx;
  auto placed = CreateTextObjects(r);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->strobj()->pgp[0].ptl.x, 100);
}

}  // namespace
