#pragma once
// The display-driver engine's own records behind the objects a driver sees.
//
// Design:
// - Devices (HDEV), surfaces (HSURF/HBITMAP) and palettes (HPALETTE) live in
//   handle tables: a handle is an opaque never-reused value, so a stale or
//   foreign handle is refused instead of followed.
// - Every object handed to a driver (SURFOBJ, XFORMOBJ, XLATEOBJ, and those
//   that later join: CLIPOBJ, PATHOBJ, BRUSHOBJ, FONTOBJ, STROBJ) is the first
//   member of a standard-layout engine record, so the driver's pointer leads
//   back to the record. Records reached from a driver's pointer are found in
//   the table of live records (live_record.h) before use.
// - A device holds the driver's DRVFN table by INDEX_Drv*; a surface holds
//   the hook flags EngAssociateSurface gave it. HookedFunction() is the one
//   way the engine calls back into a driver for a surface: it answers the
//   driver's function only when the surface is associated with a device and,
//   for calls that have a HOOK_* flag, that flag is set.
// - Colours: palettes translate between device colours and RGB (COLORREF,
//   red in the low byte) with PaletteToRgb/RgbToPalette; an XLATEOBJ is built
//   from two palettes.
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "ddi/live_record.h"
#include "velwin/export.h"
#include "velwin/winddi.h"

namespace velwin::ddi {

// Size of a device's function table: every INDEX_Drv* is below it.
inline constexpr ULONG kDrvIndexCount = 128;

// Largest bitmap the engine allocates (bytes of bits); beyond it creation
// fails with ERROR_NOT_ENOUGH_MEMORY.
inline constexpr uint64_t kMaxBitmapBytes = uint64_t{1} << 30;

struct Device {
  ULONG driver_version = 0;
  std::array<PFN, kDrvIndexCount> functions{};
  DHPDEV dhpdev = nullptr;      // the driver's answer to DrvEnablePDEV
  HPALETTE palette = nullptr;   // the device's default palette (DEVINFO.hpalDefault)

  PFN Function(ULONG index) const { return index < kDrvIndexCount ? functions[index] : nullptr; }
};

struct Surface {
  SURFOBJ so{};                        // first member: a driver's SURFOBJ* leads here
  std::vector<BYTE> owned_bits;        // engine-allocated bits; empty for caller bits or a device surface
  FLONG hooks = 0;                     // HOOK_* given by EngAssociateSurface
  ULONG locks = 0;
};
static_assert(std::is_standard_layout_v<Surface> && offsetof(Surface, so) == 0);

struct Palette {
  ULONG mode = 0;              // PAL_INDEXED, PAL_BITFIELDS, PAL_RGB or PAL_BGR
  std::vector<ULONG> colors;   // PAL_INDEXED: entries as 0x00BBGGRR
  FLONG red = 0, green = 0, blue = 0;  // PAL_BITFIELDS masks
};

// ---- Devices ----
// A device with the driver's function table; null with ERROR_INVALID_PARAMETER
// when the table is missing, too long or holds an index beyond the table.
VELWIN_EXPORT HDEV CreateDevice(const DRVENABLEDATA& data);
VELWIN_EXPORT std::shared_ptr<Device> FindDevice(HDEV hdev);
VELWIN_EXPORT bool DeleteDevice(HDEV hdev);

// ---- Surfaces ----
VELWIN_EXPORT std::shared_ptr<Surface> FindSurface(HSURF hsurf);
// The record behind a driver's SURFOBJ, or null when it is not a live one of ours.
VELWIN_EXPORT Surface* SurfaceFromObj(const SURFOBJ* pso);
// Bits per pixel of BMF_1BPP..BMF_32BPP; 0 for any other format.
VELWIN_EXPORT ULONG FormatBits(ULONG format);
// The DWORD-aligned row size of a bitmap, or 0 when it overflows.
VELWIN_EXPORT uint64_t AlignedStride(LONG width, ULONG format);

// The driver's function for a call on this surface, null when the surface
// has no device, the driver lacks the function, or the call is not hooked.
VELWIN_EXPORT PFN HookedFunction(const SURFOBJ* pso, ULONG index);
template <typename F>
F HookedFunctionAs(const SURFOBJ* pso, ULONG index) {
  return reinterpret_cast<F>(HookedFunction(pso, index));
}
// The HOOK_* flag that a call needs, 0 for calls a driver gets without one.
VELWIN_EXPORT FLONG HookFlagFor(ULONG index);

// ---- Palettes ----
VELWIN_EXPORT std::shared_ptr<Palette> FindPalette(HPALETTE hpal);
// A device colour of the palette as 0x00BBGGRR (an index past the table gives black).
VELWIN_EXPORT COLORREF PaletteToRgb(const Palette& pal, ULONG color);
// The palette's colour for 0x00BBGGRR (the nearest entry of an indexed palette).
VELWIN_EXPORT ULONG RgbToPalette(const Palette& pal, COLORREF rgb);

// ---- Transforms ----
inline constexpr ULONG kXformMagic = 0x58464F4Du;  // "XFOM"

struct XformObject {
  XFORMOBJ obj{};  // first member: a driver's XFORMOBJ* leads here
  LiveRecord live{this, kXformMagic};
  // x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  XformObject() = default;
  XformObject(double m11_, double m12_, double m21_, double m22_, double dx_, double dy_)
      : m11(m11_), m12(m12_), m21(m21_), m22(m22_), dx(dx_), dy(dy_) {}
  XformObject(const XformObject&) = delete;
  XformObject& operator=(const XformObject&) = delete;
};
static_assert(std::is_standard_layout_v<XformObject> && offsetof(XformObject, obj) == 0);
VELWIN_EXPORT XformObject* XformFromObj(XFORMOBJ* pxo);

// ---- Colour translation ----
inline constexpr ULONG kXlateMagic = 0x584C4154u;  // "XLAT"

struct XlateObject {
  XLATEOBJ obj{};  // first member: a driver's XLATEOBJ* leads here
  LiveRecord live{this, kXlateMagic};
  Palette source;
  Palette target;
  std::vector<ULONG> table;  // XO_TABLE: one entry per source index

  XlateObject() = default;
  XlateObject(const XlateObject&) = delete;
  XlateObject& operator=(const XlateObject&) = delete;
};
// The translation from one palette's colours to another's: XO_TRIVIAL when
// they agree, XO_TABLE (pulXlate) for an indexed source.
static_assert(std::is_standard_layout_v<XlateObject> && offsetof(XlateObject, obj) == 0);
VELWIN_EXPORT std::unique_ptr<XlateObject> CreateXlate(const Palette& source, const Palette& target);
VELWIN_EXPORT XlateObject* XlateFromObj(XLATEOBJ* pxlo);

// ---- Line styles ----
// The cosmetic style state of LINEATTRS.elStyleState.l: low word the step
// inside the current dash, high word the dash index.
inline LONG PackStyleState(USHORT dash, USHORT step) { return static_cast<LONG>((ULONG{dash} << 16) | step); }
inline USHORT StyleStateDash(LONG state) { return static_cast<USHORT>(static_cast<ULONG>(state) >> 16); }
inline USHORT StyleStateStep(LONG state) { return static_cast<USHORT>(static_cast<ULONG>(state) & 0xFFFF); }

}  // namespace velwin::ddi
