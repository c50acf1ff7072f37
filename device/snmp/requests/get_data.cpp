#include "requests/get_data.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/pmc_octets.h"
#include "log/log_manager.h"
#include "requests/session_dispatcher.h"
#include "transport/net_services.h"

namespace {

constexpr int kNoSuchName = 2;
constexpr int kNoAccess = 6;

// Largest message by transport: IPv4 and IPv6 1400 bytes, IPX 546.
uint32_t MaxSize(int32_t protocol, uint32_t requested) {
  const uint32_t limit =
      protocol == IPmcNetworkAddress::kIpv4 || protocol == IPmcNetworkAddress::kIpv6 ? 1400u : 546u;
  return requested >= 1 && requested <= limit ? requested : limit;
}

struct DispatcherHold {
  SessionDispatcher* dispatcher = nullptr;
  ~DispatcherHold() {
    if (dispatcher) dispatcher->Destroy();
  }
};

// Whether oid lies under root (root's arcs are its first arcs).
bool LiesUnder(const IPmsOid* oid, const IPmsOid* root) {
  if (!oid || !root || oid->ArcCount() < root->ArcCount()) return false;
  for (uint32_t i = 0; i < root->ArcCount(); ++i)
    if (oid->Arc(i, nullptr) != root->Arc(i, nullptr)) return false;
  return true;
}

// Arc order of two OIDs: negative, 0 or positive.
int CompareArcs(const IPmsOid* a, const IPmsOid* b) {
  const uint32_t n = std::min(a->ArcCount(), b->ArcCount());
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t x = a->Arc(i, nullptr), y = b->Arc(i, nullptr);
    if (x != y) return x < y ? -1 : 1;
  }
  return a->ArcCount() == b->ArcCount() ? 0 : (a->ArcCount() < b->ArcCount() ? -1 : 1);
}

}  // namespace

bool PmcIsDataValue(const IPmsValue* value) {
  if (!value) return false;
  const int tag = value->Tag();
  return tag != kPmsNull && tag != kPmsNoSuchObject && tag != kPmsNoSuchInstance && tag != kPmsEndOfMibView;
}

void PmcCopyField(char* field, size_t size, const char* text) {
  if (!field || size == 0) return;
  size_t n = 0;
  if (text)
    while (n + 1 < size && text[n]) ++n;
  if (n) std::memcpy(field, text, n);
  field[n] = '\0';
}

int PmcValueText(const IPmsValue* value, char* buffer, size_t size) {
  if (!buffer || size == 0) return kPmcBadArgument;
  if (!PmcIsDataValue(value)) return kPmcNoValue;
  PmcOctets text;
  if (int r = value->WriteText(&text)) return r;
  PmcCopyField(buffer, size, text.Text());
  return 0;
}

int PmcValueInteger(const IPmsValue* value, int32_t* out) {
  if (!out) return kPmcBadArgument;
  if (!PmcIsDataValue(value)) return kPmcNoValue;
  int result = 0;
  if (value->Tag() == kPmsInteger) {
    const int32_t n = value->GetSigned(&result);
    if (result == 0) *out = n;
    return result;
  }
  const uint32_t n = value->GetUnsigned(&result);
  if (result == 0) *out = static_cast<int32_t>(n);
  return result;
}

// ---- shared part ----

PmcRequestBase::PmcRequestBase() { PmcCopyField(community_, sizeof community_, "public"); }

PmcRequestBase::~PmcRequestBase() = default;

int PmcRequestBase::set_community(const char* community) {
  if (!community || std::strlen(community) > kPmcCommunityMax) return kPmcBadArgument;
  PmcCopyField(community_, sizeof community_, community);
  return 0;
}

IPmsSnmpTarget* PmcRequestBase::Target() const {
  if (user_target_) return user_target_.get();
  return community_target_.get();
}

int PmcRequestBase::resolve_protocol(const char* address, int32_t* protocol) {
  if (!address || !protocol) return kPmcBadArgument;
  return PmcGetAddressProtocol(address, protocol);
}

int PmcRequestBase::init(const char* address, int32_t protocol, uint16_t port, int32_t version,
                         const PmcUserFields& user, uint32_t timeout, uint32_t retries, uint32_t max_size) {
  // A second init starts afresh: what the first one made goes.
  pdu_.reset();
  community_target_.reset();
  user_target_.reset();
  address_.reset();
  if (!address) return kPmcBadArgument;

  int result = 0;
  address_.reset(PmcCreateNetworkAddress(PmcNetworkLookup(), &result));
  if (!address_) return result;
  if (int r = address_->Set(address, protocol, port)) return r;
  // An address text of another protocol than the one asked for.
  int32_t found = 0;
  if (PmcGetAddressProtocol(address, &found) == 0 && found != protocol) return kPmcBadArgument;
  const uint32_t size = MaxSize(address_->GetProtocol(), max_size);
  version_ = version;

  IPmsSnmpTarget* target = nullptr;
  if (version == 2) {
    user_target_.reset(PmcCreateUsmTarget(&result));
    if (!user_target_) return result;
    target = user_target_.get();
    target->SetTimeout(static_cast<int32_t>(timeout));
    target->SetRetries(static_cast<int32_t>(retries));
    target->SetVersion(2);  // the framework numbers SNMPv3 as 2
    if (int r = target->SetAddress(address_.get())) return r;
    // A name the target refuses (over 32 characters) stays empty, and the
    // agent then refuses the request.
    user_target_->SetUserName(user.user_name ? user.user_name : "");
    user_target_->SetSecurityLevel(user.security_level);
    user_target_->SetAuthProtocol(user.auth_protocol);
    user_target_->SetPrivProtocol(user.priv_protocol);
    user_target_->SetAuthPassPhrase(user.auth_pass_phrase ? user.auth_pass_phrase : "");
    user_target_->SetPrivPassPhrase(user.priv_pass_phrase ? user.priv_pass_phrase : "");
    user_target_->SetContext(user.context ? user.context : "");
    user_target_->SetV3Binding(user.binding);
  } else {
    community_target_.reset(PmcCreateCommunityTarget(&result));
    if (!community_target_) return result;
    target = community_target_.get();
    target->SetTimeout(static_cast<int32_t>(timeout));
    target->SetRetries(static_cast<int32_t>(retries));
    target->SetVersion(0);
    if (int r = community_target_->SetCommunity(community_)) return r;
    community_target_->SetBoundSocket(user.socket);
    if (int r = target->SetAddress(address_.get())) return r;
  }
  target->SetMaxMessageSize(size);
  pdu_.reset(PmcCreatePdu(&result));
  if (!pdu_) return result;
  pdu_->SetRequestId(-1);
  return 0;
}

int PmcRequestBase::AddOid(const char* text, bool append_zero, IPmsValue* value) {
  PmcOwned<IPmsValue> owned(value);
  if (!pdu_) return kPmcNothing;
  if (!text) return kPmcBadArgument;
  int result = 0;
  IPmsOid* oid = PmcCreateOid(text, &result);
  if (!oid) return result;
  if (append_zero) {
    if (int r = oid->AppendArc(0)) {
      oid->Release();
      return r;
    }
  }
  return pdu_->Add(oid, owned.release());
}

// ---- get-data ----

PmcGetData* pmc_create_get_data(int* result) {
  auto* object = new (std::nothrow) PmcGetData();
  PmcSetResult(result, object ? 0 : kPmcNoMemory);
  return object;
}

int PmcGetData::add_oid_string(const char* oid, int flag) { return AddOid(oid, (flag & 0xFF) != 0, nullptr); }

int PmcGetData::add_oid_value(const char* oid, const char* suffix, int32_t value) {
  if (!pdu_) return kPmcNothing;
  if (!oid || !suffix) return kPmcBadArgument;
  int result = 0;
  IPmsValue* number = PmcCreateValueWithNumber(value, kPmsInteger, &result);
  if (!number) return result;
  IPmsOid* name = PmcCreateOid(oid, &result);
  if (!name) {
    number->Release();
    return result;
  }
  if (*suffix) {
    if (int r = name->AppendText(suffix)) {
      name->Release();
      number->Release();
      return r;
    }
  }
  return pdu_->Add(name, number);
}

int PmcGetData::Exchange(int type) {
  if (!pdu_ || !Target()) return kPmcNothing;
  pdu_->SetType(type);
  DispatcherHold hold;
  if (int r = PmcCreateSessionDispatcher(&hold.dispatcher)) return r;
  return hold.dispatcher->send_sync(pdu_.get(), Target());
}

int PmcGetData::get_data(char* buffer, size_t size) {
  if (!buffer || size == 0) return kPmcBadArgument;
  if (int r = Exchange(kPmsPduGet)) return r;
  if (pdu_->GetErrorStatus() != 0) return kPmcNoValue;
  PmcVarBindList* list = pdu_->GetVarBindList();
  const PmcVarBind* first = list ? list->At(0) : nullptr;
  if (!first) return kPmcNoValue;
  if (!PmcIsDataValue(first->GetValue())) return kPmcNoValue;
  PmcOctets text;
  if (int r = first->GetValue()->WriteText(&text)) return r;
  if (text.Length() != 0) PmcCopyField(buffer, size, text.Text());
  return 0;
}

int PmcGetData::get_integer(int32_t* value) {
  if (!value) return kPmcBadArgument;
  if (int r = Exchange(kPmsPduGet)) return r;
  if (pdu_->GetErrorStatus() != 0) return kPmcNoValue;
  PmcVarBindList* list = pdu_->GetVarBindList();
  const PmcVarBind* first = list ? list->At(0) : nullptr;
  if (!first) return kPmcNoValue;
  return PmcValueInteger(first->GetValue(), value);
}

int PmcGetData::get_integers(int32_t* values, int count) {
  if (!values || count < 0) return kPmcBadArgument;
  if (int r = Exchange(kPmsPduGet)) return r;
  if (pdu_->GetErrorStatus() != 0) return kPmcNoValue;
  PmcVarBindList* list = pdu_->GetVarBindList();
  for (int i = 0; i < count; ++i) {
    const PmcVarBind* item = list ? list->At(static_cast<uint32_t>(i)) : nullptr;
    if (!item) return kPmcNoValue;
    if (int r = PmcValueInteger(item->GetValue(), &values[i])) return r;
  }
  return 0;
}

int PmcGetData::set_data(const char*) {
  if (int r = Exchange(kPmsPduSet)) return r;
  const int status = pdu_->GetErrorStatus();
  return status == kNoSuchName || status == kNoAccess ? kPmcNoValue : 0;
}

int PmcGetData::walk(PmcPduList* list, const char* root) {
  if (!list || !root) return kPmcBadArgument;
  if (!pdu_ || !Target()) return kPmcNothing;
  int result = 0;
  PmcOwned<IPmsOid> root_oid(PmcCreateOid(root, &result));
  if (!root_oid) return result;
  PmcOwned<IPmsOid> previous;
  DispatcherHold hold;
  if (int r = PmcCreateSessionDispatcher(&hold.dispatcher)) return r;
  for (size_t rows = 0;; ++rows) {
    if (rows == kPmcWalkRowLimit) {
      PSWLog("snmp", kPmcLogWarn, "walk of %s stopped after %zu rows", root, rows);
      return kPmcWalkCutOff;
    }
    pdu_->SetType(kPmsPduGetNext);
    pdu_->SetErrorStatus(0);
    pdu_->SetErrorIndex(0);
    if (int r = hold.dispatcher->send_sync(pdu_.get(), Target())) return r;
    // An SNMPv1 agent ends its view with noSuchName, echoing the request.
    const int status = pdu_->GetErrorStatus();
    if (status == kNoSuchName) return 0;
    if (status != 0) return kPmcNoValue;
    PmcVarBindList* varbinds = pdu_->GetVarBindList();
    const PmcVarBind* first = varbinds ? varbinds->At(0) : nullptr;
    if (!first || !first->GetOid()) return rows ? 0 : kPmcNoValue;
    const IPmsOid* oid = first->GetOid();
    if (!LiesUnder(oid, root_oid.get())) return 0;
    // An SNMPv2c agent ends with endOfMibView, echoing the request too.
    if (!PmcIsDataValue(first->GetValue()) && first->GetValue() && first->GetValue()->Tag() != kPmsNull) return 0;
    if (previous && CompareArcs(oid, previous.get()) <= 0) {
      PSWLog("snmp", kPmcLogWarn, "walk of %s: the answer %s does not advance", root, oid->Text().c_str());
      return 0;
    }
    PmcPdu* copy = pdu_->Clone(&result);
    if (!copy) return result;
    if (int r = list->PushBack(copy)) {
      copy->Destroy();
      return r;
    }
    previous.reset(oid->CloneOid(&result));
    if (!previous) return result;
    // The next request names what came back, with no values.
    for (uint32_t i = 0; i < varbinds->Count(); ++i) {
      IPmsValue* null = PmcCreateValue(kPmsNull, &result);
      if (!null) return result;
      varbinds->At(i)->SetValue(null);
    }
  }
}

// ---- find-device ----

PmcFindDeviceSnmp* pmc_create_find_device_snmp(int* result) {
  auto* object = new (std::nothrow) PmcFindDeviceSnmp();
  PmcSetResult(result, object ? 0 : kPmcNoMemory);
  return object;
}

int PmcFindDeviceSnmp::add_oid_string(const char* oid) { return AddOid(oid, true, nullptr); }

int PmcFindDeviceSnmp::send_broad_cast(IPmsSnmpPacketList** list) {
  if (!list) return kPmcBadArgument;
  if (!pdu_ || !Target()) return kPmcNothing;
  pdu_->SetType(kPmsPduGet);
  DispatcherHold hold;
  if (int r = PmcCreateSessionDispatcher(&hold.dispatcher)) return r;
  IPmsSnmpPacketList* answers = nullptr;
  if (int r = hold.dispatcher->send_broad_cast_sync(pdu_.get(), Target(), &answers)) return r;
  *list = answers;
  return 0;
}
