#pragma once
// What the add dialogs for covers, inserts and exceptions do around their
// controls: the open item and the settings at opening, and the OK that
// hands the settings to the list model and stores the summary. The
// windows themselves come with the user interface; these steps are the
// same with or without them.
#include <functional>
#include <string>

namespace Qvpf {

class IDataMgr;
class CSP_ListViewDisplayInfo;

enum class SPDialog { kCovers, kInserts, kExceptions };

// The setting the dialog keeps "True" while it is open.
const char* OpenItemOf(SPDialog dialog);

// Opening: the constraints of "DocProp" "OPEN", the open item "True", then
// the dialog's settings loaded from the selected elements or their
// "NoChange" items reset, after `runDefaults` (the dialog's Defaults
// command) when it is given.
void OpenAddDialog(IDataMgr* dm, CSP_ListViewDisplayInfo* model, SPDialog dialog,
                   const std::function<void()>& runDefaults = {});
bool ShouldLoadFromElements(const CSP_ListViewDisplayInfo& model, SPDialog dialog);
void LoadFromElements(IDataMgr* dm, CSP_ListViewDisplayInfo& model, SPDialog dialog);

// The OK: the open item "False", the list operation, and on success the
// summary written and stored. Returns the operation's result (0 done).
// *limitFeature names the page list of the limit message when the result
// is the dialog's limit result, and is empty otherwise.
int ConfirmAddDialog(IDataMgr* dm, CSP_ListViewDisplayInfo* model, SPDialog dialog, std::string* limitFeature);

// Cancel: the open item "False".
void CancelAddDialog(IDataMgr* dm, SPDialog dialog);

// Writes the model's summary and stores it in "SpecialPagesSummary".
bool StoreSummary(IDataMgr* dm, CSP_ListViewDisplayInfo* model);

}  // namespace Qvpf
