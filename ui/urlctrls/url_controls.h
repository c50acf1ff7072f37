#pragma once
// The web address dialog: the address box enables OK while it holds text,
// and OK stays disabled while no address is stored. Cancel without an
// address switches the browser's start off (the open-dialog command of the
// dialog does that).
#include <memory>
#include <string>
#include <utility>

#include "button.h"
#include "constraint/lock/cst_handler_override.h"
#include "edit_box_text.h"

namespace Qvpf {

class CEditBox_URL : public CEditBoxSBCS {
 public:
  CEditBox_URL(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxSBCS(context, data, dialog, std::move(name)) {}
  LRESULT CommitText(CMsgInfo* record) override;
};

// Disabled while the stored address is empty.
class CCstHandler_URLOk : public CCstHandler_Override {
 public:
  CCstHandler_URLOk(ICstHandler* inner, IDataMgr* data) : CCstHandler_Override(inner), data_(data) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;
};

class CButton_URLOk : public CButton {
 public:
  using CButton::CButton;
  ~CButton_URLOk() override;
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_URLOk> handler_;
};

}  // namespace Qvpf
