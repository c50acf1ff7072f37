#pragma once
// SNMPv1 / SNMPv2c exchanges over a datagram socket with the in-house
// message coding: one unicast exchange with time-out, retries and
// request-id check, splitting of requests that do not fit, and broadcasts
// that collect one answer per device.
#include <cstdint>

#include "codec/raw_packet.h"
#include "session/session.h"

// The session's socket, renewed at the start of every exchange, or the
// bound device's kept socket, borrowed for one exchange.
class PmcSessionChannel {
 public:
  ~PmcSessionChannel() { Release(); }
  int CreateSocket(const IPmsSnmpTarget* target);
  void Borrow(DataGramSocket* socket);
  DataGramSocket* Socket() const { return socket_; }
  void Release();

 private:
  DataGramSocket* socket_ = nullptr;
  bool borrowed_ = false;
};

class RequestSession final : public IPmsSession {
 public:
  RequestSession() = default;
  void Destroy() override { delete this; }
  int send_sync(IPmsPdu* pdu, IPmsSnmpTarget* target) override;
  int send_sync(IPmsSnmpPacket* packet) override { return PmcSendPacketSync(this, packet); }
  int send_broad_cast_sync(IPmsSnmpPacket* packet, IPmsSnmpPacketList** list) override {
    return PmcBroadcastPacketSync(this, packet, list);
  }
  int send_broad_cast_sync(IPmsPdu* pdu, IPmsSnmpTarget* target, IPmsSnmpPacketList** list) override;

  // 0 when the answer's request id is the PDU's and it is no tooBig; -210,
  // -251 (a foreign id, or an answer whose header cannot be read).
  static int check_received_raw_packet(IPmsPdu* pdu, IPmsSnmpTarget* target, PmcRawPacket* raw);
  // Splits the PDU's varbinds into count fragments (a new PDU list):
  // 0, -212 when a fragment would be empty, -1 when varbinds are left over.
  static int fragment_pdu(IPmsPdu* pdu, int64_t count, PmcPduList** out);

 private:
  ~RequestSession() override = default;
  int _send_and_receive(IPmsPdu* pdu, IPmsSnmpTarget* target, int64_t* fragments);
  int fragment_process(IPmsPdu* pdu, IPmsSnmpTarget* target, int64_t count);
  int Encode(IPmsPdu* pdu, IPmsSnmpTarget* target, PmcRawPacket* raw, uint32_t* written);
  int Receive(int64_t wait_ms, PmcRawPacket* raw, CPmcNetworkAddress** sender);
  int DecodeAnswer(PmcRawPacket* answer, IPmsPdu* pdu, IPmsSnmpTarget* target);

  PmcSessionChannel channel_;
  PmcOwned<PmcPdu> scratch_pdu_;
  PmcOwned<PmcCommunityTarget> scratch_target_;
};

RequestSession* PmcCreateRequestSession(int* out);
