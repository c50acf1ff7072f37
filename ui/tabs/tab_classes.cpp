/*
 * Adds start-up, apply and activation steps around the generic tab's own handling, with the open
 * flag and feature set kept in the data manager.
 */
#include "tab_classes.h"

#include "favorite_command.h"
#include "job_type_check.h"

namespace Qvpf {

LRESULT CTabPaperOutput::OnInitDialog(CMsgInfo* record) {
  // A base result of 0 skips the status program; after that the answer is 1, launched or not.
  if (!CDspTab::OnInitDialog(record)) return 0;
  if (!IsBidiCommunicationOn(data_)) return 1;
  std::string set;
  if (SUCCEEDED(data_->GetOption("pfsst_FeatureSet", &set)) && set == "BV") LaunchPrinterStatusProgram(data_);
  return 1;
}

LRESULT CTabPaperOutput::OnApply(CMsgInfo* record) {
  // Saved first, before the base apply can change any settings.
  CUICmd_Favorite::SavePreviousOnApply(data_);
  return CDspTab::OnApply(record);
}

bool CTabPaperOutput::ValidateOnApply(CMsgInfo* record) {
  if (!CDspTab::ValidateOnApply(record)) return false;
  if (ValidateJobTypeEntries(data_, context_, window_)) return true;
  // record may be null; the check then fails without a refresh.
  if (record) record->PostRefreshRequest();
  return false;
}

LRESULT CTabFax::OnSetActive(CMsgInfo* record) {
  data_->SetOption("IsOpenFaxTab", "True");
  return CDspTab::OnSetActive(record);
}

LRESULT CTabFax::OnKillActive(CMsgInfo* record) {
  if (const LRESULT kept = CDspTab::OnKillActive(record)) return kept;
  data_->SetOption("IsOpenFaxTab", "False");
  return 0;
}

}  // namespace Qvpf
