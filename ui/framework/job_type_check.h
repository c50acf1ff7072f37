#pragma once
// The entries that some job types need typed in a dialog of their own (a
// user ID and passcode, a mailbox number, a form name): before a sheet is
// applied the chosen job type's entries are tested, and the first missing
// one is named in a warning and its dialog opened on the field to fill.
#include <string>

#include "model/datamgr/data_mgr.h"
#include "system_ui_info.h"

namespace Qvpf {

// True when the current job type's entries are complete (or it needs
// none); false after a warning was shown and the job type's dialog run,
// and false at once when the mailbox number cannot be read.
bool ValidateJobTypeEntries(IDataMgr* data, CSystemUIInfo* context, HWND owner);

// Runs the dialog of that layout name modally with the focus first on the
// item `focus`, through an open-dialog command (settings backed up and
// restored on Cancel). Nothing happens when no dialog is made for the name.
void OpenJobTypeDialog(IDataMgr* data, CSystemUIInfo* context, HWND owner, const std::string& dialog,
                       const std::string& focus);

// Whether the sample or secure print is the job type's customised or
// pre-configured default and the current job type: its dialogs then run
// through the job-type command.
bool IsHeldJobTypeAtDefault(IDataMgr* data);

// The minimum passcode length: the setting "MinDigitPasscode", "0" to
// "12"; anything else is 0.
int GetMinDigitPasscode(IDataMgr* data);

}  // namespace Qvpf
