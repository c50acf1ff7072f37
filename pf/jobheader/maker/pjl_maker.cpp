#include "jobheader/maker/pjl_maker.h"

#include "jobheader/items/job_identification_items.h"
#include "jobheader/maker/structural_items.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

CPjlMaker::CPjlMaker(CDeviceModelMgr* manager, JobInfoRecord* job, const PjlExtraData* extra)
    : manager_(manager), job_(job), extra_(extra) {
  ReadPdlKind();
}

void CPjlMaker::ReadPdlKind() {
  static constexpr const char* kKinds[] = {"PS", "PCL", "DQZ", "RQTM"};
  std::string option;
  if (!manager_ || manager_->GetOption("PDLKind", &option) != S_OK) return;
  for (LONG i = 0; i < static_cast<LONG>(std::size(kKinds)); ++i) {
    if (option == kKinds[i]) pdl_ = i;
  }
}

// One item exists at a time: made, run, appended, destroyed.
template <typename Item>
void CPjlMaker::RunItem(std::string& out, bool withExtra) {
  Item item(manager_, job_);
  out += item.Run(style_, pdl_, withExtra ? extra_ : nullptr);
}

bool CPjlMaker::MakeHeader(std::string& out) {
  if (style_ == kPjlStyleNone) return true;
  // Items see resolved options.
  if (manager_) manager_->CheckAllConstraints();
  std::string platform;
  const bool selvor = manager_ && manager_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor";
  const bool pclOrRqtm = pdl_ == kPdlPcl || pdl_ == kPdlRqtm;

  RunItem<CPjlItem_Uel>(out);
  RunItem<CPjlItem_StringCodeSet>(out);
  if (pclOrRqtm || (pdl_ == kPdlPostScript && selvor)) RunItem<CPjlItem_DateTime>(out);
  if (pclOrRqtm || (pdl_ == kPdlPostScript && !selvor)) RunItem<CPjlItem_DocumentComment>(out);
  RunItem<CPjlItem_JobMode>(out);
  // The lists run only the items built so far, in their places.
  if (pdl_ == kPdlPostScript) {
    RunItem<CPjlItem_ClientId>(out);
    RunItem<CPjlItem_HelperJobAttr>(out);
    RunItem<CPjlItem_HostName>(out);
    RunItem<CPjlItem_DocumentName>(out);
    RunItem<CPjlItem_JobName>(out);
    RunItem<CPjlItem_MailAddress>(out);
    RunItem<CPjlItem_UserName>(out);
    if (selvor) {
      RunItem<CPjlItem_DocumentComment>(out);
      RunItem<CPjlItem_DateTime>(out);
    }
  } else {
    RunItem<CPjlItem_UserName>(out);
    RunItem<CPjlItem_JobName>(out);
    RunItem<CPjlItem_ClientId>(out);
    RunItem<CPjlItem_DocumentName>(out);
    RunItem<CPjlItem_MailAddress>(out);
    RunItem<CPjlItem_HelperJobAttr>(out);
    RunItem<CPjlItem_HostName>(out);
    if (pdl_ == kPdlDqz) {
      RunItem<CPjlItem_MscfFlag>(out);
      RunItem<CPjlItem_SfnaName>(out);
      RunItem<CPjlItem_SsnaName>(out);
    }
  }
  RunItem<CPjlItem_EnterLanguage>(out);
  return true;
}

bool CPjlMaker::MakeFooter(std::string& out) {
  if (style_ == kPjlStyleNone) return true;
  RunItem<CPjlItem_Uel>(out);
  RunItem<CPjlItem_EndOfJob>(out);
  return true;
}

}  // namespace Qvpf
