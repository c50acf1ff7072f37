#pragma once
// The communication settings of one recipient (template 104), on the
// record's working entry: edited by CommDlgProc (1 after OK, the caller
// copies the entry back), shown read-only by ShowCommDlgProc. The record's
// recipient information view, ShowDBInfoDlgProc, runs on a host's template.
#include "velwin/dialog.h"
#include "velwin/export.h"

VEL_EXPORT_C INT_PTR CALLBACK CommDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
VEL_EXPORT_C INT_PTR CALLBACK ShowCommDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
VEL_EXPORT_C INT_PTR CALLBACK ShowDBInfoDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
