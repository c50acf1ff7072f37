// What the state dump tells of a control besides its window: the check of
// a check box or radio button, the items and selection of a list, a combo
// box or a tab control, the range and position of a trackbar or up-down,
// how far an edit is scrolled.
#include <algorithm>
#include <string>

#include "commctrl/commctrl_internal.h"
#include "paint/paint_internal.h"
#include "velwin/commctrl.h"
#include "velwin/controls.h"
#include "velwin/utf.h"

namespace velwin::paint {
namespace {

// " items=[a|b|c]" from a count and a text per index.
template <typename Text>
std::string Items(int count, Text text) {
  std::string out = " items=[";
  for (int i = 0; i < count && i < 200; ++i) out += (i ? "|" : "") + ToUtf8(text(i));
  return out + "]";
}

std::u16string ListText(HWND h, UINT length_message, UINT text_message, int i) {
  const LRESULT n = SendMessageW(h, length_message, WPARAM(i), 0);
  if (n <= 0) return {};
  std::u16string text(size_t(n) + 1, u'\0');
  SendMessageW(h, text_message, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(size_t(n));
  return text;
}

std::string Range(LRESULT low, LRESULT high, LRESULT position) {
  return " range=" + std::to_string(low) + ".." + std::to_string(high) + " position=" + std::to_string(position);
}

// A list scrolled or with a bar shown: " top=N vscroll hscroll".
std::string Scrolled(HWND h) {
  const DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  const LRESULT top = SendMessageW(h, LB_GETTOPINDEX, 0, 0);
  std::string out = top > 0 ? " top=" + std::to_string(top) : std::string();
  if (style & WS_VSCROLL) out += " vscroll";
  if (style & WS_HSCROLL) out += " hscroll";
  return out;
}

}  // namespace

std::u16string DumpedText(HWND h) {
  WCHAR name[16] = {}, text[256] = {};
  GetClassNameW(h, name, 16);
  const int n = GetWindowTextW(h, text, 256);
  // A password never reaches a dump or a journal: it is written as shown.
  if (FoldCase(name) == FoldCase(u"Edit"))
    if (const WCHAR mask = WCHAR(SendMessageW(h, EM_GETPASSWORDCHAR, 0, 0))) return std::u16string(size_t(n), mask);
  return std::u16string(text, size_t(n));
}

std::string ControlState(HWND h) {
  WCHAR name[64] = {};
  GetClassNameW(h, name, 64);
  const std::u16string cls = FoldCase(name);
  const DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  if (cls == FoldCase(u"Button")) {
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_RADIOBUTTON:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_AUTORADIOBUTTON: return " checked=" + std::to_string(SendMessageW(h, BM_GETCHECK, 0, 0));
      default: return {};
    }
  }
  if (cls == FoldCase(u"ListBox") || cls == FoldCase(u"ComboLBox"))
    return " selection=" + std::to_string(SendMessageW(h, LB_GETCURSEL, 0, 0)) +
           Items(int(SendMessageW(h, LB_GETCOUNT, 0, 0)),
                 [&](int i) { return ListText(h, LB_GETTEXTLEN, LB_GETTEXT, i); }) +
           Scrolled(h);
  if (cls == FoldCase(u"ComboBox")) {
    std::string out = " selection=" + std::to_string(SendMessageW(h, CB_GETCURSEL, 0, 0)) +
                      Items(int(SendMessageW(h, CB_GETCOUNT, 0, 0)),
                            [&](int i) { return ListText(h, CB_GETLBTEXTLEN, CB_GETLBTEXT, i); });
    // The list it dropped is a window of its own, outside the tree.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0) && GetComboBoxInfo(h, &info) && info.hwndList)
      out += " dropped" + Scrolled(info.hwndList);
    return out;
  }
  if (cls == FoldCase(WC_TABCONTROLW))
    return " selection=" + std::to_string(SendMessageW(h, TCM_GETCURSEL, 0, 0)) +
           Items(int(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0)), [&](int i) {
             WCHAR text[128] = {};
             TCITEMW item{};
             item.mask = TCIF_TEXT;
             item.pszText = text;
             item.cchTextMax = 128;
             SendMessageW(h, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
             return std::u16string(text);
           });
  if (cls == FoldCase(WC_LISTVIEWW)) {
    // Each row's column texts ("a; b; c") and the selected rows' marks.
    int columns = 0;
    for (;; ++columns) {
      LVCOLUMNW column{};
      column.mask = LVCF_WIDTH;
      if (!SendMessageW(h, LVM_GETCOLUMNW, WPARAM(columns), reinterpret_cast<LPARAM>(&column))) break;
    }
    std::string selected;
    const int count = int(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
      if (SendMessageW(h, LVM_GETITEMSTATE, WPARAM(i), LVIS_SELECTED) & LVIS_SELECTED)
        selected += (selected.empty() ? "" : ",") + std::to_string(i);
    return " selected=[" + selected + "]" + Items(count, [&](int i) {
             std::u16string row;
             for (int c = 0; c < std::max(columns, 1); ++c) {
               WCHAR text[256] = {};
               LVITEMW item{};
               item.iSubItem = c;
               item.pszText = text;
               item.cchTextMax = 256;
               SendMessageW(h, LVM_GETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
               row += (c ? u"; " : u"") + std::u16string(text);
             }
             return row;
           });
  }
  if (cls == FoldCase(TRACKBAR_CLASSW))
    return Range(SendMessageW(h, TBM_GETRANGEMIN, 0, 0), SendMessageW(h, TBM_GETRANGEMAX, 0, 0),
                 SendMessageW(h, TBM_GETPOS, 0, 0));
  if (cls == FoldCase(u"Edit")) {
    // A scrolled field: its first character (a multi-line one's first line) in view.
    const LRESULT first = SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0);
    return first > 0 ? " first=" + std::to_string(first) : std::string();
  }
  if (cls == FoldCase(DATETIMEPICK_CLASSW)) return " shows=" + ToUtf8(commctrl::DateTimePickerText(h));
  if (cls == FoldCase(UPDOWN_CLASSW)) {
    int low = 0, high = 0;
    SendMessageW(h, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return Range(low, high, SendMessageW(h, UDM_GETPOS32, 0, 0));
  }
  return {};
}

}  // namespace velwin::paint
