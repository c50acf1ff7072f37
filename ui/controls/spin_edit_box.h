#pragma once
// Number fields with spin buttons beside them: each step writes the
// feature at once, by one unit of the last shown digit and within the
// feature's range; typed text is checked as in the number fields. The
// up-down control is the dialog item the layout's "*SubResource:" names.
#include <string>
#include <utility>

#include "edit_box_value.h"

namespace Qvpf {

// What both spin boxes add to their number field: the up-down item, shown
// and enabled with the field and counted as one of its windows.
template <class Box>
class TSpinEditPart : public Box {
 public:
  template <class... Args>
  TSpinEditPart(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, Args... args)
      : Box(context, data, dialog, name, args...) {
    std::u16string module;
    UINT id = 0;
    // Without the attribute no item is named (0 is never a spin item here).
    if (data->GetResource(name, "SubResource", &module, &id)) spinId_ = int(id);
  }

  bool Initialize(CToolTip* tooltip) override {
    const bool kept = Box::Initialize(tooltip);
    if (this->IsFeatureAvailable()) return kept;
    // The field and its title are hidden already.
    if (HWND spin = GetSpinWindow()) this->SetDisplayState(kDisplayHidden, spin);
    return false;
  }
  void RefreshDisplayState() override {
    Box::RefreshDisplayState();
    if (HWND spin = GetSpinWindow()) this->UpdateDisplayState(spin);
  }
  bool IsMyId(int id) override { return Box::IsMyId(id) || (id != 0 && id == spinId_); }
  bool IsMyWindow(HWND window) override {
    return Box::IsMyWindow(window) || (window && window == GetSpinWindow());
  }
  virtual int GetSpinId() { return spinId_; }

 protected:
  HWND GetSpinWindow() { return spinId_ != 0 ? GetDlgItem(this->dialog_, spinId_) : nullptr; }

  int spinId_ = 0;
};

class CSpinEditBox : public TSpinEditPart<CEditBox_Value> {
 public:
  CSpinEditBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : TSpinEditPart(context, data, dialog, std::move(name), 1) {}

  LRESULT OnDeltaPos(CMsgInfo* record) override;
  void UpdateTitle() override;
  // Thousands separators go at once; a keystroke that empties the field or
  // makes it too long is taken back.
  LRESULT CommitText(CMsgInfo* record) override;
};

class CSpinEditBox_Decimal : public TSpinEditPart<CEditBox_Decimal> {
 public:
  CSpinEditBox_Decimal(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, int digits, int scale,
                       bool unitsConvert)
      : TSpinEditPart(context, data, dialog, std::move(name), digits, scale, unitsConvert) {}

  bool Validate() override;
  LRESULT OnDeltaPos(CMsgInfo* record) override;
  void UpdateTitle() override;
  // The typed number (or the last accepted one) moved by the step's delta
  // in units of the last shown digit, within the shown range.
  virtual int GetSteppedValue(CMsgInfo* record);
};

}  // namespace Qvpf
