#pragma once
// The watermark list of the watermark and form tab: the model's and the
// user's watermarks after "no watermark", the selected one from "wmName";
// a double click edits, and picking a watermark while emphasis printing is
// on asks which of the two to keep.
#include "list_box.h"

namespace Qvpf {

class CListBox_WaterMark : public CListBox {
 public:
  using CListBox::CListBox;

  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  unsigned GetChangeFlags() override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;

  // Clicks the tab's Edit button when it is enabled; false otherwise.
  virtual bool PressEditButton();
  // True when the user gave up the watermark for the emphasis printing.
  virtual bool CheckEmphasisConflict();
};

}  // namespace Qvpf
