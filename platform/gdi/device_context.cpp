#include <algorithm>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "gdi/gdi_state.h"
#include "gdi/printer/printer_dc.h"
#include "paint/paint_internal.h"
#include "velwin/last_error.h"
#include "ini/profile_text.h"
#include "velwin/sysroot.h"
#include "velwin/window_pos.h"

namespace velwin::gdi {

State& Gdi() {
  static State* state = [] {
    auto* s = new State;  // lives as long as the process
    Object font(Object::kFont);
    font.stock = true;
    font.logfont.lfHeight = 16;
    font.logfont.lfWeight = FW_BOLD;
    font.logfont.lfCharSet = DEFAULT_CHARSET;
    s->systemFont = reinterpret_cast<HGDIOBJ>(s->next++);
    s->objects.emplace(s->systemFont, font);
    // A memory context starts with a 1 x 1 monochrome bitmap.
    Object bitmap(Object::kBitmap);
    bitmap.stock = true;
    bitmap.dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, -1, 1, 1, BI_RGB, 4, 0, 0, 2, 0};
    bitmap.dib.palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    bitmap.dib.stride = 4;
    bitmap.dib.bits.assign(4, 0);
    bitmap.dib.device = true;
    s->defaultBitmap = reinterpret_cast<HGDIOBJ>(s->next++);
    s->objects.emplace(s->defaultBitmap, bitmap);
    Object pen(Object::kPen);
    pen.stock = true;
    s->defaultPen = reinterpret_cast<HGDIOBJ>(s->next++);
    s->objects.emplace(s->defaultPen, pen);
    Object brush(Object::kBrush);
    brush.stock = true;
    brush.brush.color = RGB(255, 255, 255);
    s->defaultBrush = reinterpret_cast<HGDIOBJ>(s->next++);
    s->objects.emplace(s->defaultBrush, brush);
    return s;
  }();
  return *state;
}

HDC AddDc(State& state, Dc::Kind kind, HWND window) {
  HDC dc = reinterpret_cast<HDC>(state.next++);
  Dc context(kind, window);
  context.font = state.systemFont;
  ++state.objects[state.systemFont].selected;
  context.pen = state.defaultPen;
  ++state.objects[state.defaultPen].selected;
  context.brush = state.defaultBrush;
  ++state.objects[state.defaultBrush].selected;
  if (kind == Dc::kMemory) {
    context.bitmap = state.defaultBitmap;
    ++state.objects[state.defaultBitmap].selected;
  }
  state.contexts.emplace(dc, context);
  return dc;
}

Dc* FindDc(State& state, HDC dc) {
  auto it = state.contexts.find(dc);
  return it == state.contexts.end() ? nullptr : &it->second;
}

Object* FindObject(State& state, HGDIOBJ object) {
  auto it = state.objects.find(object);
  return it == state.objects.end() ? nullptr : &it->second;
}

namespace {

// The screen's pixels per inch: a whole number from 24 to 1200, else 96.
int ScreenDpi() {
  const std::string text = velwin::GetMachineSetting("display.dpi", "96");
  char* end = nullptr;
  const long dpi = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0' && dpi >= 24 && dpi <= 1200 ? static_cast<int>(dpi) : 96;
}

void Unselect(State& state, HGDIOBJ object) {
  if (Object* o = FindObject(state, object)) --o->selected;
}

}  // namespace

void SelectInto(State& state, HGDIOBJ* slot, HGDIOBJ object) {
  if (Object* old = FindObject(state, *slot)) --old->selected;
  if (Object* o = FindObject(state, object)) ++o->selected;
  *slot = object;
}
}  // namespace velwin::gdi

using velwin::gdi::Dc;
using velwin::gdi::Gdi;

HDC WINAPI GetDC(HWND hWnd) {
  if (hWnd != nullptr && !IsWindow(hWnd)) return velwin::Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HDC>(nullptr));
  // A window's context draws on its top-level window's bitmap; the
  // screen's (null) only answers capabilities and measures text.
  velwin::paint::Placement place;
  const bool placed = hWnd && velwin::paint::PlaceWindow(hWnd, false, &place);
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  HDC hdc = velwin::gdi::AddDc(state, Dc::kWindow, hWnd);
  if (placed) velwin::paint::AttachLocked(state, *velwin::gdi::FindDc(state, hdc), place);
  return hdc;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = velwin::gdi::FindDc(state, hDC);
  if (!dc || dc->kind != Dc::kWindow || dc->window != hWnd) return 0;
  // What the window drew over the siblings above it goes away.
  if (!dc->kept.empty()) {
    auto& s = state.surfaces[dc->root];
    for (const Dc::Kept& k : dc->kept) {
      const int w = k.rect.right - k.rect.left;
      if (w <= 0 || k.rect.bottom > s.height || k.rect.right > s.width) continue;
      for (int y = k.rect.top; y < k.rect.bottom; ++y)
        std::copy_n(k.pixels.begin() + std::ptrdiff_t(size_t(y - k.rect.top) * size_t(w)), w,
                    s.pixels.begin() + std::ptrdiff_t(size_t(y) * size_t(s.width) + size_t(k.rect.left)));
    }
  }
  velwin::gdi::Unselect(state, dc->font);
  velwin::gdi::Unselect(state, dc->pen);
  velwin::gdi::Unselect(state, dc->brush);
  velwin::gdi::Unselect(state, dc->palette);
  state.contexts.erase(hDC);
  return 1;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  if (int value = 0; velwin::gdi::PrinterDeviceCaps(hdc, index, &value)) return value;
  {
    auto& state = Gdi();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!velwin::gdi::FindDc(state, hdc)) return 0;
  }
  return index == LOGPIXELSX || index == LOGPIXELSY ? velwin::gdi::ScreenDpi() : 0;
}

HDC WINAPI CreateDCA(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void* lpInitData) {
  if (lpszDevice && (!lpszDriver || strcasecmp(lpszDriver, "WINSPOOL") == 0)) {
    if (lpInitData) return velwin::Fail(ERROR_NOT_SUPPORTED, static_cast<HDC>(nullptr));
    const std::u16string device = velwin::ini::AnsiToWide(lpszDevice);
    const std::u16string output = lpszOutput ? velwin::ini::AnsiToWide(lpszOutput) : std::u16string();
    return CreateDCW(nullptr, device.c_str(), lpszOutput ? output.c_str() : nullptr, nullptr);
  }
  if (!lpszDriver || strcasecmp(lpszDriver, "DISPLAY") != 0 || lpszDevice || lpszOutput || lpInitData)
    return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<HDC>(nullptr));
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  return velwin::gdi::AddDc(state, Dc::kDisplay, nullptr);
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  if (hdc && !velwin::gdi::FindDc(state, hdc)) return velwin::Fail(ERROR_INVALID_HANDLE, static_cast<HDC>(nullptr));
  return velwin::gdi::AddDc(state, Dc::kMemory, nullptr);
}

BOOL WINAPI DeleteDC(HDC hdc) {
  // A printer's driver is told first, and shut down after the lock is
  // left: both may call GDI.
  velwin::gdi::RaiseDeleteDc(hdc);
  std::shared_ptr<velwin::gdi::PrinterDc> printer;
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc || dc->kind == Dc::kWindow) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  printer = std::move(dc->printer);
  velwin::gdi::Unselect(state, dc->font);
  velwin::gdi::Unselect(state, dc->bitmap);
  velwin::gdi::Unselect(state, dc->pen);
  velwin::gdi::Unselect(state, dc->brush);
  velwin::gdi::Unselect(state, dc->palette);
  state.contexts.erase(hdc);
  return TRUE;
}

int WINAPI SetMapMode(HDC hdc, int iMode) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return velwin::Fail(ERROR_INVALID_HANDLE, 0);
  if (iMode != MM_TEXT) return velwin::Fail(ERROR_INVALID_PARAMETER, 0);
  const int previous = dc->mapMode;
  dc->mapMode = iMode;
  return previous;
}

namespace {

bool KnownDc(HDC hdc) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  return velwin::gdi::FindDc(state, hdc) != nullptr;
}

BOOL FixedOrigin(HDC hdc, int x, int y, LPPOINT lppt) {
  if (!KnownDc(hdc)) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  if (x != 0 || y != 0) return velwin::Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (lppt) *lppt = POINT{0, 0};
  return TRUE;
}

}  // namespace

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  if (!KnownDc(hdc)) return velwin::Fail(ERROR_INVALID_HANDLE, UINT{GDI_ERROR});
  if (align != (TA_LEFT | TA_TOP | TA_NOUPDATECP)) return velwin::Fail(ERROR_NOT_SUPPORTED, UINT{GDI_ERROR});
  return TA_LEFT | TA_TOP | TA_NOUPDATECP;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return FixedOrigin(hdc, x, y, lppt); }
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return FixedOrigin(hdc, x, y, lppt); }
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppt) { return lppt ? FixedOrigin(hdc, 0, 0, lppt) : FALSE; }
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppt) { return lppt ? FixedOrigin(hdc, 0, 0, lppt) : FALSE; }

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  auto& state = Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return velwin::Fail(ERROR_INVALID_HANDLE, COLORREF(CLR_INVALID));
  const COLORREF previous = dc->textColor;
  dc->textColor = color & 0x00FFFFFF;
  return previous;
}
