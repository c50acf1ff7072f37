#pragma once
// The browse button of the form and overlay pages: the chosen form file
// fills the form folder and the button's name feature, when both pass
// their limits and character rules; a refused choice is named and the
// dialog comes back.
#include <string>

#include "button.h"

namespace Qvpf {

class CButton_BrowseForm : public CButton {
 public:
  using CButton::CButton;

  // Browses; the ordinary button handling is not run.
  LRESULT OnCommand(CMsgInfo* record) override;
  std::u16string BuildTitleText() override { return BuildBrowseButtonTitle(); }

  virtual void Browse();
  // Two empty texts pass; else the folder within "FormFolder"'s limit and
  // the name within the name feature's limit and character rules.
  virtual bool CheckFormPath(const std::u16string& folder, const std::u16string& name);
  // "FormName" for the form dialog's button, "FormOverlayName" for the
  // overlay ones, else empty.
  std::string GetNameFeature();
};

}  // namespace Qvpf
