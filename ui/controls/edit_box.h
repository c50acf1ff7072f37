#pragma once
// The edit field of a text feature: each keystroke's text goes to the
// display info, the text is checked against its length limits and written
// when the field loses the focus; a text out of range is undone.
#include <memory>
#include <string>

#include "ctrl_base.h"
#include "description/textcheck/check_string_code.h"

namespace Qvpf {

class CEditBox : public CCtrlBase {
 public:
  CEditBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CCtrlBase(context, data, dialog, std::move(name), 3) {}
  ~CEditBox() override;

  LRESULT OnLeave(CMsgInfo*) override {
    leaving_ = true;
    return 1;
  }
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  void UpdateTitle() override;
  void UpdateValue() override;

  virtual LRESULT CommitText(CMsgInfo* record);
  virtual LRESULT CommitValue(CMsgInfo* record);
  virtual bool IsInRange(const std::u16string& text);
  virtual bool IsAllowedText(const std::u16string&) { return true; }
  // 0 millimetres, 1 inches, 2 points.
  virtual int GetUnitKind();
  virtual std::u16string GetText();
  virtual void SetText(const std::u16string& text);
  virtual bool IsValidText(const std::u16string&) { return true; }
  virtual void ShowInvalidMessage() {}
  virtual bool ShouldReportInvalid(CMsgInfo* record);
  virtual LRESULT OnSubclassedMessage(CMsgInfo* record);
  virtual void SubclassEditWindow();
  virtual bool IsCancelInProgress();

  bool Leaving() const { return leaving_; }

 protected:
  // Moving to the item "*RelatedCtrlID:" names refreshes instead of
  // reporting.
  bool IsFocusOnRelatedControl(CMsgInfo* record);

  std::unique_ptr<CCheckStringCode> checker_;
  bool checking_ = false;
  bool leaving_ = false;
  WNDPROC previous_ = nullptr;

 private:
  static LRESULT CALLBACK EditBoxSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Not empty and nothing but white space.
bool IsWhiteSpaceText(const std::u16string& text);
// Every "\n" as "\r\n".
std::u16string ConvertLfToCrLf(const std::u16string& text);

}  // namespace Qvpf
