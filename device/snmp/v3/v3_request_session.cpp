#include "v3/v3_request_session.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/keytools.h>
#include <net-snmp/library/lcd_time.h>
#include <net-snmp/library/snmpusm.h>
#include <string.h>
#include <sys/select.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/pmc_octets.h"
#include "log/log_manager.h"
#include "transport/net_services.h"
#include "v3/datagram_transport.h"
#include "v3/oid_arcs.h"
#include "v3/password_key.h"
#include "v3/usm_user.h"
#include "v3/v3_binding.h"
#include "v3/snmp_library.h"

namespace {

PmcLogger* Log() { return PmcModuleLogger("snmp"); }

constexpr size_t kOidBuffer = 128;
constexpr size_t kProtocolArcs = 10;

// Logs the library's last error of a session (open or not yet open).
void ReportError(void* opened, netsnmp_session* unopened, const char* call) {
  int system_error = 0;
  int library_error = 0;
  char* text = nullptr;
  if (opened)
    snmp_sess_error(opened, &system_error, &library_error, &text);
  else if (unopened)
    snmp_error(unopened, &system_error, &library_error, &text);
  if (text && *text)
    Log()->Output(kPmcLogError, "%s(): ErrNo = %d, SnmpErrNo = %d, %s", call, system_error, library_error, text);
  else
    Log()->Output(kPmcLogError, "%s(): unknown", call);
  std::free(text);
}

int LibraryErrorOf(void* opened) {
  netsnmp_session* session = opened ? snmp_sess_session(opened) : nullptr;
  return session ? session->s_snmp_errno : SNMPERR_GENERR;
}

struct Security {
  int level = 0;
  oid* auth = nullptr;
  oid* priv = nullptr;
};

int MapSecurity(const PmcUsmTarget* user, Security* out) {
  switch (user->GetSecurityLevel()) {
    case 0: out->level = SNMP_SEC_LEVEL_NOAUTH; return 0;
    case 1: out->level = SNMP_SEC_LEVEL_AUTHNOPRIV; break;
    case 2: out->level = SNMP_SEC_LEVEL_AUTHPRIV; break;
    default: return kPmcBadArgument;
  }
  switch (user->GetAuthProtocol()) {
    case 1: out->auth = usmHMACMD5AuthProtocol; break;
    case 2: out->auth = usmHMACSHA1AuthProtocol; break;
    default: return kPmcBadArgument;
  }
  if (out->level != SNMP_SEC_LEVEL_AUTHPRIV) return 0;
  switch (user->GetPrivProtocol()) {
    case 1: out->priv = usmDESPrivProtocol; break;
    case 2: out->priv = usmAESPrivProtocol; break;
    default: return kPmcBadArgument;
  }
  return 0;
}

int CommandOfKind(int kind) {
  switch (kind) {
    case kPmsPduGet: return SNMP_MSG_GET;
    case kPmsPduGetNext: return SNMP_MSG_GETNEXT;
    case kPmsPduSet: return SNMP_MSG_SET;
    case kPmsPduTrap: return SNMP_MSG_TRAP2;
    default: return -1;
  }
}

int KindOfCommand(int command) {
  switch (command) {
    case SNMP_MSG_GET: return kPmsPduGet;
    case SNMP_MSG_GETNEXT: return kPmsPduGetNext;
    case SNMP_MSG_RESPONSE: return kPmsPduResponse;
    case SNMP_MSG_SET: return kPmsPduSet;
    case SNMP_MSG_TRAP2: return kPmsPduTrap;
    case SNMP_MSG_GETBULK: return kPmsPduGetBulk;
    case SNMP_MSG_INFORM: return kPmsPduInform;
    case SNMP_MSG_REPORT: return kPmsPduReport;
    default: return -1;
  }
}

// The value tag of an answer's varbind type; -1 for a type we do not know.
int TagOfType(int type) {
  switch (type) {
    case ASN_INTEGER: return kPmsInteger;
    case ASN_OCTET_STR: case 0xC4: return kPmsOctetString;
    case ASN_NULL: return kPmsNull;
    case ASN_OBJECT_ID: return kPmsOid;
    case ASN_IPADDRESS: return kPmsIpAddress;
    case ASN_COUNTER: return kPmsCounter32;
    case ASN_GAUGE: case ASN_UINTEGER: return kPmsGauge32;
    case ASN_TIMETICKS: return kPmsTimeTicks;
    case ASN_OPAQUE: return kPmsOpaque;
    case ASN_COUNTER64: return kPmsCounter64;
    case SNMP_NOSUCHOBJECT: return kPmsNoSuchObject;
    case SNMP_NOSUCHINSTANCE: return kPmsNoSuchInstance;
    case SNMP_ENDOFMIBVIEW: return kPmsEndOfMibView;
    default: return -1;
  }
}

char LetterOfTag(int tag) {
  switch (tag) {
    case kPmsOid: return 'o';
    case kPmsOctetString: return 's';
    case kPmsInteger: return 'i';
    case kPmsCounter32: return 'c';
    case kPmsGauge32: return 'u';
    case kPmsTimeTicks: return 't';
    case kPmsCounter64: return 'C';
    case kPmsIpAddress: return 'a';
    default: return 0;
  }
}

std::string TextOfArcs(const oid* arcs, size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    if (i) text += '.';
    text += std::to_string(static_cast<unsigned long>(arcs[i]));
  }
  return text;
}

// The library's state of one exchange. It starts with the layout of the
// library's own synchronous state, which the library writes into when it
// ends a wait itself.
struct Exchange {
  synch_state base{};
  PmcTransportData* transport = nullptr;
  PmcTargetCollector* collector = nullptr;
};

// The library error of a callback event that ends an exchange in failure.
int FailureOf(int operation, const netsnmp_session* session) {
  switch (operation) {
    case NETSNMP_CALLBACK_OP_SEND_FAILED: return SNMPERR_BAD_SENDTO;
    // The security module has already said what failed.
    case NETSNMP_CALLBACK_OP_SEC_ERROR: return session->s_snmp_errno ? session->s_snmp_errno : SNMPERR_USM_GENERICERROR;
    default: return SNMPERR_ABORT;
  }
}

// The answer handler of an ordinary exchange.
int SyncCallback(int operation, netsnmp_session* session, int request_id, netsnmp_pdu* pdu, void* magic) {
  auto* state = static_cast<Exchange*>(magic);
  if (pdu && request_id != state->base.reqid && pdu->command != SNMP_MSG_REPORT) return 0;
  if (operation == NETSNMP_CALLBACK_OP_RESEND || operation == NETSNMP_CALLBACK_OP_CONNECT) return 0;
  state->base.waiting = 0;
  if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu) {
    if (pdu->command == SNMP_MSG_REPORT) {
      const int type = snmpv3_get_report_type(pdu);
      if (type == SNMPERR_NOT_IN_TIME_WINDOW) {
        // The library takes the agent's boots and time from the report and
        // sends the request again.
        state->base.waiting = 1;
        return 1;
      }
      state->base.status = STAT_ERROR;
      session->s_snmp_errno = type;
    } else {
      state->base.pdu = snmp_clone_pdu(pdu);
      state->base.status = state->base.pdu ? STAT_SUCCESS : STAT_ERROR;
      if (!state->base.pdu) session->s_snmp_errno = SNMPERR_MALLOC;
    }
  } else if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) {
    state->base.status = STAT_TIMEOUT;
    session->s_snmp_errno = SNMPERR_TIMEOUT;
  } else {
    state->base.status = STAT_ERROR;
    session->s_snmp_errno = FailureOf(operation, session);
  }
  return 1;
}

// The answer handler of an engine-ID broadcast: every new sender is
// collected, and only the time-out ends the wait.
int BroadcastCallback(int operation, netsnmp_session* session, int request_id, netsnmp_pdu* pdu, void* magic) {
  PmcTraceScope trace("broadcast_callback", Log());
  auto* state = static_cast<Exchange*>(magic);
  Log()->Output(kPmcLogDebug, "broadcast_callback(): operation %d, request %d, command 0x%x", operation, request_id,
                pdu ? static_cast<unsigned>(pdu->command) : 0u);
  if (pdu && request_id != state->base.reqid && pdu->command != SNMP_MSG_REPORT) return 0;
  // The library hands an engine-ID report over as a security error first
  // and then as a received message: both are an answering device.
  if ((operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE || operation == NETSNMP_CALLBACK_OP_SEC_ERROR) && pdu) {
    std::string text;
    uint16_t port = 0;
    if (!PmcSenderOf(pdu, &text, &port) || text.size() > 255 || state->collector->Holds(text.c_str())) return 0;
    int result = 0;
    PmcOwned<CPmcNetworkAddress> address(
        PmcCreateNetworkAddressFromText(PmcNetworkLookup(), text.c_str(), port, &result));
    PmcOwned<PmcUsmTarget> device(address ? PmcCreateUsmTarget(&result) : nullptr);
    if (device && device->SetAddress(address.get()) == 0 &&
        device->SetEngineId(pdu->securityEngineID, pdu->securityEngineIDLen) == 0 &&
        state->collector->Append(device.get()) == 0)
      device.release();
    return 0;
  }
  if (operation == NETSNMP_CALLBACK_OP_RESEND || operation == NETSNMP_CALLBACK_OP_CONNECT) return 0;
  state->base.waiting = 0;
  if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) {
    state->base.status = state->collector->Empty() ? STAT_TIMEOUT : STAT_SUCCESS;
    if (state->collector->Empty()) session->s_snmp_errno = SNMPERR_TIMEOUT;
  } else {
    state->base.status = STAT_ERROR;
    session->s_snmp_errno = FailureOf(operation, session);
  }
  return 1;
}

// Sends the PDU (the library owns it from here) and waits as the library's
// synchronous exchange does, with the given answer handler. In a broadcast
// an ICMP port-unreachable is passed over; in an ordinary exchange it ends
// the wait as a failed receive.
int RunExchange(void* session, netsnmp_pdu* pdu, netsnmp_callback callback, Exchange* state, bool broadcast) {
  state->base.waiting = 1;
  state->base.status = STAT_SUCCESS;
  state->base.reqid = pdu->reqid;
  if (snmp_sess_async_send(session, pdu, callback, state) == 0) {
    snmp_free_pdu(pdu);
    return STAT_ERROR;
  }
  netsnmp_session* open = snmp_sess_session(session);
  while (state->base.waiting) {
    int fds = 0;
    int block = 1;
    fd_set ready;
    FD_ZERO(&ready);
    timeval wait{};
    snmp_sess_select_info(session, &fds, &ready, &wait, &block);
    const int n = select(fds, &ready, nullptr, nullptr, block ? nullptr : &wait);
    if (n > 0) {
      state->transport->port_unreachable = false;
      snmp_sess_read(session, &ready);
      if (state->transport->port_unreachable) {
        if (broadcast) {
          Log()->Output(kPmcLogInfo, "ICMP Port Unreachable was neglected.");
        } else {
          state->base.status = STAT_ERROR;
          state->base.waiting = 0;
          open->s_snmp_errno = SNMPERR_BAD_RECVFROM;
        }
      }
    } else if (n == 0) {
      snmp_sess_timeout(session);
    } else if (errno != EINTR) {
      state->base.status = STAT_ERROR;
      state->base.waiting = 0;
      open->s_snmp_errno = SNMPERR_GENERR;
    }
  }
  return state->base.status;
}

}  // namespace

// Keys derived from pass phrases (RFC 3414 password to key), kept by a
// binding so that its sessions derive them once; wiped when they go. Outside
// the unnamed namespace: the binding's state, a member of an exported
// class, holds them.
struct PmcV3DerivedKeys {
  u_char auth[USM_AUTH_KU_LEN];
  size_t auth_length;
  u_char priv[USM_PRIV_KU_LEN];
  size_t priv_length;
  bool auth_done;
  bool priv_done;

  PmcV3DerivedKeys() { Wipe(); }
  ~PmcV3DerivedKeys() { Wipe(); }
  PmcV3DerivedKeys(const PmcV3DerivedKeys&) = delete;
  PmcV3DerivedKeys& operator=(const PmcV3DerivedKeys&) = delete;
  void Wipe() { explicit_bzero(this, sizeof *this); }
  bool Held() const { return auth_done || priv_done; }
};

namespace {

// Closes a library session. Nothing of it stays in the library: the user
// the library made for it (its localised keys) and the engine's time go
// with it, so that the next session starts from its target alone.
void CloseLibrarySession(void* session) {
  netsnmp_session* open = snmp_sess_session(session);
  std::vector<u_char> engine;
  std::string name;
  if (open) {
    if (open->securityEngineID) engine.assign(open->securityEngineID, open->securityEngineID + open->securityEngineIDLen);
    if (open->securityName) name.assign(open->securityName, open->securityNameLen);
  }
  snmp_sess_close(session);
  if (!engine.empty()) {
    PmcV3UnlistUsers(engine.data(), engine.size(), name.c_str());
    free_enginetime(engine.data(), engine.size());
  }
}

// One exchange's library session and request PDU. The session is the
// builder's own, or a binding's that the builder only borrows.
class RequestBuilder {
 public:
  explicit RequestBuilder(bool probe) : probe_(probe) {}
  static RequestBuilder Borrowing(void* session) {
    RequestBuilder builder(false);
    builder.session_ = session;
    builder.owns_ = false;
    return builder;
  }
  RequestBuilder(RequestBuilder&& other) noexcept
      : session_(std::exchange(other.session_, nullptr)),
        pdu_(std::exchange(other.pdu_, nullptr)),
        oid_length_(other.oid_length_),
        probe_(other.probe_),
        owns_(other.owns_) {}
  RequestBuilder& operator=(RequestBuilder&&) = delete;
  ~RequestBuilder();

  // Opens the session; with keys, derives only the keys not held there yet
  // (counting each derivation in derived) and takes the others from it.
  int OpenSession(IPmsSnmpTarget* target, PmcV3DerivedKeys* keys = nullptr, int* derived = nullptr);
  int BuildPdu(IPmsPdu* pdu);
  void* session() const { return session_; }
  // Hands the session over to the caller, who closes it.
  void* ReleaseSession() { return std::exchange(session_, nullptr); }
  // Hands the request PDU over (to the library's send).
  netsnmp_pdu* TakePdu() {
    netsnmp_pdu* pdu = pdu_;
    pdu_ = nullptr;
    return pdu;
  }
  PmcTransportData* transport() const {
    return session_ ? PmcTransportDataOf(snmp_sess_transport(session_)) : nullptr;
  }

 private:
  void* session_ = nullptr;
  netsnmp_pdu* pdu_ = nullptr;
  oid oids_[kOidBuffer] = {};
  size_t oid_length_ = 0;
  bool probe_;
  bool owns_ = true;
};

RequestBuilder::~RequestBuilder() {
  if (pdu_) snmp_free_pdu(pdu_);
  if (session_ && owns_) CloseLibrarySession(session_);
}

// A key made before it is needed: on a thread of its own while the caller
// makes another, or beside another in one pass.
struct EarlyKey {
  u_char key[USM_PRIV_KU_LEN];
  size_t length = sizeof key;
  std::future<int> status;
  bool made = false;
  EarlyKey() = default;
  EarlyKey(const EarlyKey&) = delete;
  EarlyKey& operator=(const EarlyKey&) = delete;
  ~EarlyKey() {
    if (status.valid()) status.wait();
    explicit_bzero(key, sizeof key);
  }
  // Without a thread to run it, the key is made later where it is needed.
  void Start(oid* hash, const char* pass) {
    try {
      status = std::async(std::launch::async, [this, hash, pass] {
        return PmcV3GenerateKu(hash, kProtocolArcs, reinterpret_cast<const u_char*>(pass), std::strlen(pass), key,
                               &length);
      });
    } catch (const std::system_error&) {
      status = {};
    }
  }
  bool Pending() const { return made || status.valid(); }
  int Take() { return made ? SNMPERR_SUCCESS : status.get(); }
};

// Both keys at once where the hash allows (two MD5 chains side by side
// cost about one), else the privacy key on a thread of its own.
void StartKeys(oid* hash, const char* auth_pass, const char* priv_pass, EarlyKey* auth, EarlyKey* priv) {
  auth->made = PmcV3GenerateKuPair(hash, kProtocolArcs, reinterpret_cast<const u_char*>(auth_pass),
                                   std::strlen(auth_pass), auth->key, &auth->length,
                                   reinterpret_cast<const u_char*>(priv_pass), std::strlen(priv_pass), priv->key,
                                   &priv->length);
  priv->made = auth->made;
  if (!priv->made) priv->Start(hash, priv_pass);
}

// Both keys of a session whose engine ID the library probes first, made
// right after the probe is sent, while its answer travels: a user's keys
// from its pass phrases do not depend on the engine; only their
// localisation, after the probe, does. They reach the library's session
// before it reads the probe's answer (and with it localises them), and the
// binding's keys as soon as they are made.
class DeferredKeys final : public PmcAfterFirstSend {
 public:
  DeferredKeys(std::unique_ptr<PmcV3KeyPair> pair, PmcV3DerivedKeys* held, int* derived)
      : pair_(std::move(pair)), held_(held), derived_(derived) {}
  ~DeferredKeys() override {
    explicit_bzero(auth_, sizeof auth_);
    explicit_bzero(priv_, sizeof priv_);
  }
  void Run() noexcept override {
    pair_->Make(auth_, priv_);
    pair_.reset();
    made_ = true;
    if (derived_) *derived_ += 2;
    if (held_) {
      std::memcpy(held_->auth, auth_, sizeof auth_);
      std::memcpy(held_->priv, priv_, sizeof priv_);
      held_->auth_length = held_->priv_length = kPmcMd5Length;
      held_->auth_done = held_->priv_done = true;
    }
  }
  // The library's pre-parse hook of the session: the keys go into it once,
  // before the first answer is read.
  static int Fill(netsnmp_session* session, netsnmp_transport* transport, void*, int) {
    PmcTransportData* data = PmcTransportDataOf(transport);
    auto* keys = data ? static_cast<DeferredKeys*>(data->after_first_send) : nullptr;
    if (keys && keys->made_ && !keys->filled_) {
      std::memcpy(session->securityAuthKey, keys->auth_, sizeof keys->auth_);
      std::memcpy(session->securityPrivKey, keys->priv_, sizeof keys->priv_);
      session->securityAuthKeyLen = session->securityPrivKeyLen = kPmcMd5Length;
      keys->filled_ = true;
    }
    return 1;
  }

 private:
  std::unique_ptr<PmcV3KeyPair> pair_;
  PmcV3DerivedKeys* held_;
  int* derived_;
  u_char auth_[kPmcMd5Length] = {};
  u_char priv_[kPmcMd5Length] = {};
  bool made_ = false;
  bool filled_ = false;
};

// A key derived from a pass phrase into field (length in, key length out),
// taken from the binding's keys when they hold it already, or from early
// when it was started there.
bool DeriveKey(oid* hash, const char* pass, u_char* field, size_t* length, u_char* held, size_t* held_length,
               bool* held_done, int* derived, EarlyKey* early = nullptr) {
  if (held && *held_done) {
    std::memcpy(field, held, *held_length);
    *length = *held_length;
    return true;
  }
  if (early && early->Pending()) {
    if (early->Take() != SNMPERR_SUCCESS || early->length > *length) return false;
    std::memcpy(field, early->key, early->length);
    *length = early->length;
  } else if (PmcV3GenerateKu(hash, kProtocolArcs, reinterpret_cast<const u_char*>(pass), std::strlen(pass), field,
                             length) != SNMPERR_SUCCESS) {
    return false;
  }
  if (derived) ++*derived;
  if (held) {
    std::memcpy(held, field, *length);
    *held_length = *length;
    *held_done = true;
  }
  return true;
}

int RequestBuilder::OpenSession(IPmsSnmpTarget* target, PmcV3DerivedKeys* keys, int* derived) {
  PmcUsmTarget* user = target->AsUsm();
  if (!user || target->GetVersion() != 2) return kPmcBadArgument;
  // A negative retry count makes no try at all (the library would take -1
  // for its default of five).
  if (target->GetRetries() < 0) return kPmcTimeout;
  netsnmp_session session;
  snmp_sess_init(&session);
  // The library keeps its own copy of the keys; ours go on every way out.
  struct WipeKeys {
    netsnmp_session* s;
    ~WipeKeys() {
      explicit_bzero(s->securityAuthKey, sizeof s->securityAuthKey);
      explicit_bzero(s->securityPrivKey, sizeof s->securityPrivKey);
    }
  } wipe{&session};
  session.version = SNMP_VERSION_3;
  session.retries = target->GetRetries();
  session.timeout = static_cast<long>(int64_t{target->GetTimeout()} * 1000);

  std::string name(user->GetUserName());
  name.resize(std::min<size_t>(name.size(), 32));
  session.securityName = name.data();
  session.securityNameLen = name.size();

  Security security;
  if (int r = MapSecurity(user, &security)) return r;
  session.securityLevel = security.level;
  // Two pass phrases to hash (a megabyte each): made side by side beside
  // the engine-ID probe when the library is to probe, else before either
  // is needed.
  EarlyKey early_auth;
  EarlyKey early_priv;
  std::unique_ptr<DeferredKeys> deferred;
  {
    const char* auth_pass = user->GetAuthPassPhrase();
    const char* priv_pass = user->GetPrivPassPhrase();
    if (security.auth && security.priv && auth_pass && *auth_pass && priv_pass && *priv_pass &&
        !(keys && (keys->auth_done || keys->priv_done)) &&
        PmcV3HashesItself(security.auth, kProtocolArcs, std::strlen(auth_pass), USM_AUTH_KU_LEN) &&
        PmcV3HashesItself(security.auth, kProtocolArcs, std::strlen(priv_pass), USM_PRIV_KU_LEN)) {
      if (!probe_ && user->GetEngineId()->Length() == 0) {
        if (std::unique_ptr<PmcV3KeyPair> pair = PmcV3KeyPair::Prepare(
                security.auth, kProtocolArcs, reinterpret_cast<const u_char*>(auth_pass), std::strlen(auth_pass),
                reinterpret_cast<const u_char*>(priv_pass), std::strlen(priv_pass)))
          deferred = std::make_unique<DeferredKeys>(std::move(pair), keys, derived);
      }
      if (!deferred) StartKeys(security.auth, auth_pass, priv_pass, &early_auth, &early_priv);
    }
  }
  if (deferred) {
    // Filled in before the library reads them.
    session.securityAuthProto = security.auth;
    session.securityAuthProtoLen = kProtocolArcs;
    session.securityAuthKeyLen = kPmcMd5Length;
    session.securityPrivProto = security.priv;
    session.securityPrivProtoLen = kProtocolArcs;
    session.securityPrivKeyLen = kPmcMd5Length;
  }
  if (security.auth && !deferred) {
    session.securityAuthProto = security.auth;
    session.securityAuthProtoLen = kProtocolArcs;
    const char* pass = user->GetAuthPassPhrase();
    session.securityAuthKeyLen = 0;
    if (pass && *pass) {
      session.securityAuthKeyLen = USM_AUTH_KU_LEN;
      if (!DeriveKey(security.auth, pass, session.securityAuthKey, &session.securityAuthKeyLen,
                     keys ? keys->auth : nullptr, keys ? &keys->auth_length : nullptr,
                     keys ? &keys->auth_done : nullptr, derived, &early_auth)) {
        ReportError(nullptr, &session, "generate_Ku");
        return PmcMapSnmpError(SNMPERR_GENERR);
      }
    }
  }
  if (security.priv && !deferred) {
    session.securityPrivProto = security.priv;
    session.securityPrivProtoLen = kProtocolArcs;
    const char* pass = user->GetPrivPassPhrase();
    session.securityPrivKeyLen = 0;
    if (pass && *pass) {
      session.securityPrivKeyLen = USM_PRIV_KU_LEN;
      // The privacy key comes from the authentication protocol's hash.
      if (!DeriveKey(security.auth, pass, session.securityPrivKey, &session.securityPrivKeyLen,
                     keys ? keys->priv : nullptr, keys ? &keys->priv_length : nullptr,
                     keys ? &keys->priv_done : nullptr, derived, &early_priv)) {
        ReportError(nullptr, &session, "generate_Ku");
        return PmcMapSnmpError(SNMPERR_GENERR);
      }
    }
  }
  std::string context(user->GetContext());
  if (!context.empty()) {
    session.contextName = context.data();
    session.contextNameLen = context.size();
  }
  std::string peer;
  if (int r = PmcV3PeerName(target, &peer)) return r;
  session.peername = peer.data();
  const PmcOctets* engine = user->GetEngineId();
  std::vector<u_char> engine_id(engine->Data(), engine->Data() + engine->Length());
  if (!engine_id.empty()) {
    session.securityEngineID = engine_id.data();
    session.securityEngineIDLen = engine_id.size();
  }
  if (probe_) session.flags |= SNMP_FLAGS_DONT_PROBE;

  // The peer's port when the address has none is the target's.
  CPmcNetworkAddress* to = nullptr;
  if (int r = target->GetAddress()->Clone(&to)) return r;
  PmcOwned<CPmcNetworkAddress> peer_address(to);
  if (peer_address->GetPort() == 0) peer_address->SetPort(target->GetPort());
  netsnmp_transport* transport = nullptr;
  if (int r = PmcCreateDatagramTransport(peer_address.get(), &transport)) return r;
  int (*fill)(netsnmp_session*, netsnmp_transport*, void*, int) = nullptr;
  if (deferred) {
    PmcTransportDataOf(transport)->after_first_send = deferred.release();
    fill = DeferredKeys::Fill;
  }
  // A user of this name still listed would lend the session its keys
  // (usm_user.h); nothing else is inside the library now.
  PmcV3UnlistUsers(name.c_str());
  // The library takes the transport over, also when it fails.
  session_ = snmp_sess_add(&session, transport, fill, nullptr);
  if (!session_) {
    ReportError(nullptr, &session, "snmp_open");
    const int mapped = PmcMapSnmpError(session.s_snmp_errno);
    return mapped == kPmcLibraryError ? kPmcBadArgument : mapped;
  }
  return 0;
}

int RequestBuilder::BuildPdu(IPmsPdu* pdu) {
  if (probe_) {
    // An engine-ID probe: a GET without varbinds, without security, with an
    // empty user and engine ID.
    pdu_ = snmp_pdu_create(SNMP_MSG_GET);
    if (!pdu_) {
      ReportError(session_, nullptr, "snmpv3_build_probe_pdu");
      return kPmcNoMemory;
    }
    pdu_->version = SNMP_VERSION_3;
    pdu_->securityName = strdup("");
    pdu_->securityNameLen = 0;
    pdu_->securityLevel = SNMP_SEC_LEVEL_NOAUTH;
    pdu_->securityModel = SNMP_SEC_MODEL_USM;
    return 0;
  }
  const int command = CommandOfKind(pdu->GetType());
  if (command < 0) return kPmcBadArgument;
  pdu_ = snmp_pdu_create(command);
  if (!pdu_) {
    ReportError(session_, nullptr, "snmp_pdu_create");
    return kPmcNoMemory;
  }
  PmcVarBindList* list = pdu->GetVarBindList();
  for (uint32_t i = 0; list && i < list->Count(); ++i) {
    PmcVarBind* varbind = list->At(i);
    if (!varbind->GetOid()) return kPmcBadArgument;
    const std::string& name = varbind->GetOid()->Text();
    oid_length_ = kOidBuffer;
    if (!PmcV3ReadDecimalArcs(name, oids_, &oid_length_)) {
      // The library's parser takes, or refuses and reports, the rest.
      const std::string text = "." + name;
      oid_length_ = kOidBuffer;
      if (!snmp_parse_oid(text.c_str(), oids_, &oid_length_)) {
        ReportError(session_, nullptr, "snmp_parse_oid");
        return kPmcBadArgument;
      }
    }
    IPmsValue* value = varbind->GetValue();
    if (!value || value->Tag() == kPmsNull) {
      snmp_add_null_var(pdu_, oids_, oid_length_);
      continue;
    }
    const char letter = LetterOfTag(value->Tag());
    if (!letter) return kPmcNotSupported;
    int result = 0;
    PmcOwned<PmcOctets> value_text(value->TextAsOctets(&result));
    if (!value_text) return result;
    const int added = snmp_add_var(pdu_, oids_, oid_length_, letter, value_text->Text());
    if (added != 0) {
      ReportError(session_, nullptr, "snmp_add_var");
      return PmcMapSnmpError(added);
    }
  }
  return 0;
}

// The answer into the caller's target and PDU.
int ReadAnswer(const netsnmp_pdu* answer, IPmsPdu* pdu, IPmsSnmpTarget* target) {
  PmcUsmTarget* user = target->AsUsm();
  if (!user || answer->version != SNMP_VERSION_3) return kPmcBadArgument;
  target->SetVersion(2);
  std::string name(answer->securityName ? answer->securityName : "", answer->securityName ? answer->securityNameLen : 0);
  if (int r = user->SetUserName(name.c_str())) return r;
  switch (answer->securityLevel) {
    case SNMP_SEC_LEVEL_NOAUTH: user->SetSecurityLevel(0); break;
    case SNMP_SEC_LEVEL_AUTHNOPRIV: user->SetSecurityLevel(1); break;
    case SNMP_SEC_LEVEL_AUTHPRIV: user->SetSecurityLevel(2); break;
    default: return kPmcBadArgument;
  }
  std::string context(answer->contextName ? answer->contextName : "", answer->contextName ? answer->contextNameLen : 0);
  if (int r = user->SetContext(context.c_str())) return r;
  std::string sender;
  uint16_t port = 0;
  if (PmcSenderOf(answer, &sender, &port)) {
    // The sender keeps its port, so that the target still reaches the
    // device when it does not listen on the SNMP port.
    int result = 0;
    PmcOwned<CPmcNetworkAddress> address(
        PmcCreateNetworkAddressFromText(PmcNetworkLookup(), sender.c_str(), port, &result));
    if (!address) return result;
    if (int r = target->SetAddress(address.get())) return r;
  }
  if (int r = user->SetEngineId(answer->securityEngineID, answer->securityEngineIDLen)) return r;

  int result = 0;
  PmcVarBindList* list = pdu->GetVarBindList();
  if (!list) {
    list = PmcCreateVarBindList(&result);
    if (!list) return result;
    pdu->SetVarBindList(list);
  }
  uint32_t j = 0;
  for (const netsnmp_variable_list* v = answer->variables; v; v = v->next_variable, ++j) {
    const int tag = TagOfType(v->type);
    // A varbind of a type we cannot read fails the whole answer: reporting
    // success with part of the varbinds would hand out wrong values.
    if (tag < 0) {
      Log()->Output(kPmcLogError, "unknown asn type 0x%x in the answer.", static_cast<unsigned>(v->type));
      return kPmcMalformed;
    }
    PmcVarBind* varbind = list->At(j);
    if (!varbind) {
      varbind = PmcCreateVarBind(&result);
      if (!varbind) return result;
      if (int r = list->AddVarBind(varbind)) {
        varbind->Destroy();
        return r;
      }
    }
    const std::string name_text = TextOfArcs(v->name, v->name_length);
    if (!varbind->GetOid()) {
      IPmsOid* made = PmcCreateOid(name_text.c_str(), &result);
      if (!made) return result;
      varbind->SetOid(made);
    } else if (int r = varbind->GetOid()->SetText(name_text.c_str())) {
      return r;
    }
    IPmsValue* value = varbind->GetValue();
    if (!value || value->Tag() != tag) {
      value = PmcCreateValue(tag, &result);
      if (!value) return result;
      varbind->SetValue(value);
    }
    int set = 0;
    switch (tag) {
      case kPmsInteger: set = value->SetSigned(static_cast<int32_t>(*v->val.integer)); break;
      case kPmsOctetString: case kPmsOpaque: case kPmsIpAddress:
        set = value->SetBytes(v->val.string ? v->val.string : reinterpret_cast<const u_char*>(""), v->val_len);
        break;
      case kPmsOid: set = value->AsOid()->SetText(TextOfArcs(v->val.objid, v->val_len / sizeof(oid)).c_str()); break;
      case kPmsCounter32: case kPmsGauge32: case kPmsTimeTicks:
        set = value->SetUnsigned(static_cast<uint32_t>(*v->val.integer));
        break;
      case kPmsCounter64:
        set = value->SetHigh(static_cast<uint32_t>(v->val.counter64->high));
        if (set == 0) set = value->SetLow(static_cast<uint32_t>(v->val.counter64->low));
        break;
      default: break;  // NULL and the exceptions carry nothing
    }
    if (set) return set == kPmcBadArgument ? kPmcMalformed : set;
  }
  while (list->Count() > j) list->RemoveAt(j, nullptr);

  pdu->SetType(KindOfCommand(answer->command));
  pdu->SetRequestId(answer->reqid);
  const long status = answer->errstat;
  pdu->SetErrorStatus(status >= 0 && status <= 18 ? static_cast<int32_t>(status) : 100);
  pdu->SetErrorIndex(answer->errindex);
  if (pdu->GetErrorStatus() != 0)
    list->MarkOne(pdu->GetErrorStatus(), pdu->GetErrorIndex());
  else
    list->MarkAll(0);
  return 0;
}

// Builds the request on the builder's session, runs the exchange and reads
// the answer into the caller's PDU and target. library_error: the
// session's library error when the exchange failed, else 0; heard: whether
// any datagram came back, taken by the library or not.
int ExchangeOn(RequestBuilder& builder, IPmsPdu* pdu, IPmsSnmpTarget* target, int* library_error,
               bool* heard = nullptr) {
  *library_error = 0;
  if (int r = builder.BuildPdu(pdu)) return r;
  Exchange state;
  state.transport = builder.transport();
  const uint32_t received = state.transport ? state.transport->received : 0;
  const int status = RunExchange(builder.session(), builder.TakePdu(), SyncCallback, &state, false);
  netsnmp_pdu* got = state.base.pdu;
  if (heard) *heard = state.transport && state.transport->received != received;
  int result = 0;
  if (status != STAT_SUCCESS) {
    ReportError(builder.session(), nullptr, "snmp_synch_response");
    *library_error = LibraryErrorOf(builder.session());
    result = PmcMapSnmpStatus(status, *library_error);
  }
  if (got) {
    const int read = ReadAnswer(got, pdu, target);
    if (result == 0) result = read;
    snmp_free_pdu(got);
  } else if (result == 0) {
    result = kPmcReceiveFailed;
  }
  return result;
}

int SendSyncInternal(IPmsPdu* pdu, IPmsSnmpTarget* target) {
  PmcTraceScope trace("v3RequestSession::send_sync_internal(IPmsPdu*, IPmsSnmpTarget*)", Log());
  if (!pdu || !target || !target->GetAddress()) return kPmcBadArgument;
  PmcSnmpLibraryUse library;
  if (library.result()) return library.result();
  pdu->SetRequestId(PmcNextRequestId());
  PmcUsmTarget* user = target->AsUsm();
  if (user && user->GetV3Binding()) return user->GetV3Binding()->Send(pdu, target);
  RequestBuilder builder(false);
  if (int r = builder.OpenSession(target)) return r;
  int library_error = 0;
  return ExchangeOn(builder, pdu, target, &library_error);
}

}  // namespace

PmcTargetCollector::~PmcTargetCollector() {
  for (PmcUsmTarget* target : items_) target->Destroy();
}

int PmcTargetCollector::Append(PmcUsmTarget* target) {
  if (!target) return kPmcBadArgument;
  try {
    items_.push_back(target);
  } catch (const std::bad_alloc&) {
    return kPmcNoMemory;
  }
  return 0;
}

bool PmcTargetCollector::Holds(const char* text) const {
  const size_t n = std::strlen(text);
  for (const PmcUsmTarget* target : items_) {
    const CPmcNetworkAddress* address = target->GetAddress();
    if (address && std::strlen(address->TextData()) == n && std::memcmp(address->TextData(), text, n) == 0) return true;
  }
  return false;
}

int PmcMapSnmpError(int e) {
  switch (e) {
    case 0: return 0;
    case -10000: case -32: case -25: return kPmcReceiveFailed;
    case -66: return kPmcSystemError;
    case -64: case -50: case -49: case -48: case -47: case -41: case -38: case -31: case -29: case -13: case -11:
      return kPmcMalformed;
    case -62: return kPmcNoMemory;
    case -61: case -60: case -59: case -58: case -57: case -56: case -45: case -28: case -27: case -23: case -19:
    case -17: case -14: case -5: case -4: case -3:
      return kPmcBadArgument;
    case -46: case -44: case -43: case -42: case -37: case -36: case -35: case -34: case -33: case -30:
      return kPmcSecurityFailure;
    case -24: return kPmcTimeout;
    case -12: return kPmcSendFailed;
    default: return kPmcLibraryError;
  }
}

int PmcMapSnmpStatus(int status, int library_error) {
  if (status == STAT_SUCCESS) return 0;
  if (status == STAT_TIMEOUT) return kPmcTimeout;
  return PmcMapSnmpError(library_error);
}

int PmcV3PeerName(const IPmsSnmpTarget* target, std::string* name) {
  const CPmcNetworkAddress* address = target ? target->GetAddress() : nullptr;
  if (!address || !name) return kPmcBadArgument;
  const char* text = address->TextData();
  const unsigned port = address->GetPort() ? address->GetPort() : target->GetPort();
  char tail[16] = "";
  switch (address->GetProtocol()) {
    case IPmcNetworkAddress::kIpv4:
      *name = text;
      if (port) std::snprintf(tail, sizeof tail, ":%u", port);
      break;
    case IPmcNetworkAddress::kIpv6:
      *name = std::string("udp6:[") + text + "]";
      if (port) std::snprintf(tail, sizeof tail, ":%u", port);
      break;
    case IPmcNetworkAddress::kIpx:
      *name = std::string("ipx:") + text;
      if (port) std::snprintf(tail, sizeof tail, "/%u", port);
      break;
    default: return kPmcBadArgument;
  }
  *name += tail;
  return 0;
}

int PmcV3PasswordToKey(int auth_protocol, const std::string& pass_phrase, std::vector<uint8_t>* key) {
  oid* hash = auth_protocol == 1 ? usmHMACMD5AuthProtocol : auth_protocol == 2 ? usmHMACSHA1AuthProtocol : nullptr;
  if (!hash || !key || pass_phrase.empty()) return kPmcBadArgument;
  PmcSnmpLibraryUse library;
  if (library.result()) return library.result();
  u_char ku[USM_AUTH_KU_LEN];
  size_t length = sizeof ku;
  const int r = PmcV3GenerateKu(hash, kProtocolArcs, reinterpret_cast<const u_char*>(pass_phrase.data()),
                                pass_phrase.size(), ku, &length);
  if (r != SNMPERR_SUCCESS) return PmcMapSnmpError(r);
  key->assign(ku, ku + length);
  return 0;
}

int PmcV3EngineIdBroadcast(IPmsSnmpTarget* target, PmcTargetCollector* collector) {
  PmcTraceScope trace("v3RequestSession::get_engine_id_broad_cast", Log());
  if (!target || !collector || !target->GetAddress()) return kPmcBadArgument;
  PmcSnmpLibraryUse library;
  if (library.result()) return library.result();
  RequestBuilder builder(true);
  if (int r = builder.OpenSession(target)) return r;
  if (int r = builder.BuildPdu(nullptr)) return r;
  PmcTransportData* transport = builder.transport();
  if (int r = transport->socket->SetBroadcast(true)) return r;
  Exchange state;
  state.transport = transport;
  state.collector = collector;
  const int status = RunExchange(builder.session(), builder.TakePdu(), BroadcastCallback, &state, true);
  if (state.base.pdu) snmp_free_pdu(state.base.pdu);
  if (status == STAT_SUCCESS) return 0;
  ReportError(builder.session(), nullptr, "snmp_sess_synch_response_cb");
  const int result = PmcMapSnmpStatus(status, LibraryErrorOf(builder.session()));
  return result == kPmcTimeout ? 0 : result;
}

int v3RequestSession::send_sync(IPmsPdu* pdu, IPmsSnmpTarget* target) {
  PmcTraceScope trace("v3RequestSession::send_sync(IPmsSnmpPacket*)", Log());
  return SendSyncInternal(pdu, target);
}

int v3RequestSession::send_sync(IPmsSnmpPacket* packet) { return PmcSendPacketSync(this, packet); }

int v3RequestSession::send_broad_cast_sync(IPmsSnmpPacket* packet, IPmsSnmpPacketList** list) {
  PmcTraceScope trace("v3RequestSession::send_broad_cast_sync(IPmsSnmpPacket*, IPmsSnmpPacketList**)", Log());
  return PmcBroadcastPacketSync(this, packet, list);
}

int v3RequestSession::send_broad_cast_sync(IPmsPdu* pdu, IPmsSnmpTarget* target, IPmsSnmpPacketList** list) {
  PmcTraceScope trace("v3RequestSession::send_broad_cast_sync(IPmsPdu*, IPmsSnmpTarget*, IPmsSnmpPacketList**)",
                      Log());
  if (!pdu || !target || !list) return kPmcBadArgument;
  PmcSnmpLibraryUse library;
  if (library.result()) return library.result();
  PmcTargetCollector devices;
  if (int r = PmcV3EngineIdBroadcast(target, &devices)) return r;
  int result = 0;
  bool refused = false;  // a device answered but our user failed its security check
  PmcOwned<IPmsSnmpPacketList> answers(PmcCreateSnmpPacketList(&result));
  if (!answers) return result;
  for (size_t i = 0; i < devices.Count(); ++i) {
    int made = 0;
    PmcOwned<IPmsSnmpTarget> clone(target->Clone(&made));
    PmcOwned<PmcPdu> request(clone ? pdu->Clone(&made) : nullptr);
    if (!clone || !request) {
      result = made;
      continue;
    }
    PmcUsmTarget* user = clone->AsUsm();
    PmcUsmTarget* device = devices.At(i);
    if (!user || !target->AsUsm()) return kPmcBadArgument;
    const PmcOctets* engine = device->GetEngineId();
    clone->SetAddress(device->GetAddress());
    user->SetEngineId(engine->Data(), engine->Length());
    result = SendSyncInternal(request.get(), clone.get());
    if (result == 0) {
      PmcOwned<PmcSnmpPacket> packet(PmcCreateSnmpPacket(&result));
      if (!packet) break;
      packet->SetPdu(request.release());
      packet->SetTarget(clone.release());
      if (answers->PushBack(packet.get()) == 0) packet.release();
    } else if (result == kPmcSecurityFailure) {
      refused = true;
    } else if (result == kPmcTimeout && user->GetSecurityLevel() == 2) {
      // It answered the probe a moment ago; an agent that cannot decrypt a
      // request with a wrong privacy key drops it without a report.
      refused = true;
    } else if (result != kPmcMalformed && result != kPmcReceiveFailed && result != kPmcTimeout) {
      break;
    }
  }
  // Printers were there but none took our user: that is the user's (or the
  // pass phrases') fault, not an empty network, and the caller must hear it.
  if (refused && answers->Count() == 0) return kPmcSecurityFailure;
  if (result != 0 && result != kPmcMalformed && result != kPmcSecurityFailure && result != kPmcReceiveFailed &&
      result != kPmcTimeout)
    return result;
  *list = answers.release();
  return 0;
}

v3RequestSession* PmcCreateV3RequestSession(int* out) {
  auto* session = new (std::nothrow) v3RequestSession();
  PmcSetResult(out, session ? 0 : kPmcNoMemory);
  return session;
}

// ---- a bound device's cached session and keys ----

struct PmcV3Binding::State {
  void* session = nullptr;
  std::vector<u_char> engine;  // the session's engine ID when it opened
  // What the session was opened for: the user without its pass phrases,
  // the device and the exchange's time-out and retries.
  std::string identity;
  std::string auth_pass;
  std::string priv_pass;
  PmcV3DerivedKeys keys;
  // The library's user of the session, made from this binding's keys and
  // listed only while the session exchanges.
  PmcV3HeldUser user;
  Counts counts;

  ~State() { WipePassPhrases(); }
  void WipePassPhrases() {
    explicit_bzero(auth_pass.data(), auth_pass.size());
    explicit_bzero(priv_pass.data(), priv_pass.size());
    auth_pass.clear();
    priv_pass.clear();
  }
  bool Holds() const { return session || keys.Held(); }
  void Say(const char* reason, bool keep_derived) {
    Log()->Output(kPmcLogInfo, keep_derived ? "[v3 binding] localised keys dropped: %s."
                                            : "[v3 binding] cached keys dropped: %s.",
                  reason);
    ++counts.drops;
  }
  // The session with the keys the library localised for its engine.
  void Close() {
    if (session) CloseLibrarySession(session);
    session = nullptr;
    user.Reset();
    engine.clear();
  }
  // Drops the session, and all keys as well unless keep_derived.
  void Drop(const char* reason, bool keep_derived) {
    if (!Holds()) return;
    Say(reason, keep_derived);
    Close();
    if (!keep_derived) {
      keys.Wipe();
      WipePassPhrases();
      identity.clear();
    }
  }
};

namespace {

std::string IdentityOf(const PmcUsmTarget* user, const IPmsSnmpTarget* target, const std::string& peer) {
  std::string id = peer;
  for (int n : {user->GetSecurityLevel(), user->GetAuthProtocol(), user->GetPrivProtocol(), target->GetTimeout(),
                target->GetRetries()})
    id += '\n' + std::to_string(n);
  id += '\n';
  id += user->GetUserName();
  id += '\n';
  id += user->GetContext();
  return id;
}

std::vector<u_char> EngineOf(void* session) {
  netsnmp_session* open = session ? snmp_sess_session(session) : nullptr;
  if (!open || !open->securityEngineID) return {};
  return std::vector<u_char>(open->securityEngineID, open->securityEngineID + open->securityEngineIDLen);
}

// Library errors after which a cached session cannot go on: the device
// knows the engine ID no longer (it restarted under another one), or the
// library lost the user it made for the session.
bool SessionIsStale(int library_error) {
  return library_error == SNMPERR_UNKNOWN_ENG_ID || library_error == SNMPERR_USM_UNKNOWNENGINEID ||
         library_error == SNMPERR_USM_UNKNOWNSECURITYNAME;
}

}  // namespace

PmcV3Binding::PmcV3Binding() : state_(std::make_unique<State>()) {}

PmcV3Binding::~PmcV3Binding() {
  // A binding that never spoke SNMPv3 leaves the library alone.
  if (!state_->Holds()) return;
  PmcSnmpLibraryUse library;
  state_->Drop("unbind", false);
}

PmcV3Binding::Counts PmcV3Binding::counts() const { return state_->counts; }

int PmcV3Binding::Send(IPmsPdu* pdu, IPmsSnmpTarget* target) {
  State& s = *state_;
  PmcUsmTarget* user = target ? target->AsUsm() : nullptr;
  if (!pdu || !user || target->GetVersion() != 2) return kPmcBadArgument;
  PmcSnmpLibraryUse library;
  if (library.result()) return library.result();
  std::string peer;
  if (int r = PmcV3PeerName(target, &peer)) return r;
  const std::string identity = IdentityOf(user, target, peer);
  if (s.Holds()) {
    if (s.auth_pass != user->GetAuthPassPhrase() || s.priv_pass != user->GetPrivPassPhrase())
      s.Drop("pass phrase changed", false);
    else if (s.identity != identity)
      s.Drop("user or device changed", false);
  }
  const PmcOctets* named = user->GetEngineId();
  if (s.session && named->Length() != 0 &&
      std::vector<u_char>(named->Data(), named->Data() + named->Length()) != s.engine)
    s.Drop("engine ID changed", true);

  // A cached session the device stopped taking (restarted under another
  // engine ID, or the library lost our user) is replaced once.
  const char* lost_reason = nullptr;
  std::vector<u_char> lost_engine;
  int first_result = 0;
  for (int attempt = 0;; ++attempt) {
    if (!s.session) {
      RequestBuilder opener(false);
      const int r = opener.OpenSession(target, &s.keys, &s.counts.key_derivations);
      if (r == 0) {
        s.session = opener.ReleaseSession();
        s.user.TakeFrom(snmp_sess_session(s.session));
        s.engine = EngineOf(s.session);
        ++s.counts.sessions_opened;
        if (s.identity.empty()) {
          s.identity = identity;
          s.auth_pass = user->GetAuthPassPhrase();
          s.priv_pass = user->GetPrivPassPhrase();
        }
      }
      if (r) return r;
      if (lost_reason) {
        // The same engine as before: the session was not the fault (a
        // wrong privacy key also makes the agent's answers unreadable).
        if (std::strcmp(lost_reason, "engine ID changed") == 0 && s.engine == lost_engine) return first_result;
        s.Say(lost_reason, true);
      }
    }
    RequestBuilder builder = RequestBuilder::Borrowing(s.session);
    int library_error = 0;
    bool heard = false;
    int result = 0;
    {
      PmcV3HeldUser::Exchange listed(s.user, snmp_sess_session(s.session));
      result = ExchangeOn(builder, pdu, target, &library_error, &heard);
    }
    // A time-out although the device sent datagrams: the library dropped
    // everything it said, as it does with reports for an engine it does
    // not know.
    if (result != 0 && attempt == 0 && (SessionIsStale(library_error) || (result == kPmcTimeout && heard))) {
      const bool lost_user = library_error == SNMPERR_USM_UNKNOWNSECURITYNAME;
      lost_reason = lost_user ? "the library lost the user" : "engine ID changed";
      lost_engine = s.engine;
      first_result = result;
      s.Close();
      // The engine ID the target names may be the one the device gave up:
      // the new session finds the device's own.
      if (!lost_user) user->SetEngineId(nullptr, 0);
      continue;
    }
    const std::vector<u_char> now = EngineOf(s.session);
    if (!now.empty()) s.engine = now;
    return result;
  }
}

std::shared_ptr<PmcV3Binding> PmcCreateV3Binding() {
  try {
    return std::make_shared<PmcV3Binding>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
