#pragma once
// The dialogs that add covers, inserts and exception pages to the list of
// special pages or change the selected ones. Their controls edit ordinary
// settings; the dialogs fill those settings at opening and hand them to
// list model 0 on OK.
#include <vector>

#include "dsp_dlg.h"
#include "sp_dialog_steps.h"

namespace Qvpf {

class CDlgAddSpecialPages : public CDspDlg {
 public:
  CDlgAddSpecialPages(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission, SPDialog kind);

  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;
  LRESULT OnCancel(CMsgInfo* record) override;

  virtual void ChangeSetting(const std::string& feature, const std::string& option);
  virtual void ChangeSettingNumber(const std::string& feature, int value);
  virtual bool IsEditMode();
  virtual bool ShouldLoadFromElements();
  virtual void LoadFromElements();
  virtual void SetTitleFromString(UINT id);

 protected:
  SPDialog kind_;
};

class CDlgAddCovers : public CDlgAddSpecialPages {
 public:
  CDlgAddCovers(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
      : CDlgAddSpecialPages(context, data, std::move(name), permission, SPDialog::kCovers) {}
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;
  LRESULT OnCancel(CMsgInfo* record) override;

 private:
  // The covers' OK stores the list before the controls are validated; a
  // Cancel after a refused OK puts the list back as it was at opening.
  std::vector<BYTE> openedSummary_;
  bool storedByOk_ = false;
};

class CDlgAddInserts : public CDlgAddSpecialPages {
 public:
  CDlgAddInserts(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
      : CDlgAddSpecialPages(context, data, std::move(name), permission, SPDialog::kInserts) {}
};

class CDlgAddExceptions : public CDlgAddSpecialPages {
 public:
  CDlgAddExceptions(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
      : CDlgAddSpecialPages(context, data, std::move(name), permission, SPDialog::kExceptions) {}
};

// The special-pages list in a dialog of its own: it reads the stored list
// when it opens and runs the special-pages rules on OK.
class CDlgSepcialPage : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;
};

}  // namespace Qvpf
