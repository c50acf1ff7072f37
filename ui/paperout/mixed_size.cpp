// The mixed paper sizes dialog, its partner and information texts, and the
// partner table and size-class test that the previews share.
#include "mixed_size.h"

#include <algorithm>
#include <array>
#include <utility>

#include "button.h"
#include "constraint/message/message.h"

namespace Qvpf {
namespace {

// Searched in this order; the first row of the size wins.
constexpr std::array<std::pair<const char*, const char*>, 10> kMixedSizePartnerTable = {{
    {"A3", "A4"},
    {"A4", "A3"},
    {"B4", "B5"},
    {"B5", "B4"},
    {"Tabloid", "Letter"},
    {"Letter", "Tabloid"},
    {"8KAI", "16KAI"},
    {"16KAI", "8KAI"},
    {"8KAI_GCO", "16KAI_GCO"},
    {"16KAI_GCO", "8KAI_GCO"},
}};

// The dialog raises this setting when it opens and lowers it in both OnOK and OnCancel, so each
// handler that closes the dialog has to clear it as well.
constexpr char kOpenFlag[] = "IsOpenMixSizeDialog";

// A setting that cannot be read is empty: it equals no option.
std::string MixOption(IDataMgr* data, const char* feature) {
  std::string value;
  if (FAILED(data->GetOption(feature, &value))) value.clear();
  return value;
}

}  // namespace

// The comparison is exact and case-sensitive, so "a4" or an empty size finds no row. The partner
// string is written on both paths, so a value left in it from an earlier call does not survive.
bool GetMixedSizePartner(const std::string& paper, std::string* partner) {
  for (const auto& [size, other] : kMixedSizePartnerTable)
    if (paper == size) {
      *partner = other;
      return true;
    }
  partner->clear();
  return false;
}

// A macro that cannot be expanded and an empty paper both answer false, so false does not mean
// that the paper belongs to the opposite size class.
bool IsPaperSizeInMacro(IDataMgr* data, const std::string& macro, const std::string& paper) {
  std::vector<std::string> listed;
  if (!data->ExpandMacro(macro, "PaperSize", &listed) || paper.empty()) return false;
  return std::find(listed.begin(), listed.end(), paper) != listed.end();
}

bool IsCurrentPaperSizeInMacro(IDataMgr* data, const std::string& macro) {
  return IsPaperSizeInMacro(data, macro, MixOption(data, "PaperSize"));
}

// The dialog.

LRESULT CDlgMixedSizeSettings::OnInitDialog(CMsgInfo* record) {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, record ? record->window : nullptr);
  // The flag is applied before the base class initialises the dialog, so whatever the rules change
  // is already in the settings by then.
  data_->ApplyOptionWith(kOpenFlag, "True", data_->GetCstHandler(), &creator);
  return CDspDlg::OnInitDialog(record);
}

LRESULT CDlgMixedSizeSettings::OnOK(CMsgInfo* record) {
  // A refused value returns before the flag is touched: the dialog stays open and the flag stays
  // "True".
  if (!ValidateOnApply(record)) return 0;
  data_->SetOption(kOpenFlag, "False");
  return EndDialog(record->window, IDOK);
}

LRESULT CDlgMixedSizeSettings::OnCancel(CMsgInfo* record) {
  data_->SetOption(kOpenFlag, "False");
  return CDspDlg::OnCancel(record);
}

// The partner text.

LRESULT CStaticText_MixPageSize::Refresh(CMsgInfo*) {
  // The display info binds its feature while it takes the change flags;
  // without that the title has no name to show.
  GetChangeFlags();
  SetTitleText();
  std::string partner;
  std::u16string text;
  // "Letter" gives the partner "Tabloid", whose display name becomes the text. Without a partner
  // the text is still empty, and a failed name lookup clears it, so the window does not keep the
  // partner of an earlier paper.
  if (GetMixedSizePartner(MixOption(data_, "PaperSize"), &partner) &&
      !data_->GetOptionDisplayName("PaperSize", partner, &text))
    text.clear();
  SetWindowTextW(window_, text.c_str());
  RefreshDisplayState();
  return 1;
}

// The information text.

bool CStaticText_MixPageInfo::IsSmallPaperSize(const std::string& paper) {
  return IsPaperSizeInMacro(data_, "@CM_PaperSize_Small", paper);
}

bool CStaticText_MixPageInfo::IsBigPaperSize(const std::string& paper) {
  return IsPaperSizeInMacro(data_, "@CM_PaperSize_Big", paper);
}

// "Off", "All" and an unreadable (empty) rotation all count as not oriented.
bool CStaticText_MixPageInfo::IsOrientedRotation(const std::string& rotation) {
  return rotation == "Portrait" || rotation == "Landscape";
}

bool CStaticText_MixPageInfo::ShowInfoText(const std::u16string& text) {
  SetWindowTextW(window_, text.c_str());
  RefreshDisplayState();
  return true;
}

bool CStaticText_MixPageInfo::ShowInfo(bool b) {
  std::u16string text;
  if (!data_->GetFeatureDisplayName(b ? "MixSizeInfo_B" : "MixSizeInfo_A", &text)) text.clear();
  return ShowInfoText(text);
}

// For a small size the pair is Portrait with Landscape. If both settings match and the rotation is
// "Off", text B shows; with the rotation "Portrait" the same settings show text A. An orientation
// that does not match makes the pair false, which an oriented rotation then turns into B.
bool CStaticText_MixPageInfo::ShowSizeInfo(const std::string& rotation, const char* orientation,
                                           const char* mixOrientation) {
  const bool turned = IsFeatureOptionEqual(data_, "Orientation", orientation) &&
                      IsFeatureOptionEqual(data_, "MixPageOrientation", mixOrientation);
  // A rotation to one orientation turns the answer round.
  return ShowInfo(IsOrientedRotation(rotation) ? !turned : turned);
}

bool CStaticText_MixPageInfo::ShowSmallSizeInfo(const std::string& rotation) {
  return ShowSizeInfo(rotation, "Portrait", "Landscape");
}

bool CStaticText_MixPageInfo::ShowBigSizeInfo(const std::string& rotation) {
  return ShowSizeInfo(rotation, "Landscape", "Portrait");
}

LRESULT CStaticText_MixPageInfo::Refresh(CMsgInfo*) {
  const std::string rotation = MixOption(data_, "ImageRotation");
  // Only an exact "False" stops here. An unreadable setting is empty and goes on to the tests
  // below.
  if (MixOption(data_, "EnableMixSizePrint") == "False") {
    ShowInfo(false);
  } else if (MixOption(data_, "pfsst_MixSizeSettingPattern") == "Second" && MixOption(data_, "FitToOrientation") == "On") {
    // The paper size plays no part in this case. An unreadable rotation is empty and so differs
    // from "Off", which gives text B.
    ShowInfo(rotation != "Off");
  } else {
    const std::string paper = MixOption(data_, "PaperSize");
    // The small class is asked first, so a paper listed in both macros counts as small.
    if (IsSmallPaperSize(paper))
      ShowSmallSizeInfo(rotation);
    else if (IsBigPaperSize(paper))
      ShowBigSizeInfo(rotation);
    else
      ShowInfo(false);
  }
  return 1;
}

}  // namespace Qvpf
