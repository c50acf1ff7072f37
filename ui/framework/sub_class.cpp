#include "sub_class.h"

#include "procedure_guard.h"

namespace Qvpf {
namespace {
constexpr char16_t kProperty[] = u"QvpfSubClassInfo";
}  // namespace

bool CSubClassBase::Attach(HWND window) {
  if (!window) return false;
  window_ = window;
  SetPropW(window, kProperty, this);
  const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  if (current != &CommonProc)
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommonProc)));
  return true;
}

LRESULT CSubClassBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (previous_) return CallWindowProcW(previous_, window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK CSubClassBase::CommonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = static_cast<CSubClassBase*>(GetPropW(window, kProperty));
  if (!object) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT answer =
      GuardProcedure(message, [&] { return object->WindowProc(window, message, wParam, lParam); });
  if (message == WM_DESTROY && object->window_) {
    if (object->previous_) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->previous_));
    RemovePropW(window, kProperty);
  }
  return answer;
}

}  // namespace Qvpf
