#pragma once
// A Net-SNMP transport that sends and receives through the framework's
// DataGramSocket, so that broadcasting can be switched on at the session's
// socket and received PDUs carry their sender.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdint>
#include <string>

#include "transport/datagram_socket.h"

// Work done once, right after the transport's first datagram is sent,
// while its answer travels; it goes with the transport.
class PmcAfterFirstSend {
 public:
  virtual ~PmcAfterFirstSend() = default;
  virtual void Run() noexcept = 0;
};

// Kept in the transport's data (freed by the library with the transport).
struct PmcTransportData {
  DataGramSocket* socket;
  CPmcNetworkAddress* peer;
  // Set by a receive that found an ICMP port-unreachable.
  bool port_unreachable;
  // Datagrams received, whether the library took them or not.
  uint32_t received;
  // Null, or run (and kept until the transport closes) after the first send.
  PmcAfterFirstSend* after_first_send;
  bool sent;
};

// A transport to the peer's address (port 0: the SNMP port 161) over a new
// socket of the peer's protocol: 0 or the socket's failure.
int PmcCreateDatagramTransport(const CPmcNetworkAddress* peer, netsnmp_transport** out);
PmcTransportData* PmcTransportDataOf(netsnmp_transport* transport);

// The sender a received PDU carries: its address text and port; false when
// it carries none.
bool PmcSenderOf(const netsnmp_pdu* pdu, std::string* text, uint16_t* port);
