// The bidirectional set-up dialog: its OK rule, the query button, the
// link's radio buttons and the query's report.
#include "bidi_setup.h"

#include "adc/adc_information_control.h"
#include "constraint/message/numbered_more.h"
#include "description/query/feature_queries.h"
#include "velwin/commctrl.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

constexpr UINT kNoAddressTitle = 4178;
constexpr UINT kNoAddressText = 4179;

// The current option of the link feature; "Off" when the feature or its
// option cannot be read.
std::string LinkOption(IDataMgr* data, std::string* feature) {
  std::string option;
  // An empty feature tells the caller that there is no link feature to write to. When only the
  // option is unreadable, the name is kept.
  if (GetDeviceInfoFeature(data, feature) != S_OK || feature->empty()) {
    feature->clear();
    return "Off";
  }
  if (data->GetOption(*feature, &option) != S_OK) return "Off";
  return option;
}

// The control id a message carries, or 0.
int ControlIdOf(const CMsgInfo* record) {
  // WM_COMMAND keeps the id in the low word of wParam, because the high word holds the
  // notification code. WM_NOTIFY carries it in the NMHDR behind lParam, which is checked for null
  // first.
  switch (record->message) {
    case WM_DRAWITEM: return int(record->wParam);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(record->lParam);
      return header ? int(header->idFrom) : 0;
    }
    case WM_COMMAND: return LOWORD(record->wParam);
    default: return 0;
  }
}

}  // namespace

LRESULT CDlgBiDirectionalSetup::OnOK(CMsgInfo* record) {
  CADCInfomationControl query(window_, data_, 0, true);
  if (!query.IsLocalPort()) {
    std::string feature, address;
    // An address that cannot be read counts as no address.
    const bool noAddress = data_->GetOption("NetworkAddress", &address) != S_OK || address.empty();
    if (LinkOption(data_, &feature) == "On" && noAddress) {
      std::u16string strings;
      data_->GetDefaultResourceDlls("String", &strings);
      // Any answer other than IDOK switches the link off. The base OnOK is skipped in both cases;
      // after a switch to "Off" the next OK no longer meets this condition and reaches the base
      // class.
      if (CCstMessage_120(data_, strings, window_).ShowWith(kNoAddressTitle, kNoAddressText) != IDOK &&
          !feature.empty())
        data_->SetOption(feature, "Off");
      record->PostRefreshRequest();
      return 0;
    }
  }
  return CDspDlg::OnOK(record);
}

LRESULT CButton_GetprinterInfomation::OnCommand(CMsgInfo* record) {
  {
    // The inner block ends the query object's life before the refresh is posted.
    CADCInfomationControl query(dialog_, data_, 0, true);
    std::string address;
    query.ExecuteAndReport(&address);
  }
  // The query changed the dialog's settings whatever the button's action.
  if (record) record->PostRefreshRequest();
  return CButton::OnCommand(record);
}

CRadioButtons_BiDirectionalCommunication::CRadioButtons_BiDirectionalCommunication(CSystemUIInfo* context,
                                                                                   IDataMgr* data, HWND dialog,
                                                                                   std::string name,
                                                                                   const std::string&)
    : CRadioButtons(context, data, dialog, std::move(name), 3) {}

LRESULT CRadioButtons_BiDirectionalCommunication::OnCommand(CMsgInfo* record) {
  // Both tests are needed: the message must come from the On button, and that button must now be
  // checked. Everything else goes straight to the base class.
  if (record && ControlIdOf(record) == kOnButtonId && IsButtonChecked("RBN_D038_BiDirectionalCommunication_On")) {
    std::string feature;
    // The link is stored as "On" before the query runs; the display info and the shown value are
    // updated after it, so they follow whatever options the query has changed.
    if (GetDeviceInfoFeature(data_, &feature) == S_OK && !feature.empty()) data_->SetOption(feature, "On");
    QueryDevice();
    if (info_) info_->UpdateCurrentIndex();
    UpdateValue();
  }
  return CRadioButtons::OnCommand(record);
}

bool CRadioButtons_BiDirectionalCommunication::IsButtonChecked(const std::string& name) {
  std::u16string module;
  UINT id = 0;
  // An item without a resource or with id 0 counts as unchecked, and so does a button in the
  // indeterminate state.
  return data_->GetResource(name, "Resource", &module, &id) && id != 0 &&
         IsDlgButtonChecked(dialog_, int(id)) == BST_CHECKED;
}

void CRadioButtons_BiDirectionalCommunication::QueryDevice() {
  // If the query then stores no address, the option stays empty and OnOK will ask about it.
  data_->SetOption("NetworkAddress", "");
  CADCInfomationControl query(dialog_, data_, 1, false);
  std::string address;
  query.ExecuteAndReport(&address);
}

CEdit_ADCResult::CEdit_ADCResult(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                 const std::string&)
    : CEditBox(context, data, dialog, std::move(name)) {}

LRESULT CEdit_ADCResult::OnActivate(CMsgInfo* record) {
  // The option is emptied before Refresh, so the refresh already works on the cleared report.
  data_->SetOption("ADCResult", "");
  leaving_ = false;
  return Refresh(record);
}

}  // namespace Qvpf
