// Fonts and device-independent bitmaps as GDI objects, and their selection
// into device contexts.
#include <algorithm>
#include <cstring>

#include "gdi/dib/dib_decode.h"
#include "gdi/text/font_engine.h"
#include "gdi/gdi_state.h"
#include "velwin/image.h"
#include "velwin/last_error.h"
#include "velwin/text.h"

namespace velwin::gdi {

// Gives null when the context is unknown or its font handle finds no object. The font is looked up
// from the logfont on first use and kept in the object, so later calls with the same handle reuse
// it. The object keeps its hold on the font; callers only borrow the pointer.
Font* SelectedFont(State& state, HDC dc) {
  Dc* context = FindDc(state, dc);
  Object* object = context ? FindObject(state, context->font) : nullptr;
  if (!object) return nullptr;
  if (!object->font) object->font = SharedFont(object->logfont);
  return object->font.get();
}

namespace {

// Takes the state lock itself, so a caller must not already hold it. The handle is the next value
// of a counter, not an address, and means something only as a key into state.objects.
HFONT AddFont(const LOGFONTW& logfont) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  Object font(Object::kFont);
  font.logfont = logfont;
  // A name that fills the field without a terminator is cut to fit.
  font.logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  state.objects.emplace(handle, font);
  return static_cast<HFONT>(handle);
}

}  // namespace
}  // namespace velwin::gdi

using velwin::gdi::Gdi;
using velwin::gdi::Object;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
  if (!lplf) return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HFONT>(nullptr));
  return velwin::gdi::AddFont(*lplf);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf) return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HFONT>(nullptr));
  LOGFONTW wide{};
  // The members before the face name have the same types and offsets in both forms, so they are
  // copied as one block of 28 bytes; only the name needs converting.
  std::memcpy(&wide, lplf, offsetof(LOGFONTA, lfFaceName));
  // At most 31 bytes are read, so a name without a terminator does not run past its field. The
  // conversion gets an explicit length and writes no terminator; the zeroed wide supplies it.
  const size_t length = strnlen(lplf->lfFaceName, LF_FACESIZE - 1);
  // Face names are in the system's code page.
  MultiByteToWideChar(CP_ACP, 0, lplf->lfFaceName, int(length), wide.lfFaceName, LF_FACESIZE - 1);
  return velwin::gdi::AddFont(wide);
}

// The pixels live in the bitmap object itself, and the caller gets a pointer straight into them.
// That pointer is good only until DeleteObject erases the bitmap.
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD offset) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  // Cleared before the checks, so every failure below leaves the caller with a null pointer.
  if (ppvBits) *ppvBits = nullptr;
  if (hdc && !velwin::gdi::FindDc(state, hdc)) return velwin::Fail(ERROR_INVALID_HANDLE, static_cast<HBITMAP>(nullptr));
  if (!pbmi || usage != DIB_RGB_COLORS || hSection || offset) {
    return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HBITMAP>(nullptr));
  }
  // Any header the loader takes, uncompressed: the caller writes the
  // pixels in its form.
  velwin::gdi::DibLayout layout;
  if (!velwin::gdi::ReadCallerLayout(pbmi, &layout) || layout.Compressed())
    return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HBITMAP>(nullptr));
  const BITMAPINFOHEADER& h = layout.header;
  Object bitmap(Object::kBitmap);
  bitmap.dib.header = h;
  // The stored header is brought to the plain 40-byte form whatever header came in. Colour table
  // and masks are kept beside it in the dib, which is why a bit-field picture can be recorded as
  // BI_RGB.
  bitmap.dib.header.biSize = sizeof(BITMAPINFOHEADER);
  bitmap.dib.header.biCompression = BI_RGB;
  if (h.biBitCount <= 8) {
    // The table is found by a byte offset from the start of the header, because headers of
    // different sizes put it in different places.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(pbmi) + layout.tableAt);
    bitmap.dib.palette.assign(table, table + layout.colors);
    for (RGBQUAD& q : bitmap.dib.palette) q.rgbReserved = 0;
  }
  bitmap.dib.header.biClrUsed = uint32_t(bitmap.dib.palette.size());
  // A 16-bit picture takes its masks from the layout in either form, a 32-bit one only when its
  // header says BI_BITFIELDS.
  if (h.biBitCount == 16 || (h.biBitCount == 32 && h.biCompression == BI_BITFIELDS))
    std::copy(std::begin(layout.masks), std::end(layout.masks), bitmap.dib.masks);
  bitmap.dib.stride = uint32_t(layout.stride);
  bitmap.dib.header.biSizeImage = bitmap.dib.stride * uint32_t(bitmap.dib.Rows());
  bitmap.dib.bits.assign(size_t(bitmap.dib.stride) * size_t(bitmap.dib.Rows()), 0);
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  auto [it, inserted] = state.objects.emplace(handle, std::move(bitmap));
  // Read from the stored object, since the local bitmap has been moved from and no longer owns the
  // pixels.
  if (ppvBits) *ppvBits = it->second.dib.bits.data();
  return static_cast<HBITMAP>(handle);
}

namespace {

// A device-dependent bitmap of 1 bit (black and white) or 32 bits, cleared.
Object DeviceBitmap(int width, int height, int bits) {
  Object bitmap(Object::kBitmap);
  // The negative height means the top row is stored first.
  bitmap.dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
  if (bits == 1) bitmap.dib.palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  // Rows are rounded up to 32 bits: 33 pixels of 1 bit give (33 + 31) / 32 * 4 = 8 bytes.
  bitmap.dib.stride = (uint32_t(width) * uint32_t(bits) + 31) / 32 * 4;
  bitmap.dib.bits.assign(size_t(bitmap.dib.stride) * size_t(height), 0);
  bitmap.dib.device = true;
  return bitmap;
}

// The caller must hold state.lock; the mutex is not recursive, so it cannot be taken again here.
HBITMAP AddBitmapLocked(velwin::gdi::State& state, Object bitmap) {
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  state.objects.emplace(handle, std::move(bitmap));
  return static_cast<HBITMAP>(handle);
}

}  // namespace

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  // The size limit also keeps the 32-bit stride arithmetic from overflowing: 32768 * 32 is 1048576
  // bits a row.
  if (nWidth < 0 || nHeight < 0 || nWidth > 0x8000 || nHeight > 0x8000 || nPlanes != 1 ||
      (nBitCount != 1 && nBitCount != 32))
    return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HBITMAP>(nullptr));
  // No size: the 1 x 1 monochrome bitmap, as GDI gives.
  if (nWidth == 0 || nHeight == 0) {
    // The caller's bits are dropped along with the size, because they describe no row that could
    // be read for the single pixel.
    nWidth = nHeight = 1;
    nBitCount = 1;
    lpBits = nullptr;
  }
  Object bitmap = DeviceBitmap(nWidth, nHeight, int(nBitCount));
  if (lpBits) {
    // The caller's rows are aligned to 16 bits.
    const size_t in_stride = (size_t(nWidth) * nBitCount + 15) / 16 * 2;
    // Rows are copied one by one because the strides differ: 10 pixels of 1 bit take 2 bytes from
    // the caller but 4 in the bitmap, and the other 2 stay zero.
    for (int y = 0; y < nHeight; ++y)
      std::memcpy(bitmap.dib.Row(y), static_cast<const uint8_t*>(lpBits) + size_t(y) * in_stride, in_stride);
  }
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  return AddBitmapLocked(state, std::move(bitmap));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  if (cx < 0 || cy < 0 || cx > 0x8000 || cy > 0x8000)
    return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HBITMAP>(nullptr));
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return velwin::Fail(ERROR_INVALID_HANDLE, static_cast<HBITMAP>(nullptr));
  if (dc->kind == velwin::gdi::Dc::kPrinter) return velwin::Fail(ERROR_NOT_SUPPORTED, static_cast<HBITMAP>(nullptr));
  // Tested after the context, so a zero size with a bad handle still fails.
  if (cx == 0 || cy == 0) return AddBitmapLocked(state, DeviceBitmap(1, 1, 1));
  // Screens are 32 bits; a memory context gives its bitmap's kind: 1 bit
  // for its first bitmap, the colour table of a paletted one.
  int bits = 32;
  const Object* selected = dc->kind == velwin::gdi::Dc::kMemory ? velwin::gdi::FindObject(state, dc->bitmap) : nullptr;
  if (selected) bits = selected->dib.header.biBitCount;
  // Any other depth, such as 16 bits, becomes 32.
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) bits = 32;
  Object bitmap = DeviceBitmap(cx, cy, bits == 1 ? 1 : 32);
  // DeviceBitmap makes only 1 or 32 bits, so the other depths are reshaped here: 3 pixels of 24
  // bits need (72 + 31) / 32 * 4 = 12 bytes a row. These depths can only have come from a selected
  // bitmap, so selected is not null here.
  if (bits == 4 || bits == 8 || bits == 24) {
    bitmap.dib.header.biBitCount = WORD(bits);
    bitmap.dib.stride = (uint32_t(cx) * uint32_t(bits) + 31) / 32 * 4;
    bitmap.dib.bits.assign(size_t(bitmap.dib.stride) * size_t(cy), 0);
    if (bits <= 8) bitmap.dib.palette = selected->dib.palette;
  }
  return AddBitmapLocked(state, std::move(bitmap));
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  Object* object = velwin::gdi::FindObject(state, h);
  if (!dc || !object) return velwin::Fail(ERROR_INVALID_HANDLE, static_cast<HGDIOBJ>(nullptr));
  // A region is a clip (SelectClipRgn), not a selected object.
  if (object->kind == Object::kRegion) return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HGDIOBJ>(nullptr));
  // A palette goes in with SelectPalette.
  if (object->kind == Object::kPalette) return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HGDIOBJ>(nullptr));
  // Regions and palettes have been turned away above, so what is left after fonts, bitmaps and
  // pens goes into the brush slot.
  HGDIOBJ* slot = object->kind == Object::kFont     ? &dc->font
                  : object->kind == Object::kBitmap ? &dc->bitmap
                  : object->kind == Object::kPen    ? &dc->pen
                                                    : &dc->brush;
  // Bitmaps go only into memory contexts, and into one at a time.
  if (object->kind == Object::kBitmap && (dc->kind != velwin::gdi::Dc::kMemory || (object->selected && *slot != h)))
    return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HGDIOBJ>(nullptr));
  // The old object's count goes down before the new one's goes up, so selecting the same handle
  // again takes it from 1 to 0 and back to 1. DeleteObject relies on this count. The previous
  // handle is returned so that the caller can put it back.
  HGDIOBJ previous = *slot;
  if (Object* old = velwin::gdi::FindObject(state, previous)) --old->selected;
  ++object->selected;
  *slot = h;
  return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Object* object = velwin::gdi::FindObject(state, ho);
  if (!object) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  // Deleting a stock object reports success but leaves it in place for its other users.
  if (object->stock) return TRUE;
  // An object still selected in some context stays alive, and no last error is set; select another
  // in its place first.
  if (object->selected) return FALSE;
  state.objects.erase(ho);
  return TRUE;
}
