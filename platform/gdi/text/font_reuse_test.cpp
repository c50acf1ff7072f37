// Fonts realised once per LOGFONT and glyphs rendered once per font draw and
// measure exactly what fonts and glyphs made afresh for every call do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi/text/font_engine.h"
#include "velwin/gdi.h"

namespace font_reuse_test {

// What a font answers and draws: its metrics, the extent of a line and the
// one-bit picture of that line written twice, so that the second writing
// comes from what the first kept.
struct Answers {
  TEXTMETRICW tm{};
  SIZE extent{};
  std::string face;  // the outline metrics' family and face names
  std::vector<uint8_t> picture;
  bool operator==(const Answers& o) const {
    return std::memcmp(&tm, &o.tm, sizeof tm) == 0 && extent.cx == o.extent.cx && extent.cy == o.extent.cy &&
           face == o.face && picture == o.picture;
  }
};

constexpr int kSide = 360;
const char kLine[] = "Wax jump, Quo? 0123 fi";

Answers Ask(const LOGFONTW& lf) {
  Answers a;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  struct {
    BITMAPINFO info;
    RGBQUAD second;
  } bi{};
  bi.info.bmiHeader = {40, kSide, -kSide, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  bi.info.bmiColors[0] = {255, 255, 255, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &bi.info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  SetTextColor(dc, 0);
  GetTextMetricsW(dc, &a.tm);
  GetTextExtentPoint32A(dc, kLine, int(sizeof kLine - 1), &a.extent);
  const UINT size = GetOutlineTextMetricsA(dc, 0, nullptr);
  std::vector<char> otm(size);
  if (size && GetOutlineTextMetricsA(dc, size, reinterpret_cast<OUTLINETEXTMETRICA*>(otm.data())) == size) {
    const auto* m = reinterpret_cast<const OUTLINETEXTMETRICA*>(otm.data());
    a.face = std::string(otm.data() + reinterpret_cast<uintptr_t>(m->otmpFamilyName)) + "/" +
             std::string(otm.data() + reinterpret_cast<uintptr_t>(m->otmpFaceName));
  }
  // Turned text starts in the middle so that it stays in the picture.
  const bool turned = lf.lfEscapement != 0;
  const int x = turned ? kSide / 2 : 4, y = turned ? kSide / 2 : 4;
  TextOutA(dc, x, y, kLine, int(sizeof kLine - 1));
  TextOutA(dc, x + 3, y + kSide / 3, kLine, int(sizeof kLine - 1));
  const size_t bytes = size_t((kSide + 31) / 32 * 4) * kSide;
  if (bits) a.picture.assign(static_cast<const uint8_t*>(bits), static_cast<const uint8_t*>(bits) + bytes);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
  return a;
}

LOGFONTW Face(const char16_t* name, LONG height) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  for (int i = 0; name[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = name[i];
  return lf;
}

// Fresh fonts and glyphs for every call while it lives.
struct WithoutReuse {
  WithoutReuse() { velwin::gdi::SetFontReuse(false); }
  ~WithoutReuse() { velwin::gdi::SetFontReuse(true); }
};

bool Inked(const Answers& a) {
  for (uint8_t b : a.picture)
    if (b) return true;
  return false;
}

TEST(GdiFontReuse, KeptGlyphsDrawWhatFreshOnesDraw) {
  struct Case {
    const char16_t* face;
    LONG height, escapement, weight;
    BYTE italic;
  };
  const Case cases[] = {
      {u"DejaVu Sans", -12, 0, FW_NORMAL, 0},    {u"DejaVu Sans", -33, 0, FW_NORMAL, 0},
      {u"DejaVu Sans", 50, 0, FW_BOLD, 0},       {u"DejaVu Serif", -25, 0, FW_NORMAL, 1},
      {u"DejaVu Sans Mono", -20, 0, FW_NORMAL, 0}, {u"DejaVu Sans", -24, 900, FW_NORMAL, 0},
      {u"DejaVu Sans", -24, 2700, FW_NORMAL, 0}, {u"DejaVu Sans", -24, 1800, FW_NORMAL, 0},
      {u"DejaVu Serif", -30, 450, FW_BOLD, 0},   {u"DejaVu Sans", -18, 3150, FW_NORMAL, 1},
  };
  for (const Case& c : cases) {
    LOGFONTW lf = Face(c.face, c.height);
    lf.lfEscapement = lf.lfOrientation = c.escapement;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic;
    Answers fresh;
    {
      WithoutReuse off;
      fresh = Ask(lf);
    }
    const Answers first = Ask(lf), again = Ask(lf);
    ASSERT_TRUE(Inked(fresh)) << "case with height " << c.height << ", escapement " << c.escapement;
    EXPECT_TRUE(first == fresh) << "height " << c.height << ", escapement " << c.escapement;
    EXPECT_TRUE(again == fresh) << "height " << c.height << ", escapement " << c.escapement;
  }
}

TEST(GdiFontReuse, EveryFieldThatChangesTheFontGivesItsOwnFont) {
  struct Case {
    const char* field;
    void (*change)(LOGFONTW&);
    bool shows;  // the change is seen in the answers
  };
  const Case cases[] = {
      {"height", [](LOGFONTW& lf) { lf.lfHeight = -31; }, true},
      {"width", [](LOGFONTW& lf) { lf.lfWidth = 30; }, true},
      {"escapement", [](LOGFONTW& lf) { lf.lfEscapement = lf.lfOrientation = 900; }, true},
      {"weight", [](LOGFONTW& lf) { lf.lfWeight = FW_BOLD; }, true},
      {"italic", [](LOGFONTW& lf) { lf.lfItalic = 1; }, true},
      {"underline", [](LOGFONTW& lf) { lf.lfUnderline = 1; }, true},
      {"strike-out", [](LOGFONTW& lf) { lf.lfStrikeOut = 1; }, true},
      {"character set", [](LOGFONTW& lf) { lf.lfCharSet = 204; }, true},  // Cyrillic, which the face has
      {"pitch and family", [](LOGFONTW& lf) { lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH; }, true},
      {"face name", [](LOGFONTW& lf) { lf.lfFaceName[7] = 0; }, true},  // "DejaVu " -> "DejaVu"
      {"quality", [](LOGFONTW& lf) { lf.lfQuality = 3; }, false},
  };
  const LOGFONTW base = Face(u"DejaVu Sans Mono", -30);
  const Answers plain = Ask(base);
  for (const Case& c : cases) {
    LOGFONTW changed = base;
    c.change(changed);
    Ask(base);  // the base font is the one kept last
    const Answers reused = Ask(changed);
    Answers fresh;
    {
      WithoutReuse off;
      fresh = Ask(changed);
    }
    EXPECT_TRUE(reused == fresh) << c.field;
    if (c.shows) {
      EXPECT_FALSE(reused == plain) << c.field << " changes what the font answers";
    }
  }
}

TEST(GdiFontReuse, ANameEndsAtItsTerminator) {
  // What lies after the terminator is not part of the name.
  LOGFONTW padded = Face(u"DejaVu Serif", -28);
  padded.lfFaceName[20] = u'X';
  EXPECT_TRUE(Ask(padded) == Ask(Face(u"DejaVu Serif", -28)));
}

// Text whose colour is the first palette entry clears bits where text in
// the second entry's colour sets them, also where glyphs hang over the
// picture's edges.
TEST(GdiTextOutInk, ClearingIsTheComplementOfSetting) {
  HDC dc = CreateCompatibleDC(nullptr);
  const LOGFONTW lf = Face(u"DejaVu Sans", -37);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  std::vector<uint8_t> pictures[2];
  for (int inkFirst = 0; inkFirst < 2; ++inkFirst) {
    struct {
      BITMAPINFO info;
      RGBQUAD second;
    } bi{};
    bi.info.bmiHeader = {40, 203, -60, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    const RGBQUAD white{255, 255, 255, 0}, black{0, 0, 0, 0};
    bi.info.bmiColors[0] = inkFirst ? black : white;
    bi.second = inkFirst ? white : black;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    const size_t bytes = size_t((203 + 31) / 32 * 4) * 60;
    std::memset(bits, inkFirst ? 0xFF : 0x00, bytes);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetTextColor(dc, 0);
    for (int x : {-9, 3, 150, 190}) ASSERT_TRUE(TextOutA(dc, x, x % 2 ? 20 - x / 20 : -5, "Wg@", 3));
    pictures[inkFirst].assign(static_cast<const uint8_t*>(bits), static_cast<const uint8_t*>(bits) + bytes);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  size_t inked = 0;
  for (size_t i = 0; i < pictures[0].size(); ++i) {
    EXPECT_EQ(pictures[1][i], uint8_t(~pictures[0][i])) << "byte " << i;
    inked += pictures[0][i] != 0;
  }
  EXPECT_GT(inked, 50u);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
}

}  // namespace font_reuse_test
