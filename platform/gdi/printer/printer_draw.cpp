// Drawing calls of a printer's context turned into display-driver calls on
// its device surface: the clip, brushes, line attributes, transform and
// colour translation each call needs are built here and live for the call.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ddi/brush.h"
#include "ddi/regions/clipobj.h"
#include "ddi/text/device_faces.h"
#include "ddi/text/strobj.h"
#include "gdi/dib/dib_decode.h"
#include "gdi/text/font_engine.h"
#include "gdi/gdi_state.h"
#include "gdi/memory_draw.h"
#include "velwin/image.h"
#include "gdi/printer/printer_dc.h"
#include "paint/paint_internal.h"
#include "velwin/last_error.h"

namespace velwin::gdi {
namespace {

// Cosmetic dash lengths in style steps, as GDI gives them.
const std::vector<DWORD>& CosmeticDashes(DWORD style) {
  // Lengths alternate between drawn and skipped: {6, 2} draws six steps and skips two. The tables
  // are static because callers receive a reference.
  static const std::vector<DWORD> kDash{6, 2}, kDot{1, 1}, kDashDot{3, 2, 1, 2}, kDashDotDot{3, 1, 1, 1, 1, 1},
      kNone{};
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT:
    case PS_ALTERNATE: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    // Solid and other styles get an empty list, which LineOf turns into a line without LA_STYLED.
    default: return kNone;
  }
}

// The pieces of one driver call, alive until it returns.
struct Call {
  // Needs a context with an enabled device, since p.pdev is dereferenced at once. Contexts from
  // DrawingDc have one; DrawText takes its context directly and so tests for it first. The surface
  // and device are borrowed, while the clip belongs to the call.
  coredriver::CorePdev& pdev;
  SURFOBJ* pso;
  ddi::Palette device;
  std::unique_ptr<ddi::ClipObject> clip;
  MIX mix = 0;

  explicit Call(PrinterDc& p) : pdev(*p.pdev), pso(p.pdev->pso) {
    // The device's default palette turns RGB colours into device pixels. When no palette is
    // registered under the handle, `device` stays default-constructed.
    if (auto pal = ddi::FindPalette(pdev.devInfo.hpalDefault)) device = *pal;
    const RECTL bounds{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
    // With no clip selected, a trivial clip over the whole surface stands in, so Clip() always has
    // an object to hand out. A selected region is passed together with the surface bounds.
    clip = p.draw.clip ? std::make_unique<ddi::ClipObject>(*p.draw.clip, &bounds) : ddi::ClipObject::Trivial(bounds);
    // A MIX carries the foreground operation in its low byte and the background one in the next.
    // Both get the same code: R2_COPYPEN, 13, becomes 0x0D0D.
    mix = static_cast<MIX>(p.draw.rop2) | (static_cast<MIX>(p.draw.rop2) << 8);
  }
  CLIPOBJ* Clip() { return &clip->obj; }
};

// A device-independent bitmap as an engine bitmap over its bits (not copied).
struct DibSurface {
  // Because the bits are borrowed, the memory given to Make must outlive this object. Callers
  // declare their Dib before the DibSurface, so that it is destroyed after it.
  HSURF handle = nullptr;
  SURFOBJ* so = nullptr;
  ddi::Palette palette;

  ~DibSurface() {
    // The lock taken in Make is given back before the surface is deleted. The tests let a
    // half-finished Make clean up too.
    if (so) EngUnlockSurface(so);
    if (handle) EngDeleteSurface(handle);
  }
  // Builds and locks the bitmap and fills in its palette. `bytes` is how much memory stands behind
  // `bits`; a header that describes more than that is refused before the engine sees the pointer.
  bool Make(const BITMAPINFOHEADER& h, const RGBQUAD* colors, size_t colorCount, const void* bits, size_t bytes) {
    ULONG format = 0;
    switch (h.biBitCount) {
      case 1: format = BMF_1BPP; break;
      case 4: format = BMF_4BPP; break;
      case 8: format = BMF_8BPP; break;
      case 24: format = BMF_24BPP; break;
      case 32: format = BMF_32BPP; break;
      default: return Fail(ERROR_INVALID_PARAMETER, false);
    }
    const LONG rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Only uncompressed rows with both sides from 1 to 32768 pass. These limits also keep the size
    // arithmetic below far from overflow.
    if (h.biWidth <= 0 || rows <= 0 || h.biWidth > 0x8000 || rows > 0x8000 || h.biCompression != BI_RGB)
      return Fail(ERROR_INVALID_PARAMETER, false);
    // Rows are padded to 32 bits. A 10-pixel row at 24 bits is 240 bits, which rounds up to 8
    // words, or 32 bytes; at 1 bit the same row takes 4 bytes.
    const uint64_t stride = (uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    if (!bits || stride * uint64_t(rows) > bytes) return Fail(ERROR_INVALID_PARAMETER, false);
    if (h.biBitCount <= 8) {
      palette.mode = PAL_INDEXED;
      for (size_t i = 0; i < colorCount; ++i)
        palette.colors.push_back(RGB(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue));
      // Gives the table exactly one entry for each possible pixel value, 256 at 8 bits: a short
      // table is filled up with black and a longer one is cut.
      palette.colors.resize(size_t{1} << h.biBitCount, 0);
    } else {
      palette.mode = PAL_BGR;
    }
    // The height passed is always positive. The sign of biHeight survives only as BMF_TOPDOWN,
    // without which the rows count as bottom-up.
    handle = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{h.biWidth, rows}, static_cast<LONG>(stride), format,
                                                     h.biHeight < 0 ? BMF_TOPDOWN : 0, const_cast<void*>(bits)));
    so = handle ? EngLockSurface(handle) : nullptr;
    return so != nullptr;
  }
  bool Make(const Dib& dib) {
    return Make(dib.header, dib.palette.data(), dib.palette.size(), dib.bits.data(), dib.bits.size());
  }
};

// Makes a brush for the call's surface, or returns null on failure. BS_NULL is not handled here
// and would fail as an invalid style, so callers test for it first and go without a brush.
std::unique_ptr<ddi::BrushObject> MakeBrush(Call& call, const BrushData& b, COLORREF text, COLORREF background) {
  switch (b.style) {
    case BS_SOLID: return ddi::CreateSolidBrush(call.pso, ddi::RgbToPalette(call.device, b.color), b.color);
    case BS_HATCHED: return ddi::CreateHatchBrush(call.pso, b.hatch, b.color, background);
    case BS_PATTERN: {
      DibSurface dib;
      if (!dib.Make(b.pattern)) return nullptr;
      // A monochrome pattern is drawn in the context's colours: 0 bits in
      // the text colour, 1 bits in the background colour.
      if (b.pattern.header.biBitCount == 1) dib.palette.colors = {text, background};
      return ddi::CreatePatternBrush(call.pso, dib.so, dib.palette);
    }
    default: return Fail(ERROR_INVALID_PARAMETER, std::unique_ptr<ddi::BrushObject>());
  }
}

// Copies of the selections of a context, so that drawing can go on after the GDI lock is released.
struct Selected {
  PenData pen;
  BrushData brush;
  COLORREF textColor = 0;
};

// Takes the GDI lock itself, and the mutex is not recursive, so callers must not hold it. Copying
// under the lock means that another thread may delete the pen or brush during the driver call
// without affecting it.
bool ReadSelected(HDC hdc, Selected* out) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdc);
  Object* pen = dc ? FindObject(state, dc->pen) : nullptr;
  Object* brush = dc ? FindObject(state, dc->brush) : nullptr;
  if (!pen || !brush) return Fail(ERROR_INVALID_HANDLE, false);
  out->pen = pen->pen;
  out->brush = brush->brush;
  out->textColor = dc->textColor;
  return true;
}

// The line attributes of a pen; style lengths live in `style`.
LINEATTRS LineOf(const PenData& pen, std::vector<FLOAT_LONG>* style) {
  LINEATTRS la{};
  const DWORD kind = pen.style & PS_STYLE_MASK;
  // A pen wider than one unit is treated as geometric even when its type bits say cosmetic.
  const bool geometric = (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC || pen.width > 1;
  if (geometric) {
    la.fl = LA_GEOMETRIC;
    // A geometric pen of width 0 is drawn one unit wide.
    la.elWidth.e = static_cast<FLOATL>(std::max<DWORD>(pen.width, 1));
    const DWORD join = pen.style & PS_JOIN_MASK, cap = pen.style & PS_ENDCAP_MASK;
    // Anything other than bevel or miter is a round join. The caps below work the same way, with
    // round as the default.
    la.iJoin = join == PS_JOIN_BEVEL ? JOIN_BEVEL : join == PS_JOIN_MITER ? JOIN_MITER : JOIN_ROUND;
    la.iEndCap = cap == PS_ENDCAP_SQUARE ? ENDCAP_SQUARE : cap == PS_ENDCAP_FLAT ? ENDCAP_BUTT : ENDCAP_ROUND;
    la.eMiterLimit = 10.0f;
    for (DWORD d : pen.dashes) style->push_back(FLOAT_LONG{static_cast<FLOATL>(d)});
  } else {
    la.elWidth.l = 1;
    if (kind == PS_ALTERNATE) la.fl |= LA_ALTERNATE;
    for (DWORD d : CosmeticDashes(kind)) {
      FLOAT_LONG v;
      v.l = static_cast<LONG>(d);
      style->push_back(v);
    }
  }
  // The pointer is taken only after the last push_back, since growing the vector could move its
  // data.
  if (!style->empty()) {
    la.fl |= LA_STYLED;
    la.cstyle = static_cast<ULONG>(style->size());
    la.pstyle = style->data();
  }
  return la;
}

// Takes the operation code from bits 16-23 and repeats it for foreground and background, so no
// mask is needed. SRCCOPY, 0x00CC0020, gives 0xCC and then 0xCCCC.
ROP4 Rop4Of(DWORD rop) {
  const ULONG rop3 = (rop >> 16) & 0xFF;
  return rop3 | (rop3 << 8);
}

// A fill the driver does not hook: the path's pixels painted with the brush
// through DrvBitBlt (or the engine's), clipped to the path.
BOOL FillByBlt(Call& call, ddi::PathObject& path, ULONG fillMode, BRUSHOBJ* brush) {
  const RECTL bounds{0, 0, call.pso->sizlBitmap.cx, call.pso->sizlBitmap.cy};
  // The path becomes a region limited to the surface, with inside and outside decided by the
  // winding or alternate rule in fillMode.
  ddi::Region area = ddi::Region::FromPath(path, fillMode, &bounds);
  // A trivial clip restricts nothing, so only a real one is intersected with the path.
  if (ddi::ClipObject* clip = ddi::ClipFromObj(call.Clip()); clip && clip->obj.iDComplexity != DC_TRIVIAL)
    area = area.Intersect(clip->region);
  // A path that is wholly clipped away, or has no interior, counts as drawn.
  if (area.Empty()) return TRUE;
  ddi::ClipObject pathClip(area, &bounds);
  // The target is only the bounding box. The shape comes from pathClip, which keeps the brush off
  // the pixels in the box that lie outside the path.
  RECTL target = area.Bounds();
  POINTL origin{0, 0};
  const ULONG rop2 = call.mix & 0xFF;
  // R2 codes map onto the raster operations of pattern and destination.
  static const BYTE kRop3OfRop2[17] = {0,    0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F,
                                       0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};
  const ROP4 rop4 = kRop3OfRop2[rop2] | (ULONG{kRop3OfRop2[rop2]} << 8);
  if (auto hook = ddi::HookedFunctionAs<PFN_DrvBitBlt>(call.pso, INDEX_DrvBitBlt))
    return hook(call.pso, nullptr, nullptr, &pathClip.obj, nullptr, &target, nullptr, nullptr, brush, &origin, rop4);
  return EngBitBlt(call.pso, nullptr, nullptr, &pathClip.obj, nullptr, &target, nullptr, nullptr, brush, &origin, rop4);
}

}  // namespace

// Prefers one combined driver call when both parts are wanted and the driver hooks it; otherwise
// it fills first and strokes second, so that the outline lies on top of the fill. An unhooked fill
// can fall back on FillByBlt.
BOOL DrawPath(HDC hdc, PrinterDc& p, ddi::PathObject& path, bool fill, bool stroke) {
  Selected selected;
  if (!ReadSelected(hdc, &selected)) return FALSE;
  // A null pen or null brush removes its part. If nothing is left, or the path is empty, the call
  // succeeds without reaching the driver.
  if ((selected.pen.style & PS_STYLE_MASK) == PS_NULL) stroke = false;
  if (selected.brush.style == BS_NULL) fill = false;
  if ((!fill && !stroke) || path.Empty()) return TRUE;
  Call call(p);
  const FLONG options = p.draw.fillMode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE;
  POINTL origin{0, 0};
  ddi::XformObject identity;
  std::vector<FLOAT_LONG> style;
  // `style` is declared before `line` and left untouched until the end, because `line` points into
  // it.
  LINEATTRS line = LineOf(selected.pen, &style);
  std::unique_ptr<ddi::BrushObject> fillBrush, penBrush;
  if (fill && !(fillBrush = MakeBrush(call, selected.brush, selected.textColor, p.draw.bkColor))) return FALSE;
  if (stroke && !(penBrush = ddi::CreateSolidBrush(call.pso, ddi::RgbToPalette(call.device, selected.pen.color),
                                                   selected.pen.color)))
    return FALSE;
  if (fill && stroke) {
    if (auto hook = ddi::HookedFunctionAs<PFN_DrvStrokeAndFillPath>(call.pso, INDEX_DrvStrokeAndFillPath))
      return hook(call.pso, &path.obj, call.Clip(), &identity.obj, &penBrush->obj, &line, &fillBrush->obj, &origin,
                  call.mix, options);
  }
  if (fill) {
    BOOL done;
    if (auto hook = ddi::HookedFunctionAs<PFN_DrvFillPath>(call.pso, INDEX_DrvFillPath))
      done = hook(call.pso, &path.obj, call.Clip(), &fillBrush->obj, &origin, call.mix, options);
    else
      done = FillByBlt(call, path, options, &fillBrush->obj);
    // A failed fill ends the call, so no outline is drawn around a missing interior.
    if (!done) return FALSE;
  }
  if (stroke) {
    auto hook = ddi::HookedFunctionAs<PFN_DrvStrokePath>(call.pso, INDEX_DrvStrokePath);
    // The engine has no line drawing of its own to fall back on.
    if (!hook) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    return hook(call.pso, &path.obj, call.Clip(), &identity.obj, &penBrush->obj, &origin, &line, call.mix);
  }
  return TRUE;
}

}  // namespace velwin::gdi

using velwin::Fail;
using velwin::gdi::DrawingDc;

// Window and memory contexts are painted in pixels elsewhere; a printer's context gets a DrvBitBlt
// without source or mask, or the engine's version when the driver does not hook it.
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  if (velwin::paint::IsWindowDc(hdc) || velwin::gdi::IsMemoryDc(hdc))
    return velwin::paint::PatBltPixels(hdc, x, y, w, h, rop);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  const ROP4 rop4 = velwin::gdi::Rop4Of(rop);
  // Raster operations that read a source have none here.
  if ((((rop4 >> 2) ^ rop4) & 0x33) != 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  velwin::gdi::Selected selected;
  if (!velwin::gdi::ReadSelected(hdc, &selected)) return FALSE;
  // Negative sizes extend to the left or upwards: x = 10 with w = -4 covers 6 to 10. The driver
  // gets an ordered rectangle, and an empty one succeeds without a call.
  RECTL target{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
  if (target.left == target.right || target.top == target.bottom) return TRUE;
  velwin::gdi::Call call(*p);
  std::unique_ptr<velwin::ddi::BrushObject> brush;
  // With a null brush selected, the driver gets a null brush pointer instead of a failure.
  if (selected.brush.style != BS_NULL &&
      !(brush = velwin::gdi::MakeBrush(call, selected.brush, selected.textColor, p->draw.bkColor)))
    return FALSE;
  POINTL origin{0, 0};
  BRUSHOBJ* pbo = brush ? &brush->obj : nullptr;
  if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvBitBlt>(call.pso, INDEX_DrvBitBlt))
    return hook(call.pso, nullptr, nullptr, call.Clip(), nullptr, &target, nullptr, nullptr, pbo, &origin, rop4);
  return EngBitBlt(call.pso, nullptr, nullptr, call.Clip(), nullptr, &target, nullptr, nullptr, pbo, &origin, rop4);
}

namespace velwin::gdi {
namespace {

// The bitmap selected into a memory context, copied out of the lock.
bool SourceDib(HDC hdcSrc, Dib* out) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = FindDc(state, hdcSrc);
  Object* bitmap = dc && dc->kind == Dc::kMemory ? FindObject(state, dc->bitmap) : nullptr;
  if (!bitmap) return Fail(ERROR_INVALID_HANDLE, false);
  *out = bitmap->dib;
  return true;
}

}  // namespace
}  // namespace velwin::gdi

// Copies from a memory context's bitmap to the printer's surface. Operations that ignore the
// source are passed to PatBlt, which also accepts negative sizes; with a source, both sizes must
// be positive.
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  if (velwin::paint::IsWindowDc(hdc) || velwin::gdi::IsMemoryDc(hdc))
    return velwin::paint::BitBltPixels(hdc, x, y, cx, cy, hdcSrc, x1, y1, rop);
  auto p = DrawingDc(hdc);
  if (!p) return FALSE;
  const ROP4 rop4 = velwin::gdi::Rop4Of(rop);
  const bool usesSource = (((rop4 >> 2) ^ rop4) & 0x33) != 0;
  if (!usesSource) return PatBlt(hdc, x, y, cx, cy, rop);
  if (cx <= 0 || cy <= 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Declared before `source`, whose surface points at the pixels in this copy.
  velwin::gdi::Dib dib;
  if (!hdcSrc || !velwin::gdi::SourceDib(hdcSrc, &dib)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  velwin::gdi::DibSurface source;
  if (!source.Make(dib)) return FALSE;
  velwin::gdi::Selected selected;
  // Pen, brush and text colour come from the destination context; the source context contributes
  // only its bitmap.
  if (!velwin::gdi::ReadSelected(hdc, &selected)) return FALSE;
  velwin::gdi::Call call(*p);
  // Translates source pixels into device pixels: table entries for an indexed bitmap, direct
  // colours for 24 and 32 bits.
  auto xlate = velwin::ddi::CreateXlate(source.palette, call.device);
  std::unique_ptr<velwin::ddi::BrushObject> brush;
  // The same test for the brush, whose two values lie four places apart. SRCCOPY, 0xCC, has equal
  // halves and needs none, so the brush is not built and cannot make a plain copy fail.
  const bool usesBrush = (((rop4 >> 4) ^ rop4) & 0x0F) != 0;
  if (usesBrush && selected.brush.style != BS_NULL &&
      !(brush = velwin::gdi::MakeBrush(call, selected.brush, selected.textColor, p->draw.bkColor)))
    return FALSE;
  RECTL target{x, y, x + cx, y + cy};
  POINTL from{x1, y1}, origin{0, 0};
  BRUSHOBJ* pbo = brush ? &brush->obj : nullptr;
  XLATEOBJ* pxlo = xlate ? &xlate->obj : nullptr;
  if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvBitBlt>(call.pso, INDEX_DrvBitBlt))
    return hook(call.pso, source.so, nullptr, call.Clip(), pxlo, &target, &from, nullptr, pbo, &origin, rop4);
  return EngBitBlt(call.pso, source.so, nullptr, call.Clip(), pxlo, &target, &from, nullptr, pbo, &origin, rop4);
}

namespace velwin::gdi {
namespace {

// The bitmap behind a handle, copied out of the lock.
bool BitmapDib(HBITMAP bitmap, Dib* out) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Object* object = FindObject(state, bitmap);
  if (!object || object->kind != Object::kBitmap) return Fail(ERROR_INVALID_HANDLE, false);
  *out = object->dib;
  return true;
}

}  // namespace
}  // namespace velwin::gdi

// Mask bits choose the operation for each pixel, so both halves of the ROP4 count here. Masked
// blits go only to printer contexts; the maskless form also takes the window and memory contexts
// that BitBlt accepts.
BOOL WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
                    HBITMAP hbmMask, int xMask, int yMask, DWORD rop) {
  // Without a mask the foreground operation alone applies, as in BitBlt.
  if (!hbmMask) return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, rop & 0x00FFFFFF);
  auto p = DrawingDc(hdcDest);
  if (!p) return FALSE;
  if (width <= 0 || height <= 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // MAKEROP4: the foreground code in bits 16-23, the background's in 24-31;
  // the display driver takes them as the low and high byte.
  const ROP4 rop4 = ((rop >> 16) & 0xFF) | (((rop >> 24) & 0xFF) << 8);
  velwin::gdi::Dib maskDib;
  if (!velwin::gdi::BitmapDib(hbmMask, &maskDib)) return FALSE;
  // One bit for each pixel is required, as the mask only chooses between two operations.
  if (maskDib.header.biBitCount != 1) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  velwin::gdi::DibSurface mask;
  if (!mask.Make(maskDib)) return FALSE;
  // Covers both bytes, because a source needed by the background operation alone still has to be
  // supplied. 0xF0CC gives 0x0033, so the foreground needs it.
  const bool usesSource = (((rop4 >> 2) ^ rop4) & 0x3333) != 0;
  velwin::gdi::Dib dib;
  velwin::gdi::DibSurface source;
  if (usesSource && (!hdcSrc || !velwin::gdi::SourceDib(hdcSrc, &dib))) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (usesSource && !source.Make(dib)) return FALSE;
  velwin::gdi::Selected selected;
  if (!velwin::gdi::ReadSelected(hdcDest, &selected)) return FALSE;
  velwin::gdi::Call call(*p);
  auto xlate = usesSource ? velwin::ddi::CreateXlate(source.palette, call.device) : nullptr;
  std::unique_ptr<velwin::ddi::BrushObject> brush;
  // For 0xF0CC this is 0x0F00: only the background operation uses the brush, and that is enough to
  // build it.
  const bool usesBrush = (((rop4 >> 4) ^ rop4) & 0x0F0F) != 0;
  if (usesBrush && selected.brush.style != BS_NULL &&
      !(brush = velwin::gdi::MakeBrush(call, selected.brush, selected.textColor, p->draw.bkColor)))
    return FALSE;
  RECTL target{xDest, yDest, xDest + width, yDest + height};
  POINTL from{xSrc, ySrc}, maskAt{xMask, yMask}, origin{0, 0};
  // Operations that need no source pass null for the surface, its origin and the translation
  // together.
  SURFOBJ* pso = usesSource ? source.so : nullptr;
  BRUSHOBJ* pbo = brush ? &brush->obj : nullptr;
  XLATEOBJ* pxlo = xlate ? &xlate->obj : nullptr;
  if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvBitBlt>(call.pso, INDEX_DrvBitBlt))
    return hook(call.pso, pso, mask.so, call.Clip(), pxlo, &target, usesSource ? &from : nullptr, &maskAt, pbo, &origin,
                rop4);
  return EngBitBlt(call.pso, pso, mask.so, call.Clip(), pxlo, &target, usesSource ? &from : nullptr, &maskAt, pbo,
                   &origin, rop4);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  // Printer contexts are refused here with ERROR_NOT_SUPPORTED; only window and memory contexts go
  // on to the pixel painter.
  if (!velwin::paint::IsWindowDc(hdcDest) && !velwin::gdi::IsMemoryDc(hdcDest)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  return velwin::paint::StretchBltPixels(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

// Draws a caller's bitmap with scaling and returns the number of source rows, or 0 on failure. On
// a printer's context one of three driver calls is chosen: a plain copy at equal size, a stretch
// for SRCCOPY, and the stretch with a raster operation for everything else.
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop) {
  // Coded rows, bit fields, 16 bits and longer headers: drawn from the
  // decoded picture.
  if (lpbmi && lpBits && !velwin::gdi::PlainDib(lpbmi->bmiHeader)) {
    // `picture` and `info` own the memory handed to the nested call and live until it returns. The
    // nested call gets a plain header and so goes on to the drawing below.
    velwin::gdi::Dib picture;
    if (!velwin::gdi::DecodeCallerDib(lpbmi, lpBits, &picture)) return Fail(ERROR_INVALID_PARAMETER, 0);
    const std::vector<uint8_t> info = velwin::gdi::PlainInfo(picture);
    return StretchDIBits(hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                         picture.bits.data(), reinterpret_cast<const BITMAPINFO*>(info.data()), iUsage, rop);
  }
  if (velwin::gdi::IsMemoryDc(hdc))
    return velwin::gdi::MemoryStretchDIBits(hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                                            lpBits, lpbmi, iUsage, rop);
  auto p = DrawingDc(hdc);
  if (!p) return 0;
  // Destination sizes may be negative but not zero, while source sizes must be positive. Only
  // tables of RGB colours are taken, not palette indices.
  if (!lpbmi || !lpBits || iUsage != DIB_RGB_COLORS || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
      DestWidth == 0 || DestHeight == 0 || SrcWidth <= 0 || SrcHeight <= 0)
    return Fail(ERROR_INVALID_PARAMETER, 0);
  const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  if (h.biBitCount > 32 || h.biWidth <= 0) return Fail(ERROR_INVALID_PARAMETER, 0);
  const LONG rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // The number of table entries to read behind the header. At 8 bits a biClrUsed of 16 reads 16; 0
  // or anything above 256 reads the full 256. Deeper bitmaps have no table here.
  const size_t colors = h.biBitCount <= 8 ? (h.biClrUsed && h.biClrUsed <= (1u << h.biBitCount) ? h.biClrUsed
                                                                                                 : (1u << h.biBitCount))
                                          : 0;
  // The caller states no size of its bits: the rows the header describes are read.
  const size_t stride = (size_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  velwin::gdi::DibSurface source;
  // The size passed is the one computed from the header, so it rests on the caller having supplied
  // that many bytes. A height of 0 passes 0 bytes and is refused in Make.
  if (!source.Make(h, lpbmi->bmiColors, colors, lpBits, stride * size_t(rows > 0 ? rows : 0))) return 0;
  // The source rectangle in the bitmap's top-down rows, inside it.
  RECTL src{xSrc, h.biHeight < 0 ? ySrc : rows - ySrc - SrcHeight, xSrc + SrcWidth, 0};
  src.bottom = src.top + SrcHeight;
  if (src.left < 0 || src.top < 0 || src.right > h.biWidth || src.bottom > rows) return Fail(ERROR_INVALID_PARAMETER, 0);
  // The driver is told HALFTONE when the context asks for it.
  const ULONG mode = GetStretchBltMode(hdc) == HALFTONE ? HALFTONE : COLORONCOLOR;
  velwin::gdi::Call call(*p);
  auto xlate = velwin::ddi::CreateXlate(source.palette, call.device);
  XLATEOBJ* pxlo = xlate ? &xlate->obj : nullptr;
  // Left unordered when a destination size is negative, which is how a stretch call is told to
  // mirror. The plain copy never sees such a rectangle, as its sizes must equal the positive
  // source sizes.
  RECTL dest{xDest, yDest, xDest + DestWidth, yDest + DestHeight};
  POINTL origin{0, 0};
  BOOL done;
  // At equal size nothing is scaled, so the copy call is enough, and it needs neither mode nor
  // brush.
  if (rop == SRCCOPY && DestWidth == SrcWidth && DestHeight == SrcHeight) {
    POINTL from{src.left, src.top};
    if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvCopyBits>(call.pso, INDEX_DrvCopyBits))
      done = hook(call.pso, source.so, call.Clip(), pxlo, &dest, &from);
    else
      done = EngCopyBits(call.pso, source.so, call.Clip(), pxlo, &dest, &from);
  } else if (rop == SRCCOPY) {
    if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvStretchBlt>(call.pso, INDEX_DrvStretchBlt))
      done = hook(call.pso, source.so, nullptr, call.Clip(), pxlo, nullptr, &origin, &dest, &src, nullptr, mode);
    else
      done = EngStretchBlt(call.pso, source.so, nullptr, call.Clip(), pxlo, nullptr, &origin, &dest, &src, nullptr,
                           mode);
  } else {
    // Only this branch reads the selections, since SRCCOPY does not involve the brush.
    velwin::gdi::Selected selected;
    if (!velwin::gdi::ReadSelected(hdc, &selected)) return 0;
    std::unique_ptr<velwin::ddi::BrushObject> brush;
    if (selected.brush.style != BS_NULL && !(brush = velwin::gdi::MakeBrush(call, selected.brush, selected.textColor, p->draw.bkColor)))
      return 0;
    BRUSHOBJ* pbo = brush ? &brush->obj : nullptr;
    const ROP4 rop4 = velwin::gdi::Rop4Of(rop);
    if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvStretchBltROP>(call.pso, INDEX_DrvStretchBltROP))
      done = hook(call.pso, source.so, nullptr, call.Clip(), pxlo, nullptr, &origin, &dest, &src, nullptr,
                  mode, pbo, rop4);
    else
      done = EngStretchBltROP(call.pso, source.so, nullptr, call.Clip(), pxlo, nullptr, &origin, &dest, &src, nullptr,
                              mode, pbo, rop4);
  }
  return done ? SrcHeight : 0;
}

// Draws a source rectangle into the parallelogram given by three corners: upper left, upper right
// and lower left. It goes straight to the engine, without asking for a driver hook.
BOOL WINAPI PlgBlt(HDC hdcDest, const POINT* lpPoint, HDC hdcSrc, int xSrc, int ySrc, int width, int height,
                   HBITMAP hbmMask, int, int) {
  auto p = DrawingDc(hdcDest);
  if (!p) return FALSE;
  // Masks are not taken: no caller of this library draws one.
  if (!lpPoint || hbmMask || width <= 0 || height <= 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  for (int i = 0; i < 3; ++i)
    if (std::abs(lpPoint[i].x) >= (1 << 26) || std::abs(lpPoint[i].y) >= (1 << 26))
      return Fail(ERROR_INVALID_PARAMETER, FALSE);
  velwin::gdi::Dib dib;
  if (!hdcSrc || !velwin::gdi::SourceDib(hdcSrc, &dib)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  velwin::gdi::DibSurface source;
  if (!source.Make(dib)) return FALSE;
  velwin::gdi::Call call(*p);
  auto xlate = velwin::ddi::CreateXlate(source.palette, call.device);
  POINTFIX corners[3];
  // A coordinate of 100 becomes 1600, in sixteenths of a pixel.
  for (int i = 0; i < 3; ++i) corners[i] = POINTFIX{LTOFX(lpPoint[i].x), LTOFX(lpPoint[i].y)};
  RECTL src{xSrc, ySrc, xSrc + width, ySrc + height};
  POINTL origin{0, 0};
  return EngPlgBlt(call.pso, source.so, nullptr, call.Clip(), xlate ? &xlate->obj : nullptr, nullptr, &origin, corners,
                   &src, nullptr, COLORONCOLOR);
}

namespace velwin::gdi {
namespace {

// What a text call reads of its context, copied out of the lock.
struct TextState {
  LOGFONTW logfont{};
  COLORREF color = 0;
};

// Works like ReadSelected, but for the font and text colour: both are copied under one hold of the
// lock, so they belong to the same moment.
bool ReadText(HDC hdc, TextState* out) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Font* font = FindDc(state, hdc) ? SelectedFont(state, hdc) : nullptr;
  if (!font) return Fail(ERROR_INVALID_HANDLE, false);
  out->logfont = font->logfont;
  out->color = FindDc(state, hdc)->textColor;
  return true;
}

}  // namespace

// Collects the font, glyphs, clip and brushes for one DrvTextOut call. The font is either one the
// printer holds or one realised here, and that decides whether the driver is asked for a glyph
// mode.
BOOL DrawText(HDC hdc, PrinterDc& p, int x, int y, UINT options, const RECT* rect, std::u16string_view text,
              const INT* dx) {
  if (!p.pdev) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (options & ~UINT(ETO_OPAQUE | ETO_CLIPPED | ETO_GLYPH_INDEX)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Without a rectangle there is nothing to fill or clip to.
  if (!rect) options &= ~UINT(ETO_OPAQUE | ETO_CLIPPED);
  TextState selected;
  if (!ReadText(hdc, &selected)) return FALSE;
  Call call(p);
  auto hook = ddi::HookedFunctionAs<PFN_DrvTextOut>(call.pso, INDEX_DrvTextOut);
  // The engine has no text drawing of its own to fall back on.
  if (!hook) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  // An empty string still has work to do with ETO_OPAQUE, because the background rectangle is
  // filled without any glyphs. This comes after the hook test, so an unhooked driver refuses empty
  // text too.
  if (text.empty() && !(options & ETO_OPAQUE)) return TRUE;
  ddi::TextRequest request;
  request.hdev = p.pdev->hdev;
  request.logfont = selected.logfont;
  int dpiX = 0, dpiY = 0;
  PrinterDeviceCaps(hdc, LOGPIXELSX, &dpiX);
  PrinterDeviceCaps(hdc, LOGPIXELSY, &dpiY);
  request.resolution = SIZE{dpiX, dpiY};
  request.text = text;
  // The array must hold one advance for each code unit of the text, as its length is taken from
  // there.
  if (dx) request.dx = std::span<const INT>(dx, text.size());
  request.origin = POINTL{x, y};
  request.glyph_indices = (options & ETO_GLYPH_INDEX) != 0;
  // A font the printer holds is drawn by the printer, as printer DCs do.
  if (auto faces = ddi::DeviceFaces(p.pdev->hdev, p.pdev->devInfo.cFonts))
    request.device = ddi::MatchDeviceFace(*faces, request.logfont);
  auto device = ddi::FindDevice(p.pdev->hdev);
  PFN glyphMode = device && !request.device ? device->Function(INDEX_DrvGetGlyphMode) : nullptr;
  // The glyph mode belongs to the realisation: ask with its FONTOBJ.
  if (glyphMode) {
    ddi::FontRequest fontRequest{request.hdev, request.logfont, request.resolution, nullptr};
    auto font = ddi::RealizeFont(fontRequest);
    if (!font) return FALSE;
    request.glyph_mode = reinterpret_cast<PFN_DrvGetGlyphMode>(glyphMode)(device->dhpdev, &font->obj);
  }
  auto strings = ddi::CreateTextObjects(request);
  if (!strings) return FALSE;
  // The rectangle is put in order and intersected with the clip already in force, so it can only
  // narrow the drawing area. The old clip is read before call.clip is replaced, since the
  // assignment destroys it.
  if (options & ETO_CLIPPED) {
    const RECTL bounds{0, 0, call.pso->sizlBitmap.cx, call.pso->sizlBitmap.cy};
    const RECTL r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom), std::max(rect->left, rect->right),
                  std::max(rect->top, rect->bottom)};
    ddi::Region area = ddi::Region::FromRects(&r, 1);
    if (ddi::ClipObject* clip = ddi::ClipFromObj(call.Clip()); clip && clip->obj.iDComplexity != DC_TRIVIAL)
      area = area.Intersect(clip->region);
    call.clip = std::make_unique<ddi::ClipObject>(area, &bounds);
  }
  auto fore = ddi::CreateSolidBrush(call.pso, ddi::RgbToPalette(call.device, selected.color), selected.color);
  std::unique_ptr<ddi::BrushObject> opaque;
  RECTL opaqueRect{};
  if (options & ETO_OPAQUE) {
    opaque = ddi::CreateSolidBrush(call.pso, ddi::RgbToPalette(call.device, p.draw.bkColor), p.draw.bkColor);
    if (!opaque) return FALSE;
    // Ordered in the same way as the clip rectangle. It stays unused without ETO_OPAQUE, when the
    // driver gets null for both rectangle and brush.
    opaqueRect = RECTL{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                       std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
  }
  if (!fore) return FALSE;
  POINTL origin{0, 0};
  // The raster operation is for pens and fills; text is always copied.
  const MIX mix = R2_COPYPEN | (R2_COPYPEN << 8);
  // Clip() is read here, after a possible replacement, so the driver sees the narrowed clip.
  return hook(call.pso, strings->strobj(), strings->fontobj(), call.Clip(), nullptr, opaque ? &opaqueRect : nullptr,
              &fore->obj, opaque ? &opaque->obj : nullptr, &origin, mix);
}

}  // namespace velwin::gdi

namespace velwin::gdi {
namespace {

// The source of a transparent or blended blit: a memory context's bitmap,
// both rectangles of positive size and the source's inside the bitmap.
struct BlendSource {
  // The order of the members matters: `surface` points at the pixels in `dib` and is destroyed
  // first.
  Dib dib;
  DibSurface surface;
  RECTL from{}, to{};

  bool Make(HDC hdcSrc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc) {
    if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0) return Fail(ERROR_INVALID_PARAMETER, false);
    if (!hdcSrc || !SourceDib(hdcSrc, &dib)) return Fail(ERROR_INVALID_HANDLE, false);
    if (!surface.Make(dib)) return false;
    const SIZEL size = surface.so->sizlBitmap;
    // Written as a subtraction so that xSrc + wSrc cannot overflow. In a bitmap 100 wide, xSrc =
    // 90 allows a width of 10 and refuses 11.
    if (xSrc < 0 || ySrc < 0 || wSrc > size.cx - xSrc || hSrc > size.cy - ySrc)
      return Fail(ERROR_INVALID_PARAMETER, false);
    from = RECTL{xSrc, ySrc, xSrc + wSrc, ySrc + hSrc};
    to = RECTL{xDest, yDest, xDest + wDest, yDest + hDest};
    return true;
  }
};

// The source's own pixel value of a colour: a palette index of exactly that
// colour (none: a value no pixel holds), or blue, green and red from the low byte.
ULONG SourcePixelOf(const ddi::Palette& palette, COLORREF rgb) {
  rgb &= 0xFFFFFF;
  if (palette.mode != PAL_INDEXED) return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  for (size_t i = 0; i < palette.colors.size(); ++i)
    if ((palette.colors[i] & 0xFFFFFF) == rgb) return static_cast<ULONG>(i);
  // An index has at most 8 bits, so this value matches no pixel and the whole source is drawn.
  return 0xFFFFFFFFu;
}

}  // namespace
}  // namespace velwin::gdi

// Copies all source pixels except those of one colour, scaling when the two rectangles differ in
// size. The comparison is made on source pixel values, before translation to the device's colours.
BOOL WINAPI TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                           int wSrc, int hSrc, UINT crTransparent) {
  auto p = DrawingDc(hdcDest);
  if (!p) return FALSE;
  velwin::gdi::BlendSource source;
  if (!source.Make(hdcSrc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc)) return FALSE;
  velwin::gdi::Call call(*p);
  auto xlate = velwin::ddi::CreateXlate(source.surface.palette, call.device);
  XLATEOBJ* pxlo = xlate ? &xlate->obj : nullptr;
  // Taken from the source's palette and not the device's, because the driver compares it with
  // untranslated pixels.
  const ULONG transparent = velwin::gdi::SourcePixelOf(source.surface.palette, crTransparent);
  if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvTransparentBlt>(call.pso, INDEX_DrvTransparentBlt))
    return hook(call.pso, source.surface.so, call.Clip(), pxlo, &source.to, &source.from, transparent, 0);
  return EngTransparentBlt(call.pso, source.surface.so, call.Clip(), pxlo, &source.to, &source.from, transparent, 0);
}

// Blends the source over the destination, scaling between the two rectangles where they differ.
// The blend settings are checked before the bitmap is copied; the alpha format is checked against
// the bitmap afterwards, when its depth is known.
BOOL WINAPI AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, BLENDFUNCTION blend) {
  auto p = DrawingDc(hdcDest);
  if (!p) return FALSE;
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0)
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  velwin::gdi::BlendSource source;
  if (!source.Make(hdcSrc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc)) return FALSE;
  // The source's own alpha lives in the fourth byte of a 32-bit pixel only.
  if ((blend.AlphaFormat & AC_SRC_ALPHA) && source.dib.header.biBitCount != 32)
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  velwin::gdi::Call call(*p);
  auto xlate = velwin::ddi::CreateXlate(source.surface.palette, call.device);
  XLATEOBJ* pxlo = xlate ? &xlate->obj : nullptr;
  // Wraps the caller's settings, including the constant alpha, for the driver. It lives on the
  // stack and is valid only during the call.
  BLENDOBJ blendObj{blend};
  if (auto hook = velwin::ddi::HookedFunctionAs<PFN_DrvAlphaBlend>(call.pso, INDEX_DrvAlphaBlend))
    return hook(call.pso, source.surface.so, call.Clip(), pxlo, &source.to, &source.from, &blendObj);
  return EngAlphaBlend(call.pso, source.surface.so, call.Clip(), pxlo, &source.to, &source.from, &blendObj);
}
