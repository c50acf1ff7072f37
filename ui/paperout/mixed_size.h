#pragma once
// Mixed paper sizes: the partner size a job's paper prints with, whether a
// size macro of the description lists the current paper, and the dialog
// with its partner and information texts.
#include <string>

#include "dsp_dlg.h"
#include "static_text.h"

namespace Qvpf {

// The partner of a paper size (A3 with A4, B4 with B5, Tabloid with
// Letter, 8K with 16K and their GCO forms); false and empty without one.
bool GetMixedSizePartner(const std::string& paper, std::string* partner);
// Whether the macro lists the paper (the current "PaperSize" when none is
// given) among its "PaperSize" options.
bool IsCurrentPaperSizeInMacro(IDataMgr* data, const std::string& macro);
bool IsPaperSizeInMacro(IDataMgr* data, const std::string& macro, const std::string& paper);

// "IsOpenMixSizeDialog" is "True" while the dialog is open; it is set
// through the rules, so that their messages show.
class CDlgMixedSizeSettings : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  // Only when every control accepts its value.
  LRESULT OnOK(CMsgInfo* record) override;
  LRESULT OnCancel(CMsgInfo* record) override;
};

// The partner of the current paper, by its display name.
class CStaticText_MixPageSize : public CStaticText {
 public:
  CStaticText_MixPageSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string& page)
      : CStaticText(context, data, dialog, std::move(name), page, 3) {}
  LRESULT Refresh(CMsgInfo* record) override;
  // A title of its own, as an ordinary control has.
  int GetTitleItemId() override { return CCtrlBase::GetTitleItemId(); }
  void UpdateTitleFont() override { CCtrlBase::UpdateTitleFont(); }
};

// What mixed sizes do with the current paper: information text A or B.
class CStaticText_MixPageInfo : public CStaticText {
 public:
  CStaticText_MixPageInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string& page)
      : CStaticText(context, data, dialog, std::move(name), page, 0) {}
  LRESULT Refresh(CMsgInfo* record) override;

  virtual bool IsSmallPaperSize(const std::string& paper);
  virtual bool IsBigPaperSize(const std::string& paper);
  virtual bool IsOrientedRotation(const std::string& rotation);
  virtual bool ShowInfoText(const std::u16string& text);
  virtual bool ShowSmallSizeInfo(const std::string& rotation);
  virtual bool ShowBigSizeInfo(const std::string& rotation);

 private:
  // Text A or B: the display strings "MixSizeInfo_A" and "MixSizeInfo_B".
  bool ShowInfo(bool b);
  // The orientation pair that turns the answer for the size class round.
  bool ShowSizeInfo(const std::string& rotation, const char* orientation, const char* mixOrientation);
};

}  // namespace Qvpf
