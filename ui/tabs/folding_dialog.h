#pragma once
// The folding dialog: the fold's options in four groups, each under a title
// that is greyed when both options of its group are; the stapled
// multi-sheet fold keeps the booklet maximum as the booklet dialogs do.
#include <string>

#include "booklet_dialog.h"
#include "static_text.h"

namespace Qvpf {

class CDlgFolding : public CDspDlg_OpenFlag {
 public:
  CDlgFolding(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
      : CDspDlg_OpenFlag(context, data, std::move(layoutName), permission, "IsOpenFoldingDialog") {}
};

class CCstHandler_FoldingType : public CCstHandler_BookletLimit {
 public:
  CCstHandler_FoldingType(ICstHandler* inner, IDataMgr* data);
  // A title key's state from its two options; any other name the rules'.
  int GetFeatureAction(const std::string& feature) override;
};

class CRadioButtons_FoldingType : public TUnitsControl<CRadioButtons, CCstHandler_FoldingType> {
 public:
  CRadioButtons_FoldingType(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string&)
      : TUnitsControl(context, data, dialog, std::move(name), 3) {}
};

class CStaticTextTitle_FoldingType : public TUnitsControl<CStaticTextTitle, CCstHandler_FoldingType> {
 public:
  CStaticTextTitle_FoldingType(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string& page)
      : TUnitsControl(context, data, dialog, std::move(name), page, 3) {}
};

}  // namespace Qvpf
