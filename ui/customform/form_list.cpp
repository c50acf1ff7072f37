/*
 * Keeps a report list in step with the forms database and turns its selection into the custom form
 * options. Activation sets up the columns once and ends in a refresh; a refresh reads the forms
 * and rebuilds the rows only when they differ from the kept copy. Row i stands for forms_[i], a
 * pairing that the rebuild makes and the selection handler relies on. Selection changes write the
 * options and then request a refresh of the dialog.
 */
#include "form_list.h"

#include "description/forms/form.h"
#include "form_state.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "velwin/commctrl.h"
#include "velwin/controls.h"
#include "velwin/resource.h"

namespace Qvpf {
namespace {

constexpr WORD kSharedIcon = 20503;
constexpr int kIconSide = 13;

}  // namespace

// The last "(" is used because a name may hold parentheses itself: "A (b) (4 x 5 in)" gives "4 x 5
// in". The final character is dropped whatever it is. A text that ends in "(" comes back whole,
// since the length would otherwise wrap below zero.
std::u16string FormSizeColumnText(const std::u16string& label) {
  const size_t open = label.rfind(u'(');
  if (open == std::u16string::npos || label.size() < open + 2) return label;
  return label.substr(open + 1, label.size() - open - 2);
}

// The page name is accepted but not used; the constructor keeps the same parameters as the
// dialog's other controls.
CListView_FormList::CListView_FormList(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                                       const std::string&)
    : CListView(context, data, dialog, name), formsDb_(FormsOf(data)) {}

CListView_FormList::~CListView_FormList() {
  if (images_) ImageList_Destroy(images_);
}

// The list shows no tool tip of its own.
bool CListView_FormList::Initialize(CToolTip*) { return CCtrlBase::Initialize(nullptr); }

LRESULT CListView_FormList::OnActivate(CMsgInfo* record) {
  if (!window_) return 0;
  // Columns are shown only in report view, so the style is set before they are added.
  SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | LVS_REPORT);
  SendMessageW(window_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0x21, 0x21);
  const std::u16string titles[] = {u"", FormString(data_, 20487), FormString(data_, 20488)};
  for (int column = 0; column < 3; ++column) {
    // pszText wants writable storage and the titles are const, hence the copy for each column.
    std::u16string title = titles[column];
    LVCOLUMNW info{};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    info.fmt = LVCFMT_LEFT;
    info.pszText = title.data();
    info.iSubItem = column;
    SendMessageW(window_, LVM_INSERTCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&info));
  }
  SizeColumns();
  return Refresh(record);
}

void CListView_FormList::SizeColumns() {
  RECT client{};
  GetClientRect(window_, &client);
  // One tenth for the icon, half for the name and four tenths for the size: 300 pixels give 30,
  // 150 and 120. Integer division may leave a few pixels over at the right.
  const LONG w = client.right - client.left;
  SendMessageW(window_, LVM_SETCOLUMNWIDTH, 0, LPARAM(w / 10));
  SendMessageW(window_, LVM_SETCOLUMNWIDTH, 1, LPARAM(w * 5 / 10));
  SendMessageW(window_, LVM_SETCOLUMNWIDTH, 2, LPARAM(w * 4 / 10));
}

LRESULT CListView_FormList::Refresh(CMsgInfo*) {
  if (!window_ || !formsDb_) return 0;
  std::vector<FormEntry> list;
  if (!formsDb_->GetForms(&list, 3, false)) return 0;
  // An unchanged list is left alone, which keeps the user's selection and scroll position. The
  // copy is replaced before the rebuild, because the rows and any selection made there are looked
  // up in it.
  if (list != forms_) {
    forms_ = std::move(list);
    Rebuild();
  }
  ApplyTabStop();
  if (info_) {
    GetChangeFlags();
    RefreshDisplayState();
  }
  return 0;
}

void CListView_FormList::Rebuild() {
  SendMessageW(window_, LVM_DELETEALLITEMS, 0, 0);
  if (!forms_.empty()) {
    // Made at the first non-empty rebuild and kept for later ones. Without the icon's module or
    // the icon itself the list stays empty, and shared forms then show no mark.
    if (!images_) {
      images_ = ImageList_Create(kIconSide, kIconSide, ILC_COLOR32 | ILC_MASK, 1, 0);
      std::u16string layout;
      data_->GetDefaultResourceDlls("Layout", &layout);
      HMODULE module = data_->FindModule(layout, kSharedIcon, MAKEINTRESOURCEW(14), 0);
      if (auto icon = static_cast<HICON>(
              module ? LoadImageW(module, MAKEINTRESOURCEW(kSharedIcon), IMAGE_ICON, kIconSide, kIconSide, 0) : nullptr)) {
        ImageList_AddIcon(images_, icon);
        // The image list holds its own copy of the picture, so the icon can go at once.
        DestroyIcon(icon);
      }
      SendMessageW(window_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    }
    for (size_t i = 0; i < forms_.size(); ++i) {
      const FormEntry& form = forms_[i];
      std::u16string empty;
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = int(i);
      item.pszText = empty.data();
      // Image 1 does not exist: a per-user form shows none.
      item.iImage = form.kind == kFormCommon ? 0 : 1;
      SendMessageW(window_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      SetListItemText(window_, int(i), 1, form.name);
      SetListItemText(window_, int(i), 2, FormSizeColumnText(form.label));
    }
    // Sized again after filling, since the new rows may have brought in a vertical scroll bar that
    // narrows the client area.
    SizeColumns();
  }
  std::string selected;
  // Deleting the rows lost the selection; it is restored by keyword, because a form's row may have
  // moved. A keyword that is no longer in the list selects nothing.
  if (FAILED(data_->GetOption("CustomFormListView", &selected)) || selected == "None") return;
  for (size_t i = 0; i < forms_.size(); ++i)
    if (forms_[i].keyword == selected) {
      SetFocus(window_);
      SetListItemState(window_, int(i), LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
      break;
    }
}

// An empty list is skipped by the Tab key. A filled one without a selection gets the focus mark on
// its first row, so the arrow keys have a place to start while the state of a new form stays as it
// is.
void CListView_FormList::ApplyTabStop() {
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  if (SendMessageW(window_, LVM_GETITEMCOUNT, 0, 0) == 0) {
    SetWindowLongPtrW(window_, GWL_STYLE, style & ~LONG_PTR(WS_TABSTOP));
    return;
  }
  SetWindowLongPtrW(window_, GWL_STYLE, style | WS_TABSTOP);
  if (SelectedIndex() < 0) SetListItemState(window_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
}

int CListView_FormList::SelectedIndex() {
  return int(SendMessageW(window_, LVM_GETNEXTITEM, WPARAM(-1), LPARAM(LVNI_SELECTED)));
}

LRESULT CListView_FormList::OnItemChanged(CMsgInfo* record) {
  // A change of the focus alone (the tab-stop rule moves it) selects
  // nothing: it must not reset a new form's size.
  const auto* change = record ? reinterpret_cast<const NMLISTVIEW*>(record->lParam) : nullptr;
  // Going from no state to LVIS_FOCUSED differs only in the focus bit and stops here; going to
  // LVIS_FOCUSED | LVIS_SELECTED passes.
  if (change && (change->uChanged & LVIF_STATE) && !((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
    return 1;
  data_->SetOption("CustomFormListView", "None");
  SetFocus(window_);
  // The list is asked for its present selection instead of using the row in the notification,
  // which may be the one just deselected.
  const int selected = SelectedIndex();
  if (selected < 0 || size_t(selected) >= forms_.size())
    ResetCustomFormStateForNewForm(data_);
  else
    SetCustomFormStateFromForm(data_, forms_[size_t(selected)]);
  if (record) record->PostRefreshRequest();
  return 1;
}

}  // namespace Qvpf
