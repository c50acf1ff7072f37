// The paper menus' entries over the paper size, input bin and special
// sheet settings.
#include "paper_menus.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "button.h"
#include "constraint/message/message.h"
#include "constraint/rule/cst_info.h"
#include "description/paper/paper_helpers.h"
#include "description/text/pattern_fill.h"
#include "tray_texts.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// A size setting in tenths of a millimetre as whole millimetres, toward
// zero; 0 when it cannot be read.
std::u16string Millimetres(IDataMgr* data, const char* feature) {
  int value = 0;
  if (FAILED(data->GetOptionInt(feature, &value))) value = 0;
  return velwin::ToUtf16(std::to_string(value / 10));
}

}  // namespace

std::u16string FillCustomSizeText(IDataMgr* data, const std::u16string& pattern) {
  const std::array<std::u16string, 2> size = {Millimetres(data, "CustomPageWidth"),
                                              Millimetres(data, "CustomPageLength")};
  // Width fills the first "%s" and length the second; a third "%s" or a "%d" stays as written.
  return Qvps::FillPattern(pattern, Qvps::PatternInsert::kString, size, kCustomSizeTextMax);
}

// The paper sizes.

bool CMenuItems_PaperSize::GetFormType(unsigned option, int* kind) {
  DWORD type = 0, size = 0;
  const BYTE* value = nullptr;
  const std::string keyword = info_->GetOptionKeyword(option);
  if (data_->GetOptionAttributeRaw(GetFeatureName().c_str(), keyword.c_str(), "FormType", &type, &value, &size) !=
          S_OK ||
      !value || size < sizeof(int))
    return false;
  // Copied rather than cast, since a byte pointer promises no alignment for an int; the size check
  // above keeps the read inside the value.
  std::memcpy(kind, value, sizeof(int));
  return true;
}

// Changes state: a true result also reserves an id, so options must be asked about in menu order
// while ids are being handed out. With first id 10 and nine standard forms on 10 to 18, the
// separator gets 19 and the custom size 20.
bool CMenuItems_PaperSize::HasSeparatorAfter(unsigned option) {
  if (separator_ != 0 || !info_) return false;
  int kind = 0;
  if (!GetFormType(option, &kind) || kind != 0) return false;
  for (unsigned next = option + 1; next < info_->GetOptionCount(); ++next) {
    // Hidden options are passed over, so the first visible one decides; another standard form or
    // an unreadable kind means no separator here.
    if (info_->GetOptionState(next) == kDisplayHidden) continue;
    if (!GetFormType(next, &kind) || kind < 1 || kind > 3) return false;
    // The separator takes the id that comes next.
    separator_ = nextId_;
    return true;
  }
  return false;
}

// The separator uses up an id but no list position, so ids past it shift down by one. With first
// id 10 and separator 19, id 18 gives 8 and id 20 gives 10 - 1 = 9.
unsigned CMenuItems_PaperSize::IndexFromCommandId(WORD id) {
  unsigned index = unsigned(id - firstId_);
  if (separator_ != 0 && id >= separator_) --index;
  return index;
}

std::u16string CMenuItems_PaperSize::GetItemText(unsigned option) {
  const std::u16string text = CMenuItems::GetItemText(option);
  if (info_->GetOptionKeyword(option) != "SpecifySize") return text;
  return FillCustomSizeText(data_, text);
}

// True means the id belongs to this menu, not that the selection succeeded. The keyword lookup
// needs the option index, while SelectByListIndex takes the list index.
bool CMenuItems_PaperSize::OnMenuCommand(WORD id) {
  if (!InRange(id) || !info_) return false;
  const unsigned list = IndexFromCommandId(id);
  const unsigned option = info_->ListIndexToOptionIndex(list);
  // The custom size is set by its dialog, which commits it.
  if (info_->GetOptionKeyword(option) == "SpecifySize") {
    RunOptionAction(option);
    return true;
  }
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  info_->SelectByListIndex(&creator, list);
  return true;
}

// The input bins.

CMenuItems_InputBin::CMenuItems_InputBin(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                         WORD firstId)
    : CMenuItems(context, data, dialog, std::move(name), firstId) {
  // Gathered once at construction, so this entry's texts do not follow later tray changes;
  // GetTrayPaperSizeText uses it to decide how a size is written.
  CollectSharedTrayPaperSizes(&shared_, data_);
}

std::u16string CMenuItems_InputBin::GetItemText(unsigned option) {
  const std::string keyword = info_->GetOptionKeyword(option);
  // These choices name no numbered tray, so they keep the plain text.
  if (keyword == "Auto" || keyword == "Auto_Type_Color" || keyword == "Bypass") return CMenuItems::GetItemText(option);
  return BuildTrayItemText(option);
}

std::u16string CMenuItems_InputBin::BuildTrayItemText(unsigned option) {
  std::u16string text = DecorateTitleText(CMenuItems::GetItemText(option));
  // The tray number is worked out from the option's place in the list, not from its keyword; an
  // "Auto_Type_Color" bin is no tray and is taken off the count.
  DWORD before = info_->CountListedOptions(option);
  std::vector<std::string> bins;
  if (data_->EnumOptions("InputBin", &bins, 0) == S_OK &&
      std::find(bins.begin(), bins.end(), "Auto_Type_Color") != bins.end())
    --before;
  const DWORD tray = AdjustTrayNumber(data_, before);
  std::u16string info, part;
  // Each getter runs as the argument, filling part before the body reads it; a false result skips
  // whatever part still holds. Commas go only between found pieces, as in "LEF, Plain".
  const auto add = [&](bool found) {
    if (!found) return;
    if (!info.empty()) info += u", ";
    info += part;
  };
  add(GetTrayPaperSizeText(TrayFeatureName("PaperSize_Tray", tray), &part, data_, shared_));
  add(GetTrayFeedDirectionText(TrayFeatureName("PaperDirection_Tray", tray), &part, data_));
  add(GetTrayPaperTypeText(TrayFeatureName("PaperType_Tray", tray), &part, data_));
  add(GetTrayPaperColorText(TrayFeatureName("PaperColor_Tray", tray), &part, data_));
  if (!info.empty()) text += u" - " + info;
  return text;
}

// The dialog entries, checked while their settings are in use.

UINT CMenuAction_TransparencySeparators::ApplyDisplayState() {
  // The base class's flags are kept and the check is only added to them.
  const UINT flags = CMenuAction::ApplyDisplayState();
  const bool used = IsFeatureOptionEqual(data_, "SeparatorOptions", "Blank") ||
                    IsFeatureOptionEqual(data_, "SeparatorOptions", "Printed");
  return used ? flags | MF_CHECKED : flags;
}

UINT CMenuAction_MixedSizeSettings::ApplyDisplayState() {
  const UINT flags = CMenuAction::ApplyDisplayState();
  return IsFeatureOptionEqual(data_, "EnableMixSizePrint", "True") ? flags | MF_CHECKED : flags;
}

UINT CMenuAction_SeparatorsCovers::ApplyDisplayState() {
  const UINT flags = CMenuAction::ApplyDisplayState();
  // One setting in use is enough for the check. InsertSeparators is tested for both "On" and
  // "True" because its switch may use either keyword.
  const bool used = IsFeatureOptionEqual(data_, "AddFrontCover", "On") ||
                    IsFeatureOptionEqual(data_, "AddBackCover", "On") ||
                    IsFeatureOptionEqual(data_, "InsertSeparators", "On") ||
                    IsFeatureOptionEqual(data_, "InsertSeparators", "True");
  return used ? flags | MF_CHECKED : flags;
}

}  // namespace Qvpf
