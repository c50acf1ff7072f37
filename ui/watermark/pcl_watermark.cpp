// Drawing the watermark on the page of a Unidrv job with GDI calls.
#include "pcl_watermark.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "velwin/debug.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "watermark/watermark_info.h"
#include "watermark_bitmap_file.h"

namespace Qvpf {
namespace {

// Repeated placements beyond this are not drawn.
constexpr uint64_t kMaxPlacements = 0x7FFFFFF;
// A repeated bitmap costs one offset escape and one StretchDIBits a tile;
// past this many tiles a page (a 1 x 1 bitmap at 600 dpi gives some
// 880,000) the watermark is refused as an unreadable setting is.
constexpr uint64_t kMaxBitmapTiles = 10000;

struct PositionKeyword {
  const char* keyword;
  uint16_t code;
};
constexpr PositionKeyword kPositionKeywords[] = {{"LeftTop", 0x0101}, {"Top", 0x0201},        {"RightTop", 0x0301},
                                          {"Left", 0x0102},    {"Center", 0x0202},     {"Right", 0x0302},
                                          {"LeftBottom", 0x0103}, {"Bottom", 0x0203}, {"RightBottom", 0x0303}};

bool SendOffset(const PclWatermarkContext& wm, HDC hdc, int32_t dx, int32_t dy) {
  const int32_t offset[2] = {dx, dy};
  return wm.escape(hdc, kEscSetPaperOffset, sizeof offset, offset, 0, nullptr) > 0;
}

// The answer's sizes come from the render module: only finite positive
// sizes within the device's coordinates are a page to draw on.
bool IsUsablePage(float width, float height) {
  auto usable = [](float v) { return std::isfinite(v) && v > 0 && v <= 2147483647.0f; };
  if (usable(width) && usable(height)) return true;
  OutputDebugStringW(u"watermark: the page size of the page information is not usable; not drawn");
  return false;
}

// How many boxes of the length cover the length of the page; counts past
// 2^32 (a box too small for the page) are all 2^32.
uint64_t Tiles(float page, float box) {
  const float ratio = page / box;
  if (!(ratio < 4294967296.0f)) return uint64_t{1} << 32;
  const uint64_t whole = static_cast<uint64_t>(ratio);
  return page > static_cast<float>(whole) * box ? whole + 1 : whole;
}

}  // namespace

int SendPageEscape(HDC hdc, int escape, int inSize, const void* in, int outSize, void* out) {
  return ExtEscape(hdc, escape, inSize, static_cast<LPCSTR>(in), outSize, static_cast<LPSTR>(out));
}

bool IsCurrentOption(IDeviceModelMgr* manager, const char* feature, const char* option) {
  std::string current;
  return manager && manager->GetOption(feature, &current) == S_OK && current == option;
}

bool GetOptionFromDevmode(IDeviceModelMgr* manager, const DEVMODEW* devmode, const char* feature,
                          std::string* option) {
  if (!manager) return false;
  const char* stored = nullptr;
  if (devmode &&
      manager->GetDevmodeOptionRaw(devmode, DWORD{devmode->dmSize} + devmode->dmDriverExtra, feature, &stored) ==
          S_OK &&
      stored) {
    *option = stored;
    return true;
  }
  return manager->GetOption(feature, option) == S_OK;
}

uint16_t GetPositionCode(IDeviceModelMgr* manager) {
  std::string option;
  if (!manager || manager->GetOption("wmPosition", &option) != S_OK) return 0;
  for (const auto& p : kPositionKeywords)
    if (option == p.keyword) return p.code;
  return 0;
}

int GetBorderShape(IDeviceModelMgr* manager) {
  std::string option;
  if (!manager || manager->GetOption("wmBorder", &option) != S_OK || option == "Off") return kPclBorderNone;
  return option == "Circle" ? kPclBorderCircle : kPclBorderSquare;
}

LOGFONTW GetDeviceFont(IDeviceModelMgr* manager, const LOGFONTW& font, int resolution) {
  LOGFONTW out = font;
  out.lfHeight = -MulDiv(font.lfHeight, resolution, 72);
  out.lfWidth = -MulDiv(font.lfWidth, resolution, 72);
  int angle = 0;
  if (manager && manager->GetOptionInt("wmAngle", &angle) == S_OK) out.lfEscapement = out.lfOrientation = angle * 10;
  return out;
}

void GetPrintablePageSize(const PageInfoAnswer& info, bool single, float* width, float* height) {
  const float* r = single ? info.anchored : info.repeated;
  *width = std::fabs(r[2] - r[0]);
  *height = std::fabs(r[3] - r[1]);
}

bool GetUserOffset(const PclWatermarkContext& wm, float pageWidth, float pageHeight, float* dx, float* dy) {
  IDeviceModelMgr* m = wm.deviceModelMgr;
  std::string paper, orientation;
  std::vector<std::string> area;
  int horizontal = 0, vertical = 0;
  if (!GetOptionFromDevmode(m, wm.devmode, "PaperSize", &paper) || paper.empty() ||
      m->GetOptionAttribute("PaperSize", paper, "ImageableArea", &area) != S_OK || area.size() < 4 ||
      !GetOptionFromDevmode(m, wm.devmode, "Orientation", &orientation) ||
      m->GetOptionInt("wmHorizontal", &horizontal) != S_OK || m->GetOptionInt("wmVertical", &vertical) != S_OK)
    return false;
  auto value = [&](size_t i) { return std::atoi(area[i].c_str()); };
  int extentX = value(2) - 2 * value(3);
  int extentY = value(0) - 2 * value(1);
  if (orientation == "Landscape") std::swap(extentX, extentY);
  extentX /= 100;
  extentY /= 100;
  // A paper whose area gives no extent cannot scale the offset.
  if (extentX == 0 || extentY == 0) return false;
  *dx = static_cast<float>(horizontal) * pageWidth / static_cast<float>(extentX);
  *dy = static_cast<float>(vertical) * pageHeight / static_cast<float>(extentY);
  return true;
}

uint32_t LayoutPlacements(const PclWatermarkContext& wm, float pageWidth, float pageHeight, float bw, float bh,
                          int angle, int border, uint16_t position, PlacementLayout* layout) {
  *layout = PlacementLayout{};
  const float theta = static_cast<float>(angle * 3.1415926536 / 180);
  const float s = std::sin(theta), c = std::cos(theta);
  layout->m00 = c;
  layout->m01 = s;
  layout->m10 = -s;
  layout->m11 = c;
  float bx, by;
  if (border == kPclBorderCircle) {
    layout->originX = -((bw / 2) * c + (bh / 2) * s - bw / 2);
    layout->originY = -(-s * (bw / 2) + (bh / 2) * c - bh / 2);
    bx = bw;
    by = bh;
  } else {
    float reduced;
    if (angle <= 90) reduced = static_cast<float>(angle);
    else if (angle <= 180) reduced = static_cast<float>(180 - angle);
    else if (angle <= 270) reduced = static_cast<float>(angle - 180);
    else reduced = static_cast<float>(360 - angle);
    const float a = reduced / 180.0f * 3.1415925f;
    const float sa = std::sin(a), ca = std::cos(a);
    bx = bw * ca + bh * sa;
    by = bw * sa + bh * ca;
    if (angle <= 90) {
      layout->originX = 0;
      layout->originY = bw * sa;
    } else if (angle <= 180) {
      layout->originX = bw * ca;
      layout->originY = by;
    } else if (angle <= 270) {
      layout->originX = bx;
      layout->originY = bh * ca;
    } else {
      layout->originX = bh * sa;
      layout->originY = 0;
    }
  }
  if (position != 0) {
    float u = 0, v = 0;
    if (wm.skipUserOffset != 1 && !GetUserOffset(wm, pageWidth, pageHeight, &u, &v)) u = v = 0;
    const int column = position >> 8, row = position & 0xFF;
    if (column == 2) layout->originX += pageWidth * 0.5f - bx * 0.5f;
    else if (column == 3) layout->originX += pageWidth - bx;
    layout->originX += u;
    if (row == 2) layout->originY += pageHeight * 0.5f - by * 0.5f;
    else if (row == 3) layout->originY += pageHeight - by;
    layout->originY -= v;
    return 1;
  }
  // A box without size, or one so small that the tiles would not fit the
  // counts, is not repeated.
  if (!(bx > 0) || !(by > 0)) return 0;
  const uint64_t columns = Tiles(pageWidth, bx), rows = Tiles(pageHeight, by);
  if (columns > 0xFFFF || rows > 0xFFFF || columns * rows > kMaxPlacements) return 0;
  layout->cellWidth = bx;
  layout->cellHeight = by;
  layout->columns = static_cast<uint16_t>(columns);
  layout->rows = static_cast<uint16_t>(rows);
  return static_cast<uint32_t>(columns * rows);
}

bool GetPlacementPoint(const PlacementLayout& layout, float px, float py, uint32_t index, float* x, float* y) {
  if (layout.columns == 0 && layout.rows == 0) {
    *x = px * layout.m00 + py * layout.m01 + layout.originX;
    *y = px * layout.m10 + py * layout.m11 + layout.originY;
    return true;
  }
  if (layout.columns == 0 || uint64_t{index} + 1 > uint64_t{layout.columns} * layout.rows) return false;
  *x = static_cast<float>(index % layout.columns) * layout.cellWidth + layout.originX + px * layout.m00 +
       py * layout.m01;
  *y = px * layout.m10 + py * layout.m11 + static_cast<float>(index / layout.columns) * layout.cellHeight +
       layout.originY;
  return true;
}

int GetBorderShapePoints(const PlacementLayout& layout, int shape, float bw, float bh, int pw, uint32_t index,
                         POINT points[4]) {
  const float half = static_cast<float>(pw) / 2;
  if (shape == kPclBorderCircle) {
    float cx, cy;
    if (!GetPlacementPoint(layout, bw / 2, bh / 2, index, &cx, &cy)) return 0;
    points[0] = POINT{static_cast<LONG>(cx - bw / 2 + half + 0.5f), static_cast<LONG>(cy - bh / 2 + half + 0.5f)};
    points[1] = POINT{static_cast<LONG>(cx + bw / 2 - half + 0.5f), static_cast<LONG>(cy + bh / 2 - half + 0.5f)};
    return 2;
  }
  if (shape != kPclBorderSquare) return 0;
  const float pwf = static_cast<float>(pw);
  const float corners[4][2] = {
      {half, half}, {half + bw - pwf, half}, {half + bw - pwf, half + bh - pwf}, {half, half + bh - pwf}};
  for (int i = 0; i < 4; ++i) {
    float x, y;
    if (!GetPlacementPoint(layout, corners[i][0], corners[i][1], index, &x, &y)) return 0;
    points[i] = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  }
  return 4;
}

bool DrawTextOnPage(const PclWatermarkContext& wm, HDC hdc, const PageInfoAnswer& info, uint16_t position,
                    const LOGFONTW& font, const WCHAR* text, COLORREF color, int border, bool single) {
  const int saved = SaveDC(hdc);
  if (saved == 0) return false;
  SetMapMode(hdc, MM_TEXT);
  SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SetViewportOrgEx(hdc, 0, 0, nullptr);
  SetBkMode(hdc, TRANSPARENT);
  SelectClipRgn(hdc, nullptr);

  HFONT hfont = CreateFontIndirectW(&font);
  HGDIOBJ oldFont = hfont ? SelectObject(hdc, hfont) : nullptr;
  HPEN pen = nullptr;
  HGDIOBJ oldPen = nullptr, oldBrush = nullptr;
  auto finish = [&](bool result) {
    if (oldBrush) SelectObject(hdc, oldBrush);
    if (oldPen) SelectObject(hdc, oldPen);
    if (oldFont) SelectObject(hdc, oldFont);
    if (pen) DeleteObject(pen);
    if (hfont) DeleteObject(hfont);
    RestoreDC(hdc, saved);
    return result;
  };
  if (!hfont || !oldFont) return finish(false);

  RECT measured{0, 0, 0, 0};
  DrawTextW(hdc, text, -1, &measured, DT_CALCRECT | DT_NOCLIP);
  float w = static_cast<float>(measured.right - measured.left);
  const float h = static_cast<float>(measured.bottom - measured.top);
  if (font.lfItalic) w += h * 0.2679492f;

  float pageWidth, pageHeight;
  GetPrintablePageSize(info, single, &pageWidth, &pageHeight);
  if (!IsUsablePage(pageWidth, pageHeight)) return finish(false);
  POINT window{0, 0};
  GetWindowOrgEx(hdc, &window);

  int pw = 0;
  float bw = w, bh = h, tx = 0, ty = 0;
  if (border != kPclBorderNone) {
    pw = static_cast<int>(static_cast<float>(-font.lfHeight) * (font.lfWeight == FW_BOLD ? 0.07f : 0.06f) + 0.5f);
    pen = CreatePen(PS_SOLID, pw, color);
    if (!pen) return finish(false);
    oldPen = SelectObject(hdc, pen);
    oldBrush = SelectObject(hdc, GetStockObject(HOLLOW_BRUSH));
    if (border == kPclBorderSquare) {
      bw = static_cast<float>(pw) + w * 1.2f;
      bh = static_cast<float>(pw) + h * 1.2f;
    } else {
      bw = bh = std::sqrt(w * w + h * h) + 2.0f * static_cast<float>(pw);
    }
    tx = bw * 0.5f - w * 0.5f;
    ty = bh * 0.5f - h * 0.5f;
  }

  const int angle = static_cast<int>(static_cast<float>(font.lfEscapement) / 10.0f + 0.5f);
  PlacementLayout layout;
  const uint32_t count = LayoutPlacements(wm, pageWidth, pageHeight, bw, bh, angle, border, position, &layout);
  layout.originX += static_cast<float>(window.x);
  layout.originY += static_cast<float>(window.y);
  SetROP2(hdc, R2_COPYPEN);
  SetTextColor(hdc, color);

  const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
  float firstX = 0, firstY = 0;
  if (count > 0) GetPlacementPoint(layout, tx, ty, 0, &firstX, &firstY);
  for (uint32_t i = 0; i < count; ++i) {
    int32_t dx = 0, dy = 0;
    float qx, qy;
    if (!GetPlacementPoint(layout, tx, ty, i, &qx, &qy)) return finish(false);
    if (position == 0) {
      dx = static_cast<int32_t>(qx) - static_cast<int32_t>(firstX);
      dy = static_cast<int32_t>(qy) - static_cast<int32_t>(firstY);
      SendOffset(wm, hdc, dx, dy);
    } else if (!single) {
      dx = static_cast<int32_t>(firstX);
      dy = static_cast<int32_t>(firstY);
      SendOffset(wm, hdc, dx, dy);
    }
    if (!single) {
      qx -= static_cast<float>(dx);
      qy -= static_cast<float>(dy);
    }
    TextOutW(hdc, static_cast<int>(qx), static_cast<int>(qy), text, length);
    if (border == kPclBorderNone) continue;
    POINT points[4];
    const int n = GetBorderShapePoints(layout, border, bw, bh, pw, i, points);
    if (position == 0)
      for (int k = 0; k < n; ++k) {
    points[k].x -= dx;
    points[k].y -= dy;
  }
    if (n == 4) Polygon(hdc, points, 4);
    else if (n == 2) Ellipse(hdc, points[0].x, points[0].y, points[1].x, points[1].y);
  }
  return finish(true);
}

bool DrawPclTextWatermark(const PclDrawContext& context, const PclWatermarkContext& wm, const PageInfoAnswer& info,
                          int resolution, const WatermarkSettings& settings, uint16_t position, bool single) {
  const int density = std::clamp<int>(settings.density, 0, 100);
  auto lighten = [&](unsigned c) { return static_cast<BYTE>(c + (255 - c) * unsigned(100 - density) / 100); };
  const COLORREF color = RGB(lighten(settings.color & 0xFF), lighten((settings.color >> 8) & 0xFF),
                             lighten((settings.color >> 16) & 0xFF));
  std::string options;
  if (!context.deviceModelMgr || context.deviceModelMgr->GetOption("WatermarkOptions", &options) != S_OK)
    return false;
  const LOGFONTW font = GetDeviceFont(context.deviceModelMgr, settings.font, resolution);
  return DrawTextOnPage(wm, context.hdc, info, position, font, settings.text, color,
                        GetBorderShape(context.deviceModelMgr), single);
}

bool DrawPclBitmapWatermark(const PclDrawContext& context, const PclWatermarkContext& wm, const PageInfoAnswer& info,
                            int resolution, const WatermarkSettings& settings, uint16_t position, bool single) {
  IDeviceModelMgr* m = context.deviceModelMgr;
  std::u16string path;
  if (!m || m->GetOptionW("wmBitmap", &path) != S_OK) return false;
  if (path.empty()) return true;
  int scale = 0;
  std::string options, colour;
  if (m->GetOptionInt("wmScale", &scale) != S_OK || m->GetOption("WatermarkOptions", &options) != S_OK) return false;
  if (!GetOptionFromDevmode(m, context.devmode, "ColorMode", &colour) || colour.empty()) return false;
  return DrawBitmapOnPage(wm, context.hdc, info, resolution, position, path, options == "Transparency", scale, single,
                          colour == "Mono", settings.density);
}

bool DrawBitmapOnPage(const PclWatermarkContext& wm, HDC hdc, const PageInfoAnswer& info, int resolution,
                      uint16_t position, const std::u16string& path, bool transparent, int scale, bool single,
                      bool mono, int density) {
  if (!hdc) return false;
  const int saved = SaveDC(hdc);
  if (saved == 0) return false;
  SetMapMode(hdc, MM_TEXT);
  SetViewportOrgEx(hdc, 0, 0, nullptr);
  SelectClipRgn(hdc, nullptr);
  float pageWidth, pageHeight;
  GetPrintablePageSize(info, single, &pageWidth, &pageHeight);
  if (!IsUsablePage(pageWidth, pageHeight)) {
    RestoreDC(hdc, saved);
    return false;
  }

  HGLOBAL block = LoadWatermarkBitmap(path, mono, density);
  auto finish = [&](bool result) {
    if (block) GlobalFree(block);
    RestoreDC(hdc, saved);
    return result;
  };
  BITMAPINFOHEADER header{};
  if (!block || !GetWatermarkBitmapHeader(block, &header)) return finish(true);
  const int32_t ppmX = header.biXPelsPerMeter < 1 ? 3780 : header.biXPelsPerMeter;
  const int32_t ppmY = header.biYPelsPerMeter < 1 ? 3780 : header.biYPelsPerMeter;
  const double dwf = 10.0 / ppmX * header.biWidth * scale * resolution / 25.4;
  const double dhf = 10.0 / ppmY * header.biHeight * scale * resolution / 25.4;
  // Sizes past the device's coordinates are not drawn.
  if (!(dwf >= 1) || !(dhf >= 1) || dwf > 0x7FFFFFFF || dhf > 0x7FFFFFFF) return finish(true);
  const int dw = static_cast<int>(dwf), dh = static_cast<int>(dhf);
  const DWORD rop = transparent ? SRCAND : SRCCOPY;

  const auto* packed = static_cast<const BYTE*>(GlobalLock(block));
  if (!packed) return finish(false);
  const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(packed);
  // The block holds a 40-byte header and exactly biClrUsed palette entries.
  const BYTE* bits = packed + sizeof(BITMAPINFOHEADER) + header.biClrUsed * sizeof(RGBQUAD);
  bool result = true;
  auto draw = [&](int x, int y) {
    return StretchDIBits(hdc, x, y, dw, dh, 0, 0, header.biWidth, header.biHeight, bits, bitmapInfo,
                         DIB_RGB_COLORS, rop) != 0;
  };
  if (position != 0) {
    float g = 0, f = 0;
    if (wm.skipUserOffset != 1 && !GetUserOffset(wm, pageWidth, pageHeight, &g, &f)) g = f = 0;
    const int column = position >> 8, row = position & 0xFF;
    int x = column == 2 ? static_cast<int>((pageWidth - static_cast<float>(dw)) * 0.5f)
            : column == 3 ? static_cast<int>(pageWidth - static_cast<float>(dw))
                          : 0;
    int y = row == 2 ? static_cast<int>((pageHeight - static_cast<float>(dh)) * 0.5f)
            : row == 3 ? static_cast<int>(pageHeight - static_cast<float>(dh))
                       : 0;
    x += static_cast<int>(g + 0.5f);
    y -= static_cast<int>(f + 0.5f);
    result = draw(x, y);
  } else {
    const uint64_t columns = Tiles(pageWidth, static_cast<float>(dw));
    const uint64_t rows = Tiles(pageHeight, static_cast<float>(dh));
    if (columns * rows > kMaxBitmapTiles) {
      OutputDebugStringW(u"watermark: the repeated bitmap needs more than 10000 tiles a page; not drawn");
      GlobalUnlock(block);
      return finish(false);
    }
    for (uint64_t i = 0; i < columns && result; ++i) {
      for (uint64_t j = 0; j < rows; ++j) {
        if (!SendOffset(wm, hdc, static_cast<int32_t>(dw * static_cast<int64_t>(i)),
                        static_cast<int32_t>(dh * static_cast<int64_t>(j)))) {
          result = false;
          break;
        }
        draw(0, 0);
      }
    }
  }
  GlobalUnlock(block);
  return finish(result);
}

bool DrawPclWatermark(const PclDrawContext& context, const PageInfoAnswer& info) {
  const int resolution = context.devmode ? context.devmode->dmPrintQuality : 0;
  CWatermarkInfo watermark(context.deviceModelMgr);
  WatermarkSettings settings{};
  if (!watermark.GetSettings(&settings)) return false;
  uint16_t position = 0;
  bool single = false;
  if (!settings.repeatOnWholePage) {
    position = GetPositionCode(context.deviceModelMgr);
    single = true;
  }
  const PclWatermarkContext wm{context.deviceModelMgr, context.devmode, 0, context.escape};
  if (settings.type == kWmBitmap)
    return DrawPclBitmapWatermark(context, wm, info, resolution, settings, position, single);
  return DrawPclTextWatermark(context, wm, info, resolution, settings, position, single);
}

}  // namespace Qvpf
