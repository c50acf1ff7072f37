#pragma once
// Controls that take over their dialog item's window procedure and find
// themselves again through the window's GWLP_USERDATA.
#include "msg_info.h"
#include "procedure_guard.h"
#include "velwin/window.h"

namespace Qvpf {

// Once: the object goes into the window and the procedure replaces the
// window's, whose procedure is kept in *previous.
inline void TakeOverWindow(HWND window, void* self, WNDPROC proc, WNDPROC* previous) {
  if (*previous || !window) return;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  *previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

// The kept procedure back, when the window still exists.
inline void GiveBackWindow(HWND window, WNDPROC previous) {
  if (previous && window && IsWindow(window))
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

// The taken-over window's messages as records on the object's dialog,
// handed to the object's handler.
template <typename T, LRESULT (T::*Handler)(CMsgInfo*)>
LRESULT UserDataProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  CMsgInfo record(message, wParam, lParam, self->GetDialogWindow());
  return GuardProcedure(message, [&] { return (self->*Handler)(&record); });
}

}  // namespace Qvpf
