#pragma once
// The poster and booklet dialog: page layout, poster sheets, subsets and
// the booklet's centre margin, with the note of the booklet maximum and a
// sheets-per-subset box that asks before it drops the saddle stitching.
#include <string>

#include "open_flag_dialog.h"
#include "spin_edit_box.h"
#include "static_text.h"

namespace Qvpf {

class CDlgPosterBooklet : public CDspDlg_OpenFlag {
 public:
  CDlgPosterBooklet(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
      : CDspDlg_OpenFlag(context, data, std::move(layoutName), permission, "IsOpenPosterBookletDialog") {}
  bool IsToolTipEnabled() override { return true; }
};

// "CenterMarginInfo" with the booklet maximum's name in its first "%s".
class CStaticText_CenterMarginInfo : public CStaticText {
 public:
  CStaticText_CenterMarginInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string& page)
      : CStaticText(context, data, dialog, std::move(name), page, 0) {}
  LRESULT Refresh(CMsgInfo* record) override;
};

class CSpinEditBox_SheetsPerSubsets : public CSpinEditBox {
 public:
  CSpinEditBox_SheetsPerSubsets(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                const std::string&)
      : CSpinEditBox(context, data, dialog, std::move(name)) {}
  // Always the feature's own name.
  std::u16string BuildTitleText() override;
  // A count over the booklet maximum asks: Yes drops the saddle stitching,
  // No puts the count back.
  LRESULT CommitValue(CMsgInfo* record) override;
};

}  // namespace Qvpf
