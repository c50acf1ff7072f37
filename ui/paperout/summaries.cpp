// The summaries' lines, built from the current settings on every refresh.
#include "summaries.h"

#include <algorithm>
#include <vector>

#include "bidi_link.h"
#include "button.h"
#include "description/paper/paper_helpers.h"
#include "description/text/string_convert.h"
#include "dsp_info.h"
#include "mixed_size.h"
#include "tray_texts.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

constexpr char16_t kLineBreak[] = u"\r\n";

// A failed read gives an empty string, which equals none of the option names the callers compare
// it with, so they take their default branch.
std::string SummaryOption(IDataMgr* data, const std::string& feature) {
  std::string value;
  if (FAILED(data->GetOption(feature, &value))) value.clear();
  return value;
}

bool IsAuto(const std::string& bin) { return bin == "Auto" || bin == "Auto_Type_Color"; }

// A display name that cannot be read is empty.
std::u16string OptionName(IDataMgr* data, const std::string& feature, const std::string& option) {
  std::u16string name;
  if (!data->GetOptionDisplayName(feature, option, &name)) name.clear();
  return name;
}

// Besides feature titles, this fetches the brackets, which are stored under the keys
// "Parentheses_Left" and "Parentheses_Right".
std::u16string KeyName(IDataMgr* data, const std::string& key) {
  std::u16string name;
  if (!data->GetFeatureDisplayName(key, &name)) name.clear();
  return name;
}

std::u16string Text(IDataMgr* data, UINT id) {
  std::u16string text;
  if (!data->GetDescriptionResourceString(id, &text)) text.clear();
  return text;
}

// With always set, even an empty text gets the break first: "A" becomes "\r\nA". Without it the
// first line stands alone as "A", and only later lines are preceded by a break.
void AddLine(std::u16string* text, const std::u16string& line, bool always) {
  if (always || !text->empty()) *text += kLineBreak;
  *text += line;
}

}  // namespace

// The paper summary.

CEditBox_PaperSummary::CEditBox_PaperSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                             const std::string&)
    : CEditBox_Summary(context, data, dialog, std::move(name)), bins_(CreateDspInfo(data, "InputBin", nullptr)) {}

// Defined here because destroying bins_ needs the full CDspInfo type, which dsp_info.h brings into
// this file.
CEditBox_PaperSummary::~CEditBox_PaperSummary() = default;

std::string CEditBox_PaperSummary::GetSummaryMenuName() {
  if (name_ != "EDT_T003_PaperSummary" || !MenuButtonAllows("BTN_T003_SelectPaper")) return {};
  return "MN_SelectPaper";
}

LRESULT CEditBox_PaperSummary::Refresh(CMsgInfo*) {
  // The tray lines built below read shared_ through GetTrayPaperSizeText, so it has to be filled
  // before any of them.
  CollectSharedTrayPaperSizes(&shared_, data_);
  GetChangeFlags();
  std::u16string text, line;
  // The paper size is the only line a fax job can get; all the others are inside the test that
  // follows.
  if (BuildFeatureLine("PaperSize", &line)) text = line;
  if (!IsFeatureOptionEqual(data_, "JobType", "Fax")) {
    // Each line starts on its own, also after a missing paper size line.
    const auto add = [&](bool made) {
      if (made) AddLine(&text, line, true);
    };
    // The builder runs as the argument, so line already holds the new text when the lambda appends
    // it. One buffer can serve all the calls because each builder clears it first. The order of
    // the calls is the order of the lines in the field.
    add(BuildMixedSizeLine(&line));
    add(BuildFeatureLine("PaperColor", &line));
    add(BuildFeatureLine("PaperType", &line));
    add(BuildInputBinLine(&line));
    add(BuildCoverLine("AddFrontCover", "FrontCoverTray", kTextFrontCoverLabel, &line));
    add(BuildCoverLine("AddBackCover", "BackCoverTray", kTextBackCoverLabel, &line));
    add(BuildCoverLine("InsertSeparators", "SeparatorTray", kTextSeparatorsLabel, &line));
    add(BuildTransparencyLine(&line));
  }
  SetWindowTextW(window_, text.c_str());
  RefreshDisplayState();
  return 1;
}

// Makes a "title: value" line from the feature's current option. Colour and type depend on the
// tray: the colour appears only with an automatic tray, while the type also depends on the device
// type.
bool CEditBox_PaperSummary::BuildFeatureLine(const std::string& feature, std::u16string* out) {
  out->clear();
  const std::string bin = SummaryOption(data_, "InputBin");
  if (feature == "PaperColor" && !IsAuto(bin)) return false;
  if (feature == "PaperType") {
    const std::string device = SummaryOption(data_, "pfsst_DeviceType");
    // For the device type "Printer" the type is shown with every tray but "Bypass", whose own line
    // in BuildInputBinLine already names it. For other device types it is shown only with an
    // automatic tray.
    if ((device != "Printer" && !IsAuto(bin)) || (bin == "Bypass" && device == "Printer")) return false;
  }
  std::string option;
  if (FAILED(data_->GetOption(feature, &option))) return false;
  std::u16string value = DecorateTitleText(OptionName(data_, feature, option));
  // The tab test needs the option's internal name, such as "Tab1", not the display name just put
  // in value.
  if (feature == "PaperType") AppendTabNumber(option, &value);
  *out = RemoveMnemonics(DecorateTitleText(KeyName(data_, feature))) + u": " + value;
  return true;
}

// Leaves the text alone unless the option is "Tab1" to "Tab4". The number comes from
// "NumberInSequence", not from the option: "Tab2" with a sequence of 3 adds 3 in brackets. An
// unreadable sequence adds 0.
void CEditBox_PaperSummary::AppendTabNumber(const std::string& option, std::u16string* text) {
  if (option != "Tab1" && option != "Tab2" && option != "Tab3" && option != "Tab4") return;
  int number = 0;
  if (FAILED(data_->GetOptionInt("NumberInSequence", &number))) number = 0;
  *text += KeyName(data_, "Parentheses_Left") + AnsiToWString(std::to_string(number)) +
           KeyName(data_, "Parentheses_Right");
}

// The label is written even when no partner size is found, and the line then ends after the colon.
bool CEditBox_PaperSummary::BuildMixedSizeLine(std::u16string* out) {
  out->clear();
  if (!IsFeatureOptionEqual(data_, "EnableMixSizePrint", "True")) return false;
  *out = RemoveMnemonics(DecorateTitleText(Text(data_, kTextMixedSizeLabel))) + u": ";
  std::string partner;
  if (GetMixedSizePartner(SummaryOption(data_, "PaperSize"), &partner))
    *out += DecorateTitleText(OptionName(data_, "PaperSize", partner));
  return true;
}

// The front cover, back cover and separators pass "BypassPaperType", so their result is the same
// in every language. Transparencies pass "OHPPaperType", which is read only when "PDLKind" is
// "PS".
std::u16string CEditBox_PaperSummary::BypassText(const std::string& tray, const char* postScriptType) {
  const std::string typeFeature = IsFeatureOptionEqual(data_, "PDLKind", "PS") ? postScriptType : "BypassPaperType";
  const std::string type = SummaryOption(data_, typeFeature);
  std::u16string text = DecorateTitleText(OptionName(data_, typeFeature, type));
  AppendTabNumber(type, &text);
  return DecorateTitleText(OptionName(data_, "InputBin", tray)) + u", " + text;
}

// An automatic tray gets no line, since BuildFeatureLine then gives the colour and type instead.
// An unreadable tray is not automatic, so it still produces the label.
bool CEditBox_PaperSummary::BuildInputBinLine(std::u16string* out) {
  out->clear();
  const std::string bin = SummaryOption(data_, "InputBin");
  if (IsAuto(bin)) return false;
  const std::u16string name = OptionName(data_, "InputBin", bin);
  // The bypass line has neither the label nor reported tray contents; it is the tray's name, a
  // comma and the chosen paper type.
  if (bin == "Bypass") {
    const std::string typeFeature = IsFeatureOptionEqual(data_, "PDLKind", "PS") ? "PaperType" : "BypassPaperType";
    const std::string type = SummaryOption(data_, typeFeature);
    std::u16string text = DecorateTitleText(OptionName(data_, typeFeature, type));
    AppendTabNumber(type, &text);
    *out = name + u", " + text;
    return true;
  }
  *out = RemoveMnemonics(DecorateTitleText(Text(data_, kTextInputTrayLabel))) + u": " + name;
  // An empty answer must also drop the brackets, or the line would end in an empty pair.
  const std::u16string info = GetTrayInfoText(bin);
  if (!info.empty()) *out += KeyName(data_, "Parentheses_Left") + info + KeyName(data_, "Parentheses_Right");
  return true;
}

// Shared by both covers and the separators; the caller names the switch, the tray feature and the
// label. An unreadable switch counts as off. What follows the label depends on the tray: bypass
// adds the chosen type, the interposer adds at most tab stock, and other trays add what they
// report.
bool CEditBox_PaperSummary::BuildCoverLine(const std::string& onOff, const std::string& tray, UINT label,
                                           std::u16string* out) {
  out->clear();
  std::string state;
  // The sample's separators switch says "False" where the covers say "Off".
  if (FAILED(data_->GetOption(onOff, &state)) || state == "Off" || state == "False") return false;
  *out = RemoveMnemonics(DecorateTitleText(Text(data_, label))) + u": ";
  const std::string t = SummaryOption(data_, tray);
  if (t == "Bypass") {
    *out += BypassText(t, "BypassPaperType");
  } else if (t == "Interposer") {
    *out += DecorateTitleText(OptionName(data_, tray, t));
    // Only tab stock is named for the interposer; with any other type the line ends at the tray's
    // name.
    if (IsFeatureOptionEqual(data_, "InterposerPaperType", "TabStock"))
      *out += u", " + DecorateTitleText(OptionName(data_, "InterposerPaperType", "TabStock"));
  } else {
    *out += DecorateTitleText(OptionName(data_, tray, t));
    const std::u16string info = GetTrayInfoText(t);
    if (!info.empty()) *out += KeyName(data_, "Parentheses_Left") + info + KeyName(data_, "Parentheses_Right");
  }
  return true;
}

// The line is left out when "SeparatorOptions" is "None". The tray itself comes from
// "OHPPaperTray", whose "Auto" is worded by a description string instead of the option's display
// name.
bool CEditBox_PaperSummary::BuildTransparencyLine(std::u16string* out) {
  out->clear();
  if (IsFeatureOptionEqual(data_, "SeparatorOptions", "None")) return false;
  *out = RemoveMnemonics(DecorateTitleText(Text(data_, kTextTransparencyLabel))) + u": ";
  const std::string t = SummaryOption(data_, "OHPPaperTray");
  if (t == "Auto") {
    *out += Text(data_, kTextTransparencyAuto);
  } else if (t == "Bypass") {
    *out += BypassText(t, "OHPPaperType");
  } else {
    *out += DecorateTitleText(OptionName(data_, "OHPPaperTray", t));
    const std::u16string info = GetTrayInfoText(t);
    if (!info.empty()) *out += KeyName(data_, "Parentheses_Left") + info + KeyName(data_, "Parentheses_Right");
  }
  return true;
}

// Turns a tray's option name into a tray number, then joins the size, colour and type read from
// the features of that number. A tray not among the "InputBin" options gives an empty text, which
// callers take as nothing to add in brackets.
std::u16string CEditBox_PaperSummary::GetTrayInfoText(const std::string& tray) {
  if (!IsBidiCommunicationOn(data_) || !bins_) return {};
  std::vector<std::string> bins;
  if (data_->EnumOptions("InputBin", &bins, 0) != S_OK) return {};
  const auto at = std::find(bins.begin(), bins.end(), tray);
  if (at == bins.end()) return {};
  // The count below is taken from bins_, so it is updated first, on every call.
  bins_->Update("InputBin");
  DWORD before = bins_->CountListedOptions(unsigned(at - bins.begin()));
  // With this entry in the list the count drops by one: a count of 3 goes to AdjustTrayNumber as
  // 2.
  if (std::find(bins.begin(), bins.end(), "Auto_Type_Color") != bins.end()) --before;
  const DWORD n = AdjustTrayNumber(data_, before);
  std::u16string info, part;
  // The comma is added only when something is already there, so a tray with a size and a type but
  // no colour reads "size, type" with no gap. As in Refresh, part is filled before the lambda
  // runs.
  const auto add = [&](bool found) {
    if (!found) return;
    if (!info.empty()) info += u", ";
    info += part;
  };
  add(GetTrayPaperSizeText(TrayFeatureName("PaperSize_Tray", n), &part));
  add(GetTrayPaperColorText(TrayFeatureName("PaperColor_Tray", n), &part));
  add(GetTrayPaperTypeText(TrayFeatureName("PaperType_Tray", n), &part));
  return info;
}

bool CEditBox_PaperSummary::GetTrayPaperSizeText(const std::string& feature, std::u16string* out) {
  const std::string value = SummaryOption(data_, feature);
  if (value.empty()) return false;
  // Values starting with "*Size:" are left to the shared helper. Any other value is looked up as a
  // "PaperSize" option, and a display name of "unknown" counts as no size.
  if (value.rfind("*Size:", 0) == 0) return Qvpf::GetTrayPaperSizeText(feature, out, data_, shared_);
  // The form's name as the user sees it, not its base name.
  std::u16string name;
  if (!data_->GetOptionDisplayName("PaperSize", value, &name) || name == u"unknown") return false;
  *out = ChooseTraySizeName(name, shared_, data_);
  return true;
}

bool CEditBox_PaperSummary::GetTrayPaperTypeText(const std::string& feature, std::u16string* out) {
  // The raw option is read as well as the text because AppendTabNumber recognises tabs by option
  // name.
  const std::string value = SummaryOption(data_, feature);
  std::u16string text;
  if (value.empty() || !Qvpf::GetTrayPaperTypeText(feature, &text, data_)) return false;
  AppendTabNumber(value, &text);
  *out = text;
  return true;
}

bool CEditBox_PaperSummary::GetTrayPaperColorText(const std::string& feature, std::u16string* out) {
  // The Qvpf:: qualifier is needed: inside the class the plain name finds this member, which takes
  // different arguments, and hides the namespace function.
  return Qvpf::GetTrayPaperColorText(feature, out, data_);
}

void CEditBox_PaperSummary::StripBracketedText(std::u16string* name, UINT id) {
  Qvpf::StripBracketedText(name, id, data_);
}

// The finishing summary.

std::string CEditBox_FinishingSummary::GetSummaryMenuName() {
  return MenuButtonAllows("BTN_T003_SelectFinishing") ? "MN_SelectFinishing" : std::string();
}

LRESULT CEditBox_FinishingSummary::Refresh(CMsgInfo*) {
  GetChangeFlags();
  std::u16string text, line;
  // A fax job adds no lines, so the field is emptied rather than left with the previous job's
  // text.
  if (!IsFeatureOptionEqual(data_, "JobType", "Fax")) {
    // Passing false keeps the field from starting with a blank line when there is no staple line,
    // unlike the paper summary.
    const auto add = [&](bool made) {
      if (made) AddLine(&text, line, false);
    };
    add(BuildStapleLine(&line));
    add(BuildPunchLine(&line));
    add(BuildFoldLine(&line));
    add(BuildZFoldLine(&line));
    add(BuildCollateLine(&line));
  }
  SetWindowTextW(window_, text.c_str());
  RefreshDisplayState();
  return 1;
}

// Makes no line when the feature is unreadable or equals the given none value. Otherwise the
// result can span several lines of the field, because the position goes below the name.
bool CEditBox_FinishingSummary::BuildPositionLine(const char* feature, const char* none, const char* position,
                                                  std::u16string* out) {
  out->clear();
  std::string option;
  if (FAILED(data_->GetOption(feature, &option)) || option == none) return false;
  *out = DecorateTitleText(OptionName(data_, feature, option));
  // With mixed sizes on the position depends on each page: only the name.
  if (IsFeatureOptionEqual(data_, "EnableMixSizePrint", "False")) {
    // The position is itself an option, so its display name is what gets shown. Line feeds in that
    // name become "\r\n", the break a Windows edit control needs.
    const std::string where = SummaryOption(data_, position);
    *out += u":\r\n" + RemoveMnemonics(ConvertLfToCrLf(DecorateTitleText(OptionName(data_, position, where))));
  }
  return true;
}

// "Staple1" takes its position from "1Staple" and any other value from "2Staple". The choice does
// not matter for "Off", because BuildPositionLine returns before reading the position.
bool CEditBox_FinishingSummary::BuildStapleLine(std::u16string* out) {
  return BuildPositionLine("StapleInMenu", "Off",
                           IsFeatureOptionEqual(data_, "StapleInMenu", "Staple1") ? "1Staple" : "2Staple", out);
}

// The punch position is read from "2Staple", the same feature that two staples use, so the two
// lines show the same position.
bool CEditBox_FinishingSummary::BuildPunchLine(std::u16string* out) {
  return BuildPositionLine("PunchHoleInMenu", "None", "2Staple", out);
}

bool CEditBox_FinishingSummary::BuildFoldLine(std::u16string* out) {
  out->clear();
  std::string option;
  if (FAILED(data_->GetOption("FoldingType", &option)) || option == "Off") return false;
  struct Title {
    const char* option;
    const char* key;
  };
  // Inside and outside variants share a title, so "ZTriFoldSingleOutside" is headed by the text of
  // "ZTriFoldSingleTitle" and its own display name follows the colon.
  static constexpr Title kTitles[] = {
      {"BiFoldSingleInside", "BiFoldSingleTitle"},     {"BiFoldSingleOutside", "BiFoldSingleTitle"},
      {"BiFoldMutiple", "BiFoldMultipleTitle"},        {"BiFoldAndStapleMultiple", "BiFoldMultipleTitle"},
      {"CTriFoldSingleInside", "CTriFoldSingleTitle"}, {"CTriFoldSingleOutside", "CTriFoldSingleTitle"},
      {"ZTriFoldSingleInside", "ZTriFoldSingleTitle"}, {"ZTriFoldSingleOutside", "ZTriFoldSingleTitle"},
  };
  // An option not in the table is looked up under its own name as the title key.
  std::string key = option;
  for (const Title& title : kTitles)
    if (option == title.option) key = title.key;
  *out = DecorateTitleText(KeyName(data_, key)) + u": " +
         RemoveMnemonics(DecorateTitleText(OptionName(data_, "FoldingType", option)));
  return true;
}

// The text starts from the feature's title, not the option's name, so every setting but "Off"
// reads the same up to the colon.
bool CEditBox_FinishingSummary::BuildZFoldLine(std::u16string* out) {
  out->clear();
  std::string option;
  if (FAILED(data_->GetOption("ZFoldHalfSheet", &option)) || option == "Off") return false;
  *out = RemoveMnemonics(DecorateTitleText(KeyName(data_, "ZFoldHalfSheet")));
  // The side is added only while mixed sizes are "False", the same rule as for staple and punch
  // positions.
  if (IsFeatureOptionEqual(data_, "EnableMixSizePrint", "False")) {
    const std::string side = SummaryOption(data_, "ZFoldHalfSheetOrientation");
    *out += u": " + RemoveMnemonics(DecorateTitleText(OptionName(data_, "ZFoldHalfSheetOrientation", side)));
  }
  return true;
}

// Returns true even when the option cannot be read, so every job but a fax has this last line.
// Assigning out replaces the previous line's text, which is why no clear is needed.
bool CEditBox_FinishingSummary::BuildCollateLine(std::u16string* out) {
  *out = DecorateTitleText(OptionName(data_, "Collate", SummaryOption(data_, "Collate")));
  return true;
}

}  // namespace Qvpf
