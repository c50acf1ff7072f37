#include "tab_classes.h"

#include "description/query/feature_queries.h"
#include "storage/settings/operation_kind.h"
#include "system_ui_info.h"

namespace Qvpf {

void CTabConfiguration::ReadAccountDisplay(std::string* admin, std::string* user) {
  if (FAILED(data_->GetOption("DisplayPreviousAccountSettings_Admin", admin))) admin->clear();
  if (FAILED(data_->GetOption("DisplayPreviousAccountSettings_User", user))) user->clear();
}

LRESULT CTabConfiguration::OnInitDialog(CMsgInfo* record) {
  ReadAccountDisplay(&admin_, &user_);
  return CDspTab::OnInitDialog(record);
}

LRESULT CTabConfiguration::OnApply(CMsgInfo* record) {
  std::string admin, user;
  ReadAccountDisplay(&admin, &user);
  if (admin != admin_ || user != user_) {
    // What the user-details prompt offers no longer follows the previous
    // account: its entries start again from the defaults, and the per-user
    // pop-up values are stored so that the next print's prompt starts from
    // them (the sheet's own save does not write that store).
    ResetItemsToSingleDefault(data_, "DLG_D030_EnterUserDetails");
    data_->SaveSettings(context_->Printer(), kOpPrintTime);
    admin_ = std::move(admin);
    user_ = std::move(user);
  }
  return CDspTab::OnApply(record);
}

}  // namespace Qvpf
