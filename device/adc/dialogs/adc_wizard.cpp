#include "dialogs/adc_wizard.h"

#include <cstring>
#include <string>

#include "dialogs/adc_texts.h"
#include "adc_worker.h"
#include "velwin/controls.h"
#include "velwin/message.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace adc {

namespace {

constexpr UINT kMethodPage = 3002;
constexpr UINT kListPage = 3003;
constexpr UINT kAddressPage = 3004;
constexpr UINT kDetailsDialog = 3101;
constexpr int kTitle = 2103;
constexpr UINT kIcon = 2001;
constexpr int kListTabStop = 60;
constexpr size_t kTypedChars = 255;
constexpr size_t kCommunityBytes = 33;

// Radio buttons and fields of the pages and the details dialog.
enum : int {
  kDetailsButton = 3201, kBroadcast = 3202, kSpecify = 3203,
  kByName = 3204, kIpx = 3205, kSpecifyBroadcast = 3206,
  kCommunityField = 3309, kNameField = 3350, kIpxNetwork = 3305, kIpxNode = 3306, kInformationNow = 3355,
  kFirstOctet = 3301, kLastOctet = 3304,
};

constexpr UINT kWarningBox = MB_OK | MB_ICONWARNING | MB_SETFOREGROUND;

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Enable(HWND dialog, int id, bool enable) { EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE); }

// Stays on the page: the answer of a refused step.
INT_PTR Stay(HWND page) {
  SetWindowLongPtrW(page, DWLP_MSGRESULT, -1);
  return 1;
}

}  // namespace

CBroadcastDetailDialog::CBroadcastDetailDialog(CAdcWizardUI* wizard)
    : CUiDialog(kDetailsDialog, wizard->Tools()), wizard_(wizard), kind_(wizard->ipv4 ? 1 : wizard->ipv6 ? 5 : 2) {}

INT_PTR CBroadcastDetailDialog::OnInitDialog(HWND) {
  CheckRadioButton(window_, kByName, kIpx, kind_ == 2 ? kIpx : kByName);
  CheckDlgButton(window_, kSpecifyBroadcast, specify_ ? BST_CHECKED : BST_UNCHECKED);
  octets_.Attach(window_);
  octets_.Init(typed_);
  if (!wizard_->ipv4 && !wizard_->ipv6) {
    Enable(window_, kByName, false);
    CheckDlgButton(window_, kByName, BST_UNCHECKED);
  }
  if (!wizard_->ipx) {
    Enable(window_, kIpx, false);
    CheckDlgButton(window_, kIpx, BST_UNCHECKED);
  }
  if (wizard_->ipv6 && !wizard_->ipv4) {
    CheckDlgButton(window_, kSpecifyBroadcast, BST_UNCHECKED);
    Enable(window_, kSpecifyBroadcast, false);
    octets_.Disable();
  }
  UpdateControls();
  return 1;
}

void CBroadcastDetailDialog::UpdateControls() {
  if (Checked(window_, kByName)) {
    if (!wizard_->ipv4) return;
    Enable(window_, kSpecifyBroadcast, true);
    if (Checked(window_, kSpecifyBroadcast)) octets_.Enable();
    else octets_.Disable();
  } else if (Checked(window_, kIpx)) {
    Enable(window_, kSpecifyBroadcast, false);
    octets_.Disable();
  }
}

INT_PTR CBroadcastDetailDialog::OnCommand(int id, HWND, int code) {
  if (id == IDOK) {
    Save();
    EndDialog(window_, IDOK);
  } else if (id == IDCANCEL) {
    EndDialog(window_, IDCANCEL);
  } else if (id >= kByName && id <= kSpecifyBroadcast) {
    UpdateControls();
  } else if (id >= kFirstOctet && id <= kLastOctet) {
    octets_.OnCommand(id, code);
  } else {
    return 0;
  }
  return 1;
}

void CBroadcastDetailDialog::Save() {
  kind_ = Checked(window_, kByName) ? 1 : 2;
  // A field without a number leaves the address as it was.
  octets_.GetText(typed_, sizeof typed_);
  specify_ = Checked(window_, kSpecifyBroadcast);
}

void CBroadcastDetailDialog::GetBroadcastAddress(char* buffer, int* kind) const {
  const char* address = kind_ == 2 ? "00000000:FFFFFFFFFFFF" : specify_ ? typed_ : "255.255.255.255";
  std::strncpy(buffer, address, 31);
  buffer[31] = 0;
  *kind = kind_;
}

CSelectMethodPage::CSelectMethodPage(CAdcWizardUI* wizard)
    : CUiWizPage(wizard, kMethodPage, kPageFirst, 0, kListPage, kTitle), adc_wizard_(wizard), details_(wizard) {
  title_points_ = 9;
}

INT_PTR CSelectMethodPage::OnInitDialog(HWND) {
  CAdcDevice* device = adc_wizard_->Device();
  show_community_ = device->CommunityGiven();
  community_.Attach(window_);
  community_.Init(device->Community(), show_community_);
  CheckRadioButton(window_, kBroadcast, kSpecify, kBroadcast);
  return 1;
}

INT_PTR CSelectMethodPage::OnCommand(int id, HWND, int code) {
  switch (id) {
    case kDetailsButton: details_.DoModal(tools_, window_); return 1;
    case kBroadcast: next_ = kListPage; return 1;
    case kSpecify: next_ = kAddressPage; return 1;
    case kCommunityField: community_.OnCommand(id, code); return 1;
    default: return 0;
  }
}

INT_PTR CSelectMethodPage::OnNotify(int id, NMHDR* header) {
  CAdcDevice* device = adc_wizard_->Device();
  if (header->code == PSN_QUERYCANCEL) {
    device->SetStatus(kAdcCancelled);
    return 0;
  }
  if (header->code == PSN_WIZNEXT && show_community_) {
    if (!community_.Validate()) {
      tools_->MessageBox(window_, kTextBadCommunity, kTextWarning, kWarningBox);
      SetFocus(Item(kCommunityField));
      return Stay(window_);
    }
    std::u16string wide;
    community_.GetWideText(&wide);
    char name[kCommunityBytes] = {};
    // A name that does not fit the device's field leaves it as it was.
    const int bytes = wide.empty() ? 0
                                   : WideCharToMultiByte(CP_ACP, 0, wide.c_str(), int(wide.size()), name,
                                                         int(sizeof name) - 1, nullptr, nullptr);
    if (wide.empty() || bytes > 0) {
      name[bytes] = 0;
      device->SetCommunity(name);
    }
  }
  return CUiWizPage::OnNotify(id, header);
}

CBroadcastPage::CBroadcastPage(CAdcWizardUI* wizard)
    : CUiWizPage(wizard, kListPage, kPageLast, kMethodPage, 0, kTitle), adc_wizard_(wizard) {
  title_points_ = 9;
}

bool CBroadcastPage::FillList() {
  HWND list = Item(kFoundPrinterList);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  const INT stop = kListTabStop;
  SendMessageW(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
  char broadcast[32] = {};
  auto* method = static_cast<CSelectMethodPage*>(wizard_->FindPage(kMethodPage));
  if (!method) return false;
  method->Details().GetBroadcastAddress(broadcast, &kind_);
  CAdcDevice* device = adc_wizard_->Device();
  auto* finder = new CDeviceFinder(device, broadcast, kind_);
  if (!finder) {
    device->ShowError(window_, kTextNoMemory);
    return false;
  }
  const bool found = finder->Run(window_);
  device->KeepWorker(finder);
  if (found) SendMessageW(list, LB_SETCURSEL, 0, 0);
  return found;
}

bool CBroadcastPage::TakeSelection() {
  HWND list = Item(kFoundPrinterList);
  CAdcDevice* device = adc_wizard_->Device();
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  const LRESULT version = index == LB_ERR ? LB_ERR : SendMessageW(list, LB_GETITEMDATA, WPARAM(index), 0);
  const LRESULT length = index == LB_ERR ? LB_ERR : SendMessageW(list, LB_GETTEXTLEN, WPARAM(index), 0);
  if (index == LB_ERR || version == LB_ERR || length == LB_ERR) {
    tools_->MessageBox(window_, kTextNoSelection, kTextWarning, kWarningBox);
    return false;
  }
  // The entry is read at its own length: a long printer name cannot run
  // past the buffer.
  std::u16string text(size_t(length) + 1, u'\0');
  text.resize(size_t(std::max<LRESULT>(0, SendMessageW(list, LB_GETTEXT, WPARAM(index),
                                                       reinterpret_cast<LPARAM>(text.data())))));
  const std::string address = velwin::ToUtf8(text.substr(0, text.find(u'\t')));
  if (address.size() > kTypedChars) {
    tools_->MessageBox(window_, kTextBadAddress, kTextWarning, kWarningBox);
    return false;
  }
  device->FixVersion(int(version));
  return device->ConnectByAddress(window_, address.c_str(), kind_, kTextListedFailed);
}

INT_PTR CBroadcastPage::OnNotify(int id, NMHDR* header) {
  switch (header->code) {
    case PSN_SETACTIVE:
      CUiWizPage::OnNotify(id, header);
      if (!FillList()) wizard_->SetPageResult(window_, previous_);
      return 1;
    case PSN_WIZFINISH:
      if (TakeSelection()) return 0;
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 1);
      return 1;
    case PSN_QUERYCANCEL: adc_wizard_->Device()->SetStatus(kAdcCancelled); return 0;
    default: return CUiWizPage::OnNotify(id, header);
  }
}

CInputAddressPage::CInputAddressPage(CAdcWizardUI* wizard)
    : CUiWizPage(wizard, kAddressPage, kPageLast, kMethodPage, 0, kTitle),
      adc_wizard_(wizard),
      protocol_(wizard->ipv4 || wizard->ipv6 ? 1 : 2) {
  title_points_ = 9;
}

INT_PTR CInputAddressPage::OnInitDialog(HWND) {
  address_.Attach(window_);
  ipx_.Attach(window_);
  address_.Init(nullptr);
  ipx_.Init(nullptr);
  if (!adc_wizard_->ipv4 && !adc_wizard_->ipv6) {
    Enable(window_, kByName, false);
    address_.Disable();
  }
  if (!adc_wizard_->ipx) {
    Enable(window_, kIpx, false);
    ipx_.Disable();
  }
  CheckDlgButton(window_, kInformationNow, BST_CHECKED);
  ApplyProtocol();
  return 1;
}

void CInputAddressPage::ApplyProtocol() {
  const bool ip = protocol_ == 1;
  CheckRadioButton(window_, kByName, kIpx, ip ? kByName : kIpx);
  if (ip) {
    address_.Enable();
    ipx_.Disable();
  } else {
    ipx_.Enable();
    address_.Disable();
  }
}

INT_PTR CInputAddressPage::OnCommand(int id, HWND, int code) {
  switch (id) {
    case kByName: protocol_ = 1; ApplyProtocol(); return 1;
    case kIpx: protocol_ = 2; ApplyProtocol(); return 1;
    case kNameField: address_.OnCommand(id, code); return 1;
    case kIpxNetwork:
    case kIpxNode: ipx_.OnCommand(id, code); return 1;
    case kInformationNow: information_now_ = Checked(window_, kInformationNow); return 1;
    default: return 0;
  }
}

bool CInputAddressPage::TakeAddress() {
  char text[kTypedChars + 1] = {};
  CUiEditControl& control = protocol_ == 1 ? static_cast<CUiEditControl&>(address_) : ipx_;
  if (!control.GetText(text, sizeof text)) {
    tools_->MessageBox(window_, kTextBadAddress, kTextWarning, kWarningBox);
    return false;
  }
  CAdcDevice* device = adc_wizard_->Device();
  if (information_now_) return device->ConnectByAddress(window_, text, protocol_, kTextTypedFailed);
  device->KeepTypedAddress(text);
  return true;
}

INT_PTR CInputAddressPage::OnNotify(int id, NMHDR* header) {
  switch (header->code) {
    case PSN_WIZFINISH:
      if (TakeAddress()) return 0;
      // The focus moves on from the button, as after a refused Finish.
      PostMessageW(Sheet(), WM_KEYDOWN, VK_TAB, 0);
      PostMessageW(Sheet(), WM_KEYUP, VK_TAB, 0);
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 1);
      return 1;
    case PSN_QUERYCANCEL: adc_wizard_->Device()->SetStatus(kAdcCancelled); return 0;
    default: return CUiWizPage::OnNotify(id, header);
  }
}

CAdcWizardUI::CAdcWizardUI(CAdcDevice* device) : CUiWizard(&device->Tools()), device_(device) {}

INT_PTR CAdcWizardUI::Run(HWND parent) {
  ipv4 = device_->TransportAvailable(1);
  ipv6 = device_->TransportAvailable(5);
  ipx = device_->Mode() != 2 && device_->TransportAvailable(2);
  if (!AddPage(new CSelectMethodPage(this)) || !AddPage(new CBroadcastPage(this)) ||
      !AddPage(new CInputAddressPage(this))) {
    device_->ShowError(parent, kTextNoMemory);
    return 0;
  }
  SetIcon(kIcon);
  return DoModal(parent, 0);
}

}  // namespace adc
