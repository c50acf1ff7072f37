#pragma once
// The handle's SNMPv3 user: the built-in user "Driver" with authPriv,
// HMAC-MD5-96 and CBC-DES, overridden field by field by a caller's record.
// The built-in pass phrases are settings (kPSWAuthPassphraseSetting,
// kPSWPrivPassphraseSetting): the machine's, else the values the library
// ships in velsnmp.settings beside it; read at every Load and wiped from
// memory when replaced or released.
#include <memory>
#include <string>

#include "api/psw_types.h"
#include "requests/get_data.h"

inline constexpr char kPSWAuthPassphraseSetting[] = "snmp.v3.auth_passphrase";
inline constexpr char kPSWPrivPassphraseSetting[] = "snmp.v3.priv_passphrase";
inline constexpr char kPSWShippedSettingsFile[] = "velsnmp.settings";

class PSWDefaultUsm final : public IPSWPluginUSM {
 public:
  PSWDefaultUsm();
  ~PSWDefaultUsm() override;
  void Load(int32_t version, const PSWUsmParam* record, int reserved) override;
  void Release() override { delete this; }
  int32_t GetVersion() override { return version_; }
  const char* GetSecurityName() override { return user_; }
  int32_t GetSecurityLevel() override { return level_; }
  int32_t GetAuthProtocol() override { return auth_protocol_; }
  int32_t GetPrivProtocol() override { return priv_protocol_; }
  const char* GetAuthPassphrase() override { return auth_pass_; }
  const char* GetPrivPassphrase() override { return priv_pass_; }
  const char* GetContextText() override { return context_; }

 private:
  void Reset();

  int32_t version_ = -1;
  char user_[64] = {};
  int32_t level_ = 2;
  int32_t auth_protocol_ = 1;
  int32_t priv_protocol_ = 1;
  char auth_pass_[64] = {};
  char priv_pass_[64] = {};
  char context_[512] = {};
};

IPSWPluginUSM* PSWCreateDefaultUsm();

// A reader's own copy of the user, taken at binding, so that a later
// discovery or binding on the handle cannot change what it sends. Secrets
// are wiped when the copy goes.
class PSWUserCopy {
 public:
  PSWUserCopy() = default;
  ~PSWUserCopy() { Wipe(); }
  PSWUserCopy(const PSWUserCopy& other) { *this = other; }
  PSWUserCopy& operator=(const PSWUserCopy& other);

  void Take(IPSWPluginUSM* usm);
  int32_t version() const { return version_; }
  PmcUserFields Fields() const;
  // For SNMPv3 with authentication (and privacy): -214 with a warning that
  // names the missing setting when a built-in pass phrase is not set; else 0.
  int CheckSecrets() const;
  // The bound device's SNMPv3 cache that the requests made from this copy
  // share; taking another user keeps it (the cache notices the change).
  void Bind(std::shared_ptr<PmcV3Binding> binding) { binding_ = std::move(binding); }
  // The bound device's kept SNMPv1/v2c socket, shared the same way.
  void BindSocket(std::shared_ptr<PmcBoundSocket> socket) { socket_ = std::move(socket); }

 private:
  void Wipe();

  int32_t version_ = -1;
  std::string user_;
  int32_t level_ = 0;
  int32_t auth_protocol_ = 0;
  int32_t priv_protocol_ = 0;
  std::string auth_pass_;
  std::string priv_pass_;
  std::string context_;
  std::shared_ptr<PmcV3Binding> binding_;
  std::shared_ptr<PmcBoundSocket> socket_;
};
