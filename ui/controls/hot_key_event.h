#pragma once
// One message of a text field's window, looked at before the field sees
// it: F1 and the Alt+letter accelerators of the page let the field check
// its text first, keep the focus in the field when it is not valid, and set
// the flags the help handler and the kill-focus checks read.
#include "ctrl_base.h"

namespace Qvpf {

class CHotKeyEvent {
 public:
  CHotKeyEvent(CMsgInfo* record, IDataMgr* data, CCtrlBase* control, HWND field, HWND dialog)
      : record_(record), data_(data), control_(control), field_(field), dialog_(dialog) {}
  virtual ~CHotKeyEvent() = default;

  // Non-zero: handled, the field's own procedure must not see it.
  virtual LRESULT Execute();

 protected:
  CMsgInfo* record_;
  IDataMgr* data_;
  CCtrlBase* control_;
  HWND field_;
  HWND dialog_;
};

// In dialogs where Alt+D belongs to a delete button, it checks the field
// first as well.
class CHotKeyEvent_DeleteAction : public CHotKeyEvent {
 public:
  using CHotKeyEvent::CHotKeyEvent;
  LRESULT Execute() override;
};

}  // namespace Qvpf
