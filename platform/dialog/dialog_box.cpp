// Dialogs from templates: creation, the modal loop and DefDlgProcW.
#include <map>
#include <mutex>

#include "dialog/dialog_internal.h"
#include "velwin/cursor.h"
#include "velwin/last_error.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"

namespace velwin::dialog {
namespace {

constexpr char16_t kDialogClass[] = u"#32770";
constexpr uint32_t kCreateMagic = 0x564C4447;  // how DefDlgProcW knows its creation data

// Travels as lpCreateParams of CreateWindowExW. DefDlgProcW takes proc from it only when magic
// matches, because a window of this class can also be created with other creation data.
struct CreateParams {
  uint32_t magic = kCreateMagic;
  DLGPROC proc = nullptr;
};

// Guards the dialog map and the idle hook. It is not recursive, so no window call, message or hook
// may run while it is held; code here copies what it needs and releases the lock first.
std::mutex g_lock;
std::function<void(HWND)>& IdleHook() {
  static auto* hook = new std::function<void(HWND)>;
  return *hook;
}
std::map<HWND, DialogState>& Dialogs() {
  // Allocated and never deleted, so the map is still usable by a window destroyed during static
  // destruction at exit.
  static auto* dialogs = new std::map<HWND, DialogState>;
  return *dialogs;
}

bool EnsureDialogClass() {
  // Runs once per process and its outcome is kept, including a failure. A class that already
  // exists counts as success.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kDialogClass;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// The font's base units: its average width over the letters, and its height.
void BaseUnits(HFONT font, int* x, int* y) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  SIZE size{};
  static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The division rounds cx / 52 to the nearest pixel: a width of 400 gives 400 / 26 = 15, then (15
  // + 1) / 2 = 8. If a measurement fails, x and y keep the values the caller put there.
  if (GetTextMetricsW(dc, &tm) && GetTextExtentPoint32W(dc, kLetters, 52, &size)) {
    *x = (size.cx / 26 + 1) / 2;
    *y = tm.tmHeight;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}

HFONT TemplateFont(const Template& t) {
  LOGFONTW lf{};
  if (t.point_size == 0x7FFF) {  // the message font of the system
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    lf = ncm.lfMessageFont;
  } else {
    // Points become pixels at 96 dpi, and the minus sign asks for character height without
    // internal leading: 8 points give -11.
    lf.lfHeight = -MulDiv(t.point_size, 96, 72);
    lf.lfWeight = t.extended && t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.extended ? t.charset : DEFAULT_CHARSET;
    const size_t n = std::min<size_t>(t.face.size(), LF_FACESIZE - 1);
    t.face.copy(lf.lfFaceName, n);
  }
  return CreateFontIndirectW(&lf);
}

// Maps the predefined class atoms of dialog templates to class names. Null for any other atom
// makes Create treat the control as failed.
const char16_t* AtomClass(WORD atom) {
  switch (atom) {
    case 0x0080: return u"Button";
    case 0x0081: return u"Edit";
    case 0x0082: return u"Static";
    case 0x0083: return u"ListBox";
    case 0x0084: return u"ScrollBar";
    case 0x0085: return u"ComboBox";
    default: return nullptr;
  }
}

// Builds the dialog in a fixed order: class, font and base units, hidden window, state entry,
// controls, WM_INITDIALOG, focus, and only then showing. It gives null if a step fails or if the
// dialog procedure destroys the window during initialisation.
HWND Create(HINSTANCE instance, const Template& t, HWND owner, DLGPROC proc, LPARAM param) {
  if (!EnsureDialogClass()) return nullptr;
  DialogState state;
  if (t.style & DS_SETFONT) {
    state.font = TemplateFont(t);
    state.own_font = state.font != nullptr;
    if (state.font) BaseUnits(state.font, &state.base_x, &state.base_y);
  } else {
    const LONG units = GetDialogBaseUnits();
    state.base_x = LOWORD(units);
    state.base_y = HIWORD(units);
  }
  // Dialog units are quarters of the base width and eighths of the base height. With base units 8
  // by 16, a point (100, 50) becomes (200, 100) pixels.
  const auto dlu = [&](RECT r) {
    return RECT{MulDiv(r.left, state.base_x, 4), MulDiv(r.top, state.base_y, 8), MulDiv(r.right, state.base_x, 4),
                MulDiv(r.bottom, state.base_y, 8)};
  };
  DWORD ex_style = t.ex_style;
  if (t.style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
  if (t.style & DS_CONTROL) ex_style |= WS_EX_CONTROLPARENT;
  // The right and bottom edges are converted, not the width and height, so items that touch in the
  // template also touch in pixels after rounding.
  RECT rect = dlu(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy});
  AdjustWindowRectEx(&rect, t.style, FALSE, ex_style);
  // Centring overrides the template position. Otherwise the position is relative to the owner's
  // client area and is moved to screen coordinates, except with DS_ABSALIGN or for a child, whose
  // coordinates already count from its parent.
  if (t.style & DS_CENTER) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    rect.left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    rect.top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
  } else if (owner && !(t.style & DS_ABSALIGN) && !(t.style & WS_CHILD)) {
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    OffsetRect(&rect, o.x, o.y);
  }
  // Lives on this stack frame, which is long enough because DefDlgProcW copies proc out at
  // WM_NCCREATE, inside CreateWindowExW.
  CreateParams create;
  create.proc = proc;
  const std::u16string cls = !t.class_name.empty() ? t.class_name : std::u16string(kDialogClass);
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run; the style is honoured at the end.
  HWND dlg = CreateWindowExW(ex_style, cls.c_str(), t.title.c_str(), t.style & ~WS_VISIBLE, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance, &create);
  if (!dlg) {
    if (state.own_font) DeleteObject(state.font);
    return nullptr;
  }
  {
    std::lock_guard lock(g_lock);
    // GetDialogState and EndDialog find the window only from here on. Messages sent during
    // CreateWindowExW reach the dialog procedure before there is a state. The font now belongs to
    // the entry, so later failures leave it to WM_NCDESTROY.
    Dialogs()[dlg] = state;
  }
  if (state.font) SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  for (const ItemTemplate& item : t.items) {
    const char16_t* cls_name = item.class_name.empty() ? AtomClass(item.class_atom) : item.class_name.c_str();
    // A title given as a resource ordinal is passed as 0xFFFF followed by the number, the form
    // dialog templates use.
    const char16_t ordinal_title[] = {0xFFFF, item.title_ordinal, 0};
    const RECT r = dlu(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy});
    HWND ctl = cls_name ? CreateWindowExW(item.ex_style | WS_EX_NOPARENTNOTIFY, cls_name,
                                          item.has_title_ordinal ? ordinal_title : item.title.c_str(),
                                          item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                          dlg, reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance,
                                          item.data.empty() ? nullptr : const_cast<BYTE*>(item.data.data()))
                        : nullptr;
    if (!ctl) {
      // With this style a control that cannot be created is skipped and the dialog goes on without
      // it.
      if (t.style & DS_NOFAILCREATE) continue;
      // Read before DestroyWindow, whose message handling may change the last error.
      const DWORD error = cls_name ? GetLastError() : DWORD(ERROR_CANNOT_FIND_WND_CLASS);
      DestroyWindow(dlg);
      return Fail(error ? error : DWORD(ERROR_CANNOT_FIND_WND_CLASS), static_cast<HWND>(nullptr));
    }
    if (state.font) SendMessageW(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  // The first tab stop is found beforehand because it is passed as wParam. A non-zero answer asks
  // for the focus to go there; zero means the procedure has placed the focus itself.
  const LRESULT focus = SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The procedure may have destroyed the dialog while initialising it.
  if (!IsWindow(dlg)) return nullptr;
  if (focus && first && IsWindow(first)) SetFocus(first);
  if (t.style & WS_VISIBLE) ShowWindow(dlg, SW_SHOWNORMAL);
  return dlg;
}

// Leaves a different error for each step that fails: no such resource, no data behind it, or data
// that does not parse.
bool TemplateOf(HINSTANCE instance, LPCWSTR name, Template* out) {
  HRSRC info = FindResourceW(instance, name, RT_DIALOG);
  if (!info) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, false);
  HGLOBAL data = LoadResource(instance, info);
  const DWORD size = SizeofResource(instance, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return Fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
  if (!ParseTemplate(std::span(static_cast<const BYTE*>(bytes), size), out)) return Fail(ERROR_INVALID_PARAMETER, false);
  return true;
}

// An indirect template carries no size: it is read as far as its counts say.
bool IndirectTemplate(LPCDLGTEMPLATEW t, Template* out) {
  if (!t) return Fail(ERROR_INVALID_PARAMETER, false);
  constexpr size_t kAsFarAsItSays = size_t(1) << 24;
  if (!ParseTemplate(std::span(reinterpret_cast<const BYTE*>(t), kAsFarAsItSays), out))
    return Fail(ERROR_INVALID_PARAMETER, false);
  return true;
}

// Disables the owner's top-level window, pumps messages until the state is ended or gone, then
// enables the owner, destroys the dialog and gives the result stored by EndDialog.
INT_PTR RunModal(HWND dlg, HWND owner) {
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // A root that is already disabled is not recorded. With nested dialogs, the inner one therefore
  // does not enable a window that the outer one still keeps disabled.
  if (root && IsWindowEnabled(root)) {
    EnableWindow(root, FALSE);
    ChangeDialogState(dlg, [&](DialogState& s) { s.disabled_owner = root; });
  }
  ChangeDialogState(dlg, [](DialogState& s) { s.modal = true; });
  DialogState state;
  // EndDialog may already have been called from WM_INITDIALOG; then the loop is skipped. Otherwise
  // a modal dialog is shown even if its template lacks WS_VISIBLE.
  if (GetDialogState(dlg, &state) && !state.ended) {
    if (!IsWindowVisible(dlg)) ShowWindow(dlg, SW_SHOWNORMAL);
  }
  const bool idle_messages = !(GetWindowLongW(dlg, GWL_STYLE) & DS_NOIDLEMSG);
  MSG msg;
  // Read again on every turn, because any message may end the dialog. The lookup also fails once
  // WM_NCDESTROY has removed the entry, which stops the loop when the window was destroyed without
  // EndDialog.
  while (GetDialogState(dlg, &state) && !state.ended) {
    // Only looks, without removing, to learn whether the queue is empty. The idle work below
    // therefore runs each time the queue runs dry, not once per dialog.
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (idle_messages && owner) SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
      std::function<void(HWND)> hook;
      {
        std::lock_guard lock(g_lock);
        // Copied under the lock and called after its release, since the hook may use functions
        // that take the same lock.
        hook = IdleHook();
      }
      if (hook && IsWindow(dlg)) hook(dlg);
      // The idle message or the hook may have ended or destroyed the dialog. Without this check
      // GetMessageW could wait for a message that never comes.
      if (!GetDialogState(dlg, &state) || state.ended) break;
    }
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT is meant for the program's outer loop, so it is posted again before this one
      // stops.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (!IsDialogMessageW(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Picks up changes made since the last read. If the entry is gone, state keeps its earlier copy,
  // so the owner is still enabled. After a normal EndDialog disabled_owner is null and the next
  // step does nothing.
  GetDialogState(dlg, &state);
  // The owner first, so that the activation goes back to it.
  if (state.disabled_owner && IsWindow(state.disabled_owner)) EnableWindow(state.disabled_owner, TRUE);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return state.result;
}

}  // namespace

HWND CreateFromTemplate(HINSTANCE instance, const Template& t, HWND owner, DLGPROC proc, LPARAM param) {
  return Create(instance, t, owner, proc, param);
}
INT_PTR RunModalLoop(HWND dlg, HWND owner) { return RunModal(dlg, owner); }
bool LoadTemplate(HINSTANCE instance, LPCWSTR name, Template* out) { return TemplateOf(instance, name, out); }
bool ReadIndirectTemplate(LPCDLGTEMPLATEW t, Template* out) { return IndirectTemplate(t, out); }

// Replaces the hook that modal loops call when idle; an empty function turns it off.
void SetModalIdleHook(std::function<void(HWND dialog)> hook) {
  std::lock_guard lock(g_lock);
  IdleHook() = std::move(hook);
}

// Gives a copy taken under the lock, so later changes do not show in it. For an unknown window
// *out is left untouched, which RunModal relies on.
bool GetDialogState(HWND dlg, DialogState* out) {
  std::lock_guard lock(g_lock);
  auto it = Dialogs().find(dlg);
  if (it == Dialogs().end()) return false;
  *out = it->second;
  return true;
}

bool ChangeDialogStateImpl(HWND dlg, void (*apply)(DialogState&, void*), void* context) {
  std::lock_guard lock(g_lock);
  auto it = Dialogs().find(dlg);
  if (it == Dialogs().end()) return false;
  // Runs with g_lock held: apply must only edit the state, and calling GetDialogState or sending a
  // message from it could deadlock.
  apply(it->second, context);
  return true;
}

namespace {

// Falls back to the first tab stop when the remembered control is gone, belongs to another window,
// or is disabled or hidden.
void RestoreFocus(HWND dlg) {
  DialogState state;
  GetDialogState(dlg, &state);
  HWND target = state.saved_focus;
  if (!target || !IsChild(dlg, target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
    target = GetNextDlgTabItem(dlg, nullptr, FALSE);
  if (target) SetFocus(target);
}

// For these messages the dialog procedure's return value is itself the result. For the others a
// non-zero return only means "handled" and the result is in DWLP_MSGRESULT.
bool ResultIsTheAnswer(UINT msg) {
  return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == 0x0039 /* WM_COMPAREITEM */ ||
         msg == 0x002E /* WM_VKEYTOITEM */ || msg == 0x002F /* WM_CHARTOITEM */ || msg == 0x0037 /* WM_QUERYDRAGICON */;
}

LRESULT DefaultDialog(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE: {
      // Closing becomes a posted IDCANCEL command, so the dialog procedure decides what happens. A
      // disabled Cancel button blocks it; a dialog with no such button still gets the command.
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a focus inside this dialog is remembered, for RestoreFocus to use on the next
        // activation.
        if (focus && IsChild(dlg, focus)) ChangeDialogState(dlg, [&](DialogState& s) { s.saved_focus = focus; });
      } else {
        RestoreFocus(dlg);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dlg);
      return 0;
    case WM_SETFONT:
      ChangeDialogState(dlg, [&](DialogState& s) { s.font = reinterpret_cast<HFONT>(wp); });
      return 0;
    case WM_GETFONT: {
      DialogState state;
      return GetDialogState(dlg, &state) ? reinterpret_cast<LRESULT>(state.font) : 0;
    }
    case DM_GETDEFID: {
      DialogState state;
      // A default id of 0 counts as none. Otherwise the id is in the low word and DC_HASDEFID in
      // the high word.
      if (!GetDialogState(dlg, &state) || !state.default_id) return 0;
      return MAKELPARAM(state.default_id, DC_HASDEFID);
    }
    case DM_SETDEFID:
      ChangeDialogState(dlg, [&](DialogState& s) { s.default_id = WORD(wp); });
      return TRUE;
    case WM_NEXTDLGCTL: {
      // With lp set, wp is the control's handle; with lp zero, a non-zero wp means the previous
      // tab stop and zero the next.
      HWND target = lp ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(dlg, GetFocus(), wp != 0);
      if (!target) return 0;
      SetFocus(target);
      if (DialogCode(target, nullptr) & DLGC_HASSETSEL) SendMessageW(target, 0x00B1 /* EM_SETSEL */, 0, -1);
      return 0;
    }
    case WM_NCDESTROY: {
      DialogState state;
      bool had = false;
      {
        // The entry is copied and erased under the lock, and the font is deleted after it is
        // released. From here on lookups for this window fail.
        std::lock_guard lock(g_lock);
        auto it = Dialogs().find(dlg);
        if (it != Dialogs().end()) {
          state = it->second;
          had = true;
          Dialogs().erase(it);
        }
      }
      if (had && state.own_font) DeleteObject(state.font);
      return DefWindowProcW(dlg, msg, wp, lp);
    }
    default:
      return DefWindowProcW(dlg, msg, wp, lp);
  }
}

}  // namespace
}  // namespace velwin::dialog

using namespace velwin;
using namespace velwin::dialog;

// Window procedure of the dialog class: the dialog procedure sees each message first, and
// DefaultDialog runs only when there is none or it answers 0. The procedure is stored at
// WM_NCCREATE before the call below, so it receives that message too.
LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const auto* create = cs ? static_cast<const CreateParams*>(cs->lpCreateParams) : nullptr;
    if (create && create->magic == kCreateMagic)
      SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(create->proc));
  }
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
  if (proc) {
    // Cleared first, so a procedure that handles a message without setting a result yields 0 and
    // not the result of an earlier message.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR answer = proc(hDlg, Msg, wParam, lParam);
    if (answer) {
      // If the procedure destroyed the window, its DWLP_MSGRESULT can no longer be read, so the
      // plain answer is used.
      if (ResultIsTheAnswer(Msg) || !IsWindow(hDlg)) return answer;
      return GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
    }
  }
  return DefaultDialog(hDlg, Msg, wParam, lParam);
}

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  Template t;
  if (!IndirectTemplate(lpTemplate, &t)) return nullptr;
  return Create(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  Template t;
  if (!TemplateOf(hInstance, lpTemplateName, &t)) return nullptr;
  return Create(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  Template t;
  if (!IndirectTemplate(hDialogTemplate, &t)) return -1;
  HWND dlg = Create(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
  // -1 reports that the dialog could not be created; otherwise the value is whatever was given to
  // EndDialog, which may also be -1.
  return dlg ? RunModal(dlg, hWndParent) : -1;
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  Template t;
  if (!TemplateOf(hInstance, lpTemplateName, &t)) return -1;
  HWND dlg = Create(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
  return dlg ? RunModal(dlg, hWndParent) : -1;
}

// Only marks the dialog as ended and stores the result; RunModal destroys the window once its loop
// sees the mark. A dialog whose modal flag is not set yet, as during WM_INITDIALOG, is neither
// hidden nor woken here.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogState state;
  if (!ChangeDialogState(hDlg, [&](DialogState& s) {
        s.ended = true;
        s.result = nResult;
        // A copy leaves the lock with us, because the window calls below must not run while it is
        // held.
        state = s;
      }))
    return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if (state.modal) {
    // The owner first, so that hiding the dialog hands the activation to it.
    if (state.disabled_owner && IsWindow(state.disabled_owner)) EnableWindow(state.disabled_owner, TRUE);
    // Cleared so that RunModal does not enable the owner a second time, when something else may
    // have disabled it in between.
    ChangeDialogState(hDlg, [](DialogState& s) { s.disabled_owner = nullptr; });
    ShowWindow(hDlg, SW_HIDE);
    PostMessageW(hDlg, WM_NULL, 0, 0);  // wakes the loop
  }
  return TRUE;
}

// Converts dialog units in place with the base units stored for this dialog, so (0, 0, 4, 8)
// becomes exactly one base width by one base height. Windows without a state entry are refused.
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  if (!lpRect) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  DialogState state;
  if (!GetDialogState(hDlg, &state)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  lpRect->left = MulDiv(lpRect->left, state.base_x, 4);
  lpRect->right = MulDiv(lpRect->right, state.base_x, 4);
  lpRect->top = MulDiv(lpRect->top, state.base_y, 8);
  lpRect->bottom = MulDiv(lpRect->bottom, state.base_y, 8);
  return TRUE;
}

// Width 8 in the low word and height 16 in the high word, so one dialog unit is two pixels each
// way. Create uses these when the template names no font.
LONG WINAPI GetDialogBaseUnits() { return LONG(MAKELPARAM(8, 16)); }
