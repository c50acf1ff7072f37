#pragma once
// The engine's brushes behind BRUSHOBJ: solid, hatch and pattern brushes,
// the driver's realisation of them, and their pixels in a target's colours.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "ddi/engine.h"
#include "ddi/live_record.h"
#include "ddi/owned_surface.h"
#include "ddi/blits/raster.h"

namespace velwin::ddi {

inline constexpr ULONG kBrushMagic = 0x4252534Fu;  // "BRSO"

struct VELWIN_EXPORT BrushObject {
  BRUSHOBJ obj{};  // first member: a driver's BRUSHOBJ* leads here
  LiveRecord live{this, kBrushMagic};
  enum class Kind { kSolid, kHatch, kPattern } kind = Kind::kSolid;
  COLORREF color = 0;            // solid colour, or the hatch lines' colour (0x00BBGGRR)
  COLORREF background = 0;       // the colour between the hatch lines
  ULONG hatch = HS_DDI_MAX;      // HS_* for a hatch; HS_DDI_MAX for patterns and solid colours
  OwnedSurface pattern;          // 8 x 8 hatch cell or the pattern's copy (none for a solid brush)
  OwnedSurface mask;             // the pattern's transparency mask, if any
  Palette pattern_palette;       // the colours of the pattern's pixels
  const SURFOBJ* target = nullptr;  // the surface the brush is realised for
  // The driver's realisation (BRUSHOBJ_pvAllocRbrush). A vector, not a
  // unique_ptr, keeps the record standard layout under every library.
  std::vector<BYTE> rbrush;
  ULONG rbrush_size = 0;

  // Live records are registered, so that a foreign BRUSHOBJ is recognised
  // without reading past it.
  BrushObject();
  ~BrushObject();
  BrushObject(const BrushObject&) = delete;
  BrushObject& operator=(const BrushObject&) = delete;
};

static_assert(std::is_standard_layout_v<BrushObject> && offsetof(BrushObject, obj) == 0);

// The record behind a driver's BRUSHOBJ, or null when it is not one of ours.
VELWIN_EXPORT BrushObject* BrushFromObj(BRUSHOBJ* pbo);

// A solid brush: device_color is the target's colour for rgb (iSolidColor).
VELWIN_EXPORT std::unique_ptr<BrushObject> CreateSolidBrush(const SURFOBJ* target, ULONG device_color, COLORREF rgb);
// A hatch brush HS_HORIZONTAL..HS_DIAGCROSS: lines in color over background.
// Null with ERROR_INVALID_PARAMETER for another style.
VELWIN_EXPORT std::unique_ptr<BrushObject> CreateHatchBrush(const SURFOBJ* target, ULONG hatch, COLORREF color,
                                                            COLORREF background);
// A pattern brush from a copy of a bitmap whose pixels have the given
// colours; mask (1 bit per pixel, same size) is optional. Null with the last
// error set when the bitmap is not an engine bitmap or cannot be copied.
VELWIN_EXPORT std::unique_ptr<BrushObject> CreatePatternBrush(const SURFOBJ* target, const SURFOBJ* bitmap,
                                                              const Palette& colors, const SURFOBJ* mask = nullptr);

// The 8 x 8 cell of a hatch style, rows top-down, most significant bit
// leftmost; 0 bits are the lines (colour index 0), 1 bits the background.
VELWIN_EXPORT const BYTE* HatchCell(ULONG hatch);

// The brush's pixels in the colours of target: a foreign BRUSHOBJ can only
// be solid. False with ERROR_INVALID_PARAMETER when it cannot be resolved.
VELWIN_EXPORT bool ResolveBrush(BRUSHOBJ* pbo, const SURFOBJ* target, DevicePattern* out);

}  // namespace velwin::ddi
