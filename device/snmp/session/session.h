#pragma once
// What every session offers (the v1/v2c request session and the SNMPv3
// session alike), the result codes of the exchanges, and the process-wide
// request-id counter.
#include <cstdint>

#include "common/pmc_result.h"
#include "message/pdu.h"
#include "message/snmp_target.h"
#include "transport/datagram_socket.h"

inline constexpr int kPmcTooBig = -210;
inline constexpr int kPmcCannotSplit = -212;
inline constexpr int kPmcSecurityFailure = -214;
inline constexpr int kPmcRequestIdMismatch = -251;
inline constexpr int kPmcLibraryError = -200;
inline constexpr int kPmcSplitLeftOver = -1;

class IPmsSession {
 public:
  virtual void Destroy() = 0;
  virtual int send_sync(IPmsPdu* pdu, IPmsSnmpTarget* target) = 0;
  virtual int send_sync(IPmsSnmpPacket* packet) = 0;
  virtual int send_broad_cast_sync(IPmsSnmpPacket* packet, IPmsSnmpPacketList** list) = 0;
  virtual int send_broad_cast_sync(IPmsPdu* pdu, IPmsSnmpTarget* target, IPmsSnmpPacketList** list) = 0;

 protected:
  virtual ~IPmsSession() = default;
};

// The packet forms of every session: detach PDU and target, run the PDU
// form, attach both again whatever the result.
int PmcSendPacketSync(IPmsSession* session, IPmsSnmpPacket* packet);
int PmcBroadcastPacketSync(IPmsSession* session, IPmsSnmpPacket* packet, IPmsSnmpPacketList** list);

// The next request id; the first one handed out is 0.
int32_t PmcNextRequestId();
