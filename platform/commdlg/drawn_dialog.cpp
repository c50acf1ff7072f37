// The drawn common dialogs' template, modal run and error.
#include "commdlg/drawn_dialog.h"

#include "dialog/dialog_internal.h"
#include "velwin/controls.h"
#include "velwin/message.h"
#include "velwin/window.h"

namespace velwin::commdlg {
namespace {

// Posted at WM_INITDIALOG: the policy is asked once the dialog is up.
constexpr UINT kPresent = WM_APP + 0x3C01;

// Each thread has its own value, starting at 0, so a dialog that fails on one thread does not
// change the error another thread reads.
thread_local DWORD t_error = 0;

DrawnDialog* EventsOf(HWND dlg) { return reinterpret_cast<DrawnDialog*>(GetWindowLongPtrW(dlg, DWLP_USER)); }

INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // Stored before init runs, so that a WM_COMMAND sent while init fills the controls already
    // finds its handlers. A message that comes earlier finds null here and is left unhandled.
    SetWindowLongPtrW(dlg, DWLP_USER, lp);
    auto* events = reinterpret_cast<DrawnDialog*>(lp);
    if (events->init) events->init(dlg);
    PostMessageW(dlg, kPresent, 0, 0);
    return TRUE;
  }
  DrawnDialog* events = EventsOf(dlg);
  if (!events) return FALSE;
  switch (msg) {
    // With no `present` set the dialog still ends, as cancelled, instead of staying up with nobody
    // to answer it.
    case kPresent: EndDialog(dlg, events->present ? events->present(dlg) : IDCANCEL); return TRUE;
    case WM_COMMAND: return events->command ? events->command(dlg, wp, lp) : FALSE;
    case WM_DRAWITEM: return events->draw && lp ? events->draw(dlg, *reinterpret_cast<const DRAWITEMSTRUCT*>(lp)) : FALSE;
    default: return FALSE;
  }
}

}  // namespace

dialog::Template DialogTemplate(std::u16string title, short cx, short cy) {
  dialog::Template t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER;
  t.cx = cx;
  t.cy = cy;
  t.title = std::move(title);
  // The size and face count only because the style has DS_SETFONT.
  t.point_size = 8;
  t.face = u"MS Shell Dlg";
  return t;
}

void AddItem(dialog::Template* t, WORD atom, DWORD style, short x, short y, short cx, short cy, DWORD id,
             std::u16string text) {
  dialog::ItemTemplate item;
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.id = id;
  item.class_atom = atom;
  item.title = std::move(text);
  t->items.push_back(std::move(item));
}

// The window keeps `events` as a bare pointer, so the object must outlive the whole run.
INT_PTR RunDrawn(const dialog::Template& t, HWND owner, DrawnDialog* events) {
  HWND dlg = dialog::CreateFromTemplate(nullptr, t, owner, Proc, reinterpret_cast<LPARAM>(events));
  if (!dlg) return -1;
  return dialog::RunModalLoop(dlg, owner);
}

void SetExtendedError(DWORD error) { t_error = error; }
DWORD ExtendedError() { return t_error; }

std::u16string Bounded(LPCWSTR s, size_t most) {
  std::u16string out;
  if (!s) return out;
  // The bound is tested before the unit is read: with `most` 3, "abcdef" gives "abc" and the
  // fourth unit is not touched.
  for (size_t i = 0; i < most && s[i]; ++i) out += s[i];
  return out;
}

}  // namespace velwin::commdlg
