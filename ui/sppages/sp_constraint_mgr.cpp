#include "sp_constraint_mgr.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "constraint/rule/cst_info.h"
#include "model/datamgr/data_mgr.h"
#include "sp_element.h"

namespace Qvpf {
namespace {

constexpr int kDimOut = 9;
constexpr int kHide = 10;
const char* const kDialogItems[] = {"IsOpenAddCoversDialog", "IsOpenAddInsertsDialog", "IsOpenAddExceptionsDialog"};

bool Holds(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::map<const IDataMgr*, std::unique_ptr<CSPConstraintMgr>>& Managers() {
  static std::map<const IDataMgr*, std::unique_ptr<CSPConstraintMgr>> map;
  return map;
}

}  // namespace

CSPConstraintMgr* CSPConstraintMgr::GetInstance(const IDataMgr* owner) {
  std::lock_guard<std::mutex> guard(Lock());
  auto& slot = Managers()[owner];
  if (!slot) slot = std::make_unique<CSPConstraintMgr>();
  return slot.get();
}

void CSPConstraintMgr::ReleaseInstance(const IDataMgr* owner) {
  std::lock_guard<std::mutex> guard(Lock());
  Managers().erase(owner);
}

void CSPConstraintMgr::Refresh(IDataMgr* dm) {
  coverOptions_.clear();
  coverPrinting_.clear();
  exceptionDuplex_.clear();
  paperSizes_.clear();
  paperTypes_.clear();
  std::string remembered[3];
  for (int i = 0; i < 3; ++i) {
    dm->GetOption(kDialogItems[i], &remembered[i]);
    dm->SetOption(kDialogItems[i], "True");
  }
  CollectCoverStates(dm);
  CollectExtraStates(dm);
  CollectExceptionStates(dm);
  CollectPaperStates(dm);
  for (int i = 0; i < 3; ++i) dm->SetOption(kDialogItems[i], remembered[i]);
}

void CSPConstraintMgr::CollectCoverStates(IDataMgr* dm) {
  CollectDisabledOptions(dm, "CoverOptions", &coverOptions_);
  CollectDisabledOptions(dm, "CoverPrintingOptions", &coverPrinting_);
}

void CSPConstraintMgr::CollectExtraStates(IDataMgr*) {}

void CSPConstraintMgr::CollectExceptionStates(IDataMgr* dm) {
  CollectDisabledOptions(dm, "ExceptionDuplex", &exceptionDuplex_);
}

void CSPConstraintMgr::CollectPaperStates(IDataMgr* dm) {
  CollectDisabledOptions(dm, "SPPaperSize", &paperSizes_);
  CollectDisabledOptions(dm, "SPPaperType", &paperTypes_);
}

void CSPConstraintMgr::CollectDisabledOptions(IDataMgr* dm, const std::string& feature,
                                              std::vector<std::string>* list) {
  CCstOptionsInfo info;
  dm->GetOptionsInfo(0, 0, feature, &info);
  for (const auto& entry : info.GetList())
    if (entry.code == kHide || entry.code == kDimOut) list->push_back(entry.option);
}

bool CSPConstraintMgr::IsElementConstrained(IDataMgr*, const CSPElement& e) const {
  switch (e.GetKind()) {
    case kSPFrontCover:
    case kSPBackCover:
      return Holds(coverOptions_, e.GetCoverOptions()) || Holds(coverPrinting_, e.GetCoverPrintingOptions()) ||
             Holds(paperSizes_, e.GetPaperSize()) || Holds(paperTypes_, e.GetPaperType());
    case kSPInsert:
      return Holds(paperSizes_, e.GetPaperSize()) || Holds(paperTypes_, e.GetPaperType());
    case kSPException:
      return Holds(exceptionDuplex_, e.GetExceptionDuplex()) || Holds(paperSizes_, e.GetPaperSize()) ||
             Holds(paperTypes_, e.GetPaperType());
    default:
      return false;
  }
}

}  // namespace Qvpf
