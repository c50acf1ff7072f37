#pragma once
// The four margin boxes of the print-margins dialog. They are labelled by
// the sides of the page as the user sees it; in landscape each edits the
// side of the paper that lies there. Typed margins that leave no room on
// the entry's paper are refused with a warning.
#include <memory>
#include <string>

#include "dsp_info.h"
#include "model/services/paper_info.h"
#include "spin_edit_box.h"

namespace Qvpf {

// The paper side a box labelled `side` ("Left", "Right", "Top", "Bottom")
// edits: itself in portrait, its landscape side otherwise.
const char* PaperSideOf(const std::string& side, bool portrait);
// The side across the paper from `side`.
const char* OppositeSideOf(const std::string& side);

class CDspInfo_Margins : public CDspInfo_Value {
 public:
  using CDspInfo_Value::CDspInfo_Value;

  // Binds the side feature the box edits under the current orientation;
  // the label stays the named feature's.
  bool Update(const std::string& feature) override;
  std::u16string GetDisplayName() override;

 private:
  std::string side_;  // the feature as named, before the mapping
  std::u16string cachedName_;
};

std::unique_ptr<CDspInfo_Margins> CreateDspInfo_Margins(IDataMgr* data);

class CSpinEditBox_PrintMargins : public CSpinEditBox_Decimal {
 public:
  // side: the side the box is labelled with; reference: the orientation in
  // which it measures across the paper's width.
  CSpinEditBox_PrintMargins(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            std::string side, std::string reference);

  bool Initialize(CToolTip* tooltip) override;
  void RefreshDisplayState() override;
  bool Validate() override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnDeltaPos(CMsgInfo* record) override;
  LRESULT CommitValue(CMsgInfo* record) override;
  void SetValueText(int value) override;

  // The selected entry's paper; null when the entry list names none or an
  // unused entry.
  virtual std::unique_ptr<CPaperInfo> GetEntryPaper();
  // The device's unprintable border on this side, in the shown unit.
  virtual int GetMinimumMargin();
  // The typed margin and the stored opposite one, tenths of a millimetre.
  virtual int GetMarginSum();
  virtual int GetStoredValue();
  // The paper's width or height across this box's axis, tenths of a
  // millimetre.
  virtual int GetPaperExtent(const CPaperInfo& paper);
  virtual bool IsTooLarge();

  // Whether one of the margin boxes shows its too-large warning.
  static bool WarningShown();

 protected:
  bool IsPortrait();
  bool SpecifyMarginsOff();
  // The value of the layout item "SPN_D071_MarginsEntry_<side>"'s feature.
  int StoredValueOfItem(const std::string& side);
  // The paper side this box edits now.
  std::string OwnSide();
  int BorderOf(const CPaperInfo& paper);
  void ShowTooLargeWarning();
  void RestoreStoredText();

  std::string side_;
  std::string reference_;
};

// The sides differ only by their row of the side table: the label and the
// reference orientation.
class CSpinEditBox_MarginLeft : public CSpinEditBox_PrintMargins {
 public:
  CSpinEditBox_MarginLeft(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                          const std::string&)
      : CSpinEditBox_PrintMargins(context, data, dialog, name, "Left", "Portrait") {}
};

class CSpinEditBox_MarginRight : public CSpinEditBox_PrintMargins {
 public:
  CSpinEditBox_MarginRight(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                           const std::string&)
      : CSpinEditBox_PrintMargins(context, data, dialog, name, "Right", "Portrait") {}
};

class CSpinEditBox_MarginTop : public CSpinEditBox_PrintMargins {
 public:
  CSpinEditBox_MarginTop(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                         const std::string&)
      : CSpinEditBox_PrintMargins(context, data, dialog, name, "Top", "Landscape") {}
};

class CSpinEditBox_MarginBottom : public CSpinEditBox_PrintMargins {
 public:
  CSpinEditBox_MarginBottom(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                            const std::string&)
      : CSpinEditBox_PrintMargins(context, data, dialog, name, "Bottom", "Landscape") {}
};

}  // namespace Qvpf
