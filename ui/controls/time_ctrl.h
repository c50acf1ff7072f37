#pragma once
// A time of day on a date and time picker: the feature's value is
// hour × 256 + minute; a change in the picker is written at once.
#include "ctrl_base.h"

namespace Qvpf {

class CTimeCtrl : public CCtrlBase {
 public:
  CTimeCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CCtrlBase(context, data, dialog, std::move(name), 3) {}

  // The picker and its spin child: a tooltip or help request for either
  // is this control's.
  bool IsMyWindow(HWND window) override { return window && (window == window_ || window == child_); }
  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT OnDateTimeChange(CMsgInfo* record) override;
  void UpdateTitle() override;
  void UpdateValue() override;

 private:
  HWND child_ = nullptr;
};

}  // namespace Qvpf
