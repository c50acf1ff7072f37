#pragma once
// A numeric feature on a trackbar: the thumb changes it through the
// constraint handler, a page step writes it directly; the feature's
// "*Frequency:" is the page size and tic frequency.
#include "ctrl_base.h"

namespace Qvpf {

class CSliderCtrl : public CCtrlBase {
 public:
  CSliderCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CCtrlBase(context, data, dialog, std::move(name), 3) {}

  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT OnHScroll(CMsgInfo* record) override;
  void UpdateTitle() override;
  void UpdateValue() override;

  virtual LRESULT OnThumbPosition(CMsgInfo* record);
  virtual int PositionToValue(int position) { return position; }
  virtual int ValueToPosition(int value) { return value; }
  virtual LRESULT StepUp(CMsgInfo* record);
  virtual LRESULT StepDown(CMsgInfo* record);
  virtual void ReadStep();
  virtual int GetStep() { return step_; }

 private:
  // A page step of `delta` kept within the range and written directly.
  LRESULT Step(CMsgInfo* record, int delta);

  int step_ = 1;
};

}  // namespace Qvpf
