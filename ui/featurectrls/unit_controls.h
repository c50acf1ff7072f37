#pragma once
// The unit selectors of the print-position and booklet dialogs, shown or
// dimmed as the feature that governs them says; the print-position
// Defaults button; the mailbox number; the e-mail address and its OK.
#include <memory>
#include <string>
#include <type_traits>

#include "button.h"
#include "constraint/lock/cst_handler_override.h"
#include "edit_box_text.h"
#include "edit_box_value.h"
#include "interface/data_mgr_interface.h"
#include "radio_buttons.h"
#include "static_text.h"

namespace Qvpf {

// Reports `state` for the feature asked about while the governing feature
// is at the trigger option (or, when `other` is set, at any other option).
class CCstHandler_UnitsFollow : public CCstHandler_Override {
 public:
  CCstHandler_UnitsFollow(ICstHandler* inner, IDataMgr* data, const char* governing, const char* trigger, bool other,
                          int state)
      : CCstHandler_Override(inner), data_(data), governing_(governing), trigger_(trigger), other_(other),
        state_(state) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;  // not owned
  const char* governing_;
  const char* trigger_;
  bool other_;
  int state_;
};

class CCstHandler_PrintPositionUnits : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_PrintPositionUnits(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "PrintPosition", "NotAdjust", false, kCstHide) {}
};

class CCstHandler_BookletFinishingUnitsText : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_BookletFinishingUnitsText(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "CenterMargin", "Off", false, kCstDimout) {}
};

class CCstHandler_BookletCreationUnitsText : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_BookletCreationUnitsText(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "CenterMargin", "Off", false, kCstDimout) {}
};

class CCstHandler_BookletFinishingUnits : public CCstHandler_UnitsFollow {
 public:
  CCstHandler_BookletFinishingUnits(ICstHandler* inner, IDataMgr* data)
      : CCstHandler_UnitsFollow(inner, data, "PageLayout", "Booklet", true, kCstDimout) {}
};

// Binds the control's feature through the handler it now owns.
void InstallUnitsHandler(CCtrlBase* control, std::unique_ptr<CCstHandler_Override> handler,
                         std::unique_ptr<CCstHandler_Override>* slot);

// A unit group or text over a base B whose state follows the handler H.
template <class Base, class Handler>
class TUnitsControl : public Base {
 public:
  template <class... Args>
  explicit TUnitsControl(Args&&... args) : Base(std::forward<Args>(args)...) {}
  ~TUnitsControl() override { this->info_.reset(); }
  bool Initialize(CToolTip* tooltip) override {
    if (this->HasDspInfo()) return true;
    if (!Base::Initialize(tooltip)) return false;
    // A handler that warns the user is told the control's dialog window.
    if constexpr (std::is_constructible_v<Handler, ICstHandler*, IDataMgr*, HWND>)
      InstallUnitsHandler(this, std::make_unique<Handler>(this->data_->GetCstHandler(), this->data_, this->dialog_),
                          &handler_);
    else
      InstallUnitsHandler(this, std::make_unique<Handler>(this->data_->GetCstHandler(), this->data_), &handler_);
    return true;
  }

 private:
  std::unique_ptr<CCstHandler_Override> handler_;
};

class CRadioButtons_PrintPositionUnits
    : public TUnitsControl<CRadioButtons_Units, CCstHandler_PrintPositionUnits> {
 public:
  CRadioButtons_PrintPositionUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                   const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

class CStaticText_PrintPositionUnits : public TUnitsControl<CStaticText_Units, CCstHandler_PrintPositionUnits> {
 public:
  CStaticText_PrintPositionUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                 const std::string& page)
      : TUnitsControl(context, data, dialog, std::move(name), page, 0) {}
};

class CRadioButtons_BookletFinishingUnits
    : public TUnitsControl<CRadioButtons_Units, CCstHandler_BookletFinishingUnits> {
 public:
  CRadioButtons_BookletFinishingUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                      const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

class CStaticText_BookletFinishingUnits
    : public TUnitsControl<CStaticText_Units, CCstHandler_BookletFinishingUnitsText> {
 public:
  CStaticText_BookletFinishingUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                    const std::string& page)
      : TUnitsControl(context, data, dialog, std::move(name), page, 0) {}
};

class CStaticText_BookletCreationUnits
    : public TUnitsControl<CStaticText_Units, CCstHandler_BookletCreationUnitsText> {
 public:
  CStaticText_BookletCreationUnits(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                   const std::string& page)
      : TUnitsControl(context, data, dialog, std::move(name), page, 0) {}
};

class CButton_PrintPosition_Default : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
};

// Mailbox 0 is no mailbox: an empty box.
class CEditBox_MailBoxNumber : public CEditBox_Value {
 public:
  CEditBox_MailBoxNumber(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBox_Value(context, data, dialog, std::move(name), 1) {}
  void SetText(const std::u16string& text) override;
  bool IsValidText(const std::u16string& text) override;
  // An empty box stores 0, when it is left and when the dialog is confirmed.
  LRESULT CommitValue(CMsgInfo* record) override;
  bool Validate() override;
};

}  // namespace Qvpf

namespace Qvpf {

// The address box of the e-mail confirmation: OK is offered only while
// an address is typed.
class CEditBox_EmailAddress : public CEditBoxSBCS {
 public:
  CEditBox_EmailAddress(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxSBCS(context, data, dialog, std::move(name)) {}
  LRESULT CommitText(CMsgInfo* record) override;
  // A hot key of the dialog (F1, Alt+H) leaves the address unchecked: the
  // focus moves to the dialog's Cancel and the key acts; OK checks it.
  bool ValidateOnApply() override;
  // Leaving the box for the dialog's Cancel is no check.
  bool IsCancelInProgress() override;
};

class CCstHandler_EmailAddressOk : public CCstHandler_Override {
 public:
  CCstHandler_EmailAddressOk(ICstHandler* inner, IDataMgr* data) : CCstHandler_Override(inner), data_(data) {}
  // Dimmed while no address is stored.
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;  // not owned
};

// A dialog's OK button whose state its own handler decides (it owns it).
template <class Handler>
class TButton_OkWithHandler : public CButton {
 public:
  using CButton::CButton;
  ~TButton_OkWithHandler() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override {
    if (HasDspInfo()) return true;
    auto handler = std::make_unique<Handler>(data_->GetCstHandler(), data_);
    std::string feature;
    if (!data_->GetFeature(name_, &feature)) feature.clear();
    info_ = CreateDspInfo(data_, feature, handler.get());
    handler_ = std::move(handler);
    if (tooltip && window_) tooltip->AddTool(window_);
    if (!IsFeatureAvailable()) {
      SetDisplayState(kDisplayHidden, nullptr);
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<Handler> handler_;
};

class CButton_EmailAddressOk : public TButton_OkWithHandler<CCstHandler_EmailAddressOk> {
 public:
  using TButton_OkWithHandler::TButton_OkWithHandler;
};

}  // namespace Qvpf
