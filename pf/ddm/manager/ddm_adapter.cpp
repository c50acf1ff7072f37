#include "ddm/manager/ddm_adapter.h"

#include <algorithm>
#include <cstring>

#include "ddm/manager/ddm_manager.h"
#include "description/dxd/lookup/dxd_access.h"
#include "description/paper/paper_helpers.h"
#include "description/text/string_convert.h"

namespace Qvpf {

CDdmAdapter::CDdmAdapter(CDeviceModelMgrDdm* owner, int kind, unsigned byteSize) : owner_(owner), kind_(kind) {
  switch (kind) {
    case kDdmPickOne:
    case kDdmInteger:
      size_ = 4;
      dataType_ = kDdmTypeInteger;
      break;
    case kDdmText:
      size_ = byteSize / 2;
      dataType_ = kDdmTypeText;
      break;
    case kDdmFont:
      size_ = sizeof(LOGFONTA);
      dataType_ = kDdmTypeFont;
      break;
    default:
      // The class answers its type and size itself.
      size_ = 0;
      dataType_ = -1;
      break;
  }
}

CDdmAdapter::~CDdmAdapter() = default;

bool CDdmAdapter::IsSupportedId(WORD id) {
  DdmIdList ids;
  GetIdList(&ids);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

HRESULT CDdmAdapter::SetValue(DEVMODEW*, DWORD, WORD, int) { return E_FAIL; }
HRESULT CDdmAdapter::GetValue(DEVMODEW*, DWORD, WORD, int*) { return E_FAIL; }

HRESULT CDdmAdapter::SetString(DEVMODEW* context, DWORD scope, WORD id, const char* text, unsigned length) {
  std::string feature;
  int kind = 0, bytes = 0;
  if (!GetSettingInfo(id, &feature, &kind, &bytes) || kind != kDdmText) return E_FAIL;
  if (static_cast<unsigned>(bytes) / 2 < length || !text) return E_FAIL;
  // The text ends at its NUL or at the length given, whichever comes first.
  const std::string_view narrow(text, strnlen(text, length));
  return SetStringW(context, scope, id, AnsiToWString(narrow));
}

HRESULT CDdmAdapter::GetStringPtr(DEVMODEW* context, DWORD scope, WORD id, LPCWSTR* text) {
  std::string feature;
  int kind = 0, bytes = 0;
  if (!text || !GetSettingInfo(id, &feature, &kind, &bytes) || kind != kDdmText) return E_FAIL;
  std::u16string value;
  const HRESULT hr = GetStringW(context, scope, id, &value);
  if (hr == S_OK) *text = kept_.insert(std::move(value)).first->c_str();
  return hr;
}

HRESULT CDdmAdapter::GetString(DEVMODEW* context, DWORD scope, WORD id, char* buffer, unsigned* length) {
  std::string feature;
  int kind = 0, bytes = 0;
  if (!length || !GetSettingInfo(id, &feature, &kind, &bytes) || kind != kDdmText) return E_FAIL;
  const unsigned capacity = static_cast<unsigned>(bytes) / 2;
  if (*length < capacity) {
    *length = capacity;
    return E_FAIL;
  }
  if (!buffer) return E_FAIL;
  std::u16string value;
  const HRESULT hr = GetStringW(context, scope, id, &value);
  if (hr != S_OK) return hr;
  const std::string narrow = WStringToAnsi(value);
  if (narrow.empty() && !value.empty()) {
    buffer[0] = 0;
    return E_FAIL;
  }
  const size_t n = std::min<size_t>(narrow.size(), *length - 1);
  std::memcpy(buffer, narrow.data(), n);
  buffer[n] = 0;
  return hr;
}

HRESULT CDdmAdapter::SetLogFontW(WORD, const LOGFONTW*) { return E_FAIL; }
HRESULT CDdmAdapter::SetLogFontA(WORD, const LOGFONTA*) { return E_FAIL; }
HRESULT CDdmAdapter::GetLogFontW(WORD, LOGFONTW*) { return E_FAIL; }
HRESULT CDdmAdapter::GetLogFontA(WORD, LOGFONTA*) { return E_FAIL; }

unsigned CDdmAdapter::GetDataType(WORD, int* type) {
  if (type) *type = dataType_;
  return size_;
}

bool CDdmAdapter::GetValueList(WORD, DdmValueList*) { return false; }
HRESULT CDdmAdapter::GetStringW(DEVMODEW*, DWORD, WORD, std::u16string*) { return E_FAIL; }
HRESULT CDdmAdapter::SetStringW(DEVMODEW*, DWORD, WORD, const std::u16string&) { return E_FAIL; }

bool CDdmAdapter::GetSettingInfo(WORD, std::string* feature, int* kind, int* byteSize) {
  if (feature) feature->clear();
  if (kind) *kind = kind_;
  if (byteSize) *byteSize = static_cast<int>(kind_ == kDdmText ? size_ * 2 : size_);
  return true;
}

bool CDdmAdapter::IsOptionValid(const std::string& feature, const std::string& option) {
  std::vector<std::string> options;
  if (!Options(feature.c_str(), &options)) return false;
  return std::find(options.begin(), options.end(), option) != options.end();
}

HRESULT CDdmAdapter::ReadOption(DEVMODEW* context, DWORD scope, const char* feature, std::string* out) {
  out->clear();
  const char* option = nullptr;
  const HRESULT hr = owner_->GetDevmodeOptionRaw(context, scope, feature, &option);
  if (hr == S_OK && option) *out = option;
  return hr;
}

HRESULT CDdmAdapter::WriteOption(DEVMODEW* context, DWORD scope, const char* feature, const std::string& option) {
  return owner_->SetOneOption(context, scope, feature, option.c_str());
}

HRESULT CDdmAdapter::ReadCurrent(const char* feature, std::string* out) { return owner_->GetOption(feature, out); }

bool CDdmAdapter::Options(const char* feature, std::vector<std::string>* out) {
  out->clear();
  return owner_->EnumOptions(feature, out, 0) == S_OK;
}

bool CDdmAdapter::MapValue(const char* feature, const std::string& option, DWORD* out) {
  std::vector<std::string> values;
  if (owner_->GetOptionAttribute(feature, option, "*DdmMap:", &values) != S_OK || values.empty()) return false;
  *out = ParseUnsignedAuto(values.front().c_str());
  return true;
}

bool CDdmAdapter::PaperValue(const std::string& option, DWORD* out) {
  std::string text;
  if (!PaperSizeToDdmValue(&text, owner_, option)) return false;
  *out = ParseUnsignedAuto(text.c_str());
  return true;
}

HRESULT CDdmAdapter::GetById(DEVMODEW* context, DWORD scope, WORD id, int* value) {
  return owner_->GetValueById(context, scope, id, value);
}

HRESULT CDdmAdapter::SetById(DEVMODEW* context, DWORD scope, WORD id, int value) {
  return owner_->SetValueById(context, scope, id, value);
}

bool CDdmAdapter::ModelNumber(DWORD* out) { return ReadModelNumber(owner_, out); }

bool ReadModelNumber(CDeviceModelMgrDdm* manager, DWORD* out) {
  // The description keeps the keyword's value as written; it is read as
  // text whatever the compiler made of it.
  if (!manager->GetDescription()) return false;
  CDXDAccess access(manager->GetDescription());
  std::string text;
  if (!access.GetNthText(nullptr, "*ModelID:", 0, &text)) return false;
  *out = ParseUnsignedAuto(text.c_str());
  return true;
}

// ---- Multi-ID table ----

CDdmAdpt_MultiIDs::CDdmAdpt_MultiIDs(CDeviceModelMgrDdm* owner, const DdmMultiTable& table)
    : CDdmAdapter(owner, kDdmPickOne, 0), table_(table) {}

int CDdmAdpt_MultiIDs::Column(WORD id) const {
  for (int i = 0; i < 3; ++i)
    if (table_.ids[i] != 0 && table_.ids[i] == id) return i;
  return -1;
}

void CDdmAdpt_MultiIDs::GetIdList(DdmIdList* list) {
  list->push_back(table_.ids[0]);
  if (table_.ids[1] != 0) list->push_back(table_.ids[1]);
  if (table_.ids[2] != 0) list->push_back(table_.ids[2]);
}

HRESULT CDdmAdpt_MultiIDs::GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) {
  std::string current;
  if (ReadOption(context, scope, table_.feature, &current) != S_OK) return E_FAIL;
  const int column = Column(id);
  if (column < 0 || !value) return E_FAIL;
  for (size_t i = 0; i < table_.rowCount; ++i) {
    if (current != table_.rows[i].option) continue;
    *value = table_.rows[i].values[column];
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CDdmAdpt_MultiIDs::SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) {
  const int column = Column(id);
  if (column < 0) return E_FAIL;
  for (size_t i = 0; i < table_.rowCount; ++i)
    if (table_.rows[i].values[column] == value) return WriteOption(context, scope, table_.feature, table_.rows[i].option);
  return E_FAIL;
}

bool CDdmAdpt_MultiIDs::GetValueList(WORD id, DdmValueList* values) {
  const int column = Column(id);
  if (column < 0) return false;
  bool added = false;
  for (size_t i = 0; i < table_.rowCount; ++i) {
    const LONG v = table_.rows[i].values[column];
    if (std::find(values->begin(), values->end(), v) != values->end()) continue;
    values->push_back(v);
    added = true;
  }
  return added;
}

}  // namespace Qvpf
