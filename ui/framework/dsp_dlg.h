#pragma once
// Setting dialogs: a display host running one modal dialog from its layout
// item's template, validated on OK; and a dialog that runs a property
// sheet of its own with one page per page layout below it.
#include <memory>
#include <vector>

#include "dsp_tab.h"

namespace Qvpf {

// The Cancel button of a dialog whose template gives it an id of its own
// rather than IDCANCEL (the e-mail confirmation's): a click cancels as
// IDCANCEL does, and a field may move the focus there to leave without
// its check.
constexpr int kDialogCancelItem = 3604;

class CDspDlg : public CDspBasic {
 public:
  using CDspBasic::CDspBasic;
  ~CDspDlg() override = default;

  // A dialog is never a page of a sheet.
  HANDLE CreatePage() override { return nullptr; }
  LRESULT DispatchMessage(CMsgInfo* record) override;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnCommand(CMsgInfo* record) override;

  // The end code: IDOK, IDCANCEL, or -1 when nothing could be shown.
  virtual INT_PTR Open();
  virtual LRESULT OnOK(CMsgInfo* record);
  virtual LRESULT OnCancel(CMsgInfo* record);

  // The one dialog procedure of every dialog host.
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // The module holding the template of the layout item's "Resource".
  HMODULE TemplateModule(UINT* id);
};

class CDspPropSheet : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  ~CDspPropSheet() override;

  INT_PTR Open() override;
  virtual void SetStartPage(const std::string& pageName);
  virtual void CreatePages();

  const std::vector<std::unique_ptr<CDspPropPage>>& Pages() const { return pages_; }
  int StartPage() const { return startPage_; }

 protected:
  std::vector<std::unique_ptr<CDspPropPage>> pages_;
  int startPage_ = 0;
};

}  // namespace Qvpf
