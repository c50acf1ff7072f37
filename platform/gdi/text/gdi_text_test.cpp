// Fonts, metrics, glyph outlines and text output of the GDI stand-in,
// checked against FreeType reading the same face files directly.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "velwin/gdi.h"
#include "velwin/last_error.h"

namespace {

// The file expected behind the logical name "DejaVu Sans" at normal weight; the FreeType figures
// are read from it.
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The reference side of the comparisons: one face opened directly with FreeType at a fixed em size
// in pixels, closed again with its library at the end of the scope.
class FreeTypeFace {
 public:
  // EXPECT is used here because the fatal ASSERT macros return from the function and can't be used
  // in a constructor.
  FreeTypeFace(const char* file, int ppem) {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, file, 0, &face_), 0) << file;
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: a ppem of 100 passes 6400 and
    // gives an em of 100 pixels.
    FT_Set_Char_Size(face_, ppem * 64, ppem * 64, 72, 72);
  }
  ~FreeTypeFace() {
    // The face goes before the library that made it.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face operator->() const { return face_; }
  FT_Face get() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// A memory context with at most one font of its own, cleaned up even when an ASSERT returns early.
struct Dc {
  Dc() : dc(CreateCompatibleDC(nullptr)) {}
  ~Dc() {
    // The old font goes back first, since DeleteObject refuses a font that is still selected.
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
    DeleteDC(dc);
  }
  // Meant for one call per Dc: font and previous hold a single pair, and the destructor restores
  // and deletes just that pair.
  void Select(const LOGFONTW& lf) {
    font = CreateFontIndirectW(&lf);
    previous = SelectObject(dc, font);
  }
  HDC dc;
  HFONT font = nullptr;
  HGDIOBJ previous = nullptr;
};

// Negative heights give the em, positive ones the whole cell, and 0 the default size. The name is
// cut at LF_FACESIZE - 1 characters, so the zeroed structure keeps a terminator behind it.
LOGFONTW Logical(const char16_t* face, LONG height, LONG weight = FW_NORMAL, BYTE charSet = ANSI_CHARSET) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charSet;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

// A FIXED is written fraction first, so {0, 1} is 1.0. The order is eM11, eM12, eM21, eM22.
const MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

TEST(GdiDeviceContexts, DisplayMemoryAndObjects) {
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(display, nullptr);
  // A driver name other than "DISPLAY" is turned down here with null.
  EXPECT_EQ(CreateDCA("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
  HDC memory = CreateCompatibleDC(display);
  ASSERT_NE(memory, nullptr);
  // The result is the mode in force before the call, and 0 means failure, so a refused mode shows
  // as 0.
  EXPECT_EQ(SetMapMode(display, MM_TEXT), MM_TEXT);
  EXPECT_EQ(SetMapMode(display, 2), 0) << "only MM_TEXT";
  // SetTextColor hands back the previous colour: black from a new context, then the colour just
  // set.
  EXPECT_EQ(SetTextColor(memory, RGB(1, 2, 3)), 0u);
  EXPECT_EQ(SetTextColor(memory, 0), RGB(1, 2, 3));

  const LOGFONTW lf = Logical(u"DejaVu Sans", -20);
  HFONT font = CreateFontIndirectW(&lf);
  ASSERT_NE(font, nullptr);
  HGDIOBJ stock = SelectObject(memory, font);
  ASSERT_NE(stock, nullptr);
  // The order matters: deletion fails while the font is selected, works once the stock font is
  // back in its place, and fails again because the handle is gone.
  EXPECT_FALSE(DeleteObject(font)) << "still selected";
  EXPECT_EQ(SelectObject(memory, stock), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(stock)) << "stock objects stay";

  // BITMAPINFO has room for one palette entry, while a one-bit picture has two. The extra RGBQUAD
  // lies right behind it and serves as bmiColors[1].
  struct {
    BITMAPINFO info;
    RGBQUAD second;
  } bi{};
  // An 8 by 8 picture of one bit per pixel; the negative height puts the top row first in memory.
  bi.info.bmiHeader = {40, 8, -8, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &bi.info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_NE(bits, nullptr);
  EXPECT_EQ(SelectObject(display, bitmap), nullptr) << "bitmaps go into memory contexts";
  HGDIOBJ old = SelectObject(memory, bitmap);
  EXPECT_NE(old, nullptr);
  SelectObject(memory, old);
  EXPECT_TRUE(DeleteObject(bitmap));
  // Run-length coded pictures have no section to write into.
  bi.info.bmiHeader.biBitCount = 8;
  // Made positive because run-length coding is not allowed for top-down pictures: the compression
  // alone has to be what gets refused.
  bi.info.bmiHeader.biHeight = 8;
  bi.info.bmiHeader.biCompression = 1;  // BI_RLE8
  EXPECT_EQ(CreateDIBSection(memory, &bi.info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // The pointer still held the deleted section's address before this call, so null shows that a
  // failure clears it.
  EXPECT_EQ(bits, nullptr);
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_FALSE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(display));
}

TEST(GdiTextMetrics, MatchFreeType) {
  // The em follows from the height: -13 asks for 13 pixels, and 0 falls to the default of 16.
  struct {
    LONG height;
    int ppem;  // the em the height asks for
  } cases[] = {{-100, 100}, {-13, 13}, {0, 16}};
  for (const auto& c : cases) {
    Dc dc;
    dc.Select(Logical(u"DejaVu Sans", c.height));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc.dc, &tm));
    FreeTypeFace face(kDejaVu, c.ppem);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
    // Pixels per design unit. An em of 2048 units at 100 pixels gives about 0.0488.
    const double scale = double(c.ppem) / face->units_per_EM;
    EXPECT_EQ(tm.tmAscent, std::lround(os2->usWinAscent * scale)) << c.height;
    EXPECT_EQ(tm.tmDescent, std::lround(os2->usWinDescent * scale)) << c.height;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // Internal leading is what the cell has beyond the em.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - c.ppem);
    EXPECT_EQ(tm.tmAveCharWidth, std::lround(os2->xAvgCharWidth * scale));
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    // Despite its name, a set TMPF_FIXED_PITCH bit means variable pitch, which is right for this
    // face.
    EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_FIXED_PITCH | TMPF_TRUETYPE), TMPF_FIXED_PITCH | TMPF_TRUETYPE);

    // Extents: whole-pixel advances of the hinted glyphs.
    const char16_t text[] = u"Hello, World";
    long width = 0;
    for (char16_t ch : std::u16string(text)) {
      FT_Fixed advance = 0;
      // Advances come in 16.16. Adding 0x8000 before the shift rounds to the nearest pixel: 7.5 is
      // 0x78000, which becomes 0x80000 and so 8. Rounding character by character matters, as a
      // rounded sum could differ.
      FT_Get_Advance(face.get(), FT_Get_Char_Index(face.get(), ch), FT_LOAD_TARGET_MONO, &advance);
      width += (advance + 0x8000) >> 16;
    }
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.dc, text, 12, &size));
    EXPECT_EQ(size.cx, width);
    EXPECT_EQ(size.cy, tm.tmHeight);
    SIZE narrow{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc.dc, "Hello, World", 12, &narrow));
    EXPECT_EQ(narrow.cx, size.cx);
  }
  // A positive height is the cell: ascent plus descent.
  Dc dc;
  dc.Select(Logical(u"DejaVu Sans", 100));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc.dc, &tm));
  // One pixel of leeway for rounding. Internal leading above 0 then shows that 100 was taken as
  // the cell and not as the em.
  EXPECT_NEAR(tm.tmHeight, 100, 1);
  EXPECT_GT(tm.tmInternalLeading, 0);
}

TEST(GdiOutlineMetrics, SizeQueryNamesAndStyles) {
  Dc dc;
  dc.Select(Logical(u"DejaVu Sans", -40, FW_BOLD));
  // With no buffer the call answers the bytes needed. That is more than the structure, because the
  // name strings are stored behind it.
  const UINT size = GetOutlineTextMetricsW(dc.dc, 0, nullptr);
  ASSERT_GT(size, sizeof(OUTLINETEXTMETRICW));
  std::vector<uint8_t> buffer(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
  ASSERT_EQ(GetOutlineTextMetricsW(dc.dc, size, otm), size);
  EXPECT_EQ(otm->otmSize, size);
  EXPECT_EQ(otm->otmEMSquare, 2048u);
  EXPECT_EQ(otm->otmTextMetrics.tmWeight, FW_BOLD);
  // The otmp fields are typed as pointers but hold byte offsets from the start of the buffer, so
  // the name is found by adding the field's number to the buffer's address.
  auto name = [&](char* field) {
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data() + reinterpret_cast<uintptr_t>(field)));
  };
  EXPECT_EQ(name(otm->otmpFamilyName), u"DejaVu Sans");
  EXPECT_EQ(name(otm->otmpStyleName), u"Bold");
  EXPECT_EQ(name(otm->otmpFaceName), u"DejaVu Sans Bold");
  // Negative, since the underscore lies below the baseline.
  EXPECT_LT(otm->otmsUnderscorePosition, 0);

  Dc narrow;
  narrow.Select(Logical(u"DejaVu Sans", -40));
  const UINT sizeA = GetOutlineTextMetricsA(narrow.dc, 0, nullptr);
  std::vector<uint8_t> bufferA(sizeA);
  auto* otmA = reinterpret_cast<OUTLINETEXTMETRICA*>(bufferA.data());
  ASSERT_EQ(GetOutlineTextMetricsA(narrow.dc, sizeA, otmA), sizeA);
  // The A call uses the same offsets, but the strings behind them are single-byte.
  EXPECT_STREQ(reinterpret_cast<const char*>(bufferA.data() + reinterpret_cast<uintptr_t>(otmA->otmpStyleName)),
               "Book");
  // A buffer that is too small is no error here: the result is the number of bytes copied.
  EXPECT_EQ(GetOutlineTextMetricsA(narrow.dc, 8, otmA), 8u) << "copies what fits";
  EXPECT_EQ(GetOutlineTextMetricsA(nullptr, 0, nullptr), 0u);
}

// Decodes a native outline into its points, (x, y) in 16.16.
std::vector<std::pair<long, long>> NativePoints(const std::vector<uint8_t>& data, int* contours) {
  // The data is a run of contours. A header gives the contour's size and its on-curve start point,
  // and curve records follow, made of a type, a point count and the points. Control points are put
  // in the list too, so it suits a search for a point but not a comparison of counts.
  std::vector<std::pair<long, long>> points;
  // Joins the halves as unsigned bits, which keeps the sign right: -1.5 is value -2 with fract
  // 0x8000, giving 0xFFFE8000, or -98304.
  auto fixed = [](FIXED f) { return long(int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract)); };
  size_t at = 0;
  *contours = 0;
  while (at < data.size()) {
    TTPOLYGONHEADER h;
    // Copied out of the byte buffer so that nothing depends on how the record is aligned there.
    std::memcpy(&h, data.data() + at, sizeof h);
    EXPECT_EQ(h.dwType, DWORD(TT_POLYGON_TYPE));
    ++*contours;
    points.emplace_back(fixed(h.pfxStart.x), fixed(h.pfxStart.y));
    size_t p = at + sizeof h;
    // cb counts the header as well, so the contour ends at at + h.cb, not at p + h.cb.
    while (p < at + h.cb) {
      WORD head[2];
      std::memcpy(head, data.data() + p, 4);
      EXPECT_TRUE(head[0] == TT_PRIM_LINE || head[0] == TT_PRIM_QSPLINE);
      std::pair<long, long> previous{};
      // With three points in a spline, the first two are controls and the third is its end. The
      // midpoint is added at i = 1 and not at i = 2, where the end point is on the curve already.
      for (WORD i = 0; i < head[1]; ++i) {
        POINTFX pt;
        std::memcpy(&pt, data.data() + p + 4 + i * sizeof pt, sizeof pt);
        const std::pair<long, long> point{fixed(pt.x), fixed(pt.y)};
        points.push_back(point);
        // A spline's implied on-curve points lie midway between its
        // consecutive control points.
        if (head[0] == TT_PRIM_QSPLINE && i > 0 && i + 1 < head[1])
          points.emplace_back((previous.first + point.first) / 2, (previous.second + point.second) / 2);
        previous = point;
      }
      // Four bytes of type and count, then 8 for a point: a record with two points takes 20.
      p += 4 + head[1] * sizeof(POINTFX);
    }
    at += h.cb;
  }
  return points;
}

TEST(GdiGlyphOutline, NativeOutlineIsFreeTypesOutline) {
  Dc dc;
  dc.Select(Logical(u"DejaVu Sans", -64));
  FreeTypeFace face(kDejaVu, 64);
  for (char16_t ch : std::u16string(u"a8@")) {
    GLYPHMETRICS gm{};
    // GGO_UNHINTED goes with FT_LOAD_NO_HINTING below; hinting on one side alone would move the
    // points apart.
    const DWORD size = GetGlyphOutlineW(dc.dc, ch, GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &kIdentity);
    ASSERT_NE(size, GDI_ERROR);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> data(size);
    ASSERT_EQ(GetGlyphOutlineW(dc.dc, ch, GGO_NATIVE | GGO_UNHINTED, &gm, size, data.data(), &kIdentity), size);
    // Here one byte too few is an error, unlike the outline metrics, which copy what fits.
    EXPECT_EQ(GetGlyphOutlineW(dc.dc, ch, GGO_NATIVE | GGO_UNHINTED, &gm, size - 1, data.data(), &kIdentity),
              GDI_ERROR);
    int contours = 0;
    const auto points = NativePoints(data, &contours);
    ASSERT_EQ(FT_Load_Glyph(face.get(), FT_Get_Char_Index(face.get(), ch), FT_LOAD_NO_HINTING), 0);
    const FT_Outline& outline = face->glyph->outline;
    EXPECT_EQ(contours, outline.n_contours);
    // Every on-curve point of FreeType's outline is among the native ones.
    for (int i = 0; i < outline.n_points; ++i) {
      // Control points are skipped: what has to match are the points the curve passes through.
      if (!(outline.tags[i] & FT_CURVE_TAG_ON)) continue;
      // FreeType's 26.6 becomes 16.16 by a factor of 1024, with nothing lost: 1.5 pixels are 96,
      // then 98304. That is why the points can be compared for equality.
      const std::pair<long, long> p{outline.points[i].x * 1024, outline.points[i].y * 1024};
      EXPECT_NE(std::find(points.begin(), points.end(), p), points.end()) << char(ch) << " point " << i;
    }
    FT_BBox box;
    // The box in 1/64 pixel is widened to whole pixels, the left edge rounded down and the top and
    // right edges up. An xMin of 70 gives 1 and an xMax of 130 gives 3, so the black box is 2
    // wide.
    FT_Outline_Get_CBox(&outline, &box);
    EXPECT_EQ(gm.gmptGlyphOrigin.x, box.xMin >> 6);
    EXPECT_EQ(gm.gmptGlyphOrigin.y, (box.yMax + 63) >> 6);
    EXPECT_EQ(LONG(gm.gmBlackBoxX), ((box.xMax + 63) >> 6) - (box.xMin >> 6));
  }
}

TEST(GdiGlyphOutline, BitmapsMatricesAndErrors) {
  Dc dc;
  dc.Select(Logical(u"DejaVu Sans", -40));
  GLYPHMETRICS gm{};
  // The matrix is required even when just the size is asked for.
  EXPECT_EQ(GetGlyphOutlineW(dc.dc, u'W', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineW(dc.dc, u'W', 4 /* grey */, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  // A space has no outline, which is a size of 0 and not an error. Its metrics are still filled
  // in, with a black box one pixel wide and a real advance.
  EXPECT_EQ(GetGlyphOutlineW(dc.dc, u' ', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), 0u);
  EXPECT_EQ(gm.gmBlackBoxX, 1u);
  EXPECT_GT(gm.gmCellIncX, 0);

  const DWORD size = GetGlyphOutlineW(dc.dc, u'W', GGO_BITMAP, &gm, 0, nullptr, &kIdentity);
  ASSERT_NE(size, GDI_ERROR);
  // A black box 33 pixels wide takes (33 + 31) / 32 * 4 = 8 bytes a row.
  EXPECT_EQ(size, (gm.gmBlackBoxX + 31) / 32 * 4 * gm.gmBlackBoxY) << "rows in whole 32-bit words";
  std::vector<uint8_t> bits(size);
  ASSERT_EQ(GetGlyphOutlineW(dc.dc, u'W', GGO_BITMAP, &gm, size, bits.data(), &kIdentity), size);
  const GLYPHMETRICS upright = gm;
  // A quarter turn (counter-clockwise, y up) swaps the black box.
  const MAT2 quarter{{0, 0}, {0, 1}, {0, -1}, {0, 0}};
  GLYPHMETRICS turned{};
  ASSERT_NE(GetGlyphOutlineW(dc.dc, u'W', GGO_BITMAP, &turned, 0, nullptr, &quarter), GDI_ERROR);
  // A pixel of leeway, since the box is rounded out to whole pixels separately for either
  // direction.
  EXPECT_NEAR(turned.gmBlackBoxX, upright.gmBlackBoxY, 1);
  EXPECT_NEAR(turned.gmBlackBoxY, upright.gmBlackBoxX, 1);
  EXPECT_EQ(turned.gmCellIncX, 0);
  EXPECT_EQ(turned.gmCellIncY, upright.gmCellIncX);
}

TEST(GdiCodePage, ShiftJisThroughTheACalls) {
  Dc dc;
  dc.Select(Logical(u"IPAGothic", -48, FW_NORMAL, SHIFTJIS_CHARSET));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc.dc, &tm));
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  GLYPHMETRICS wide{}, narrow{};
  const DWORD w = GetGlyphOutlineW(dc.dc, 0x3042, GGO_NATIVE, &wide, 0, nullptr, &kIdentity);
  // A double-byte character is passed as one number with the lead byte on top: 0x82A0 is Shift-JIS
  // for U+3042. The font's character set decides how the code is read.
  const DWORD a = GetGlyphOutlineA(dc.dc, 0x82A0, GGO_NATIVE, &narrow, 0, nullptr, &kIdentity);
  ASSERT_NE(w, GDI_ERROR);
  EXPECT_GT(w, 0u);
  EXPECT_EQ(a, w);
  EXPECT_EQ(std::memcmp(&wide, &narrow, sizeof wide), 0);
  SIZE sa{}, sw{};
  // The A call counts bytes and the W call characters, so 3 and 2 describe the same text. The
  // letter is spelled \x41 because a plain A after \xA0 would be read as part of that escape.
  ASSERT_TRUE(GetTextExtentPoint32A(dc.dc, "\x82\xA0\x41", 3, &sa));
  ASSERT_TRUE(GetTextExtentPoint32W(dc.dc, u"\x3042\x41", 2, &sw));
  EXPECT_EQ(sa.cx, sw.cx);
  // More than one em, so the letter after the kana was measured too.
  EXPECT_GT(sa.cx, 48);
}

// Ink pixels of a one-bit picture (palette entry 1).
struct Box {
  // The edges start beyond any pixel on the wrong side, so the first inked pixel sets all four.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

TEST(GdiTextOut, DrawsIntoOneAndTwentyFourBitPictures) {
  for (LONG escapement : {0L, 900L}) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW lf = Logical(u"DejaVu Sans", -40);
    // Escapement counts in tenths of a degree, so 900 is a quarter turn. Orientation is set alike,
    // to turn the glyphs along with the line.
    lf.lfEscapement = lf.lfOrientation = escapement;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const int S = 200;
    struct {
      BITMAPINFO info;
      RGBQUAD second;
    } bi{};
    bi.info.bmiHeader = {40, S, -S, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    // Entry 0 is white and entry 1 black. Black text thus sets bits in a section that starts out
    // zeroed, and set bits can be counted as ink.
    bi.info.bmiColors[0] = {255, 255, 255, 0};
    bi.second = {0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetTextColor(dc, 0);
    // Turned text runs upwards, so it starts near the bottom edge to have room.
    const int x0 = escapement ? 10 : 20, y0 = escapement ? 180 : 20;
    ASSERT_TRUE(TextOutA(dc, x0, y0, "IIII", 4));
    // Rows are padded to 32 bits: 200 pixels take 28 bytes. Within a byte the leftmost pixel is
    // the highest bit.
    const int stride = (S + 31) / 32 * 4;
    Box box;
    for (int r = 0; r < S; ++r)
      for (int c = 0; c < S; ++c)
        if (static_cast<const uint8_t*>(bits)[r * stride + c / 8] & (0x80 >> (c % 8))) {
          box.left = std::min(box.left, c), box.right = std::max(box.right, c);
          box.top = std::min(box.top, r), box.bottom = std::max(box.bottom, r);
          ++box.count;
        }
    ASSERT_GT(box.count, 0) << escapement;
    SIZE extent{};
    GetTextExtentPoint32A(dc, "IIII", 4, &extent);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    if (escapement == 0) {
      EXPECT_GT(box.right - box.left, box.bottom - box.top);
      EXPECT_GE(box.top, y0);
      EXPECT_LE(box.bottom, y0 + tm.tmAscent);
      EXPECT_GE(box.left, x0);
    } else {
      // Turned a quarter counter-clockwise: the text runs up the picture
      // from the reference point, the cell lying to its right.
      EXPECT_GT(box.bottom - box.top, box.right - box.left);
      EXPECT_LE(box.bottom, y0);
      // The text's width now runs up the picture, which is why extent.cx bounds the top edge.
      EXPECT_GE(box.top, y0 - extent.cx - 1);
      EXPECT_GE(box.left, x0);
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);

    // Twenty-four bits: the text colour itself.
    bi.info.bmiHeader.biBitCount = 24;
    HBITMAP colour = CreateDIBSection(dc, &bi.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(colour, nullptr);
    // White all over, as a zeroed section would be black in 24 bits.
    std::memset(bits, 0xFF, size_t((3 * S + 3) / 4 * 4) * S);
    oldBitmap = SelectObject(dc, colour);
    SetTextColor(dc, RGB(10, 20, 30));
    ASSERT_TRUE(TextOutW(dc, x0, y0, u"IIII", 4));
    int inked = 0;
    const auto* p = static_cast<const uint8_t*>(bits);
    // Stepping by three over the entire buffer works because a row is 600 bytes, a multiple of
    // both 4 and 3, and so has no padding. Pixels are stored blue first, so RGB(10, 20, 30) is
    // found as 30, 20, 10.
    for (int i = 0; i < (3 * S + 3) / 4 * 4 * S - 2; i += 3)
      if (p[i] == 30 && p[i + 1] == 20 && p[i + 2] == 10) ++inked;
    // The same glyphs at the same place must cover the same pixels at either depth.
    EXPECT_EQ(inked, box.count);
    SelectObject(dc, oldBitmap);
    DeleteObject(colour);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
  }
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_FALSE(TextOutA(display, 0, 0, "x", 1)) << "no surface to draw on";
  DeleteDC(display);
}

TEST(GdiFonts, LongFaceNamesAreCut) {
  LOGFONTA lf{};
  lf.lfHeight = -20;
  // The whole array is filled, so the name has to be cut by its size and not by a terminator.
  std::memset(lf.lfFaceName, 'D', sizeof lf.lfFaceName);  // no terminator
  HFONT font = CreateFontIndirectA(&lf);
  ASSERT_NE(font, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(dc, &tm)) << "an unknown face falls back to the default one";
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

}  // namespace

namespace velwin_fallback {
namespace {

const char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char kTahoma[] = "/usr/share/wine/fonts/tahoma.ttf";

// Whole-pixel advance and set pixels of a hinted glyph, from FreeType.
void Glyph(FT_Face face, char16_t ch, long* advance, int* ink) {
  // A failed ASSERT returns from this helper alone; the test goes on with the zeros it started
  // from.
  ASSERT_EQ(FT_Load_Char(face, ch, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0);
  *advance = (face->glyph->advance.x + 32) >> 6;
  *ink = 0;
  // Rows are pitch bytes apart, which can be more than the width needs, and the leftmost pixel is
  // the highest bit.
  const FT_Bitmap& b = face->glyph->bitmap;
  for (unsigned r = 0; r < b.rows; ++r)
    for (unsigned c = 0; c < b.width; ++c) *ink += (b.buffer[r * unsigned(b.pitch) + c / 8] >> (7 - c % 8)) & 1;
}

// A dialog's face lacks Chinese: those characters are measured and drawn
// from a face that has them (WenQuanYi Micro Hei), the rest from the face.
TEST(GdiFontFallback, CharactersTheFaceLacksComeFromAFaceThatHasThem) {
  // An em of 11 to go with the height of -11 used below.
  FreeTypeFace chinese(kMicroHei, 11), tahoma(kTahoma, 11);
  // Index 0 is FreeType's answer for a character the face lacks. Without this check the test could
  // pass with no fallback at all.
  ASSERT_EQ(FT_Get_Char_Index(tahoma.get(), u'中'), 0u) << "the dialog face has no Chinese";
  long a1 = 0, a2 = 0, a3 = 0;
  int ink1 = 0, ink2 = 0, ink3 = 0;
  Glyph(chinese.get(), u'中', &a1, &ink1);
  Glyph(chinese.get(), u'文', &a2, &ink2);
  Glyph(tahoma.get(), u'A', &a3, &ink3);
  // Both names are held to the same Tahoma figures, so "MS Shell Dlg" has to resolve to that face.
  const struct {
    const char16_t* face;
    BYTE charSet;
  } fonts[] = {{u"MS Shell Dlg", DEFAULT_CHARSET}, {u"Tahoma", ANSI_CHARSET}};
  for (const auto& f : fonts) {
    Dc dc;
    dc.Select(Logical(f.face, -11, FW_NORMAL, f.charSet));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.dc, u"中文A", 3, &size));
    EXPECT_EQ(size.cx, a1 + a2 + a3);
    // Drawn: each character's ink where its advance puts it.
    BITMAPINFO info{};
    // 60 by 20 pixels at 24 bits, so a row is 180 bytes with no padding.
    info.bmiHeader = BITMAPINFOHEADER{40, 60, -20, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(dc.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::memset(bits, 0xFF, 60 * 3 * 20);
    HGDIOBJ old = SelectObject(dc.dc, picture);
    // Keeps the cell backgrounds from being painted, so that the black pixels are those of the
    // glyphs.
    SetBkMode(dc.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutW(dc.dc, 0, 0, u"中文A", 3));
    SelectObject(dc.dc, old);
    // Counts the pixels in columns from up to, but not including, to. Looking at the blue byte is
    // enough, as the picture holds black on white.
    auto inkIn = [&](long from, long to) {
      int n = 0;
      for (int y = 0; y < 20; ++y)
        for (long x = from; x < to; ++x) n += static_cast<uint8_t*>(bits)[size_t(y) * 180 + size_t(x) * 3] == 0;
      return n;
    };
    // Counting by advance ties the ink to its place: a glyph drawn at the wrong offset would spill
    // into the neighbouring columns and upset both counts.
    EXPECT_EQ(inkIn(0, a1), ink1) << "中";
    EXPECT_EQ(inkIn(a1, a1 + a2), ink2) << "文";
    EXPECT_EQ(inkIn(a1 + a2, 60), ink3) << "A";
    DeleteObject(picture);
  }
}

}  // namespace
}  // namespace velwin_fallback

namespace velwin_bold {
namespace {

// The width of the ink across the middle of a drawn "l".
int StemOf(LONG height, LONG weight) {
  // Draws on a white picture of 20 by 40 pixels, with rows of 60 bytes, and counts the black
  // pixels of a single row. An "l" is one upright stroke, so that count is the thickness of its
  // stem.
  Dc dc;
  dc.Select(Logical(u"MS Shell Dlg", height, weight, DEFAULT_CHARSET));
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 20, -40, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memset(bits, 0xFF, 60 * 40);
  HGDIOBJ old = SelectObject(dc.dc, picture);
  SetBkMode(dc.dc, TRANSPARENT);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc.dc, &tm);
  TextOutW(dc.dc, 2, 0, u"l", 1);
  SelectObject(dc.dc, old);
  // Half way up the ascender.
  const size_t y = size_t(tm.tmAscent / 2 + 1);
  int stem = 0;
  for (size_t x = 0; x < 20; ++x) stem += static_cast<uint8_t*>(bits)[y * 60 + 3 * x] == 0;
  DeleteObject(picture);
  return stem;
}

// Bold dialog text (titles of 8 to 11 points) has stems of two pixels;
// regular text keeps its one.
TEST(GdiBold, TwoPixelStemsAtDialogSizes) {
  // At 96 dpi these are 8, 9, 10 and 11 points: 8 * 96 / 72 is 10.67, rounded to 11.
  for (LONG height : {-11, -12, -13, -15}) {
    // Names the height in a failure message, which the loop would otherwise leave out.
    SCOPED_TRACE(height);
    EXPECT_EQ(StemOf(height, FW_BOLD), 2);
    EXPECT_EQ(StemOf(height, FW_NORMAL), 1);
  }
}

}  // namespace
}  // namespace velwin_bold
