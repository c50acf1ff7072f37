#pragma once
// How the special-pages page opens its dialogs: behind a settings backup
// that Cancel restores, with list model 0 told which dialog is open and
// what the list's last operation becomes.
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class CSystemUIInfo;
class IDataMgr;

// The dialog's end code (1 OK, 2 Cancel); 0 for an empty name or a name
// that makes no dialog.
int OpenSpecialPagesDialog(CSystemUIInfo* context, IDataMgr* data, HWND dialogWindow, const std::string& name);

// The add dialog of `name` opened in its add mode; nothing for a name that
// is not one of the three add dialogs. The end code.
int OpenAddSpecialPagesDialog(CSystemUIInfo* context, IDataMgr* data, HWND dialogWindow, const std::string& name);

// The add dialog of the selection's kind opened to edit the selection (a
// mixed or empty selection opens nothing: 0). `fromButton`: the Edit
// button's rule for the last operation after OK.
int EditSpecialPagesSelection(CSystemUIInfo* context, IDataMgr* data, HWND dialogWindow, bool fromButton);

}  // namespace Qvpf
