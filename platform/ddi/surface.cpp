// Engine-managed bitmaps and device surfaces.
#include <algorithm>
#include <atomic>
#include <new>

#include "base/handle_table.h"
#include "ddi/engine.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;
using velwin::ddi::Surface;

namespace velwin::ddi {
namespace {

// Function-local static, so the table is built on first use. Creation, lookup and deletion in this
// file go through it, and its reference keeps a record alive between calls.
HandleTable<Surface>& Surfaces() {
  static HandleTable<Surface> table;
  return table;
}

// Starts at 1 and steps over 0 when the counter wraps: after 0xFFFFFFFF the first increment gives
// 0 and the second gives 1.
ULONG NextUniq() {
  static std::atomic<ULONG> uniq{0};
  ULONG value = ++uniq;
  return value ? value : ++uniq;
}

bool ValidSize(SIZEL sizl) { return sizl.cx > 0 && sizl.cy > 0; }

// A new surface record registered under a fresh handle, written into the SURFOBJ.
HSURF Register(std::shared_ptr<Surface> surface) {
  // The raw pointer is taken before the move empties the shared_ptr. The handle is known only
  // after Insert, so it is written back into the record the table now owns.
  Surface* raw = surface.get();
  HSURF h = Surfaces().Insert<HSURF>(std::move(surface));
  raw->so.hsurf = h;
  return h;
}

}  // namespace

ULONG FormatBits(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

// Bytes per row rounded up to a multiple of 4, or 0 for a bad width or format. Five pixels at 24
// bits are 120 bits: (120 + 31) / 32 = 4 DWORDs, 16 bytes. The 64-bit arithmetic keeps widths near
// the LONG maximum from wrapping.
uint64_t AlignedStride(LONG width, ULONG format) {
  const ULONG bits = FormatBits(format);
  if (width <= 0 || bits == 0) return 0;
  return (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
}

std::shared_ptr<Surface> FindSurface(HSURF hsurf) { return Surfaces().Find(hsurf); }

Surface* SurfaceFromObj(const SURFOBJ* pso) {
  if (!pso) return nullptr;
  auto surface = Surfaces().Find(pso->hsurf);
  // The table keeps the record alive; the pointer must be the record's own.
  return surface && &surface->so == pso ? surface.get() : nullptr;
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

HBITMAP APIENTRY EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits) {
  if (!ValidSize(sizl) || !FormatBits(iFormat)) return Fail(ERROR_INVALID_PARAMETER, HBITMAP{});
  const uint64_t aligned = AlignedStride(sizl.cx, iFormat);
  // The packed row in whole bytes, without padding: 10 pixels at 24 bits need 30.
  const uint64_t minimum = (static_cast<uint64_t>(sizl.cx) * FormatBits(iFormat) + 7) / 8;
  // Caller bits keep the caller's row size (at least a whole row); engine
  // bits always get DWORD-aligned rows.
  uint64_t stride = aligned;
  if (pvBits) {
    // lWidth counts bytes, not pixels; zero or a negative value falls back to the aligned row.
    stride = lWidth > 0 ? static_cast<uint64_t>(lWidth) : aligned;
    if (stride < minimum) return Fail(ERROR_INVALID_PARAMETER, HBITMAP{});
  }
  // Even the largest size cannot wrap this product: 0x7FFFFFFF pixels at 32 bits give a row just
  // under 2^33 bytes, and fewer than 2^31 rows of that stay below 2^64. The stride bound below is
  // what lets the row size fit the signed lDelta.
  const uint64_t bytes = stride * static_cast<uint64_t>(sizl.cy);
  if (stride > 0x7FFFFFFF || bytes > kMaxBitmapBytes) return Fail(ERROR_NOT_ENOUGH_MEMORY, HBITMAP{});

  auto surface = std::make_shared<Surface>();
  BYTE* bits = static_cast<BYTE*>(pvBits);
  if (!bits) {
    try {
      surface->owned_bits.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
      return Fail(ERROR_NOT_ENOUGH_MEMORY, HBITMAP{});
    }
    bits = surface->owned_bits.data();
  }
  SURFOBJ& so = surface->so;
  so.sizlBitmap = sizl;
  so.cjBits = static_cast<ULONG>(bytes);
  so.pvBits = bits;
  const bool top_down = (fl & BMF_TOPDOWN) != 0;
  // pvScan0 is the top row. Bottom-up storage puts that row last in memory, so with 3 rows of 16
  // bytes it is bits + 32 and lDelta is -16; adding lDelta moves one row down the picture in both
  // orders.
  so.pvScan0 = top_down ? bits : bits + (static_cast<uint64_t>(sizl.cy) - 1) * stride;
  so.lDelta = top_down ? static_cast<LONG>(stride) : -static_cast<LONG>(stride);
  so.iUniq = NextUniq();
  so.iBitmapFormat = iFormat;
  so.iType = STYPE_BITMAP;
  so.fjBitmap = static_cast<USHORT>(fl & 0xFFFF);
  return reinterpret_cast<HBITMAP>(Register(std::move(surface)));
}

// pvBits and pvScan0 are left unset, and EngEraseSurface refuses such a surface because it has no
// pixels to write.
HSURF APIENTRY EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  if (!ValidSize(sizl) || !FormatBits(iFormatCompat)) return Fail(ERROR_INVALID_PARAMETER, HSURF{});
  auto surface = std::make_shared<Surface>();
  SURFOBJ& so = surface->so;
  so.dhsurf = dhsurf;
  so.sizlBitmap = sizl;
  so.iUniq = NextUniq();
  so.iBitmapFormat = iFormatCompat;
  so.iType = STYPE_DEVICE;
  return Register(std::move(surface));
}

BOOL APIENTRY EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) {
  auto surface = FindSurface(hsurf);
  if (!surface) return Fail(ERROR_INVALID_HANDLE, FALSE);
  auto device = FindDevice(hdev);
  if (!device) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Both lookups come first, so a failed call leaves the earlier association as it was. dhpdev is
  // copied: a value given to the device later does not reach surfaces already associated.
  surface->so.hdev = hdev;
  surface->so.dhpdev = device->dhpdev;
  surface->hooks = flHooks & HOOK_FLAGS;
  return TRUE;
}

BOOL APIENTRY EngDeleteSurface(HSURF hsurf) {
  if (!Surfaces().Remove(hsurf)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

// Hands out the address of the SURFOBJ inside the table's record, so the pointer may be used only
// while the handle exists.
SURFOBJ* APIENTRY EngLockSurface(HSURF hsurf) {
  auto surface = FindSurface(hsurf);
  if (!surface) return Fail(ERROR_INVALID_HANDLE, static_cast<SURFOBJ*>(nullptr));
  ++surface->locks;
  return &surface->so;
}

// Null, a copied SURFOBJ and a surplus unlock are ignored; the count stops at zero.
VOID APIENTRY EngUnlockSurface(SURFOBJ* pso) {
  if (Surface* surface = SurfaceFromObj(pso); surface && surface->locks) --surface->locks;
}

BOOL APIENTRY EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor) {
  Surface* surface = SurfaceFromObj(pso);
  if (!surface || !prcl) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const ULONG bits = FormatBits(pso->iBitmapFormat);
  // Only the engine can erase bits it can reach.
  if (!pso->pvScan0 || !bits) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // right and bottom are exclusive. Clipping before the loops keeps x and y non-negative and
  // inside the rows.
  const LONG left = std::max<LONG>(prcl->left, 0), right = std::min<LONG>(prcl->right, pso->sizlBitmap.cx);
  const LONG top = std::max<LONG>(prcl->top, 0), bottom = std::min<LONG>(prcl->bottom, pso->sizlBitmap.cy);
  if (left >= right || top >= bottom) return TRUE;
  for (LONG y = top; y < bottom; ++y) {
    BYTE* row = static_cast<BYTE*>(pso->pvScan0) + static_cast<ptrdiff_t>(y) * pso->lDelta;
    for (LONG x = left; x < right; ++x) {
      const uint64_t bit = static_cast<uint64_t>(x) * bits;
      BYTE* p = row + bit / 8;
      switch (bits) {
        case 1: {
          // Pixel 0 is the top bit: x = 1 gives 0x80 >> 1 = 0x40.
          const BYTE mask = static_cast<BYTE>(0x80 >> (bit % 8));
          *p = (iColor & 1) ? (*p | mask) : (*p & ~mask);
          break;
        }
        // Two pixels share a byte, the even one in the high half: x = 1 starts at bit 4, so it
        // replaces the low half and keeps its neighbour.
        case 4:
          *p = (bit % 8) ? static_cast<BYTE>((*p & 0xF0) | (iColor & 0x0F))
                         : static_cast<BYTE>((*p & 0x0F) | ((iColor & 0x0F) << 4));
          break;
        default:
          // Lowest colour byte first: 0x112233 at 24 bits is stored as 33 22 11, and colour bits
          // above the pixel size are dropped.
          for (ULONG i = 0; i < bits / 8; ++i) p[i] = static_cast<BYTE>(iColor >> (8 * i));
          break;
      }
    }
  }
  // Reached only when pixels were written; a rectangle clipped to nothing has returned earlier and
  // leaves iUniq alone.
  ++pso->iUniq;
  return TRUE;
}
