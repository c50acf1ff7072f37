#pragma once
// The controls of the custom paper form dialog that change the forms
// database: Save, Delete, the Add check box that starts a new form and the
// Share check box that puts it in the printer's shared store.
#include <memory>
#include <string>

#include "button.h"
#include "check_box.h"
#include "description/forms/form_entry.h"
#include "form_store_rules.h"

namespace Qvpf {

class CForm;

class CButton_SaveCustomForm : public CButton {
 public:
  CButton_SaveCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                         const std::string& page);
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  // The new form over a saved one of its name and store; false when nothing
  // was changed.
  bool Overwrite(const FormEntry& form);
  // Whether the margins kept for the form's paper leave no room on it.
  bool MarginsRefuse(const FormEntry& form);

  CForm* forms_;
};

class CButton_DeleteCustomForm : public CButton {
 public:
  CButton_DeleteCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                           const std::string& page);
  ~CButton_DeleteCustomForm() override;
  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  CForm* forms_;
  std::unique_ptr<CCstHandler_DeleteCustomForm> handler_;
};

class CCheckBox_AddCustomForm : public CCheckBox {
 public:
  CCheckBox_AddCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                          const std::string& page);
  ~CCheckBox_AddCustomForm() override;
  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  CForm* forms_;
  std::unique_ptr<CCstHandler_AddCustomForm> handler_;
};

class CCheckBox_ShareCustomForm : public CCheckBox {
 public:
  CCheckBox_ShareCustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                            const std::string& page);
  ~CCheckBox_ShareCustomForm() override;
  bool Initialize(CToolTip* tooltip) override;
  LRESULT Refresh(CMsgInfo* record) override;

 private:
  CForm* forms_;
  std::unique_ptr<CCstHandler_ShareCustomForm> handler_;
};

// Margins {left, top, right, bottom} against a form of width x length (all
// tenths of a millimetre): 0 when they leave room, else the item to put
// the focus on, the width box (20464) or the length box (20466).
int MarginsRefusalItem(const RECT& margins, int width, int length);
// A paper's display name without its trailing " (size)".
std::u16string PaperNameWithoutSize(const std::u16string& name);

}  // namespace Qvpf
