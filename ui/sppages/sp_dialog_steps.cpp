/*
 * Carries values between the special-pages list and the settings that the add dialogs show. On
 * opening, the open item is set and the settings are filled from existing elements, or put to
 * defaults when there is nothing suitable to load. On OK, the list model reads the settings back,
 * changes its elements and, if that worked, its summary is stored. Loaded values go through
 * ChangeSetting, so constraints may alter other settings on the way, whereas open items and resets
 * are mostly written directly. The model's open mode and selection decide which path is taken.
 */
#include "sp_dialog_steps.h"

#include <vector>

#include "constraint/rule/cst_info.h"
#include "model/datamgr/data_mgr.h"
#include "sp_list_model.h"
#include "sp_option.h"
#include "specialpages/summary_entry.h"

namespace Qvpf {
namespace {

// The order matters: OpenAddDialog resets the first three for covers and inserts and all four for
// exceptions, so the duplex item has to stay last.
const char* const kNoChangeItems[] = {"SPPaperSizeNoChange", "SPPaperColorNoChange", "SPPaperTypeNoChange",
                                      "ExceptionDuplexNoChange"};

// An empty result means that the default can't be read or has no value. Callers that must not
// write an empty option test for it first.
std::string DefaultOf(IDataMgr* dm, const std::string& feature) {
  std::vector<std::string> values;
  if (dm->GetFeatureAttribute(feature, "DefaultOption", &values) != S_OK || values.empty()) return {};
  return values.front();
}

// A change as the dialog's controls make it: through the constraint
// handler, then every setting the change requires.
void ChangeSetting(IDataMgr* dm, const std::string& feature, const std::string& option) {
  CFinalSolutionsInfo solutions;
  // A refused change returns here with no setting written, neither the requested one nor any that
  // depends on it.
  if (!dm->ChangeOptionWithLockRules(0, 0, feature, option, &solutions)) return;
  // If the records contain the requested feature, the option recorded there wins and the requested
  // one is not written over it. If they hold other features only, the request is written last.
  bool self = false;
  for (const auto& record : solutions.GetSolutions()) {
    dm->SetOption(record->feature, record->option);
    self = self || record->feature == feature;
  }
  if (!self) dm->SetOption(feature, option);
}

void ChangeSettingNumber(IDataMgr* dm, const std::string& feature, int value) {
  ChangeSetting(dm, feature, std::to_string(value));
}

// Fills one of two parallel groups of settings: "SPPaperSize" for the first, "SPPaperSize2nd" for
// the second. The printing options don't follow the suffix pattern and are named in full. "Units"
// has no second setting, so it is taken from the first group alone and a back cover can't
// overwrite it.
void LoadCoverSet(IDataMgr* dm, const CSPElement& cover, bool second) {
  const std::string suffix = second ? "2nd" : "";
  ChangeSetting(dm, "SPPaperSize" + suffix, cover.GetPaperSize());
  ChangeSetting(dm, "SPPaperColor" + suffix, cover.GetPaperColor());
  ChangeSetting(dm, "SPPaperType" + suffix, cover.GetPaperType());
  ChangeSetting(dm, "SPTray8Inserter" + suffix, cover.GetTray8Inserter());
  ChangeSetting(dm, second ? "BackCoverPrintingOptions" : "CoverPrintingOptions", cover.GetCoverPrintingOptions());
  if (!second) ChangeSetting(dm, "Units", cover.GetUnits());
  ChangeSettingNumber(dm, "SPCustomPageWidth" + suffix, cover.GetCustomWidth());
  ChangeSettingNumber(dm, "SPCustomPageLength" + suffix, cover.GetCustomLength());
}

// Covers are looked for at the two ends of the list only. A list of just a front cover has the
// same element as first and last; its kind is not a back cover, so it ends in the "FrontOnly"
// branch. The "BackOnly" branch takes the last element without testing its kind, and relies on
// ShouldLoadFromElements having found a cover at one end.
void LoadCovers(IDataMgr* dm, const SPElementList& list) {
  if (list.empty()) return;
  const CSPElement& first = *list.front();
  const CSPElement& last = *list.back();
  if (first.GetKind() == kSPFrontCover && last.GetKind() == kSPBackCover) {
    const std::string covers = first.GetCoverOptions();
    // Any other keyword leaves "CoverOptions" as it stands; both covers are loaded all the same.
    if (covers == "BothDifferent" || covers == "Both") ChangeSetting(dm, "CoverOptions", covers);
    LoadCoverSet(dm, first, false);
    LoadCoverSet(dm, last, true);
  } else if (first.GetKind() != kSPFrontCover) {
    ChangeSetting(dm, "CoverOptions", "BackOnly");
    LoadCoverSet(dm, last, true);
  } else {
    ChangeSetting(dm, "CoverOptions", "FrontOnly");
    LoadCoverSet(dm, first, false);
  }
}

// What the selected inserts or exceptions have in common. A value they all
// share fills the dialog; where they differ, the setting's "NoChange" option
// is turned "On" and the setting itself is left as it is.
struct Common {
  // Borrowed from the model's list and valid while that list is unchanged. Null means that no
  // selected element has been met yet.
  const CSPElement* first = nullptr;
  bool sizeDiffers = false, colorDiffers = false, typeDiffers = false, duplexDiffers = false;
  // Set when custom sizes have equal numbers but different units; the loaders then choose
  // "Inches".
  bool unitsMismatch = false;
  int inserterOn = 0;
  // Becomes -1 once two inserts disagree.
  int quantity = 0;
  std::string pages;
};

// Each element is compared with the first selected one, not with its neighbour, and a flag once
// set stays set. Custom length and width count only when both sizes are kSPCustomPaperSize. Two
// custom pages of 8 by 10, one in "Inches" and one in another unit, leave sizeDiffers false and
// set unitsMismatch.
void Compare(Common& c, const CSPElement& e) {
  const CSPElement& f = *c.first;
  if (!c.sizeDiffers) {
    if (e.GetPaperSize() != f.GetPaperSize()) {
      c.sizeDiffers = true;
    } else if (e.GetPaperSize() == kSPCustomPaperSize) {
      if (e.GetCustomLength() != f.GetCustomLength() || e.GetCustomWidth() != f.GetCustomWidth())
        c.sizeDiffers = true;
      else if (e.GetUnits() != f.GetUnits())
        c.unitsMismatch = true;
    }
  }
  if (!c.colorDiffers && e.GetPaperColor() != f.GetPaperColor()) c.colorDiffers = true;
  if (!c.typeDiffers && e.GetPaperType() != f.GetPaperType()) c.typeDiffers = true;
  if (!c.duplexDiffers && e.GetExceptionDuplex() != f.GetExceptionDuplex()) c.duplexDiffers = true;
}

// A value that differs sends its setting to the default option, so the dialog doesn't show the
// first element's value as if it were common to all.
void SetCommonPaper(IDataMgr* dm, const Common& c) {
  const CSPElement& f = *c.first;
  ChangeSetting(dm, "SPPaperSize", c.sizeDiffers ? DefaultOf(dm, "SPPaperSize") : f.GetPaperSize());
  ChangeSetting(dm, "SPPaperColor", c.colorDiffers ? DefaultOf(dm, "SPPaperColor") : f.GetPaperColor());
  ChangeSetting(dm, "SPPaperType", c.typeDiffers ? DefaultOf(dm, "SPPaperType") : f.GetPaperType());
}

// The first selected element decides: if it is not an insert, nothing is loaded. Selected elements
// of other kinds further down are skipped. All values are gathered before the first setting is
// changed.
void LoadInserts(IDataMgr* dm, const CSP_ListViewDisplayInfo& model) {
  Common c;
  for (const auto& e : model.Elements()) {
    if (e->GetState() != kSPSelected) continue;
    if (!c.first) {
      if (e->GetKind() != kSPInsert) return;
      c.first = e.get();
      c.quantity = e->GetQuantity();
      if (e->GetPage() >= 1) c.pages = std::to_string(e->GetPage());
      c.inserterOn = e->GetTray8Inserter() == "On";
      continue;
    }
    if (e->GetKind() != kSPInsert) continue;
    // Pages below 1 add nothing, so inserts at 0, 3 and 5 give "3, 5" with no leading comma.
    if (e->GetPage() > 0) c.pages += (c.pages.empty() ? "" : ", ") + std::to_string(e->GetPage());
    Compare(c, *e);
    c.inserterOn += e->GetTray8Inserter() == "On";
    // Quantities 2, 2, 5 end as -1, and the test for a positive value keeps it there for the rest
    // of the loop.
    if (c.quantity > 0 && e->GetQuantity() != c.quantity) c.quantity = -1;
  }
  if (!c.first) return;
  int count = 0;
  model.GetSelectionKind(&count);
  SetCommonPaper(dm, c);
  ChangeSetting(dm, "SPPaperSizeNoChange", c.sizeDiffers ? "On" : "Off");
  ChangeSetting(dm, "SPPaperColorNoChange", c.colorDiffers ? "On" : "Off");
  ChangeSetting(dm, "SPPaperTypeNoChange", c.typeDiffers ? "On" : "Off");
  // "On" needs every counted element to have it: two out of three selected give "Off".
  ChangeSetting(dm, "SPTray8Inserter", c.inserterOn == count ? "On" : "Off");
  if (c.quantity == -1) {
    const std::string fallback = DefaultOf(dm, "InsertQuantity");
    if (!fallback.empty()) ChangeSetting(dm, "InsertQuantity", fallback);
  } else {
    ChangeSettingNumber(dm, "InsertQuantity", c.quantity);
  }
  // No page number at all means the sheets go before the document; one valid page is enough for
  // "After".
  ChangeSetting(dm, "InsertOptions", c.pages.empty() ? "Before" : "After");
  ChangeSetting(dm, "Units", c.unitsMismatch ? "Inches" : c.first->GetUnits());
  ChangeSetting(dm, "InsertPages", c.pages);
  ChangeSettingNumber(dm, "SPCustomPageWidth", c.first->GetCustomWidth());
  ChangeSettingNumber(dm, "SPCustomPageLength", c.first->GetCustomLength());
}

// Works like LoadInserts, with the duplex setting compared as well and page ranges worded by the
// model.
void LoadExceptions(IDataMgr* dm, const CSP_ListViewDisplayInfo& model) {
  Common c;
  for (const auto& e : model.Elements()) {
    if (e->GetState() != kSPSelected) continue;
    if (!c.first) {
      if (e->GetKind() != kSPException) return;
      c.first = e.get();
      c.pages = model.GetPageRangeText(*e);
      continue;
    }
    if (e->GetKind() != kSPException) continue;
    c.pages += ", " + model.GetPageRangeText(*e);
    Compare(c, *e);
  }
  if (!c.first) return;
  SetCommonPaper(dm, c);
  ChangeSetting(dm, "ExceptionDuplex",
                c.duplexDiffers ? DefaultOf(dm, "ExceptionDuplex") : c.first->GetExceptionDuplex());
  ChangeSetting(dm, "SPPaperSizeNoChange", c.sizeDiffers ? "On" : "Off");
  ChangeSetting(dm, "SPPaperColorNoChange", c.colorDiffers ? "On" : "Off");
  ChangeSetting(dm, "SPPaperTypeNoChange", c.typeDiffers ? "On" : "Off");
  ChangeSetting(dm, "ExceptionDuplexNoChange", c.duplexDiffers ? "On" : "Off");
  ChangeSetting(dm, "Units", c.unitsMismatch ? "Inches" : c.first->GetUnits());
  // When exceptions are being added, the selected element lends its paper but not its pages: the
  // page list goes to its default, and is written only if it differs from the current one.
  if (model.GetOpenMode() == kSPOpenAddExceptions) {
    const std::string fallback = DefaultOf(dm, "ExceptionPages");
    if (!fallback.empty() && fallback != SPOption(dm, "ExceptionPages")) ChangeSetting(dm, "ExceptionPages", fallback);
  } else {
    ChangeSetting(dm, "ExceptionPages", c.pages);
  }
  ChangeSettingNumber(dm, "SPCustomPageWidth", c.first->GetCustomWidth());
  ChangeSettingNumber(dm, "SPCustomPageLength", c.first->GetCustomLength());
}

}  // namespace

const char* OpenItemOf(SPDialog dialog) {
  switch (dialog) {
    case SPDialog::kCovers: return "IsOpenAddCoversDialog";
    case SPDialog::kInserts: return "IsOpenAddInsertsDialog";
    default: return "IsOpenAddExceptionsDialog";
  }
}

// Covers load whenever the list has one at either end, whatever is selected. The other dialogs
// load always in edit mode, and otherwise only from a single selected element of their own kind;
// one selected exception makes the insert dialog open with defaults.
bool ShouldLoadFromElements(const CSP_ListViewDisplayInfo& model, SPDialog dialog) {
  const SPElementList& list = model.Elements();
  if (dialog == SPDialog::kCovers)
    return !list.empty() && (list.front()->GetKind() == kSPFrontCover || list.back()->GetKind() == kSPBackCover);
  if (model.GetOpenMode() == kSPOpenEdit) return true;
  int count = 0;
  const int kind = model.GetSelectionKind(&count);
  return count == 1 && kind == (dialog == SPDialog::kInserts ? kSPInsert : kSPException);
}

void LoadFromElements(IDataMgr* dm, CSP_ListViewDisplayInfo& model, SPDialog dialog) {
  if (dialog == SPDialog::kCovers) LoadCovers(dm, model.Elements());
  else if (dialog == SPDialog::kInserts) LoadInserts(dm, model);
  else LoadExceptions(dm, model);
}

void OpenAddDialog(IDataMgr* dm, CSP_ListViewDisplayInfo* model, SPDialog dialog,
                   const std::function<void()>& runDefaults) {
  CFinalSolutionsInfo open;
  if (dm->ChangeOptionWithLockRules(0, 0, "DocProp", "OPEN", &open))
    for (const auto& record : open.GetSolutions()) dm->SetOption(record->feature, record->option);
  // Inserts and exceptions first try the constraint handler. Covers, a missing handler or a failed
  // attempt lead to the direct write, so the open item is set on each path.
  if (dialog == SPDialog::kCovers || !dm->GetCstHandler() ||
      !dm->ApplyOptionSilently(OpenItemOf(dialog), "True", dm->GetCstHandler()))
    dm->SetOption(OpenItemOf(dialog), "True");
  if (ShouldLoadFromElements(*model, dialog)) {
    LoadFromElements(dm, *model, dialog);
  } else {
    // The defaults run before the "NoChange" items are switched off, so whatever they leave in
    // those items is overwritten.
    if (runDefaults) runDefaults();
    const int items = dialog == SPDialog::kExceptions ? 4 : 3;
    for (int i = 0; i < items; ++i) dm->SetOption(kNoChangeItems[i], "Off");
  }
  // The dialog's own opening puts "Units" back to its default.
  const std::string units = DefaultOf(dm, "Units");
  // Comes after both branches, so it also replaces the units the loaders have just written.
  if (!units.empty()) dm->SetOption("Units", units);
}

bool StoreSummary(IDataMgr* dm, CSP_ListViewDisplayInfo* model) {
  DWORD size = 0;
  const BYTE* bytes = model->WriteSummary(&size);
  return dm->SetBinaryValue(kSpecialPagesSummaryFeature, bytes, size) == S_OK;
}

// The result picks the message: only the insert limit in the insert dialog and the exception limit
// in the exception dialog name a page list. limitFeature may be null, and is cleared at the start
// so that no name from an earlier call remains.
int ConfirmAddDialog(IDataMgr* dm, CSP_ListViewDisplayInfo* model, SPDialog dialog, std::string* limitFeature) {
  if (limitFeature) limitFeature->clear();
  // Done before the list operation, so the item is "False" even when the operation fails.
  dm->SetOption(OpenItemOf(dialog), "False");
  const bool edit = model->GetOpenMode() == kSPOpenEdit;
  int result = kSPDone;
  switch (dialog) {
    // Covers have one operation for adding and editing alike.
    case SPDialog::kCovers: result = model->ApplyCovers(dm); break;
    case SPDialog::kInserts: result = edit ? model->EditInserts(dm) : model->AddInserts(dm); break;
    case SPDialog::kExceptions: result = edit ? model->EditExceptions(dm) : model->AddExceptions(dm); break;
  }
  if (result == kSPDone) {
    // Stored on success only; after a failure the stored summary stays as it was.
    StoreSummary(dm, model);
  } else if (limitFeature && dialog == SPDialog::kInserts && result == kSPInsertLimit) {
    *limitFeature = "InsertPages";
  } else if (limitFeature && dialog == SPDialog::kExceptions && result == kSPExceptionLimit) {
    *limitFeature = "ExceptionPages";
  }
  return result;
}

void CancelAddDialog(IDataMgr* dm, SPDialog dialog) { dm->SetOption(OpenItemOf(dialog), "False"); }

}  // namespace Qvpf
