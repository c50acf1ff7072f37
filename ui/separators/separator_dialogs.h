#pragma once
// The covers-and-separators dialog and the transparency-separators
// dialog. Each tells the description's rules it is open ("IsOpen...").
#include "open_flag_dialog.h"

namespace Qvpf {

class CDlgSeparatorsCovers : public CDspDlg_OpenFlag {
 public:
  CDlgSeparatorsCovers(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
      : CDspDlg_OpenFlag(context, data, std::move(name), permission, "IsOpenSeparatorsCoversDialog") {}
  // With separators on, an empty page box keeps the dialog open.
  LRESULT OnOK(CMsgInfo* record) override;
};

class CDlgTransparencySeparators : public CDspDlg_OpenFlag {
 public:
  CDlgTransparencySeparators(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
      : CDspDlg_OpenFlag(context, data, std::move(name), permission, "IsOpenTransparencySeparatorsDialog") {}
  // A DQZ printer's dialog always shows its tooltips.
  bool IsToolTipEnabled() override;
};

void RegisterSeparatorsClasses();

}  // namespace Qvpf
