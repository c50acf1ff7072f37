#pragma once
// The watermark and form tab's buttons: New (while the list has room),
// Edit, Delete (not for a model's own watermark) and the security-marking
// settings (hidden while the printer takes no part in that exchange).
#include <memory>
#include <string>

#include "button.h"
#include "ddm/server/tmb_handler.h"
#include "watermark/watermark_list.h"

namespace Qvpf {

class CButton_NewWM : public CButton {
 public:
  CButton_NewWM(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);
  LRESULT OnCommand(CMsgInfo* record) override;
  // The permission rule of every control, not the opening buttons' one.
  DisplayState AdjustStateForPermission(DisplayState state) override {
    return CCtrlBase::AdjustStateForPermission(state);
  }

 private:
  CWaterMarkList* list_;  // process-wide, not owned
};

class CButton_EditWM : public CButton {
 public:
  using CButton::CButton;
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CButton_DelWM : public CButton {
 public:
  CButton_DelWM(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);
  void SetDisplayState(DisplayState state, HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  CWaterMarkList* list_;  // process-wide, not owned
};

class CButton_OpenSealvanSettings : public CButton {
 public:
  CButton_OpenSealvanSettings(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                              std::string page);
  void SetDisplayState(DisplayState state, HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  std::unique_ptr<CTmbHandler> tmb_;
};

}  // namespace Qvpf
