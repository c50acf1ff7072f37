// The margin boxes: side mapping, range of the entry's paper, warnings.
#include "margins_boxes.h"

#include <cstring>

#include "constraint/message/numbered.h"
#include "decimal_text.h"
#include "description/finishing/finishing_positions.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

// Each side with the side it edits in landscape and the side across the
// paper from it. The display info and the boxes read this one table.
struct SideRow {
  const char* side;
  const char* landscape;
  const char* opposite;
};
constexpr SideRow kSides[] = {
    {"Left", "Bottom", "Right"},
    {"Right", "Top", "Left"},
    {"Top", "Left", "Bottom"},
    {"Bottom", "Right", "Top"},
};
// The order in which a feature name is searched for a side word.
constexpr const char* kSearchOrder[] = {"Bottom", "Left", "Right", "Top"};

const SideRow* RowOf(const std::string& side) {
  for (const SideRow& row : kSides)
    if (side == row.side) return &row;
  return nullptr;
}

constexpr char kItemPrefix[] = "SPN_D071_MarginsEntry_";

// Set while a margin box shows its too-large warning from a commit: the
// focus moves while the message is up, and the box losing it must not warn
// again.
bool g_warningShown = false;

bool OptionIs(IDataMgr* data, const char* feature, const char* option) {
  std::string value;
  return SUCCEEDED(data->GetOption(feature, &value)) && value == option;
}

// The core driver names the orientations by its own keywords.
bool IsPortrait(IDataMgr* data) {
  std::string value;
  return SUCCEEDED(data->GetOption("Orientation", &value)) && IsPortraitOrientation(value);
}

}  // namespace

const char* PaperSideOf(const std::string& side, bool portrait) {
  const SideRow* row = RowOf(side);
  if (!row) return "";
  return portrait ? row->side : row->landscape;
}

const char* OppositeSideOf(const std::string& side) {
  const SideRow* row = RowOf(side);
  return row ? row->opposite : "";
}

bool CDspInfo_Margins::Update(const std::string& feature) {
  if (feature != side_) cachedName_.clear();
  side_ = feature;
  std::string bound = feature;
  if (!IsPortrait(data_)) {
    for (const char* word : kSearchOrder) {
      const size_t at = bound.find(word);
      if (at == std::string::npos) continue;
      bound.replace(at, std::string::npos, PaperSideOf(word, false));
      break;
    }
  }
  return CDspInfo_Value::Update(bound);
}

std::u16string CDspInfo_Margins::GetDisplayName() {
  if (cachedName_.empty() && !data_->GetFeatureDisplayName(side_, &cachedName_)) cachedName_.clear();
  return cachedName_;
}

std::unique_ptr<CDspInfo_Margins> CreateDspInfo_Margins(IDataMgr* data) {
  return std::make_unique<CDspInfo_Margins>(data, nullptr);
}

CSpinEditBox_PrintMargins::CSpinEditBox_PrintMargins(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                     std::string name, std::string side, std::string reference)
    : CSpinEditBox_Decimal(context, data, dialog, std::move(name), 1, 10, true),
      side_(std::move(side)),
      reference_(std::move(reference)) {}

bool CSpinEditBox_PrintMargins::WarningShown() { return g_warningShown; }

bool CSpinEditBox_PrintMargins::IsPortrait() { return Qvpf::IsPortrait(data_); }

bool CSpinEditBox_PrintMargins::SpecifyMarginsOff() { return OptionIs(data_, "SpecifyMargins", "Off"); }

std::string CSpinEditBox_PrintMargins::OwnSide() { return PaperSideOf(side_, IsPortrait()); }

int CSpinEditBox_PrintMargins::StoredValueOfItem(const std::string& side) {
  std::string feature;
  int value = 0;
  if (!data_->GetFeature(kItemPrefix + side, &feature) || FAILED(data_->GetOptionInt(feature, &value))) return 0;
  return value;
}

int CSpinEditBox_PrintMargins::GetStoredValue() { return StoredValueOfItem(OwnSide()); }

// The parsed value is the last accepted text or spin step.
int CSpinEditBox_PrintMargins::GetMarginSum() {
  return ToStoredValue(parsed_) + StoredValueOfItem(OppositeSideOf(OwnSide()));
}

std::unique_ptr<CPaperInfo> CSpinEditBox_PrintMargins::GetEntryPaper() {
  std::string entry, paper;
  if (FAILED(data_->GetOption("MarginsEntryList", &entry)) || entry.empty()) return nullptr;
  if (FAILED(data_->GetOption(entry, &paper)) || paper.empty() || paper == "NotDefined") return nullptr;
  return CPaperInfo::Create(data_->GetDeviceModelMgr(), paper);
}

int CSpinEditBox_PrintMargins::BorderOf(const CPaperInfo& paper) {
  if (side_ == "Left") return paper.leftMargin;
  if (side_ == "Right") return paper.rightMargin;
  if (side_ == "Top") return paper.topMargin;
  return paper.bottomMargin;
}

int CSpinEditBox_PrintMargins::GetMinimumMargin() {
  const std::unique_ptr<CPaperInfo> paper = GetEntryPaper();
  // The border in micrometres, to tenths of a millimetre.
  const int stored = paper ? (BorderOf(*paper) + 50) / 100 : GetStoredValue();
  // In points as well as inches: a border shown in another unit than the
  // box's would be a wrong number.
  return ToShownValue(stored);
}

int CSpinEditBox_PrintMargins::GetPaperExtent(const CPaperInfo& paper) {
  const bool across = IsPortrait() == (reference_ == "Portrait");
  return ((across ? paper.paperWidth : paper.paperHeight) + 50) / 100;
}

bool CSpinEditBox_PrintMargins::IsTooLarge() {
  if (OptionIs(data_, "MarginsEntryList", "MarginsEntry_OtherSize")) return false;
  const std::unique_ptr<CPaperInfo> paper = GetEntryPaper();
  if (!paper) return false;
  return GetMarginSum() >= GetPaperExtent(*paper);
}

bool CSpinEditBox_PrintMargins::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  info_ = CreateDspInfo_Margins(data_);
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    if (HWND spin = GetSpinWindow()) SetDisplayState(kDisplayHidden, spin);
    return false;
  }
  return true;
}

void CSpinEditBox_PrintMargins::RefreshDisplayState() {
  if (!SpecifyMarginsOff()) {
    CSpinEditBox_Decimal::RefreshDisplayState();
    return;
  }
  SetDisplayState(kDisplayDisabled, window_);
  if (HWND spin = GetSpinWindow()) SetDisplayState(kDisplayDisabled, spin);
}

void CSpinEditBox_PrintMargins::SetValueText(int value) {
  if (SpecifyMarginsOff()) value = OptionIs(data_, "Margins", "None") ? 0 : GetMinimumMargin();
  CSpinEditBox_Decimal::SetValueText(value);
  const LRESULT length = SendMessageW(window_, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(window_, EM_SETSEL, WPARAM(length), length);
}

LRESULT CSpinEditBox_PrintMargins::Refresh(CMsgInfo*) {
  if (!info_) return 0;
  const unsigned flags = GetChangeFlags();
  if (flags & kChangeRebound) {
    std::string feature;
    if (!data_->GetFeature(name_, &feature)) feature.clear();
    info_->Update(feature);
  }
  const bool indexChanged = info_->UpdateCurrentIndex();
  ApplyChangeFlags(flags, indexChanged);  // the title, the value and its text
  SubclassEditWindow();
  return 0;
}

void CSpinEditBox_PrintMargins::RestoreStoredText() {
  if (info_) SetValueText(ToShownValue(info_->GetValue()));
}

void CSpinEditBox_PrintMargins::ShowTooLargeWarning() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessage_50 message(data_, strings, dialog_);
  message.Show();
}

LRESULT CSpinEditBox_PrintMargins::CommitValue(CMsgInfo* record) {
  if (g_warningShown) return 1;
  if (SpecifyMarginsOff()) return 0;
  if (!info_) return 1;
  if (!IsValidText(GetText())) {
    if (ShouldReportInvalid(record)) {
      ShowInvalidMessage();
      RestoreStoredText();
      SetFocus(window_);
    }
  } else if (IsTooLarge() && ShouldReportInvalid(record)) {
    // The last accepted margin comes back. The field's undo is one
    // keystroke deep: it would leave a number the user never meant.
    RestoreStoredText();
    IsValidText(GetText());
    g_warningShown = true;
    ShowTooLargeWarning();
    g_warningShown = false;
    SetFocus(window_);
  }
  return CSpinEditBox_Decimal::CommitValue(record);
}

bool CSpinEditBox_PrintMargins::Validate() {
  if (!info_) return true;
  const DisplayState state = info_->GetDisplayState();
  const bool read = state == kDisplayNormal || state == kDisplayDisabled || state == kDisplayHidden;
  const bool valid = IsValidText(GetText());
  if (read && (!valid || IsTooLarge())) {
    RestoreStoredText();
    SetFocus(window_);
    if (valid) {
      checking_ = true;
      ShowTooLargeWarning();
      checking_ = false;
    } else {
      ShowInvalidMessage();
    }
    return false;
  }
  if (valid) info_->SetValue(StoredWithinRange(parsed_));
  if (OptionIs(data_, "SpecifyMargins", "On")) info_->Commit();
  return true;
}

LRESULT CSpinEditBox_PrintMargins::OnDeltaPos(CMsgInfo* record) {
  if (!CSpinEditBox_Decimal::OnDeltaPos(record)) return 0;
  if (IsTooLarge()) {
    checking_ = true;
    ShowTooLargeWarning();
    checking_ = false;
  }
  return 1;
}

}  // namespace Qvpf
