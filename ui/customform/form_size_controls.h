#pragma once
// The size and name of the form being edited in the custom paper form
// dialog: the width and length boxes, the name box, the text of the allowed
// range and the preview of the form inside the largest sheet.
#include <memory>
#include <string>

#include "bitmap_ctrl.h"
#include "constraint/lock/cst_handler_override.h"
#include "edit_box_text.h"
#include "form_range.h"
#include "spin_edit_box.h"
#include "static_text.h"

namespace Qvpf {

class CForm;

// A saved form the access level may not change keeps its size boxes grey.
class CCstHandler_Decimal_CustomForm : public CCstHandler_Override {
 public:
  CCstHandler_Decimal_CustomForm(ICstHandler* inner, IDataMgr* data, CForm* forms)
      : CCstHandler_Override(inner), data_(data), forms_(forms) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;
  CForm* forms_;
};

class CSpinEditBox_Decimal_CustomForm : public CSpinEditBox_Decimal {
 public:
  CSpinEditBox_Decimal_CustomForm(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                                  const std::string& page);
  ~CSpinEditBox_Decimal_CustomForm() override;

  bool Initialize(CToolTip* tooltip) override;
  bool Validate() override;
  // Before a hot key of the dialog: the decimal box's own check, which puts
  // the stored size back with the range message when the text is not valid.
  bool ValidateOnApply() override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT OnDeltaPos(CMsgInfo* record) override;
  // Alt+D belongs to the dialog's Delete button: refused while the size
  // typed is not valid, the focus staying in the box.
  LRESULT OnSubclassedMessage(CMsgInfo* record) override;
  LRESULT CommitValue(CMsgInfo* record) override;
  void GetDisplayRange(int* maximum, int* minimum) override;
  int GetMinimum() override;
  int GetMaximum() override;
  int ClampAndRound(int value, int maximum, int minimum, int scale, int digits) override;

 private:
  bool HasFocus();

  CForm* forms_;
  std::unique_ptr<CCstHandler_Decimal_CustomForm> handler_;
  std::u16string lastSeen_;
  bool psRange_ = false;
  int psMinimum_ = 0;
  int psMaximum_ = 0;
};

class CEditBox_CustomFormName : public CEditBoxMBCS {
 public:
  CEditBox_CustomFormName(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                          const std::string& page);
  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT CommitText(CMsgInfo* record) override;
  LRESULT CommitValue(CMsgInfo* record) override;
  bool IsInRange(const std::u16string& text) override;
  void ShowInvalidMessage() override;

 private:
  std::u16string accepted_;
};

// Whether a form name is acceptable beyond the box's length and character
// rules: not empty, not beginning with a space or a backslash.
bool IsAcceptableFormName(const std::u16string& name);

class CStaticText_FormInfo : public CStaticText {
 public:
  CStaticText_FormInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                       const std::string& page)
      : CStaticText(context, data, dialog, name, page, 0) {}
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;

 private:
  void Show();

  std::u16string text_;
  int unit_ = 0;
  bool loaded_ = false;
  FormSizeLimits limits_;
};

class CBitmapCtrl_CustomFormPreview : public CBitmapCtrl {
 public:
  CBitmapCtrl_CustomFormPreview(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                                const std::string&)
      : CBitmapCtrl(context, data, dialog, name) {}
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnPaint(CMsgInfo* record) override;

 private:
  HBRUSH background_ = nullptr;  // the dialog's
  double maxWidth_ = 0;
  double maxLength_ = 0;
};

// The frame the preview draws a form of width x length in: the largest
// sheet, grown by tenths until the form fits; false when the largest sheet
// is not known (a size of 0), and then nothing is drawn.
bool PreviewFrame(double maxWidth, double maxLength, int width, int length, double* frameWidth,
                  double* frameLength);
// The size of the largest sheet's shape that fits the client rectangle,
// searched one pixel at a time from right x bottom; false without a fit.
bool FitPreviewShape(int right, int bottom, int maxWidthMm, int maxLengthMm, bool square, SIZE* out);

}  // namespace Qvpf
