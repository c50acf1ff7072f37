// The page-list boxes and their view.
#include "sp_page_box.h"

#include <cstdlib>

#include "constraint/message/numbered_more.h"
#include "description/textcheck/check_string_code.h"
#include "page_ranges.h"
#include "sp_list_model.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

// Holds typed page lists in the view `info_` and moves them to the setting once they pass the
// check. `CommitText` takes each edit into the view or undoes it in the window. `CommitValue` and
// `Validate` both end in `CheckAndStore`, which commits a valid text, or else puts the stored one
// back and shows a message. The page limits come from the first value of the feature's attributes
// and are 0 when that is missing.
int FirstNumberOf(IDataMgr* data, const std::string& feature, const char* keyword) {
  std::vector<std::string> values;
  if (FAILED(data->GetFeatureAttribute(feature, keyword, &values)) || values.empty()) return 0;
  return std::atoi(values.front().c_str());
}

}  // namespace

// The limits are read only after the base accepts the feature, so a refused one leaves the earlier
// limits in place.
bool CDspInfo_Pages::SetFeature(const std::string& feature) {
  if (!CDspInfo_Text::SetFeature(feature)) return false;
  maxPage_ = FirstNumberOf(data_, feature, "*MaxValue:");
  minPage_ = FirstNumberOf(data_, feature, "*MinValue:");
  return true;
}

void ShowPageTextError(IDataMgr* data, HWND owner, const std::string& feature, int code) {
  UINT caption = 0, text = 0;
  // A bad character, a missing digit and a page out of range share one message; the other two
  // codes have their own.
  switch (code) {
    case kPageTextBadCharacter:
    case kPageTextNoDigit:
    case kPageTextOutOfRange: caption = 4051; text = 4052; break;
    case kPageTextReversed: caption = 4053; text = 4054; break;
    case kPageTextTwoOpenRanges: caption = 4055; text = 4056; break;
    default: return;
  }
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  CCstMessage_90(data, strings, owner, feature).ShowWith(caption, text);
}

CEditBox_Pages::CEditBox_Pages(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               std::string /*page*/)
    : CEditBox(context, data, dialog, std::move(name)) {}

bool CEditBox_Pages::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  if (!CEditBox::Initialize(tooltip)) return false;
  // This replaces any view the base call set up, so it has to come after it: `CheckPageText` casts
  // to this type to get the limits.
  info_ = std::make_unique<CDspInfo_Pages>(data_, data_->GetCstHandler());
  return true;
}

int CEditBox_Pages::CheckPageText(const std::u16string& text) {
  auto* view = dynamic_cast<CDspInfo_Pages*>(info_.get());
  // Without a page view there are no limits to check against, so the text is refused.
  if (!view) return kPageTextBadCharacter;
  const std::string feature = GetFeatureName();
  const CCheckStringCode rules(data_->GetDeviceModelMgr(), feature);
  const std::u16string wide = text;
  // The callback ignores its argument and tests the whole text against the feature's string rules.
  return Qvpf::CheckPageText(velwin::ToUtf8(text), view->GetMinPage(), view->GetMaxPage(),
                             [&](std::string_view) { return rules.CheckText(wide.c_str(), true); });
}

LRESULT CEditBox_Pages::CommitText(CMsgInfo*) {
  if (!info_) return 1;
  const std::u16string text = GetText();
  EnableWindow(GetDlgItem(dialog_, IDOK), !text.empty());
  if (IsInRange(text)) {
    if (text != info_->GetText()) info_->SetText(text);
  } else {
    // Refused text is undone in the window only; the view still holds the last accepted text.
    SendMessageW(window_, EM_UNDO, 0, 0);
  }
  // Each accepted text becomes the new starting point, so a later undo cannot go back past it.
  SendMessageW(window_, EM_EMPTYUNDOBUFFER, 0, 0);
  return 1;
}

bool CEditBox_Pages::CheckAndStore() {
  // Checks the view's text, not the window's. `info_` must be set here; both callers test it
  // first.
  const int code = CheckPageText(info_->GetText());
  if (code == kPageTextValid) {
    info_->Commit();
    return true;
  }
  // View and window go back to the stored pages before the message is raised, and the focus
  // returns to the box last.
  std::u16string stored;
  data_->GetOptionW(GetFeatureName(), &stored);
  info_->SetText(stored);
  SetWindowTextW(window_, stored.c_str());
  ShowPageTextError(data_, dialog_, GetFeatureName(), code);
  SetFocus(window_);
  return false;
}

LRESULT CEditBox_Pages::CommitValue(CMsgInfo* record) {
  if (!info_ || !ShouldReportInvalid(record)) return 1;
  CheckAndStore();
  return 1;
}

bool CEditBox_Pages::Validate() {
  // A box that is not in the normal display state passes unchecked, so a disabled page list cannot
  // block the dialog.
  if (!info_ || GetDisplayState() != kDisplayNormal) return true;
  return CheckAndStore();
}

void CEditBox_Pages::RefreshDisplayState() {
  std::string options, open;
  data_->GetOption("InsertOptions", &options);
  data_->GetOption("IsOpenAddInsertsDialog", &open);
  if (options == "Before" && open == "True") {
    SetWindowTextW(window_, u"");
    data_->SetOptionW("InsertPages", u"");
    if (info_) info_->SetText(u"");
  }
  // The pages of several elements edited at once cannot be changed.
  if (CSP_ListViewDisplayInfo::GetInstance(data_, 0)->IsMultiEdit())
    SetDisplayState(kDisplayDisabled, nullptr);
  else
    UpdateDisplayState(nullptr);
}

}  // namespace Qvpf
