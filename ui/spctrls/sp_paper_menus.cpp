// The special-pages paper menus and their entries.
#include "sp_paper_menus.h"

#include "constraint/message/message.h"
#include "description/text/string_convert.h"
#include "sp_paper_combo.h"

namespace Qvpf {
namespace {

// Carries out picks from the paper menus by writing the special page's settings. A definite paper,
// from a tray or from an option list, also switches the tray-8 inserters off and, when both covers
// share a paper, is written to both sets. The no-change entry works only on the three companion
// items listed here. Each command handler first tests that the id is its own and returns false
// otherwise.
constexpr const char* kCompanions[] = {"SPPaperSizeNoChange", "SPPaperColorNoChange", "SPPaperTypeNoChange"};

bool Reads(IDataMgr* data, const std::string& feature, const char* option) {
  std::string value;
  return SUCCEEDED(data->GetOption(feature, &value)) && value == option;
}

// Writes only when the setting reads "On", so one that is off or unreadable is left alone.
void SwitchOff(IDataMgr* data, const std::string& feature) {
  if (Reads(data, feature, "On")) data->SetOption(feature, "Off");
}

// The entry's text: its feature's name, decorated, without a title string.
std::u16string EntryText(CCtrlBase* entry) {
  entry->SetTitleStringId(0);
  return entry->DecorateTitleText(entry->GetDisplayName());
}

// No context counts as permission.
bool MayChangeSettings(CSystemUIInfo* context) { return !context || context->Permission(); }

}  // namespace

CMenu_SPSelectPaper::~CMenu_SPSelectPaper() = default;

// The trays' papers.

CMenuItems_SPPaperInDevice::~CMenuItems_SPPaperInDevice() = default;

// The base class's paper functions work on these three names, so pointing them at a set decides
// which cover is compared or written.
void CMenuItems_SPPaperInDevice::PointAtSet(bool second) {
  const std::string set = second ? "2nd" : "";
  sizeFeature_ = "SPPaperSize" + set;
  typeFeature_ = "SPPaperType" + set;
  colorFeature_ = "SPPaperColor" + set;
}

void CMenuItems_SPPaperInDevice::InitFeatureNames() { PointAtSet(IsSecondSet()); }

void CMenuItems_SPPaperInDevice::GetCustomSizeFeatures(std::string* width, std::string* length) {
  // The set is taken from `sizeFeature_`, not from the menu's name, so the custom size follows
  // `PointAtSet` while both covers are written.
  const std::string set = sizeFeature_.ends_with("2nd") ? "2nd" : "";
  *width = "SPCustomPageWidth" + set;
  *length = "SPCustomPageLength" + set;
}

// While a paper setting is kept unchanged, the stored values do not stand for all the edited
// pages, so no tray paper is marked as current.
bool CMenuItems_SPPaperInDevice::IsCurrentPaper(const TrayPaper& paper) {
  for (const char* companion : {"SPPaperSizeNoChange", "SPPaperTypeNoChange", "SPPaperColorNoChange"})
    if (Reads(data_, companion, "On")) return false;
  return CMenuItems_PaperInDevice::IsCurrentPaper(paper);
}

bool CMenuItems_SPPaperInDevice::ApplyPaper(const TrayPaper& paper) {
  // A tray's paper sets size, type and colour together, so none of the three may stay at no
  // change.
  for (const char* companion : {"SPPaperSizeNoChange", "SPPaperTypeNoChange", "SPPaperColorNoChange"})
    data_->SetOption(companion, "Off");
  data_->SetOption(IsSecondSet() ? "SPTray8Inserter2nd" : "SPTray8Inserter", "Off");
  std::string covers;
  if (FAILED(data_->GetOption("CoverOptions", &covers))) return false;
  if (covers == "Both") {
    // Both covers on one paper: the first set takes it, then the second.
    data_->SetOption("SPTray8Inserter", "Off");
    data_->SetOption("SPTray8Inserter2nd", "Off");
    // The base call writes whichever set the names point at. It runs here for the first set and
    // again in the return below for the second, whichever of the two menus was used.
    PointAtSet(false);
    CMenuItems_PaperInDevice::ApplyPaper(paper);
    PointAtSet(true);
  }
  return CMenuItems_PaperInDevice::ApplyPaper(paper);
}

// No change.

CMenuAction_SPNoChange::~CMenuAction_SPNoChange() = default;

void CMenuAction_SPNoChange::BuildText() {
  if (IsSPMultipleEdit(data_)) CMenuAction::BuildText();
}

std::u16string CMenuAction_SPNoChange::GetItemText() { return EntryText(this); }

UINT CMenuAction_SPNoChange::ApplyDisplayState() {
  if (!MayChangeSettings(context_)) return MFS_GRAYED;
  return IsAllNoChange() ? MFS_CHECKED : 0;
}

// Only a companion that reads "Off" counts against it; one that cannot be read counts as no
// change. `SetAllNoChange` uses the same test, so it writes exactly the items that made this
// false.
bool CMenuAction_SPNoChange::IsAllNoChange() {
  for (const char* companion : kCompanions)
    if (Reads(data_, companion, "Off")) return false;
  return true;
}

void CMenuAction_SPNoChange::SetAllNoChange() {
  for (const char* companion : kCompanions)
    if (Reads(data_, companion, "Off")) data_->SetOption(companion, "On");
}

bool CMenuAction_SPNoChange::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  if (!IsAllNoChange()) SetAllNoChange();
  // The id was this entry's own, so it counts as handled even when nothing had to change.
  return true;
}

// The tray-8 inserter.

CMenuAction_SPTray8Inserter::~CMenuAction_SPTray8Inserter() = default;

std::u16string CMenuAction_SPTray8Inserter::GetItemText() { return EntryText(this); }

UINT CMenuAction_SPTray8Inserter::ApplyDisplayState() {
  UINT state = MenuStateFromDisplayState(MayChangeSettings(context_) ? GetState() : kDisplayDisabled);
  // The check mark is added to the display state, so a disabled entry still shows that the
  // inserter is on.
  if (Reads(data_, GetFeatureName(), "On")) state |= MFS_CHECKED;
  return state;
}

bool CMenuAction_SPTray8Inserter::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  if (!info_ || info_->GetOptionCount() == 0) return true;
  const unsigned current = info_->GetCurrentIndex();
  // Goes on only from "Off", so picking a checked entry changes nothing. The bound of 1 also keeps
  // the unsigned `1 - current` below from wrapping.
  if (current > 1 || info_->GetOptionKeyword(current) != "Off") return true;
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  // Picks the other of the first two options: 1 when "Off" is at 0, 0 when it is at 1.
  info_->SelectByListIndex(&creator, 1 - current);
  return true;
}

// One paper setting.

CMenuItems_SPPaper::~CMenuItems_SPPaper() = default;

bool CMenuItems_SPPaper::IsNoChangeMode() { return IsSPMultipleEdit(data_); }

// The view is made anew at each build, so the menu follows the edit mode of the moment.
void CMenuItems_SPPaper::BindView() {
  if (IsNoChangeMode())
    SetDspInfo(std::make_unique<CDspInfo_NoChange>(data_));
  else
    SetDspInfo(std::make_unique<CDspInfo_SPPaper>(data_));
  GetChangeFlags();
  if (info_) info_->UpdateCurrentIndex();
}

void CMenuItems_SPPaper::Build() {
  BindView();
  CMenuItems::Build();
}

bool CMenuItems_SPPaper::HasSeparatorAfter(unsigned option) {
  // Only the no-change view has this keyword, so a single edit gets no separator from here.
  return info_ && option < info_->GetOptionCount() && info_->GetOptionKeyword(option) == "NoChange";
}

unsigned CMenuItems_SPPaper::IndexFromCommandId(WORD id) {
  // In a multiple edit "No Change" is 0, the separator 1 and the first real option 2, which has to
  // become option 1 of the view.
  const unsigned index = CMenuItems::IndexFromCommandId(id);
  // The separator after "No Change" took the id after the first.
  return IsNoChangeMode() && index > 0 ? index - 1 : index;
}

bool CMenuItems_SPPaper::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  // The base stores the pick first; the cover copy below reads it from the settings.
  if (!CMenuItems::OnMenuCommand(id)) return false;
  // Both inserters go off before the copy, which includes the inserter setting and would otherwise
  // carry an "On" across.
  SwitchOff(data_, "SPTray8Inserter");
  SwitchOff(data_, "SPTray8Inserter2nd");
  GetChangeFlags();
  if (info_) info_->UpdateCurrentIndex();
  if (Reads(data_, "CoverOptions", "Both")) {
    // The start of the menu's name gives the direction: front to back for the cover menus, back to
    // front for the back cover ones. Other names copy nothing.
    if (name_.starts_with("MI_CoverPaper"))
      CopyCoverPaper(data_, true, true);
    else if (name_.starts_with("MI_BackCoverPaper"))
      CopyCoverPaper(data_, false, true);
  }
  return true;
}

}  // namespace Qvpf
