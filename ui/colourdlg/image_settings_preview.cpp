// The preview picture read from its resource with its sizes checked, its
// palette adjusted and made into a device bitmap; the bars' width.
#include "image_settings_preview.h"

#include <memory>
#include <vector>

#include "image_adjust.h"
#include "velwin/gdi_palette.h"
#include "velwin/image.h"
#include "velwin/resource.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// A logical palette of the picture's entries (red, green and blue from its
// blue-green-red entries); none for a picture without a colour table.
HPALETTE CreatePaletteFromDib(const PreviewDib& dib) {
  const unsigned count = dib.header.biClrUsed ? dib.header.biClrUsed
                         : dib.header.biBitCount <= 8 ? 1u << dib.header.biBitCount
                                                      : 0u;
  if (count == 0 || count > 256) return nullptr;
  std::vector<uint8_t> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = WORD(count);
  for (unsigned i = 0; i < count; ++i)
    palette->palPalEntry[i] = PALETTEENTRY{dib.palette[i].rgbRed, dib.palette[i].rgbGreen, dib.palette[i].rgbBlue, 0};
  return CreatePalette(palette);
}

HBITMAP CreateBitmapFromDib(HWND window, const PreviewDib& dib, HPALETTE palette) {
  HDC screen = GetDC(window);
  HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
  HPALETTE old = memory && palette ? SelectPalette(memory, palette, FALSE) : nullptr;
  if (old) RealizePalette(memory);
  const int height = dib.header.biHeight < 0 ? -dib.header.biHeight : dib.header.biHeight;
  HBITMAP bitmap = screen ? CreateCompatibleBitmap(screen, dib.header.biWidth, height) : nullptr;
  if (bitmap) {
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + sizeof dib.palette);
    std::memcpy(info.data(), &dib.header, sizeof dib.header);
    std::memcpy(info.data() + sizeof dib.header, dib.palette, sizeof dib.palette);
    if (SetDIBits(memory, bitmap, 0, UINT(height), dib.bits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                  DIB_RGB_COLORS) == 0) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }
  if (old) SelectPalette(memory, old, FALSE);
  if (memory) DeleteDC(memory);
  if (screen) ReleaseDC(window, screen);
  return bitmap;
}

}  // namespace

HBITMAP CBitmapCtrl_ImageSettingsPreview::LoadBitmapResource(HMODULE module, int id) {
  HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(WORD(id)), RT_BITMAP) : nullptr;
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return nullptr;
  auto dib = std::make_unique<PreviewDib>();
  switch (ReadPreviewDib(bytes, SizeofResource(module, found), dib.get())) {
    case PreviewDibKind::kBroken:
      return nullptr;
    case PreviewDibKind::kOther:
      return CBitmapCtrl::LoadBitmapResource(module, id);
    case PreviewDibKind::kPaletted:
      break;
  }
  AdjustPreviewPalette(data_, dib->palette);
  HPALETTE palette = CreatePaletteFromDib(*dib);
  HBITMAP bitmap = palette ? CreateBitmapFromDib(window_, *dib, palette) : nullptr;
  if (palette) DeleteObject(palette);
  return bitmap;
}

int CBitmapCtrl_Lightness::ScaleX(int) {
  RECT client{};
  if (window_) GetClientRect(window_, &client);
  return client.right;
}

}  // namespace Qvpf
