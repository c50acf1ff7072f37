/*
 * Stores the current settings as a named favourite and reads one back. The feature "SettingName"
 * carries the chosen name from the controls to the dialogs, because the calls to the favourite
 * store take no name themselves. Saving checks the name, then the list, and only then writes.
 * Loading reads the favourite, puts locked features back to their defaults, applies the rules of
 * opening, and writes the favourite again only if the user accepts the changes shown. The common
 * base dialog owns the context that the controls share.
 */
#include "favorite_ps_dialogs.h"

#include <vector>

#include "constraint/message/numbered_more.h"
#include "constraint/rule/cst_info.h"
#include "description/customize/customize.h"
#include "description/text/string_convert.h"
#include "description/textcheck/check_string_code.h"
#include "favorite_import_check.h"
#include "model/datamgr/data_mgr.h"
#include "storage/settings/operation_kind.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

// The messages name the favourites by the list's feature.
const char kFavoriteListFeature[] = "SettingNameSelect";
const char kLoadOpenFeature[] = "DocProp";

// A feature whose type can't be read, or that has none, counts as a document feature, so only an
// explicit other type keeps it out of the reset.
bool IsDocumentFeature(IDataMgr* data, const std::string& feature) {
  std::vector<std::string> type;
  return FAILED(data->GetFeatureAttribute(feature, "*Featuretype:", &type)) || type.empty() ||
         type.front() == "DOC_PROPERTY";
}

// Sets every document feature the customization locks back to its
// default; the number of features set. The store may already have put a
// locked value back while reading the favourite, so what the favourite
// held is not seen here: every locked feature counts.
int ResetLockedFeatures(IDataMgr* data) {
  IDeviceModelMgr* manager = data->GetDeviceModelMgr();
  if (!manager) return 0;
  CCustomizeInfo customize(manager);
  std::vector<std::string> features;
  data->EnumFeatures(&features);
  int reset = 0;
  for (const std::string& feature : features) {
    if (!IsDocumentFeature(data, feature) || !customize.IsLocked(feature.c_str())) continue;
    std::vector<std::string> defaults;
    // A locked feature without a default keeps its value and isn't counted, and neither is one
    // that refuses its default. The count decides whether the user sees message 112.
    if (FAILED(data->GetFeatureAttribute(feature, "DefaultOption", &defaults)) || defaults.empty()) continue;
    if (SUCCEEDED(data->SetOption(feature, defaults.front()))) ++reset;
  }
  return reset;
}

void ShowNameRules(IDataMgr* data, const std::u16string& strings, HWND owner) {
  if (IsPjlUtf8SupportedDm(data))
    CCstMessage_119(data, strings, owner, kSettingNameFeature).Show();
  else
    CCstMessage_24(data, strings, owner, kSettingNameFeature).Show();
}

}  // namespace

// `combo` is the layout name of the name box. Its resource id is looked up here so that FocusName
// can find the control later; a failed lookup leaves the id at 0. The base class gets a bare
// pointer to the context, while info_ keeps the ownership.
CDlgFavorite_PS::CDlgFavorite_PS(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission,
                                 const char* combo)
    : CDspDlg(context, data, std::move(name), permission) {
  std::u16string modules;
  UINT id = 0;
  if (!data->GetResource(combo, "Resource", &modules, &id)) id = 0;
  info_ = std::make_unique<CDspFavoriteInfo>(data, int(id), data->GetPrinter());
  SetControlContext(info_.get());
}

// Members are destroyed after this body has run, so info_ is still alive while the controls go,
// and the base class no longer holds the pointer when info_ is freed.
CDlgFavorite_PS::~CDlgFavorite_PS() {
  // The controls point at the context.
  controls_.clear();
  SetControlContext(nullptr);
}

void CDlgFavorite_PS::FocusName() {
  if (HWND combo = GetDlgItem(window_, info_->UIInfo()->GetComboId())) SetFocus(combo);
}

std::u16string CDlgFavorite_PS::Strings() { return FavoriteStringModules(data_); }

LRESULT CDlgSaveSetting::OnInitDialog(CMsgInfo* record) {
  // Cleared before the base class runs, so that anything it reads from "SettingName" while setting
  // up is already empty.
  data_->SetOptionW(kSettingNameFeature, u"");
  return CDlgFavorite_PS::OnInitDialog(record);
}

// Each refusal returns 0 without EndDialog, which leaves the dialog open with the focus back in
// the name box.
LRESULT CDlgSaveSetting::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  CDspFavoriteInfo* info = FavoriteInfo();
  const std::u16string name = CurrentSettingName(data_);
  const std::u16string strings = Strings();
  if (name.empty()) {
    ShowNameRules(data_, strings, window_);
    FocusName();
    return 0;
  }
  DWORD index = 0;
  // The lookup comes before the limit because replacing a favourite takes no new place. With a
  // limit of 8 and 8 favourites stored, a listed name can still be saved after the question, while
  // a ninth name is refused.
  if (info->RegInfo()->FindIndex(name, &index)) {
    if (CCstMessage_30(data_, strings, window_, kFavoriteListFeature, name).Show() != IDOK) {
      FocusName();
      return 0;
    }
  } else if (int(info->RegInfo()->GetCount()) >= info->UIInfo()->GetMaxCount()) {
    CCstMessage_29(data_, strings, window_, kFavoriteListFeature, LONG(info->UIInfo()->GetMaxCount())).Show();
    FocusName();
    return 0;
  }
  data_->SaveSettings(data_->GetPrinter(), kOpFavorite);
  return EndDialog(record->window, IDOK);
}

// The result of the load isn't looked at: with no favourite picked, the dialog still closes with
// IDOK and the settings stay as they were.
LRESULT CDlgLoadSetting::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  LoadFavorite(data_, FavoriteInfo()->RegInfo(), CurrentSettingName(data_), window_);
  return EndDialog(record->window, IDOK);
}

// LoadSettings isn't handed `name`; OnOK passes the value of "SettingName", so the two agree.
// Every field of the result keeps its default when the name is empty or not listed.
FavoriteLoadResult CDlgLoadSetting::LoadFavorite(IDataMgr* data, CFavoriteRegInfo* list, const std::u16string& name,
                                                 HWND owner) {
  FavoriteLoadResult result;
  DWORD index = 0;
  // With no favourite picked (or one deleted meanwhile) there is nothing
  // to read: the store would give every setting its default.
  if (name.empty() || !list || !list->FindIndex(name, &index)) return result;
  HANDLE printer = data->GetPrinter();
  data->LoadSettings(printer, kOpFavorite, true, false);
  data->LoadSettings(printer, kOpFavorite, true, false);
  result.loaded = true;
  const std::u16string strings = FavoriteStringModules(data);
  // Done before the opening rules, so that they work on the defaults of the locked features and
  // not on what the favourite held.
  result.reset = ResetLockedFeatures(data);
  if (result.reset > 0) CCstMessage_112(data, strings, owner).Show();

  CFinalSolutionsInfo opened;
  if (!data->ChangeOptionWithLockRules(0, 0, kLoadOpenFeature, "OPEN", &opened)) opened.Clear();
  // Every change the rules ask for is applied, but only those with a usable display name that
  // IsFavoriteChangeTold accepts are listed for the user. If the rules fail, the list is cleared
  // and nothing is applied.
  for (const auto& record : opened.GetSolutions()) {
    data->SetOption(record->feature, record->option);
    std::u16string shown;
    if (IsFavoriteChangeTold(data, record->feature) && data->GetFeatureDisplayName(record->feature, &shown) &&
        !shown.empty() && shown != u"unknown")
      result.told.push_back({record->feature, record->option});
  }
  // Set again after the reads and the rule changes, because the save below depends on this feature
  // for its name.
  data->SetOptionW(kSettingNameFeature, name);
  // With nothing to tell, the message is skipped and the favourite isn't rewritten, even if locked
  // features were reset or untold changes applied. Those then exist in the current settings only.
  if (!result.told.empty() && CCstMessage_59(data, strings, owner, kFavoriteListFeature, name).ShowFor(result.told)) {
    data->SaveSettings(printer, kOpFavorite);
    result.stored = true;
  }
  return result;
}

// The window's DWLP_USER value must be null or a CDspBasic pointer, since it is cast without a
// check. The dynamic_cast then sorts out the other dialogs and passes a null through.
CDspFavoriteInfo* FavoriteDialogInfo(HWND dialog) {
  auto* host = dialog ? reinterpret_cast<CDspBasic*>(GetWindowLongPtrW(dialog, DWLP_USER)) : nullptr;
  auto* favorite = dynamic_cast<CDlgFavorite_PS*>(host);
  return favorite ? favorite->FavoriteInfo() : nullptr;
}

}  // namespace Qvpf
