#pragma once
// The recipient dialog (template 101): the recipients typed in or taken
// from address books, the authentication password and the delayed-send
// time of one fax job. Ends with 1 after OK, 0 after Cancel.
#include "velwin/dialog.h"
#include "velwin/export.h"

VEL_EXPORT_C INT_PTR CALLBACK RecipientDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The number typed once more (template 2000) before it is added, with job
// option 0x10000: 1 when both agree, 0 when the recipient is left out.
VEL_EXPORT_C INT_PTR CALLBACK FaxReEntryDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
