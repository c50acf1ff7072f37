#pragma once
// The Defaults buttons of the special-pages add and paper dialogs: the
// dialog's settings back to their defaults; while several pages are edited
// at once every paper setting goes back to "no change", and under
// "CoverOptions" "Both" the paper dialog's two sets stay equal.
#include "button.h"

namespace Qvpf {

class CButton_DefaultSPPaper : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
  // Several inserts or several exceptions are edited at once.
  virtual bool IsNoChangeMode();
};

}  // namespace Qvpf
