#pragma once
// The paper navigator's dialog and controls: the dialog that fills the
// navigator's settings when it opens and writes the job's paper settings at
// Finish; the Back, Next and Finish buttons; the object-type buttons; the
// step pictures with their labels and the step marker; the status and
// guidance texts.
#include <string>

#include "bitmap_ctrl.h"
#include "button.h"
#include "dsp_dlg.h"
#include "radio_buttons.h"
#include "static_text.h"

namespace Qvpf {

class CDlgFeedmap : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  bool IsToolTipEnabled() override { return true; }
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;
  LRESULT OnCancel(CMsgInfo* record) override;
};

// Puts the step marker into the item of the current step and empties the
// other two.
void ShowStepMarker(IDataMgr* data, HWND dialog);

// Moves a static text down by half its spare height and takes the spare
// height off it, so that its wrapped text sits in the middle.
void CenterStaticTextVertically(HWND dialog, int id);

class CButton_FeedmapOk : public CButton {
 public:
  CButton_FeedmapOk(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
      : CButton(context, data, dialog, std::move(name), std::move(page)) {}
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  std::u16string BuildTitleText() override;

 private:
  std::u16string caption_;
};

class CButton_FeedmapBack : public CButton {
 public:
  CButton_FeedmapBack(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
      : CButton(context, data, dialog, std::move(name), std::move(page)) {}
  // A disabled button gives the focus on to the next item first.
  void UpdateDisplayState(HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CButton_FeedmapNext : public CButton {
 public:
  CButton_FeedmapNext(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
      : CButton(context, data, dialog, std::move(name), std::move(page)) {}
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CRadioButtons_ObjectType : public CRadioButtons {
 public:
  CRadioButtons_ObjectType(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CRadioButtons(context, data, dialog, std::move(name), 3) {}
  LRESULT OnCommand(CMsgInfo* record) override;
};

// The object-type and guidance pictures: repainted on every refresh.
class CBitmapCtrl_ObjectType : public CBitmapCtrl {
 public:
  CBitmapCtrl_ObjectType(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  LRESULT Refresh(CMsgInfo* record) override;
};

class CBitmapCtrl_GuidanceBitmap : public CBitmapCtrl_ObjectType {
 public:
  using CBitmapCtrl_ObjectType::CBitmapCtrl_ObjectType;
};

// A step's picture, its label laid over it; the area behind it is saved
// once and painted unchanged afterwards.
class CBitmapCtrl_StatusStep : public CBitmapCtrl {
 public:
  CBitmapCtrl_StatusStep(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&);
  LRESULT Refresh(CMsgInfo* record) override;
  bool CaptureBackground(HDC memory, int cx, int cy) override;
};

class CStaticText_StatusStep : public CStaticText {
 public:
  CStaticText_StatusStep(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnCtlColorStatic(CMsgInfo* record) override;

 private:
  std::u16string label_;
};

class CStaticText_StatusText : public CStaticText {
 public:
  CStaticText_StatusText(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
      : CStaticText(context, data, dialog, std::move(name), std::move(page), 0) {}
  ~CStaticText_StatusText() override;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnCtlColorStatic(CMsgInfo* record) override;

 protected:
  HBRUSH brush_ = nullptr;
};

class CStaticText_GuidanceText : public CStaticText_StatusText {
 public:
  using CStaticText_StatusText::CStaticText_StatusText;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
};

}  // namespace Qvpf
