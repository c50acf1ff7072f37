#include "watermark_form_tab.h"

#include "check_watermark.h"
#include "watermark/watermark_list.h"

namespace Qvpf {

LRESULT CTabWatermarkForm::OnSetActive(CMsgInfo* record) {
  CheckSelectedWatermark(data_, window_);
  InitWatermarkPreviewSettings(data_);
  data_->SetOption("IsOpenWatermarkFormTab", "True");
  return CDspTab::OnSetActive(record);
}

LRESULT CTabWatermarkForm::OnKillActive(CMsgInfo* record) {
  // A page that stays in front keeps the flag.
  if (const LRESULT kept = CDspTab::OnKillActive(record)) return kept;
  data_->SetOption("IsOpenWatermarkFormTab", "False");
  return 0;
}

void CUICmd_Default_T014::CollectLayoutNames(const std::string& layout, std::vector<std::string>* names) {
  names->push_back(layout);
  // Every item is collected as a layout too, so that what a group, menu or
  // tree of the layout holds is reset with it.
  std::vector<std::string> items;
  if (data_->EnumLayout(layout, &items, true)) names->insert(names->end(), items.begin(), items.end());
}

int CButton_DefaultT014::RestoreDefault() {
  const int result = CButton::RestoreDefault();
  CUICmd_Default_T014(data_, context_ ? context_->UiKind() : CSystemUIInfo::kDocumentProperties, 0,
                      "DLG_D026_EditWatermark")
      .Execute();
  return result;
}

}  // namespace Qvpf
