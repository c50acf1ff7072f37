// Pictures and state of window trees, and the frames the default
// procedure draws.
#include <cairo.h>

#include <cstdio>
#include <sstream>

#include "paint/canvas.h"
#include "paint/paint_internal.h"
#include "scrollbar/scroll_internal.h"
#include "velwin/focus.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"
#include "velwin/utf.h"
#include "window/window_state.h"
#include "winpos/winpos_internal.h"

namespace velwin::paint {
namespace {

// Lists the window first and then its descendants. The callback captures nothing, so the vector's
// address travels through the LPARAM.
std::vector<HWND> Tree(HWND hwnd) {
  std::vector<HWND> out{hwnd};
  EnumChildWindows(hwnd, [](HWND h, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&out));
  return out;
}

// The visible top-level windows the window owns, in order.
std::vector<HWND> Owned(HWND root) {
  std::vector<HWND> out;
  auto& ws = window::GetState();
  std::lock_guard lock(ws.lock);
  window::Window* desktop = window::FindLocked(window::DesktopLocked());
  // The desktop's first child is the top: draw from the bottom up.
  for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it) {
    window::Window* w = window::FindLocked(*it);
    // Only direct ownership counts: a window owned by one of these owned windows is not listed.
    if (w && w->owner == root && (w->style & WS_VISIBLE)) out.push_back(*it);
  }
  return out;
}

// Each visible window of the tree, parents first: its frame, then its
// client area when it awaits WM_PAINT (a parent's painting may have covered
// a child's frame, which the child then draws again).
void PaintTree(HWND hwnd) {
  // The list is complete before any message is sent, so handlers that create or destroy windows do
  // not disturb the loop. Visibility is checked only when each window's turn comes.
  for (HWND h : Tree(hwnd)) {
    if (!IsWindowVisible(h)) continue;
    // A WPARAM of 1 asks for the whole frame instead of a region of it.
    SendMessageW(h, WM_NCPAINT, 1, 0);
    UpdateWindow(h);
  }
}

// Paints the root and its owned windows, then copies the root's bitmap and lays the owned ones
// over it. Only a top-level window is accepted; a child fails with an invalid handle error.
bool WindowPixels(HWND hwnd, int* width, int* height, std::vector<uint32_t>* pixels) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (!root || root != hwnd) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
  PaintTree(root);
  const std::vector<HWND> owned = Owned(root);
  // Painting runs window procedures that take the GDI lock themselves when they draw, so it must
  // finish before the lock is taken below.
  for (HWND o : owned) PaintTree(o);
  HDC own = GetWindowDC(root);  // makes sure the bitmap exists at its size
  if (!own) return false;
  ReleaseDC(root, own);
  RECT rr;
  GetWindowRect(root, &rr);
  std::vector<RECT> owned_rects;
  for (HWND o : owned) {
    RECT orr{};
    GetWindowRect(o, &orr);
    // One rectangle is added for each owned window, even if its query fails, so index i matches in
    // both vectors.
    owned_rects.push_back(orr);
  }
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  const gdi::Surface& s = state.surfaces[root];
  *width = s.width;
  *height = s.height;
  *pixels = s.pixels;
  // Drop-downs, menus and tooltips lie over their owner where they are.
  for (size_t i = 0; i < owned.size(); ++i) {
    // Uses find so that a window without a bitmap is skipped and does not get an empty entry.
    auto it = state.surfaces.find(owned[i]);
    if (it == state.surfaces.end()) continue;
    const RECT& orr = owned_rects[i];
    const gdi::Surface& os = it->second;
    for (int y = 0; y < os.height; ++y) {
      // Turns a row of the owned window into a row of the root: with tops at 130 and 100 on the
      // screen, row 5 lands on row 35. Parts beyond the root's edges are dropped.
      const int ty = orr.top - rr.top + y;
      if (ty < 0 || ty >= s.height) continue;
      for (int x = 0; x < os.width; ++x) {
        const int tx = orr.left - rr.left + x;
        // Later windows overwrite earlier ones, which is why Owned lists them from the bottom up.
        if (tx >= 0 && tx < s.width) (*pixels)[size_t(ty) * s.width + tx] = os.pixels[size_t(y) * os.width + x];
      }
    }
  }
  return true;
}

}  // namespace

// Draws the frame from the outside in: border, caption, inner edges, then scroll bars. r holds the
// space still left, so each part must shrink it before the next one is drawn.
void PaintFrame(HWND hwnd) {
  DWORD style = 0, ex = 0;
  bool active = false;
  {
    // Copies what is needed under the window lock and then lets it go; w is not used after this
    // block.
    auto& ws = window::GetState();
    std::lock_guard lock(ws.lock);
    window::Window* w = window::FindLocked(hwnd);
    if (!w) return;
    style = w->style;
    ex = w->ex_style;
    active = window::QueueLocked(w->thread).active == hwnd;
  }
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  // A window context has its origin at the window's own corner, so the screen rectangle moves to
  // (0, 0).
  OffsetRect(&r, -r.left, -r.top);
  if (style & WS_THICKFRAME) {
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The raised edge has already used 2 pixels a side. With a frame of 4 and a padding of 4, 6
    // one-pixel rings remain to fill.
    const int more = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER) - 2;
    HBRUSH face = GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    for (int i = 0; i < more; ++i) {
      FrameRect(hdc, &r, face);
      InflateRect(&r, -1, -1);
    }
  } else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
  } else if (style & WS_BORDER) {
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present; testing for
  // either would give a plain bordered window a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    RECT bar{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION)};
    FillRect(hdc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    WCHAR text[256];
    const int n = GetWindowTextW(hwnd, text, 256);
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HFONT font = CreateFontIndirectW(&ncm.lfCaptionFont);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    bar.left += 6;
    DrawTextW(hdc, text, n, &bar, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The font must leave the context before it is deleted.
    SelectObject(hdc, old);
    DeleteObject(font);
    r.top += GetSystemMetrics(SM_CYCAPTION);
  }
  if (ex & WS_EX_CLIENTEDGE) DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Both edge styles may be set; BF_ADJUST then puts this edge inside the previous one.
  if (ex & 0x00020000u /* WS_EX_STATICEDGE */) DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  scroll::PaintWindowBars(hwnd, hdc);
  ReleaseDC(hwnd, hdc);
}

bool SnapshotPixels(HWND hwnd, int* width, int* height, std::vector<uint32_t>* pixels) {
  if (!width || !height || !pixels) return Fail(ERROR_INVALID_PARAMETER, false);
  return WindowPixels(hwnd, width, height, pixels);
}

bool SnapshotPng(HWND hwnd, const std::string& path) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (!WindowPixels(hwnd, &width, &height, &pixels)) return false;
  // An empty picture is refused before its data reaches cairo.
  if (width == 0 || height == 0) return Fail(ERROR_INVALID_PARAMETER, false);
  // Cairo draws on the vector's memory without copying it, so pixels must outlive the surface.
  // RGB24 takes 32 bits a pixel and ignores the top byte, which fits 0x00RRGGBB and a stride of
  // width * 4.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, width, height, width * 4);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return Fail(ERROR_WRITE_FAULT, false);
  return true;
}

// Writes one line for each window, children indented two spaces below their parent. Rectangles are
// relative to the root's corner, so moving the whole window does not change them.
std::string DumpState(HWND hwnd) {
  std::ostringstream out;
  RECT root_rect{};
  GetWindowRect(GetAncestor(hwnd, GA_ROOT), &root_rect);
  const HWND focus = GetFocus();
  // A static member of a local struct can call itself by name, which a plain lambda cannot.
  struct Walk {
    static void Run(std::ostringstream& out, HWND h, int depth, const RECT& origin, HWND focus) {
      WCHAR cls[64] = {};
      GetClassNameW(h, cls, 64);
      const std::u16string text = DumpedText(h);
      RECT r;
      GetWindowRect(h, &r);
      OffsetRect(&r, -origin.left, -origin.top);
      // Room for eight hexadecimal digits and the terminating null.
      char style[16];
      std::snprintf(style, sizeof style, "%08X", unsigned(GetWindowLongW(h, GWL_STYLE)));
      out << std::string(size_t(depth) * 2, ' ') << ToUtf8(cls) << " id=" << GetDlgCtrlID(h) << " \""
          << ToUtf8(text) << "\" style=" << style << (IsWindowVisible(h) ? " visible" : " hidden")
          << (IsWindowEnabled(h) ? " enabled" : " disabled") << (h == focus ? " focused" : "") << " rect=("
          << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")" << ControlState(h) << "\n";
      // Goes down into each child before its next sibling, in window order from the top.
      for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) Run(out, c, depth + 1, origin, focus);
    }
  };
  Walk::Run(out, hwnd, 0, root_rect, focus);
  return out.str();
}

}  // namespace velwin::paint
