#pragma once
// Every exchange of the query library passes through a dispatcher: it
// picks the session by the target's kind and version (community targets
// with SNMPv1 or SNMPv2c: the request session; user targets with SNMPv3:
// the SNMPv3 session), making each on first use.
#include <mutex>

#include "session/session.h"

class SessionDispatcher final : public IPmsSession {
 public:
  SessionDispatcher() = default;
  void Destroy() override { delete this; }
  int send_sync(IPmsPdu* pdu, IPmsSnmpTarget* target) override;
  int send_sync(IPmsSnmpPacket* packet) override;
  int send_broad_cast_sync(IPmsSnmpPacket* packet, IPmsSnmpPacketList** list) override;
  int send_broad_cast_sync(IPmsPdu* pdu, IPmsSnmpTarget* target, IPmsSnmpPacketList** list) override;

 private:
  ~SessionDispatcher() override = default;
  // The session of the target, made when missing: 0, -2, -3.
  int Choose(IPmsSnmpTarget* target, IPmsSession** session);

  PmcOwned<IPmsSession> v1_session_;
  PmcOwned<IPmsSession> v3_session_;
  std::mutex lock_;
};

// The framework's dispatcher factory: 0 or -3.
int PmcCreateSessionDispatcher(SessionDispatcher** out);
