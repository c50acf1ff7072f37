#pragma once
// The trimmer and square-fold dialog, and the trim width wherever it is
// shown: the box shows half the sheet's long edge less the stored width
// (the part of the sheet left), and stores what is typed the same way.
#include <string>

#include "check_box.h"
#include "dsp_info.h"
#include "open_flag_dialog.h"
#include "spin_edit_box.h"
#include "static_text.h"

namespace Qvpf {

class CDlgTrimmerSquareFold : public CDspDlg_OpenFlag {
 public:
  CDlgTrimmerSquareFold(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
      : CDspDlg_OpenFlag(context, data, std::move(layoutName), permission, "IsOpenTrimmerSquareFoldDialog") {}
  // With trimming on, the sheet's long edge is kept for when it goes off.
  LRESULT OnOK(CMsgInfo* record) override;
};

// The long edge of the standard paper in tenths of a millimetre.
bool GetStandardPaperLongEdge(IDataMgr* data, int* edge);
// Half the long edge (the kept one while trimming is off) less the value;
// 0 when either cannot be had. Its own inverse.
int MirrorTrimWidth(int value, IDataMgr* data);

// The shown width and the range, mirrored.
class CDspInfo_TrimWidth : public CDspInfo_Value {
 public:
  explicit CDspInfo_TrimWidth(IDataMgr* data) : CDspInfo_Value(data, nullptr) {}
  bool UpdateCurrentIndex() override;
  bool Commit() override;
  int GetMaxValue() override { return MirrorTrimWidth(minValue_, data_); }
  int GetMinValue() override { return MirrorTrimWidth(maxValue_, data_); }
};

class CCheckBox_TrimWidth : public CCheckBox {
 public:
  CCheckBox_TrimWidth(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CCheckBox(context, data, dialog, std::move(name)) {}
  // Trimming on a PostScript model needs an output paper it can trim.
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CSpinEditBox_TrimWidth : public CSpinEditBox_Decimal {
 public:
  CSpinEditBox_TrimWidth(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CSpinEditBox_Decimal(context, data, dialog, std::move(name), 1, 10, true) {}
  bool Initialize(CToolTip* tooltip) override;
  // The name is cut at its first "%s" or line feed.
  void ShowInvalidMessage() override;
};

// "InputRange" with the shown range and unit.
class CStaticText_DisplayTrimWidth : public CStaticText {
 public:
  CStaticText_DisplayTrimWidth(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string& page)
      : CStaticText(context, data, dialog, std::move(name), page, 0) {}
  bool Initialize(CToolTip* tooltip) override;
  LRESULT Refresh(CMsgInfo* record) override;
  const std::u16string& GetLastText() const { return text_; }

 private:
  std::u16string text_;
};

// The stored width with its unit, through the feature's name as pattern.
class CStaticText_TrimmingSize : public CStaticText {
 public:
  CStaticText_TrimmingSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                           const std::string& page)
      : CStaticText(context, data, dialog, std::move(name), page, 0) {}
  LRESULT Refresh(CMsgInfo* record) override;
};

// Tenths of a millimetre to hundredths of an inch, half up in magnitude.
int TrimTenthsToHundredthsInch(int value);
// A limit of the range text: its magnitude with one (millimetres) or two
// (inches) fraction digits and the separator given.
std::u16string FormatTrimRangeValue(int value, bool inches, const std::u16string& separator);

}  // namespace Qvpf
