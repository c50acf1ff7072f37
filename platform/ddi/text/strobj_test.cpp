// String objects: glyph positions against the text layer's own advances
// (GetTextExtentPoint32W on the same logical font), flags, background box,
// and enumeration in batches that stop at the end of the string.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ddi/text/strobj.h"
#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/winddi.h"

namespace {

using velwin::ddi::CreateTextObjects;
using velwin::ddi::StringObject;
using velwin::ddi::TextRequest;

// Builds a logical font with lfEscapement and lfOrientation equal, both in tenths of a degree. The
// name copy stops at LF_FACESIZE - 1 characters, so the last element of the zeroed array still
// ends the name.
LOGFONTW Font(const char16_t* face, LONG height, LONG escapement = 0) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfWeight = FW_NORMAL;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

// The text layer's measures of the same logical font (without its escapement).
struct TextLayer {
  explicit TextLayer(LOGFONTW lf) : dc(CreateCompatibleDC(nullptr)) {
    // Extents are measured along an unturned baseline. The tests turn them by the escapement
    // themselves, so a mistake in the turning under test cannot hide in the expected values.
    lf.lfEscapement = lf.lfOrientation = 0;
    font = CreateFontIndirectW(&lf);
    previous = SelectObject(dc, font);
    GetTextMetricsW(dc, &tm);
  }
  ~TextLayer() {
    // The font has to leave the DC before DeleteObject, which does not delete a GDI font that is
    // still selected.
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
  }
  LONG Extent(std::u16string_view text) const {
    SIZE size{};
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, so it does not
    // compile in a function that returns LONG.
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size));
    return size.cx;
  }
  HDC dc;
  HFONT font;
  HGDIOBJ previous;
  TEXTMETRICW tm{};
};

// The request keeps only a view of the text, so the string passed in must outlive the
// CreateTextObjects call made with it.
TextRequest Request(const LOGFONTW& lf, std::u16string_view text, POINTL origin, UINT align = TA_BASELINE) {
  TextRequest r;
  r.logfont = lf;
  r.resolution = SIZE{600, 600};
  r.text = text;
  r.origin = origin;
  r.align = align;
  return r;
}

// Every position, enumerated in the object's own batches.
std::vector<GLYPHPOS> Enumerate(STROBJ* pstro) {
  std::vector<GLYPHPOS> all;
  STROBJ_vEnumStart(pstro);
  BOOL more = TRUE;
  // Comparing with TRUE ends the loop on DDI_ERROR as well as on FALSE. The insert comes before
  // this test runs again, so the batch delivered together with FALSE is still collected.
  while (more == TRUE) {
    ULONG count = 0;
    GLYPHPOS* gp = nullptr;
    more = STROBJ_bEnum(pstro, &count, &gp);
    EXPECT_NE(more, BOOL(DDI_ERROR));
    all.insert(all.end(), gp, gp + count);
  }
  return all;
}

// Expects glyph i at the origin plus the extent of the i characters before it, turned by the
// escapement and rounded once. Rounding each advance separately would drift away from these values
// on the 30 degree case.
TEST(DdiStringObject, PositionsFollowTheTextLayersAdvances) {
  const std::u16string text = u"Wavy Type, fi!";
  struct Case {
    const char16_t* face;
    LONG height;
    LONG escapement;
    FLONG direction;
  } cases[] = {
      {u"DejaVu Sans", -100, 0, SO_HORIZONTAL},
      {u"DejaVu Sans", -33, 900, SO_VERTICAL | SO_REVERSED},
      {u"DejaVu Sans Mono", -50, 2700, SO_VERTICAL},
      {u"DejaVu Serif", -80, 1800, SO_HORIZONTAL | SO_REVERSED},
      {u"DejaVu Sans", -60, 300, 0},
  };
  const POINTL origin{1000, 2000};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.escapement));
    const LOGFONTW lf = Font(c.face, c.height, c.escapement);
    TextLayer layer(lf);
    auto so = CreateTextObjects(Request(lf, text, origin));
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->obj.cGlyphs, text.size());
    EXPECT_EQ(so->obj.flAccel, c.direction | SO_FLAG_DEFAULT_PLACEMENT);
    EXPECT_EQ(std::u16string(so->obj.pwszOrg), text);
    const std::vector<GLYPHPOS> got = Enumerate(&so->obj);
    ASSERT_EQ(got.size(), text.size());
    // Tenths of a degree to radians. For 900, cos is 0 and sin is 1, so x stays at 1000 and y
    // falls from 2000 by the extent: the text runs up the device, hence SO_VERTICAL with
    // SO_REVERSED.
    const double a = c.escapement / 10.0 * M_PI / 180.0;
    for (size_t i = 0; i < text.size(); ++i) {
      const double along = layer.Extent(std::u16string_view(text).substr(0, i));
      EXPECT_EQ(got[i].ptl.x, std::lround(origin.x + along * std::cos(a))) << i;
      // The sine is subtracted because device y grows downwards while the escapement turns
      // counterclockwise.
      EXPECT_EQ(got[i].ptl.y, std::lround(origin.y - along * std::sin(a))) << i;
    }
    const double total = layer.Extent(text);
    EXPECT_EQ(so->end.x, std::lround(origin.x + total * std::cos(a)));
    EXPECT_EQ(so->end.y, std::lround(origin.y - total * std::sin(a)));
    // Fixed pitch along an axis: one increment for all.
    const bool mono = std::u16string(c.face) == u"DejaVu Sans Mono";
    // Only the monospaced case, drawn straight down at 2700, may report a common advance. Since
    // its pitch is fixed, the extent of a single x stands for each glyph; the proportional faces
    // must give 0.
    EXPECT_EQ(so->obj.ulCharInc, mono ? ULONG(layer.Extent(u"x")) : 0u);
  }
}

TEST(DdiStringObject, AlignmentBackgroundAndCallerAdvances) {
  const LOGFONTW lf = Font(u"DejaVu Sans", -120);
  TextLayer layer(lf);
  const std::u16string text = u"Height";
  const LONG width = layer.Extent(text), ascent = layer.tm.tmAscent, descent = layer.tm.tmDescent;
  struct Case {
    UINT align;
    LONG x0, baseline;  // first origin and baseline for reference point (500, 700)
  } cases[] = {
      {TA_TOP | TA_LEFT, 500, 700 + ascent},
      {TA_BASELINE | TA_LEFT, 500, 700},
      {TA_BOTTOM | TA_RIGHT, 500 - width, 700 - descent},
      {TA_TOP | TA_CENTER, 500 - width / 2, 700 + ascent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    auto so = CreateTextObjects(Request(lf, text, POINTL{500, 700}, c.align));
    ASSERT_NE(so, nullptr);
    ASSERT_NE(so->obj.pgp, nullptr) << "short strings carry their positions";
    // One pixel of slack covers the centred case, where half of an odd width may round either way.
    // The baseline involves no halving and is compared exactly.
    EXPECT_NEAR(so->obj.pgp[0].ptl.x, c.x0, 1);
    EXPECT_EQ(so->obj.pgp[0].ptl.y, c.baseline);
    const RECTL& bk = so->obj.rclBkGround;
    EXPECT_NEAR(bk.left, c.x0, 1);
    EXPECT_NEAR(bk.right, c.x0 + width, 1);
    EXPECT_EQ(bk.top, c.baseline - ascent);
    EXPECT_EQ(bk.bottom, c.baseline + descent);
  }

  // lpDx replaces the font's advances; the placement is no longer the font's.
  const INT dx[] = {100, -20, 300, 0, 50, 7, 999};
  TextRequest r = Request(lf, text, POINTL{10, 20});
  // The span covers six of the seven advances, so the trailing 999 would show up in the end point
  // if more than the text's length were read.
  r.dx = std::span<const INT>(dx, text.size());
  auto so = CreateTextObjects(r);
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->obj.flAccel, SO_HORIZONTAL);
  EXPECT_EQ(so->obj.ulCharInc, 0u);
  // The running sum gives origins 10, 110, 90, 390, 390 and 440, and the end point 447. A negative
  // advance moves back and a zero one stacks two glyphs on the same spot.
  LONG x = 10;
  for (size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(so->obj.pgp[i].ptl.x, x) << i;
    EXPECT_EQ(so->obj.pgp[i].ptl.y, 20) << i;
    x += dx[i];
  }
  EXPECT_EQ(so->end.x, x);

  // Advances past the device's range stop at its edge instead of wrapping.
  const INT huge[] = {INT32_MAX, INT32_MAX, INT32_MAX};
  // The second glyph would stand at 1000 + 2147483647, which no LONG holds, so it and everything
  // after it must sit at INT32_MAX.
  TextRequest far = Request(lf, u"abc", POINTL{1000, 0});
  far.dx = huge;
  auto clamped = CreateTextObjects(far);
  ASSERT_NE(clamped, nullptr);
  EXPECT_EQ(clamped->obj.pgp[1].ptl.x, INT32_MAX);
  EXPECT_EQ(clamped->obj.pgp[2].ptl.x, INT32_MAX);
  EXPECT_EQ(clamped->obj.rclBkGround.right, INT32_MAX);

  // An lpDx shorter than the text, or an unknown glyph mode, is refused.
  r.dx = std::span<const INT>(dx, 3);
  SetLastError(0);
  EXPECT_EQ(CreateTextObjects(r), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The short dx is cleared first, so that the glyph mode is the only reason left for the refusal.
  r.dx = {};
  r.glyph_mode = 9;
  EXPECT_EQ(CreateTextObjects(r), nullptr);
}

// Walks the same ten glyphs in several batch sizes and compares them with one object that carries
// them all in pgp. Batches of 5 matter most: the second full batch must itself answer FALSE, with
// no empty batch after it.
TEST(DdiStringObject, EnumerationStopsAtTheEnd) {
  const LOGFONTW lf = Font(u"DejaVu Sans", -40);
  const std::u16string text = u"abcdefghij";
  struct Case {
    ULONG batch;
    std::vector<ULONG> counts;
  } cases[] = {{3, {3, 3, 3, 1}}, {5, {5, 5}}, {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {10, {10}}, {64, {10}}};
  // With the default batch of 64 this string has its pgp set, so it can be indexed directly as the
  // reference.
  auto whole = CreateTextObjects(Request(lf, text, POINTL{0, 0}));
  ASSERT_NE(whole, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.batch);
    TextRequest r = Request(lf, text, POINTL{0, 0});
    r.batch = c.batch;
    auto so = CreateTextObjects(r);
    ASSERT_NE(so, nullptr);
    // A batch of exactly ten still fits the string, so pgp is null only when the batch is smaller
    // than the text.
    EXPECT_EQ(so->obj.pgp == nullptr, c.batch < text.size()) << "the driver must enumerate long strings";
    for (int pass = 0; pass < 2; ++pass) {  // vEnumStart starts again
      STROBJ_vEnumStart(&so->obj);
      size_t seen = 0;
      for (size_t k = 0; k < c.counts.size(); ++k) {
        // 99 is no expected count, so a call that leaves the output unwritten is noticed.
        ULONG count = 99;
        GLYPHPOS* gp = nullptr;
        const BOOL more = STROBJ_bEnum(&so->obj, &count, &gp);
        EXPECT_EQ(more, k + 1 < c.counts.size() ? TRUE : FALSE) << k;
        // Fatal, because the loop below indexes gp and the reference array by this count.
        ASSERT_EQ(count, c.counts[k]) << k;
        for (ULONG i = 0; i < count; ++i) {
          EXPECT_EQ(gp[i].hg, whole->obj.pgp[seen + i].hg);
          EXPECT_EQ(gp[i].ptl.x, whole->obj.pgp[seen + i].ptl.x);
          ASSERT_NE(gp[i].pgdf, nullptr);
          // The glyph definition is the font's own bits for the glyph.
          HGLYPH hg = gp[i].hg;
          GLYPHDATA* gd = nullptr;
          ASSERT_EQ(FONTOBJ_cGetGlyphs(so->fontobj(), FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&gd)), 1u);
          // Pointers are compared, not pixels: the definition in the position must refer to the
          // same storage that the font object hands out for this glyph.
          EXPECT_EQ(gp[i].pgdf->pgb, gd->gdf.pgb);
        }
        seen += count;
      }
      // Past the end: nothing more, however often asked.
      ULONG count = 99;
      // Starts as a non-null pointer, so finding null afterwards proves that the call wrote it.
      GLYPHPOS* gp = reinterpret_cast<GLYPHPOS*>(&count);
      EXPECT_EQ(STROBJ_bEnum(&so->obj, &count, &gp), FALSE);
      EXPECT_EQ(count, 0u);
      EXPECT_EQ(gp, nullptr);
    }
  }

  // An empty string enumerates nothing; a bad object is an error.
  auto empty = CreateTextObjects(Request(lf, u"", POINTL{0, 0}));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->obj.cGlyphs, 0u);
  EXPECT_TRUE(Enumerate(&empty->obj).empty());
  ULONG count = 0;
  GLYPHPOS* gp = nullptr;
  EXPECT_EQ(STROBJ_bEnum(nullptr, &count, &gp), BOOL(DDI_ERROR));
  EXPECT_EQ(STROBJ_bEnum(&empty->obj, nullptr, &gp), BOOL(DDI_ERROR));
}

// Checks that pgdf follows the requested mode: the font's bits, its path object, or null for
// handles alone. Then it draws the same two glyphs once as characters and once as indices and
// expects equal handles and positions.
TEST(DdiStringObject, GlyphModesAndGlyphIndexText) {
  const LOGFONTW lf = Font(u"DejaVu Sans", -48);
  struct Case {
    ULONG mode;
  } cases[] = {{FO_GLYPHBITS}, {FO_PATHOBJ}, {FO_HGLYPHS}};
  for (const auto& c : cases) {
    TextRequest r = Request(lf, u"Og", POINTL{0, 0});
    r.glyph_mode = c.mode;
    auto so = CreateTextObjects(r);
    ASSERT_NE(so, nullptr);
    for (ULONG i = 0; i < so->obj.cGlyphs; ++i) {
      const GLYPHPOS& gp = so->obj.pgp[i];
      if (c.mode == FO_HGLYPHS) {
        EXPECT_EQ(gp.pgdf, nullptr);
        continue;
      }
      ASSERT_NE(gp.pgdf, nullptr);
      HGLYPH hg = gp.hg;
      GLYPHDATA* gd = nullptr;
      ASSERT_EQ(FONTOBJ_cGetGlyphs(so->fontobj(), c.mode, 1, &hg, reinterpret_cast<PVOID*>(&gd)), 1u);
      if (c.mode == FO_PATHOBJ) {
        EXPECT_EQ(gp.pgdf->ppo, gd->gdf.ppo);
      } else {
        EXPECT_EQ(gp.pgdf->pgb, gd->gdf.pgb);
      }
    }
  }

  // Glyph-index text: the handles are the text itself.
  auto chars = CreateTextObjects(Request(lf, u"Og", POINTL{0, 0}));
  ASSERT_NE(chars, nullptr);
  // The handles of the character run become the text of the second request. The string is a named
  // local because the request only views it.
  const std::u16string indices{char16_t(chars->obj.pgp[0].hg), char16_t(chars->obj.pgp[1].hg)};
  TextRequest r = Request(lf, indices, POINTL{0, 0});
  r.glyph_indices = true;
  auto so = CreateTextObjects(r);
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->obj.flAccel & SO_GLYPHINDEX_TEXTOUT, SO_GLYPHINDEX_TEXTOUT);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(so->obj.pgp[i].hg, chars->obj.pgp[i].hg);
    EXPECT_EQ(so->obj.pgp[i].ptl.x, chars->obj.pgp[i].ptl.x);
  }
  // Both string objects are alive here, so equal pointers mean a shared font object and not an
  // address used again after a release.
  EXPECT_EQ(so->fontobj(), chars->fontobj()) << "one realisation for both";
}

}  // namespace
