#include "graphics_tab_controls.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "description/text/string_convert.h"
#include "velwin/dialog.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

constexpr char kTonerSaveText[] = "TXT_T005_TonerSave";
constexpr char kCheckBoxTitle[] = "TonerSaveTitle";
constexpr char kComboBoxTitle[] = "TonerSaveTitleComboBox";
// The zoom slider's scale texts, shown and enabled with it.
constexpr int kZoomScaleItems[] = {10533, 10534, 10535, 10536, 10537};

std::u16string FeatureName(IDataMgr* data, const std::string& feature) {
  std::u16string name;
  if (!data->GetFeatureDisplayName(feature, &name)) name.clear();
  return name;
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

int TenthsMmToHundredthsInch(int value) {
  const int64_t magnitude = std::llabs(int64_t(value));
  const int64_t hundredths = (magnitude * 1000 / 254 + 5) / 10;
  return int(value < 0 ? -hundredths : hundredths);
}

std::u16string FormatShiftValue(int value, int decimals) {
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const int64_t magnitude = std::llabs(int64_t(value));
  char text[256];
  const int length = std::snprintf(text, sizeof text, "%s%lld.%0*lld", value < 0 ? "-" : "",
                                   static_cast<long long>(magnitude / scale), decimals,
                                   static_cast<long long>(magnitude % scale));
  if (length < 0 || length >= int(sizeof text)) return {};
  return Ascii(text);
}

bool CEditBox_ImageShiftSummary::InchDisplay() {
  std::vector<std::string> unit;
  return data_->GetFeatureAttribute("Units", "DefaultOption", &unit) == S_OK && !unit.empty() &&
         unit.front() == "Inches";
}

std::u16string CEditBox_ImageShiftSummary::FormatValue(int value) {
  if (InchDisplay()) return FormatShiftValue(TenthsMmToHundredthsInch(value), decimals_ + 1);
  return FormatShiftValue(value, decimals_);
}

std::u16string CEditBox_ImageShiftSummary::BuildSummaryText() {
  std::u16string text;
  std::string option;
  if (SUCCEEDED(data_->GetOption("SpecifyPrintPosition", &option))) {
    std::u16string optionName;
    if (!data_->GetOptionDisplayName("SpecifyPrintPosition", option, &optionName)) optionName.clear();
    text = RemoveMnemonics(FeatureName(data_, "PrintPositionTitle")) + u": " + optionName + u"\r\n";
  }
  if (SUCCEEDED(data_->GetOption("PrintPosition", &option)) && option == "Adjust") {
    const std::u16string unit = InchDisplay() ? u"\"" : u"mm";
    const auto shift = [this](const char* feature) {
      int value = 0;
      if (FAILED(data_->GetOptionInt(feature, &value))) value = 0;
      return FormatValue(value);
    };
    text += FeatureName(data_, "AdjustPrintPosition") + u": X:" + shift("LeftRightShift") + unit + u", Y:" +
            shift("UpDownShift") + unit;
  }
  return text;
}

LRESULT CEditBox_ImageShiftSummary::Refresh(CMsgInfo*) {
  if (GetChangeFlags() & kChangeRebound) UpdateTitle();
  SetWindowTextW(window_, BuildSummaryText().c_str());
  RefreshDisplayState();
  return 1;
}

void CSliderCtrl_AppZoomValue::UpdateDisplayState(HWND window) {
  if (!window) {
    const DisplayState state = GetDisplayState();
    for (int id : kZoomScaleItems)
      if (HWND item = GetDlgItem(dialog_, id)) SetDisplayState(state, item);
  }
  CSliderCtrl::UpdateDisplayState(window);
}

bool CEditBox_AppZoomValue::Validate() {
  // The box is checked on its own page only: elsewhere it was not shown.
  std::string current;
  if (FAILED(data_->GetOption("CurrentDisplay", &current)) || current.rfind("TAB_T005_Graphics", 0) != 0)
    return true;
  return CEditBox_Value::Validate();
}

bool ApplyTonerSaveText(CCtrlBase* control, const char* ownTitle, DisplayState state) {
  IDataMgr* data = control->GetDataMgr();
  std::string feature;
  if (!data->GetFeature(kTonerSaveText, &feature) || feature.empty()) return true;
  if (feature == ownTitle) {
    std::u16string module;
    UINT id = 0;
    if (data->GetResource(kTonerSaveText, "Resource", &module, &id))
      if (HWND text = GetDlgItem(control->GetDialogWindow(), int(id))) control->SetDisplayState(state, text);
    return true;
  }
  if (feature == kCheckBoxTitle || feature == kComboBoxTitle) {
    // The other control's layout: this one is out of sight, its title stays.
    if (HWND own = control->GetWindow()) {
      ShowWindow(own, SW_HIDE);
      EnableWindow(own, FALSE);
    }
    return false;
  }
  return true;
}

void CCheckBox_TonerSave::UpdateDisplayState(HWND window) {
  if (window || ApplyTonerSaveText(this, kCheckBoxTitle, GetDisplayState())) CCheckBox::UpdateDisplayState(window);
}

void CComboBox_TonerSave::UpdateDisplayState(HWND window) {
  if (window || ApplyTonerSaveText(this, kComboBoxTitle, GetDisplayState())) CComboBox::UpdateDisplayState(window);
}

}  // namespace Qvpf
