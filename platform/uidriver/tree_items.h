#pragma once
// A tree view's items as the UI driver walks them: the next item in a
// direction and an item's text.
#include <string>

#include "velwin/commctrl.h"

namespace velwin::testing::tree_items {

inline HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

inline std::u16string Text(HWND tree, HTREEITEM h) {
  WCHAR text[256]{};
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_HANDLE;
  item.hItem = h;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return std::u16string(text);
}

}  // namespace velwin::testing::tree_items
