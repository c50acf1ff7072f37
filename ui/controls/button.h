#pragma once
// The push button of a page or dialog, bound to a pseudo-feature naming
// its role: its "*Action:" opens a dialog, resets the page or everything
// to the defaults; the help button shows the page's topic. Buttons that
// reset or cancel tell the page's edit boxes while the mouse is down on
// them, so that a half-typed value is not complained about.
#include "ctrl_base.h"

namespace Qvpf {

class CButton : public CCtrlBase {
 public:
  CButton(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);
  ~CButton() override;

  LRESULT OnActivate(CMsgInfo* record) override { return CCtrlBase::Refresh(record); }
  LRESULT OnCommand(CMsgInfo* record) override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  // The button is its own title: its caption.
  int GetTitleItemId() override { return itemId_; }
  std::u16string BuildTitleText() override;
  // The title of a button that opens a file dialog: the caption with the
  // opening mark, as an opening button has.
  std::u16string BuildBrowseButtonTitle();
  void UpdateTitleFont() override {}
  DisplayState AdjustStateForPermission(DisplayState state) override;

  virtual const std::string& GetPageLayoutName() { return page_; }
  // The popup menu of that layout name below the button.
  virtual void OpenMenu(const std::string& name);
  virtual void OpenDialog(const std::string& name);
  virtual int RestoreDefault();
  virtual int RestoreDefaultFuncID1646();
  virtual int RestoreDefaultAll();
  virtual void ShowHelp();
  virtual HWND GetButtonWindow() { return window_; }
  virtual void SubclassButton();
  virtual LRESULT ButtonWindowProc(CMsgInfo* record);

  bool IsDefaultOrCancelButton();
  int PendingEditId() const { return pendingEdit_; }

 private:
  static LRESULT CALLBACK ButtonSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // 1 a document sheet, 2 a device sheet.
  int SheetOrigin();

  std::string page_;
  WNDPROC previous_ = nullptr;
  int pendingEdit_ = 0;
};

// An icon button whose menu opens below a named item of the page (its
// summary field).
class CButtonSummary : public CButton {
 public:
  // The layout group icon on the button's face.
  static constexpr WORD kFaceIcon = 3045;

  CButtonSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page,
                 std::string anchor);
  LRESULT OnActivate(CMsgInfo* record) override;
  void OpenMenu(const std::string& name) override;

 private:
  std::string anchor_;
};

// The paper selection's summary button; keeps the value the paper menus
// set on it.
class CButton_SelectPaper : public CButtonSummary {
 public:
  using CButtonSummary::CButtonSummary;
  virtual void SetSelectedValue(int value) { selected_ = value; }
  int GetSelectedValue() const { return selected_; }

 private:
  int selected_ = 0;
};

// The special pages' paper selection button.
class CButton_SPSelectPaper : public CButtonSummary {
 public:
  using CButtonSummary::CButtonSummary;
};

// A button whose caption always ends in the model's string 4 (it opens
// something).
class CButton_DOT : public CButton {
 public:
  using CButton::CButton;
  std::u16string BuildTitleText() override;
};

// Whether the feature's current option is exactly `option`.
bool IsFeatureOptionEqual(IDataMgr* data, const std::string& feature, const std::string& option);

}  // namespace Qvpf
