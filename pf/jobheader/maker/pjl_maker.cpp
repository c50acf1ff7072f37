#include "jobheader/maker/pjl_maker.h"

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
  RunItem<CPjlItem_Uel>(out);
  RunItem<CPjlItem_StringCodeSet>(out);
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
