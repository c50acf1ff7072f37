#pragma once
// The page-list boxes of the inserts and exceptions dialogs: the typed
// text is held in the view while the user types and reaches the setting
// only when it passes the page-list check.
#include <memory>

#include "dsp_info.h"
#include "edit_box.h"

namespace Qvpf {

// A text view with the lowest and highest page the feature allows.
class CDspInfo_Pages : public CDspInfo_Text {
 public:
  using CDspInfo_Text::CDspInfo_Text;
  bool SetFeature(const std::string& feature) override;
  virtual int GetMaxPage() { return maxPage_; }
  virtual int GetMinPage() { return minPage_; }

 private:
  int maxPage_ = 0;
  int minPage_ = 0;
};

class CEditBox_Pages : public CEditBox {
 public:
  CEditBox_Pages(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);

  bool Initialize(CToolTip* tooltip) override;
  void RefreshDisplayState() override;
  bool Validate() override;
  LRESULT CommitText(CMsgInfo* record) override;
  LRESULT CommitValue(CMsgInfo* record) override;
  // 0 valid, else the code of the first failing step (1 to 5).
  virtual int CheckPageText(const std::u16string& text);

 private:
  // The check and its message; true for a valid text, which is then stored.
  bool CheckAndStore();
};

// Message 90 with the caption and text of a page-list error code (1 to
// 5), naming the feature; nothing for other codes.
void ShowPageTextError(IDataMgr* data, HWND owner, const std::string& feature, int code);

}  // namespace Qvpf
