#pragma once
// The buttons of single features that open their setting dialogs or
// programs: the job type's setup and the fax program. Each keeps the
// caption rule of CButton_DOT.
#include <memory>
#include <string>

#include "button.h"

namespace Qvpf {

class CSvFaxHandlerProxy;

// The fax tab's tool button: opens the fax library's phone book, bound
// when the button is made, then acts as any button.
class CButton_FaxExeTool : public CButton_DOT {
 public:
  CButton_FaxExeTool(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);
  ~CButton_FaxExeTool() override;
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  std::unique_ptr<CSvFaxHandlerProxy> fax_;
};

// Opens the job type's dialog, never a property sheet.
class CButton_JobType : public CButton_DOT {
 public:
  using CButton_DOT::CButton_DOT;
  void OpenDialog(const std::string& name) override;
};

}  // namespace Qvpf
