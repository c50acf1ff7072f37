// The finishing preview's tooltips: texts built from display names, each
// piece decorated as the control's texts are and without mnemonics.
#include "finishing_bitmap_tt.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <new>

#include "button.h"
#include "description/text/string_convert.h"
#include "finishing_bitmap.h"
#include "interface/data_mgr_interface.h"
#include "tool_tip.h"
#include "velwin/window.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

// String resource ids for GetDescriptionResourceString. The separators go through Piece like the
// names, so they are decorated and stripped of mnemonics too.
constexpr UINT kNameValueSeparator = 26300;
constexpr UINT kItemSeparator = 26301;
constexpr UINT kOnText = 26302;
constexpr UINT kHeaderFooterText = 20510;

}  // namespace

// A text of up to 255 units comes back unchanged. One of 300 units is cut to 255, or to 254 when
// the last unit kept would be a high surrogate.
std::u16string CutToolText(const std::u16string& text) {
  constexpr size_t kMax = CFinishingBitmapTT::kTextUnits - 1;
  if (text.size() <= kMax) return text;
  size_t end = kMax;
  // A high surrogate whose low half falls beyond the cut goes too.
  if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
  return text.substr(0, end);
}

// The text of one tool as it is built.
class CFinishingBitmapTT::Text {
 public:
  // Borrows both pointers; BuildTool makes one Text for each tool it builds and drops it on
  // return.
  Text(IDataMgr* data, CFinishingBitmap* owner) : data_(data), owner_(owner) {}
  bool Empty() const { return text_.empty(); }
  void Clear() { text_.clear(); }
  const std::u16string& Value() const { return text_; }
  void Piece(const std::u16string& piece) { text_ += RemoveMnemonics(owner_->DecorateTitleText(piece)); }
  // Answers false and appends nothing when the lookup fails. Separator and Item ignore that
  // answer, so without its separator text an item still counts as built.
  bool String(UINT id) {
    std::u16string s;
    if (!data_->GetDescriptionResourceString(id, &s)) return false;
    Piece(s);
    return true;
  }
  // Does nothing on an empty text, so a builder can call it before an item without knowing whether
  // that item comes first.
  void Separator() {
    if (!Empty()) String(kItemSeparator);
  }
  // Feature F with its current option V: both display names.
  bool Item(const char* feature) {
    // All three lookups run before the first Piece, so a failed one never leaves half an item in
    // the text.
    std::string option;
    std::u16string name, value;
    if (FAILED(data_->GetOption(feature, &option)) || !data_->GetFeatureDisplayName(feature, &name) ||
        !data_->GetOptionDisplayName(feature, option, &value))
      return false;
    Piece(name);
    String(kNameValueSeparator);
    Piece(value);
    return true;
  }

 private:
  IDataMgr* data_;
  CFinishingBitmap* owner_;
  std::u16string text_;
};

CFinishingBitmapTT::CFinishingBitmapTT(CToolTip* tooltip, IDataMgr* data, CFinishingBitmap* owner)
    : tooltip_(tooltip), data_(data), owner_(owner) {}

CFinishingBitmapTT::~CFinishingBitmapTT() = default;

// UpdateTools refuses to work until the slots made here exist. A second call keeps the slots and
// their texts but adds the tools to the tooltip again.
bool CFinishingBitmapTT::CreateTools() {
  if (!slots_) {
    slots_.reset(new (std::nothrow) Slot[kTools]);
    if (!slots_) return false;
    // The array form of new used above leaves the memory unset. Zeroing it makes each tool invalid
    // with an empty, terminated text before the pointers are handed to the tooltip.
    std::memset(slots_.get(), 0, sizeof(Slot) * kTools);
  }
  if (!tooltip_) return false;
  for (int i = 0; i < kTools; ++i)
    tooltip_->AddToolRect(UINT_PTR(kFirstToolId + i), RECT{}, reinterpret_cast<LPCWSTR>(slots_[i].text));
  return true;
}

bool CFinishingBitmapTT::UpdateTools(HWND dialog, int controlId) {
  if (!dialog || !slots_ || !tooltip_) return false;
  // The texts come first because building them sets the valid flags that decide the rectangles
  // below.
  BuildToolTexts();
  // Stays all zero when the dialog has no such control; the tools are then laid out from the
  // dialog's client origin.
  RECT rect{};
  HWND control = GetDlgItem(dialog, controlId);
  if (control) {
    GetWindowRect(control, &rect);
    // GetWindowRect gives screen coordinates. The null source window stands for the screen, and
    // the 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  }
  for (int i = 0; i < kTools; ++i) {
    // An invalid tool keeps this empty rectangle, which contains no point.
    RECT tool{};
    if (slots_[i].valid) {
      // Four tools to a column, in step with the icon positions in the layer table. Tool 5
      // (folding) has i / 4 = 1 and i % 4 = 1, so it starts at x 36, y 32 from the control's
      // corner, where the folding icon is drawn.
      tool.left = rect.left + (i / 4) * 34 + 2;
      tool.right = tool.left + 32;
      tool.top = rect.top + (i % 4) * 32;
      tool.bottom = tool.top + 32;
    }
    tooltip_->SetToolRect(UINT_PTR(kFirstToolId + i), tool);
    tooltip_->UpdateRectToolText(UINT_PTR(kFirstToolId + i), reinterpret_cast<LPCWSTR>(slots_[i].text));
  }
  return true;
}

void CFinishingBitmapTT::BuildToolTexts() {
  // A failed builder leaves its tool cleared and stops the building; the
  // later tools keep their texts.
  for (int i = 0; i < kTools; ++i)
    if (!BuildTool(i)) break;
}

// The slot is cleared before the builder runs and filled only after it succeeds, so a failure
// cannot leave an old or partial text behind.
bool CFinishingBitmapTT::BuildTool(int i) {
  if (!slots_ || i < 0 || i >= kTools) return false;
  Slot& slot = slots_[i];
  slot.valid = 0;
  slot.text[0] = 0;
  Text text(data_, owner_);
  const Built built = Build(i, &text);
  if (built == Built::kFailed) return false;
  const std::u16string cut = CutToolText(text.Value());
  std::copy(cut.begin(), cut.end(), slot.text);
  // The cut text has at most 255 units, so the terminator falls on index 255 at the latest, the
  // last of the slot.
  slot.text[cut.size()] = 0;
  // An invalid tool is still a success: its text is stored, its flag stays 0 and building goes on
  // with the next tool.
  slot.valid = built == Built::kValid ? 1 : 0;
  return true;
}

// The tool number also fixes the place on screen through UpdateTools, so a reordered case needs
// its icon moved as well.
CFinishingBitmapTT::Built CFinishingBitmapTT::Build(int tool, Text* text) {
  switch (tool) {
    case 0: return Orientation(text);
    case 1: return Collation(text);
    case 2: return SpecialSheets(text);
    case 3: return Overlays(text);
    case 4: return Finishing(text);
    default: return Folding(text);
  }
}

CFinishingBitmapTT::Built CFinishingBitmapTT::Orientation(Text* text) {
  if (!text->Item("Orientation")) return Built::kFailed;
  if (!IsFeatureOptionEqual(data_, "ImageRotation", "Off")) {
    text->Separator();
    if (!text->Item("ImageRotation")) return Built::kFailed;
  }
  return Built::kValid;
}

CFinishingBitmapTT::Built CFinishingBitmapTT::Collation(Text* text) {
  return text->Item("Collate") ? Built::kValid : Built::kFailed;
}

CFinishingBitmapTT::Built CFinishingBitmapTT::SpecialSheets(Text* text) {
  // The option beside each feature is the one that makes it appear; the order here is the order in
  // the text.
  const std::pair<const char*, const char*> items[] = {{"OHPInsertEnabled", "On"},
                                                       {"AddFrontCover", "On"},
                                                       {"AddBackCover", "On"},
                                                       {"InsertSeparators", "On"},
                                                       {"BannerSheet", "StartPage"}};
  for (const auto& [feature, option] : items) {
    if (!IsFeatureOptionEqual(data_, feature, option)) continue;
    text->Separator();
    if (!text->Item(feature)) return Built::kFailed;
  }
  return text->Empty() ? Built::kInvalid : Built::kValid;
}

CFinishingBitmapTT::Built CFinishingBitmapTT::Overlays(Text* text) {
  std::u16string watermark;
  // A failed lookup or an empty name means no watermark part. The name is shown as it is stored,
  // not through an option's display name.
  if (SUCCEEDED(data_->GetOptionW("wmName", &watermark)) && !watermark.empty()) {
    std::u16string name;
    if (data_->GetFeatureDisplayName("Watermark", &name)) text->Piece(name);
    text->String(kNameValueSeparator);
    text->Piece(watermark);
  }
  std::list<std::string> items;
  data_->EnumOptionList("HFPrintedItems", &items, 0);
  for (const std::string& item : items) {
    // The feature name is put together from the list entry: an entry X is looked up as HFXToPrint.
    if (!IsFeatureOptionEqual(data_, ("HF" + item + "ToPrint").c_str(), "On")) continue;
    text->Separator();
    std::u16string headerFooter;
    if (!data_->GetDescriptionResourceString(kHeaderFooterText, &headerFooter)) return Built::kFailed;
    text->Piece(headerFooter);
    text->String(kNameValueSeparator);
    text->String(kOnText);
    // One entry stands for all the header and footer items, however many are on.
    break;
  }
  if (IsFeatureOptionEqual(data_, "FormOverlay", "On")) {
    text->Separator();
    if (!text->Item("FormOverlay")) return Built::kFailed;
  }
  return text->Empty() ? Built::kInvalid : Built::kValid;
}

CFinishingBitmapTT::Built CFinishingBitmapTT::Finishing(Text* text) {
  // No separator is needed here, as the text is still empty.
  if (!IsFeatureOptionEqual(data_, "StapleInMenu", "Off") && !text->Item("StapleInMenu")) return Built::kFailed;
  if (!IsFeatureOptionEqual(data_, "PunchHoleInMenu", "None")) {
    text->Separator();
    if (!text->Item("PunchHoleInMenu")) return Built::kFailed;
  }
  // Only a mixed-size job keeps the text; the staple and punch items do
  // not show on their own.
  if (!IsFeatureOptionEqual(data_, "EnableMixSizePrint", "True")) return Built::kInvalid;
  text->Separator();
  std::u16string name;
  if (data_->GetFeatureDisplayName("EnableMixSizePrint", &name)) text->Piece(name);
  text->String(kNameValueSeparator);
  text->String(kOnText);
  return Built::kValid;
}

CFinishingBitmapTT::Built CFinishingBitmapTT::Folding(Text* text) {
  // The half-sheet Z fold is looked at only when FoldingType is Off, so the tooltip names one fold
  // at most.
  const char* feature = !IsFeatureOptionEqual(data_, "FoldingType", "Off")    ? "FoldingType"
                        : IsFeatureOptionEqual(data_, "ZFoldHalfSheet", "On") ? "ZFoldHalfSheet"
                                                                              : nullptr;
  if (!feature) return Built::kInvalid;
  return text->Item(feature) ? Built::kValid : Built::kFailed;
}

}  // namespace Qvpf
