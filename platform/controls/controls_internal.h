#pragma once
// What the control classes share: their state behind the extra bytes,
// notifications, colours and text.
#include <string>

#include "velwin/controls.h"

namespace velwin::controls {

// Each control keeps a pointer to its state in its first extra bytes: made
// on WM_NCCREATE, deleted on WM_NCDESTROY (the ownership Windows' own
// controls follow), so GWLP_USERDATA stays free for subclassers.
constexpr int kStateBytes = sizeof(void*);
template <typename T>
T* StateOf(HWND h) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(h, 0));
}
template <typename T>
T* Attach(HWND h) {
  auto* s = new T;
  SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(s));
  return s;
}
template <typename T>
void Detach(HWND h) {
  delete StateOf<T>(h);
  SetWindowLongPtrW(h, 0, 0);
}

// WM_COMMAND with the code to the parent.
void Notify(HWND h, int code);
// The brush the parent answers for WM_CTLCOLOR... (the default one when it
// answers none); the colours are set on the context.
HBRUSH ControlColour(HWND h, UINT msg, HDC dc);
std::u16string TextOf(HWND h);
DWORD StyleOf(HWND h);
// The width of a text in the control's font.
int TextWidth(HWND h, HFONT font, std::u16string_view text);
int FontHeight(HFONT font);
// The size of an icon or bitmap (IMAGE_ICON, IMAGE_BITMAP); {0, 0} when it
// is none. And drawing it with its top left at (x, y).
SIZE ImageSize(HANDLE image, UINT type);
void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y);
// A bitmap stretched or shrunk to fill a rectangle.
void StretchImage(HDC dc, HANDLE bitmap, const RECT& to);

// The window procedures.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// The list of a combo box tells its combo box what the user did.
constexpr UINT kListPicked = WM_USER + 0x700;     // wParam: the item, or -1 to cancel
constexpr UINT kListSetCombo = WM_USER + 0x701;   // lParam: the combo box

// Registers the classes once per process.
void RegisterSystemClasses();

}  // namespace velwin::controls
