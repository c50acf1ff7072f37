#pragma once
// Where and how a request goes: the peer, SNMP version, time-out, retries,
// largest message and credentials. Community targets serve SNMPv1/v2c,
// user targets SNMPv3.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "message/network_address.h"

class IPmsSnmpTarget;
class PmcCommunityTarget;
class PmcV3Binding;
class PmcBoundSocket;

// The message coder a target's accept leads to: one operation per kind.
class IPmsMessageCoder {
 public:
  virtual int CommunityTarget(PmcCommunityTarget* target) = 0;
  virtual int OtherTarget(IPmsSnmpTarget* target) = 0;

 protected:
  ~IPmsMessageCoder() = default;
};

inline constexpr int kPmsTargetCommunity = 0;
inline constexpr int kPmsTargetUsm = 1;

class IPmsSnmpTarget {
 public:
  virtual int Accept(IPmsMessageCoder* coder) = 0;
  virtual void Destroy() = 0;
  virtual void Clear() = 0;
  virtual IPmsSnmpTarget* Clone(int* out) const = 0;
  virtual int CopyFrom(const IPmsSnmpTarget* other) = 0;
  virtual bool Equals(const IPmsSnmpTarget* other) const = 0;
  virtual int Kind() const = 0;
  virtual void* InterfaceByNumber(int number) = 0;
  int SetVersion(int32_t version) {
    version_ = version;
    return 0;
  }
  int SetTimeout(int32_t timeout) {
    timeout_ = timeout;
    return 0;
  }
  int SetRetries(int32_t retries) {
    retries_ = retries;
    return 0;
  }
  int SetMaxMessageSize(int64_t size) {
    max_size_ = size;
    return 0;
  }
  int SetPort(uint16_t port) {
    port_ = port;
    return 0;
  }
  int32_t GetVersion() const { return version_; }
  int32_t GetTimeout() const { return timeout_; }
  int32_t GetRetries() const { return retries_; }
  int64_t GetMaxMessageSize() const { return max_size_; }
  uint16_t GetPort() const { return port_; }
  // Stores a copy; the caller keeps its own address.
  int SetAddress(const CPmcNetworkAddress* address);
  CPmcNetworkAddress* GetAddress() const { return address_.get(); }

  // Typed forms of InterfaceByNumber.
  PmcCommunityTarget* AsCommunity() { return static_cast<PmcCommunityTarget*>(InterfaceByNumber(2)); }
  class PmcUsmTarget* AsUsm() { return static_cast<class PmcUsmTarget*>(InterfaceByNumber(4)); }

 protected:
  IPmsSnmpTarget() = default;
  virtual ~IPmsSnmpTarget() = default;
  void ClearCommon();
  int CopyCommon(const IPmsSnmpTarget* other);

 private:
  int32_t version_ = -1;
  int32_t timeout_ = -1;
  int32_t retries_ = 0;
  int64_t max_size_ = 0;
  uint16_t port_ = 0;
  PmcOwned<CPmcNetworkAddress> address_;
};

class PmcCommunityTarget final : public IPmsSnmpTarget {
 public:
  int Accept(IPmsMessageCoder* coder) override { return coder ? coder->CommunityTarget(this) : kPmcBadArgument; }
  void Destroy() override { delete this; }
  void Clear() override;
  IPmsSnmpTarget* Clone(int* out) const override;
  int CopyFrom(const IPmsSnmpTarget* other) override;
  bool Equals(const IPmsSnmpTarget* other) const override;
  int Kind() const override { return kPmsTargetCommunity; }
  void* InterfaceByNumber(int number) override;

  int SetCommunity(const char* community);
  // The community text, or null when there is none.
  const char* GetCommunity() const { return community_ ? community_->c_str() : nullptr; }
  // The bound device's kept socket that requests to it share (none: every
  // exchange opens its own). Copies share it too.
  void SetBoundSocket(std::shared_ptr<PmcBoundSocket> socket) { socket_ = std::move(socket); }
  PmcBoundSocket* GetBoundSocket() const { return socket_.get(); }

 private:
  std::optional<std::string> community_;
  std::shared_ptr<PmcBoundSocket> socket_;
};

class PmcUsmTarget final : public IPmsSnmpTarget {
 public:
  int Accept(IPmsMessageCoder* coder) override { return coder ? coder->OtherTarget(this) : kPmcBadArgument; }
  void Destroy() override { delete this; }
  void Clear() override;
  IPmsSnmpTarget* Clone(int* out) const override;
  int CopyFrom(const IPmsSnmpTarget* other) override;
  bool Equals(const IPmsSnmpTarget* other) const override;
  int Kind() const override { return kPmsTargetUsm; }
  void* InterfaceByNumber(int number) override;

  const char* GetUserName() const { return user_.c_str(); }
  int GetSecurityLevel() const { return security_level_; }
  int GetAuthProtocol() const { return auth_protocol_; }
  int GetPrivProtocol() const { return priv_protocol_; }
  const char* GetAuthPassPhrase() const { return auth_pass_.c_str(); }
  const char* GetPrivPassPhrase() const { return priv_pass_.c_str(); }
  const char* GetContext() const { return context_.c_str(); }
  const PmcOctets* GetEngineId() const { return &engine_id_; }
  int SetUserName(const char* name);
  int SetSecurityLevel(int level) {
    security_level_ = level;
    return 0;
  }
  int SetAuthProtocol(int protocol) {
    auth_protocol_ = protocol;
    return 0;
  }
  int SetPrivProtocol(int protocol) {
    priv_protocol_ = protocol;
    return 0;
  }
  int SetAuthPassPhrase(const char* text);
  int SetPrivPassPhrase(const char* text);
  int SetContext(const char* text);
  int SetEngineId(const void* bytes, uint64_t length);
  // The bound device's cached SNMPv3 session and keys that requests to it
  // share (none: every exchange sets up its own). Copies share it too.
  void SetV3Binding(std::shared_ptr<PmcV3Binding> binding) { binding_ = std::move(binding); }
  PmcV3Binding* GetV3Binding() const { return binding_.get(); }

 private:
  std::string user_;
  int security_level_ = 0;
  int auth_protocol_ = 0;
  int priv_protocol_ = 0;
  std::string auth_pass_;
  std::string priv_pass_;
  std::string context_;
  PmcOctets engine_id_;
  std::shared_ptr<PmcV3Binding> binding_;
};

PmcCommunityTarget* PmcCreateCommunityTarget(int* out);
PmcUsmTarget* PmcCreateUsmTarget(int* out);
// The community kind by variant: only the default variant 0 exists.
PmcCommunityTarget* PmcCreateCommunityTargetVariant(int variant, int* out);
