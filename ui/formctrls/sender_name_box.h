#pragma once
// The fax sender's name: its length counts in UTF-8 bytes, it is cut to
// the limit and stored as it is typed, and a text out of its limits is
// refused with the limit in characters.
#include <string>

#include "edit_box_text.h"

namespace Qvpf {

class CEditBox_SenderName : public CEditBoxMBCS {
 public:
  using CEditBoxMBCS::CEditBoxMBCS;
  bool IsInRange(const std::u16string& text) override;
  void ShowInvalidMessage() override;
  LRESULT CommitText(CMsgInfo* record) override;
  LRESULT CommitValue(CMsgInfo* record) override;
};

// The text's length in UTF-8 bytes.
size_t Utf8Length(const std::u16string& text);

}  // namespace Qvpf
