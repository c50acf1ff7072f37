#pragma once
// What the classic and the COM file dialogs share: the policy's choice,
// checked by the dialog's flags, and the journal.
#include <string>

#include "velwin/commdlg.h"

namespace velwin::filedialog {

// Asks the policy for the record's dialog and checks the answer (a bare
// name is in the initial folder, the default extension added, the
// existence flags, the question before a file is replaced); the record's
// answer is set. 0 with the path, 0 with an empty path for a cancel, or
// the dialog's error code.
DWORD Decide(Record& r, std::u16string* path);
// The drawn dialog for the record: its OK button labelled `ok_label` (or
// Open / Save), the explorer hook of `ofn` (may be null) served, and the
// policy asked through Decide once it is up. 0 with the path or with an
// empty one for a cancel, or the dialog's error code.
DWORD ShowDialog(Record& r, const std::u16string& ok_label, LPOPENFILENAMEW ofn, std::u16string* path);
// Writes the record into the journal.
void Keep(Record r);

}  // namespace velwin::filedialog
