#include "v3/datagram_transport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t kSnmpPort = 161;
// The largest UDP payload; the library sizes its receive buffer itself.
constexpr size_t kMaxMessage = 65507;

// The sender as the library keeps it with a received PDU: two bytes of
// port, then the address text and its terminating zero, in one malloc'd
// block (the library frees and copies it as plain bytes).
void* SenderBlock(const CPmcNetworkAddress* sender, int* length) {
  const char* text = sender->TextData();
  const size_t n = std::strlen(text);
  auto* block = static_cast<uint8_t*>(std::malloc(2 + n + 1));
  if (!block) return nullptr;
  const uint16_t port = sender->GetPort();
  std::memcpy(block, &port, 2);
  std::memcpy(block + 2, text, n + 1);
  *length = static_cast<int>(2 + n + 1);
  return block;
}

int Receive(netsnmp_transport* t, void* buffer, int size, void** opaque, int* opaque_length) {
  auto* data = PmcTransportDataOf(t);
  if (opaque) *opaque = nullptr;
  if (opaque_length) *opaque_length = 0;
  if (!data || !data->socket || size < 0) return -1;
  size_t length = 0;
  CPmcNetworkAddress* sender = nullptr;
  const int r = data->socket->receive(buffer, static_cast<size_t>(size), 0, &length, &sender);
  if (r != 0) {
    if (r == kPmcPortUnreachable) data->port_unreachable = true;
    errno = r == kPmcTimeout ? EAGAIN : EIO;
    return -1;
  }
  ++data->received;
  if (opaque && opaque_length) *opaque = SenderBlock(sender, opaque_length);
  sender->Destroy();
  return static_cast<int>(length);
}

int Send(netsnmp_transport* t, const void* buffer, int size, void**, int*) {
  auto* data = PmcTransportDataOf(t);
  if (!data || !data->socket || size < 0) return -1;
  const int sent = data->socket->send(buffer, static_cast<size_t>(size), data->peer) == 0 ? size : -1;
  if (!data->sent) {
    data->sent = true;
    if (data->after_first_send) data->after_first_send->Run();
  }
  return sent;
}

int Close(netsnmp_transport* t) {
  if (auto* data = PmcTransportDataOf(t)) {
    if (data->socket) data->socket->Destroy();
    if (data->peer) data->peer->Destroy();
    delete data->after_first_send;
    data->socket = nullptr;
    data->peer = nullptr;
    data->after_first_send = nullptr;
  }
  t->sock = -1;
  return 0;
}

char* FormatAddress(netsnmp_transport* t, const void* sender, int length) {
  if (sender && length > 2) return strndup(static_cast<const char*>(sender) + 2, static_cast<size_t>(length - 2));
  auto* data = PmcTransportDataOf(t);
  return strdup(data && data->peer ? data->peer->TextData() : "");
}

}  // namespace

PmcTransportData* PmcTransportDataOf(netsnmp_transport* transport) {
  return transport ? static_cast<PmcTransportData*>(transport->data) : nullptr;
}

int PmcCreateDatagramTransport(const CPmcNetworkAddress* peer, netsnmp_transport** out) {
  *out = nullptr;
  if (!peer) return kPmcBadArgument;
  CPmcNetworkAddress* to = nullptr;
  if (int r = peer->Clone(&to)) return r;
  if (to->GetPort() == 0) to->SetPort(kSnmpPort);
  DataGramSocket* socket = nullptr;
  if (int r = PmcCreateDataGramSocket(peer->GetProtocol(), 0, nullptr, &socket)) {
    to->Destroy();
    return r;
  }
  auto* t = static_cast<netsnmp_transport*>(std::calloc(1, sizeof(netsnmp_transport)));
  auto* data = static_cast<PmcTransportData*>(std::calloc(1, sizeof(PmcTransportData)));
  if (!t || !data) {
    std::free(t);
    std::free(data);
    socket->Destroy();
    to->Destroy();
    return kPmcNoMemory;
  }
  data->socket = socket;
  data->peer = to;
  t->domain = netsnmpUDPDomain;
  t->domain_length = static_cast<int>(netsnmpUDPDomain_len);
  t->sock = static_cast<int>(socket->Handle());
  t->data = data;
  t->data_length = sizeof *data;
  t->msgMaxSize = kMaxMessage;
  t->f_recv = Receive;
  t->f_send = Send;
  t->f_close = Close;
  t->f_fmtaddr = FormatAddress;
  *out = t;
  return 0;
}

bool PmcSenderOf(const netsnmp_pdu* pdu, std::string* text, uint16_t* port) {
  if (!pdu || !pdu->transport_data || pdu->transport_data_length < 3) return false;
  const auto* block = static_cast<const char*>(pdu->transport_data);
  uint16_t p = 0;
  std::memcpy(&p, block, 2);
  text->assign(block + 2, strnlen(block + 2, static_cast<size_t>(pdu->transport_data_length - 2)));
  *port = p;
  return true;
}
