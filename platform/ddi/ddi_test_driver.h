/*
 * Stands in for a display driver, so that tests can see what the engine passes to one. TestDevice
 * registers two callbacks and creates a surface on the device; when the engine calls them, they
 * copy their arguments into the one Recorder behind Recorded(), where the test reads them. The
 * same Recorder holds the answers the realisation callback gives.
 */
#pragma once
// A small driver for the engine's tests: a device whose DrvCopyBits and
// DrvRealizeBrush record what they receive, and a device surface on it.
#include <vector>

#include "ddi/engine.h"
#include "ddi/blits/raster.h"

namespace ddi_test {

using namespace velwin::ddi;

// The pixels are copied, so they can be read after the call. clip and xlate are kept as bare
// pointers that may no longer be valid by then, so compare them rather than follow them.
struct CopyBitsCall {
  RECTL dest{};
  POINTL source_at{};
  CLIPOBJ* clip = nullptr;
  XLATEOBJ* xlate = nullptr;
  ULONG format = 0;
  SIZEL size{};
  std::vector<ULONG> pixels;  // the source's pixels, rows top-down
};

struct RealizeCall {
  SURFOBJ* target = nullptr;
  ULONG format = 0;
  SIZEL size{};
  std::vector<ULONG> pattern;  // rows top-down
  bool mask = false;
  ULONG xlate_flags = 0;
  std::vector<ULONG> xlate_table;
  ULONG hatch = 0;
};

struct Recorder {
  std::vector<CopyBitsCall> copies;
  std::vector<RealizeCall> realizations;
  BOOL realize_answer = TRUE;
  ULONG realize_bytes = 16;  // 0: answer without allocating
};

// The callbacks receive no context argument, so they reach the record through this one static
// object.
inline Recorder& Recorded() {
  static Recorder r;
  return r;
}

inline std::vector<ULONG> AllPixels(const SURFOBJ* so) {
  std::vector<ULONG> out;
  for (LONG y = 0; y < so->sizlBitmap.cy; ++y)
    for (LONG x = 0; x < so->sizlBitmap.cx; ++x) out.push_back(GetPixel(so, x, y));
  return out;
}

inline BOOL APIENTRY RecordCopyBits(SURFOBJ*, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dest,
                                    POINTL* at) {
  CopyBitsCall c;
  c.dest = *dest;
  c.source_at = *at;
  c.clip = pco;
  c.xlate = pxlo;
  c.format = src->iBitmapFormat;
  c.size = src->sizlBitmap;
  c.pixels = AllPixels(src);
  Recorded().copies.push_back(std::move(c));
  return TRUE;
}

inline BOOL APIENTRY RecordRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask,
                                        XLATEOBJ* pxlo, ULONG hatch) {
  RealizeCall c;
  c.target = target;
  c.format = pattern->iBitmapFormat;
  c.size = pattern->sizlBitmap;
  c.pattern = AllPixels(pattern);
  c.mask = mask != nullptr;
  c.xlate_flags = pxlo ? pxlo->flXlate : 0;
  // The table is copied only when XO_TABLE says there is one, and at once, because the engine's
  // translation object ends with the realisation request.
  if (pxlo && (pxlo->flXlate & XO_TABLE)) c.xlate_table.assign(pxlo->pulXlate, pxlo->pulXlate + pxlo->cEntries);
  c.hatch = hatch;
  // Recorded before the allocation and the answer, so failed realisations are counted too.
  Recorded().realizations.push_back(std::move(c));
  if (Recorded().realize_bytes && !BRUSHOBJ_pvAllocRbrush(pbo, Recorded().realize_bytes)) return FALSE;
  return Recorded().realize_answer;
}

// A device (palette blue-green-red) with the recording functions, and a
// device surface of it with the given hooks; all deleted with the fixture.
struct TestDevice {
  HDEV hdev = nullptr;
  HSURF hsurf = nullptr;
  SURFOBJ* so = nullptr;
  HPALETTE palette = nullptr;

  explicit TestDevice(SIZEL size, ULONG format = BMF_24BPP, FLONG hooks = HOOK_COPYBITS | HOOK_BITBLT,
                      bool with_copybits = true) {
    // Starts each device with an empty record and default answers; anything a test set earlier is
    // lost.
    Recorded() = Recorder{};
    DRVFN fns[] = {{INDEX_DrvRealizeBrush, reinterpret_cast<PFN>(&RecordRealizeBrush)},
                   {INDEX_DrvCopyBits, reinterpret_cast<PFN>(&RecordCopyBits)}};
    // The count hides the second entry when with_copybits is false, so DrvCopyBits must stay last
    // in fns.
    DRVENABLEDATA data{DDI_DRIVER_VERSION_NT5, with_copybits ? 2u : 1u, fns};
    hdev = CreateDevice(data);
    palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    FindDevice(hdev)->palette = palette;
    hsurf = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(this), size, format);
    EngAssociateSurface(hsurf, hdev, hooks);
    so = EngLockSurface(hsurf);
  }
  ~TestDevice() {
    // The surface goes before its device, and the palette last because the device refers to it.
    EngDeleteSurface(hsurf);
    DeleteDevice(hdev);
    EngDeletePalette(palette);
  }
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;
};

}  // namespace ddi_test
