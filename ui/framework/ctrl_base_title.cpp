// The control base's texts: the title and its bold font, the tooltip
// text and the access keys.
#include "ctrl_base.h"
#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

bool IsOneOf(const std::string& feature, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (feature == n) return true;
  return false;
}

// The character after the first single "&" of a text, or 0.
char16_t AccessCharOf(const std::u16string& text) {
  const size_t at = text.find(u'&');
  return at == std::u16string::npos || at + 1 >= text.size() ? 0 : text[at + 1];
}

}  // namespace

std::u16string CCtrlBase::DecorateTitleText(const std::u16string& text) { return SelectMessageVariant(name_, text); }

std::u16string CCtrlBase::BuildTitleText() {
  const std::u16string name = GetDisplayName();
  std::u16string extra;
  if (titleStringId_ != 0 && !data_->GetDescriptionResourceString(titleStringId_, &extra)) return name;
  titleText_ = DecorateTitleText(name + extra);
  return titleText_;
}

void CCtrlBase::SetTitleText() {
  SetDlgItemTextW(dialog_, GetTitleItemId(), BuildTitleText().c_str());
  UpdateTitleFont();
}

bool CCtrlBase::UseBoldTitleFont() {
  std::string value;
  return FAILED(data_->GetDescriptionString("*SetTitleFont_NonBold:", &value)) || value != "True";
}

LRESULT CCtrlBase::OnGetToolTipText(CMsgInfo* record) {
  const std::string feature = GetFeatureName();
  const DWORD type = data_->GetLayoutTypeID(name_);
  std::u16string text;
  if (type == 5) {
    if (IsOneOf(feature, {"BiFoldSingleTitle", "BiFoldMultipleTitle", "CTriFoldSingleTitle", "ZTriFoldSingleTitle",
                          "2StapleTitle", "4StapleTitle", "PrintPositionTitle"}))
      text = BuildTitleText();
  } else if ((type >= 9 && type <= 13) || type == 15 || type == 18 || type == 19 || type == 24 || type == 25) {
    text = IsOneOf(feature, {"BookletFinishing", "BookletLayout", "BindEdge", "Divide", "Units"}) ? GetDisplayName()
                                                                                                  : BuildTitleText();
  } else if (type == 14 || type == 27) {
    text = IsOneOf(feature, {"OK", "Cancel", "Defaults", "DefaultAll", "Help"}) ? GetDisplayName() : BuildTitleText();
  } else {
    text = GetDisplayName();
  }
  titleText_ = DecorateTitleText(RemoveMnemonics(text));
  if (record)
    if (auto* info = reinterpret_cast<NMTTDISPINFOW*>(record->lParam)) info->lpszText = titleText_.data();
  return 0;
}

void CCtrlBase::GetHotKeys(std::string* out) {
  out->clear();
  if (!info_ || info_->GetDisplayState() == kDisplayDisabled || info_->GetDisplayState() == kDisplayHidden) return;
  std::u16string keys;
  if (const char16_t key = AccessCharOf(DecorateTitleText(info_->GetDisplayName()))) {
    keys = key;
  } else if (dynamic_cast<CDspInfo_Select*>(info_.get())) {
    for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
      const DisplayState state = info_->GetOptionState(i);
      if (state == kDisplayDisabled || state == kDisplayHidden) continue;
      const char16_t key = AccessCharOf(DecorateTitleText(info_->GetOptionDisplayName(i)));
      if (!key) break;
      keys += key;
    }
  }
  *out = velwin::ToUtf8(keys);
}

}  // namespace Qvpf
