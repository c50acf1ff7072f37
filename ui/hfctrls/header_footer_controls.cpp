/*
 * Drives four controls over the header and footer settings, which they read and write through the
 * data manager. The list box builds a row per item from settings named after the item, and a
 * double click moves that item's switch to another option. The font box fills its option list from
 * the substitution table and stores a font by name instead of by keyword. The size box accepts
 * only a whole number within the bounds that UpdateTitle reads, whether it is committed on losing
 * focus or through Validate. The colour box draws a swatch looked up by the option's keyword.
 */
#include "header_footer_controls.h"

#include <algorithm>
#include <memory>

#include "constraint/message/message.h"
#include "constraint/message/numbered_more.h"
#include "description/text/string_convert.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "velwin/window_pos.h"
#include "watermark/font_substitute.h"

namespace Qvpf {
namespace {

constexpr UINT kDefaultFontText = 20540;

struct PositionText {
  const char* keyword;
  UINT id;
};
constexpr PositionText kPositionTexts[] = {{"LeftTop", 20521},    {"Top", 20522},    {"RightTop", 20523},
                                           {"LeftBottom", 20524}, {"Bottom", 20525}, {"RightBottom", 20526}};

struct Swatch {
  const char* keyword;
  COLORREF color;
};
constexpr Swatch kSwatches[] = {{"Black", RGB(0, 0, 0)},      {"Red", RGB(255, 51, 0)},    {"Orange", RGB(255, 153, 51)},
                                {"Yellow", RGB(255, 204, 0)}, {"Green", RGB(99, 137, 101)}, {"Blue", RGB(51, 102, 204)},
                                {"Purple", RGB(141, 81, 147)}};

// An item "X" has its switch in "HFXToPrint" and its place in "HFXPosition", so item keywords must
// match these setting names.
std::string SwitchFeature(const std::string& item) { return "HF" + item + "ToPrint"; }
std::string PositionFeature(const std::string& item) { return "HF" + item + "Position"; }

std::u16string StringModule(IDataMgr* data) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  return strings;
}

}  // namespace

UINT HFPositionTextId(const std::string& keyword) {
  for (const PositionText& entry : kPositionTexts)
    if (keyword == entry.keyword) return entry.id;
  return 0;
}

// Splits a row at one half and two thirds of its right edge, the next column starting one pixel
// after the last one ends. With right = 300 the columns are 1 to 150, 151 to 200 and 201 to 300.
HFColumns HFItemColumns(LONG right) {
  return HFColumns{{1, right / 2 + 1, 2 * right / 3 + 1}, {right / 2, 2 * right / 3, right}};
}

COLORREF HFSwatchColor(const std::string& keyword) {
  for (const Swatch& swatch : kSwatches)
    if (keyword == swatch.keyword) return swatch.color;
  return RGB(0, 0, 0);
}

// ---- the items' list ----

std::u16string CListBox_HFPrintedItems::GetPositionText(const std::string& keyword) {
  const UINT id = HFPositionTextId(keyword);
  std::u16string text;
  if (id == 0 || !data_->GetDescriptionResourceString(id, &text)) return {};
  return DecorateTitleText(text);
}

HFItemRow CListBox_HFPrintedItems::BuildRow(unsigned index) {
  HFItemRow row;
  // An index out of range gives a row of empty texts, so DrawItemText can pass on the result of
  // ListIndexToOptionIndex unchecked.
  if (!info_ || index >= info_->GetOptionCount()) return row;
  const std::string item = info_->GetOptionKeyword(index);
  if (!data_->GetOptionDisplayName(GetFeatureName(), item, &row.name)) row.name.clear();
  std::string print;
  // A switch that cannot be read names nothing; its place is still shown.
  if (FAILED(data_->GetOption(SwitchFeature(item), &print))) print.clear();
  if (!print.empty() && !data_->GetOptionDisplayName(SwitchFeature(item), print, &row.print)) row.print.clear();
  if (print != "Off") {
    std::string position;
    if (SUCCEEDED(data_->GetOption(PositionFeature(item), &position))) row.position = GetPositionText(position);
  }
  return row;
}

void CListBox_HFPrintedItems::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  if (flags & kChangeRebound) UpdateTitle();
  // built_ holds what the rows should say now, shown_ what the list was last filled with. Only
  // positions present in both are compared; a longer or shorter list is refilled through the
  // change bits.
  built_.clear();
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i)
    if (info_->GetOptionState(i) != kDisplayHidden) built_.emplace_back(i, BuildRow(i));
  // A switch or place changed elsewhere shows again without a change bit.
  for (size_t k = 0; k < built_.size() && k < shown_.size() && !rowsChanged_; ++k)
    if (built_[k].second != shown_[k].second) rowsChanged_ = true;
  if ((flags & (kChangeRebound | kChangeOptionStates)) || rowsChanged_) {
    SendMessageW(window_, LB_RESETCONTENT, 0, 0);
    shown_.clear();
    for (const auto& [index, row] : built_) {
      const std::u16string text =
          DecorateTitleText(info_->GetOptionDisplayName(index)) + u" " + row.print + u" " + row.position;
      SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      shown_.emplace_back(index, row);
    }
    if (window_ && (GetWindowLongW(window_, GWL_STYLE) & LBS_OWNERDRAWFIXED)) {
      HDC dc = GetDC(nullptr);
      ApplyItemHeights(dc);
      ReleaseDC(nullptr, dc);
    }
  }
  // LB_RESETCONTENT also drops the selection, so the value is set again even when only a row's
  // text changed.
  if (flags || indexChanged || rowsChanged_) UpdateValue();
  rowsChanged_ = false;
}

LRESULT CListBox_HFPrintedItems::Refresh(CMsgInfo* record) {
  const LRESULT answer = CListBox::Refresh(record);
  if (window_) {
    // DrawItemText reads the settings at paint time, so a full repaint shows a switch or place
    // changed by another control.
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
  }
  return answer;
}

void CListBox_HFPrintedItems::DrawItemText(DRAWITEMSTRUCT* item) {
  if (!info_) return;
  const HFItemRow row = BuildRow(info_->ListIndexToOptionIndex(item->itemID));
  SetBkMode(item->hDC, TRANSPARENT);
  const HFColumns columns = HFItemColumns(item->rcItem.right);
  const std::u16string* texts[] = {&row.name, &row.print, &row.position};
  for (int c = 0; c < 3; ++c) {
    RECT r{columns.left[c], item->rcItem.top, columns.right[c], item->rcItem.bottom};
    DrawTextW(item->hDC, texts[c]->c_str(), int(texts[c]->size()), &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
}

LRESULT CListBox_HFPrintedItems::OnCommand(CMsgInfo* record) {
  if (record && record->message == WM_COMMAND && HIWORD(record->wParam) == LBN_DBLCLK) return ToggleItem(record) ? 1 : 0;
  return CListBox::OnCommand(record);
}

// Moves the selected item's switch on through a CDspInfo made for this call only. False means that
// nothing was selected anew: no permission, no selected row, a switch that is disabled or has no
// options, or a choice that SelectByListIndex turned down.
bool CListBox_HFPrintedItems::ToggleItem(CMsgInfo* record) {
  if (!context_ || !context_->Permission() || !info_) return false;
  const LRESULT selected = SendMessageW(window_, LB_GETCURSEL, 0, 0);
  if (selected < 0) return false;
  const unsigned index = info_->ListIndexToOptionIndex(unsigned(selected));
  if (index >= info_->GetOptionCount()) return false;
  const std::string feature = SwitchFeature(info_->GetOptionKeyword(index));
  std::unique_ptr<CDspInfo> toggled = CreateDspInfo(data_, feature, nullptr);
  if (!toggled) return false;
  toggled->Update(feature);
  toggled->UpdateCurrentIndex();
  if (toggled->GetDisplayState() == kDisplayDisabled || toggled->GetOptionCount() == 0) return false;
  CCstMessageCreator creator(data_, StringModule(data_), dialog_);
  const unsigned next = toggled->GetNextSelectableIndex();
  // SelectByListIndex takes a list row, while next is an option index; the two can differ once an
  // option is hidden.
  if (!toggled->SelectByListIndex(&creator, toggled->CountListedOptions(next))) return false;
  if (record) record->PostRefreshRequest();
  InvalidateRect(window_, nullptr, TRUE);
  return true;
}

// ---- the font list ----

bool CDspInfo_HFFont::SetFeature(const std::string& feature) {
  // The base class binds the feature first, because filling the list reads its setting. Clearing
  // keeps a second binding from listing the fonts twice.
  if (!CDspInfo::SetFeature(feature)) return false;
  ClearOptions();
  BuildOptionList();
  return true;
}

void CDspInfo_HFFont::BuildOptionList() {
  std::unique_ptr<CFontSubstitute> table = CFontSubstitute::Create(data_, data_->GetPrinter());
  if (!table) return;
  // TrueType fonts are listed first and device fonts after them; a failed query empties only its
  // own part. Of three device entries, two are added.
  std::vector<std::u16string> device, trueType;
  if (FAILED(table->GetDeviceFonts(&device))) device.clear();
  if (FAILED(table->GetTrueTypeFonts(&trueType))) trueType.clear();
  for (const std::u16string& name : trueType) AddOption("", name, 0);
  // The first device entry is the label for no substitution, not a font.
  for (size_t i = 1; i < device.size(); ++i) AddOption("", device[i], 0);
  // Called for its side effect: an empty setting is given the default font name here.
  GetCurrentFontName();
}

std::u16string CDspInfo_HFFont::GetCurrentFontName() {
  std::u16string name;
  if (FAILED(data_->GetOptionW(feature_, &name))) name.clear();
  if (!name.empty()) return name;
  if (!data_->GetDescriptionResourceString(kDefaultFontText, &name)) return {};
  data_->SetOptionW(feature_, name);
  return name;
}

bool CDspInfo_HFFont::UpdateCurrentIndex() {
  const std::u16string name = GetCurrentFontName();
  // A stored font missing from the list falls back to index 0 without changing the setting; the
  // combo box's GetCurrentOptionText still reads the stored name.
  unsigned index = 0;
  for (unsigned i = 0; i < options_.size(); ++i)
    if (options_[i].displayName == name) {
      index = i;
      break;
    }
  if (index == current_) return false;
  current_ = index;
  return true;
}

// Stores the font's display name, as the entries have empty keywords. The message creator goes
// unused, and choosing the current font again answers false without a write.
bool CDspInfo_HFFont::SelectByListIndex(CCstMessageCreator*, unsigned listIndex) {
  const unsigned index = ListIndexToOptionIndex(listIndex);
  if (index >= options_.size() || index == current_) return false;
  current_ = index;
  return SUCCEEDED(data_->SetOptionW(feature_, options_[index].displayName));
}

bool CComboBox_HFFont::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  // Bound (and its list filled) by the first refresh, as every control is.
  SetDspInfo(std::make_unique<CDspInfo_HFFont>(data_, nullptr));
  AttachToolTip(tooltip);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

void CComboBox_HFFont::GetCurrentOptionText(std::u16string* out) {
  if (FAILED(data_->GetOptionW(GetFeatureName(), out))) out->clear();
}

// ---- the size box ----

void CEditComboBox_HFFontSize::UpdateTitle() {
  SetTitleText();
  if (!info_) return;
  // A negative maximum becomes 0, which CB_LIMITTEXT takes as no practical limit.
  SendDlgItemMessageW(dialog_, itemId_, CB_LIMITTEXT, WPARAM(std::max(0, info_->GetMaxLength())), 0);
  // A missing bound keeps the one read before.
  for (auto [keyword, bound] : {std::pair{"*MinValue:", &minSize_}, std::pair{"*MaxValue:", &maxSize_}}) {
    std::vector<std::string> values;
    if (SUCCEEDED(data_->GetFeatureAttribute(GetFeatureName(), keyword, &values)) && !values.empty())
      *bound = int(std::strtol(values[0].c_str(), nullptr, 10));
  }
}

bool CEditComboBox_HFFontSize::IsValidText(const std::u16string& text) {
  if (!info_) return false;
  const int length = int(text.size());
  // At most nine digits keep the sum below within int: 999999999 is less than 2147483647.
  if (length < info_->GetMinLength() || length > info_->GetMaxLength() || length == 0 || length > 9) return false;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return minSize_ <= value && value <= maxSize_;
}

void CEditComboBox_HFFontSize::ShowRangeMessage() {
  CCstMessage_01 message(data_, StringModule(data_), dialog_);
  std::u16string name = RemoveMnemonics(GetDisplayName());
  // The flag is set just while the message is shown; clearing it by mask leaves the other bits of
  // editFlags_ alone.
  editFlags_ |= kMessageShown;
  message.ShowWith(name, Utf8ToWString(std::to_string(minSize_)), Utf8ToWString(std::to_string(maxSize_)));
  editFlags_ &= uint8_t(~kMessageShown);
}

bool CEditComboBox_HFFontSize::Validate() {
  if (!info_ || info_->GetDisplayState() != 0) return true;
  // While this is set, ShouldCheckOnKillFocus answers false, so a focus loss during the message
  // cannot raise a second one. It has to be cleared after both branches, or later focus losses
  // would go unchecked.
  validating_ = true;
  const std::u16string text = GetEditText();
  bool valid = IsValidText(text);
  if (!valid) {
    SetComboEditText(info_->GetText());
    ShowRangeMessage();
    SetFocus(window_);
  } else {
    // OK keeps a size typed without leaving the box first.
    CommitValue(nullptr);
  }
  validating_ = false;
  return valid;
}

bool CEditComboBox_HFFontSize::ShouldCheckOnKillFocus(CMsgInfo* record) {
  if (validating_) return false;
  return CEditComboBox::ShouldCheckOnKillFocus(record);
}

bool CEditComboBox_HFFontSize::OnEditKillFocus(CMsgInfo* record) { return CommitValue(record); }

bool CEditComboBox_HFFontSize::CommitValue(CMsgInfo* record) {
  if (!info_) return false;
  const std::u16string text = GetEditText();
  if (IsValidText(text)) {
    // The text is one to nine digits here, so std::stoi cannot throw. The round trip drops leading
    // zeros: "012" is stored and shown as "12".
    const std::u16string value = Utf8ToWString(std::to_string(std::stoi(WStringToUtf8(text))));
    info_->SetText(value);
    SetComboEditText(value);
    // Commit stands first in the condition so that the value is stored even without a record, as
    // when Validate passes null.
    if (info_->Commit() && record) record->PostRefreshRequest();
    return true;
  }
  // When no check is wanted, the bad text stays in the box and nothing is committed.
  if (ShouldCheckOnKillFocus(record)) {
    ShowRangeMessage();
    SetComboEditText(info_->GetText());
    SetFocus(window_);
  }
  return false;
}

// ---- the colour list ----

void CComboBox_HFFontColor::DrawItemIcons(DRAWITEMSTRUCT* item) {
  if (!info_) return;
  const unsigned option = info_->ListIndexToOptionIndex(item->itemID);
  if (option >= info_->GetOptionCount()) return;
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(item->hDC, &metrics)) return;
  const int side = metrics.tmHeight;
  const int left = item->rcItem.left;
  // Centres a square as high as the text: in a row 20 high with a text height of 16 it starts 2
  // below the row's top.
  const int top = item->rcItem.top + (int(item->rcItem.bottom - item->rcItem.top) - side) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(HFSwatchColor(info_->GetOptionKeyword(option)));
  HGDIOBJ oldPen = SelectObject(item->hDC, pen);
  HGDIOBJ oldBrush = SelectObject(item->hDC, brush);
  Rectangle(item->hDC, left, top, left + side, top + side);
  // A pen or brush must not be deleted while selected into a context, so the old ones go back
  // first.
  SelectObject(item->hDC, oldBrush);
  SelectObject(item->hDC, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace Qvpf
