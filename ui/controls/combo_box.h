#pragma once
// The drop-down list of a feature's options: owner-drawn rows with the
// options' states, hidden options left out, the user's choice written
// through the constraint handler, the list widened to its widest text and
// the current option or the title shown as the tooltip.
#include "ctrl_base.h"
#include "velwin/controls.h"

namespace Qvpf {

class CComboBox : public CCtrlBase {
 public:
  CComboBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name);
  ~CComboBox() override;

  bool Initialize(CToolTip* tooltip) override;
  bool IsMyWindow(HWND window) override;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT OnDrawItem(const void* item) override;
  bool UsesToolTip() override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;

  virtual LRESULT CommitSelection(CMsgInfo* record);
  virtual void OnCtlColor(DRAWITEMSTRUCT* item, COLORREF* previous);
  virtual void DrawItemBackground(DRAWITEMSTRUCT* item, COLORREF* previous);
  virtual void DrawItemIcons(DRAWITEMSTRUCT* item);
  virtual void DrawStateIcon(DRAWITEMSTRUCT* item);
  virtual void DrawIconItem(DRAWITEMSTRUCT*) {}
  virtual void DrawItemText(DRAWITEMSTRUCT* item);
  virtual void ApplyItemHeights();
  virtual void OffsetStateIconRect(DRAWITEMSTRUCT*) {}
  virtual void OffsetIconRect(DRAWITEMSTRUCT* item);
  virtual void SetTextLeft(DRAWITEMSTRUCT* item);
  virtual int GetItemHeight(HDC dc);
  virtual int GetTextItemHeight(HDC dc);
  virtual void AttachToolTip(CToolTip* tooltip);
  virtual CToolTip* GetToolTip() { return tooltip_; }
  virtual void UpdateToolTip();
  virtual void GetCurrentOptionText(std::u16string* out);
  virtual HICON LoadSystemIcon(LPCWSTR id, int width, int height);
  virtual void FitIconSize(int* width, int* height);
  virtual LRESULT ApplyDroppedWidth();
  virtual void UpdateDroppedWidth(int widest);
  virtual int MeasureTextWidth(const std::u16string& text);

  int DroppedWidth() const { return droppedWidth_; }
  bool TextTooWide() const { return textTooWide_; }

 protected:
  // Whether an internal setting's current option is exactly "On".
  bool IsSettingOn(const char* setting);

  int droppedWidth_ = 0;
  bool textTooWide_ = false;
  HICON warningIcon_ = nullptr;
  HICON informationIcon_ = nullptr;
  CToolTip* tooltip_ = nullptr;
};

// The combo box with a picture of each option beside its text.
class CIconicComboBox : public CComboBox {
 public:
  using CComboBox::CComboBox;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  void DrawItemIcons(DRAWITEMSTRUCT* item) override;
  void DrawIconItem(DRAWITEMSTRUCT* item) override;
  void OffsetStateIconRect(DRAWITEMSTRUCT* item) override;
  void OffsetIconRect(DRAWITEMSTRUCT* item) override;
  void SetTextLeft(DRAWITEMSTRUCT* item) override;
  int GetItemHeight(HDC dc) override;
};

}  // namespace Qvpf
