#pragma once
// The discovery wizard: the search method (3002), the printers found (3003)
// and a typed address (3004), with the search details (3101).
#include "adc_device.h"
#include "dialogs/adc_edit_controls.h"
#include "dialogs/adc_ui.h"

namespace adc {

class CAdcWizardUI;

class CBroadcastDetailDialog : public CUiDialog {
 public:
  explicit CBroadcastDetailDialog(CAdcWizardUI* wizard);
  INT_PTR OnInitDialog(HWND focus) override;
  INT_PTR OnCommand(int id, HWND control, int code) override;
  // The next search's broadcast address (32 bytes) and protocol kind.
  void GetBroadcastAddress(char* buffer, int* kind) const;

 private:
  void UpdateControls();
  void Save();

  CAdcWizardUI* wizard_;
  CTcpipControl octets_{3301};
  int kind_;
  bool specify_ = false;
  char typed_[31] = "255.255.255.255";
};

class CSelectMethodPage : public CUiWizPage {
 public:
  explicit CSelectMethodPage(CAdcWizardUI* wizard);
  INT_PTR OnInitDialog(HWND focus) override;
  INT_PTR OnCommand(int id, HWND control, int code) override;
  INT_PTR OnNotify(int id, NMHDR* header) override;
  CBroadcastDetailDialog& Details() { return details_; }

 private:
  CAdcWizardUI* adc_wizard_;
  CBroadcastDetailDialog details_;
  CCommuNamControl community_{3309};
  bool show_community_ = false;
};

class CBroadcastPage : public CUiWizPage {
 public:
  explicit CBroadcastPage(CAdcWizardUI* wizard);
  INT_PTR OnNotify(int id, NMHDR* header) override;
  bool FillList();

 private:
  bool TakeSelection();
  CAdcWizardUI* adc_wizard_;
  int kind_ = 1;
};

class CInputAddressPage : public CUiWizPage {
 public:
  explicit CInputAddressPage(CAdcWizardUI* wizard);
  INT_PTR OnInitDialog(HWND focus) override;
  INT_PTR OnCommand(int id, HWND control, int code) override;
  INT_PTR OnNotify(int id, NMHDR* header) override;

 private:
  void ApplyProtocol();
  bool TakeAddress();
  CAdcWizardUI* adc_wizard_;
  CInetAddrControl address_{3350};
  CIpxControl ipx_{3305};
  int protocol_;
  bool information_now_ = true;
};

class CAdcWizardUI : public CUiWizard {
 public:
  explicit CAdcWizardUI(CAdcDevice* device);
  // Shows the wizard; the device's status is its outcome.
  INT_PTR Run(HWND parent);

  CAdcDevice* Device() const { return device_; }
  bool ipv4 = false;
  bool ipv6 = false;
  bool ipx = false;

 private:
  CAdcDevice* device_;
};

}  // namespace adc
