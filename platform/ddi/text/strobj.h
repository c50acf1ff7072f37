#pragma once
// Strings handed to drivers (STROBJ) with the font they are drawn in.
//
// CreateTextObjects turns one TextOutW/ExtTextOutW call on a device into
// the FONTOBJ and STROBJ of its DrvTextOut: the realisation of the logical
// font for the device (fontobj.h) and the string's glyphs (the face's glyph
// indices, one per UTF-16 unit) placed from the reference point with the
// text layer's advances, or with the caller's lpDx, along the baseline the
// escapement turns. The string object holds the font object, so the two
// live together; the driver sees them only during its call.
//
// - pgp is the whole array when the string fits one enumeration batch, else
//   null and the driver enumerates (STROBJ_bEnum, batch by batch, FALSE with
//   the last batch). Positions are given for every glyph, also when
//   ulCharInc or SO_HORIZONTAL would let a driver work them out.
// - Each GLYPHPOS.pgdf points at a GLYPHDEF of the glyph in the mode the
//   driver's DrvGetGlyphMode chose (bits or outline; null for FO_HGLYPHS),
//   made when the glyph is first enumerated (or at once when pgp is set).
// - ulCharInc is the common advance of a fixed-pitch face drawn along an
//   axis with its own advances; 0 otherwise.
// - In a device font the handles come from the driver's glyph set (a
//   character it lacks takes the default character's), the advances from
//   its DrvQueryAdvanceWidths, and no glyph is defined (pgdf null).
// - rclBkGround bounds the string's cells (ascent to descent, first origin
//   to the end of the last advance), turned with the text.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ddi/live_record.h"
#include "velwin/export.h"
#include "velwin/winddi.h"

#include "ddi/text/fontobj.h"

namespace velwin::ddi {

inline constexpr ULONG kStringMagic = 0x5354524Fu;  // "STRO"
// Glyphs per enumeration batch unless the request sets another (at least 1).
inline constexpr ULONG kStringBatch = 64;
// Longest string one text call may draw.
inline constexpr size_t kMaxStringGlyphs = size_t{1} << 20;

struct TextRequest {
  HDEV hdev = nullptr;             // the device (its driver gets DrvDestroyFont for the font)
  LOGFONTW logfont{};              // the selected font, height in device pixels
  SIZE resolution{};               // device dots per inch
  std::u16string_view text;        // characters, or glyph indices with glyph_indices
  std::span<const INT> dx;         // lpDx: one advance per unit of text in device pixels; empty: the font's
  POINTL origin{};                 // the reference point in device pixels
  UINT align = TA_TOP | TA_LEFT;   // where the reference point lies on the string (TA_*)
  bool glyph_indices = false;      // ETO_GLYPH_INDEX: text holds the face's glyph indices
  ULONG glyph_mode = FO_GLYPHBITS; // the driver's DrvGetGlyphMode: FO_GLYPHBITS, FO_PATHOBJ or FO_HGLYPHS
  ULONG batch = kStringBatch;      // glyphs per STROBJ_bEnum batch
  std::shared_ptr<const DeviceFace> device;  // draw in this device font (device_faces.h)
};

struct VELWIN_EXPORT StringObject {
  STROBJ obj{};  // first member: a driver's STROBJ* leads here
  LiveRecord live{this, kStringMagic};
  std::shared_ptr<FontObject> font;
  std::u16string text;                // pwszOrg, ended by a zero
  std::vector<GLYPHPOS> positions;
  std::vector<GLYPHDEF> defs;         // what each position's pgdf points at
  std::vector<bool> defined;          // defs[i] is filled
  ULONG glyph_mode = FO_GLYPHBITS;
  ULONG batch = kStringBatch;
  size_t cursor = 0;                  // next glyph STROBJ_bEnum answers
  POINTL end{};                       // the reference point moved by the string's advance (TA_UPDATECP)

  StringObject() = default;
  ~StringObject();
  StringObject(const StringObject&) = delete;
  StringObject& operator=(const StringObject&) = delete;

  FONTOBJ* fontobj() { return &font->obj; }
  STROBJ* strobj() { return &obj; }
};
static_assert(std::is_standard_layout_v<StringObject> && offsetof(StringObject, obj) == 0);

// The string and font objects of one text call; null with the last error set
// (ERROR_INVALID_PARAMETER for an lpDx shorter than the text, an unknown
// glyph mode or a string beyond kMaxStringGlyphs; RealizeFont's errors).
VELWIN_EXPORT std::unique_ptr<StringObject> CreateTextObjects(const TextRequest& request);
// The record behind a driver's STROBJ, or null when it is not a live one of ours.
VELWIN_EXPORT StringObject* StringFromObj(STROBJ* pstro);

}  // namespace velwin::ddi
