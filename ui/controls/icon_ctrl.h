/*
 * Separates what is painted from how it is painted. CIconCtrl keeps an option icon id and a frame
 * icon id, and virtual hooks give their positions and sizes. CClickIconCtrl overrides the hooks
 * that depend on the option or the mouse: it takes the icon id from the option and shifts the icon
 * while pressed. Initialize comes first, with the tooltip, then OnActivate.
 */
#pragma once
// The current option of a feature as an icon over a frame icon, with a
// tooltip naming the feature and the option. The clickable kind steps the
// feature to its next selectable option, and its frame follows the mouse
// (normal, hover, pressed). Both paint their dialog item themselves.
#include "ctrl_base.h"

namespace Qvpf {

class CIconCtrl : public CCtrlBase {
 public:
  CIconCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name);
  ~CIconCtrl() override;

  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnGetToolTipText(CMsgInfo* record) override;
  bool UsesToolTip() override { return usesToolTip_; }

  // Only stores the id; the window shows the new icon at its next paint.
  virtual void SetIconId(int id) { iconId_ = id; }
  virtual void SetFrameIconId(int id) { frameId_ = id; }
  virtual LRESULT HandleWindowMessage(CMsgInfo* record);
  virtual bool Redraw();
  virtual void SetToolTip(CToolTip* tooltip) { tooltip_ = tooltip; }
  virtual CToolTip* GetToolTip() { return tooltip_; }
  virtual void UpdateToolTip();
  virtual POINT GetIconPosition() { return POINT{0, 0}; }
  virtual POINT GetFramePosition() { return POINT{0, 0}; }
  virtual POINT GetFrameSize() { return POINT{40, 40}; }
  virtual POINT GetIconSize() { return POINT{32, 32}; }
  virtual void DrawIcon(HMODULE module, HDC dc, int id, POINT position, POINT size);
  virtual POINT ScaleToDevice(HDC dc, POINT point);
  virtual LRESULT OnPaint(CMsgInfo* record);
  virtual RECT GetWindowRectInDialog();
  virtual bool NeedsRedraw(unsigned, bool) { return true; }
  virtual LRESULT CallPreviousWindowProc(CMsgInfo* record);
  virtual void SubclassWindow();
  // Empty here, so a plain icon keeps the id given to SetIconId, or 0, with which no option icon
  // appears.
  virtual void UpdateOptionIcon() {}

  int IconId() const { return iconId_; }
  int FrameIconId() const { return frameId_; }
  const std::u16string& ToolTipText() const { return tooltipText_; }

 protected:
  WNDPROC previous_ = nullptr;
  int iconId_ = 0;
  int frameId_ = 0;
  // SetToolTip replaces this pointer without freeing the old object, so the tooltip's owner must
  // keep it alive while the control uses it.
  CToolTip* tooltip_ = nullptr;
  std::u16string tooltipText_;
  bool usesToolTip_ = true;

 private:
  static LRESULT CALLBACK IconSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class CClickIconCtrl : public CIconCtrl {
 public:
  // Frame icons of the mouse states.
  enum : int { kFrameNormal = 28300, kFramePressed = 28301, kFrameHover = 28302 };
  // kClicked follows a release over the pressed icon. It keeps the pressed frame, but a second
  // release selects nothing, because the state is no longer kPressed.
  enum : int { kNormal = 0, kHover = 1, kPressed = 2, kClicked = 3 };

  CClickIconCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, int offsetX, int offsetY);

  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT HandleWindowMessage(CMsgInfo* record) override;
  // With offsets 8, 8 the 32 pixel icon ends at 40, the frame's edge; while pressed it starts at
  // 9, 9.
  POINT GetIconPosition() override { return OffsetWhenPressed(POINT{offsetX_, offsetY_}); }
  void UpdateOptionIcon() override { SetIconId(GetOptionIconId()); }

  virtual void DisableDoubleClicks();
  virtual void OnSetCursor();
  virtual LRESULT OnClick(CMsgInfo* record) override;
  virtual void TrackMouseLeave();
  virtual int GetOptionIconId();
  virtual void UpdateFrameIcon();
  virtual POINT OffsetWhenPressed(POINT point);

  int MouseState() const { return mouse_; }

 private:
  int mouse_ = kNormal;
  int offsetX_;
  int offsetY_;
};

}  // namespace Qvpf
