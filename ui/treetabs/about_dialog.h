#pragma once
// The about dialog: the model name, the version line, the customised
// variant's comment and the legal texts in their own fonts, and the maker's
// logo, which the dialog grows to hold.
#include <string>

#include "about_texts.h"
#include "bitmap_ctrl.h"
#include "dsp_dlg.h"
#include "static_text.h"

namespace Qvpf {

class CDlgAbout : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  // With the new design the logo's bottom reference (item 30081) is hidden.
  LRESULT SetInitialFocus(CMsgInfo* record) override;
};

class CStaticText_VersionInfo : public CStaticText {
 public:
  CStaticText_VersionInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string& page);
  ~CStaticText_VersionInfo() override;
  // Shown whatever the permission or the feature.
  bool Initialize(CToolTip* tooltip) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnCtlColorStatic(CMsgInfo* record) override;
  DisplayState GetDisplayState() override { return info_ ? info_->GetDisplayState() : 0; }

  const std::u16string& Text() const { return text_; }
  const LOGFONTW& Font() const { return logFont_; }

 private:
  std::u16string text_;
  LOGFONTW logFont_{};
  HFONT font_ = nullptr;
};

// How much the dialog grows for the logo: the logo's right edge past the
// client width, its bottom past the bottom reference item.
struct LogoGrowth {
  int dx = 0;
  int dy = 0;
};
LogoGrowth MeasureLogoGrowth(const RECT& logo, const SIZE& client, const RECT& bottomReference);

class CBitmapCtrl_CorporationLogo : public CBitmapCtrl {
 public:
  CBitmapCtrl_CorporationLogo(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                              const std::string& page);
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT OnPaint(CMsgInfo* record) override;

  // A child's rectangle in the dialog's client coordinates.
  virtual bool GetChildRect(HWND child, RECT* out);
  virtual void MoveItem(int id, int dx, int dy);
  virtual void ScaleItem(int id, double sx, double sy);

  const std::u16string& Comment() const { return comment_; }

 private:
  std::u16string comment_;
  bool grown_ = false;
};

}  // namespace Qvpf
