// The option list box: fill, selection, commit and owner-drawn rows.
#include "list_box.h"

#include "constraint/message/message.h"
#include "owner_draw.h"
#include "velwin/icon.h"
#include "velwin/image.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"

namespace Qvpf {

// Reacts only to a selection change made by the user. LB_SETCURSEL sends no LBN_SELCHANGE, so
// UpdateValue does not lead back into a commit.
LRESULT CListBox::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND || HIWORD(record->wParam) != LBN_SELCHANGE) return 0;
  return CommitSelection(record);
}

// Refilling the list clears its selection, so any flag, like a changed index, ends in UpdateValue
// to select the current option again.
void CListBox::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  if (flags & kChangeRebound) UpdateTitle();
  if (flags & (kChangeRebound | kChangeOptionStates)) {
    SendMessageW(window_, LB_RESETCONTENT, 0, 0);
    for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
      // Skipping hidden options makes list positions differ from option indexes; code that starts
      // from a row must convert with ListIndexToOptionIndex.
      if (info_->GetOptionState(i) == kDisplayHidden) continue;
      const std::u16string text = DecorateTitleText(info_->GetOptionDisplayName(i));
      SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (window_ && (GetWindowLongW(window_, GWL_STYLE) & LBS_OWNERDRAWFIXED)) {
      HDC dc = GetDC(window_);
      ApplyItemHeights(dc);
      ReleaseDC(window_, dc);
    }
  }
  if (flags || indexChanged) UpdateValue();
}

void CListBox::UpdateValue() {
  // The list box wants a position among the listed rows, so the current option index is converted
  // first.
  if (info_) SendMessageW(window_, LB_SETCURSEL, info_->CountListedOptions(info_->GetCurrentIndex()), 0);
  RefreshDisplayState();
}

void CListBox::ApplyItemHeights(HDC dc) {
  const int height = RowHeightFromFont(dc, 3);
  SendMessageW(window_, LB_SETITEMHEIGHT, WPARAM(-1), height);
  SendMessageW(window_, LB_SETITEMHEIGHT, 0, height);
}

LRESULT CListBox::CommitSelection(CMsgInfo* record) {
  // LB_GETCURSEL returns LB_ERR, which is -1, when nothing is selected. The refresh is still
  // posted then, and the result is still 1.
  const LRESULT sel = SendMessageW(window_, LB_GETCURSEL, 0, 0);
  // Without a selection there is no choice to write.
  if (sel >= 0 && info_) {
    std::u16string strings;
    data_->GetDefaultResourceDlls("String", &strings);
    CCstMessageCreator creator(data_, strings, dialog_);
    info_->SelectByListIndex(&creator, unsigned(sel));
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

void CListBox::OnCtlColor(DRAWITEMSTRUCT* item, COLORREF* previous) { SetRowTextColor(item, previous); }

void CListBox::DrawItemBackground(DRAWITEMSTRUCT* item, COLORREF* previous) { FillRowBackground(item, previous); }

void CListBox::DrawStateIcon(DRAWITEMSTRUCT* item) {
  if (!info_ || info_->GetOptionCount() == 0) return;
  const DisplayState state = info_->GetOptionState(info_->ListIndexToOptionIndex(item->itemID));
  // Points at the member that caches the icon, so the load below fills it once for all later rows.
  // States other than 4, 5 and 6 draw nothing.
  HICON* icon = state == 4 || state == 6 ? &warningIcon_ : state == 5 ? &informationIcon_ : nullptr;
  if (!icon) return;
  const int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
  // LR_SHARED leaves the icon owned by the system, so it must not be destroyed.
  if (!*icon)
    *icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(icon == &warningIcon_ ? 32515 : 32516), IMAGE_ICON,
                                          width, height, LR_SHARED));
  if (*icon) DrawIconEx(item->hDC, item->rcItem.left + 1, item->rcItem.top, *icon, width, height, 0, nullptr, DI_NORMAL);
}

void CListBox::DrawItemText(DRAWITEMSTRUCT* item) {
  if (!info_) return;
  SetBkMode(item->hDC, TRANSPARENT);
  const std::u16string text = info_->GetOptionDisplayName(info_->ListIndexToOptionIndex(item->itemID));
  RECT r = item->rcItem;
  // Applies to rows with and without an icon, so their texts line up: with 16 pixel icons the text
  // starts at 17.
  r.left = GetSystemMetrics(SM_CXSMICON) + 1;
  DrawTextW(item->hDC, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER);
}

LRESULT CListBox::OnDrawItem(const void* record) {
  if (!record || !info_) return 0;
  DRAWITEMSTRUCT item = *static_cast<const DRAWITEMSTRUCT*>(record);
  // A change of focus alone needs no drawing, and an item id of -1 means that the list has no row
  // to draw.
  if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) || int(item.itemID) < 0) return 0;
  COLORREF text = 0, background = 0;
  // The background must be filled before the icon and text, or it would cover them. The two saved
  // colours go back into the device context at the end, since the caller goes on using it.
  OnCtlColor(&item, &text);
  DrawItemBackground(&item, &background);
  DrawStateIcon(&item);
  DrawItemText(&item);
  SetTextColor(item.hDC, text);
  SetBkColor(item.hDC, background);
  return 1;
}

}  // namespace Qvpf
