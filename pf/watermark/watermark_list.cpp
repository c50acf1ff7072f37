// The watermark list over the predefined and the user store.
#include "watermark/watermark_list.h"

#include <memory>
#include <mutex>

namespace Qvpf {
namespace {

// Sheets of two threads may make the stores at once: made under this lock.
struct Stores {
  // Recursive because GetInstance holds it while it calls the two store getters, which lock it
  // again; a plain mutex would block the thread on itself.
  std::recursive_mutex lock;
  std::unique_ptr<CWaterMarkPreDef> predefined;
  std::unique_ptr<CWaterMarkUserDef> user;
  std::unique_ptr<CWaterMarkList> list;
  ~Stores() {
    // Reverse order of making: the list refers to the stores.
    list.reset();
    user.reset();
    predefined.reset();
  }
};

Stores& TheStores() {
  // A function static is made once even when threads race to the first call, so the lock inside it
  // exists before anyone needs it.
  static Stores stores;
  return stores;
}

constexpr const char* kEditLayout = "DLG_D026_EditWatermark";

// The features of the edit dialog when the model has no layout for it.
constexpr const char* kWatermarkFeatures[] = {
    "wmName",  "wmType",     "wmTimeFormat", "wmText",       "wmBitmap",   "wmLogfont", "wmColor",
    "wmAngle", "wmScale",    "wmDensity",    "wmPosition",   "wmHorizontal", "wmVertical", "wmBorder",
    "wmRepeatOnWholePage"};

}  // namespace

// The data manager matters only to the call that makes the store; later calls get the existing
// store whatever they pass. The pointer belongs to Stores and must not be deleted.
CWaterMarkPreDef* GetWaterMarkPreDef(IDataMgr* data) {
  auto& stores = TheStores();
  std::lock_guard guard(stores.lock);
  if (!stores.predefined) stores.predefined = std::make_unique<CWaterMarkPreDef>(data);
  return stores.predefined.get();
}

CWaterMarkUserDef* GetWaterMarkUserDef(IDataMgr* data) {
  auto& stores = TheStores();
  std::lock_guard guard(stores.lock);
  if (!stores.user) stores.user = std::make_unique<CWaterMarkUserDef>(data, u"WaterMark");
  return stores.user.get();
}

// Pointers handed out earlier are invalid after this, and the next call of a getter makes a new
// object. The list goes first because it points to both stores.
void ResetWaterMarkStores() {
  auto& stores = TheStores();
  std::lock_guard guard(stores.lock);
  stores.list.reset();
  stores.user.reset();
  stores.predefined.reset();
}

// Makes the two stores first if need be, then the list over them, all under one hold of the lock.
CWaterMarkList* CWaterMarkList::GetInstance(IDataMgr* data) {
  auto& stores = TheStores();
  std::lock_guard guard(stores.lock);
  if (!stores.list)
    stores.list = std::make_unique<CWaterMarkList>(GetWaterMarkPreDef(data), GetWaterMarkUserDef(data));
  return stores.list.get();
}

CWaterMarkList::CWaterMarkList(CWaterMarkPreDef* predefined, CWaterMarkUserDef* user)
    : predefined_(predefined), user_(user) {}
CWaterMarkList::~CWaterMarkList() = default;

bool CWaterMarkList::IsPredefined(const std::u16string& name) { return predefined_->Contains(name); }
bool CWaterMarkList::IsUserDefined(const std::u16string& name) { return user_->Contains(name); }
bool CWaterMarkList::Contains(const std::u16string& name) { return IsUserDefined(name) || IsPredefined(name); }

// The current watermark is the one named in wmName. Without data, with an unreadable name or with
// a name the user store does not hold, the answer is false, so a purely predefined watermark does
// not count as changed.
bool CWaterMarkList::IsCurrentChanged(IDataMgr* data) {
  std::u16string name;
  if (!data || data->GetOptionW("wmName", &name) != S_OK || !IsUserDefined(name)) return false;
  return user_->IsChanged(data);
}

// Passes the same gate as IsCurrentChanged, but a name outside the user store is an error here.
HRESULT CWaterMarkList::KeepOrRevertCurrent(IDataMgr* data, bool revert) {
  std::u16string name;
  if (!data || data->GetOptionW("wmName", &name) != S_OK || !IsUserDefined(name)) return E_FAIL;
  return user_->SaveOrRevertCurrent(data, revert);
}

// The defaults are set first, so that nothing of the earlier watermark stays where the new one
// sets no value. An empty name means no watermark and stops there with success. An unknown name
// returns E_FAIL with the features already reset.
HRESULT CWaterMarkList::Select(IDataMgr* data, const std::u16string& name) {
  if (!data) return E_FAIL;
  ResetToDefaults(data);
  if (name.empty()) return S_OK;
  // The predefined store is asked first and so wins when both hold the name.
  if (predefined_->Apply(data, name) == S_OK) return S_OK;
  return user_->Apply(data, name) == S_OK ? S_OK : E_FAIL;
}

HRESULT CWaterMarkList::Delete(IDataMgr* data, const std::u16string& name) {
  if (name.empty() || !IsUserDefined(name)) return E_FAIL;
  if (user_->Delete(name) != S_OK) return E_FAIL;
  // Goes back to the defaults whichever watermark was current. The result is ignored: the deletion
  // has taken place and counts as success.
  Select(data, u"");
  return S_OK;
}

HRESULT CWaterMarkList::DeleteAll(IDataMgr* data) {
  if (user_->DeleteAll() != S_OK) return E_FAIL;
  Select(data, u"");
  return S_OK;
}

HRESULT CWaterMarkList::SaveAs(IDataMgr* data, const std::u16string& name) {
  // A user watermark under a predefined name could not be selected, since Select finds the
  // predefined one first.
  if (name.empty() || IsPredefined(name)) return E_FAIL;
  return user_->Save(data, name);
}

// The predefined watermarks take no room from the user's: with 3 of them and room for 20 user ones
// the answer is 23.
unsigned CWaterMarkList::Capacity(IDataMgr* data) { return predefined_->Count() + user_->MaxCount(data); }
unsigned CWaterMarkList::UserCapacity(IDataMgr* data) { return user_->MaxCount(data); }
unsigned CWaterMarkList::Count() { return predefined_->Count() + user_->Count(); }

HRESULT CWaterMarkList::GetNames(std::vector<std::u16string>* names) {
  if (!names) return E_FAIL;
  names->clear();
  if (user_->Enumerate(names) != S_OK) return E_FAIL;
  const auto& predefined = predefined_->Names();
  // Inserted in front of the user's names: predefined X with user names A and B gives X, A, B. A
  // failed user enumeration returns earlier, without the predefined names.
  names->insert(names->begin(), predefined.begin(), predefined.end());
  return S_OK;
}

// The features come from the edit dialog's layout, or from the fixed table when that yields none.
// The data manager must not be null; Select checks it beforehand.
void CWaterMarkList::ResetToDefaults(IDataMgr* data) {
  std::vector<std::string> features;
  std::vector<std::string> items;
  if (data->EnumHierarchy(kEditLayout, &items, false)) {
    for (const auto& item : items) {
      std::string feature;
      if (data->GetFeature(item, &feature) && !feature.empty()) features.push_back(feature);
    }
  }
  // Also reached when the layout exists but none of its items names a feature.
  if (features.empty()) features.assign(std::begin(kWatermarkFeatures), std::end(kWatermarkFeatures));
  for (const auto& feature : features) {
    std::vector<std::string> values;
    // The font's default is a built block, asked for by an empty value.
    if (feature == "wmLogfont") {
      data->SetOption(feature, "");
    } else if (data->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK && !values.empty()) {
      data->SetOption(feature, values.front());
    }
  }
}

void InitWatermarkPreviewSettings(IDataMgr* data) {
  if (!data) return;
  std::vector<std::string> values;
  if (data->GetFeatureAttribute("wmPreviewInColor", "DefaultOption", &values) == S_OK && !values.empty())
    data->SetOption("wmPreviewInColor", values.front());
  std::string option;
  // Each preview feature is written only if the document's own could be read; otherwise it keeps
  // its value.
  if (data->GetOption("PaperSize", &option) == S_OK) data->SetOption("wmPreviewPaperSize", option);
  if (data->GetOption("Orientation", &option) == S_OK) data->SetOption("wmPreviewOrientation", option);
}

}  // namespace Qvpf
