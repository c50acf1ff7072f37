#pragma once
// Tab pages: display hosts added to the core driver's property sheet
// through its callback, answering the sheet's notifications (activation,
// leaving, apply, cancel); and the same host as a page of a property sheet
// one of the driver's own dialogs runs.
#include "dsp_base.h"
#include "velwin/prsht.h"

namespace Qvpf {

class CDspTab : public CDspBasic {
 public:
  using CDspBasic::CDspBasic;
  ~CDspTab() override;

  // The page handle the core driver's callback gives, or null.
  HANDLE CreatePage() override;
  LRESULT DispatchMessage(CMsgInfo* record) override;
  LRESULT OnInitDialog(CMsgInfo* record) override;

  virtual LRESULT OnChanged(CMsgInfo* record);
  virtual LRESULT OnSetActive(CMsgInfo* record);
  virtual LRESULT OnApply(CMsgInfo* record);
  virtual LRESULT OnKillActive(CMsgInfo* record);
  virtual LRESULT OnReset(CMsgInfo*) { return 0; }
  virtual LRESULT OnQueryCancel(CMsgInfo* record);
  virtual LRESULT OnShowPendingMessages(CMsgInfo* record);

  // The one dialog procedure of every tab and page.
  static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HANDLE ActivationContext() const { return activationContext_; }

 protected:
  // The page as the sheet needs it; false without a template id.
  bool FillPage(PROPSHEETPAGEW* page);

  HANDLE activationContext_ = INVALID_HANDLE_VALUE;
};

class CDspPropPage : public CDspTab {
 public:
  using CDspTab::CDspTab;
  LRESULT OnChanged(CMsgInfo* record) override;
  LRESULT OnApply(CMsgInfo* record) override;
  virtual bool FillPropSheetPage(PROPSHEETPAGEW* page);
};

// "Units" back to its default option, as each page and dialog shown and
// each page left starts from it.
void ResetUnitsToDefault(IDataMgr* data);

}  // namespace Qvpf
