#pragma once
// The booklet choice of the basic and tray tabs: its folded and stapled
// options are offered only while the page layout can be a booklet and the
// booklet finishing can fold (and staple).
#include <memory>
#include <string>

#include "combo_box.h"
#include "constraint/lock/cst_handler_override.h"
#include "icon_ctrl.h"

namespace Qvpf {

class CCstHandler_Booklet : public CCstHandler_Override {
 public:
  CCstHandler_Booklet(ICstHandler* inner, IDataMgr* data) : CCstHandler_Override(inner), data_(data) {}
  bool GetOptionsInfo(int r1, int r2, const std::string& feature, CCstOptionsInfo* info) override;

 private:
  bool IsRefused(int code) { return !GetInner()->IsAllowedByAction(code); }
  int OptionCode(const std::string& feature, const std::string& option);

  IDataMgr* data_;  // not owned
};

// Binds the control to "Booklet" through a new booklet handler, replacing
// the display info and the earlier handler kept in slot.
void InstallBookletHandler(CCtrlBase* control, std::unique_ptr<CCstHandler_Booklet>* slot);

class CComboBox_Booklet : public CIconicComboBox {
 public:
  CComboBox_Booklet(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CIconicComboBox(context, data, dialog, std::move(name)) {}
  ~CComboBox_Booklet() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_Booklet> handler_;
};

class CClickIconCtrl_Booklet : public CClickIconCtrl {
 public:
  CClickIconCtrl_Booklet(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CClickIconCtrl(context, data, dialog, std::move(name), 8, 8) {}
  ~CClickIconCtrl_Booklet() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_Booklet> handler_;
};

}  // namespace Qvpf
