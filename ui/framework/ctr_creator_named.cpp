// The named-control table: layout items that get a control class of their
// own, or a generic class made with arguments of their own. Items whose
// class belongs to a feature area not built here get the control of their
// layout type.
#include <algorithm>
#include <string_view>

#include "ctr_creator.h"
#include "radio_buttons.h"
#include "static_text.h"

namespace Qvpf {
namespace {

// The information texts of the configuration tab look the same with and
// without permission.
class CStaticText_Info : public CStaticText {
 public:
  using CStaticText::CStaticText;
  DisplayState AdjustStateForPermission(DisplayState state) override { return state; }
};

constexpr std::string_view kInfoTexts[] = {"TXT_T001_BiDiSetupInfo", "TXT_T001_InstallableOptionsInfo",
                                           "TXT_T001_AccountingInfo"};

constexpr std::string_view kUnitGroups[] = {
    "RBN_C008_Units",           "RBN_D014_Units",           "RBN_D026_wmUnits", "RBN_D028_Units",
    "RBN_D034_CustomPageUnits", "RBN_D040_CustomPageUnits", "RBN_D040_CustomPageUnits2nd",
    "RBN_D052_CustomFormUnits", "RBN_D059_Units",           "RBN_D061_Units",   "RBN_D071_Units"};

constexpr std::string_view kUnitTexts[] = {
    "TXT_D014_UnitTrimWidth",         "TXT_D028_MarginShiftSide1_Units", "TXT_D028_MarginShiftSide2_Units",
    "TXT_D034_UNITCUSTOMPAGEWIDTH",   "TXT_D034_UNITCUSTOMPAGELENGTH",   "TXT_D040_CustomPageWidth_Unit",
    "TXT_D040_CustomPageWidth_Unit2nd", "TXT_D040_CustomPageLength_Unit", "TXT_D040_CustomPageLength_Unit2nd",
    "TXT_D052_UNITCUSTOMFORMWIDTH",   "TXT_D052_UNITCUSTOMFORMLENGTH",   "TXT_D059_UnitTrimWidth",
    "TXT_D061_UnitTrimWidth",         "TXT_D061_CenterMarginsUnit",      "TXT_D071_UnitMargins_Left",
    "TXT_D071_UnitMargins_Right",     "TXT_D071_UnitMargins_Top",        "TXT_D071_UnitMargins_Bottom"};

template <size_t N>
bool IsOneOf(const std::string& name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

std::unique_ptr<CCtrlBase> CCtrCreator::CreateNamedControl(const std::string& name, HWND dialog,
                                                           const std::string& page) {
  if (IsOneOf(name, kInfoTexts)) return std::make_unique<CStaticText_Info>(context_, data_, dialog, name, page, 0);
  if (IsOneOf(name, kUnitGroups)) return std::make_unique<CRadioButtons_Units>(context_, data_, dialog, name, 3);
  if (IsOneOf(name, kUnitTexts)) return std::make_unique<CStaticText_Units>(context_, data_, dialog, name, page, 0);
  return nullptr;
}

}  // namespace Qvpf
