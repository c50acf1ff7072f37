#pragma once
// The number fields of perfect binding: lengths in tenths of a millimetre
// shown with one decimal in the unit "PerfectBindingUnits" chooses. The
// finished length and width show a standard size's own dimensions; typing
// or stepping another number turns the size into a specified one.
#include <string>

#include "spin_edit_box.h"

namespace Qvpf {

class CSpinEditBox_PerfectBinding : public CSpinEditBox_Decimal {
 public:
  CSpinEditBox_PerfectBinding(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                              const std::string&)
      : CSpinEditBox_Decimal(context, data, dialog, std::move(name), 1, 10, true) {}
  // Inches or millimetres; there is no point unit here.
  int GetUnitKind() override;
};

class CSpinEditBox_FinishingSize : public CSpinEditBox_PerfectBinding {
 public:
  using CSpinEditBox_PerfectBinding::CSpinEditBox_PerfectBinding;
  LRESULT CommitValue(CMsgInfo* record) override;
  LRESULT OnDeltaPos(CMsgInfo* record) override;
  virtual void SwitchToSpecifiedSize();

 protected:
  // Writes the finished size's own width or length into the feature, then
  // shows it.
  LRESULT RefreshFromPaper(const char* feature, bool length, CMsgInfo* record);
};

class CSpinEditBox_FinishingSizeLength : public CSpinEditBox_FinishingSize {
 public:
  using CSpinEditBox_FinishingSize::CSpinEditBox_FinishingSize;
  LRESULT Refresh(CMsgInfo* record) override { return RefreshFromPaper("FinishingSizeLength", true, record); }
};

class CSpinEditBox_FinishingSizeWidth : public CSpinEditBox_FinishingSize {
 public:
  using CSpinEditBox_FinishingSize::CSpinEditBox_FinishingSize;
  LRESULT Refresh(CMsgInfo* record) override { return RefreshFromPaper("FinishingSizeWidth", false, record); }
};

// The current finished size's width and length in tenths of a millimetre;
// false for a size without dimensions ("SpecifySize").
bool GetFinishingPaperDimension(IDataMgr* data, int* width, int* length);

}  // namespace Qvpf
