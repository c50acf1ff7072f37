/*
 * Runs the controls of the installable-options dialog. The list keeps in rows_ what it last
 * displayed; ApplyChangeFlags compares that with a fresh CollectRows and rebuilds the box when
 * they differ, while drawing and stepping look rows up in rows_ by list index. A step writes the
 * option through a temporary display info and leaves rows_ alone, so the next ApplyChangeFlags
 * finds the difference. The helper ForgetNetworkAddress links the controls: the list, the settings
 * combo box and the Defaults button all clear the same option.
 */
#include "option_list.h"

#include "constraint/message/message.h"
#include "constraint/rule/cst_info.h"
#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "owner_draw.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/paint.h"
#include "velwin/scroll.h"
#include "velwin/spooler.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// The device query's address no longer describes options set by hand.
void ForgetNetworkAddress(IDataMgr* data) { data->SetOption("NetworkAddress", ""); }

// Gives null when the layout item has no such resource, its id is 0, or the dialog has no such
// control; callers must check.
HWND LayoutWindow(IDataMgr* data, HWND dialog, const std::string& name, const char* attribute) {
  std::u16string module;
  UINT id = 0;
  if (!data->GetResource(name, attribute, &module, &id) || id == 0) return nullptr;
  return GetDlgItem(dialog, int(id));
}

}  // namespace

OptionRows CListBox_OptionList::CollectRows() {
  OptionRows rows;
  if (!info_) return rows;
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    // Hidden options are skipped, so a row number is not an option index: with options 0, 1 and 2
    // and option 1 hidden, row 1 is option 2.
    if (info_->GetOptionState(i) == kDisplayHidden) continue;
    const std::string feature = info_->GetOptionKeyword(i);
    std::string option;
    // An unreadable option still gets a row, with an empty value.
    if (FAILED(data_->GetOption(feature, &option))) option.clear();
    rows.emplace_back(feature, option);
  }
  return rows;
}

std::u16string CListBox_OptionList::LeftText(const std::string& feature) {
  std::u16string name;
  // The row's feature is itself an option of the list's own feature, so its name is looked up as
  // an option name there. RightText looks up the current option under the row's feature instead.
  if (!data_->GetOptionDisplayName(GetFeatureName(), feature, &name)) name.clear();
  return RemoveMnemonics(name);
}

std::u16string CListBox_OptionList::RightText(const std::string& feature, const std::string& option) {
  std::u16string name;
  if (!data_->GetOptionDisplayName(feature, option, &name)) name.clear();
  return name;
}

void CListBox_OptionList::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  if (flags & kChangeRebound) UpdateTitle();
  // A row changed elsewhere (another control or dialog) is shown again
  // without any change bit.
  const OptionRows rows = CollectRows();
  // The size test catches rows that have gone; the loop, which runs over the new rows only,
  // catches new and altered ones and stops at the first difference.
  if (rows.size() != rows_.size()) changed_ = true;
  for (size_t k = 0; k < rows.size() && !changed_; ++k) {
    const auto found = rows_.find(unsigned(k));
    if (found == rows_.end() || found->second != rows[k]) changed_ = true;
  }
  if ((flags & (kChangeRebound | kChangeOptionStates)) || changed_) {
    // The box and rows_ are emptied and refilled together, because each list index must remain the
    // key of its row in rows_.
    SendMessageW(window_, LB_RESETCONTENT, 0, 0);
    rows_.clear();
    for (size_t k = 0; k < rows.size(); ++k) {
      const std::u16string text =
          DecorateTitleText(LeftText(rows[k].first)) + u" " + RightText(rows[k].first, rows[k].second);
      SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      rows_[unsigned(k)] = rows[k];
    }
    // Item heights are set again only for the fixed owner-draw style, and only after the items
    // have been rebuilt.
    if (window_ && (GetWindowLongW(window_, GWL_STYLE) & LBS_OWNERDRAWFIXED)) {
      HDC dc = GetDC(window_);
      ApplyItemHeights(dc);
      ReleaseDC(window_, dc);
    }
  }
  // changed_ has to be read here before it is reset, or a row changed elsewhere would not update
  // the value.
  if (flags || indexChanged || changed_) UpdateValue();
  changed_ = false;
  InvalidateRect(window_, nullptr, TRUE);
  if (flags || indexChanged) UpdateScrollBar();
}

void CListBox_OptionList::UpdateScrollBar() {
  const LONG count = LONG(GetListBoxInfo(window_));
  if (count <= 0) return;
  // The height is measured once and then kept for the control's life.
  if (itemHeight_ == 0) {
    HDC dc = GetDC(window_);
    itemHeight_ = RowHeightFromFont(dc, 3);
    ReleaseDC(window_, dc);
  }
  // A font of three pixels or less gives no row height to divide by.
  if (itemHeight_ <= 0) return;
  RECT client{};
  GetClientRect(window_, &client);
  // Integer division counts whole rows only: a client height of 100 with rows of 16 holds 6, so 7
  // items need the bar and 6 do not.
  const bool needed = (client.bottom - client.top) / itemHeight_ < count;
  if (ShowScrollBar(window_, SB_VERT, needed)) InvalidateRect(window_, nullptr, TRUE);
}

void CListBox_OptionList::UpdateDisplayState(HWND) {
  // The display info's own state: the list stays open to a reader without
  // permission, who only cannot step it.
  const DisplayState state = info_ ? info_->GetDisplayState() : kDisplayHidden;
  const bool available = IsFeatureAvailable();
  const bool shown = available && state != kDisplayHidden;
  const bool enabled = available && state != kDisplayHidden && state != kDisplayDisabled;
  // The list and its title are shown and enabled alike; either window may be missing.
  for (HWND w : {LayoutWindow(data_, dialog_, name_, "Resource"), LayoutWindow(data_, dialog_, name_, "Title")}) {
    if (!w) continue;
    ShowWindow(w, shown ? SW_SHOW : SW_HIDE);
    EnableWindow(w, enabled);
  }
}

LRESULT CListBox_OptionList::OnCommand(CMsgInfo* record) {
  if (record && record->message == WM_COMMAND && HIWORD(record->wParam) == LBN_DBLCLK) return StepOption(record);
  return CListBox::OnCommand(record);
}

LRESULT CListBox_OptionList::StepOption(CMsgInfo* record) {
  // Without permission nothing is stepped, yet the answer is 1, the same as after a successful
  // step; 0 means that there was nothing to step or the step failed.
  if (!context_ || !context_->Permission()) return 1;
  const LRESULT selected = SendMessageW(window_, LB_GETCURSEL, 0, 0);
  const auto row = rows_.find(unsigned(selected));
  // With no selection LB_GETCURSEL returns LB_ERR, which is -1, so the sign is tested as well as
  // the lookup.
  if (selected < 0 || row == rows_.end()) return 0;
  const std::string feature = row->second.first;
  // A display info is made just for this step, because the row's feature differs from the list's
  // own. It must be updated before its state and next option are read.
  std::unique_ptr<CDspInfo> stepped = CreateDspInfo(data_, feature, nullptr);
  if (!stepped) return 0;
  stepped->Update(feature);
  stepped->UpdateCurrentIndex();
  if (stepped->GetDisplayState() != 0) return 0;
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  const unsigned next = stepped->GetNextSelectableIndex();
  // The option index is turned into a list position first, as SelectByListIndex takes the latter.
  // A refused selection ends here, before the address is forgotten.
  if (!stepped->SelectByListIndex(&creator, stepped->CountListedOptions(next))) return 0;
  if (record) record->PostRefreshRequest();
  InvalidateRect(window_, nullptr, TRUE);
  ForgetNetworkAddress(data_);
  return 1;
}

void CListBox_OptionList::DrawItemText(DRAWITEMSTRUCT* item) {
  const auto row = rows_.find(item->itemID);
  if (row == rows_.end()) return;
  SetBkMode(item->hDC, TRANSPARENT);
  const std::u16string left = LeftText(row->second.first);
  const std::u16string right = RightText(row->second.first, row->second.second);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  RECT r = item->rcItem;
  // The row is split in the middle: with a right edge of 201, half is 100, the name gets 1 to 100
  // and the option 101 to 201. Text too long for its half ends in an ellipsis.
  const LONG half = item->rcItem.right / 2;
  r.left = 1;
  r.right = half;
  DrawTextW(item->hDC, left.c_str(), int(left.size()), &r, format);
  r.left = half + 1;
  r.right = item->rcItem.right;
  DrawTextW(item->hDC, right.c_str(), int(right.size()), &r, format);
}

LRESULT CStaticText_ProductName::Refresh(CMsgInfo*) {
  // The printer is asked for its name only when something changed; the display state is refreshed
  // every time.
  if (GetChangeFlags() != 0 && context_) {
    PrinterInfoHolder info{nullptr, context_->Printer(), 2};
    if (LoadPrinterInfo(info)) {
      const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.buffer.get());
      // pDriverName points into the loaded buffer, so the text is set before the buffer is freed.
      SetWindowTextW(window_, p2->pDriverName ? p2->pDriverName : u"");
      FreePrinterInfo(info);
    }
  }
  RefreshDisplayState();
  return 0;
}

LRESULT CComboBox_SettingsToChange::OnCommand(CMsgInfo* record) {
  // Only a new selection forgets the address; opening or closing the drop-down does not.
  if (record && record->message == WM_COMMAND && HIWORD(record->wParam) == CBN_SELCHANGE)
    ForgetNetworkAddress(data_);
  return CComboBox::OnCommand(record);
}

void CComboBox_SettingsToChange::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  CComboBox::ApplyChangeFlags(flags, indexChanged);
  UpdateTitle();
}

int CButton_DefaultOptions::RestoreDefault() {
  ForgetNetworkAddress(data_);
  const int answer = CButton::RestoreDefault();
  // These two features are set from the first value of their DefaultOption attribute, after the
  // general restore and before the rules run, so the rules see the final values. A feature without
  // the attribute is left as it is.
  for (const char* feature : {"NormalPaperCreepSize", "ThickPaperCreepSize"}) {
    std::vector<std::string> value;
    if (data_->GetFeatureAttribute(feature, "DefaultOption", &value) == S_OK && !value.empty())
      data_->SetOption(feature, value.front());
  }
  // The pre-configuration rules of an opened sheet apply to the defaults.
  CFinalSolutionsInfo final;
  data_->ChangeOptionWithLockRules(0, 0, "AllProp", "OPEN", &final);
  // The rules only collect their solutions in final; they take effect through these calls.
  for (const auto& record : final.GetSolutions()) data_->SetOption(record->feature, record->option);
  return answer;
}

}  // namespace Qvpf
