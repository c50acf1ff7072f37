#pragma once
// The accounting dialog's two lists: the accounting system (the outside
// credential tool offered only where it can be used) and how the job owner
// is given (a change clears the password of the key set in use).
#include <memory>
#include <string>

#include "combo_box.h"
#include "constraint/lock/cst_handler_override.h"

namespace Qvpf {

class CCstHandler_AccountingSystem : public CCstHandler_Override {
 public:
  CCstHandler_AccountingSystem(ICstHandler* inner, bool toolAvailable)
      : CCstHandler_Override(inner), toolAvailable_(toolAvailable) {}
  // Without the tool "UseTool" is hidden from the list.
  bool GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) override;

 private:
  bool toolAvailable_;
};

class CComboBox_AccountingSystem : public CComboBox {
 public:
  CComboBox_AccountingSystem(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  ~CComboBox_AccountingSystem() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_AccountingSystem> handler_;
};

class CCstHandler_SpecifyJobOwnerName_ComboBox : public CCstHandler_Override {
 public:
  CCstHandler_SpecifyJobOwnerName_ComboBox(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_Override(inner), data_(data) {}
  // A change of the owner mode is made without asking.
  bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
               bool reset) override;
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;

 private:
  IDataMgr* data_;  // not owned
};

class CComboBox_SpecifyJobOwnerName : public CComboBox {
 public:
  CComboBox_SpecifyJobOwnerName(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  ~CComboBox_SpecifyJobOwnerName() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_SpecifyJobOwnerName_ComboBox> handler_;
};

// The key set in use: "_Admin" in accounting mode "Administrator", "_User"
// in any other; false (and "_User") when the mode cannot be read.
bool ReadKeySet(IDataMgr* data, std::string* suffix);

}  // namespace Qvpf
