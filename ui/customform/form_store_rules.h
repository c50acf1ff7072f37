#pragma once
// When a custom form may be added, shared or deleted: the forms counted
// against the model's limits ("*MaxCommonForm:", "*MaxLocalForm:") and the
// process's access to the printer's forms, as rules on the dialog's add,
// share and delete settings.
#include <string>

#include "constraint/lock/cst_handler_override.h"

namespace Qvpf {

class CForm;
class IDataMgr;

struct AddFormCounts {
  unsigned common = 0, local = 0, maxCommon = 0, maxLocal = 0;
  bool shareOn = false;
  unsigned access = 0;
};

// What turning Add on meets: the first row of the add rule that holds.
struct AddFormDecision {
  int row = 5;
  int action = 0;           // kCst* code; 0 the change is normal
  bool shareOff = false;    // "ShareCustomForm" "Off" is the conflicting setting
  std::string message;      // "WARNING_99", "WARNING_100" or none
  bool forgetShare = false; // the remembered share choice becomes "Off"
};
AddFormDecision DecideAddForm(const AddFormCounts& counts, bool selvor);
// Whether a change of the add check box switches sharing off.
bool AddChangeSwitchesShareOff(const AddFormCounts& counts);
// The counts of the forms database and the dialog's share setting.
AddFormCounts CountForms(IDataMgr* data, CForm* forms);

class CCstHandler_AddCustomForm : public CCstHandler_Override {
 public:
  CCstHandler_AddCustomForm(ICstHandler* inner, IDataMgr* data, CForm* forms)
      : CCstHandler_Override(inner), data_(data), forms_(forms) {}
  bool Explain(int r1, int r2, const std::string& feature, const std::string& option, CWhyCstInfo* why,
               bool reset) override;
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override;

 private:
  IDataMgr* data_;
  CForm* forms_;
};

class CCstHandler_ShareCustomForm : public CCstHandler_Override {
 public:
  CCstHandler_ShareCustomForm(ICstHandler* inner, IDataMgr* data, CForm* forms)
      : CCstHandler_Override(inner), data_(data), forms_(forms) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;
  CForm* forms_;
};

class CCstHandler_DeleteCustomForm : public CCstHandler_Override {
 public:
  CCstHandler_DeleteCustomForm(ICstHandler* inner, IDataMgr* data, CForm* forms)
      : CCstHandler_Override(inner), data_(data), forms_(forms) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;
  CForm* forms_;
};

// Whether Delete is greyed for a form of this kind and flags at the access
// level: a shared form without write access, a printer form at level 2.
bool DeleteRefused(unsigned access, unsigned kind, unsigned flags);

}  // namespace Qvpf
