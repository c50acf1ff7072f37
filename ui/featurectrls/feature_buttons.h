#pragma once
// The buttons of single features that open their setting dialogs or
// programs: the job type's setup and the fax program. Each keeps the
// caption rule of CButton_DOT.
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

}  // namespace Qvpf
