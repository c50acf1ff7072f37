#pragma once
// The buttons of single features that open their setting dialogs or
// programs: the job type's setup, the fax program and the special pages'
// edit button. Each keeps the caption rule of CButton_DOT.
#include "button.h"

namespace Qvpf {

class CButton_FaxExeTool : public CButton_DOT {
 public:
  using CButton_DOT::CButton_DOT;
};

// Opens the job type's dialog, never a property sheet.
class CButton_JobType : public CButton_DOT {
 public:
  using CButton_DOT::CButton_DOT;
  void OpenDialog(const std::string& name) override;
};

class CButton_SP_Edit : public CButton_DOT {
 public:
  using CButton_DOT::CButton_DOT;
};

}  // namespace Qvpf
