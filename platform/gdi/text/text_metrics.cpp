// Text metrics, outline metrics and text extents of the selected font.
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi/text/font_engine.h"
#include "gdi/gdi_state.h"
#include "velwin/last_error.h"
#include "velwin/text.h"

namespace {

using velwin::gdi::Font;
using velwin::gdi::Gdi;

// The selected font under the lock, or a failure with ERROR_INVALID_HANDLE.
template <typename F>
auto WithFont(HDC hdc, decltype(std::declval<F>()(std::declval<Font&>())) failure, F body) {
  auto& state = Gdi();
  // Held while body runs. The mutex is not recursive, so a body must not call a function that
  // takes this lock again.
  std::lock_guard<std::mutex> guard(state.lock);
  if (!velwin::gdi::FindDc(state, hdc)) return velwin::Fail(ERROR_INVALID_HANDLE, failure);
  Font* font = velwin::gdi::SelectedFont(state, hdc);
  if (!font) return velwin::Fail(ERROR_INVALID_HANDLE, failure);
  return body(*font);
}

BYTE ToByte(WCHAR c) { return c > 0xFF ? 0xFF : BYTE(c); }

void Narrow(const TEXTMETRICW& w, TEXTMETRICA* a) {
  // The fields before tmFirstChar have the same layout in both structures. From there on the wide
  // one holds WCHARs where the other holds bytes, so the rest is copied field by field.
  std::memcpy(a, &w, offsetof(TEXTMETRICW, tmFirstChar));
  // A first character that doesn't fit becomes 0x1E, while the other three are capped at 0xFF:
  // 0xF020 gives 0x1E here and 0xFF there.
  a->tmFirstChar = w.tmFirstChar > 0xFF ? 0x1E : BYTE(w.tmFirstChar);
  a->tmLastChar = ToByte(w.tmLastChar);
  a->tmDefaultChar = ToByte(w.tmDefaultChar);
  a->tmBreakChar = ToByte(w.tmBreakChar);
  a->tmItalic = w.tmItalic;
  a->tmUnderlined = w.tmUnderlined;
  a->tmStruckOut = w.tmStruckOut;
  a->tmPitchAndFamily = w.tmPitchAndFamily;
  a->tmCharSet = w.tmCharSet;
}

std::string ToCodePage(const Font& font, const std::u16string& text) {
  // A font with code page 0 follows the system's ANSI page.
  const UINT page = font.codePage ? font.codePage : CP_ACP;
  // The first call only measures. The length is passed explicitly, so no terminator is counted;
  // Build adds it. Empty text or a failed conversion gives an empty string.
  const int n = WideCharToMultiByte(page, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(std::max(n, 0)), '\0');
  if (n > 0) WideCharToMultiByte(page, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Family, face (full name), style and, as Windows gives it, the unique name.
const int kNameIds[4] = {1, 4, 2, 3};

// The structure followed by its names; the pointer fields hold offsets.
template <typename OTM, typename Names>
std::string Build(const Font& font, const Names& names, size_t unit) {
  OUTLINETEXTMETRICW wide{};
  velwin::gdi::FillOutlineMetrics(font, &wide);
  OTM otm{};
  if constexpr (std::is_same_v<OTM, OUTLINETEXTMETRICW>) {
    otm = wide;
    otm.otmTextMetrics = font.tm;
  } else {
    Narrow(font.tm, &otm.otmTextMetrics);
    // From otmFiller up to the name pointers the fields match in both structures, only starting at
    // a different offset because the text metrics differ in size. The pointers themselves are set
    // further down.
    std::memcpy(&otm.otmFiller, &wide.otmFiller,
                offsetof(OUTLINETEXTMETRICW, otmpFamilyName) - offsetof(OUTLINETEXTMETRICW, otmFiller));
  }
  // Room for the structure is reserved first, so that bytes.size() is the offset of the next name.
  // The structure is copied in last, when its offsets and total size are known.
  std::string bytes(sizeof(OTM), '\0');
  // This order must match kNameIds, since names[i] goes with fields[i].
  char** fields[4] = {&otm.otmpFamilyName, &otm.otmpFaceName, &otm.otmpStyleName, &otm.otmpFullName};
  for (int i = 0; i < 4; ++i) {
    *fields[i] = reinterpret_cast<char*>(bytes.size());
    // Sizes are in characters and unit is the bytes in each: a four-letter wide name takes 8 bytes
    // plus 2 for its terminator, so the next offset is 10 higher.
    bytes.append(reinterpret_cast<const char*>(names[i].data()), names[i].size() * unit);
    bytes.append(unit, '\0');
  }
  otm.otmSize = UINT(bytes.size());
  std::memcpy(bytes.data(), &otm, sizeof otm);
  return bytes;
}

UINT Copy(const std::string& bytes, UINT cbData, void* out) {
  // A null buffer asks for the full size. Otherwise the copy is cut to cbData and the bytes copied
  // are returned, so name offsets may then point past what was copied.
  if (!out) return UINT(bytes.size());
  const UINT n = std::min<UINT>(cbData, UINT(bytes.size()));
  std::memcpy(out, bytes.data(), n);
  return n;
}

bool Extent(Font& font, std::u16string_view text, SIZE* size) {
  LONG width = 0;
  for (char16_t c : text) {
    FT_UInt index = 0;
    // The character may come from another font than the selected one, so its advance is measured
    // on the face that supplies it. The height stays that of the selected font, even for empty
    // text.
    velwin::gdi::Font& face = velwin::gdi::FontFor(font, c, &index);
    width += velwin::gdi::Advance(face, index);
  }
  size->cx = width;
  size->cy = font.tm.tmHeight;
  return true;
}

}  // namespace

BOOL WINAPI GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm) {
  if (!lptm) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  return WithFont(hdc, FALSE, [&](Font& font) -> BOOL {
    *lptm = font.tm;
    return TRUE;
  });
}

BOOL WINAPI GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm) {
  if (!lptm) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  return WithFont(hdc, FALSE, [&](Font& font) -> BOOL {
    Narrow(font.tm, lptm);
    return TRUE;
  });
}

UINT WINAPI GetOutlineTextMetricsW(HDC hdc, UINT cbData, OUTLINETEXTMETRICW* lpotm) {
  return WithFont(hdc, 0u, [&](Font& font) -> UINT {
    std::u16string names[4];
    for (int i = 0; i < 4; ++i) names[i] = velwin::gdi::FaceName(font, kNameIds[i]);
    return Copy(Build<OUTLINETEXTMETRICW>(font, names, sizeof(char16_t)), cbData, lpotm);
  });
}

UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT cbData, OUTLINETEXTMETRICA* lpotm) {
  return WithFont(hdc, 0u, [&](Font& font) -> UINT {
    // The answer is the font's own (its face, size and code page) and asked
    // for every time a font is set: made once. A symbol font's names follow
    // the machine's code page, which may change.
    if (!font.outlineMetricsA.empty() && font.codePage && velwin::gdi::FontReuse())
      return Copy(font.outlineMetricsA, cbData, lpotm);
    std::string names[4];
    for (int i = 0; i < 4; ++i) names[i] = ToCodePage(font, velwin::gdi::FaceName(font, kNameIds[i]));
    // Stored whole, whatever cbData is, so the usual size query followed by a second call builds
    // the block once when reuse applies. The write is covered by WithFont's lock.
    font.outlineMetricsA = Build<OUTLINETEXTMETRICA>(font, names, 1);
    return Copy(font.outlineMetricsA, cbData, lpotm);
  });
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* lpsz) {
  // A null string is accepted with a count of zero; the empty literal then stands in for it, and
  // the extent is zero wide.
  if (!lpsz || c < 0 || (c > 0 && !lpString)) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  return WithFont(hdc, FALSE, [&](Font& font) -> BOOL {
    return Extent(font, std::u16string_view(lpString ? lpString : u"", size_t(c)), lpsz);
  });
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* lpsz) {
  // Here c counts bytes, not characters; DecodeA turns them into UTF-16 using the font before they
  // are measured.
  if (!lpsz || c < 0 || (c > 0 && !lpString)) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  return WithFont(hdc, FALSE,
                  [&](Font& font) -> BOOL { return Extent(font, velwin::gdi::DecodeA(font, lpString, c), lpsz); });
}
