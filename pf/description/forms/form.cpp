#include "description/forms/form.h"

#include <cstdlib>

#include "description/dxd/lookup/device_description.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/globals/module_globals.h"
#include "description/paper/paper_helpers.h"
#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"
#include "interface/data_mgr_interface.h"
#include "interface/device_model_interface.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace Qvpf {
namespace {

constexpr char16_t kProbeName[] = u"FormForTryDBAccess";
constexpr DWORD kLocalFormId = 256;

FORM_INFO_1W ToFormInfo(const FormEntry& entry, std::u16string* name) {
  *name = entry.name;
  FORM_INFO_1W info{};
  info.Flags = entry.flags;
  info.pName = name->data();
  info.Size = {entry.width, entry.length};
  info.ImageableArea = {entry.area.left, entry.area.top, entry.area.right, entry.area.bottom};
  return info;
}

// A spooler form's area in the entry's order: the form's rectangle with its
// top and bottom exchanged, read as left, bottom, right, top.
FormArea AreaOf(RECTL area) {
  std::swap(area.top, area.bottom);
  return {area.left, area.top, area.right, area.bottom};
}

}  // namespace

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// ---- Spooler access ----

BOOL CFormDBAccess::AddFormW(FORM_INFO_1W* form) {
  return ::AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(form));
}
BOOL CFormDBAccess::DeleteFormW(LPCWSTR name) { return ::DeleteFormW(printer_, name); }
BOOL CFormDBAccess::EnumFormsW(BYTE* buffer, DWORD size, DWORD* needed, DWORD* returned) {
  return ::EnumFormsW(printer_, 1, buffer, size, needed, returned);
}
BOOL CFormDBAccess::SetFormW(LPCWSTR name, FORM_INFO_1W* form) {
  return ::SetFormW(printer_, name, 1, reinterpret_cast<LPBYTE>(form));
}
BOOL CFormDBAccess::GetFormW(LPCWSTR name, BYTE* buffer, DWORD size, DWORD* needed) {
  return ::GetFormW(printer_, name, 1, buffer, size, needed);
}

// ---- One set ----

CAbstractForm::CAbstractForm(HANDLE printer, DWORD maxCount, std::u16string decimal, DWORD kind,
                             CDeviceDescription_PlugIn* description)
    : printer_(printer), decimal_(std::move(decimal)), kind_(kind), maxCount_(maxCount) {
  if (!description) return;
  textFolder_ = description->GetFolder();
  GetResourceDllList(description, "String", &textLibraries_);
}

bool CAbstractForm::FindByName(const std::u16string& name, FormEntry* out) {
  for (const FormEntry& entry : records_) {
    if (entry.name == name) {
      if (out) *out = entry;
      return true;
    }
  }
  return false;
}

bool CAbstractForm::FindByKey(const std::string& keyword, FormEntry* out) {
  for (const FormEntry& entry : records_) {
    if (entry.keyword == keyword) {
      if (out) *out = entry;
      return true;
    }
  }
  return false;
}

bool CAbstractForm::AppendRecords(std::vector<FormEntry>* list, bool others) {
  if (!list) return true;
  const auto& records = GetRecords(others);
  list->insert(list->end(), records.begin(), records.end());
  return true;
}

const std::vector<FormEntry>& CAbstractForm::GetRecords(bool) { return records_; }

std::u16string CAbstractForm::MakeLabel(const FormEntry& entry) const {
  std::u16string label;
  if (textLibraries_.empty()) return label;
  CResourceHandler resources(textFolder_);
  FormatPaperDimensionsWith(&label, &resources, textLibraries_, entry.name, decimal_,
                            static_cast<DWORD>(entry.width), static_cast<DWORD>(entry.length));
  return label;
}

// ---- Common forms ----

CFormCommon::CFormCommon(HANDLE printer, DWORD maxCount, std::u16string decimal,
                         CDeviceDescription_PlugIn* description, std::unique_ptr<CFormDBAccess> access)
    : CAbstractForm(printer, maxCount, std::move(decimal), kFormCommon, description), access_(std::move(access)) {
  driverFormNames_.resize(kDriverFormNames);
  if (textLibraries_.empty()) return;
  CResourceHandler resources(textFolder_);
  for (size_t i = 0; i < kDriverFormNames; ++i)
    resources.LoadString(textLibraries_, static_cast<UINT>(20110 + i), &driverFormNames_[i]);
}

bool CFormCommon::IsDriverFormName(std::u16string_view name) const {
  for (const auto& driverName : driverFormNames_)
    if (!driverName.empty() && driverName == name) return true;
  return false;
}

void CFormCommon::SetPrinter(HANDLE printer) {
  CAbstractForm::SetPrinter(printer);
  access_->SetPrinter(printer);
}

bool CFormCommon::Enumerate(std::vector<BYTE>* buffer, DWORD* count) {
  DWORD needed = 0, returned = 0;
  access_->EnumFormsW(nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  // Another process may add a form between the two calls.
  for (int attempt = 0; attempt < 4; ++attempt) {
    buffer->assign(needed, 0);
    if (access_->EnumFormsW(buffer->data(), needed, &needed, &returned)) {
      *count = returned;
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
  }
  return false;
}

bool CFormCommon::Load() {
  DWORD needed = 0, returned = 0;
  access_->EnumFormsW(nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  records_.clear();
  others_.clear();
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!Enumerate(&buffer, &count)) return false;
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    const FORM_INFO_1W& form = forms[i];
    FormEntry entry;
    entry.id = i + 1;
    entry.width = form.Size.cx;
    entry.length = form.Size.cy;
    entry.area = AreaOf(form.ImageableArea);
    entry.kind = kFormCommon;
    entry.keyword = MakeKey(i + 1);
    entry.name = form.pName ? std::u16string(form.pName) : std::u16string();
    entry.flags = form.Flags;
    entry.label = MakeLabel(entry);
    bool shown = records_.size() < maxCount_ && form.Flags != FORM_BUILTIN;
    if (shown && form.Flags == FORM_PRINTER) shown = IsDriverFormName(entry.name);
    if (shown && form.Flags == FORM_USER) shown = entry.name.empty() || entry.name[0] != u'\\';
    (shown ? records_ : others_).push_back(std::move(entry));
  }
  return true;
}

bool CFormCommon::Add(const FormEntry& entry) {
  std::u16string name;
  FORM_INFO_1W info = ToFormInfo(entry, &name);
  if (!access_->AddFormW(&info)) return false;
  Load();
  return true;
}

bool CFormCommon::Update(const FormEntry& entry) {
  std::u16string name;
  FORM_INFO_1W info = ToFormInfo(entry, &name);
  if (!access_->SetFormW(entry.name.c_str(), &info)) return false;
  Load();
  return true;
}

bool CFormCommon::Delete(const FormEntry& entry) {
  if (!access_->DeleteFormW(entry.name.c_str())) return false;
  Load();
  return true;
}

bool CFormCommon::GetFlagsByName(const std::u16string& name, DWORD kind, DWORD* out) {
  if (kind != kFormCommon) return false;
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!Enumerate(&buffer, &count)) return false;
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    if (forms[i].pName && EqualsIgnoreAsciiCase(forms[i].pName, name)) {
      if (out) *out = forms[i].Flags;
      return true;
    }
  }
  return false;
}

bool CFormCommon::CanChange(const FormEntry& entry, DWORD purpose) {
  if (purpose != 3) return false;
  if (entry.flags == FORM_BUILTIN) return false;
  if (entry.flags == FORM_PRINTER) return IsDriverFormName(entry.name);
  return true;
}

// ---- Local forms ----

CFormLocal::CFormLocal(HANDLE printer, DWORD maxCount, std::u16string decimal,
                       CDeviceDescription_PlugIn* description, std::u16string keyPath)
    : CAbstractForm(printer, maxCount, std::move(decimal), kFormLocal, description),
      registry_(std::make_unique<CCurrentUserRegAccess>(keyPath)), keyPath_(std::move(keyPath)) {}

bool CFormLocal::Load() {
  std::vector<std::u16string> keys;
  if (!registry_->EnumSubKeys(&keys)) return false;
  records_.clear();
  for (const std::u16string& key : keys) {
    if (records_.size() >= maxCount_) break;
    const std::u16string path = keyPath_ + u"\\" + key;
    DWORD length = 0, width = 0;
    if (!RegGetUserDword(path, u"FormLength", &length) || !RegGetUserDword(path, u"FormWidth", &width)) return false;
    FormEntry entry;
    entry.id = kLocalFormId;
    entry.width = static_cast<LONG>(width);
    entry.length = static_cast<LONG>(length);
    entry.area = {0, entry.length, entry.width, 0};
    entry.kind = kFormLocal;
    entry.keyword = MakeKey(static_cast<DWORD>(records_.size() + 1));
    entry.name = Hex4ToWString(key);
    entry.flags = 0;
    entry.label = MakeLabel(entry);
    records_.push_back(std::move(entry));
  }
  return true;
}

bool CFormLocal::Add(const FormEntry& entry) {
  const std::u16string path = keyPath_ + u"\\" + WStringToHex4(entry.name);
  if (!RegSetUserDword(path, u"FormLength", static_cast<DWORD>(entry.length)) ||
      !RegSetUserDword(path, u"FormWidth", static_cast<DWORD>(entry.width)))
    return false;
  Load();
  return true;
}

bool CFormLocal::Delete(const FormEntry& entry) {
  if (!registry_->DeleteSubKey(WStringToHex4(entry.name))) return false;
  Load();
  return true;
}

bool CFormLocal::GetFlagsByName(const std::u16string& name, DWORD kind, DWORD* out) {
  if (kind != kFormLocal) return false;
  for (const FormEntry& entry : records_) {
    if (entry.name == name) {
      if (out) *out = 0;
      return true;
    }
  }
  return false;
}

// ---- The database ----

namespace {

std::unique_ptr<CForm>& Instance() {
  static std::unique_ptr<CForm> instance;
  return instance;
}

DWORD DescriptionNumber(IDeviceModelMgr* manager, const char* keyword) {
  std::string text;
  return manager->GetDescriptionString(keyword, &text) == S_OK ? static_cast<DWORD>(std::atoi(text.c_str())) : 0;
}

}  // namespace

CForm* CForm::GetInstance(IDeviceModelMgr* manager) {
  CCriticalSection2::Guard guard(g_FormsLock);
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<CForm>();
  instance->Initialize(manager);
  return instance.get();
}

void CForm::ReleaseInstance() {
  CCriticalSection2::Guard guard(g_FormsLock);
  Instance().reset();
}

CForm::~CForm() {
  CCriticalSection2::Guard guard(g_FormsLock);
  sets_.clear();
}

std::unique_ptr<CFormDBAccess> CForm::MakeDbAccess(HANDLE printer) {
  return std::make_unique<CFormDBAccess>(printer);
}

bool CForm::Initialize(IDeviceModelMgr* manager) {
  if (!manager) return false;
  CCriticalSection2::Guard guard(g_FormsLock);
  std::u16string decimal;
  if (manager->GetOptionW("DecimalComma", &decimal) != S_OK) decimal.clear();
  HANDLE printer = manager->GetPrinter();
  if (sets_.empty()) {
    CDeviceDescription_PlugIn* description = manager->GetDescription();
    sets_.push_back(std::make_unique<CFormCommon>(printer, DescriptionNumber(manager, "*MaxCommonForm:"), decimal,
                                                  description, MakeDbAccess(printer)));
    const std::u16string key = CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer) + u"\\CustomForms";
    sets_.push_back(std::make_unique<CFormLocal>(printer, DescriptionNumber(manager, "*MaxLocalForm:"), decimal,
                                                 description, key));
    ReloadAll();
    return true;
  }
  for (auto& set : sets_) {
    set->SetPrinter(printer);
    set->SetDecimalText(decimal);
  }
  return true;
}

CAbstractForm* CForm::SetOfKind(DWORD kind) {
  FormEntry probe;
  probe.kind = kind;
  for (auto& set : sets_)
    if (set->IsKind(probe)) return set.get();
  return nullptr;
}

bool CForm::AddForm(const FormEntry& entry) {
  CCriticalSection2::Guard guard(g_FormsLock);
  CAbstractForm* set = SetOfKind(entry.kind);
  return set && set->Add(entry);
}

bool CForm::UpdateForm(const FormEntry& entry) {
  CCriticalSection2::Guard guard(g_FormsLock);
  CAbstractForm* set = SetOfKind(entry.kind);
  return set && set->Update(entry);
}

bool CForm::DeleteForm(const FormEntry& entry) {
  CCriticalSection2::Guard guard(g_FormsLock);
  CAbstractForm* set = SetOfKind(entry.kind);
  return set && set->Delete(entry);
}

bool CForm::ReloadAll() {
  CCriticalSection2::Guard guard(g_FormsLock);
  for (auto& set : sets_) set->Load();
  return true;
}

bool CForm::FindFormByName(const std::u16string& name, DWORD kind, FormEntry* out) {
  CCriticalSection2::Guard guard(g_FormsLock);
  if (out) out->kind = kind;
  CAbstractForm* set = SetOfKind(kind);
  return set && set->FindByName(name, out);
}

bool CForm::FindFormByKey(const std::string& keyword, FormEntry* out) {
  CCriticalSection2::Guard guard(g_FormsLock);
  for (auto& set : sets_)
    if (set->FindByKey(keyword, out)) return true;
  return false;
}

bool CForm::GetForms(std::vector<FormEntry>* list, DWORD flags, bool others) {
  CCriticalSection2::Guard guard(g_FormsLock);
  if (flags & 2)
    if (CAbstractForm* set = SetOfKind(kFormCommon)) set->AppendRecords(list, others);
  if (flags & 1)
    if (CAbstractForm* set = SetOfKind(kFormLocal)) set->AppendRecords(list, false);
  return true;
}

bool CForm::GetFormFlags(const std::u16string& name, DWORD kind, DWORD* out) {
  CCriticalSection2::Guard guard(g_FormsLock);
  for (auto& set : sets_)
    if (set->GetFlagsByName(name, kind, out)) return true;
  return false;
}

bool CForm::CanChangeForm(const FormEntry& entry, DWORD purpose) {
  CCriticalSection2::Guard guard(g_FormsLock);
  CAbstractForm* set = SetOfKind(entry.kind);
  return set && set->CanChange(entry, purpose);
}

DWORD CForm::GetDbAccessLevel() {
  CCriticalSection2::Guard guard(g_FormsLock);
  if (accessLevel_ == 0) accessLevel_ = Probe();
  return accessLevel_;
}

DWORD CForm::Probe() {
  std::u16string name = kProbeName;
  // A name no common form has yet: the counter's texts are appended in
  // turn (0, then 1 after it, ...).
  for (int counter = 0; counter < 100 && GetFormFlags(name, kFormCommon, nullptr); ++counter)
    name += Utf8ToWString(std::to_string(counter));
  if (GetFormFlags(name, kFormCommon, nullptr)) return kAccessReadOnly;

  FormEntry entry;
  entry.kind = kFormCommon;
  entry.name = name;
  entry.width = 210000;
  entry.length = 297000;
  entry.area = {0, 297000, 210000, 0};
  entry.flags = FORM_USER;

  // The probe form must not outlive the probe, whatever step fails or
  // throws after it was added.
  struct Remover {
    CForm* self;
    const FormEntry& entry;
    bool armed = false;
    bool removed = false;
    bool Remove() {
      if (!armed || removed) return removed;
      removed = self->DeleteForm(entry) || !self->GetFormFlags(entry.name, kFormCommon, nullptr);
      return removed;
    }
    ~Remover() {
      try {
        Remove();
      } catch (...) {
        // nothing more can be done from a destructor
      }
    }
  } remover{this, entry};

  if (!AddForm(entry)) {
    // A refused add that left the form behind all the same.
    remover.armed = GetFormFlags(name, kFormCommon, nullptr);
    remover.Remove();
    return kAccessReadOnly;
  }
  remover.armed = true;
  FormEntry changed = entry;
  changed.width = 212000;
  changed.length = 299000;
  const bool updated = UpdateForm(changed);
  // A form that cannot be taken away again means the database is not ours
  // to change.
  if (!remover.Remove() && !remover.Remove()) return kAccessReadOnly;
  return updated ? kAccessFull : kAccessAddDelete;
}

DWORD CForm::GetLocalFormCount() {
  std::vector<FormEntry> list;
  GetForms(&list, 1, false);
  return static_cast<DWORD>(list.size());
}

DWORD CForm::GetCommonFormCount() {
  std::vector<FormEntry> list;
  GetForms(&list, 2, false);
  return static_cast<DWORD>(list.size());
}

DWORD CForm::GetMaxLocalForms(IDataMgr* data) {
  std::string text;
  return data && data->GetDescriptionString("*MaxLocalForm:", &text) == S_OK
             ? static_cast<DWORD>(std::atoi(text.c_str()))
             : 0;
}

DWORD CForm::GetMaxCommonForms(IDataMgr* data) {
  std::string text;
  return data && data->GetDescriptionString("*MaxCommonForm:", &text) == S_OK
             ? static_cast<DWORD>(std::atoi(text.c_str()))
             : 0;
}

}  // namespace Qvpf
