// Font objects against FreeType reading the same face files directly:
// fields, metrics, transform, font file, glyph outlines and bitmaps.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ddi/text/font_tables.h"
#include "ddi/text/fontobj.h"
#include "velwin/last_error.h"
#include "velwin/winddi.h"

namespace {

using velwin::ddi::FontObject;
using velwin::ddi::FontRequest;
using velwin::ddi::RealizeFont;

// The comparisons hold only while the DejaVu fonts are installed at these paths and the engine's
// match for the family name lands on the same file; a different match shows up as failed metrics
// or outlines.
const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kDejaVuMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char kDejaVuSerifBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

// Heights are passed negative throughout, which asks for an em of that many pixels: -50 is 50
// pixels per em. The resolution is fixed at 600 dpi both ways, and a null hdev realises the font
// without a driver.
FontRequest Request(const char16_t* face, LONG height, LONG escapement = 0, LONG weight = FW_NORMAL,
                    bool italic = false, HDEV hdev = nullptr) {
  FontRequest r;
  r.hdev = hdev;
  r.resolution = SIZE{600, 600};
  r.logfont.lfHeight = height;
  // Escapement and orientation get the same angle, so the glyphs turn together with the baseline.
  r.logfont.lfEscapement = r.logfont.lfOrientation = escapement;
  r.logfont.lfWeight = weight;
  r.logfont.lfItalic = italic ? 1 : 0;
  // The copy stops one character short of LF_FACESIZE, so the zeroed logfont keeps its terminator
  // even for a name that is too long.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) r.logfont.lfFaceName[i] = face[i];
  return r;
}

// FreeType on its own, sized as the engine sizes an em height.
class Reference {
 public:
  // At 72 dpi a point is one pixel, so the size in 26.6 points is the em in pixels: ppem 64 passes
  // 4096 and gives an em of 64 pixels.
  Reference(const char* file, int ppem) {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, file, 0, &face_), 0) << file;
    FT_Set_Char_Size(face_, ppem * 64, ppem * 64, 72, 72);
  }
  // The face goes first because it belongs to the library: closing the library frees its remaining
  // faces, and the face pointer would then dangle.
  ~Reference() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face operator->() const { return face_; }
  FT_Face get() const { return face_; }
  // Loads the glyph of the character and turns it by the escapement.
  FT_GlyphSlot Load(char16_t ch, FT_Int32 flags, LONG escapement) {
    // FT_LOAD_NO_BITMAP keeps an embedded bitmap from being loaded, since the turn below works on
    // an outline. The slot belongs to the face and is overwritten by the next load, so a caller
    // has to finish with it first.
    EXPECT_EQ(FT_Load_Glyph(face_, FT_Get_Char_Index(face_, ch), flags | FT_LOAD_NO_BITMAP), 0);
    const double a = escapement / 10.0 * M_PI / 180.0;
    // Both values are rounded to 16.16 before use. At 90 degrees std::cos gives about 6e-17, which
    // becomes exactly 0 here, so right angles stay exact and the casts to FT_Fixed below cut
    // nothing off.
    const double c = std::round(std::cos(a) * 65536) / 65536, s = std::round(std::sin(a) * 65536) / 65536;
    // FreeType's y points up, so this matrix turns counter-clockwise: at 900 it takes (1, 0) to
    // (0, 1), the baseline running up the page.
    const FT_Matrix turn{FT_Fixed(c * 65536), FT_Fixed(-s * 65536), FT_Fixed(s * 65536), FT_Fixed(c * 65536)};
    FT_Outline_Transform(&face_->glyph->outline, &turn);
    return face_->glyph;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The offset is in bytes from the start of the record, not in characters, and the name is read up
// to its terminating zero.
std::u16string NameAt(const IFIMETRICS* ifi, PTRDIFF offset) {
  return std::u16string(reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(ifi) + offset));
}

TEST(DdiFontObject, RealisationsAndTheirFields) {
  auto a = RealizeFont(Request(u"DejaVu Sans", -50));
  ASSERT_NE(a, nullptr);
  // The first realisation is still held here, so comparing pointers shows that the second request
  // found it rather than made an equal one.
  auto again = RealizeFont(Request(u"DejaVu Sans", -50));
  auto other = RealizeFont(Request(u"DejaVu Sans", -51));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(again.get(), a.get()) << "one realisation per request";
  EXPECT_NE(a->obj.iUniq, 0u);
  EXPECT_NE(other->obj.iUniq, a->obj.iUniq);
  EXPECT_EQ(other->obj.iTTUniq, a->obj.iTTUniq) << "same face file";
  EXPECT_EQ(velwin::ddi::FontFromObj(&a->obj), a.get());
  EXPECT_EQ(velwin::ddi::FontFromObj(nullptr), nullptr);

  // Bold italic DejaVu Sans is expected from a real face, so its type has no simulation bit. The
  // two IPAPGothic requests expect the missing weight or slant to be simulated and reported in the
  // type.
  struct Case {
    FontRequest request;
    FLONG type;
    // The em height in points: 50 pixels at 600 dpi is 50 * 72 / 600 = 6, and 100 pixels is 12.
    ULONG style_size;
  } cases[] = {
      {Request(u"DejaVu Sans", -50), FO_TYPE_TRUETYPE, 6},
      {Request(u"DejaVu Sans", -100, 0, FW_BOLD, true), FO_TYPE_TRUETYPE, 12},  // faces for both exist
      {Request(u"IPAPGothic", -50, 0, FW_BOLD), FO_TYPE_TRUETYPE | FO_SIM_BOLD, 6},
      {Request(u"IPAPGothic", -50, 0, FW_NORMAL, true), FO_TYPE_TRUETYPE | FO_SIM_ITALIC, 6},
  };
  for (const auto& c : cases) {
    auto f = RealizeFont(c.request);
    ASSERT_NE(f, nullptr);
    SCOPED_TRACE(std::string(c.request.logfont.lfFaceName, c.request.logfont.lfFaceName + 4));
    EXPECT_EQ(f->obj.flFontType, c.type);
    EXPECT_EQ(f->obj.sizLogResPpi.cx, 600);
    EXPECT_EQ(f->obj.sizLogResPpi.cy, 600);
    EXPECT_EQ(f->obj.ulStyleSize, c.style_size);
    EXPECT_EQ(f->obj.iFace, 1u);
    EXPECT_GT(f->obj.cxMax, 0u);
    EXPECT_EQ(f->obj.pvConsumer, nullptr);
  }

  // Cleared first, so the code read afterwards can only come from the refused request. One zero
  // side of the resolution is enough to refuse it.
  SetLastError(0);
  FontRequest bad = Request(u"DejaVu Sans", -50);
  bad.resolution = SIZE{0, 600};
  EXPECT_EQ(RealizeFont(bad), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(DdiFontObject, MetricsAgainstTheFace) {
  struct Case {
    const char16_t* request;
    const char* file;
    const char16_t* face_name;
    BYTE pitch_and_family;
    USHORT selection;
  } cases[] = {
      {u"DejaVu Sans", kDejaVuSans, u"DejaVu Sans", FF_SWISS | VARIABLE_PITCH, FM_SEL_REGULAR},
      {u"DejaVu Sans Mono", kDejaVuMono, u"DejaVu Sans Mono", FF_MODERN | FIXED_PITCH, FM_SEL_REGULAR},
      {u"@DejaVu Serif", kDejaVuSerifBold, u"@DejaVu Serif Bold", FF_ROMAN | VARIABLE_PITCH, FM_SEL_BOLD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The weight follows from the selection the case expects. The serif request names only the
    // family, so asking for FW_BOLD is what leads to the bold file.
    auto f = RealizeFont(Request(c.request, -64, 0, c.selection == FM_SEL_BOLD ? FW_BOLD : FW_NORMAL));
    ASSERT_NE(f, nullptr);
    const IFIMETRICS* ifi = FONTOBJ_pifi(&f->obj);
    ASSERT_NE(ifi, nullptr);
    // The tables and face fields compared below are in font units, so the size of 64 given here
    // has no effect on them.
    Reference ref(c.file, 64);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ref.get(), FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ref.get(), FT_SFNT_HHEA));
    EXPECT_EQ(ifi->fwdUnitsPerEm, ref->units_per_EM);
    EXPECT_EQ(ifi->fwdWinAscender, os2->usWinAscent);
    EXPECT_EQ(ifi->fwdWinDescender, os2->usWinDescent);
    EXPECT_EQ(ifi->fwdMacAscender, hhea->Ascender);
    EXPECT_EQ(ifi->fwdMacDescender, hhea->Descender);
    EXPECT_EQ(ifi->fwdTypoAscender, os2->sTypoAscender);
    EXPECT_EQ(ifi->fwdTypoDescender, os2->sTypoDescender);
    EXPECT_EQ(ifi->fwdAveCharWidth, os2->xAvgCharWidth);
    EXPECT_EQ(ifi->fwdMaxCharInc, hhea->advance_Width_Max);
    EXPECT_EQ(ifi->fwdUnderscoreSize, ref->underline_thickness);
    EXPECT_EQ(ifi->fwdStrikeoutPosition, os2->yStrikeoutPosition);
    EXPECT_EQ(ifi->usWinWeight, os2->usWeightClass);
    // The font box has y pointing up, so top is the face's yMax and bottom its yMin, the reverse
    // of a device rectangle.
    EXPECT_EQ(ifi->rclFontBox.left, ref->bbox.xMin);
    EXPECT_EQ(ifi->rclFontBox.top, ref->bbox.yMax);
    EXPECT_EQ(ifi->rclFontBox.bottom, ref->bbox.yMin);
    EXPECT_EQ(ifi->jWinPitchAndFamily, c.pitch_and_family);
    // The mask leaves the other selection bits out of the comparison.
    EXPECT_EQ(ifi->fsSelection & (FM_SEL_BOLD | FM_SEL_REGULAR | FM_SEL_ITALIC), c.selection);
    EXPECT_EQ(ifi->flInfo & FM_INFO_TECH_TRUETYPE, FM_INFO_TECH_TRUETYPE);
    EXPECT_EQ(ifi->panose.bFamilyType, os2->panose[0]);
    // The vendor id is four bytes without a terminator, so both strings are built with an explicit
    // length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ifi->achVendId), 4),
              std::string(reinterpret_cast<const char*>(os2->achVendID), 4));

    // Names follow the record, inside cjThis, at their offsets.
    const bool at = c.request[0] == u'@';
    // FreeType hands out char strings; widening them one char at a time is right only for ASCII
    // names such as these.
    const std::u16string family(ref->family_name, ref->family_name + std::strlen(ref->family_name));
    EXPECT_EQ(NameAt(ifi, ifi->dpwszFamilyName), (at ? u"@" : u"") + family);
    EXPECT_EQ(NameAt(ifi, ifi->dpwszFaceName), c.face_name);
    const std::u16string style(ref->style_name, ref->style_name + std::strlen(ref->style_name));
    EXPECT_EQ(NameAt(ifi, ifi->dpwszStyleName), style);
    EXPECT_GE(ifi->dpwszFamilyName, PTRDIFF(sizeof(IFIMETRICS)));
    // The unique name is expected last, and cjThis must end exactly at its terminator. A name of
    // five characters takes 2 * (5 + 1) = 12 bytes from its offset.
    const PTRDIFF last = ifi->dpwszUniqueName + PTRDIFF(2 * (NameAt(ifi, ifi->dpwszUniqueName).size() + 1));
    EXPECT_EQ(ifi->cjThis, ULONG(last));
  }
  EXPECT_EQ(FONTOBJ_pifi(nullptr), nullptr);
}

TEST(DdiFontObject, NotionalToDeviceTransform) {
  struct Case {
    LONG escapement;
    float m11, m12, m21, m22;  // in units of the scale
  } cases[] = {{0, 1, 0, 0, 1}, {900, 0, -1, 1, 0}, {1800, -1, 0, 0, -1}, {-900, 0, 1, -1, 0}};
  // At 900 the matrix is (0, -1, 1, 0): a step of one unit along the baseline becomes y = -1,
  // which is up on the device, where y grows downwards.
  for (const auto& c : cases) {
    auto f = RealizeFont(Request(u"DejaVu Sans", -100, c.escapement));
    ASSERT_NE(f, nullptr);
    XFORMOBJ* pxo = FONTOBJ_pxoGetXform(&f->obj);
    ASSERT_NE(pxo, nullptr);
    XFORML x{};
    // A half turn has zero off-diagonal entries and so still counts as a scale; only the quarter
    // turns are general.
    EXPECT_EQ(XFORMOBJ_iGetXform(pxo, &x), c.m12 != 0 ? ULONG(GX_GENERAL) : ULONG(GX_SCALE));
    // The face has 2048 units per em, so an em of 100 pixels is about 0.0488 pixels per unit.
    const float s = 100.0f / 2048;
    EXPECT_FLOAT_EQ(x.eM11, c.m11 * s) << c.escapement;
    EXPECT_FLOAT_EQ(x.eM12, c.m12 * s) << c.escapement;
    EXPECT_FLOAT_EQ(x.eM21, c.m21 * s) << c.escapement;
    EXPECT_FLOAT_EQ(x.eM22, c.m22 * s) << c.escapement;
    // The em through the transform is the height asked for, in FIX.
    POINTL em{0, 2048};
    POINTFIX out{};
    ASSERT_TRUE(XFORMOBJ_bApplyXform(pxo, XF_LTOFX, 1, &em, &out));
    // FIX counts sixteenths of a pixel, so the em must come out 1600 long. Taking the length makes
    // the check the same at every angle, and the tolerance of 1 covers the rounding of the
    // coordinates.
    EXPECT_NEAR(std::hypot(out.x, out.y), 100 * 16, 1);
  }
}

TEST(DdiFontObject, TrueTypeFileIsTheWholeFile) {
  std::ifstream in(kDejaVuSans, std::ios::binary);
  const std::string disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(disk.empty());
  auto a = RealizeFont(Request(u"DejaVu Sans", -20));
  // A different size and a turn make this a separate realisation of the same face, which still has
  // to answer with the same file pointer.
  auto b = RealizeFont(Request(u"DejaVu Sans", -30, 450));
  ASSERT_TRUE(a && b);
  ULONG size = 0, size_b = 0;
  const void* file = FONTOBJ_pvTrueTypeFontFile(&a->obj, &size);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(size, disk.size());
  EXPECT_EQ(std::memcmp(file, disk.data(), size), 0);
  EXPECT_EQ(FONTOBJ_pvTrueTypeFontFile(&b->obj, &size_b), file) << "one mapping per file";
  EXPECT_EQ(size_b, size);
  // Starts non-zero, so the check below proves that the refused call wrote the size itself.
  ULONG none = 7;
  EXPECT_EQ(FONTOBJ_pvTrueTypeFontFile(nullptr, &none), nullptr);
  EXPECT_EQ(none, 0u);
}

// FreeType's outline as the engine's path must come out: every contour a
// closed figure, quadratic curves as cubics, device y down, FIX units.
struct RefPoint {
  POINTFIX p;
  char kind;  // 'M' start, 'L' line, 'B' Bezier point
};

// FreeType's outline is in 26.6 with y up and FIX is 28.4 with y down, so each coordinate is
// divided by 4 and y negated: a y of 130 is -32.5 and rounds to -33. Points come in the order in
// which FreeType walks the contours.
std::vector<RefPoint> ReferencePath(const FT_Outline& outline) {
  struct State {
    std::vector<RefPoint> points;
    FT_Vector last{};
  } st;
  // Zeroing the struct leaves shift and delta at 0, so the callbacks get the coordinates unscaled.
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* u) {
    auto* s = static_cast<State*>(u);
    s->points.push_back({POINTFIX{FIX(std::lround(to->x / 4.0)), FIX(std::lround(-to->y / 4.0))}, 'M'});
    // The current point is kept in FreeType's own units, before rounding, because conic_to builds
    // its control points from it. A callback that did not update it would bend the next curve.
    s->last = *to;
    return 0;
  };
  funcs.line_to = [](const FT_Vector* to, void* u) {
    auto* s = static_cast<State*>(u);
    s->points.push_back({POINTFIX{FIX(std::lround(to->x / 4.0)), FIX(std::lround(-to->y / 4.0))}, 'L'});
    s->last = *to;
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
    auto* s = static_cast<State*>(u);
    const double p0x = s->last.x, p0y = s->last.y;
    // A quadratic curve becomes the same curve as a cubic when each control point lies two thirds
    // of the way from its end to the quadratic's control point. With ends 0 and 192 and control 96
    // the new controls are 64 and 128.
    const double c1x = p0x + 2.0 / 3 * (c->x - p0x), c1y = p0y + 2.0 / 3 * (c->y - p0y);
    const double c2x = to->x + 2.0 / 3 * (c->x - to->x), c2y = to->y + 2.0 / 3 * (c->y - to->y);
    for (auto [x, y] : {std::pair{c1x, c1y}, std::pair{c2x, c2y}, std::pair{double(to->x), double(to->y)}})
      s->points.push_back({POINTFIX{FIX(std::lround(x / 4)), FIX(std::lround(-y / 4))}, 'B'});
    s->last = *to;
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
    auto* s = static_cast<State*>(u);
    for (const FT_Vector* v : {c1, c2, to})
      s->points.push_back({POINTFIX{FIX(std::lround(v->x / 4.0)), FIX(std::lround(-v->y / 4.0))}, 'B'});
    s->last = *to;
    return 0;
  };
  // FreeType brings every contour back to its start point by itself, so no callback is needed for
  // closing. The cast is there because the function takes a non-const outline.
  EXPECT_EQ(FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &st), 0);
  return st.points;
}

struct GlyphCase {
  const char16_t* face;
  const char* file;
  char16_t ch;
  // Positive here; the tests negate it for the request, so that both sides are sized by the em.
  int ppem;
  LONG escapement;
};

TEST(DdiFontObject, GlyphPathsMatchFreeTypeOutlines) {
  const GlyphCase cases[] = {
      {u"DejaVu Sans", kDejaVuSans, u'g', 200, 0},      // curves, two figures
      {u"DejaVu Sans", kDejaVuSans, u'B', 75, 0},       // lines and curves, three figures
      {u"DejaVu Sans", kDejaVuSans, u'@', 300, 900},    // turned a right angle
      {u"DejaVu Sans Mono", kDejaVuMono, u'Q', 120, 300},  // turned thirty degrees
      {u"DejaVu Sans", kDejaVuSans, u'.', 40, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.ch)) + " at " + std::to_string(c.escapement));
    auto f = RealizeFont(Request(c.face, -c.ppem, c.escapement));
    ASSERT_NE(f, nullptr);
    Reference ref(c.file, c.ppem);
    // Glyph handles are the face's glyph indices, so the index FreeType finds in the same file can
    // be given straight to the engine.
    HGLYPH hg = FT_Get_Char_Index(ref.get(), c.ch);
    GLYPHDATA* gd = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(&f->obj, FO_PATHOBJ, 1, &hg, reinterpret_cast<PVOID*>(&gd)), 1u);
    ASSERT_NE(gd, nullptr);
    EXPECT_EQ(gd->hg, hg);
    // The reference is loaded without hinting, as the path is expected unhinted. Hinting would
    // shift points towards the pixel grid by more than the tolerance below.
    const std::vector<RefPoint> want = ReferencePath(ref.Load(c.ch, FT_LOAD_NO_HINTING, c.escapement)->outline);

    // Enumerate the path: each record's points with the kind they draw.
    std::vector<RefPoint> got;
    PATHOBJ* ppo = gd->gdf.ppo;
    PATHOBJ_vEnumStart(ppo);
    PATHDATA pd{};
    bool more = true;
    int figures = 0, closed = 0;
    while (more) {
      // The result tells whether more records follow, so the last record arrives together with
      // FALSE. It is handled before the loop condition is tested, or the final figure would be
      // lost.
      more = PATHOBJ_bEnum(ppo, &pd);
      ULONG i = 0;
      // The first point of a record that begins a figure is its start. Stepping i past it leaves
      // only drawn points, which for curves must come in threes; a record without the flag carries
      // on the figure before it.
      if (pd.flags & PD_BEGINSUBPATH) got.push_back({pd.pptfx[i++], 'M'}), ++figures;
      if (pd.flags & PD_BEZIERS) {
        EXPECT_EQ((pd.count - i) % 3, 0u);
      }
      for (; i < pd.count; ++i) got.push_back({pd.pptfx[i], (pd.flags & PD_BEZIERS) ? 'B' : 'L'});
      if (pd.flags & PD_CLOSEFIGURE) ++closed;
    }
    EXPECT_EQ(figures, closed) << "every contour closed";
    // A fatal check, because the loop below indexes both vectors up to the size of one.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind) << i;
      // One FIX unit, a sixteenth of a pixel, is allowed for rounding at different steps.
      EXPECT_NEAR(got[i].p.x, want[i].p.x, 1) << i;
      EXPECT_NEAR(got[i].p.y, want[i].p.y, 1) << i;
    }
  }
}

TEST(DdiFontObject, GlyphBitmapsMatchFreeTypeMonochrome) {
  const GlyphCase cases[] = {
      {u"DejaVu Sans", kDejaVuSans, u'g', 37, 0},   // 23 wide: rows of 3 bytes, descender
      {u"DejaVu Sans", kDejaVuSans, u'W', 90, 0},
      {u"DejaVu Sans Mono", kDejaVuMono, u'j', 50, 900},
      {u"DejaVu Sans", kDejaVuSans, u'A', 64, 450},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.ch)) + " at " + std::to_string(c.escapement));
    auto f = RealizeFont(Request(c.face, -c.ppem, c.escapement));
    ASSERT_NE(f, nullptr);
    Reference ref(c.file, c.ppem);
    HGLYPH hg = FT_Get_Char_Index(ref.get(), c.ch);
    FT_Fixed advance = 0;
    FT_Get_Advance(ref.get(), hg, FT_LOAD_TARGET_MONO, &advance);
    // Hinted for monochrome, unlike the path test, because bitmaps are compared bit for bit. The
    // turn is applied to the outline after hinting, and the advance above is read separately, so
    // the escapement does not touch it.
    FT_GlyphSlot slot = ref.Load(c.ch, FT_LOAD_TARGET_MONO, c.escapement);
    ASSERT_EQ(FT_Render_Glyph(slot, FT_RENDER_MODE_MONO), 0);
    const FT_Bitmap& want = slot->bitmap;

    GLYPHDATA* gd = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(&f->obj, FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&gd)), 1u);
    const GLYPHBITS* gb = gd->gdf.pgb;
    ASSERT_NE(gb, nullptr);
    // The advance is 16.16 pixels, rounded to a whole pixel and then put into FIX: 0x178000 is
    // 23.5, becomes 24 and is expected as 384.
    EXPECT_EQ(gd->fxD, FIX((advance + 0x8000) >> 16) * 16);
    EXPECT_EQ(gb->ptlOrigin.x, slot->bitmap_left);
    // bitmap_top counts upwards from the baseline while the origin counts downwards, hence the
    // sign: a top of 28 is an origin of -28.
    EXPECT_EQ(gb->ptlOrigin.y, -slot->bitmap_top);
    ASSERT_EQ(gb->sizlBitmap.cx, LONG(want.width));
    ASSERT_EQ(gb->sizlBitmap.cy, LONG(want.rows));
    EXPECT_EQ(gd->rclInk.left, gb->ptlOrigin.x);
    EXPECT_EQ(gd->rclInk.bottom, gb->ptlOrigin.y + gb->sizlBitmap.cy);
    // A width of 23 takes (23 + 7) / 8 = 3 bytes. The engine's rows are stepped by this and
    // FreeType's by its own pitch, which may be wider.
    const size_t row = (want.width + 7) / 8;  // byte-aligned rows, no padding to words
    for (unsigned r = 0; r < want.rows; ++r)
      EXPECT_EQ(std::memcmp(gb->aj + r * row, want.buffer + r * want.pitch, row), 0) << "row " << r;
  }

  // A glyph without ink is one blank pixel at the origin.
  auto f = RealizeFont(Request(u"DejaVu Sans", -40));
  Reference ref(kDejaVuSans, 40);
  HGLYPH space = FT_Get_Char_Index(ref.get(), u' ');
  GLYPHDATA* gd = nullptr;
  ASSERT_EQ(FONTOBJ_cGetGlyphs(&f->obj, FO_GLYPHBITS, 1, &space, reinterpret_cast<PVOID*>(&gd)), 1u);
  EXPECT_EQ(gd->gdf.pgb->sizlBitmap.cx, 1);
  EXPECT_EQ(gd->gdf.pgb->sizlBitmap.cy, 1);
  EXPECT_EQ(gd->gdf.pgb->aj[0], 0);
  // The blank glyph must still move the pen, so that spaces keep their width.
  EXPECT_GT(gd->fxD, 0);

  // Handles beyond the face and unknown modes are refused.
  HGLYPH beyond = HGLYPH(ref->num_glyphs);
  PVOID out = nullptr;
  SetLastError(0);
  EXPECT_EQ(FONTOBJ_cGetGlyphs(&f->obj, FO_GLYPHBITS, 1, &beyond, &out), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(FONTOBJ_cGetGlyphs(&f->obj, 7, 1, &space, &out), 0u);
  EXPECT_EQ(FONTOBJ_cGetGlyphs(nullptr, FO_GLYPHBITS, 1, &space, &out), 0u);
}

TEST(DdiFontObject, KerningPairsCountedWithinTheTable) {
  // Table header (version 0, n subtables), subtable header (version, length,
  // coverage, nPairs, three search fields), pairs of six bytes.
  auto table = [](std::vector<std::vector<BYTE>> subtables) {
    std::vector<BYTE> t{0, 0, 0, BYTE(subtables.size())};
    for (auto& s : subtables) t.insert(t.end(), s.begin(), s.end());
    return t;
  };
  // The claimed pair count, the pairs really stored and the length field can be set apart from
  // each other, to build tables whose fields contradict their bytes.
  auto subtable = [](USHORT coverage, USHORT pairs, size_t stored, int length_delta = 0) {
    // With five pairs stored the true length is 14 + 30 = 44; a delta of -30 writes 14, as if
    // there were only the header. The bytes stay in place, and all five pairs are expected to
    // count.
    const size_t length = 14 + 6 * stored + length_delta;
    std::vector<BYTE> s{0, 0, BYTE(length >> 8), BYTE(length), BYTE(coverage >> 8), BYTE(coverage),
                        BYTE(pairs >> 8), BYTE(pairs), 0, 0, 0, 0, 0, 0};
    s.resize(14 + 6 * stored, 7);
    return s;
  };
  struct Case {
    const char* name;
    std::vector<BYTE> kern;
    ULONG pairs;
  } cases[] = {
      {"three pairs", table({subtable(0x0001, 3, 3)}), 3},
      {"a count beyond the bytes", table({subtable(0x0001, 500, 4)}), 4},
      {"a length that wrapped", table({subtable(0x0001, 5, 5, -30)}), 5},
      {"vertical first", table({subtable(0x0000, 9, 9), subtable(0x0001, 2, 2)}), 2},
      {"format 2 first", table({subtable(0x0201, 9, 9), subtable(0x0001, 1, 1)}), 1},
      {"the Mac layout", {0, 1, 0, 0, 0, 0, 0, 1}, 0},
      {"a short subtable header", {0, 0, 0, 1, 0, 0, 0, 14, 0, 1}, 0},
      {"nothing", {}, 0},
  };
  // The count comes from the first horizontal format 0 subtable, with others before it skipped,
  // and is held to the bytes present: 500 claimed with 4 stored gives 4. The short header claims
  // 14 bytes but has 6, so there is nothing to count.
  for (const auto& c : cases) EXPECT_EQ(velwin::ddi::KerningPairCount(c.kern), c.pairs) << c.name;
}

// The driver hears of every realisation of its device when the device lets them go.
std::vector<FONTOBJ*> g_destroyed;
// The driver table takes a plain function pointer, which can carry no state, so the calls are
// noted in a global list.
VOID APIENTRY RecordDestroyFont(FONTOBJ* pfo) { g_destroyed.push_back(pfo); }

TEST(DdiFontObject, DriverHearsOfDestroyedRealisations) {
  DRVFN fns[] = {{INDEX_DrvDestroyFont, reinterpret_cast<PFN>(&RecordDestroyFont)}};
  DRVENABLEDATA ded{DDI_DRIVER_VERSION_NT5, 1, fns};
  HDEV hdev = velwin::ddi::CreateDevice(ded);
  ASSERT_NE(hdev, nullptr);
  g_destroyed.clear();
  auto a = RealizeFont(Request(u"DejaVu Sans", -20, 0, FW_NORMAL, false, hdev));
  auto b = RealizeFont(Request(u"DejaVu Sans", -21, 0, FW_NORMAL, false, hdev));
  // The same font as the first request but without a device, so releasing the device must not
  // report it.
  auto elsewhere = RealizeFont(Request(u"DejaVu Sans", -20));
  ASSERT_TRUE(a && b && elsewhere);
  EXPECT_NE(a.get(), elsewhere.get()) << "realisations are per device";
  velwin::ddi::ReleaseDeviceFonts(hdev);
  ASSERT_EQ(g_destroyed.size(), 2u);
  EXPECT_EQ(g_destroyed[0], &a->obj);
  EXPECT_EQ(g_destroyed[1], &b->obj);
  // The first realisation is still held by the test, yet it must not be found again: release took
  // it out of the cache even though it lives on.
  auto fresh = RealizeFont(Request(u"DejaVu Sans", -20, 0, FW_NORMAL, false, hdev));
  EXPECT_NE(fresh->obj.iUniq, a->obj.iUniq) << "a new realisation after release";
  a.reset();
  b.reset();
  fresh.reset();
  velwin::ddi::ReleaseDeviceFonts(hdev);

  // A full cache makes room with the least recently used realisations
  // nobody holds; one still held stays.
  g_destroyed.clear();
  // The oldest realisation of all, and so first in line to go if being held did not protect it.
  auto held = RealizeFont(Request(u"DejaVu Sans", -10, 0, FW_NORMAL, false, hdev));
  std::vector<FONTOBJ*> order;
  const size_t n = 2 * velwin::ddi::kMaxFontRealizations;
  for (size_t i = 0; i < n; ++i) {
    // Each turn asks for a new height, from -11 to -138, and drops its reference at the end, so
    // every one of these is idle when the next is made.
    auto f = RealizeFont(Request(u"DejaVu Sans", -LONG(11 + i), 0, FW_NORMAL, false, hdev));
    ASSERT_NE(f, nullptr);
    order.push_back(&f->obj);
  }
  // There are 128 requests for 64 places, so at least 64 must have been destroyed by now.
  ASSERT_GE(g_destroyed.size(), n - velwin::ddi::kMaxFontRealizations);
  // No height is asked for twice, so least recently used is the order of creation. The pointers
  // are only compared, since the records behind them may be gone.
  for (size_t i = 0; i < g_destroyed.size(); ++i) EXPECT_EQ(g_destroyed[i], order[i]) << i;
  EXPECT_EQ(RealizeFont(Request(u"DejaVu Sans", -10, 0, FW_NORMAL, false, hdev)), held);
  held.reset();
  // Release comes before DeleteDevice because it calls the device's driver for each font left.
  velwin::ddi::ReleaseDeviceFonts(hdev);
  EXPECT_TRUE(velwin::ddi::DeleteDevice(hdev));
}

}  // namespace
