#pragma once
// The read-only paper summaries of the special-pages add dialogs: the
// paper of a special page (or its tray-8 inserter) one setting a line, the
// main job's paper for reference; clicking one opens the paper menu of the
// select-paper button beside it while that button is enabled.
#include <string>

#include "edit_box_summary.h"

namespace Qvpf {

class CEditBox_SPPaperSummary : public CEditBox_Summary {
 public:
  CEditBox_SPPaperSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          std::string /*page*/)
      : CEditBox_Summary(context, data, dialog, std::move(name)) {}

  LRESULT Refresh(CMsgInfo* record) override;
  std::string GetSummaryMenuName() override;

  // The feature's name, ": ", its option's name and a line end.
  void AppendSettingLine(const std::string& feature, std::u16string* text);
  // The paper of the first set (front cover, insert, exception) or of the
  // second (back cover); "No Change" when every paper setting is.
  std::u16string BuildPaperSummary(bool secondSet);
  // The main job's output size (or paper size), colour and type.
  std::u16string BuildJobSettingSummary();
};

}  // namespace Qvpf
