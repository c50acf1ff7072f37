#include "model/datamgr/cdata_mgr.h"

namespace Qvpf {

// The constraint actions arrive with the lock rules; until then nothing is
// applied through the engine.
bool CDataMgr::ChangeOptionWithLockRules(int r1, int r2, const std::string& feature, const std::string& option,
                                         CFinalSolutionsInfo* final) {
  return cst_->ChangeOption(r1, r2, feature, option, final);
}
bool CDataMgr::ApplyOptionIntFor(const std::string&, int, ICstHandler*, HWND) { return false; }
bool CDataMgr::ApplyOptionIntWith(const std::string&, int, ICstHandler*, CCstMessageCreator*) { return false; }
bool CDataMgr::ApplyOptionFor(const std::string&, const std::string&, ICstHandler*, HWND) { return false; }
bool CDataMgr::ApplyOptionWith(const std::string&, const std::string&, ICstHandler*, CCstMessageCreator*) {
  return false;
}
bool CDataMgr::ApplyOptionSilently(const std::string&, const std::string&, ICstHandler*) { return false; }

}  // namespace Qvpf
