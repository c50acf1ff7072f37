#include "trimmer_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "constraint/message/message.h"
#include "constraint/message/numbered_more.h"
#include "decimal_text.h"
#include "description/paper/paper_helpers.h"
#include "description/query/feature_queries.h"
#include "description/text/string_convert.h"
#include "model/services/paper_info.h"
#include "msg_info.h"
#include "tool_tip.h"
#include "velwin/dialog.h"
#include "velwin/msgbox.h"

namespace Qvpf {
namespace {

bool IsInches(IDataMgr* data) {
  std::string units;
  return SUCCEEDED(data->GetOption("Units", &units)) && units == "Inches";
}

std::u16string Separator(IDataMgr* data) {
  std::u16string separator;
  if (FAILED(data->GetOptionW("DecimalComma", &separator)) || separator.empty()) separator = u".";
  return separator;
}

// The dialog's trim width display info, bound when the control refreshes.
bool InitializeTrimWidth(CCtrlBase* control, CToolTip* tooltip) {
  if (control->HasDspInfo()) return true;
  control->SetDspInfo(std::make_unique<CDspInfo_TrimWidth>(control->GetDataMgr()));
  if (tooltip && control->GetWindow()) tooltip->AddTool(control->GetWindow());
  if (control->IsFeatureAvailable()) return true;
  control->SetDisplayState(kDisplayHidden, nullptr);
  return false;
}

}  // namespace

bool GetStandardPaperLongEdge(IDataMgr* data, int* edge) {
  std::string paperFeature, paper;
  if (FAILED(data->GetOption("StandardPaperSize", &paperFeature)) || FAILED(data->GetOption(paperFeature, &paper)))
    return false;
  const auto info = CPaperInfo::Create(data->GetDeviceModelMgr(), paper);
  if (!info) return false;
  *edge = (std::max(info->paperWidth, info->paperHeight) + 50) / 100;
  return true;
}

int MirrorTrimWidth(int value, IDataMgr* data) {
  std::string trim;
  if (FAILED(data->GetOption("BookletTrim", &trim))) return 0;
  int edge = 0;
  if (trim == "Off") {
    if (FAILED(data->GetOptionInt("TrimWidthLongEdgeSize", &edge))) return 0;
  } else if (!GetStandardPaperLongEdge(data, &edge)) {
    return 0;
  }
  return edge / 2 - value;
}

bool CDspInfo_TrimWidth::UpdateCurrentIndex() {
  int stored = 0;
  if (FAILED(data_->GetOptionInt(feature_, &stored))) stored = 0;
  const int shown = MirrorTrimWidth(stored, data_);
  if (shown == value_) return false;
  value_ = shown;
  return true;
}

bool CDspInfo_TrimWidth::Commit() {
  int stored = 0;
  if (FAILED(data_->GetOptionInt(feature_, &stored))) stored = 0;
  if (MirrorTrimWidth(stored, data_) == value_) return false;
  return SUCCEEDED(data_->SetOptionInt(feature_, MirrorTrimWidth(value_, data_)));
}

LRESULT CDlgTrimmerSquareFold::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  // An unreadable trim setting closes as any other: nothing is stored, and
  // the user is never kept in a dialog that OK cannot leave.
  if (IsFeatureCurrentOption(data_, "BookletTrim", "On")) {
    int edge = 0;
    if (GetStandardPaperLongEdge(data_, &edge)) data_->SetOptionInt("TrimWidthLongEdgeSize", edge);
  }
  return EndDialog(record->window, IDOK);
}

LRESULT CCheckBox_TrimWidth::OnCommand(CMsgInfo* record) {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  const bool checked = IsDlgButtonChecked(dialog_, itemId_) == BST_CHECKED;
  auto done = [record](LRESULT answer) {
    if (record) record->PostRefreshRequest();
    return answer;
  };
  if (info_) info_->SelectByListIndex(&creator, FindCheckStateOption(checked));
  if (!checked) return done(1);
  std::string pdl, paper;
  if (FAILED(data_->GetOption("PDLKind", &pdl))) return done(0);
  if (pdl != "PS") return done(1);
  if (FAILED(data_->GetOption("PaperSize", &paper))) return done(0);
  static const char* const kTrimmable[] = {"A3", "A4", "A5", "B4", "B5", "Statement", "Letter", "Tabloid"};
  if (std::none_of(std::begin(kTrimmable), std::end(kTrimmable), [&](const char* p) { return paper == p; }))
    data_->SetOption("BookletOutputPaperSize", IsLetterPaperCountry() ? "Tabloid" : "A3");
  return done(1);
}

bool CSpinEditBox_TrimWidth::Initialize(CToolTip* tooltip) {
  if (InitializeTrimWidth(this, tooltip)) return true;
  if (HWND spin = GetSpinWindow()) SetDisplayState(kDisplayHidden, spin);
  return false;
}

void CSpinEditBox_TrimWidth::ShowInvalidMessage() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessage_01 message(data_, strings, dialog_);
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  std::u16string name = RemoveMnemonics(DecorateTitleText(GetDisplayName()));
  for (const char16_t* cut : {u"%s", u"\n"})
    if (const size_t at = name.find(cut); at != std::u16string::npos) name.erase(at);
  while (!name.empty() && (name.back() == u' ' || name.back() == u'\t')) name.pop_back();
  message.ShowWith(name, FormatValue(minimum), FormatValue(maximum));
}

bool CStaticText_DisplayTrimWidth::Initialize(CToolTip* tooltip) { return InitializeTrimWidth(this, tooltip); }

int TrimTenthsToHundredthsInch(int value) {
  const int64_t magnitude = std::llabs(int64_t(value));
  const int64_t inches = (magnitude * 1000 / 254 + 5) / 10;
  return int(value < 0 ? -inches : inches);
}

std::u16string FormatTrimRangeValue(int value, bool inches, const std::u16string& separator) {
  const int magnitude = value < 0 ? -value : value;
  return FormatDecimalText(magnitude, inches ? 100 : 10, inches ? 2 : 1, separator, false);
}

LRESULT CStaticText_DisplayTrimWidth::Refresh(CMsgInfo*) {
  GetChangeFlags();
  const bool inches = IsInches(data_);
  int minimum = info_ ? info_->GetMinValue() : 0;
  int maximum = info_ ? info_->GetMaxValue() : 0;
  if (inches) {
    minimum = TrimTenthsToHundredthsInch(minimum);
    maximum = TrimTenthsToHundredthsInch(maximum);
  }
  const std::u16string separator = Separator(data_);
  std::u16string pattern, unit;
  data_->GetFeatureDisplayName("InputRange", &pattern);
  data_->GetFeatureDisplayName(inches ? "Units_Inches" : "Units_Millimeter", &unit);
  // The pattern is the model's text: only its "%s" take the three inserts.
  text_ = FillPercentS(pattern,
                       {FormatTrimRangeValue(minimum, inches, separator),
                        FormatTrimRangeValue(maximum, inches, separator), unit},
                       127);
  SetDlgItemTextW(dialog_, itemId_, text_.c_str());
  RefreshDisplayState();
  return 1;
}

LRESULT CStaticText_TrimmingSize::Refresh(CMsgInfo*) {
  GetChangeFlags();
  const bool inches = IsInches(data_);
  int stored = 0;
  if (FAILED(data_->GetOptionInt("TrimWidth", &stored))) stored = 0;
  const int value = inches ? TrimTenthsToHundredthsInch(stored) : stored;
  const std::u16string number = FormatDecimalText(value, inches ? 100 : 10, inches ? 2 : 1, Separator(data_), false);
  const std::u16string unit = inches ? u"\"" : u"mm";
  const DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(number.c_str()), reinterpret_cast<DWORD_PTR>(unit.c_str())};
  std::u16string text;
  // The pattern is the model's text: an insert past the two given is refused.
  if (!velwin::FormatMessageArgs(GetDisplayName(), args, &text)) text.clear();
  SetDlgItemTextW(dialog_, itemId_, text.c_str());
  RefreshDisplayState();
  return 1;
}

}  // namespace Qvpf
