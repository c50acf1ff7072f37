// Static texts: the refresh of the title, the description and the unit.
#include "static_text.h"

#include "velwin/dialog.h"
#include "velwin/utf.h"

namespace Qvpf {

// Refreshes static controls: each handler brings the text up to date where it has one, then the
// display state. The base handler rewrites the title only when the virtual GetChangeFlags answers
// non-zero, which is how the description class triggers it. The units handler writes its text on
// every call.
LRESULT CStaticText::Refresh(CMsgInfo*) {
  if (GetChangeFlags() != 0) SetTitleText();
  RefreshDisplayState();
  return 1;
}

unsigned CStaticTextDescription::GetChangeFlags() {
  unsigned flags = CCtrlBase::GetChangeFlags();
  std::string option;
  if (FAILED(data_->GetOption(GetFeatureName(), &option))) return flags;
  std::vector<std::string> values;
  std::u16string text;
  if (SUCCEEDED(data_->GetOptionAttribute(GetFeatureName(), option, "*Description:", &values)) && !values.empty())
    text = velwin::ToUtf16(values[0]);
  // When the option has no description, text is empty; that still counts as a change if titleText_
  // held one.
  if (text != titleText_) {
    titleText_ = text;
    flags |= kChangeRebound;
  }
  return flags;
}

LRESULT CStaticText_Units::Refresh(CMsgInfo*) {
  GetChangeFlags();
  std::string units;
  UINT id = 0;
  if (SUCCEEDED(data_->GetOption("Units", &units)))
    id = units == "Millimeter" ? 13093 : units == "Inches" ? 13094 : units == "Point" ? 35235 : 0;
  // An unlisted unit keeps id 0 and blanks the control.
  std::u16string text;
  if (id == 0 || !data_->GetDescriptionResourceString(id, &text)) text.clear();
  SetDlgItemTextW(dialog_, itemId_, text.c_str());
  RefreshDisplayState();
  return 1;
}

LRESULT CStaticControl::Refresh(CMsgInfo*) {
  GetChangeFlags();
  if (info_) info_->UpdateDisplayState();
  RefreshDisplayState();
  return 1;
}

}  // namespace Qvpf
