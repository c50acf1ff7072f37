#pragma once
// The combo boxes of the covers and inserts dialogs: which covers are made
// (the back cover takes the front cover's paper when both come to share
// it) and where inserts go (fixed while several inserts are edited).
#include "combo_box.h"

namespace Qvpf {

class CComboBox_CoverOptions : public CComboBox {
 public:
  CComboBox_CoverOptions(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                         std::string /*page*/)
      : CComboBox(context, data, dialog, std::move(name)) {}
  LRESULT CommitSelection(CMsgInfo* record) override;
};

class CComboBox_InsertOptions : public CComboBox {
 public:
  CComboBox_InsertOptions(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                         std::string /*page*/)
      : CComboBox(context, data, dialog, std::move(name)) {}
  void UpdateDisplayState(HWND window) override;
};

// "CoverOptions" going to "Both" from "FrontOnly" or "BothDifferent" copies
// the first paper set to the second, silently: true when it did.
bool CopyFrontCoverPaper(IDataMgr* data, const std::string& before, const std::string& after);

}  // namespace Qvpf
