/*
 * Puts a constraint handler of its own in front of the data manager's one for each of two combo
 * boxes. Initialize wraps the handler from GetCstHandler, creates the display info against the
 * wrapper and then stores the wrapper in the box. One wrapper hides a list entry; the other makes
 * an allowed change silent and adds an emptied password to its solution. ReadKeySet supplies the
 * suffix that tells the administrator's copy of a setting from the user's.
 */
#include "accounting_combos.h"

#include "constraint/rule/cst_info.h"
#include "description/query/feature_queries.h"
#include "dsp_info.h"
#include "model/computed/computed_features.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

bool ReadKeySet(IDataMgr* data, std::string* suffix) {
  std::string mode;
  const bool read = SUCCEEDED(data->GetOption("AccountMode", &mode));
  *suffix = read && mode == "Administrator" ? "_Admin" : "_User";
  return read;
}

bool CCstHandler_AccountingSystem::GetOptionsInfo(int r1, int r2, const std::string& feature,
                                                  CCstOptionsInfo* info) {
  if (!CCstHandler_Override::GetOptionsInfo(r1, r2, feature, info)) return false;
  // A null info asks only for the inner answer, so there is nothing to hide an entry in.
  if (!toolAvailable_ && info) info->Add("UseTool", kCstHide, "");
  return true;
}

bool CComboBox_AccountingSystem::Initialize(CToolTip* tooltip) {
  if (HasDspInfo()) return true;
  // Both conditions must hold: a machine with the helper server but a model without "QV" still
  // counts as having no tool.
  const bool tool = IsFeatureCurrentOption(data_, "pfsst_FeatureSet", "QV") && IsHelperComServerInstalled();
  // A stored tool setting the machine cannot serve is no accounting.
  if (!tool && IsFeatureCurrentOption(data_, "AccountingSystem", "UseTool")) data_->SetOption("AccountingSystem", "None");
  auto handler = std::make_unique<CCstHandler_AccountingSystem>(data_->GetCstHandler(), tool);
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  // The display info gets a raw pointer. It stays valid across the move below, because moving a
  // unique_ptr does not relocate the handler.
  info_ = CreateDspInfo(data_, feature, handler.get());
  handler_ = std::move(handler);
  AttachToolTip(tooltip);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

bool CCstHandler_SpecifyJobOwnerName_ComboBox::Explain(int r1, int r2, const std::string& feature,
                                                       const std::string& option, CWhyCstInfo* why, bool reset) {
  const bool allowed = CCstHandler_Override::Explain(r1, r2, feature, option, why, reset);
  // A refused change keeps the result code that the inner explanation gave it.
  if (allowed && why) why->SetResultCode(kCstSilentChange);
  return allowed;
}

bool CCstHandler_SpecifyJobOwnerName_ComboBox::ChangeOption(int r1, int r2, const std::string& feature,
                                                            const std::string& option, CFinalSolutionsInfo* final) {
  if (!CCstHandler_Override::ChangeOption(r1, r2, feature, option, final)) return false;
  // A password given for one way of naming the owner does not carry over
  // to the other.
  std::string keySet;
  // A failed mode read still leaves "_User" in keySet, so JobOwnerNamePassword_User is cleared
  // then; mode "Administrator" clears JobOwnerNamePassword_Admin.
  ReadKeySet(data_, &keySet);
  if (final) final->SetSolution("JobOwnerNamePassword" + keySet, "");
  return true;
}

bool CComboBox_SpecifyJobOwnerName::Initialize(CToolTip* tooltip) {
  if (HasDspInfo()) return true;
  if (!CComboBox::Initialize(tooltip)) return false;
  auto handler = std::make_unique<CCstHandler_SpecifyJobOwnerName_ComboBox>(data_->GetCstHandler(), data_);
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  // The old display info points at the constraint handler: it goes first.
  info_ = CreateDspInfo(data_, feature, handler.get());
  handler_ = std::move(handler);
  return true;
}

}  // namespace Qvpf
