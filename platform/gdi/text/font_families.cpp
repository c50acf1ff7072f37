// EnumFontFamiliesW over the fonts Fontconfig lists. Families are the
// Windows family names of the faces (name 1 of their naming tables), as
// GDI groups them, not Fontconfig's typographic families.
#include <fontconfig/fontconfig.h>

#include "gdi/text/font_engine.h"  // FreeType's own headers first

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/text/charsets.h"
#include "gdi/gdi_state.h"
#include "velwin/last_error.h"

namespace velwin::gdi {
namespace {

// Scalable fonts are described at this cell height.
constexpr LONG kCellHeight = 16;

constexpr BYTE kOutStrokePrecis = 3;
constexpr BYTE kClipStrokePrecis = 2;
constexpr BYTE kDraftQuality = 1;
constexpr BYTE kFixedPitch = 1, kVariablePitch = 2;
constexpr BYTE kRoman = 0x10, kSwiss = 0x20, kModern = 0x30, kScript = 0x40, kDecorative = 0x50;

struct Face {
  std::u16string family;
  ENUMLOGFONTW logfont{};
  NEWTEXTMETRICEXW metrics{};
  DWORD type = 0;
  bool bold = false, italic = false;
  bool vertical = false;  // also listed as "@" family
};

std::u16string Lower(std::u16string text) {
  for (auto& c : text)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return text;
}

void CopyName(std::u16string_view name, WCHAR* out, size_t size) {
  const size_t n = std::min(name.size(), size - 1);
  std::copy_n(name.begin(), n, out);
  out[n] = 0;
}

// The family nibble from the face's PANOSE classification.
BYTE FamilyOf(FT_Face face, bool fixed) {
  if (fixed) return kModern;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (!os2) return 0;
  switch (os2->panose[0]) {
    case 3: return kScript;
    case 4: return kDecorative;
    case 2: return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? kSwiss : kRoman;
    default: return 0;
  }
}

// The character set a face is listed with: Japanese for fonts made for it,
// else the first code page the face declares (ANSI when none).
BYTE CharsetOf(FT_Face face, const FONTSIGNATURE& sig) {
  const auto has = [&](int bit) { return (sig.fsCsb[bit / 32] >> (bit % 32)) & 1; };
  if (has(17) || (!has(0) && FT_Get_Char_Index(face, 0x3042))) return SHIFTJIS_CHARSET;
  for (const auto& c : Charsets())
    if (has(c.bit)) return c.charset;
  return ANSI_CHARSET;
}

bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

// Under the GDI lock: every scalable face, described.
std::vector<Face> DescribeFaces() {
  std::vector<Face> faces;
  if (!FontconfigReady()) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  std::vector<std::pair<std::string, int>> files;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    files.emplace_back(reinterpret_cast<const char*>(file), index);
  }
  if (set) FcFontSetDestroy(set);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  std::sort(files.begin(), files.end());

  for (const auto& [file, index] : files) {
    LOGFONTW request{};
    request.lfHeight = kCellHeight;
    auto probe = OpenFont(file, index, request);
    if (!probe) continue;
    FT_Face ft = probe->face;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    Face face;
    auto& sig = face.metrics.ntmFontSig;
    if (os2) {
      sig.fsUsb[0] = DWORD(os2->ulUnicodeRange1);
      sig.fsUsb[1] = DWORD(os2->ulUnicodeRange2);
      sig.fsUsb[2] = DWORD(os2->ulUnicodeRange3);
      sig.fsUsb[3] = DWORD(os2->ulUnicodeRange4);
      sig.fsCsb[0] = DWORD(os2->ulCodePageRange1);
      sig.fsCsb[1] = DWORD(os2->ulCodePageRange2);
    }
    // Described again in its own character set, so that the metrics'
    // character set and first and last characters are the listed ones.
    const bool fixed = FT_IS_FIXED_WIDTH(ft);
    request.lfCharSet = CharsetOf(ft, sig);
    request.lfPitchAndFamily = BYTE(FamilyOf(ft, fixed) | (fixed ? kFixedPitch : kVariablePitch));
    face.bold = os2 ? os2->usWeightClass >= 600 : (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face.italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    request.lfWeight = os2 ? os2->usWeightClass : (face.bold ? FW_BOLD : FW_NORMAL);
    request.lfItalic = face.italic;
    auto font = OpenFont(file, index, request);
    if (!font) continue;
    ft = font->face;
    face.family = FaceName(*font, 1);
    if (face.family.empty()) continue;
    face.vertical = request.lfCharSet == SHIFTJIS_CHARSET;
    face.type = HasTable(ft, TTAG_glyf) ? TRUETYPE_FONTTYPE : 0;

    const TEXTMETRICW& tm = font->tm;
    LOGFONTW& lf = face.logfont.elfLogFont;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = kOutStrokePrecis;
    lf.lfClipPrecision = kClipStrokePrecis;
    lf.lfQuality = kDraftQuality;
    lf.lfPitchAndFamily = request.lfPitchAndFamily;
    CopyName(face.family, lf.lfFaceName, LF_FACESIZE);
    CopyName(FaceName(*font, 4), face.logfont.elfFullName, LF_FULLFACESIZE);
    CopyName(FaceName(*font, 2), face.logfont.elfStyle, LF_FACESIZE);

    NEWTEXTMETRICW& ntm = face.metrics.ntmTm;
    static_assert(offsetof(NEWTEXTMETRICW, ntmFlags) == sizeof(TEXTMETRICW));
    std::memcpy(&ntm, &tm, sizeof tm);
    ntm.ntmFlags = (face.italic ? NTM_ITALIC : 0) | (face.bold ? NTM_BOLD : 0) |
                   (!face.italic && !face.bold ? NTM_REGULAR : 0) | (face.type ? 0 : NTM_PS_OPENTYPE);
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    ntm.ntmSizeEM = ft->units_per_EM;
    ntm.ntmCellHeight = os2 && os2->usWinAscent ? UINT(os2->usWinAscent + os2->usWinDescent)
                                                : UINT(ft->ascender - ft->descender);
    ntm.ntmAvgWidth = os2 && os2->xAvgCharWidth > 0 ? UINT(os2->xAvgCharWidth)
                                                     : UINT(hhea ? hhea->advance_Width_Max / 2 : 0);
    faces.push_back(std::move(face));
  }
  return faces;
}

// The faces as GDI lists them: families in name order, each with its
// regular face first; a vertical family ("@" and its name) in its place.
std::vector<Face> Listing(std::vector<Face> faces) {
  std::vector<Face> vertical;
  for (const auto& f : faces) {
    if (!f.vertical) continue;
    Face v = f;
    v.family = u"@" + f.family;
    CopyName(v.family, v.logfont.elfLogFont.lfFaceName, LF_FACESIZE);
    CopyName(u"@" + std::u16string(f.logfont.elfFullName), v.logfont.elfFullName, LF_FULLFACESIZE);
    vertical.push_back(std::move(v));
  }
  faces.insert(faces.end(), vertical.begin(), vertical.end());
  std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
    const auto ka = Lower(a.family), kb = Lower(b.family);
    if (ka != kb) return ka < kb;
    const auto rank = [](const Face& f) {
      return std::tuple(f.italic, f.bold, std::abs(f.logfont.elfLogFont.lfWeight - (f.bold ? FW_BOLD : FW_NORMAL)));
    };
    return rank(a) < rank(b);
  });
  // One file installed under two names (a link) is one face.
  const auto same = [](const Face& a, const Face& b) {
    return Lower(a.family) == Lower(b.family) &&
           std::u16string(a.logfont.elfFullName) == std::u16string(b.logfont.elfFullName) &&
           std::u16string(a.logfont.elfStyle) == std::u16string(b.logfont.elfStyle);
  };
  faces.erase(std::unique(faces.begin(), faces.end(), same), faces.end());
  return faces;
}

// Described once a process: the font set is Fontconfig's configuration,
// which is loaded once (FontconfigReady), and describing every face opens
// each file with FreeType twice.
const std::vector<Face>& ListedFaces() {
  static const std::vector<Face> faces = Listing(DescribeFaces());
  return faces;
}

}  // namespace
}  // namespace velwin::gdi

int WINAPI EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  using namespace velwin::gdi;
  if (!lpProc) return velwin::Fail(ERROR_INVALID_PARAMETER, 0);
  const std::vector<Face>* listed = nullptr;
  {
    auto& state = Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!FindDc(state, hdc)) return velwin::Fail(ERROR_INVALID_HANDLE, 0);
    listed = &ListedFaces();
  }
  const std::vector<Face>& faces = *listed;
  // The callbacks run unlocked: they may well call GDI.
  if (lpLogfont && !*lpLogfont) lpLogfont = nullptr;  // an empty name asks for every family
  const std::u16string wanted = lpLogfont ? Lower(lpLogfont) : std::u16string();
  int answer = 1;
  const std::u16string* previous = nullptr;
  for (const auto& face : faces) {
    const std::u16string key = Lower(face.family);
    if (lpLogfont ? key != wanted : previous && Lower(*previous) == key) continue;
    previous = &face.family;
    answer = lpProc(&face.logfont.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&face.metrics), face.type, lParam);
    if (answer == 0) break;
  }
  return answer;
}
