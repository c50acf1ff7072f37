#pragma once
// Fonts handed to drivers (FONTOBJ) and the engine's realisations behind them.
//
// A realisation is one logical font (LOGFONTW) at one device resolution for
// one device: the text layer's face sized to the device (Fontconfig match,
// FreeType face), the notional-to-device transform, the face's IFIMETRICS,
// and the glyph bitmaps and outlines made so far (each glyph once). The same
// request answers the same realisation while it lives, so iUniq and the
// driver's pvConsumer stay with it across text calls, as drivers expect.
//
// - The FONTOBJ is the first member of FontObject, found again through the live records.
// - Glyph handles (HGLYPH) are the face's glyph indices.
// - A device font (FO_TYPE_DEVICE, iFace its index with the driver) has the
//   driver's IFIMETRICS and no glyphs or file of the engine's: its handles
//   and widths are the driver's. Its em is the IFIMETRICS' fwdUnitsPerEm
//   notional units; a positive height is its Win ascender plus descender.
// - Notional space has y pointing down (ascent negative), so an upright font
//   at s pixels per unit has the transform (s, 0, 0, s); the escapement
//   turns it counter-clockwise on the page.
// - Realisations are kept per device until ReleaseDeviceFonts, or until the
//   cache is full and an idle one makes room; either way the device's
//   driver gets DrvDestroyFont for it first (outside the engine's lock).
// - FreeType work runs under the GDI stand-in's lock: call these (and the
//   driver's DrvTextOut, which calls back FONTOBJ_*) without holding it.
#include <memory>

#include "ddi/live_record.h"
#include "velwin/export.h"
#include "velwin/winddi.h"

#include "ddi/engine.h"

namespace velwin::gdi {
struct Font;
}

namespace velwin::ddi {

inline constexpr ULONG kFontMagic = 0x464F4E54u;  // "FONT"
// Realisations kept at once; beyond it idle ones are destroyed.
inline constexpr size_t kMaxFontRealizations = 64;

struct FontState;  // glyph cache, metrics record and font file (fontobj.cpp)
struct DeviceFace;  // a font the printer holds (device_faces.h)

struct FontRequest {
  HDEV hdev = nullptr;     // the device the font is realised for (null: no driver)
  LOGFONTW logfont{};      // height in device pixels (negative: em height), escapement in tenths of a degree
  SIZE resolution{};       // device dots per inch (FONTOBJ.sizLogResPpi)
  std::shared_ptr<const DeviceFace> device;  // realise this device font instead of a face of the text layer
};

struct VELWIN_EXPORT FontObject {
  FONTOBJ obj{};  // first member: a driver's FONTOBJ* leads here
  LiveRecord live{this, kFontMagic};
  XformObject xform;  // notional to device (FONTOBJ_pxoGetXform)
  HDEV hdev = nullptr;
  std::shared_ptr<gdi::Font> font;  // the text layer's face at the device size; null for a device font
  std::shared_ptr<const DeviceFace> device;  // the device font (FO_TYPE_DEVICE); null for the text layer's
  LONG device_ascent = 0, device_descent = 0;  // a device font's, in device pixels
  double cos_escapement = 1, sin_escapement = 0;
  bool vertical_name = false;       // the face was asked for with a leading '@'
  std::shared_ptr<FontState> state;  // shared_ptr keeps the record standard layout

  FontObject();
  ~FontObject();
  FontObject(const FontObject&) = delete;
  FontObject& operator=(const FontObject&) = delete;

  // Ascent and descent of the realised font in device pixels (TEXTMETRIC).
  LONG Ascent() const;
  LONG Descent() const;
};
static_assert(std::is_standard_layout_v<FontObject> && offsetof(FontObject, obj) == 0);

// The realisation for the request, made on first use; null with the last
// error set (ERROR_INVALID_PARAMETER for a zero resolution, ERROR_NOT_FOUND
// when no face matches).
VELWIN_EXPORT std::shared_ptr<FontObject> RealizeFont(const FontRequest& request);
// The record behind a driver's FONTOBJ, or null when it is not a live one of ours.
VELWIN_EXPORT FontObject* FontFromObj(FONTOBJ* pfo);
// Forgets the device's realisations, calling its driver's DrvDestroyFont for
// each; call before the device is disabled.
VELWIN_EXPORT void ReleaseDeviceFonts(HDEV hdev);

}  // namespace velwin::ddi
