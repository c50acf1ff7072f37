/*
 * Keeps the edge-erase page's open flag in step with its notifications and guards the three
 * binding sizes. Opening the body-finishing page repairs unusable sizes before the base class
 * initializes; applying refuses forbidden sizes, then runs the base apply, and only then orders
 * the finished length and width.
 */
#include "setting_pages.h"

#include "constraint/message/numbered.h"
#include "description/query/feature_queries.h"
#include "model/datamgr/data_mgr.h"
#include "model/query/option_checks.h"
#include "msg_info.h"
#include "velwin/dialog.h"
#include "velwin/prsht.h"

namespace Qvpf {
namespace {

constexpr const char* kBindingSizes[] = {"FinishingSize", "BodyPaperSize", "CoverPaperSize"};

bool AnySizeForbidden(IDataMgr* data) {
  for (const char* feature : kBindingSizes)
    if (IsCurrentOptionForbidden(data, feature)) return true;
  return false;
}

}  // namespace

LRESULT CPropPageEdgeErase::OnSetActive(CMsgInfo* record) {
  // Raised before the base activation, so that rules evaluated during it already see the page as
  // open.
  data_->SetOption("IsOpenEdgeErasePropPage", "True");
  return CDspPropPage::OnSetActive(record);
}

LRESULT CPropPageEdgeErase::OnKillActive(CMsgInfo* record) {
  const LRESULT answer = CDspPropPage::OnKillActive(record);
  // Left only when the page may be left (its refusal answers 1).
  if (answer == 0) data_->SetOption("IsOpenEdgeErasePropPage", "False");
  return answer;
}

LRESULT CPropPageEdgeErase::OnReset(CMsgInfo* record) {
  data_->SetOption("IsOpenEdgeErasePropPage", "False");
  return CDspPropPage::OnReset(record);
}

LRESULT CDlgBodyFinishingSettings::OnInitDialog(CMsgInfo* record) {
  data_->SetOption("CenterPaperSize", "BodyPaperSize");
  bool usable = !AnySizeForbidden(data_);
  // Usable means that no size is forbidden and all three are listed; one unlisted size is enough
  // to trigger the reset.
  for (const char* feature : kBindingSizes) usable = usable && IsCurrentOptionListed(data_, feature);
  if (!usable) {
    std::vector<std::string> groups;
    data_->EnumLayout("TAB_T018_PerfectBinding", &groups, false);
    // The reset covers each group of the perfect-binding layout, not just the size that failed,
    // and comes before the base class initializes the page.
    for (const auto& group : groups) ResetFeaturesToDefault(data_, group);
  }
  return CDspPropPage::OnInitDialog(record);
}

LRESULT CDlgBodyFinishingSettings::OnApply(CMsgInfo* record) {
  if (AnySizeForbidden(data_)) {
    std::u16string strings;
    if (data_->GetDefaultResourceDlls("String", &strings)) CCstMessage_117(data_, strings, record->window).Show();
    // A dialog procedure hands its notification result back through DWLP_MSGRESULT, and this value
    // keeps the sheet open. It is set even when the message could not be shown for lack of string
    // resources.
    SetWindowLongPtrW(record->window, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
    return 1;
  }
  // The page's check commits what its boxes show, so the finished length
  // and width are put in order only after it has passed.
  const LRESULT answer = CDspPropPage::OnApply(record);
  if (answer != 0) return answer;
  int length = 0, width = 0;
  // The swap needs both reads to succeed and a strictly smaller length: 210 by 297 is stored as
  // 297 by 210, while equal sides stay put.
  if (SUCCEEDED(data_->GetOptionInt("FinishingSizeLength", &length)) &&
      SUCCEEDED(data_->GetOptionInt("FinishingSizeWidth", &width)) && length < width) {
    data_->SetOptionInt("FinishingSizeLength", width);
    data_->SetOptionInt("FinishingSizeWidth", length);
    // An applied page that stays open shows the stored order.
    record->PostRefreshRequest();
  }
  return answer;
}

}  // namespace Qvpf
