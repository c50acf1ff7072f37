#pragma once
// Which options of the add dialogs the constraints now dim or hide, so that
// an undo never brings back an element the current settings forbid.
#include <string>
#include <vector>

namespace Qvpf {

class CSPElement;
class IDataMgr;

class CSPConstraintMgr {
 public:
  CSPConstraintMgr() = default;
  virtual bool IsElementConstrained(IDataMgr* dm, const CSPElement& element) const;
  virtual ~CSPConstraintMgr() = default;
  virtual void CollectCoverStates(IDataMgr* dm);
  virtual void CollectExtraStates(IDataMgr* dm);
  virtual void CollectExceptionStates(IDataMgr* dm);
  virtual void CollectPaperStates(IDataMgr* dm);
  virtual void CollectDisabledOptions(IDataMgr* dm, const std::string& feature, std::vector<std::string>* list);

  // Rebuilds the lists with the three dialog items "True" for the while.
  void Refresh(IDataMgr* dm);

  // One manager per data manager: two sheets never share its lists.
  static CSPConstraintMgr* GetInstance(const IDataMgr* owner);
  static void ReleaseInstance(const IDataMgr* owner);

 private:
  std::vector<std::string> coverOptions_;
  std::vector<std::string> coverPrinting_;
  std::vector<std::string> exceptionDuplex_;
  std::vector<std::string> paperSizes_;
  std::vector<std::string> paperTypes_;
};

}  // namespace Qvpf
