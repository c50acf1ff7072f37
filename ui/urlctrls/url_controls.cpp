/*
 * Ties the OK button of the web address dialog to the address. CEditBox_URL switches the button's
 * window after each commit, by whether the box holds text. CCstHandler_URLOk reports the feature
 * as disabled while the stored address is empty or unreadable, and otherwise asks the handler it
 * wraps. CButton_URLOk creates that handler and gives it to its display info.
 */
#include "url_controls.h"

#include "velwin/dialog.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

constexpr char kAddressFeature[] = "SpecifyURL";
constexpr char kOkItem[] = "BTN_D075_OK";
// The constraint engine's code that shows a feature disabled.
constexpr int kShownDisabled = 9;

}  // namespace

LRESULT CEditBox_URL::CommitText(CMsgInfo* record) {
  const LRESULT answer = CEditBoxSBCS::CommitText(record);
  std::u16string module;
  UINT id = 0;
  if (data_->GetResource(kOkItem, "Resource", &module, &id) && id != 0)
    if (HWND ok = GetDlgItem(dialog_, int(id))) EnableWindow(ok, !GetText().empty());
  return answer;
}

int CCstHandler_URLOk::GetFeatureAction(const std::string& feature) {
  std::u16string address;
  if (FAILED(data_->GetOptionW(kAddressFeature, &address)) || address.empty()) return kShownDisabled;
  return CCstHandler_Override::GetFeatureAction(feature);
}

// The display info that holds the handler goes first.
CButton_URLOk::~CButton_URLOk() { info_.reset(); }

bool CButton_URLOk::Initialize(CToolTip* tooltip) {
  // A repeated call must not replace handler_ while info_ still uses it.
  if (info_) return true;
  handler_ = std::make_unique<CCstHandler_URLOk>(data_->GetCstHandler(), data_);
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  SetDspInfo(CreateDspInfo(data_, feature, handler_.get()));
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

}  // namespace Qvpf
