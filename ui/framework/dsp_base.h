#pragma once
// Display hosts: a tab page or setting dialog built from one layout item,
// owning one control object per child item, receiving its dialog
// window's messages and handing each to the control it concerns; one user
// change reaches every control through the refresh cycle.
#include <memory>
#include <string>
#include <vector>

#include "constraint/message/message.h"
#include "constraint/rule/cst_info.h"
#include "ctrl_base.h"

namespace Qvpf {

class CDspBase {
 public:
  CDspBase(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
      : context_(context), data_(data), layoutName_(std::move(layoutName)), permission_(permission) {}
  virtual ~CDspBase() = default;
  CDspBase(const CDspBase&) = delete;
  CDspBase& operator=(const CDspBase&) = delete;

  // The page handle of a tab, or null for hosts that are no page.
  virtual HANDLE CreatePage() = 0;
  virtual void SetParentWindow(HWND window) { parent_ = window; }
  virtual const std::string& GetLayoutName() { return layoutName_; }
  virtual CSystemUIInfo* GetUIContext() { return context_; }
  virtual IDataMgr* GetDataMgr() { return data_; }
  virtual HWND GetParentWindow() { return parent_; }
  virtual bool HasPermission() { return permission_; }
  virtual HANDLE GetPageHandle() { return page_; }
  virtual void SetPageHandle(HANDLE page) { page_ = page; }
  // Brings the settings into their starting state when the first page of a
  // sheet gets its window; with `checkFirst` it does nothing once a page of
  // the sheet's data manager has run it.
  virtual void InitializeSession(bool checkFirst, HWND page);
  virtual bool IsToolTipEnabled();
  virtual void ClearPendingMessages() { pending_.clear(); }

  // Constraint messages queued while a sheet opens, shown afterwards.
  void QueueMessage(std::unique_ptr<CCstMessage> message) { pending_.push_back(std::move(message)); }
  const std::vector<std::unique_ptr<CCstMessage>>& PendingMessages() const { return pending_; }
  // Shows the queued messages in queue order and forgets them.
  void ShowPendingMessages();

 protected:
  CSystemUIInfo* context_;
  IDataMgr* data_;
  std::string layoutName_;
  bool permission_;
  HWND parent_ = nullptr;
  HANDLE page_ = nullptr;
  std::vector<std::unique_ptr<CCstMessage>> pending_;

 private:
  // The repairs of a sheet start.
  void CheckApplicationSettings(HANDLE printer);
  void RunOpenChecks();
  bool JobTypeNeedsNormalPrint();
  void CheckOutputPaperSize();
  void CheckInputBin();
  bool OpensReadOnly(const CFinalSolutionsInfo& docProp);
  bool IsConstrainedByPrinterProperty(const std::string& feature, const std::string& option);
  void CheckSecurePrintPasscode();
  void CheckMargins();
  void CheckHeaderFooter(HANDLE printer);
  void StoreDecimalSeparator();
  std::u16string StringModules();
};

class CDspBasic : public CDspBase {
 public:
  // Reads the item's "Resource" id, its "*HelpTopic:" and the title that
  // its "Name" attribute names; an undeclared layout name raises the
  // layout's invalid-argument exception.
  CDspBasic(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission);
  ~CDspBasic() override;

  virtual void SetInitialFocusItem(const std::string& name) { initialFocus_ = name; }
  virtual HWND GetWindow() { return window_; }
  virtual UINT GetResourceId() { return resourceId_; }
  virtual const std::u16string& GetTitle() { return title_; }
  virtual void* GetControlContext() { return controlContext_; }
  virtual void SetControlContext(void* context) { controlContext_ = context; }
  // Keeps the control when its Initialize agrees, else deletes it.
  virtual void AddControl(std::unique_ptr<CCtrlBase> control);
  virtual void AttachWindow(HWND window);
  virtual LRESULT DispatchMessage(CMsgInfo* record);
  virtual LRESULT OnUpdateRequest(CMsgInfo* record);
  virtual LRESULT StoreHotKeys();
  virtual LRESULT OnInitDialog(CMsgInfo*) { return 0; }
  virtual LRESULT OnNotify(CMsgInfo* record);
  virtual LRESULT OnDrawItem(CMsgInfo* record);
  virtual LRESULT OnCommand(CMsgInfo* record);
  virtual LRESULT OnHScroll(CMsgInfo* record);
  virtual LRESULT OnDateTimeChange(CMsgInfo* record);
  virtual LRESULT OnDeltaPos(CMsgInfo* record);
  virtual LRESULT OnClick(CMsgInfo* record);
  virtual LRESULT OnDblClk(CMsgInfo* record);
  virtual LRESULT OnItemChanged(CMsgInfo* record);
  virtual LRESULT OnListKeyDown(CMsgInfo* record);
  virtual LRESULT OnGetToolTipText(CMsgInfo* record);
  virtual LRESULT OnCtlColorStatic(CMsgInfo* record);
  virtual LRESULT SetInitialFocus(CMsgInfo* record);
  virtual LRESULT OnDestroy(CMsgInfo* record);
  virtual LRESULT OnContextMenu(CMsgInfo* record);
  virtual LRESULT OnHelp(CMsgInfo* record);
  virtual bool ValidateAll();
  virtual bool ValidateOnApply(CMsgInfo*) { return ValidateAll(); }
  virtual bool LeaveControls(CMsgInfo* record);
  virtual CCtrlBase* FindControlByMessage(CMsgInfo* record);
  virtual CCtrlBase* FindControlByTitleWindow(CMsgInfo* record);
  // One control per child layout item, in the layout's order; items no
  // control is made for are skipped.
  virtual void CreateControls();

  const std::vector<std::unique_ptr<CCtrlBase>>& Controls() const { return controls_; }
  CToolTip& ToolTip() { return tooltip_; }

 protected:
  UINT resourceId_ = 0;
  HWND window_ = nullptr;
  std::string helpTopic_;
  std::u16string title_;
  CToolTip tooltip_;
  std::vector<std::unique_ptr<CCtrlBase>> controls_;
  void* controlContext_ = nullptr;
  std::string initialFocus_;
};

// A host dialog procedure's routing: WM_INITDIALOG attaches the host it
// names; every later message goes to the host of the window's DWLP_USER.
// 0 without a host.
LRESULT DispatchToHost(CDspBasic* initHost, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace Qvpf
