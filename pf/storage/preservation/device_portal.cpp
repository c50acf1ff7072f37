#include "storage/preservation/device_portal.h"

#include <cstdlib>
#include <vector>

#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "storage/secret/stored_secret.h"

namespace Qvpf {
namespace {

struct FlagSetting {
  const char16_t* name;
  DWORD bit;
  const char16_t* set;
  const char16_t* clear;
};

constexpr FlagSetting kFlags[] = {
    {u"SpecifyJobOwnerName_Admin", 0x01, u"EnterName", u"LoginName"},
    {u"AccountPopup_Admin", 0x02, u"On", u"Off"},
    {u"DisplayPreviousAccountSettings_Admin", 0x04, u"True", u"False"},
    {u"HideJobOwnerName_Admin", 0x08, u"True", u"False"},
    {u"HideAccountID_Admin", 0x10, u"True", u"False"},
};

struct ValueSetting {
  const char16_t* name;
  const char16_t* key;
  bool secret;
};

constexpr ValueSetting kValues[] = {
    {u"JobOwnerName_Admin", u"UserId", false},
    {u"AccountID_Admin", u"AccountId", false},
    {u"JobOwnerNamePassword_Admin", u"Password", true},
    {u"BillingID_Admin", u"ChargeUserId", false},
    {u"BillingIDPassword_Admin", u"ChargePassword", true},
};

}  // namespace

bool CDevicePortal::IsPortalSetting(const std::u16string& name) {
  if (name == u"AccountMode") return true;
  for (const auto& f : kFlags)
    if (name == f.name) return true;
  for (const auto& v : kValues)
    if (name == v.name) return true;
  return false;
}

bool CDevicePortal::GetValue(const std::u16string& name, std::u16string* text) const {
  if (!IsPortalSetting(name)) return false;
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  if (text) *text = it->second;
  return true;
}

bool CDevicePortal::SetValue(const std::u16string& name, const std::u16string& text) {
  if (!IsPortalSetting(name)) return false;
  values_[name] = text;
  return true;
}

bool CDevicePortal::SaveToPrinterData(HANDLE printer) {
  std::u16string mode;
  const DWORD user = GetValue(u"AccountMode", &mode) && mode == u"User" ? 1 : 0;
  if (!SetPrinterDataDword(printer, u"", u"OEMJobAccountMode", user)) return false;
  DWORD flags = 0;
  for (const auto& f : kFlags) {
    std::u16string value;
    if (GetValue(f.name, &value) && value == f.set) flags |= f.bit;
  }
  std::vector<std::u16string> entries{u"Flags=" + Utf8ToWString(std::to_string(flags))};
  for (const auto& v : kValues) {
    std::u16string value;
    if (!GetValue(v.name, &value)) continue;
    if (v.secret && !value.empty()) {
      value = Utf8ToWString(EncryptStoredSecret(WStringToUtf8(value)));
      if (value.empty()) return false;  // never in plain text
    }
    entries.push_back(std::u16string(v.key) + u"=" + value);
  }
  return SetPrinterDataMultiSz(printer, u"", u"OEMJobAccountInfo", entries);
}

bool CDevicePortal::LoadFromPrinterData(HANDLE printer) {
  DWORD mode = 0;
  if (GetPrinterDataDword(printer, u"", u"OEMJobAccountMode", &mode)) values_[u"AccountMode"] = mode == 1 ? u"User" : u"Administrator";
  std::vector<std::u16string> entries;
  if (!GetPrinterDataMultiSz(printer, u"", u"OEMJobAccountInfo", &entries)) return true;
  bool sawFlags = false;
  long flags = 0;
  for (const auto& entry : entries) {
    const size_t eq = entry.find(u'=');
    if (eq == std::u16string::npos) continue;
    const std::u16string key = entry.substr(0, eq), value = entry.substr(eq + 1);
    if (key == u"Flags") {
      flags = std::strtol(WStringToUtf8(value).c_str(), nullptr, 10);
      sawFlags = true;
      continue;
    }
    for (const auto& v : kValues) {
      if (key != v.key) continue;
      std::u16string text = value;
      if (v.secret && !text.empty()) {
        // Written protected by the driver; an outside program may write it plain.
        const std::string plain = DecryptStoredSecret(WStringToUtf8(text));
        if (!plain.empty()) text = Utf8ToWString(plain);
      }
      values_[v.name] = text;
      break;
    }
  }
  if (sawFlags)
    for (const auto& f : kFlags) values_[f.name] = (static_cast<DWORD>(flags) & f.bit) ? f.set : f.clear;
  return true;
}

}  // namespace Qvpf
