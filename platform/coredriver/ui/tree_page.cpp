// The standard tree-view page of the common property sheet: the plug-in's
// items as a tree (an item's level makes it a child of the item before it
// of a lower level), the chosen item's value control on its row, and the
// plug-in's callback told of activation, focus, changes and apply.
#include "coredriver/ui/tree_page.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "icon/sheet_icons.h"
#include "propsheet/propsheet_internal.h"
#include "velwin/commctrl.h"
#include "velwin/icon.h"
#include "velwin/imagelist.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"

namespace velwin::coredriver {
namespace {

constexpr short kPageCx = 252, kPageCy = 218;

struct TreePage {
  COMPROPSHEETUI ui{};
  std::u16string tab_name;
  std::vector<BYTE> templ;
  HWND page = nullptr;
  HTREEITEM root = nullptr;
  std::vector<HTREEITEM> handles;  // per item; null while it is not shown
  int current = -1;                // the item shown below the tree
  bool quiet = false;              // changes the page makes itself
  int states = 0;                  // the n-state windows made so far
  HIMAGELIST images = nullptr;     // the values' icons the rows show
  std::map<HICON, int> image_of;
  TreePage() = default;
  TreePage(const TreePage&) = delete;
  TreePage& operator=(const TreePage&) = delete;
  ~TreePage() {
    if (images) ImageList_Destroy(images);
  }
};

TreePage* Of(HWND page) { return reinterpret_cast<TreePage*>(GetWindowLongPtrW(page, DWLP_USER)); }

std::u16string Text(const TreePage& p, LPCWSTR text) {
  return text ? propsheet::StringOrResource(p.ui.hInstCaller, text) : std::u16string();
}

OPTITEM& Item(TreePage& p, int index) { return p.ui.pOptItem[index]; }

bool IsList(BYTE type) {
  return type == TVOT_2STATES || type == TVOT_3STATES || type == TVOT_LISTBOX || type == TVOT_COMBOBOX;
}
bool IsNumber(BYTE type) { return type == TVOT_UDARROW || type == TVOT_TRACKBAR || type == TVOT_SCROLLBAR; }
// Types whose value names one of the values.
bool IsChoice(BYTE type) { return IsList(type) || type == TVOT_NSTATES_EX; }

// An edit box's text in characters: its buffer's bytes less the terminator.
size_t TextLimit(const OPTTYPE& t) {
  const ULONG_PTR bytes = t.pOptParam[1].IconID;
  return bytes / sizeof(WCHAR) > 0 ? bytes / sizeof(WCHAR) - 1 : 0;
}

// The text in an edit box item's buffer, never read past its size.
std::u16string BufferText(const OPTITEM& it) {
  const size_t limit = TextLimit(*it.pOptType);
  const WCHAR* text = it.pSel;
  size_t n = 0;
  while (n < limit && text[n]) ++n;
  return std::u16string(text, n);
}

// A value's icon: a handle, or a resource of the caller's module, else
// one of the sheet's own that callers name by number; null without one.
HICON IconOf(const TreePage& p, ULONG_PTR id, bool is_handle) {
  if (!id) return nullptr;
  if (is_handle) return reinterpret_cast<HICON>(id);
  if (auto own = static_cast<HICON>(LoadImageW(p.ui.hInstCaller, MAKEINTRESOURCEW(WORD(id)), IMAGE_ICON, 16, 16, LR_SHARED)))
    return own;
  return id <= 0xFFFF ? icon::SheetIconHandle(int(id), 16, 16) : nullptr;
}

// A number item's range from its second value (16-bit signed ends).
void Range(const OPTTYPE& t, int* low, int* high) {
  *low = 0;
  *high = 0;
  if (t.Count < 2 || !t.pOptParam) return;
  *low = short(t.pOptParam[1].IconID & 0xFFFF);
  *high = short(t.pOptParam[1].lParam & 0xFFFF);
}

std::u16string Number(long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::u16string(buf, r.ptr);
}

// The value whose icon an item's row shows: the chosen one of a choice,
// else the first (which carries the icon of a number, text or check box).
const OPTPARAM* IconValue(const OPTITEM& it) {
  const OPTTYPE* t = it.pOptType;
  if (!t || !t->pOptParam || !t->Count || t->Type == TVOT_PUSHBUTTON) return nullptr;
  if (IsChoice(t->Type)) return it.Sel >= 0 && it.Sel < t->Count ? &t->pOptParam[it.Sel] : nullptr;
  return &t->pOptParam[0];
}

// The image of an item's row in the page's list, -1 for none. An item
// without values (a heading) names its icon in Sel.
int ImageOf(TreePage& p, const OPTITEM& it) {
  const OPTPARAM* v = IconValue(it);
  HICON icon = v ? IconOf(p, v->IconID, v->Flags & OPTPF_ICONID_AS_HICON)
                 : !it.pOptType && it.Sel > 0 ? IconOf(p, ULONG_PTR(it.Sel), false) : nullptr;
  if (!icon || !p.images) return -1;
  auto found = p.image_of.find(icon);
  if (found == p.image_of.end()) found = p.image_of.emplace(icon, ImageList_AddIcon(p.images, icon)).first;
  return found->second;
}

bool HasValueControl(const OPTITEM& it) {
  const OPTTYPE* t = it.pOptType;
  return t && ((IsChoice(t->Type) && t->pOptParam) || IsNumber(t->Type) || t->Type == TVOT_EDITBOX ||
               t->Type == TVOT_CHKBOX);
}

// "Name: value", with the extension's checked name after its separator;
// the chosen item shows "Name:" with its value control beside it.
std::u16string ItemText(TreePage& p, const OPTITEM& it, bool chosen = false) {
  std::u16string s = Text(p, it.pName);
  if (chosen && HasValueControl(it)) return s + u":";
  if (const OPTTYPE* t = it.pOptType) {
    if (IsChoice(t->Type) && t->pOptParam && it.Sel >= 0 && it.Sel < t->Count) {
      s += u": " + Text(p, t->pOptParam[it.Sel].pData);
    } else if (t->Type == TVOT_EDITBOX) {
      s += u": " + BufferText(it);
      if (t->pOptParam[0].pData) s += u" " + Text(p, t->pOptParam[0].pData);
    } else if (t->Type == TVOT_CHKBOX) {
      s += it.Sel ? u": On" : u": Off";
    } else if (IsNumber(t->Type)) {
      s += u": " + Number(it.Sel);
      if (t->Count >= 1 && t->pOptParam && t->pOptParam[0].pData) s += u" " + Text(p, t->pOptParam[0].pData);
    }
  }
  if (it.pExtChkBox && !(it.Flags & (OPTIF_EXT_IS_EXTPUSH | OPTIF_EXT_HIDE)) && (it.Flags & OPTIF_ECB_CHECKED)) {
    const EXTCHKBOX& e = *it.pExtChkBox;
    // A separator that names one of the sheet's own strings reads ", ".
    s += e.pSeparator && !IS_INTRESOURCE(e.pSeparator) ? std::u16string(e.pSeparator) : std::u16string(u", ");
    s += Text(p, e.pCheckedName ? e.pCheckedName : e.pTitle);
  }
  return s;
}

HWND Child(TreePage& p, int id) { return GetDlgItem(p.page, id); }

CPSUICBPARAM Param(TreePage& p, WORD reason, int index, LONG old_sel) {
  CPSUICBPARAM cb{};
  cb.cbSize = sizeof cb;
  cb.Reason = reason;
  cb.hDlg = p.page;
  cb.pOptItem = p.ui.pOptItem;
  cb.cOptItem = p.ui.cOptItem;
  cb.pCurItem = index >= 0 ? &Item(p, index) : p.ui.pOptItem;
  cb.OldSel = old_sel;
  cb.UserData = p.ui.UserData;
  return cb;
}

LONG Call(TreePage& p, WORD reason, int index, LONG old_sel, CPSUICALLBACK callback = nullptr) {
  if (!callback) callback = p.ui.pfnCallBack;
  if (!callback) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM cb = Param(p, reason, index, old_sel);
  return callback(&cb);
}

void Insert(TreePage& p, int index, HTREEITEM parent) {
  HWND tree = Child(p, kTreePageTree);
  std::u16string text = ItemText(p, Item(p, index), index == p.current);
  TVINSERTSTRUCTW in{};
  in.hParent = parent;
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  in.item.pszText = text.data();
  in.item.lParam = index;
  in.item.iImage = in.item.iSelectedImage = ImageOf(p, Item(p, index));
  p.handles[size_t(index)] =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
}

int IndexOf(const TreePage& p, HTREEITEM h) {
  for (size_t i = 0; h && i < p.handles.size(); ++i)
    if (p.handles[i] == h) return int(i);
  return -1;
}

void SetItemText(TreePage& p, int index) {
  if (index < 0 || !p.handles[size_t(index)]) return;
  std::u16string text = ItemText(p, Item(p, index), index == p.current);
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = p.handles[size_t(index)];
  item.pszText = text.data();
  item.iImage = item.iSelectedImage = ImageOf(p, Item(p, index));
  SendMessageW(Child(p, kTreePageTree), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Places a control at x on the row (page coordinates); the next free x.
int Place(TreePage& p, int id, int x, const RECT& row, int width, int height) {
  HWND w = Child(p, id);
  const int y = (row.top + row.bottom - height) / 2;
  SetWindowPos(w, HWND_TOP, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return x + width + 4;
}

int TextWidth(HWND w, const std::u16string& text) {
  HDC dc = GetDC(w);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(w, WM_GETFONT, 0, 0)));
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  return r.right;
}

std::u16string WindowText(HWND w) {
  std::u16string text(size_t(GetWindowTextLengthW(w)) + 1, u'\0');
  text.resize(size_t(GetWindowTextW(w, text.data(), int(text.size()))));
  return text;
}

// The icon windows draw their icons small, whatever size they come in:
// the page draws them, the icon kept with the window.
void SetIcon(HWND w, HICON icon) {
  SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(icon));
  InvalidateRect(w, nullptr, TRUE);
}

void DrawIcon(const DRAWITEMSTRUCT& d) {
  FillRect(d.hDC, &d.rcItem, GetSysColorBrush(COLOR_WINDOW));
  if (auto icon = reinterpret_cast<HICON>(GetWindowLongPtrW(d.hwndItem, GWLP_USERDATA)))
    DrawIconEx(d.hDC, d.rcItem.left, d.rcItem.top, icon, d.rcItem.right - d.rcItem.left,
               d.rcItem.bottom - d.rcItem.top, 0, nullptr, DI_NORMAL);
}

// A value's icon at x on the row, when it has one; the next free x.
int ShowValueIcon(TreePage& p, const OPTPARAM& v, int x, const RECT& row) {
  HICON icon = IconOf(p, v.IconID, v.Flags & OPTPF_ICONID_AS_HICON);
  if (!icon) return x;
  SetIcon(Child(p, kTreePageValueIcon), icon);
  return Place(p, kTreePageValueIcon, x, row, 16, 16);
}

// The states of an n-state item side by side, each its icon and its radio
// button; windows are made the first time so many states are shown, and
// kept for the next item.
int ShowStates(TreePage& p, const OPTITEM& it, const OPTTYPE& t, int x, const RECT& row, bool may_change) {
  const int h = row.bottom - row.top;
  for (int i = 0; i < int(t.Count); ++i) {
    const OPTPARAM& v = t.pOptParam[i];
    if (i >= p.states) {
      HFONT font = reinterpret_cast<HFONT>(SendMessageW(p.page, WM_GETFONT, 0, 0));
      for (const auto& [cls, style, id] : {std::tuple{u"Button", DWORD(WS_TABSTOP | BS_RADIOBUTTON), kTreePageStates + i},
                                           std::tuple{u"Static", DWORD(SS_OWNERDRAW), kTreePageStateIcons + i}}) {
        HWND w = CreateWindowExW(0, cls, u"", WS_CHILD | style, 0, 0, 16, 16, p.page,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), p.ui.hInstCaller, nullptr);
        if (!w) return x;
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      }
      p.states = i + 1;
    }
    if (v.Flags & OPTPF_HIDE) continue;
    if (HICON icon = IconOf(p, v.IconID, v.Flags & OPTPF_ICONID_AS_HICON)) {
      SetIcon(Child(p, kTreePageStateIcons + i), icon);
      x = Place(p, kTreePageStateIcons + i, x, row, 16, 16) - 2;
    }
    HWND radio = Child(p, kTreePageStates + i);
    const std::u16string label = Text(p, v.pData);
    SetWindowTextW(radio, label.c_str());
    SendMessageW(radio, BM_SETCHECK, LONG(i) == it.Sel ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(radio, may_change && !(v.Flags & OPTPF_DISABLED));
    x = Place(p, kTreePageStates + i, x, row, TextWidth(radio, label) + 20, h) + 4;
  }
  return x;
}

// The value controls of the current item, in place on its row of the
// tree, as the sheet edits an item where it is shown.
void ShowCurrent(TreePage& p) {
  p.quiet = true;
  for (int id : {kTreePageList, kTreePageEdit, kTreePageUpDown, kTreePageRange, kTreePagePush, kTreePageExtCheck,
                 kTreePageExtPush, kTreePageText, kTreePageCheck, kTreePageValueIcon})
    ShowWindow(Child(p, id), SW_HIDE);
  for (int i = 0; i < p.states; ++i) {
    ShowWindow(Child(p, kTreePageStates + i), SW_HIDE);
    ShowWindow(Child(p, kTreePageStateIcons + i), SW_HIDE);
  }
  HWND tree = Child(p, kTreePageTree);
  RECT row{};
  // The message takes the item in the rectangle's first bytes.
  if (p.current >= 0) {
    const HTREEITEM item = p.handles[size_t(p.current)];
    std::memcpy(&row, &item, sizeof item);
  }
  if (p.current < 0 || !SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row))) {
    p.quiet = false;
    return;
  }
  MapWindowPoints(tree, p.page, reinterpret_cast<POINT*>(&row), 2);
  const int h = row.bottom - row.top;
  int x = row.right + 4;
  const OPTITEM& it = Item(p, p.current);
  const bool may_change = (p.ui.Flags & CPSUIF_UPDATE_PERMISSION) && !(it.Flags & OPTIF_DISABLED);
  if (const OPTTYPE* t = it.pOptType) {
    if (IsList(t->Type) && t->pOptParam) {
      HWND list = Child(p, kTreePageList);
      SendMessageW(list, CB_RESETCONTENT, 0, 0);
      int widest = 40;
      for (WORD i = 0; i < t->Count; ++i) {
        const OPTPARAM& v = t->pOptParam[i];
        if (v.Flags & OPTPF_HIDE) continue;
        const std::u16string text = Text(p, v.pData);
        widest = std::max(widest, TextWidth(list, text));
        const LRESULT at = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(list, CB_SETITEMDATA, WPARAM(at), LPARAM(i));
        if (LONG(i) == it.Sel) SendMessageW(list, CB_SETCURSEL, WPARAM(at), 0);
      }
      EnableWindow(list, may_change);
      // The closed box is about a row high; its list drops below.
      SetWindowPos(list, HWND_TOP, x, row.top - 2, widest + 28, h + 4 + 12 * h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
      x += widest + 32;
    } else if (IsNumber(t->Type)) {
      int low, high;
      Range(*t, &low, &high);
      HWND updown = Child(p, kTreePageUpDown);
      SendMessageW(updown, UDM_SETRANGE32, WPARAM(low), LPARAM(high));
      // A number being typed is left alone where the box shows it already.
      HWND edit = Child(p, kTreePageEdit);
      WCHAR shown[16]{};
      GetWindowTextW(edit, shown, 16);
      if (std::u16string(shown) != Number(it.Sel)) {
        SendMessageW(updown, UDM_SETPOS32, 0, it.Sel);
        SetWindowTextW(edit, Number(it.Sel).c_str());
      }
      std::u16string range = t->Count >= 2 && t->pOptParam[1].pData
                                 ? Text(p, t->pOptParam[1].pData)
                                 : u"(" + Number(low) + u" - " + Number(high) + u")";
      if (t->Count >= 1 && t->pOptParam[0].pData) range = Text(p, t->pOptParam[0].pData) + u" " + range;
      SetWindowTextW(Child(p, kTreePageRange), range.c_str());
      x = Place(p, kTreePageEdit, x, row, 48, h + 4);
      x = Place(p, kTreePageUpDown, x - 4, row, 14, h + 4);
      x = Place(p, kTreePageRange, x, row, TextWidth(Child(p, kTreePageRange), range) + 2, h);
      for (int id : {kTreePageEdit, kTreePageUpDown}) EnableWindow(Child(p, id), may_change);
    } else if (t->Type == TVOT_EDITBOX) {
      x = ShowValueIcon(p, t->pOptParam[0], x, row);
      HWND edit = Child(p, kTreePageText);
      SendMessageW(edit, EM_LIMITTEXT, WPARAM(TextLimit(*t)), 0);
      // Text being typed is left alone where the box shows it already.
      const std::u16string text = BufferText(it);
      if (WindowText(edit) != text) SetWindowTextW(edit, text.c_str());
      EnableWindow(edit, may_change);
      x = Place(p, kTreePageText, x, row, 120, h + 4);
      if (t->pOptParam[0].pData) {
        const std::u16string after = Text(p, t->pOptParam[0].pData);
        SetWindowTextW(Child(p, kTreePageRange), after.c_str());
        x = Place(p, kTreePageRange, x, row, TextWidth(Child(p, kTreePageRange), after) + 2, h);
      }
    } else if (t->Type == TVOT_CHKBOX) {
      if (t->Count >= 1) x = ShowValueIcon(p, t->pOptParam[0], x, row);
      HWND check = Child(p, kTreePageCheck);
      SendMessageW(check, BM_SETCHECK, it.Sel ? BST_CHECKED : BST_UNCHECKED, 0);
      EnableWindow(check, may_change);
      x = Place(p, kTreePageCheck, x, row, 16, h);
    } else if (t->Type == TVOT_NSTATES_EX) {
      x = ShowStates(p, it, *t, x, row, may_change);
    } else if (t->Type == TVOT_PUSHBUTTON) {
      HWND push = Child(p, kTreePagePush);
      const std::u16string name = Text(p, it.pName);
      SetWindowTextW(push, name.c_str());
      EnableWindow(push, !(it.Flags & OPTIF_DISABLED));
      // The button takes the row's place of the name.
      x = Place(p, kTreePagePush, row.left, row, TextWidth(push, name) + 16, h + 6);
    }
  }
  if (it.pExtChkBox && !(it.Flags & OPTIF_EXT_HIDE)) {
    const bool enabled = !(it.Flags & OPTIF_EXT_DISABLED) && !(it.Flags & OPTIF_DISABLED);
    if (it.Flags & OPTIF_EXT_IS_EXTPUSH) {
      HWND push = Child(p, kTreePageExtPush);
      std::u16string title = Text(p, it.pExtPush->pTitle);
      if (!(it.pExtPush->Flags & EPF_NO_DOT_DOT_DOT)) title += u"...";
      SetWindowTextW(push, title.c_str());
      EnableWindow(push, enabled);
      Place(p, kTreePageExtPush, x + 4, row, TextWidth(push, title) + 16, h + 6);
    } else {
      HWND check = Child(p, kTreePageExtCheck);
      const std::u16string title = Text(p, it.pExtChkBox->pTitle);
      SetWindowTextW(check, title.c_str());
      SendMessageW(check, BM_SETCHECK, (it.Flags & OPTIF_ECB_CHECKED) ? BST_CHECKED : BST_UNCHECKED, 0);
      EnableWindow(check, enabled && (p.ui.Flags & CPSUIF_UPDATE_PERMISSION));
      Place(p, kTreePageExtCheck, x + 4, row, TextWidth(check, title) + 24, h);
    }
  }
  p.quiet = false;
}

// The tree again from the items: hidden items and everything below them
// are left out, the chosen item stays chosen while it is shown.
void Rebuild(TreePage& p) {
  HWND tree = Child(p, kTreePageTree);
  p.quiet = true;
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  std::fill(p.handles.begin(), p.handles.end(), nullptr);
  p.root = nullptr;
  HTREEITEM top = TVI_ROOT;
  if (p.ui.pOptItemName) {
    std::u16string caption = Text(p, p.ui.pOptItemName);
    TVINSERTSTRUCTW in{};
    in.hParent = TVI_ROOT;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    in.item.pszText = caption.data();
    in.item.lParam = -1;
    in.item.iImage = in.item.iSelectedImage = -1;
    p.root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
    top = p.root;
  }
  struct Open {
    int level;
    int index;
  };
  std::vector<Open> open;  // the chain of shown items above the next one
  int hidden_level = -1;   // items below a hidden one are hidden with it
  for (int i = 0; i < int(p.ui.cOptItem); ++i) {
    const OPTITEM& it = Item(p, i);
    if (hidden_level >= 0 && it.Level > hidden_level) continue;
    hidden_level = -1;
    while (!open.empty() && open.back().level >= it.Level) open.pop_back();
    if (it.Flags & OPTIF_HIDE) {
      hidden_level = it.Level;
      continue;
    }
    Insert(p, i, open.empty() ? top : p.handles[size_t(open.back().index)]);
    open.push_back({it.Level, i});
  }
  // Everything open but what the plug-in asked to be collapsed.
  if (p.root) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(p.root));
  for (int i = 0; i < int(p.ui.cOptItem); ++i)
    if (p.handles[size_t(i)] && !(Item(p, i).Flags & OPTIF_COLLAPSE))
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(p.handles[size_t(i)]));
  if (p.current >= 0 && !p.handles[size_t(p.current)]) p.current = -1;
  HTREEITEM chosen = p.current >= 0 ? p.handles[size_t(p.current)] : p.root;
  if (!chosen)
    for (HTREEITEM h : p.handles)
      if ((chosen = h) != nullptr) break;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(chosen));
  p.current = IndexOf(p, chosen);
  SetItemText(p, p.current);
  p.quiet = false;
  ShowCurrent(p);
}

// What a callback answered: items it marked changed are shown anew.
void Act(TreePage& p, LONG action) {
  if (action != CPSUICB_ACTION_OPTIF_CHANGED && action != CPSUICB_ACTION_REINIT_ITEMS) return;
  bool shown_changed = false, any = false;
  for (int i = 0; i < int(p.ui.cOptItem); ++i) {
    OPTITEM& it = Item(p, i);
    if (!(it.Flags & OPTIF_CHANGED) && action != CPSUICB_ACTION_REINIT_ITEMS) continue;
    it.Flags &= ~OPTIF_CHANGED;
    any = true;
    if (bool(it.Flags & OPTIF_HIDE) == bool(p.handles[size_t(i)])) shown_changed = true;
  }
  if (!any) return;
  if (shown_changed) {
    Rebuild(p);
    return;
  }
  for (int i = 0; i < int(p.ui.cOptItem); ++i) SetItemText(p, i);
  ShowCurrent(p);
}

// The current item has a new value: the sheet is changed and the plug-in
// told, with the value before.
void Changed(TreePage& p, LONG old) {
  OPTITEM& it = Item(p, p.current);
  it.Flags |= OPTIF_CHANGEONCE | OPTIF_CHANGED;
  SendMessageW(GetParent(p.page), PSM_CHANGED, reinterpret_cast<WPARAM>(p.page), 0);
  const LONG action = (it.Flags & OPTIF_CALLBACK) ? Call(p, CPSUICB_REASON_SEL_CHANGED, p.current, old)
                                                  : CPSUICB_ACTION_NONE;
  // The item's own new value is shown whatever the callback answers.
  Act(p, action == CPSUICB_ACTION_REINIT_ITEMS ? action : CPSUICB_ACTION_OPTIF_CHANGED);
}

// The user gave the current item another value.
void Choose(TreePage& p, LONG value) {
  OPTITEM& it = Item(p, p.current);
  if (value == it.Sel) return;
  const LONG old = it.Sel;
  it.Sel = value;
  Changed(p, old);
}

// The user changed an edit box item's text: it goes into the plug-in's
// buffer, cut to its size and terminated.
void ChangeText(TreePage& p) {
  OPTITEM& it = Item(p, p.current);
  std::u16string text = WindowText(Child(p, kTreePageText));
  text.resize(std::min(text.size(), TextLimit(*it.pOptType)));
  if (text == BufferText(it)) return;
  std::copy(text.begin(), text.end(), it.pSel);
  it.pSel[text.size()] = u'\0';
  Changed(p, 0);
}

void OnCommand(TreePage& p, int id, int code) {
  if (p.quiet || p.current < 0) return;
  OPTITEM& it = Item(p, p.current);
  const OPTTYPE* t = it.pOptType;
  if (id >= kTreePageStates && id < kTreePageStates + p.states) {
    const int state = id - kTreePageStates;
    if (code != BN_CLICKED || !t || t->Type != TVOT_NSTATES_EX || state >= t->Count ||
        (t->pOptParam[state].Flags & (OPTPF_DISABLED | OPTPF_HIDE)))
      return;
    Choose(p, state);
    return;
  }
  switch (id) {
    case kTreePageText:
      if (code == EN_CHANGE && t && t->Type == TVOT_EDITBOX) ChangeText(p);
      return;
    case kTreePageCheck:
      if (code == BN_CLICKED && t && t->Type == TVOT_CHKBOX) Choose(p, it.Sel ? 0 : 1);
      return;
    case kTreePageList: {
      if (code != CBN_SELCHANGE || !t) return;
      HWND list = Child(p, kTreePageList);
      const LRESULT row = SendMessageW(list, CB_GETCURSEL, 0, 0);
      if (row < 0) return;
      const auto value = LONG(SendMessageW(list, CB_GETITEMDATA, WPARAM(row), 0));
      if (value < t->Count && (t->pOptParam[value].Flags & OPTPF_DISABLED)) {
        ShowCurrent(p);  // a value that cannot be chosen
        return;
      }
      Choose(p, value);
      return;
    }
    case kTreePageEdit: {
      if (code != EN_CHANGE || !t) return;
      WCHAR buf[16]{};
      GetWindowTextW(Child(p, kTreePageEdit), buf, 16);
      std::string digits;
      for (const WCHAR* c = buf; *c; ++c) digits += char(*c < 128 ? *c : '?');
      long value = 0;
      const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      int low, high;
      Range(*t, &low, &high);
      // Half-typed or out-of-range numbers wait for the rest.
      if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || value < low || value > high) return;
      Choose(p, LONG(value));
      return;
    }
    case kTreePagePush: {
      if (code != BN_CLICKED || !t || !t->pOptParam) return;
      const OPTPARAM& v = t->pOptParam[0];
      if (v.Style == PUSHBUTTON_TYPE_CALLBACK) {
        Act(p, Call(p, CPSUICB_REASON_PUSHBUTTON, p.current, it.Sel, reinterpret_cast<CPSUICALLBACK>(v.pData)));
      } else if (v.Style == PUSHBUTTON_TYPE_DLGPROC && v.pData) {
        CPSUICBPARAM cb = Param(p, CPSUICB_REASON_DLGPROC, p.current, it.Sel);
        const INT_PTR result = DialogBoxParamW(p.ui.hInstCaller, MAKEINTRESOURCEW(WORD(v.lParam)), p.page,
                                               reinterpret_cast<DLGPROC>(v.pData), reinterpret_cast<LPARAM>(&cb));
        it.Sel = LONG(result);
        Act(p, LONG(cb.Result));
      }
      return;
    }
    case kTreePageExtCheck: {
      if (code != BN_CLICKED) return;
      it.Flags ^= OPTIF_ECB_CHECKED;
      it.Flags |= OPTIF_CHANGEONCE | OPTIF_CHANGED;
      SendMessageW(GetParent(p.page), PSM_CHANGED, reinterpret_cast<WPARAM>(p.page), 0);
      const LONG action = (it.Flags & OPTIF_CALLBACK) ? Call(p, CPSUICB_REASON_ECB_CHANGED, p.current, it.Sel)
                                                      : CPSUICB_ACTION_NONE;
      Act(p, action == CPSUICB_ACTION_REINIT_ITEMS ? action : CPSUICB_ACTION_OPTIF_CHANGED);
      return;
    }
    case kTreePageExtPush: {
      if (code != BN_CLICKED || !it.pExtPush || (it.pExtPush->Flags & EPF_PUSH_TYPE_DLGPROC)) return;
      Act(p, Call(p, CPSUICB_REASON_EXTPUSH, p.current, it.Sel,
                  reinterpret_cast<CPSUICALLBACK>(reinterpret_cast<void*>(it.pExtPush->pfnCallBack))));
      return;
    }
    default:
      return;
  }
}

HWND MakeChild(TreePage& p, const char16_t* cls, DWORD style, int id, RECT dlu) {
  MapDialogRect(p.page, &dlu);
  HWND w = CreateWindowExW(0, cls, u"", WS_CHILD | style, dlu.left, dlu.top, dlu.right - dlu.left,
                           dlu.bottom - dlu.top, p.page, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                           p.ui.hInstCaller, nullptr);
  if (w) SendMessageW(w, WM_SETFONT, SendMessageW(p.page, WM_GETFONT, 0, 0), FALSE);
  return w;
}

bool MakeChildren(TreePage& p) {
  const struct {
    const char16_t* cls;
    DWORD style;
    int id;
    RECT dlu;
  } kids[] = {
      {WC_TREEVIEWW,
       WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_CLIPSIBLINGS | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
           TVS_SHOWSELALWAYS,
       kTreePageTree, {7, 7, 245, 211}},
      {u"ComboBox", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kTreePageList, {0, 0, 100, 100}},
      {u"Edit", WS_TABSTOP | WS_BORDER | ES_NUMBER, kTreePageEdit, {0, 0, 30, 12}},
      {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, kTreePageUpDown, {0, 0, 10, 12}},
      {u"Static", SS_LEFT, kTreePageRange, {0, 0, 100, 8}},
      {u"Button", WS_TABSTOP | BS_PUSHBUTTON, kTreePagePush, {0, 0, 100, 14}},
      {u"Button", WS_TABSTOP | BS_AUTOCHECKBOX, kTreePageExtCheck, {0, 0, 100, 10}},
      {u"Button", WS_TABSTOP | BS_PUSHBUTTON, kTreePageExtPush, {0, 0, 100, 14}},
      {u"Edit", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kTreePageText, {0, 0, 80, 12}},
      {u"Button", WS_TABSTOP | BS_CHECKBOX, kTreePageCheck, {0, 0, 10, 10}},
      {u"Static", SS_OWNERDRAW, kTreePageValueIcon, {0, 0, 10, 10}},
  };
  for (const auto& k : kids)
    if (!MakeChild(p, k.cls, k.style, k.id, k.dlu)) return false;
  SendMessageW(Child(p, kTreePageUpDown), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Child(p, kTreePageEdit)), 0);
  // The rows show their values' icons when any value has one.
  for (WORD i = 0; i < p.ui.cOptItem && !p.images; ++i) {
    const OPTTYPE* t = p.ui.pOptItem[i].pOptType;
    if (!t && p.ui.pOptItem[i].Sel > 0) p.images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    for (WORD k = 0; t && t->pOptParam && k < t->Count && !p.images; ++k) {
      const bool has_icon = (IsChoice(t->Type) || k == 0) && t->Type != TVOT_PUSHBUTTON && t->pOptParam[k].IconID;
      if (has_icon) p.images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    }
  }
  if (p.images)
    SendMessageW(Child(p, kTreePageTree), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(p.images));
  // The value controls stand over the tree, which does not paint over them.
  SetWindowPos(Child(p, kTreePageTree), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

LRESULT Answer(HWND page, LRESULT result) {
  SetWindowLongPtrW(page, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CALLBACK PageProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* p = reinterpret_cast<TreePage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lp)->lParam);
    SetWindowLongPtrW(h, DWLP_USER, reinterpret_cast<LONG_PTR>(p));
    p->page = h;
    if (!MakeChildren(*p)) return FALSE;
    // The item the plug-in asked to start on, else the top of the tree.
    for (int i = 0; i < int(p->ui.cOptItem) && p->current < 0; ++i)
      if (Item(*p, i).Flags & OPTIF_INITIAL_TVITEM) p->current = i;
    Rebuild(*p);
    return TRUE;
  }
  TreePage* p = Of(h);
  if (!p) return FALSE;
  switch (msg) {
    case WM_COMMAND:
      OnCommand(*p, LOWORD(wp), HIWORD(wp));
      return TRUE;
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (d->CtlType != ODT_STATIC) return FALSE;
      DrawIcon(*d);
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lp);
      if (n->idFrom == kTreePageTree && n->code == TVN_SELCHANGEDW) {
        if (p->quiet) return TRUE;
        const int previous = p->current;
        p->current = IndexOf(*p, reinterpret_cast<const NMTREEVIEWW*>(lp)->itemNew.hItem);
        SetItemText(*p, previous);
        SetItemText(*p, p->current);
        ShowCurrent(*p);
        if (p->current >= 0 && (Item(*p, p->current).Flags & OPTIF_CALLBACK))
          Act(*p, Call(*p, CPSUICB_REASON_OPTITEM_SETFOCUS, p->current, Item(*p, p->current).Sel));
        return TRUE;
      }
      switch (n->code) {
        case PSN_SETACTIVE:
          Act(*p, Call(*p, CPSUICB_REASON_SETACTIVE, -1, 0));
          return Answer(h, 0);
        case PSN_KILLACTIVE:
          Act(*p, Call(*p, CPSUICB_REASON_KILLACTIVE, -1, 0));
          return Answer(h, FALSE);
        case PSN_APPLY: {
          const LONG action = Call(*p, CPSUICB_REASON_APPLYNOW, -1, -1);
          if (action == CPSUICB_ACTION_NO_APPLY_EXIT) return Answer(h, PSNRET_INVALID_NOCHANGEPAGE);
          Act(*p, action == CPSUICB_ACTION_ITEMS_APPLIED ? CPSUICB_ACTION_OPTIF_CHANGED : action);
          return Answer(h, PSNRET_NOERROR);
        }
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}

UINT CALLBACK PageCallback(HWND, UINT msg, PROPSHEETPAGEW* page) {
  if (msg == PSPCB_RELEASE) delete reinterpret_cast<TreePage*>(page->lParam);
  return 1;
}

// An empty child dialog in the sheet's font; the page makes its own
// windows.
std::vector<BYTE> PageTemplate() {
  std::vector<BYTE> out(sizeof(DLGTEMPLATE));
  DLGTEMPLATE t{};
  t.style = WS_CHILD | DS_SETFONT | DS_3DLOOK | DS_CONTROL;
  t.cx = kPageCx;
  t.cy = kPageCy;
  std::memcpy(out.data(), &t, sizeof t);
  auto word = [&](WORD w) {
    out.push_back(BYTE(w & 0xFF));
    out.push_back(BYTE(w >> 8));
  };
  word(0);  // no menu
  word(0);  // the dialog class
  word(0);  // no title
  word(8);  // point size
  for (char16_t c : std::u16string_view(u"MS Shell Dlg")) word(WORD(c));
  word(0);
  return out;
}

bool Valid(const COMPROPSHEETUI* ui) {
  if (!ui || ui->cbSize < sizeof(COMPROPSHEETUI) || !ui->cOptItem || !ui->pOptItem) return false;
  for (WORD i = 0; i < ui->cOptItem; ++i) {
    const OPTITEM& it = ui->pOptItem[i];
    if (it.cbSize < sizeof(OPTITEM)) return false;
    if ((it.Flags & OPTIF_EXT_IS_EXTPUSH) && it.pExtPush && it.pExtPush->cbSize < sizeof(EXTPUSH)) return false;
    if (!(it.Flags & OPTIF_EXT_IS_EXTPUSH) && it.pExtChkBox && it.pExtChkBox->cbSize < sizeof(EXTCHKBOX))
      return false;
    if (const OPTTYPE* t = it.pOptType) {
      if (t->cbSize < sizeof(OPTTYPE) || (t->Count && !t->pOptParam)) return false;
      for (WORD k = 0; k < t->Count; ++k)
        if (t->pOptParam[k].cbSize < sizeof(OPTPARAM)) return false;
      if (t->Type > TVOT_NSTATES_EX) return false;
      // An edit box writes into the plug-in's buffer: it must be there, its
      // size given.
      if (t->Type == TVOT_EDITBOX && (t->Count < 2 || !it.pSel || t->pOptParam[1].IconID < sizeof(WCHAR)))
        return false;
      if (t->Type == TVOT_NSTATES_EX && t->Count > kTreePageMaxStates) return false;
    }
  }
  return true;
}

}  // namespace

HPROPSHEETPAGE CreateTreePage(const COMPROPSHEETUI* ui) {
  if (!Valid(ui)) return Fail(ERROR_INVALID_PARAMETER, static_cast<HPROPSHEETPAGE>(nullptr));
  // One page, the standard tree view: a plug-in's own templates or the
  // sheet's other standard pages are not shown here.
  const DLGPAGE* dp = ui->pDlgPage;
  if (!dp || IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(dp)) || ui->cDlgPage != 1 || dp->cbSize < sizeof(DLGPAGE) ||
      dp->DlgTemplateID != DP_STD_TREEVIEWPAGE)
    return Fail(ERROR_NOT_SUPPORTED, static_cast<HPROPSHEETPAGE>(nullptr));
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES | ICC_UPDOWN_CLASS};
  if (!InitCommonControlsEx(&icc)) return nullptr;
  auto p = std::make_unique<TreePage>();
  p->ui = *ui;
  p->handles.assign(ui->cOptItem, nullptr);
  p->tab_name = Text(*p, dp->pTabName);
  p->templ = PageTemplate();
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE | PSP_USECALLBACK;
  page.hInstance = ui->hInstCaller;
  page.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(p->templ.data());
  page.pszTitle = p->tab_name.c_str();
  page.pfnDlgProc = PageProc;
  page.lParam = reinterpret_cast<LPARAM>(p.get());
  page.pfnCallback = PageCallback;
  HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page);
  if (handle) p.release();  // the page's release deletes it
  return handle;
}

}  // namespace velwin::coredriver
