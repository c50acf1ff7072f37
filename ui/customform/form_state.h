#pragma once
// The state of the custom paper form dialog. The dialog keeps what it
// shows in features of the data manager (name, size in tenths of a
// millimetre, the selected form's keyword, share, add and save flags); these
// helpers write the states that several of its controls start from.
#include <string>

#include "description/forms/form_entry.h"
#include "velwin/user.h"
#include "description/query/feature_queries.h"

namespace Qvpf {

class CForm;
class IDataMgr;

// The default name of a new form: string 20504.
std::u16string NewFormName(IDataMgr* data);
// The modules of the "String" resource kind.
std::u16string FormStringModules(IDataMgr* data);
// A text of the "String" modules; empty when none has it.
std::u16string FormString(IDataMgr* data, UINT id);
// The process's forms database for the data manager's model.
CForm* FormsOf(IDataMgr* data);
// Whether the device platform ("pfsst_DevicePF") is "Selvor".
bool IsSelvorPlatform(IDataMgr* data);
// The form selected in "CustomFormListView"; false for "None" or a keyword
// the database does not hold.
bool FindSelectedForm(IDataMgr* data, CForm* forms, FormEntry* out);

// Shows a saved form: its name, size, store and keyword; Save off, Add off.
void SetCustomFormStateFromForm(IDataMgr* data, const FormEntry& form);
// The new-form state after the selection is cleared or a form deleted; the
// add flag stays.
void ResetCustomFormStateForNewForm(IDataMgr* data);
// False when the size cannot be read, or when the width was above the
// length: then warning 87 is shown over owner and the two are swapped.
bool EnsureWidthNotAboveLength(IDataMgr* data, HWND owner);

}  // namespace Qvpf
