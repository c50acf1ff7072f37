// The special-pages list view: its columns, filling and updating its rows
// from list model 0, the selection both ways, and the row tooltip.
#include "sp_list_view.h"

#include "sp_list_model.h"
#include "sp_open_dialog.h"
#include "velwin/message.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// Mirrors list model 0, matching rows to elements by position, so row n shows the nth element.
// Refresh alone writes rows: from the model's changed flag and last action it picks a full refill,
// a rewrite in place or a mere selection sync. User input runs the other way: a click copies the
// row selection into the elements at once, while a key only sets keyboardSelection_ so that the
// next Refresh copies it; both then post a refresh. The first Refresh that has a window also
// subclasses it, which is how tooltip requests reach the view.
constexpr UINT kColumnTitles[] = {54432, 54433, 54434};
constexpr UINT kStateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;

bool IsTabPaper(const std::string& type) {
  return type == "Tab1" || type == "Tab2" || type == "Tab3" || type == "Tab4" || type == "Tab1Exception" ||
         type == "Tab2Exception";
}

int ItemCount(HWND list) { return int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

}  // namespace

CListView_SP_Summary::CListView_SP_Summary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                           std::string /*page*/)
    : CListView(context, data, dialog, std::move(name)) {
  if (window_) SetupColumns();
}

CListView_SP_Summary::~CListView_SP_Summary() {
  // previous_ is set only once the window is subclassed. Without the restore, a window that
  // outlives this object would still reach it through its user data.
  if (previous_ && window_ && IsWindow(window_))
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  // The model is looked up through data_ and not owned here, so this also empties the list for the
  // other users of model 0.
  if (auto* model = Model()) model->Reset();
}

CSP_ListViewDisplayInfo* CListView_SP_Summary::Model() { return CSP_ListViewDisplayInfo::GetInstance(data_, 0); }

void CListView_SP_Summary::SetupColumns() {
  SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | LVS_REPORT);
  SendMessageW(window_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  for (int column = 0; column < 3; ++column) {
    std::u16string title;
    data_->GetDescriptionResourceString(kColumnTitles[column], &title);
    LVCOLUMNW info{};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    info.fmt = LVCFMT_LEFT;
    info.cx = 90;
    info.pszText = title.data();
    info.iSubItem = column;
    SendMessageW(window_, LVM_INSERTCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&info));
  }
  // Sizing the last column to its header makes it take the width left over by the two 90-pixel
  // columns.
  SendMessageW(window_, LVM_SETCOLUMNWIDTH, 2, LPARAM(LVSCW_AUTOSIZE_USEHEADER));
}

// Column 0 comes with the inserted item itself; the other columns can only be set on a row that
// exists. The selection bit is written both ways, so a row also loses a selection its element no
// longer has.
void CListView_SP_Summary::SetRow(int index, const CSPElement& element, bool insert) {
  if (insert) {
    std::u16string first = element.GetPagesText(data_);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = first.data();
    SendMessageW(window_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  } else {
    SetListItemText(window_, index, 0, element.GetPagesText(data_));
  }
  SetListItemText(window_, index, 1, element.GetKindText(data_));
  SetListItemText(window_, index, 2, element.GetPaperText(data_));
  SetListItemState(window_, index, element.GetState() == kSPSelected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void CListView_SP_Summary::Fill() {
  SendMessageW(window_, LVM_DELETEALLITEMS, 0, 0);
  int index = 0;
  for (const auto& element : Model()->Elements()) SetRow(index++, *element, true);
}

void CListView_SP_Summary::UpdateRows() {
  const auto& elements = Model()->Elements();
  // Rows are matched by position alone, so with differing counts nothing is written.
  if (ItemCount(window_) != int(elements.size())) return;
  int index = 0;
  for (const auto& element : elements) SetRow(index++, *element, false);
}

void CListView_SP_Summary::UpdateTabRows() {
  const auto& elements = Model()->Elements();
  if (ItemCount(window_) != int(elements.size())) return;
  int index = 0;
  for (const auto& element : elements) {
    if (IsTabPaper(element->GetPaperType())) {
      SetListItemText(window_, index, 2, element->GetPaperText(data_));
      SetListItemState(window_, index, element->GetState() == kSPSelected ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    // Other rows are counted too: for papers Plain, Tab1, Plain only row 1 is rewritten.
    ++index;
  }
}

LRESULT CListView_SP_Summary::Refresh(CMsgInfo*) {
  if (!info_ || !window_) return 0;
  const unsigned flags = GetChangeFlags();
  if (flags & kChangeRebound) UpdateTitle();
  const DisplayState state = GetDisplayState();
  SubclassWindow();
  CSP_ListViewDisplayInfo* model = Model();
  if (state == kDisplayDisabled) {
    SendMessageW(window_, LVM_DELETEALLITEMS, 0, 0);
    SetDisplayState(kDisplayDisabled, nullptr);
  } else {
    // The disabled branch empties the view without touching the model, so coming back to normal
    // needs a refill even when the model has not changed.
    if (model->IsChanged() || (previousState_ == kDisplayDisabled && state == kDisplayNormal)) {
      // A move keeps the number of rows, so they are rewritten in place. The changed flag is
      // tested again because the last action may still be a move from earlier when the view was
      // merely emptied, and UpdateRows would then stop at the count check.
      if (model->IsChanged() && model->GetLastAction() == kSPActionMoved)
        UpdateRows();
      else
        Fill();
      model->SetChanged(false);
    } else {
      int index = 0;
      for (const auto& element : model->Elements()) {
        if (index >= ItemCount(window_)) break;
        // After a navigation key the view holds the newer selection and the model takes it over;
        // otherwise the model's selection is written to the rows.
        if (keyboardSelection_) {
          const UINT bits = UINT(SendMessageW(window_, LVM_GETITEMSTATE, WPARAM(index), LVIS_SELECTED));
          element->SetState(bits & LVIS_SELECTED ? kSPSelected : 0);
        } else {
          SetListItemState(window_, index, element->GetState() == kSPSelected ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
        ++index;
      }
      // The key's selection is taken over once; the next sync runs from model to view again.
      keyboardSelection_ = false;
      if (model->RefreshNumberInSequence(data_)) UpdateTabRows();
    }
    if (model->HasElements()) SendMessageW(window_, LVM_SETCOLUMNWIDTH, 2, LPARAM(LVSCW_AUTOSIZE));
    UpdateDisplayState(nullptr);
  }
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  if (ItemCount(window_) == 0) {
    SetWindowLongPtrW(window_, GWL_STYLE, style & ~LONG_PTR(WS_TABSTOP));
  } else {
    SetWindowLongPtrW(window_, GWL_STYLE, style | WS_TABSTOP);
    // With nothing selected the first row gets the focus, giving the arrow keys a starting point.
    // The wide mask clears the row's selected, cut and drop-highlight bits as well.
    if (SendMessageW(window_, LVM_GETSELECTEDCOUNT, 0, 0) == 0) SetListItemState(window_, 0, LVIS_FOCUSED, kStateMask);
  }
  previousState_ = state;
  return 0;
}

void CListView_SP_Summary::PostRefresh(CMsgInfo* record) {
  if (record)
    record->PostRefreshRequest();
  else
    PostMessageW(dialog_, UIM_REFRESH, 0, 0);
}

LRESULT CListView_SP_Summary::OnClick(CMsgInfo* record) {
  CSP_ListViewDisplayInfo* model = Model();
  int index = 0;
  for (const auto& element : model->Elements()) {
    if (index >= ItemCount(window_)) break;
    const UINT bits = UINT(SendMessageW(window_, LVM_GETITEMSTATE, WPARAM(index++), LVIS_SELECTED));
    element->SetState(bits & LVIS_SELECTED ? kSPSelected : 0);
  }
  // This works on the selection just copied, so it has to follow the loop; the posted refresh then
  // brings the rows in line with the model.
  model->LinkCoverSelection();
  PostRefresh(record);
  return 1;
}

LRESULT CListView_SP_Summary::OnListKeyDown(CMsgInfo* record) {
  if (!Model()->HasElements() || !record) return 1;
  const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(record->lParam);
  if (!key || key->hdr.code != LVN_KEYDOWN) return 1;
  switch (key->wVKey) {
    case VK_SPACE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN:
      // The list view sends LVN_KEYDOWN before it acts on the key, so reading the rows here would
      // give the old selection. The flag leaves that to the posted refresh.
      keyboardSelection_ = true;
      PostRefresh(record);
      break;
    default: break;
  }
  return 1;
}

LRESULT CListView_SP_Summary::OnDblClk(CMsgInfo* record) {
  // Passing false records an edit on OK even if the model is unchanged.
  EditSpecialPagesSelection(context_, data_, dialog_, false);
  PostRefresh(record);
  return 1;
}

LRESULT CListView_SP_Summary::ToolTipAt(POINT point, NMTTDISPINFOW* info) {
  LVHITTESTINFO hit{};
  hit.pt = point;
  const int index = int(SendMessageW(window_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (index < 0 || !(hit.flags & LVHT_ONITEM)) {
    if (info) info->lpszText = nullptr;
    return 1;
  }
  tipText_.clear();
  // A row the view still shows after the model dropped it gets no text.
  const auto& elements = Model()->Elements();
  if (index < int(elements.size())) {
    const CSPElement& element = **std::next(elements.begin(), index);
    std::u16string pages;
    data_->GetDescriptionResourceString(kColumnTitles[0], &pages);
    // For an insert after page 7 this gives "Pages 7;  Insert;  " followed by the paper text.
    tipText_ = pages + u" " + element.GetPagesText(data_) + u";  " + element.GetKindText(data_) + u";  " +
               element.GetPaperText(data_);
  }
  // The caller reads the text after this returns, so it lives in a member and stays valid until
  // the next tooltip request.
  if (info) info->lpszText = tipText_.data();
  return 0;
}

LRESULT CListView_SP_Summary::OnGetToolTipText(CMsgInfo* record) {
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT frame{};
  GetWindowRect(window_, &frame);
  // The cursor is in screen coordinates: at (310, 225) over a window whose corner is (300, 200)
  // the point is (10, 25).
  const POINT point{cursor.x - frame.left, cursor.y - frame.top};
  return ToolTipAt(point, record ? reinterpret_cast<NMTTDISPINFOW*>(record->lParam) : nullptr);
}

void CListView_SP_Summary::SubclassWindow() {
  // Refresh calls this every time. A second swap would store SubclassProc as its own predecessor,
  // and forwarding a message would never end.
  if (previous_ || !window_) return;
  // Set before the procedure is swapped, since SubclassProc finds the object through it.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  previous_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CListView_SP_Summary::SubclassProc)));
}

LRESULT CALLBACK CListView_SP_Summary::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CListView_SP_Summary*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->OnSubclassMessage(window, message, wParam, lParam);
}

LRESULT CListView_SP_Summary::OnSubclassMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // A list view's tooltip notifies the list view as its parent, not the dialog, so the request
    // has to be caught here.
    if (header && header->code == TTN_GETDISPINFOW) {
      CMsgInfo record(message, wParam, lParam, dialog_);
      return OnGetToolTipText(&record);
    }
  }
  return CallOriginalWindowProc(window, message, wParam, lParam);
}

LRESULT CListView_SP_Summary::CallOriginalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!previous_) return E_FAIL;
  return CallWindowProcW(previous_, window, message, wParam, lParam);
}

}  // namespace Qvpf
