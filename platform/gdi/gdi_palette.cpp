// Logical palettes: made, selected into device contexts and realised into
// the colour table of a memory context's DIB section.
#include <algorithm>
#include <iterator>

#include "gdi/gdi_state.h"
#include "velwin/last_error.h"

namespace velwin::gdi {
namespace {

// The 20 static colours every device context starts with.
constexpr PALETTEENTRY kStaticColours[] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};
// Entries a logical palette may hold.
constexpr UINT kMaxEntries = 256;

// A handle of another kind, such as a font, counts as not found.
Object* FindPalette(State& state, HGDIOBJ handle) {
  Object* object = FindObject(state, handle);
  return object && object->kind == Object::kPalette ? object : nullptr;
}

}  // namespace

// Makes the default palette on the first request and finds it in state.stock afterwards, so all
// contexts share one handle. The caller must hold state.lock. The stock mark keeps DeleteObject
// from erasing it.
HGDIOBJ DefaultPaletteLocked(State& state) {
  const auto it = state.stock.find(DEFAULT_PALETTE);
  if (it != state.stock.end()) return it->second;
  Object palette(Object::kPalette);
  palette.stock = true;
  palette.palette.assign(std::begin(kStaticColours), std::end(kStaticColours));
  const HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  state.objects.emplace(handle, std::move(palette));
  state.stock.emplace(DEFAULT_PALETTE, handle);
  return handle;
}

}  // namespace velwin::gdi

using velwin::gdi::Object;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
  if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 || plpal->palNumEntries > velwin::gdi::kMaxEntries)
    return velwin::Fail(ERROR_INVALID_PARAMETER, HPALETTE{});
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Object palette(Object::kPalette);
  // The entries are copied, so the caller's LOGPALETTE is not needed after the call. It must
  // really hold palNumEntries entries, since the count is all that bounds the read.
  palette.palette.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  const HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(state.next++);
  state.objects.emplace(handle, std::move(palette));
  return reinterpret_cast<HPALETTE>(handle);
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  const HGDIOBJ wanted = reinterpret_cast<HGDIOBJ>(hPal);
  Object* palette = velwin::gdi::FindPalette(state, wanted);
  if (!dc || !palette) return velwin::Fail(ERROR_INVALID_HANDLE, HPALETTE{});
  // A context that never had a palette selected reports the default one, so the caller has a
  // handle to restore later.
  const HGDIOBJ previous = dc->palette ? dc->palette : velwin::gdi::DefaultPaletteLocked(state);
  // The implied default was never counted for this context, so the count goes down only for a
  // palette that was really selected.
  if (Object* old = velwin::gdi::FindPalette(state, dc->palette)) --old->selected;
  ++palette->selected;
  dc->palette = wanted;
  return reinterpret_cast<HPALETTE>(previous);
}

UINT WINAPI RealizePalette(HDC hdc) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return velwin::Fail(ERROR_INVALID_HANDLE, GDI_ERROR);
  const Object* palette =
      velwin::gdi::FindPalette(state, dc->palette ? dc->palette : velwin::gdi::DefaultPaletteLocked(state));
  // Window and printer contexts have no colour table to fill, so they end with 0 below.
  Object* bitmap = dc->kind == velwin::gdi::Dc::kMemory ? velwin::gdi::FindObject(state, dc->bitmap) : nullptr;
  // Only a picture of its own with a colour table has a palette to set.
  if (!palette || !bitmap || bitmap->stock || bitmap->dib.header.biBitCount > 8 || bitmap->dib.palette.empty())
    return 0;
  // The shorter table sets the count: 20 palette entries against a table of 256 change the first
  // 20 and leave the rest as they were.
  const size_t n = std::min(palette->palette.size(), bitmap->dib.palette.size());
  for (size_t i = 0; i < n; ++i) {
    const PALETTEENTRY& e = palette->palette[i];
    // PALETTEENTRY starts with red and RGBQUAD with blue, so the members are named one by one. The
    // pixels keep their indices and change colour through the table; selecting the old palette
    // again does not bring the former colours back.
    bitmap->dib.palette[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
  }
  return static_cast<UINT>(n);
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  const Object* palette = velwin::gdi::FindPalette(state, reinterpret_cast<HGDIOBJ>(hpal));
  if (!palette) return velwin::Fail(ERROR_INVALID_HANDLE, 0u);
  const UINT size = static_cast<UINT>(palette->palette.size());
  // A null buffer asks for the number of entries.
  if (!pPalEntries) return size;
  // A start past the end gives 0 without setting an error, unlike a bad handle. It also keeps the
  // subtraction below from wrapping: with 20 entries, start 18 and count 10 copy 2.
  if (iStart >= size) return 0;
  const UINT n = std::min(cEntries, size - iStart);
  std::copy_n(palette->palette.begin() + iStart, n, pPalEntries);
  return n;
}
