#pragma once
// The hand-over text of the host: an address-book key and a model name.
#include <string>
#include <string_view>

#include "fax_job.h"

namespace fax {

struct KeyAndModel {
  std::u16string key;
  std::u16string model;
};

// Splits at the last backslash that is not the first character; without
// one the whole text is the key.
KeyAndModel SplitKeyAndModel(std::u16string_view text);

// The recipient dialog of a job started by the host; IDOK when the user
// confirmed the recipients. Where nobody answers the process's windows the
// dialog is not shown and the job counts as cancelled.
int RunRecipientDialog(HWND parent, FaxJobRecord* record);

}  // namespace fax
