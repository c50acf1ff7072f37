#pragma once
// A check box over a feature of two options: checked for its "On" (or
// "True") option, unchecked for "Off" (or "False").
#include "ctrl_base.h"

namespace Qvpf {

class CCheckBox : public CCtrlBase {
 public:
  CCheckBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CCtrlBase(context, data, dialog, std::move(name), 0) {}

  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT OnCommand(CMsgInfo* record) override;
  void UpdateValue() override;
  // The box is its own title.
  int GetTitleItemId() override { return itemId_; }
  void UpdateTitleFont() override {}
  virtual HWND GetButtonWindow() { return window_; }

  // The option the state stands for; 0 when no option is named for it.
  unsigned FindCheckStateOption(bool checked);
};

}  // namespace Qvpf
