#include "api/default_usm.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "log/log_manager.h"
#include "session/session.h"
#include "velwin/sysroot.h"

namespace {

// A text of a record field: at most size - 1 bytes, whether or not the
// caller terminated it.
void CopyBounded(char* field, size_t size, const char* text, size_t text_size) {
  OPENSSL_cleanse(field, size);
  const size_t n = std::min(strnlen(text, text_size), size - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

// The library's shipped value of a setting: the "name=value" line of
// velsnmp.settings in the library's own folder.
std::optional<std::string> ShippedSetting(std::string_view name) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ShippedSetting), &info) || !info.dli_fname) return std::nullopt;
  std::ifstream file(std::filesystem::path(info.dli_fname).parent_path() / kPSWShippedSettingsFile);
  std::string line;
  std::optional<std::string> value;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=') {
      value = line.substr(name.size() + 1);
      break;
    }
  }
  if (!line.empty()) OPENSSL_cleanse(line.data(), line.size());
  return value;
}

// A machine setting, else the library's shipped value.
void LoadSetting(const char* name, char* field, size_t size) {
  OPENSSL_cleanse(field, size);
  std::optional<std::string> value = velwin::GetMachineSetting(name);
  if (!value) value = ShippedSetting(name);
  if (!value) return;
  CopyBounded(field, size, value->c_str(), value->size());
  OPENSSL_cleanse(value->data(), value->size());
}

void WipeString(std::string& text) {
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

}  // namespace

PSWDefaultUsm::PSWDefaultUsm() { Reset(); }

PSWDefaultUsm::~PSWDefaultUsm() {
  OPENSSL_cleanse(auth_pass_, sizeof auth_pass_);
  OPENSSL_cleanse(priv_pass_, sizeof priv_pass_);
}

void PSWDefaultUsm::Reset() {
  version_ = -1;
  CopyBounded(user_, sizeof user_, "Driver", 6);
  level_ = 2;
  auth_protocol_ = 1;
  priv_protocol_ = 1;
  LoadSetting(kPSWAuthPassphraseSetting, auth_pass_, sizeof auth_pass_);
  LoadSetting(kPSWPrivPassphraseSetting, priv_pass_, sizeof priv_pass_);
  std::memset(context_, 0, sizeof context_);
}

void PSWDefaultUsm::Load(int32_t version, const PSWUsmParam* record, int) {
  Reset();
  if (version >= 0 && version <= 2) version_ = version;
  if (!record) return;
  if (record->userName[0]) CopyBounded(user_, sizeof user_, record->userName, sizeof record->userName);
  if (record->securityLevel >= 0 && record->securityLevel <= 2) level_ = record->securityLevel;
  if (record->authProtocol >= 0 && record->authProtocol <= 2) auth_protocol_ = record->authProtocol;
  if (record->privProtocol >= 0 && record->privProtocol <= 2) priv_protocol_ = record->privProtocol;
  if (record->authPassphrase[0])
    CopyBounded(auth_pass_, sizeof auth_pass_, record->authPassphrase, sizeof record->authPassphrase);
  if (record->privPassphrase[0])
    CopyBounded(priv_pass_, sizeof priv_pass_, record->privPassphrase, sizeof record->privPassphrase);
  if (record->contextName[0]) CopyBounded(context_, sizeof context_, record->contextName, sizeof record->contextName);
}

IPSWPluginUSM* PSWCreateDefaultUsm() { return new (std::nothrow) PSWDefaultUsm(); }

// ---- the readers' copy ----

PSWUserCopy& PSWUserCopy::operator=(const PSWUserCopy& other) {
  if (this == &other) return *this;
  Wipe();
  version_ = other.version_;
  user_ = other.user_;
  level_ = other.level_;
  auth_protocol_ = other.auth_protocol_;
  priv_protocol_ = other.priv_protocol_;
  auth_pass_ = other.auth_pass_;
  priv_pass_ = other.priv_pass_;
  context_ = other.context_;
  binding_ = other.binding_;
  socket_ = other.socket_;
  return *this;
}

void PSWUserCopy::Wipe() {
  WipeString(auth_pass_);
  WipeString(priv_pass_);
}

void PSWUserCopy::Take(IPSWPluginUSM* usm) {
  Wipe();
  if (!usm) return;
  version_ = usm->GetVersion();
  user_ = usm->GetSecurityName();
  level_ = usm->GetSecurityLevel();
  auth_protocol_ = usm->GetAuthProtocol();
  priv_protocol_ = usm->GetPrivProtocol();
  auth_pass_ = usm->GetAuthPassphrase();
  priv_pass_ = usm->GetPrivPassphrase();
  context_ = usm->GetContextText();
}

PmcUserFields PSWUserCopy::Fields() const {
  PmcUserFields fields;
  fields.user_name = user_.c_str();
  fields.security_level = level_;
  fields.auth_protocol = auth_protocol_;
  fields.priv_protocol = priv_protocol_;
  fields.auth_pass_phrase = auth_pass_.c_str();
  fields.priv_pass_phrase = priv_pass_.c_str();
  fields.context = context_.c_str();
  if (version_ == 2) fields.binding = binding_;
  fields.socket = socket_;
  return fields;
}

int PSWUserCopy::CheckSecrets() const {
  if (version_ != 2) return 0;
  if (level_ >= 1 && auth_pass_.empty()) {
    PSWLog("PSW", kPmcLogWarn, "SNMPv3: no authentication pass phrase (machine setting %s is not set)",
           kPSWAuthPassphraseSetting);
    return kPmcSecurityFailure;
  }
  if (level_ == 2 && priv_pass_.empty()) {
    PSWLog("PSW", kPmcLogWarn, "SNMPv3: no privacy pass phrase (machine setting %s is not set)",
           kPSWPrivPassphraseSetting);
    return kPmcSecurityFailure;
  }
  return 0;
}
