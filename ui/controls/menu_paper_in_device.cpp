// The paper-in-device entry: the trays' papers read from the per-tray
// settings, one record per distinct text, and a pick written through the
// constraint handler.
#include "menu_paper_in_device.h"

#include <algorithm>

#include "bidi_link.h"
#include "constraint/message/message.h"
#include "constraint/rule/cst_info.h"
#include "description/paper/paper_helpers.h"
#include "tray_texts.h"

namespace Qvpf {
// Lists the papers set for the trays, one menu item per distinct text, and applies a picked one as
// size, type and colour. Build names the features and collects the shared sizes first, because
// reading the trays and forming their texts depends on both. papers_ then gets its entries and
// BuildText adds one record for each in the same order, so a command id less firstId_ is an index
// into papers_. A paper with a hidden option is left out, one with a dimmed option is shown grey.
void CMenuItems_PaperInDevice::Build() {
  // Without device communication the trays report nothing.
  if (!IsBidiCommunicationOn(data_)) return;
  InitFeatureNames();
  CollectSharedTrayPaperSizes(&shared_, data_);
  CollectTrayPapers();
  BuildText();
}

void CMenuItems_PaperInDevice::InitFeatureNames() {
  sizeFeature_ = "PaperSize";
  typeFeature_ = "PaperType";
  colorFeature_ = "PaperColor";
}

void CMenuItems_PaperInDevice::GetOptionsInState(const std::string& feature, std::vector<std::string>* list,
                                                 int state) {
  const std::vector<std::string> found = OptionsInConstraintState(data_, feature, state);
  // Appends without clearing, so callers pass an empty list when they want this feature's options
  // alone.
  list->insert(list->end(), found.begin(), found.end());
}

bool CMenuItems_PaperInDevice::Contains(const std::string& keyword, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), keyword) != list.end();
}

bool CMenuItems_PaperInDevice::IsPaperExcluded(const TrayPaper& paper, const std::vector<std::string>& sizes,
                                               const std::vector<std::string>& types,
                                               const std::vector<std::string>& colors) {
  // One listed property is enough to exclude the paper. The caller's lists decide what that means:
  // hidden options in CollectTrayPapers, dimmed ones in BuildText.
  return Contains(paper.size, sizes) || Contains(paper.type, types) || Contains(paper.color, colors);
}

void CMenuItems_PaperInDevice::CollectTrayPapers() {
  papers_.clear();
  std::vector<std::string> trays, hiddenTrays, sizes, types, colors;
  if (data_->EnumOptions("InputBin", &trays, 0) != S_OK) return;
  GetOptionsInState("InputBin", &hiddenTrays, kCstHide);
  GetOptionsInState(sizeFeature_, &sizes, kCstHide);
  GetOptionsInState(typeFeature_, &types, kCstHide);
  GetOptionsInState(colorFeature_, &colors, kCstHide);
  DWORD counter = 1;
  for (const std::string& tray : trays) {
    // Trays skipped here do not advance the counter, whereas Bypass does although its paper is not
    // read. With Auto, a first tray, Bypass and another tray, the two trays read are counted as 1
    // and 3.
    if (tray == "Auto" || tray == "Auto_Type_Color" || Contains(tray, hiddenTrays)) continue;
    if (tray != "Bypass") {
      TrayPaper paper;
      // GetTrayPaper has to come first, as it fills the paper the other tests look at. Of several
      // trays with the same text the first one is kept.
      if (GetTrayPaper(AdjustTrayNumber(data_, counter), &paper) && !IsPaperExcluded(paper, sizes, types, colors) &&
          std::none_of(papers_.begin(), papers_.end(), [&](const TrayPaper& p) { return p.text == paper.text; }))
        papers_.push_back(std::move(paper));
    }
    ++counter;
  }
}

bool CMenuItems_PaperInDevice::GetTrayPaper(DWORD tray, TrayPaper* paper) {
  const auto read = [&](const char* name, std::string* out) {
    // An empty value counts as a failed read, and one failed read of the three rejects the tray.
    return data_->GetOption(TrayFeatureName(name, tray), out) == S_OK && !out->empty();
  };
  if (!read("PaperSize_Tray", &paper->size) || !read("PaperColor_Tray", &paper->color) ||
      !read("PaperType_Tray", &paper->type))
    return false;
  // Matches "*Size:" only at the start of the value. The measures move to width and length, and
  // the size becomes the option keyword that the exclusion lists and IsCurrentPaper compare with.
  if (paper->size.rfind("*Size:", 0) == 0) {
    if (!ParseCustomSizeText(paper->size, &paper->width, &paper->length)) return false;
    paper->size = "SpecifySize";
  }
  if (!IsDefinedPaper(*paper)) return false;
  std::u16string size, color, type;
  paper->text.clear();
  if (GetSizeText(*paper, &size)) paper->text = size;
  // The comma is added only after an earlier part, so a missing one leaves no gap: size "A4" and
  // type "Plain" without a colour give "A4, Plain".
  if (GetColorText(paper->color, &color)) paper->text += (paper->text.empty() ? u"" : u", ") + color;
  if (GetTypeText(paper->type, &type)) paper->text += (paper->text.empty() ? u"" : u", ") + type;
  return true;
}

bool CMenuItems_PaperInDevice::IsDefinedPaper(const TrayPaper& paper) {
  return paper.size != "*Undefined" && paper.color != "*Undefined" && paper.type != "*Undefined";
}

bool CMenuItems_PaperInDevice::GetSizeText(const TrayPaper& paper, std::u16string* text) {
  if (paper.size == "SpecifySize") return FormatCustomSizeText(data_, paper.width, paper.length, text);
  std::u16string name;
  // A display name of "unknown" is treated like a missing one, and the size is then left out of
  // the item's text.
  if (!data_->GetOptionDisplayName(sizeFeature_, paper.size, &name) || name.empty() || name == u"unknown")
    return false;
  *text = ChooseTraySizeName(name, shared_, data_);
  return true;
}

bool CMenuItems_PaperInDevice::GetTypeText(const std::string& type, std::u16string* text) {
  return GetPaperOptionText(data_, typeFeature_, type, kTextTypeBrackets, text);
}

bool CMenuItems_PaperInDevice::GetColorText(const std::string& color, std::u16string* text) {
  return GetPaperOptionText(data_, colorFeature_, color, 0, text);
}

void CMenuItems_PaperInDevice::BuildText() {
  std::vector<std::string> sizes, types, colors;
  GetOptionsInState(sizeFeature_, &sizes, kCstDimout);
  GetOptionsInState(typeFeature_, &types, kCstDimout);
  GetOptionsInState(colorFeature_, &colors, kCstDimout);
  for (const TrayPaper& paper : papers_) {
    UINT state = IsPaperExcluded(paper, sizes, types, colors) ? MFS_GRAYED : 0;
    // Both flags can be set together: a current paper with a dimmed option is checked and grey.
    if (IsCurrentPaper(paper)) state |= MFS_CHECKED;
    AddMenuItem(kMenuItemMask, MFT_STRING, state, paper.text);
  }
}

bool CMenuItems_PaperInDevice::IsCurrentPaper(const TrayPaper& paper) {
  std::string size, type, color;
  if (data_->GetOption(sizeFeature_, &size) != S_OK || data_->GetOption(typeFeature_, &type) != S_OK ||
      data_->GetOption(colorFeature_, &color) != S_OK)
    return false;
  if (size != paper.size || type != paper.type || color != paper.color) return false;
  // A standard size is settled by its keyword, but custom sizes share one and need their measures
  // compared as well.
  if (paper.size != "SpecifySize") return true;
  std::string widthFeature, lengthFeature;
  GetCustomSizeFeatures(&widthFeature, &lengthFeature);
  int width = 0, length = 0;
  // Tray measures are a hundred times the feature's values, and the division drops the rest: 21000
  // and 21050 both match 210.
  return data_->GetOptionInt(widthFeature, &width) == S_OK && data_->GetOptionInt(lengthFeature, &length) == S_OK &&
         width == paper.width / 100 && length == paper.length / 100;
}

void CMenuItems_PaperInDevice::GetCustomSizeFeatures(std::string* width, std::string* length) {
  *width = "CustomPageWidth";
  *length = "CustomPageLength";
}

bool CMenuItems_PaperInDevice::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  const size_t index = size_t(id - firstId_);
  // False also when a paper of this entry could not be applied, so the caller sees the pick as not
  // handled.
  return index < papers_.size() && ApplyPaper(papers_[index]);
}

bool CMenuItems_PaperInDevice::ChangeFeatureOption(const std::string& feature, const std::string& option) {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  return data_->ApplyOptionWith(feature, option, data_->GetCstHandler(), &creator);
}

bool CMenuItems_PaperInDevice::ApplyPaper(const TrayPaper& paper) {
  if (paper.size == "SpecifySize") {
    std::string width, length;
    GetCustomSizeFeatures(&width, &length);
    // The same division as in IsCurrentPaper, so that a custom paper applied here compares equal
    // there.
    data_->SetOptionInt(width, int(paper.width / 100));
    data_->SetOptionInt(length, int(paper.length / 100));
  }
  // The type is tried only after the size was accepted, and a failure of either ends the change
  // before the colour.
  if (!ChangeFeatureOption(sizeFeature_, paper.size) || !ChangeFeatureOption(typeFeature_, paper.type)) return false;
  // The colour follows the paper too; a model without a readable colour
  // lets the printer find the paper from any tray.
  std::string color;
  if (data_->GetOption(colorFeature_, &color) == S_OK) return ChangeFeatureOption(colorFeature_, paper.color);
  std::string bin;
  // With the tray already on Auto there is nothing to change, which counts as success.
  if (data_->GetOption("InputBin", &bin) == S_OK && bin == "Auto") return true;
  return ChangeFeatureOption("InputBin", "Auto");
}

}  // namespace Qvpf
