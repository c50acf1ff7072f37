#include "description/textcheck/check_string_code.h"

#include <cstdlib>
#include <cstring>

#include "interface/data_mgr_interface.h"
#include "interface/device_model_interface.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// Big-endian 16-bit bounds in groups of 4 bytes; a list of another length
// holds no range.
bool InWordRanges(const std::vector<BYTE>& list, unsigned value) {
  if (list.size() % 4 != 0) return false;
  for (size_t i = 0; i < list.size(); i += 4) {
    const unsigned low = (list[i] << 8) | list[i + 1];
    const unsigned high = (list[i + 2] << 8) | list[i + 3];
    if (value >= low && value <= high) return true;
  }
  return false;
}

bool IsForbiddenDouble(const std::vector<BYTE>& list, BYTE lead, BYTE trail) {
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    if (list[i] == lead && list[i + 1] == trail) return true;
  }
  return false;
}

bool Encode(UINT codePage, const WCHAR* text, std::string* out, bool* usedDefault) {
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int size = WideCharToMultiByte(codePage, flags, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return false;
  out->assign(static_cast<size_t>(size), '\0');
  BOOL used = FALSE;
  WideCharToMultiByte(codePage, flags, text, -1, out->data(), size, nullptr, codePage == CP_UTF8 ? nullptr : &used);
  out->resize(static_cast<size_t>(size) - 1);  // the terminator
  *usedDefault = used != FALSE;
  return true;
}

}  // namespace

void AppendByteList(const std::string& value, std::vector<BYTE>* out) {
  const char* rest = value.c_str();
  while (*rest != 0) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(rest, &end, 16);
    if (end != rest) out->push_back(static_cast<BYTE>(number & 0xFF));
    if (*end == 0) return;
    const char* comma = std::strchr(rest, ',');
    if (!comma) return;
    rest = comma + 1;
  }
}

CCheckStringCode::CCheckStringCode(IDeviceModelMgr* manager, const std::string& feature)
    : manager_(manager), feature_(feature) {
  Load();
}

CCheckStringCode::CCheckStringCode(IDeviceModelMgr* manager, const std::string& feature, const std::string& option)
    : manager_(manager), feature_(feature), option_(option) {
  Load();
}

void CCheckStringCode::Load() {
  LoadList("*MinMaxSb:", &singleRanges_);
  LoadList("*MinMaxDb:", &doubleRanges_);
  LoadList("*MinMaxUnicode:", &unicodeRanges_);
  LoadList("*InhibitCharsSb:", &forbiddenSingle_);
  LoadList("*InhibitCharsDb:", &forbiddenDouble_);
}

void CCheckStringCode::LoadList(const char* keyword, std::vector<BYTE>* list) {
  list->clear();
  if (!manager_) return;
  std::vector<std::string> values;
  const HRESULT hr = option_.empty() ? manager_->GetFeatureAttribute(feature_, keyword, &values)
                                     : manager_->GetOptionAttribute(feature_, option_, keyword, &values);
  if (hr != S_OK) return;
  for (const std::string& value : values) AppendByteList(value, list);
}

bool CCheckStringCode::InSingleByteRanges(BYTE b) const {
  for (size_t i = 0; i + 1 < singleRanges_.size(); i += 2) {
    if (b >= singleRanges_[i] && b <= singleRanges_[i + 1]) return true;
  }
  return false;
}

bool CCheckStringCode::IsForbiddenSingle(BYTE b) const {
  for (BYTE f : forbiddenSingle_) {
    if (f == b) return true;
  }
  return false;
}

bool CCheckStringCode::CheckEncoded(const std::string& bytes, UINT codePage, bool singleByteOnly) const {
  for (size_t i = 0; i < bytes.size();) {
    const BYTE b = static_cast<BYTE>(bytes[i]);
    if (IsDBCSLeadByteEx(codePage, b)) {
      if (singleByteOnly) return false;
      // A lead byte without its trail byte is no character of the page.
      if (i + 1 >= bytes.size()) return false;
      const BYTE trail = static_cast<BYTE>(bytes[i + 1]);
      if (!InWordRanges(doubleRanges_, (static_cast<unsigned>(b) << 8) | trail)) return false;
      if (IsForbiddenDouble(forbiddenDouble_, b, trail)) return false;
      i += 2;
    } else {
      if (!InSingleByteRanges(b) || IsForbiddenSingle(b)) return false;
      ++i;
    }
  }
  return true;
}

bool CCheckStringCode::CheckText(const WCHAR* text, bool singleByteOnly) const {
  if (!text) return true;
  const UINT codePage = GetDeviceCodePage(manager_);
  if (!singleByteOnly && IsPjlUtf8Supported(manager_)) return CheckUtf8(text);
  std::string bytes;
  bool usedDefault = false;
  if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, nullptr) <= 0) return true;
  if (singleRanges_.empty() && (doubleRanges_.empty() || singleByteOnly)) return true;
  if (!Encode(codePage, text, &bytes, &usedDefault)) return true;
  if (usedDefault) return false;
  return CheckEncoded(bytes, codePage, singleByteOnly);
}

bool CCheckStringCode::CheckUtf8(const WCHAR* text) const {
  const std::u16string_view units = velwin::WideView(text);
  if (!unicodeRanges_.empty() && !units.empty()) {
    for (char16_t unit : units) {
      if (!InWordRanges(unicodeRanges_, unit)) return false;
    }
  }
  std::string bytes;
  bool usedDefault = false;
  if (!Encode(CP_UTF8, text, &bytes, &usedDefault)) return true;
  if (singleRanges_.empty()) return true;
  for (char c : bytes) {
    const BYTE b = static_cast<BYTE>(c);
    if (b >= 0x80) continue;
    if (!InSingleByteRanges(b) || IsForbiddenSingle(b)) return false;
  }
  return true;
}

bool CCheckStringCode::CheckBytes(const char* text) const {
  if (!text || (singleRanges_.empty() && doubleRanges_.empty())) return true;
  return CheckEncoded(text, GetDeviceCodePage(manager_), false);
}

UINT GetDeviceCodePage(IDeviceModelMgr* manager) {
  UINT codePage = GetACP();
  if (!manager) return codePage;
  std::string option;
  if (manager->GetOption("pfsst_FeatureSet", &option) != S_OK) return codePage;
  std::vector<std::string> values;
  if (manager->GetOptionAttribute("pfsst_FeatureSet", option, "*CodePage:", &values) != S_OK || values.empty())
    return codePage;
  return static_cast<UINT>(std::strtoul(values.front().c_str(), nullptr, 10));
}

namespace {

// The same questions through the model manager or the data manager.
template <typename Settings>
bool PjlUtf8Supported(Settings* settings) {
  if (!settings) return false;
  std::string option;
  if (settings->GetOption("pfsst_DevicePF", &option) == S_OK && option == "Selvor") {
    std::string capability;
    return settings->GetDescriptionString("*CapSupport_UTF8:", &capability) == S_OK && capability == "True";
  }
  return settings->GetOption("pfsst_PJLUTF8", &option) == S_OK && option == "On";
}

}  // namespace

bool IsPjlUtf8Supported(IDeviceModelMgr* manager) { return PjlUtf8Supported(manager); }

bool IsPjlUtf8SupportedDm(IDataMgr* data) { return PjlUtf8Supported(data); }

}  // namespace Qvpf
