#include "message/snmp_target.h"

#include <cstring>
#include <new>

namespace {

constexpr size_t kMaxUserName = 32;

}  // namespace

int IPmsSnmpTarget::SetAddress(const CPmcNetworkAddress* address) {
  if (!address) {
    address_.reset();
    return 0;
  }
  CPmcNetworkAddress* copy = nullptr;
  if (address->Clone(&copy) != 0) return kPmcNoMemory;
  address_.reset(copy);
  return 0;
}

void IPmsSnmpTarget::ClearCommon() {
  version_ = -1;
  timeout_ = -1;
  retries_ = 0;
  max_size_ = 0;
  port_ = 0;
  address_.reset();
}

int IPmsSnmpTarget::CopyCommon(const IPmsSnmpTarget* other) {
  version_ = other->version_;
  timeout_ = other->timeout_;
  retries_ = other->retries_;
  max_size_ = other->max_size_;
  port_ = other->port_;
  return SetAddress(other->address_.get());
}

// ---- community target ----

void PmcCommunityTarget::Clear() {
  ClearCommon();
  community_.reset();
  socket_.reset();
}

IPmsSnmpTarget* PmcCommunityTarget::Clone(int* out) const {
  auto* copy = new (std::nothrow) PmcCommunityTarget();
  if (!copy || copy->CopyFrom(this) != 0) {
    if (copy) copy->Destroy();
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  PmcSetResult(out, 0);
  return copy;
}

int PmcCommunityTarget::CopyFrom(const IPmsSnmpTarget* other) {
  if (!other || other->Kind() != kPmsTargetCommunity) return kPmcBadArgument;
  if (int r = CopyCommon(other)) return r;
  community_ = static_cast<const PmcCommunityTarget*>(other)->community_;
  socket_ = static_cast<const PmcCommunityTarget*>(other)->socket_;
  return 0;
}

bool PmcCommunityTarget::Equals(const IPmsSnmpTarget* other) const {
  if (!other || other->Kind() != kPmsTargetCommunity) return false;
  return static_cast<const PmcCommunityTarget*>(other)->community_ == community_;
}

void* PmcCommunityTarget::InterfaceByNumber(int number) {
  if (number == 1) return static_cast<IPmsSnmpTarget*>(this);
  if (number == 2 || number == 3) return this;
  return nullptr;
}

int PmcCommunityTarget::SetCommunity(const char* community) {
  community_.reset();
  if (!community) return 0;
  try {
    community_.emplace(community);
  } catch (const std::bad_alloc&) {
    return kPmcNoMemory;
  }
  return 0;
}

// ---- user target ----

void PmcUsmTarget::Clear() {
  ClearCommon();
  user_.clear();
  security_level_ = auth_protocol_ = priv_protocol_ = 0;
  auth_pass_.clear();
  priv_pass_.clear();
  context_.clear();
  engine_id_.Assign(nullptr, 0);
  binding_.reset();
}

IPmsSnmpTarget* PmcUsmTarget::Clone(int* out) const {
  auto* copy = new (std::nothrow) PmcUsmTarget();
  if (!copy || copy->CopyFrom(this) != 0) {
    if (copy) copy->Destroy();
    PmcSetResult(out, kPmcNoMemory);
    return nullptr;
  }
  PmcSetResult(out, 0);
  return copy;
}

int PmcUsmTarget::CopyFrom(const IPmsSnmpTarget* other) {
  if (!other || other->Kind() != kPmsTargetUsm) return kPmcBadArgument;
  const auto* o = static_cast<const PmcUsmTarget*>(other);
  if (int r = CopyCommon(other)) return r;
  user_ = o->user_;
  security_level_ = o->security_level_;
  auth_protocol_ = o->auth_protocol_;
  priv_protocol_ = o->priv_protocol_;
  auth_pass_ = o->auth_pass_;
  priv_pass_ = o->priv_pass_;
  context_ = o->context_;
  binding_ = o->binding_;
  return engine_id_.Assign(o->engine_id_.Data(), o->engine_id_.Length());
}

bool PmcUsmTarget::Equals(const IPmsSnmpTarget* other) const {
  if (!other || other->Kind() != kPmsTargetUsm) return false;
  const auto* o = static_cast<const PmcUsmTarget*>(other);
  return user_ == o->user_ && security_level_ == o->security_level_ && auth_protocol_ == o->auth_protocol_ &&
         priv_protocol_ == o->priv_protocol_ && auth_pass_ == o->auth_pass_ && priv_pass_ == o->priv_pass_ &&
         context_ == o->context_;
}

void* PmcUsmTarget::InterfaceByNumber(int number) {
  if (number == 1) return static_cast<IPmsSnmpTarget*>(this);
  if (number == 4 || number == 5) return this;
  return nullptr;
}

int PmcUsmTarget::SetUserName(const char* name) {
  if (!name) {
    user_.clear();
    return 0;
  }
  if (std::strlen(name) > kMaxUserName) return kPmcBadArgument;
  user_ = name;
  return 0;
}

int PmcUsmTarget::SetAuthPassPhrase(const char* text) {
  auth_pass_ = text ? text : "";
  return 0;
}

int PmcUsmTarget::SetPrivPassPhrase(const char* text) {
  priv_pass_ = text ? text : "";
  return 0;
}

int PmcUsmTarget::SetContext(const char* text) {
  context_ = text ? text : "";
  return 0;
}

int PmcUsmTarget::SetEngineId(const void* bytes, uint64_t length) {
  return engine_id_.Assign(bytes, bytes ? length : 0);
}

PmcCommunityTarget* PmcCreateCommunityTarget(int* out) {
  auto* target = new (std::nothrow) PmcCommunityTarget();
  PmcSetResult(out, target ? 0 : kPmcNoMemory);
  return target;
}

PmcUsmTarget* PmcCreateUsmTarget(int* out) {
  auto* target = new (std::nothrow) PmcUsmTarget();
  PmcSetResult(out, target ? 0 : kPmcNoMemory);
  return target;
}

PmcCommunityTarget* PmcCreateCommunityTargetVariant(int variant, int* out) {
  if (variant != 0) {
    PmcSetResult(out, kPmcBadArgument);
    return nullptr;
  }
  return PmcCreateCommunityTarget(out);
}
