// The font enumeration on the desktop window's device context, checked
// against FreeType reading the face files directly.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/window.h"

namespace {

// Holds copies of what one callback was handed, so the checks can run after the enumeration has
// returned without touching the pointers it passed.
struct Listed {
  std::u16string face, full, style;
  DWORD type;
  ENUMLOGFONTW logfont;
  NEWTEXTMETRICEXW metrics;
};

struct Collector {
  std::vector<Listed> listed;
  // The default of -1 can't equal a list size, so such a collector takes in the whole enumeration.
  int stop_after = -1;  // answer 0 at this call
};

// The two structures are read through their larger forms, which begin with the LOGFONTW and
// TEXTMETRICW that the signature names. The face is stored before the stop test, so with
// stop_after at 2 the second call is still recorded and then answers 0. The other answer is 7
// because the enumeration hands back the last callback's value, and a 7 can't be mistaken for a
// plain success of 1.
int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM param) {
  auto& c = *reinterpret_cast<Collector*>(param);
  const auto& elf = *reinterpret_cast<const ENUMLOGFONTW*>(lf);
  const auto& ntm = *reinterpret_cast<const NEWTEXTMETRICEXW*>(tm);
  c.listed.push_back({elf.elfLogFont.lfFaceName, elf.elfFullName, elf.elfStyle, type, elf, ntm});
  return int(c.listed.size()) == c.stop_after ? 0 : 7;
}

// The collector of the device-font loader: sizes a multi-string of the
// TrueType family names on a first pass, fills it on a second.
struct NameList {
  // Counted in WCHARs with terminators included, so it is also the offset at which the next name
  // goes.
  size_t count = 0;
  // Null during the sizing pass. In the filling pass it must have room for everything the sizing
  // pass counted.
  WCHAR* buffer = nullptr;
};
// Both passes run the same filter and the same arithmetic, which is what makes their counts agree:
// "IPAGothic" adds 9 + 1 = 10 in either. Fonts of other types answer 1 as well, since a 0 would
// end the enumeration at the first of them.
int CALLBACK CollectTrueType(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM param) {
  auto& list = *reinterpret_cast<NameList*>(param);
  if (!(type & TRUETYPE_FONTTYPE)) return 1;
  const std::u16string name = lf->lfFaceName;
  if (list.buffer) std::copy(name.c_str(), name.c_str() + name.size() + 1, list.buffer + list.count);
  list.count += name.size() + 1;
  return 1;
}

// Pairs GetDC with ReleaseDC on the same window, also when a failed ASSERT leaves the test early.
class DesktopDc {
 public:
  DesktopDc() : dc_(GetDC(GetDesktopWindow())) {}
  ~DesktopDc() { ReleaseDC(GetDesktopWindow(), dc_); }
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
};

TEST(FontFamilies, EachFamilyOnceWithItsRegularFace) {
  DesktopDc dc;
  ASSERT_NE(static_cast<HDC>(dc), nullptr);
  Collector all;
  // A null family asks for one face per family, not for every face.
  EXPECT_EQ(EnumFontFamiliesW(dc, nullptr, Collect, reinterpret_cast<LPARAM>(&all)), 7);
  std::set<std::u16string> names, trueTypeNames;
  for (const auto& f : all.listed) {
    EXPECT_TRUE(names.insert(f.face).second) << "listed once";
    if (f.type & TRUETYPE_FONTTYPE) trueTypeNames.insert(f.face);
  }
  for (const char16_t* family : {u"DejaVu Sans", u"DejaVu Serif", u"DejaVu Sans Mono", u"IPAGothic", u"@IPAGothic"})
    EXPECT_TRUE(names.count(family)) << std::string(family, family + std::char_traits<char16_t>::length(family));
  const auto sans = std::find_if(all.listed.begin(), all.listed.end(), [](const Listed& f) { return f.face == u"DejaVu Sans"; });
  ASSERT_NE(sans, all.listed.end());
  EXPECT_EQ(sans->style, u"Book") << "the regular face stands for its family";
  EXPECT_EQ(sans->type, DWORD{TRUETYPE_FONTTYPE});
  EXPECT_EQ(sans->logfont.elfLogFont.lfWeight, FW_NORMAL);
  // Masked, so other flags may be set beside NTM_REGULAR.
  EXPECT_EQ(sans->metrics.ntmTm.ntmFlags & NTM_REGULAR, NTM_REGULAR);

  // Two passes, as the device-font loader makes them.
  NameList list;
  EnumFontFamiliesW(dc, nullptr, CollectTrueType, reinterpret_cast<LPARAM>(&list));
  // One element more than counted, for the empty string that closes the list. The '#' filler keeps
  // an unwritten place from passing for a terminator.
  std::vector<WCHAR> buffer(list.count + 1, u'#');
  NameList fill{0, buffer.data()};
  EnumFontFamiliesW(dc, nullptr, CollectTrueType, reinterpret_cast<LPARAM>(&fill));
  // Ends the multi-string. When both passes agree, this is the buffer's last element.
  buffer[fill.count] = 0;
  EXPECT_EQ(fill.count, list.count);
  std::set<std::u16string> collected;
  // Steps from name to name over their terminators and stops at the empty one.
  for (const WCHAR* p = buffer.data(); *p; p += std::char_traits<char16_t>::length(p) + 1) collected.insert(p);
  // Other installed outlines (the PostScript faces Ghostscript brings) are left out.
  EXPECT_EQ(collected, trueTypeNames) << "the TrueType families, each once";
}

TEST(FontFamilies, FacesOfOneFamilyAgainstFreeType) {
  DesktopDc dc;
  Collector sans;
  // Naming a family lists its faces one by one, where a null name gives a single face for it.
  EXPECT_EQ(EnumFontFamiliesW(dc, u"dejavu sans", Collect, reinterpret_cast<LPARAM>(&sans)), 7) << "any case";
  std::vector<std::u16string> styles;
  for (const auto& f : sans.listed) styles.push_back(f.style);
  // The faces below are read by their place in this list.
  ASSERT_EQ(styles, (std::vector<std::u16string>{u"Book", u"Bold", u"Oblique", u"Bold Oblique"}));

  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // Declared before the face's owner and so destroyed after it: the face has to be closed while
  // its library still exists.
  const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library_owner(library, FT_Done_FreeType);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
  const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> face_owner(face, FT_Done_Face);
  // The table belongs to the face and may be read as long as face_owner lives.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  ASSERT_NE(os2, nullptr);
  const Listed& book = sans.listed[0];
  const NEWTEXTMETRICW& ntm = book.metrics.ntmTm;
  const LOGFONTW& lf = book.logfont.elfLogFont;
  // The ntm fields are in the font's design units, so they equal the file's values with no
  // scaling.
  EXPECT_EQ(ntm.ntmSizeEM, face->units_per_EM);
  EXPECT_EQ(ntm.ntmCellHeight, UINT(os2->usWinAscent + os2->usWinDescent));
  EXPECT_EQ(ntm.ntmAvgWidth, UINT(os2->xAvgCharWidth));
  EXPECT_EQ(book.metrics.ntmFontSig.fsCsb[0], DWORD(os2->ulCodePageRange1));
  EXPECT_EQ(book.metrics.ntmFontSig.fsUsb[0], DWORD(os2->ulUnicodeRange1));
  // From here on the values are scaled ones, unlike the design units above.
  EXPECT_EQ(ntm.tmHeight, 16) << "described at a cell height of 16";
  EXPECT_EQ(lf.lfHeight, ntm.tmHeight);
  EXPECT_EQ(lf.lfWidth, ntm.tmAveCharWidth);
  EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
  // The low bits hold the pitch, where 2 is VARIABLE_PITCH; the high four bits hold the family,
  // where 0x20 is FF_SWISS.
  EXPECT_EQ(lf.lfPitchAndFamily & 0x0F, 2) << "variable pitch";
  EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, 0x20) << "swiss";
  EXPECT_EQ(book.full, u"DejaVu Sans");

  // The flags are compared whole, so a bold or italic face must not carry NTM_REGULAR too.
  const struct {
    size_t index;
    DWORD flags;
    LONG weight;
    BYTE italic;
  } faces[] = {{0, NTM_REGULAR, 400, 0}, {1, NTM_BOLD, 700, 0}, {2, NTM_ITALIC, 400, 1}, {3, NTM_BOLD | NTM_ITALIC, 700, 1}};
  for (const auto& f : faces) {
    const Listed& l = sans.listed[f.index];
    EXPECT_EQ(l.metrics.ntmTm.ntmFlags, f.flags) << f.index;
    EXPECT_EQ(l.logfont.elfLogFont.lfWeight, f.weight) << f.index;
    EXPECT_EQ(l.logfont.elfLogFont.lfItalic, f.italic) << f.index;
    EXPECT_EQ(std::u16string(l.logfont.elfLogFont.lfFaceName), u"DejaVu Sans") << f.index;
  }

  Collector mono;
  EnumFontFamiliesW(dc, u"DejaVu Sans Mono", Collect, reinterpret_cast<LPARAM>(&mono));
  ASSERT_FALSE(mono.listed.empty());
  // FF_MODERN (0x30) with FIXED_PITCH (1).
  EXPECT_EQ(mono.listed[0].logfont.elfLogFont.lfPitchAndFamily, 0x31) << "fixed pitch, modern";

  Collector vertical;
  EnumFontFamiliesW(dc, u"@IPAGothic", Collect, reinterpret_cast<LPARAM>(&vertical));
  ASSERT_EQ(vertical.listed.size(), 1u);
  EXPECT_EQ(vertical.listed[0].logfont.elfLogFont.lfCharSet, SHIFTJIS_CHARSET);
}

TEST(FontFamilies, StopsWhenTheCallbackSaysSo) {
  DesktopDc dc;
  // With stop_after at 2, two calls are made and the 0 of the second becomes the result. A family
  // that matches nothing yields 1 without a call.
  const struct {
    const char16_t* family;
    int stop_after;
    size_t calls;
    int answer;
  } cases[] = {
      {nullptr, 2, 2, 0},
      {u"DejaVu Sans", 1, 1, 0},
      {u"No Such Family", 1, 0, 1},  // never called: 1
      {u"", 3, 3, 0},                 // an empty name is every family
  };
  for (const auto& c : cases) {
    Collector collector;
    collector.stop_after = c.stop_after;
    EXPECT_EQ(EnumFontFamiliesW(dc, c.family, Collect, reinterpret_cast<LPARAM>(&collector)), c.answer);
    EXPECT_EQ(collector.listed.size(), c.calls);
  }
  Collector unused;
  // Cleared so that the code read below must come from the call with the bad handle.
  SetLastError(0);
  // A 0 is also what a stopping callback produces; the error code and the empty list tell the two
  // apart.
  EXPECT_EQ(EnumFontFamiliesW(reinterpret_cast<HDC>(0x12345), nullptr, Collect, reinterpret_cast<LPARAM>(&unused)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(unused.listed.empty());
}

}  // namespace
