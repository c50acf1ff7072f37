#pragma once
// The base of every control object of a page or dialog: one layout item
// tied to its dialog windows (the control and its title label), bound to a
// feature through a display info, showing the feature's display state,
// building its title and tooltip text, offering its access keys and
// answering help requests.
#include <atomic>
#include <memory>
#include <string>

#include "dsp_info.h"
#include "msg_info.h"
#include "system_ui_info.h"
#include "tool_tip.h"
#include "velwin/gdi.h"

namespace Qvpf {

// DisplayChangeFlags.
enum : unsigned { kChangeRebound = 1, kChangeDisplayState = 2, kChangeOptionStates = 4 };

class CCtrlBase {
 public:
  CCtrlBase(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, UINT titleStringId);
  virtual ~CCtrlBase();
  CCtrlBase(const CCtrlBase&) = delete;
  CCtrlBase& operator=(const CCtrlBase&) = delete;

  // Whether the host keeps the control: false (and hidden) when its
  // feature is not among the current ones.
  virtual bool Initialize(CToolTip* tooltip);
  virtual void SetDisplayState(DisplayState state, HWND window);
  virtual void RefreshDisplayState();
  virtual void UpdateDisplayState(HWND window);
  virtual bool IsMyId(int id) { return id != 0 && id == itemId_; }
  virtual bool IsMyWindow(HWND window) { return window && window == window_; }
  virtual bool IsMyTitle(HWND window) { return window && window == titleWindow_; }
  virtual bool Validate() { return true; }
  virtual bool ValidateOnApply() { return Validate(); }
  virtual LRESULT OnLeave(CMsgInfo*) { return 0; }
  virtual LRESULT OnActivate(CMsgInfo*) { return 0; }
  virtual LRESULT Refresh(CMsgInfo* record);
  virtual LRESULT OnCommand(CMsgInfo*) { return 0; }
  virtual LRESULT OnHScroll(CMsgInfo*) { return 0; }
  virtual LRESULT OnGetToolTipText(CMsgInfo* record);
  virtual LRESULT OnDateTimeChange(CMsgInfo*) { return 0; }
  virtual LRESULT OnDeltaPos(CMsgInfo*) { return 0; }
  virtual LRESULT OnDrawItem(const void* /*DRAWITEMSTRUCT*/) { return 0; }
  virtual LRESULT OnCtlColorStatic(CMsgInfo*) { return 0; }
  virtual LRESULT OnClick(CMsgInfo*) { return 0; }
  virtual LRESULT OnDblClk(CMsgInfo*) { return 0; }
  virtual LRESULT OnItemChanged(CMsgInfo*) { return 0; }
  virtual LRESULT OnListKeyDown(CMsgInfo*) { return 0; }
  // The "MN_ContextMenu" of the control's help topic at the point of the
  // right click; 1 when a pick was handled.
  virtual LRESULT OnContextMenu(CMsgInfo* record);
  virtual LRESULT OnHelp(CMsgInfo* record);
  virtual bool UsesToolTip();
  virtual void GetHotKeys(std::string* out);
  virtual unsigned GetChangeFlags();
  virtual void UpdateTitle() { SetTitleText(); }
  virtual void UpdateValue() { RefreshDisplayState(); }
  virtual void ApplyChangeFlags(unsigned flags, bool indexChanged);
  virtual bool RebindFeature();
  virtual bool TextFits(HWND window);
  virtual bool HasDspInfo() { return info_ != nullptr; }
  virtual void SetTitleText();
  virtual bool GetAction(std::string* out);
  virtual bool HasOpenAction();
  virtual CSystemUIInfo* GetUIContext() { return context_; }
  virtual IDataMgr* GetDataMgr() { return data_; }
  virtual const std::string& GetName() { return name_; }
  virtual CDspInfo* GetDspInfo() { return info_.get(); }
  virtual void SetDspInfo(std::unique_ptr<CDspInfo> info) { info_ = std::move(info); }
  virtual HWND GetDialogWindow() { return dialog_; }
  virtual HWND GetWindow() { return window_; }
  virtual HWND GetTitleWindow() { return titleWindow_; }
  virtual int GetItemId() { return itemId_; }
  virtual int GetTitleItemId() { return titleId_; }
  virtual std::string GetFeatureName() { return info_ ? info_->GetFeatureName() : std::string(); }
  virtual DisplayState GetState() { return info_ ? info_->GetDisplayState() : 0; }
  virtual std::u16string GetDisplayName() { return info_ ? info_->GetDisplayName() : std::u16string(); }
  virtual void SetTitleStringId(UINT id) { titleStringId_ = id; }
  virtual UINT GetTitleStringId() { return titleStringId_; }
  virtual void StoreTitleText(const std::u16string& text) { titleText_ = text; }
  virtual const std::u16string& GetTitleText() { return titleText_; }
  virtual std::u16string BuildTitleText();
  virtual bool IsFeatureAvailable();
  virtual std::u16string DecorateTitleText(const std::u16string& text);
  // Moves the window left by offset.cx and up by offset.cy dialog units.
  virtual void MoveByDialogUnits(SIZE offset, HWND window);
  virtual void GetHelpTopic(std::string* out, CMsgInfo* record);
  virtual void UpdateTitleFont();
  virtual bool UseBoldTitleFont();
  virtual DisplayState AdjustStateForPermission(DisplayState state);
  virtual DisplayState GetDisplayState();
  // The option's "*Action:" "OpenDialog <layout name>" opens that dialog:
  // its end code, else 0.
  virtual LRESULT RunOptionAction(unsigned option);
  // The dialog's end code behind a settings backup; 0 when no dialog host
  // is made for the name.
  virtual LRESULT OpenDialogByName(const std::string& name);

  // Controls alive in the process, and the bold title font they share.
  static long LiveControls() { return liveControls_.load(); }
  static HFONT SharedTitleFont();

 protected:
  CSystemUIInfo* context_;
  IDataMgr* data_;
  HWND dialog_;
  HWND titleWindow_ = nullptr;
  int titleId_ = 0;
  HWND window_ = nullptr;
  int itemId_ = 0;
  std::string name_;
  std::unique_ptr<CDspInfo> info_;
  std::u16string titleText_;
  UINT titleStringId_;

 private:
  static std::atomic<long> liveControls_;
};

// The user-given name of a setting (its "<name>_CustomName" text); false
// when there is none or it is empty.
bool GetCustomNameValue(IDataMgr* data, const std::string& name, std::u16string* out);

}  // namespace Qvpf
