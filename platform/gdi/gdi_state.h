#pragma once
// The GDI stand-in's tables: device contexts and the objects (fonts,
// bitmaps) that can be selected into them. One lock guards both, and
// FreeType (which is not thread-safe per library) is only used under it.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ddi/regions/region.h"
#include "icon/icon_format.h"
#include "velwin/gdi.h"
#include "velwin/gdi_palette.h"

namespace velwin::gdi {

struct Font;
struct PrinterDc;
struct MemoryDraw;

struct Dib {
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> palette;
  std::vector<uint8_t> bits;
  uint32_t stride = 0;
  // A device-dependent bitmap (CreateBitmap, CreateCompatibleBitmap, the
  // memory context's first bitmap): one of 1 bit takes the target's text
  // and background colours when it is blitted onto colour.
  bool device = false;
  // The red, green and blue masks of a 16-bit or bit-field 32-bit DIB
  // section; all 0 for the standard 32-bit layout.
  uint32_t masks[3] = {0, 0, 0};
  // Row r of the picture (top first) in bits.
  uint8_t* Row(int32_t r) {
    const int32_t rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    return bits.data() + size_t(header.biHeight < 0 ? r : rows - 1 - r) * stride;
  }
  int32_t Rows() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }
};

struct PenData {
  DWORD style = PS_SOLID;  // with PS_GEOMETRIC, end cap and join for ExtCreatePen's pens
  DWORD width = 0;
  COLORREF color = 0;
  std::vector<DWORD> dashes;  // PS_USERSTYLE
};

struct BrushData {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  ULONG hatch = 0;
  Dib pattern;  // BS_PATTERN: a copy of the bitmap
};

struct Object {
  enum Kind { kFont, kBitmap, kPen, kBrush, kRegion, kPalette };
  explicit Object(Kind k = kFont) : kind(k) {}
  Kind kind;
  bool stock = false;
  int selected = 0;  // device contexts it is selected into
  LOGFONTW logfont{};
  std::shared_ptr<Font> font;  // realised when first used
  Dib dib;
  PenData pen;
  BrushData brush;
  ddi::Region region;
  std::vector<PALETTEENTRY> palette;
};

struct Dc {
  enum Kind { kWindow, kDisplay, kMemory, kPrinter };
  Dc(Kind k, HWND w) : kind(k), window(w) {}
  Kind kind;
  HWND window;
  int mapMode = MM_TEXT;
  COLORREF textColor = 0;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ palette = nullptr;  // null: the stock default palette
  // A printer's context: its driver and job, used outside the lock (the
  // driver may call back into GDI).
  std::shared_ptr<PrinterDc> printer;
  // A memory context's path, world transform and DC brush colour
  // (memory_draw.cpp); made when first used.
  std::shared_ptr<MemoryDraw> memory;
  // A window's context: the top-level window whose bitmap it draws on,
  // where its (0, 0) lies there and what it may touch (bitmap coordinates).
  HWND root = nullptr;
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};
  // The pixels of siblings above a WS_CLIPSIBLINGS window, put back when
  // the context is released, so that it never draws over them.
  struct Kept {
    RECT rect;
    std::vector<uint32_t> pixels;
  };
  std::vector<Kept> kept;
  int bkMode = 2;  // OPAQUE
  int stretchMode = 1;  // BLACKONWHITE (SetStretchBltMode)
  COLORREF bkColor = RGB(255, 255, 255);
  POINT position{0, 0};
  // SaveDC of a context other than a printer's: its selections and colours.
  struct Saved {
    HGDIOBJ pen, brush, font;
    COLORREF textColor;
    int bkMode;
    COLORREF bkColor;
    RECT clip;  // a window's context: what it may touch
  };
  std::vector<Saved> saved;
};

// An icon or cursor (USER objects on Windows, kept here beside the GDI
// objects because they are drawn under the same lock).
struct IconData {
  icon::Picture picture;
  bool cursor = false;
  bool shared = false;  // LoadImageW with LR_SHARED: lives as long as the process
  int standard = 0;     // IDI_* / IDC_* number of a system image, else 0
};

// The bitmap a top-level window paints into: 0x00RRGGBB, rows top first.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

struct State {
  std::mutex lock;
  std::map<HDC, Dc> contexts;
  std::map<HGDIOBJ, Object> objects;
  uintptr_t next = 0x4000;  // handles are never reused
  HGDIOBJ systemFont = nullptr;
  HGDIOBJ defaultBitmap = nullptr;
  HGDIOBJ defaultPen = nullptr;    // black, one pixel
  HGDIOBJ defaultBrush = nullptr;  // white
  std::map<HWND, Surface> surfaces;  // by top-level window
  std::map<int, HGDIOBJ> stock;      // GetStockObject, GetSysColorBrush (+ 100)
  std::map<HICON, IconData> icons;
  std::map<std::string, HANDLE> shared_images;  // LoadImageW with LR_SHARED
};

// The process's tables, with the stock font and bitmap made; lock before use.
State& Gdi();
// A new device context with the stock objects selected.
HDC AddDc(State& state, Dc::Kind kind, HWND window);
Dc* FindDc(State& state, HDC dc);
Object* FindObject(State& state, HGDIOBJ object);
// The stock DEFAULT_PALETTE, made at its first use.
HGDIOBJ DefaultPaletteLocked(State& state);
// Selects an object into one of the context's slots, counting selections.
void SelectInto(State& state, HGDIOBJ* slot, HGDIOBJ object);
// The realised font selected into the context; null when it has none or
// no face can be found for it.
Font* SelectedFont(State& state, HDC dc);

}  // namespace velwin::gdi
