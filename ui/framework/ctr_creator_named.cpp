// The named-control table: layout items that get a control class of their
// own, or a generic class made with arguments of their own. Items whose
// class belongs to a feature area not built here get the control of their
// layout type.
#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "bitmap_nup_booklet.h"
#include "button.h"
#include "combo_box_tray.h"
#include "ctr_creator.h"
#include "edit_box_text.h"
#include "icon_ctrl.h"
#include "radio_buttons.h"
#include "spin_edit_box.h"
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

// Summary buttons: the page or dialog whose menu they open and the field
// below which it opens.
struct SummaryButton {
  std::string_view name, page, anchor;
  bool specialPages;
};
constexpr SummaryButton kSummaryButtons[] = {
    {"BTN_T003_SelectPaper", "TAB_T003_PaperOutput", "EDT_T003_PaperSummary", false},
    {"BTN_T003_SelectFinishing", "TAB_T003_PaperOutput", "EDT_T003_FinishingSummary", false},
    {"BTN_T006_Watermark", "TAB_T006_LayoutWatermark", "EDT_T006_Watermark", false},
    {"BTN_D035_CoverSelectPaper", "DLG_D035_AddCovers", "EDT_D035_CoverPaperSummary", true},
    {"BTN_D035_BackCoverSelectPaper", "DLG_D035_AddCovers", "EDT_D035_BackCoverPaperSummary", true},
    // An empty page: the page the button lies on.
    {"BTN_D036_InsertSelectPaper", "", "EDT_D036_InsertPaperSummary", true},
    {"BTN_D037_ExceptionSelectPaper", "DLG_D037_AddExceptions", "EDT_D037_ExceptionPaperSummary", true}};

constexpr std::string_view kDotButtons[] = {"BTN_T003_JobTypeSetup", "BTN_T016_OpenStapleOrPunch"};
constexpr std::string_view kBookletPreviews[] = {"BMP_T006_BookletFinishingBitmap", "BMP_T018_BookletFinishingBitmap",
                                                 "BMP_D016_BookletFinishingBitmap", "BMP_D025_BookletFinishingBitmap"};
constexpr std::string_view kColourModeIcons[] = {"CLI_T013_COLORMODE", "CLI_T016_COLORMODE"};
constexpr std::string_view kSingleByteFields[] = {"EDT_D001_AccountID", "EDT_D005_MailboxPassword"};

// Length fields in spin boxes: shown digits, display scale and whether the
// value follows the unit chosen.
struct DecimalSpin {
  std::string_view name;
  int digits, scale;
  bool unitsConvert;
};
constexpr DecimalSpin kDecimalSpins[] = {
    {"SPN_D024_LeftRightShift", 1, 10, true},      {"SPN_D024_UpDownShift", 1, 10, true},
    {"SPN_D026_wmHorizontal", 0, 10, true},        {"SPN_D026_wmVertical", 0, 10, true},
    {"SPN_D028_MarginShiftSide1", 0, 10, true},    {"SPN_D028_MarginShiftSide2", 0, 10, true},
    {"SPN_D034_CustomPageWidth", 1, 10, true},     {"SPN_D034_CustomPageLength", 1, 10, true},
    {"SPN_D040_CustomPageWidth", 1, 10, true},     {"SPN_D040_CustomPageWidth2nd", 1, 10, true},
    {"SPN_D040_CustomPageLength", 1, 10, true},    {"SPN_D040_CustomPageLength2nd", 1, 10, true},
    {"SPN_D061_CenterMarginWidth", 0, 10, true},   {"SPN_D061_CreepSize", 2, 100, true},
    {"SPN_D074_ScaleVertical", 2, 100, false},     {"SPN_D074_ScaleHorizontal", 2, 100, false},
    {"SPN_D078_CreepSize", 2, 100, true}};

// Tray lists with the trays' paper; the Auto entry shows the current
// paper type and colour in all but the transparency trays.
constexpr std::string_view kTrayCombos[] = {"CMB_T016_InputBin",        "CMB_D066_InputBin",
                                            "CMB_D008_FrontCoverTray",  "CMB_D008_BackCoverTray",
                                            "CMB_D008_SeparatorTray",   "CMB_D060_OHPPaperTray",
                                            "CMB_D009_OHPPaperTray"};
constexpr std::string_view kAutoInfoTrayCombos[] = {"CMB_T016_InputBin", "CMB_D066_InputBin", "CMB_D008_FrontCoverTray",
                                                    "CMB_D008_BackCoverTray", "CMB_D008_SeparatorTray"};

template <typename Row, size_t N>
const Row* Find(const std::string& name, const Row (&rows)[N]) {
  for (const Row& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

template <size_t N>
bool IsOneOf(const std::string& name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

struct RegisteredRows {
  std::mutex lock;
  std::vector<std::pair<std::string, CCtrCreator::ControlMaker>> rows;
};

RegisteredRows& Registered() {
  static RegisteredRows registered;
  return registered;
}

CCtrCreator::ControlMaker RegisteredControl(const std::string& name) {
  RegisteredRows& registered = Registered();
  std::lock_guard hold(registered.lock);
  for (const auto& [known, make] : registered.rows)
    if (known == name) return make;
  return nullptr;
}

}  // namespace

void CCtrCreator::RegisterControl(std::string_view name, ControlMaker make) {
  RegisteredRows& registered = Registered();
  std::lock_guard hold(registered.lock);
  for (auto& [known, maker] : registered.rows)
    if (known == name) {
      maker = make;
      return;
    }
  registered.rows.emplace_back(name, make);
}

std::unique_ptr<CCtrlBase> CCtrCreator::CreateNamedControl(const std::string& name, HWND dialog,
                                                           const std::string& page) {
  if (IsOneOf(name, kInfoTexts)) return std::make_unique<CStaticText_Info>(context_, data_, dialog, name, page, 0);
  if (IsOneOf(name, kUnitGroups)) return std::make_unique<CRadioButtons_Units>(context_, data_, dialog, name, 3);
  if (IsOneOf(name, kUnitTexts)) return std::make_unique<CStaticText_Units>(context_, data_, dialog, name, page, 0);
  if (const SummaryButton* row = Find(name, kSummaryButtons)) {
    std::string where = row->page.empty() ? page : std::string(row->page);
    std::string anchor(row->anchor);
    if (row->specialPages)
      return std::make_unique<CButton_SPSelectPaper>(context_, data_, dialog, name, std::move(where), std::move(anchor));
    if (name == "BTN_T003_SelectPaper")
      return std::make_unique<CButton_SelectPaper>(context_, data_, dialog, name, std::move(where), std::move(anchor));
    return std::make_unique<CButtonSummary>(context_, data_, dialog, name, std::move(where), std::move(anchor));
  }
  if (IsOneOf(name, kDotButtons)) return std::make_unique<CButton_DOT>(context_, data_, dialog, name, page);
  if (const ControlMaker make = RegisteredControl(name)) return make(context_, data_, dialog, name, page);
  if (IsOneOf(name, kBookletPreviews)) return std::make_unique<CBitmapCtrl_NupBooklet>(context_, data_, dialog, name);
  if (IsOneOf(name, kColourModeIcons)) return std::make_unique<CClickIconCtrl>(context_, data_, dialog, name, 9, 9);
  if (IsOneOf(name, kSingleByteFields)) return std::make_unique<CEditBoxSBCS>(context_, data_, dialog, name);
  if (name == "EDT_T012_SenderName") {
    // The multi-byte sender name of the Selvor platform is the fax tab's
    // own class; every other platform takes single-byte text.
    std::string platform;
    if (data_->GetOption("pfsst_DevicePF", &platform) != S_OK || platform != "Selvor")
      return std::make_unique<CEditBoxSBCS>(context_, data_, dialog, name);
    return nullptr;
  }
  if (const DecimalSpin* row = Find(name, kDecimalSpins))
    return std::make_unique<CSpinEditBox_Decimal>(context_, data_, dialog, name, row->digits, row->scale,
                                                  row->unitsConvert);
  if (IsOneOf(name, kTrayCombos))
    return std::make_unique<CComboBox_InputBinAndPaperInfo>(context_, data_, dialog, name,
                                                            IsOneOf(name, kAutoInfoTrayCombos));
  return nullptr;
}

}  // namespace Qvpf
