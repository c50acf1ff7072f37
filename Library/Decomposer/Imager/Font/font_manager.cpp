/*
 * Keeps the text state of a page: GDI device contexts, the selected font, text angle and scale,
 * and the rasteriser, glyph cache and data glyph renderer that live as long as the manager. After
 * creation, IMG_FontManager_StartPage opens the contexts, IMG_FontManager_SetLogFont selects a
 * font into the memory context and decides between outlines and GDI text, and
 * IMG_FontManager_EndPage releases font and contexts. Without a memory context there are no
 * outline metrics, so the choice falls to GDI text. Paint settings and object ends are passed to
 * the page manager through a table of callbacks.
 */
#include "Imager/Font/font_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Imager/Font/data_glyph.h"
#include "velwin/sysinfo.h"

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kScaleTolerance = 1e-7;

// Brings an angle in degrees into 0 up to but not including 360: -90 becomes 270 and 360 becomes
// 0.
double Normalise(double angle) {
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  return angle;
}

// A value within 1e-7 above an integer becomes that integer.
double SnapDown(double v) {
  const double whole = std::floor(v);
  return v - whole <= kScaleTolerance ? whole : v;
}

// Drops the font selected into the memory DC, putting back what it replaced.
void DropFont(IMG_FontManager* m) {
  if (!m->currentFont) return;
  // The old font goes back first because GDI will not properly delete a font that is still
  // selected into a device context.
  if (m->memoryDc && m->previousFont) SelectObject(m->memoryDc, m->previousFont);
  DeleteObject(m->currentFont);
  m->currentFont = nullptr;
  m->previousFont = nullptr;
}

// The logical font as LOGFONT, with the face name cut to 31 characters.
HFONT CreateFont(const IMG_LogFontRecord& r, LONG height, LONG width, LONG angle, LONG weight) {
  const uint8_t size = std::min<uint8_t>(r.faceNameSize, sizeof r.faceName);
  auto fill = [&](auto& lf) {
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = angle;
    // Escapement and orientation get the same angle, so characters turn together with their
    // baseline.
    lf.lfOrientation = angle;
    lf.lfWeight = weight;
    lf.lfItalic = r.flags[0];
    lf.lfUnderline = r.flags[1];
    lf.lfStrikeOut = r.flags[2];
    lf.lfCharSet = r.flags[3];
    lf.lfOutPrecision = r.flags[4];
    lf.lfClipPrecision = r.flags[5];
    lf.lfQuality = r.flags[6];
    lf.lfPitchAndFamily = r.flags[7];
  };
  if (r.codeType == 2) {
    LOGFONTW lf{};
    fill(lf);
    // The name is stored as two-byte units, high byte first: 0x30 0x42 becomes 0x3042. The second
    // loop condition drops an odd last byte and also covers an empty name, for which count is
    // still 1.
    const int count = std::min<int>((size - 1) / 2 + 1, LF_FACESIZE - 1);
    for (int i = 0; i < count && 2 * i + 1 < size; ++i)
      lf.lfFaceName[i] = char16_t(uint8_t(r.faceName[2 * i]) << 8 | uint8_t(r.faceName[2 * i + 1]));
    return CreateFontIndirectW(&lf);
  }
  LOGFONTA lf{};
  fill(lf);
  // The structure starts zeroed and at most 31 bytes are copied, so the name stays terminated.
  std::memcpy(lf.lfFaceName, r.faceName, std::min<size_t>(size, LF_FACESIZE - 1));
  return CreateFontIndirectA(&lf);
}

void SelectFont(IMG_FontManager* m, HFONT font) {
  m->currentFont = font;
  // Without a memory context the font is only recorded; DropFont still deletes it later.
  if (font && m->memoryDc) m->previousFont = SelectObject(m->memoryDc, font);
}

}  // namespace

int32_t IMG_OsVersionClass() {
  OSVERSIONINFOEXA extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  OSVERSIONINFOA& v = reinterpret_cast<OSVERSIONINFOA&>(extended);
  if (!GetVersionExA(&v)) {
    // The extended structure is tried first; systems that reject its size get a second call with
    // the shorter one.
    v = OSVERSIONINFOA{};
    v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(&v)) return 0;
  }
  if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (v.dwMajorVersion != 4) return 0;
    // Classes 1 to 3 are Windows 95, 98 and Me; 4 to 6 are NT 4.0, 2000 and XP. Other versions,
    // and a failed query, give 0.
    return v.dwMinorVersion == 0 ? 1 : v.dwMinorVersion == 10 ? 2 : v.dwMinorVersion == 90 ? 3 : 0;
  }
  if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    if (v.dwMajorVersion == 5) return v.dwMinorVersion == 0 ? 5 : v.dwMinorVersion == 1 ? 6 : 0;
    if (v.dwMajorVersion == 4 && v.dwMinorVersion == 0) return 4;
  }
  return 0;
}

int32_t IMG_Matrix_Decompose(const double m[4], double* angle, double* scaleX, double* scaleY) {
  const double l = std::hypot(m[0], m[1]), h = std::hypot(m[2], m[3]);
  // Refuses a collapsed axis or skewed axes before the outputs are written, so they keep their old
  // values on failure.
  if (l < kScaleTolerance || h < kScaleTolerance || std::fabs(m[1] * m[3] / h * l + m[0] * m[2]) > kScaleTolerance) return 1;
  // The direction of the first row gives the angle: {0, 2, -2, 0} yields 90 degrees with both
  // scales 2. The clamp keeps rounding from pushing the argument outside acos's domain.
  double a = std::acos(std::clamp(m[0] / l, -1.0, 1.0)) * 180 / kPi;
  if (m[1] < 0) a = -a;
  *angle = SnapDown(Normalise(a));
  *scaleX = SnapDown(l);
  *scaleY = SnapDown(h);
  return 0;
}

IMG_FontManager* IMG_FontManager_Create(IMG_MemoryContext* memory, void* pageManager, int32_t resolutionX,
                                        int32_t resolutionY, const IMG_FontPageOps* ops) {
  if (!memory) return nullptr;
  auto* m = static_cast<IMG_FontManager*>(IMG_Memory_Alloc(memory, sizeof(IMG_FontManager)));
  if (!m) return nullptr;
  *m = IMG_FontManager{};
  m->memory = memory;
  m->pageManager = pageManager;
  m->ops = ops ? ops : &velgfx::imager::LibraryFontPageOps();
  // Each part is made only if the one before it exists, so a failure anywhere leaves glyphCache
  // null and the single test below covers the whole chain.
  m->fontRegister = IMG_FontRegister_Create(memory);
  m->rasteriser = m->fontRegister ? IMG_GlyphRaster_Create(memory, resolutionX, resolutionY) : nullptr;
  m->dataGlyphRenderer = m->rasteriser ? IMG_DataGlyphRenderer_Create(memory, m->rasteriser) : nullptr;
  m->glyphArena = m->dataGlyphRenderer ? IMG_Memory_Alloc(memory, IMG_GLYPHCACHE_ARENA) : nullptr;
  m->glyphCache = m->glyphArena ? IMG_GlyphCache_Create(memory, m->glyphArena, IMG_GLYPHCACHE_ARENA) : nullptr;
  if (!m->glyphCache) {
    IMG_FontManager_Destroy(m);
    return nullptr;
  }
  m->resolutionY = resolutionY;
  m->scaleX = m->scaleY = 1;
  m->matrix[0] = m->matrix[3] = 1;
  m->alignmentMemo = 22;
  m->osClass = IMG_OsVersionClass();
  // These classes never use outlines: SetLogFont turns the mode off whenever noOutlines is set.
  if (m->osClass == 0 || m->osClass == 4) m->noOutlines = 1;
  // Used by SetLogFont for records that bring no font flags of their own.
  if (m->osClass >= 1 && m->osClass <= 3) m->defaultFontFlags = 3;
  return m;
}

void IMG_FontManager_Destroy(IMG_FontManager* m) {
  if (!m) return;
  // Runs first, while the font register it clears still exists.
  IMG_FontManager_EndPage(m);
  IMG_FontRegister_Destroy(m->fontRegister);
  IMG_GlyphRaster_Destroy(m->rasteriser);
  IMG_DataGlyphRenderer_Destroy(m->dataGlyphRenderer);
  IMG_GlyphCache_Destroy(m->glyphCache);
  // The arena goes after the cache that was created inside it, and the manager last because its
  // memory field is needed until then.
  if (m->glyphArena) IMG_Memory_Free(m->memory, m->glyphArena);
  IMG_Memory_Free(m->memory, m);
}

IMG_FontBinding* IMG_FontManager_Bind(IMG_MemoryContext* memory, void* pageManager, int32_t resolutionX,
                                      int32_t resolutionY) {
  if (!memory) return nullptr;
  auto* binding = static_cast<IMG_FontBinding*>(IMG_Memory_Alloc(memory, sizeof(IMG_FontBinding)));
  if (!binding) return nullptr;
  binding->memory = memory;
  binding->pageManager = pageManager;
  binding->fontManager = IMG_FontManager_Create(memory, pageManager, resolutionX, resolutionY);
  if (!binding->fontManager) {
    // A binding is never returned without its font manager.
    IMG_Memory_Free(memory, binding);
    return nullptr;
  }
  return binding;
}

int32_t IMG_FontManager_StartPage(IMG_FontManager* m, const void* pageInformation) {
  if (!m || !pageInformation) return 1;
  // A page that was never ended leaves nothing behind.
  IMG_FontManager_EndPage(m);
  m->alignmentMemo = 22;
  m->registerOn = 0;
  m->previousFont = nullptr;
  // Failure to get a context is not reported; the page then runs with null contexts, which the
  // other methods test for.
  m->displayDc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  m->memoryDc = m->displayDc ? CreateCompatibleDC(m->displayDc) : nullptr;
  if (m->displayDc) SetMapMode(m->displayDc, MM_TEXT);
  return 0;
}

int32_t IMG_FontManager_EndPage(IMG_FontManager* m) {
  if (!m) return 1;
  // The font has to leave the memory context before that context is deleted.
  DropFont(m);
  if (m->memoryDc) DeleteDC(m->memoryDc);
  if (m->displayDc) DeleteDC(m->displayDc);
  m->memoryDc = m->displayDc = nullptr;
  IMG_FontRegister_Clear(m->fontRegister);
  m->registerOn = 0;
  return 0;
}

int32_t IMG_FontManager_SetPaint(IMG_FontManager* m, const IMG_TextPaint* paint) {
  if (!m || !paint) return 1;
  m->paint = *paint;
  // Mode 12 replaces whatever the caller set, in the stored copy and in the callback; the caller's
  // struct is untouched. The copy stays stored even if the callback fails.
  m->paint.mode = 12;
  if (!m->ops->setPaint) return 1;
  return m->ops->setPaint(m->pageManager, m->paint.kind, m->paint.colour, m->paint.pattern, 12) == 0 ? 0 : 1;
}

int32_t IMG_FontManager_EndObject(IMG_FontManager* m) {
  if (!m || !m->pageManager || !m->ops->endObject) return 1;
  return m->ops->endObject(m->pageManager);
}

int32_t IMG_FontManager_SetLogFont(IMG_FontManager* m, IMG_LogFontRecord* r, const IMG_Matrix* matrix) {
  if (!m || !r || !matrix) return 1;
  const int32_t height = r->values[0], width = r->values[1], escapement = r->values[2], orientation = r->values[3];
  // Characters turned differently from their baseline are not supported.
  if (escapement != orientation) return 1;
  // The record holds tenths of a degree: 900 is 90 degrees.
  m->escapementAngle = Normalise(escapement / 10.0);
  const double linear[4] = {matrix->a, matrix->b, matrix->c, matrix->d};
  double angle, sx, sy;
  if (IMG_Matrix_Decompose(linear, &angle, &sx, &sy) != 0) return 1;
  m->matrixAngle = angle;
  m->scaleX = sx;
  m->scaleY = sy;
  m->textAngle = Normalise(orientation / 10.0 + angle);
  // Remembers the caller's own flags, because the next line writes the default back into the
  // record. The emboldening step below must react to the former only.
  const uint8_t ownFlags = r->fontFlags;
  if (r->fontFlags == 0) r->fontFlags = m->defaultFontFlags;
  const double six[6] = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
  std::memcpy(m->matrix, six, sizeof six);
  m->logFont = *r;
  IMG_LogFontRecord& lf = m->logFont;
  const double h = height * sy;
  // Rounds away from zero for either sign, since the cast truncates: -12.6 becomes -13.1 and then
  // -13.
  const LONG lfHeight = LONG(h < 0 ? h - 0.5 : h + 0.5);
  const LONG lfWidth = LONG(width * sx + 0.5);
  const int32_t weight = r->values[4];
  DropFont(m);
  // Created unturned at first; the angle is added further down only if GDI is to draw the text.
  SelectFont(m, CreateFont(*r, lfHeight, lfWidth, 0, weight));

  // Outlines, or GDI text output.
  m->outlineMode = 1;
  if (m->noOutlines) m->outlineMode = 0;
  // A call without a buffer returns the size needed, or 0 when the selected font has no outline
  // metrics, as with bitmap fonts.
  const UINT otmSize = m->memoryDc ? GetOutlineTextMetricsA(m->memoryDc, 0, nullptr) : 0;
  if (otmSize == 0) m->outlineMode = 0;
  // Below 50 device units, some styles go to GDI: bold with flag bit 0 set, and turned text with
  // bit 1 set that is italic or has an explicit width.
  if (std::labs(lfHeight) < 50) {
    if ((lf.fontFlags & 1) && weight > 400) m->outlineMode = 0;
    if (m->textAngle != 0 && (lf.fontFlags & 2) && (lf.flags[0] == 1 || width != 0)) m->outlineMode = 0;
  }
  char style[64] = {};
  if (m->outlineMode == 1) {
    auto* otm = static_cast<OUTLINETEXTMETRICA*>(IMG_Memory_Alloc(m->memory, otmSize));
    if (!otm || GetOutlineTextMetricsA(m->memoryDc, otmSize, otm) != otmSize) {
      m->outlineMode = 0;
    } else {
      auto name = [&](char* field) -> const char* {
        // GDI stores these name fields as byte offsets from the start of the structure, not as
        // real pointers. An offset beyond the buffer reads as an empty name.
        const uintptr_t offset = reinterpret_cast<uintptr_t>(field);
        return offset < otmSize ? reinterpret_cast<const char*>(otm) + offset : "";
      };
      std::strncpy(style, name(otm->otmpStyleName), sizeof style - 1);
      if (std::strncmp(name(otm->otmpFullName), "JUSTSYSTEM", 10) == 0) m->outlineMode = 0;
    }
    if (otm) IMG_Memory_Free(m->memory, otm);
  }
  if (m->outlineMode == 0 && m->textAngle != 0) {
    // GDI turns the text itself.
    DropFont(m);
    // The angle is counted the other way round, in tenths: 30 degrees gives 3600 - 300 = 3300.
    SelectFont(m, CreateFont(*r, lfHeight, lfWidth, LONG(3600 - int32_t(m->textAngle * 10)), weight));
  }
  if (m->outlineMode == 1 && weight > 400 && (ownFlags & 1)) {
    if (std::strcmp(style, "Regular") == 0 || std::strcmp(style, "\x95\x57\x8F\x80") == 0) {
      // The rasteriser emboldens the regular face.
      DropFont(m);
      // Recreated at weight 400 so that GDI adds no boldness of its own; the stored record keeps
      // its flag and weight.
      SelectFont(m, CreateFont(*r, lfHeight, lfWidth, 0, 400));
    } else if (std::strcmp(style, "Bold") == 0 || std::strcmp(style, "Bold Italic") == 0) {
      // The face is bold already, so the stored copy loses its low six flag bits and reads as
      // weight 400, while the selected font stays bold.
      lf.fontFlags &= ~0x3F;
      lf.values[4] = 400;
    } else {
      // For other styles only flag bit 0 is withdrawn; the weight stays.
      lf.fontFlags &= ~1;
    }
  }
  TEXTMETRICA tm{};
  if (m->memoryDc && GetTextMetricsA(m->memoryDc, &tm)) {
    // A negative LOGFONT height means the character height, without internal leading; a positive
    // one means the whole cell.
    const LONG em = height < 0 ? tm.tmHeight - tm.tmInternalLeading : tm.tmHeight;
    // Converts device units to points: 100 units at 600 dpi are 12 points.
    m->emSize = float(72.0 / m->resolutionY * em);
    // Reports the character set of the font GDI really picked, which can differ from the one
    // requested.
    r->answer = tm.tmCharSet;
    lf.answer = tm.tmCharSet;
  }
  return 0;
}
