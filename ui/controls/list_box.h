#pragma once
// A feature's options in a list box: hidden options left out, the
// selection written through the constraint handler, owner-drawn rows when
// the template asks for them.
#include "ctrl_base.h"
#include "velwin/controls.h"

namespace Qvpf {

class CListBox : public CCtrlBase {
 public:
  CListBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CCtrlBase(context, data, dialog, std::move(name), 3) {}

  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT OnDrawItem(const void* item) override;
  void UpdateValue() override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;

  virtual LRESULT CommitSelection(CMsgInfo* record);
  virtual void OnCtlColor(DRAWITEMSTRUCT* item, COLORREF* previous);
  virtual void DrawItemBackground(DRAWITEMSTRUCT* item, COLORREF* previous);
  // A warning or information icon by the row's option state.
  virtual void DrawStateIcon(DRAWITEMSTRUCT* item);
  virtual void DrawItemText(DRAWITEMSTRUCT* item);
  virtual void ApplyItemHeights(HDC dc);

 protected:
  // Shared system icons at the small size, loaded at first use.
  HICON warningIcon_ = nullptr;
  HICON informationIcon_ = nullptr;
};

}  // namespace Qvpf
