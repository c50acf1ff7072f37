#pragma once
// SNMPv3 exchanges through Net-SNMP: the user target and PDU become a
// library session and PDU (user-based security, engine-ID discovery, key
// localisation, retries and time-outs are the library's), and the answer is
// converted back. A broadcast sends an engine-ID probe to a broadcast or
// multicast address and then one ordinary request to every device that
// answered.
#include <cstdint>
#include <string>
#include <vector>

#include "session/session.h"

class v3RequestSession final : public IPmsSession {
 public:
  v3RequestSession() = default;
  void Destroy() override { delete this; }
  int send_sync(IPmsPdu* pdu, IPmsSnmpTarget* target) override;
  int send_sync(IPmsSnmpPacket* packet) override;
  int send_broad_cast_sync(IPmsSnmpPacket* packet, IPmsSnmpPacketList** list) override;
  int send_broad_cast_sync(IPmsPdu* pdu, IPmsSnmpTarget* target, IPmsSnmpPacketList** list) override;

 private:
  ~v3RequestSession() override = default;
};

v3RequestSession* PmcCreateV3RequestSession(int* out);

// The devices that answered an engine-ID probe, one user target each.
class PmcTargetCollector {
 public:
  PmcTargetCollector() = default;
  ~PmcTargetCollector();
  PmcTargetCollector(const PmcTargetCollector&) = delete;
  PmcTargetCollector& operator=(const PmcTargetCollector&) = delete;

  bool Empty() const { return items_.empty(); }
  size_t Count() const { return items_.size(); }
  PmcUsmTarget* At(size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  int Append(PmcUsmTarget* target);
  // Whether a device of this address text answered already.
  bool Holds(const char* text) const;

 private:
  std::vector<PmcUsmTarget*> items_;
};

// Sends an engine-ID probe to the target's address and collects every
// device that answers until the time-out (which is the normal end): 0 or
// the mapped library failure.
int PmcV3EngineIdBroadcast(IPmsSnmpTarget* target, PmcTargetCollector* collector);

// The library's peer name of a target: "udp6:[a]:p" for IPv6, "a:p" for
// IPv4, "ipx:a/p" for IPX; the port is the address's, else the target's,
// and left out when both are 0. 0 or -2.
int PmcV3PeerName(const IPmsSnmpTarget* target, std::string* name);

// A library result (an exchange status, then the session's library error
// number) as a framework result.
int PmcMapSnmpStatus(int status, int library_error);
int PmcMapSnmpError(int library_error);

// RFC 3414 password-to-key with the hash of the authentication protocol
// (1 HMAC-MD5-96, 2 HMAC-SHA-96): 0, -2 (unknown protocol), or the mapped
// library failure. The key is 16 (MD5) or 20 (SHA) bytes.
int PmcV3PasswordToKey(int auth_protocol, const std::string& pass_phrase, std::vector<uint8_t>* key);
