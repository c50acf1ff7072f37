// The list view base's change flags and the report lists' item calls.
#include "list_view.h"

#include "velwin/commctrl.h"

namespace Qvpf {

// Reports as bits what a refresh finds changed, 0 while info_ is null, and wraps two list-view
// messages that set an item's state or column text.
unsigned CListView::GetChangeFlags() {
  if (!info_) return 0;
  unsigned flags = 0;
  if (RebindFeature()) flags |= kChangeRebound;
  if (info_->UpdateDisplayState()) flags |= kChangeDisplayState;
  return flags;
}

void SetListItemState(HWND list, int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

void SetListItemText(HWND list, int index, int column, std::u16string text) {
  LVITEMW item{};
  item.iSubItem = column;
  // SendMessageW returns only after the message is handled, so the by-value copy outlives this
  // pointer.
  item.pszText = text.data();
  SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace Qvpf
