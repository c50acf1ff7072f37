// Helpers of the control classes and their registration.
#include <mutex>

#include "controls/controls_internal.h"
#include "velwin/cursor.h"
#include "velwin/icon.h"
#include "velwin/sysparams.h"

namespace velwin::controls {

// The message is sent, not posted, so the parent's handler has finished before the control goes
// on. wParam holds the control's id in its low word and the code in its high word.
void Notify(HWND h, int code) {
  SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

HBRUSH ControlColour(HWND h, UINT msg, HDC dc) {
  HWND parent = GetParent(h);
  auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc),
                                                              reinterpret_cast<LPARAM>(h)))
                      : nullptr;
  // Reached with no parent or a null answer. The default procedure gets the same message and
  // context, so it sets the default text colours there as well as giving a brush.
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcW(h, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  return brush;
}

std::u16string TextOf(HWND h) {
  // One extra character because GetWindowTextW counts the terminator in its buffer size. For "abc"
  // the buffer is 4, the call returns 3 and the resize drops the terminator.
  std::u16string text(size_t(GetWindowTextLengthW(h)) + 1, u'\0');
  text.resize(size_t(GetWindowTextW(h, text.data(), int(text.size()))));
  return text;
}

DWORD StyleOf(HWND h) { return DWORD(GetWindowLongW(h, GWL_STYLE)); }

int TextWidth(HWND h, HFONT font, std::u16string_view text) {
  if (text.empty()) return 0;
  HDC dc = GetDC(h);
  // With a null font the context's own default font is measured, and old stays null so nothing is
  // put back.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(h, dc);
  return size.cx;
}

int FontHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

void RegisterSystemClasses() {
  // Threads that arrive during the first call wait until all the classes are registered.
  static std::once_flag once;
  std::call_once(once, [] {
    struct {
      const char16_t* name;
      WNDPROC proc;
      UINT style;
    } const classes[] = {
        {u"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC},
        {u"Static", StaticProc, CS_DBLCLKS | CS_PARENTDC},
        {u"Edit", EditProc, CS_DBLCLKS | CS_PARENTDC},
        {u"ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC},
        {u"ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC},
        {u"ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS},
    };
    for (const auto& c : classes) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      // CS_GLOBALCLASS lets other modules create these classes by name, without passing the
      // instance that registered them.
      wc.style = c.style | CS_GLOBALCLASS;
      wc.lpfnWndProc = c.proc;
      // Room for the state pointer that Attach writes at offset 0; without it StateOf would have
      // nothing to read.
      wc.cbWndExtra = kStateBytes;
      wc.lpszClassName = c.name;
      wc.hCursor = LoadCursorW(nullptr, c.proc == EditProc ? IDC_IBEAM : IDC_ARROW);
      RegisterClassExW(&wc);
    }
  });
}

SIZE ImageSize(HANDLE image, UINT type) {
  if (!image) return SIZE{0, 0};
  if (type == IMAGE_ICON) {
    int w = 0, h = 0;
    if (!icon::IconSize(static_cast<HICON>(image), &w, &h)) return SIZE{0, 0};
    return SIZE{w, h};
  }
  BITMAP bm{};
  // GetObjectW returns 0 for a handle that is no bitmap, which ends as {0, 0} and makes the
  // drawing functions skip it.
  if (type != IMAGE_BITMAP || !GetObjectW(image, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y) {
  if (type == IMAGE_ICON) {
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
    DrawIconEx(dc, x, y, static_cast<HICON>(image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  const SIZE size = ImageSize(image, type);
  if (!size.cx) return;
  HDC memory = CreateCompatibleDC(dc);
  // SelectObject gives null when the bitmap can't be selected, for instance while another context
  // holds it; then nothing is drawn.
  if (HGDIOBJ old = SelectObject(memory, image)) {
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    // Deselected so that the bitmap's owner can select it elsewhere or delete it.
    SelectObject(memory, old);
  }
  DeleteDC(memory);
}

void StretchImage(HDC dc, HANDLE bitmap, const RECT& to) {
  const SIZE size = ImageSize(bitmap, IMAGE_BITMAP);
  if (!size.cx || !size.cy) return;
  HDC memory = CreateCompatibleDC(dc);
  if (HGDIOBJ old = SelectObject(memory, bitmap)) {
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory, 0, 0, size.cx, size.cy, SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
}

}  // namespace velwin::controls
