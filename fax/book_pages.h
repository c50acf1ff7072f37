#pragma once
// The search window over the address books: a property sheet (caption
// string 4652) with the phone-book page (template 45000) and the
// device-book page (48100) working on the record's page copy of the
// recipient list, and the properties of a phone-book entry (4300).
#include "fax_job.h"
#include "velwin/dialog.h"
#include "velwin/export.h"

VEL_EXPORT_C INT_PTR CALLBACK PhonebookDlgProcEx(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
VEL_EXPORT_C INT_PTR CALLBACK DevicebookDlgProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
VEL_EXPORT_C INT_PTR CALLBACK ABPropertyDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

namespace fax {

// The search window from the recipient dialog: on OK the page copy becomes
// the recipient list (true), on Cancel the list stays.
bool SearchAddressBooks(HWND owner, FaxJobRecord* record);

}  // namespace fax
