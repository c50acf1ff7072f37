/*
 * Reads and writes the options that describe the form being edited, so that the dialog's controls
 * start from the same state. One path copies a saved form into the options and another fills in
 * defaults for a new form; both leave Save disabled. The lookups turn failures into empty texts or
 * false, so callers need no error codes. Sizes in the options are a hundred times coarser than
 * those in a FormEntry.
 */
#include "form_state.h"

#include "constraint/message/numbered.h"
#include "description/forms/form.h"
#include "description/globals/module_globals.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

std::u16string FormStringModules(IDataMgr* data) {
  std::u16string modules;
  if (!data->GetDefaultResourceDlls("String", &modules)) modules.clear();
  return modules;
}

// A failed load clears the text, so callers get an empty string rather than partial output.
std::u16string FormString(IDataMgr* data, UINT id) {
  std::u16string text;
  if (!data->LoadString(FormStringModules(data), id, &text)) text.clear();
  return text;
}

std::u16string NewFormName(IDataMgr* data) { return FormString(data, 20504); }

CForm* FormsOf(IDataMgr* data) { return CForm::GetInstance(data->GetDeviceModelMgr()); }


bool IsSelvorPlatform(IDataMgr* data) { return IsFeatureCurrentOption(data, "pfsst_DevicePF", "Selvor"); }

// False covers four cases alike: no database, an unreadable option, "None" and an unknown keyword.
// The caller cannot tell them apart.
bool FindSelectedForm(IDataMgr* data, CForm* forms, FormEntry* out) {
  std::string keyword;
  if (!forms || FAILED(data->GetOption("CustomFormListView", &keyword)) || keyword == "None") return false;
  return forms->FindFormByKey(keyword, out);
}

void SetCustomFormStateFromForm(IDataMgr* data, const FormEntry& form) {
  data->SetOptionW("CustomFormName", form.name);
  // A saved form counts in thousandths of a millimetre and the option in tenths, so 210000 becomes
  // 2100. The Save button multiplies by 100 on the way back.
  data->SetOptionInt("CustomFormWidth", int(DWORD(form.width) / 100));
  data->SetOptionInt("CustomFormLength", int(DWORD(form.length) / 100));
  data->SetOption("ShareCustomForm", form.kind == kFormCommon ? "On" : "Off");
  data->SetOption("CustomFormListView", form.keyword);
  data->SetOptionW("CustomFormSizeInfo", form.label);
  data->SetOption("SaveCustomForm", "Disable");
  data->SetOption("AddCustomForm", "Off");
}

void ResetCustomFormStateForNewForm(IDataMgr* data) {
  data->SetOptionW("CustomFormName", NewFormName(data));
  // The starting size is A4 upright, 210 x 297 mm in tenths of a millimetre.
  data->SetOptionInt("CustomFormWidth", 2100);
  data->SetOptionInt("CustomFormLength", 2970);
  // Only the platform tested here uses the remembered share choice; elsewhere sharing starts as
  // "On". Read-only access overrides both.
  std::string share = IsSelvorPlatform(data) ? g_CustomFormShareChoice : std::string("On");
  // Where the printer's forms may not be changed a new form can only be
  // the user's own: share on would make Save fail without a word.
  if (CForm* forms = FormsOf(data); forms && forms->GetDbAccessLevel() == CForm::kAccessReadOnly) share = "Off";
  data->SetOption("ShareCustomForm", share);
  data->SetOption("CustomFormListView", "None");
  data->SetOptionW("CustomFormSizeInfo", u"");
  data->SetOption("SaveCustomForm", "Disable");
}

// Equal sides pass. A width of 2970 with a length of 2100 is swapped to 2100 x 2970, yet the
// answer is still false, so a save stops there and the user has to start it again with the
// corrected size.
bool EnsureWidthNotAboveLength(IDataMgr* data, HWND owner) {
  int width = 0, length = 0;
  if (FAILED(data->GetOptionInt("CustomFormWidth", &width)) || FAILED(data->GetOptionInt("CustomFormLength", &length)))
    return false;
  if (length >= width) return true;
  CCstMessage_87(data, FormStringModules(data), owner).Show();
  data->SetOptionInt("CustomFormWidth", length);
  data->SetOptionInt("CustomFormLength", width);
  return false;
}

}  // namespace Qvpf
