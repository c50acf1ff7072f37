#pragma once
// The button that registers a form file in the printer: the user picks the
// file, it goes to the printer as a form job, and on the completion
// message's OK the file's name becomes the overlay form's name.
#include <string>

#include "button.h"

namespace Qvpf {

class CButton_OpenRegisterForm : public CButton {
 public:
  using CButton::CButton;
  LRESULT OnCommand(CMsgInfo* record) override;

  // False when the user cancelled; else the full path and the file name.
  virtual bool BrowseFormFile(std::u16string* path, std::u16string* fileName);
  // 1 when the form was sent.
  virtual int SendForm(const std::u16string& path);
};

}  // namespace Qvpf
