#pragma once
// The accounting prompts of a print job and of a form registration: the
// user-details dialog and the outside credential tool, and the tool's
// answer in the job information.
#include "description/support/support.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "velwin/win_types.h"

class PrintTimeData;

namespace Qvpf {

// The user-details dialog for `printer` over `owner`: 1 after OK (the
// per-user pop-up values stored), 2 when no dialog was made, else the
// dialog's answer; message 76 for any answer but OK.
int ShowUserDetailsDialog(PrintTimeData& data, HANDLE printer, HWND owner);

// Initialises COM and asks the credential tool for the job owner's user ID,
// encrypted password and account ID into `credentials`; false when it gave
// none (`cancelled` set when the user cancelled). Nothing is kept on false.
bool AskCredentialTool(Qvps::CredentialRecord* credentials, HWND owner, bool* cancelled);

// The tool's answer in the account block: flag bit 31 alone before the
// record is filled, then the owner, account and password (billing parts
// empty) once it is.
void MarkAccountFromTool(JobInfoRecord& record);
void StoreToolCredentials(JobInfoRecord& record, const Qvps::CredentialRecord& credentials);

// Zeroes every unit of the record, in a way the compiler keeps.
void WipeCredentials(Qvps::CredentialRecord& credentials);

}  // namespace Qvpf
