#include "session/request_session.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "codec/snmp_codec.h"
#include "log/log_manager.h"
#include "session/bound_socket.h"
#include "velwin/win_time.h"

namespace {

constexpr size_t kReceiveBuffer = 2048;

PmcLogger* Log() { return PmcModuleLogger("snmp"); }

// Milliseconds since start on the 32-bit tick count (wraps like it).
int64_t Elapsed(DWORD start) { return static_cast<int64_t>(static_cast<DWORD>(GetTickCount() - start)); }

// The number of tries of a retry count: retries + 1, none for a negative
// count below -1 as for -1 itself.
int64_t TriesOf(int32_t retries) { return retries < 0 ? 0 : int64_t{retries} + 1; }

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// For IPX the network number (the text's first 8 characters) must be ours
// unless the broadcast went to every network.
bool PassesNetworkFilter(const CPmcNetworkAddress* target, const CPmcNetworkAddress* sender) {
  if (target->GetProtocol() != IPmcNetworkAddress::kIpx) return true;
  const char* to = target->TextData();
  return std::strncmp(to, "00000000", 8) == 0 || std::strncmp(to, sender->TextData(), 8) == 0;
}

}  // namespace

int PmcSendPacketSync(IPmsSession* session, IPmsSnmpPacket* packet) {
  if (!packet) return kPmcBadArgument;
  IPmsPdu* pdu = packet->TakePdu();
  IPmsSnmpTarget* target = packet->TakeTarget();
  const int result = session->send_sync(pdu, target);
  packet->SetPdu(pdu);
  packet->SetTarget(target);
  return result;
}

int PmcBroadcastPacketSync(IPmsSession* session, IPmsSnmpPacket* packet, IPmsSnmpPacketList** list) {
  if (!packet) return kPmcBadArgument;
  IPmsPdu* pdu = packet->TakePdu();
  IPmsSnmpTarget* target = packet->TakeTarget();
  const int result = session->send_broad_cast_sync(pdu, target, list);
  packet->SetPdu(pdu);
  packet->SetTarget(target);
  return result;
}

int32_t PmcNextRequestId() {
  static std::atomic<int32_t> counter{-1};
  return counter.fetch_add(1) + 1;
}

void PmcSessionChannel::Release() {
  if (socket_ && !borrowed_) socket_->Destroy();
  socket_ = nullptr;
  borrowed_ = false;
}

void PmcSessionChannel::Borrow(DataGramSocket* socket) {
  Release();
  socket_ = socket;
  borrowed_ = true;
}

int PmcSessionChannel::CreateSocket(const IPmsSnmpTarget* target) {
  Release();
  const CPmcNetworkAddress* address = target->GetAddress();
  if (!address) return kPmcBadArgument;
  return PmcCreateDataGramSocket(address->GetProtocol(), target->GetPort(), nullptr, &socket_);
}

int RequestSession::Encode(IPmsPdu* pdu, IPmsSnmpTarget* target, PmcRawPacket* raw, uint32_t* written) {
  pdu->SetRequestId(PmcNextRequestId());
  return PmcGetCodecRegistry()->Encode(pdu, target, raw, written);
}

int RequestSession::Receive(int64_t wait_ms, PmcRawPacket* raw, CPmcNetworkAddress** sender) {
  auto* buffer = static_cast<uint8_t*>(std::malloc(kReceiveBuffer));
  if (!buffer) return kPmcNoMemory;
  size_t length = 0;
  const int32_t wait = wait_ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wait_ms);
  const int result = channel_.Socket()->receive(buffer, kReceiveBuffer, wait, &length, sender);
  if (result != 0) {
    std::free(buffer);
    if (*sender) (*sender)->Destroy();
    *sender = nullptr;
    return result;
  }
  if (auto* shrunk = static_cast<uint8_t*>(std::realloc(buffer, length ? length : 1))) buffer = shrunk;
  raw->Attach(buffer, length, PmcRawPacket::kRuntime);
  return 0;
}

// The answer is decoded aside, into the objects of the previous exchange,
// and handed to the caller only when it could be read whole: a malformed
// answer leaves the request as it was. The caller's old varbinds become the
// objects the next answer is read into.
int RequestSession::DecodeAnswer(PmcRawPacket* answer, IPmsPdu* pdu, IPmsSnmpTarget* target) {
  int result = 0;
  if (!scratch_pdu_) scratch_pdu_.reset(PmcCreatePdu(&result));
  if (!scratch_target_) scratch_target_.reset(PmcCreateCommunityTarget(&result));
  if (!scratch_pdu_ || !scratch_target_) return result;
  result = PmcGetCodecRegistry()->Decode(answer, scratch_pdu_.get(), scratch_target_.get(), target->Kind());
  if (result) return result;
  if (int r = pdu->CopyHeader(scratch_pdu_.get())) return r;
  PmcVarBindList* request = pdu->TakeVarBindList();
  pdu->SetVarBindList(scratch_pdu_->TakeVarBindList());
  scratch_pdu_->SetVarBindList(request);
  target->SetVersion(scratch_target_->GetVersion());
  if (PmcCommunityTarget* community = target->AsCommunity()) return community->SetCommunity(scratch_target_->GetCommunity());
  return 0;
}

int RequestSession::check_received_raw_packet(IPmsPdu* pdu, IPmsSnmpTarget* target, PmcRawPacket* raw) {
  int32_t error_status = 0;
  int32_t request_id = 0;
  const int peek = PmcGetCodecRegistry()->Peek(raw, &error_status, &request_id, target->Kind());
  // An answer whose header cannot be read is as foreign as one of another
  // request: it is dropped.
  if (peek == 0 && request_id == pdu->GetRequestId()) return error_status == 1 ? kPmcTooBig : 0;
  Log()->Output(kPmcLogDebug,
                "[RequestSession::check_received_raw_packet] request id not match. sended packet[%ud]:received "
                "packet[%ud].",
                static_cast<unsigned>(pdu->GetRequestId()), static_cast<unsigned>(request_id));
  return kPmcRequestIdMismatch;
}

int RequestSession::_send_and_receive(IPmsPdu* pdu, IPmsSnmpTarget* target, int64_t* fragments) {
  *fragments = 0;
  if (!pdu || !target || !target->GetAddress()) return kPmcBadArgument;
  const CPmcNetworkAddress* address = target->GetAddress();

  int result = 0;
  PmcOwned<PmcRawPacket> request(new (std::nothrow) PmcRawPacket());
  if (!request) return kPmcNoMemory;
  uint32_t written = 0;
  result = Encode(pdu, target, request.get(), &written);
  if (result == kPmcTooLarge) {
    const int64_t count = pdu->GetVarBindList() ? pdu->GetVarBindList()->Count() : 0;
    // Not even one varbind fitted: splitting cannot help.
    if (written > 0) *fragments = count == written ? 2 : CeilDiv(count, written);
    return result;
  }
  if (result) return result;
  const int64_t length = static_cast<int64_t>(request->MessageLength());
  const int64_t max_size = target->GetMaxMessageSize();
  if (max_size > 0 && length > max_size) {
    *fragments = CeilDiv(length, max_size);
    return kPmcTooLarge;
  }

  Log()->Output(kPmcLogInfo, "_send_and_receive(): timeout= %d, retries=%d", target->GetTimeout(),
                target->GetRetries());
  result = kPmcTimeout;
  PmcOwned<CPmcNetworkAddress> sender;
  bool over = false;
  const int64_t tries = TriesOf(target->GetRetries());
  for (int64_t attempt = 0; attempt < tries && !over; ++attempt) {
    Log()->Output(kPmcLogDebug, "_send_and_receive(): try %lld, destination=%s", static_cast<long long>(attempt),
                  address->TextData());
    if (int r = channel_.Socket()->send(request->Cursor(), request->MessageLength(), address)) {
      result = r;
      break;
    }
    int64_t remaining = target->GetTimeout();
    DWORD start = GetTickCount();
    result = kPmcTimeout;
    while (remaining > 0) {
      PmcRawPacket answer;
      CPmcNetworkAddress* from = nullptr;
      const int r = Receive(remaining, &answer, &from);
      sender.reset(from);
      if (r == kPmcTimeout) {
        Log()->Output(kPmcLogError, "_send_and_receive(): receive timeout.");
        break;
      }
      if (r != 0) {
        Log()->Output(kPmcLogError, "_send_and_receive(): error=%d.", r);
        result = r == kPmcPortUnreachable ? kPmcReceiveFailed : r;
        over = true;
        break;
      }
      Log()->Output(kPmcLogDebug, "_send_and_receive(): receive from %s", address->TextData());
      const int check = check_received_raw_packet(pdu, target, &answer);
      if (check == kPmcTooBig) {
        Log()->Output(kPmcLogDebug, "_send_and_receive(): receive packet is too big.");
        result = check;
        over = true;
        break;
      }
      if (check == 0) {
        const int d = DecodeAnswer(&answer, pdu, target);
        if (d != kPmcMalformed) {
          result = d;
          over = true;
          break;
        }
      }
      remaining -= Elapsed(start);
      start = GetTickCount();
    }
  }
  if (result == 0 && sender) target->SetAddress(sender.get());
  if (result == kPmcTooBig) *fragments = 2;
  return result;
}

int RequestSession::fragment_pdu(IPmsPdu* pdu, int64_t count, PmcPduList** out) {
  *out = nullptr;
  if (count <= 0) return kPmcBadArgument;
  const int64_t total = pdu->GetVarBindList() ? pdu->GetVarBindList()->Count() : 0;
  const int64_t each = total / count;
  if (each == 0) {
    Log()->Output(kPmcLogError, "[RequestSession::fragment_pdu] can't fragment the packet[%d] any more.",
                  pdu->GetRequestId());
    return kPmcCannotSplit;
  }
  const int64_t longer = total % count;
  int result = 0;
  PmcOwned<PmcPduList> fragments(PmcCreatePduList(&result));
  if (!fragments) return result;
  // The list is out of the PDU while the PDU is cloned, so that only the
  // header is copied.
  PmcOwned<PmcVarBindList> list(pdu->TakeVarBindList());
  for (int64_t i = 0; i < count && result == 0; ++i) {
    PmcOwned<PmcPdu> fragment(pdu->Clone(&result));
    if (!fragment) break;
    PmcVarBindList* part = list->MoveFirst(static_cast<uint32_t>(each + (i < longer ? 1 : 0)), &result);
    if (!part) break;
    fragment->SetVarBindList(part);
    result = fragments->PushBack(fragment.get());
    if (result == 0) fragment.release();
  }
  const bool left_over = list->Count() != 0;
  pdu->SetVarBindList(list.release());
  if (result) return result;
  if (left_over) {
    Log()->Output(kPmcLogError, "[RequestSession::fragment_pdu] vb size of a fragmented packet is zero.");
    return kPmcSplitLeftOver;
  }
  *out = fragments.release();
  return 0;
}

int RequestSession::fragment_process(IPmsPdu* pdu, IPmsSnmpTarget* target, int64_t count) {
  PmcPduList* made = nullptr;
  if (int r = fragment_pdu(pdu, count, &made)) return r;
  PmcOwned<PmcPduList> fragments(made);
  Log()->Output(kPmcLogInfo, "[RequestSession::fragment_process] packet[%d] is fragmented to %d.", pdu->GetRequestId(),
                static_cast<int>(fragments->Count()));
  int result = 0;
  auto* it = fragments->CreateIterator(&result);
  if (!it) return result;
  for (; PmcPdu* fragment = fragments->ElementAt(it); fragments->Advance(it)) {
    int64_t again = 0;
    result = _send_and_receive(fragment, target, &again);
    if (again) result = fragment_process(fragment, target, again);
    if (result) break;
  }
  if (result == 0) {
    // The answers in order: the first error found, its index counted over
    // the whole request.
    fragments->IteratorToFirst(it);
    PmcPdu* first = fragments->ElementAt(it);
    pdu->SetType(first->GetType());
    pdu->SetErrorStatus(0);
    pdu->SetErrorIndex(0);
    int64_t before = 0;
    for (; PmcPdu* fragment = fragments->ElementAt(it); fragments->Advance(it)) {
      if (pdu->GetErrorStatus() == 0 && fragment->GetErrorStatus() != 0) {
        pdu->SetErrorStatus(fragment->GetErrorStatus());
        pdu->SetErrorIndex(fragment->GetErrorIndex() + before);
      }
      while (PmcVarBind* varbind = fragment->TakeFirstVarBind()) {
        if (int r = pdu->AddVarBind(varbind)) {
          varbind->Destroy();
          result = r;
          break;
        }
        ++before;
      }
      if (result) break;
    }
  }
  fragments->ReleaseIterator(it);
  return result;
}

int RequestSession::send_sync(IPmsPdu* pdu, IPmsSnmpTarget* target) {
  if (!pdu || !target || !target->GetAddress()) return kPmcBadArgument;
  // A bound device's exchanges share its socket while it is free.
  const PmcCommunityTarget* community = target->AsCommunity();
  PmcBoundSocket* bound = community ? community->GetBoundSocket() : nullptr;
  std::unique_lock<std::mutex> hold;
  DataGramSocket* kept = nullptr;
  const int taken = bound ? bound->Take(target->GetAddress()->GetProtocol(), target->GetPort(), &hold, &kept)
                          : kPmcBoundSocketBusy;
  if (taken == 0)
    channel_.Borrow(kept);
  else if (taken != kPmcBoundSocketBusy)
    return taken;
  else if (int r = channel_.CreateSocket(target))
    return r;
  int64_t fragments = 0;
  int result = _send_and_receive(pdu, target, &fragments);
  if (fragments) result = fragment_process(pdu, target, fragments);
  if (kept) {
    channel_.Release();
    if (result == kPmcReceiveFailed || result == kPmcSendFailed) bound->Discard();
  }
  return result;
}

int RequestSession::send_broad_cast_sync(IPmsPdu* pdu, IPmsSnmpTarget* target, IPmsSnmpPacketList** list) {
  PmcTraceScope trace("RequestSession::send_broad_cast_sync", Log());
  if (!pdu || !target || !list || !target->GetAddress()) return kPmcBadArgument;
  const CPmcNetworkAddress* address = target->GetAddress();
  if (int r = channel_.CreateSocket(target)) return r;
  if (int r = channel_.Socket()->SetBroadcast(true)) return r;
  PmcRawPacket request;
  if (int r = Encode(pdu, target, &request, nullptr)) return r;
  int status = 0;
  PmcOwned<IPmsSnmpPacketList> answers(PmcCreateSnmpPacketList(&status));
  if (!answers) return status;

  Log()->Output(kPmcLogInfo, "broad cast: timeout= %d, retries=%d, destination=%s", target->GetTimeout(),
                target->GetRetries(), address->TextData());
  const int64_t tries = TriesOf(target->GetRetries());
  for (int64_t attempt = 0; attempt < tries; ++attempt) {
    Log()->Output(kPmcLogDebug, "broad cast: try %lld.", static_cast<long long>(attempt));
    if (int r = channel_.Socket()->send(request.Cursor(), request.MessageLength(), address)) {
      status = r;
      break;
    }
    int64_t remaining = target->GetTimeout();
    DWORD start = GetTickCount();
    while (remaining > 0) {
      PmcRawPacket answer;
      CPmcNetworkAddress* from = nullptr;
      const int r = Receive(remaining, &answer, &from);
      PmcOwned<CPmcNetworkAddress> sender(from);
      if (r == kPmcTimeout) {
        status = r;
        break;
      }
      if (r == kPmcPortUnreachable) {
        Log()->Output(kPmcLogInfo, "ICMP Port Unreachable was neglected.");
        status = r;
      } else if (r != 0) {
        status = r;
        break;
      } else if (PassesNetworkFilter(address, sender.get()) &&
                 check_received_raw_packet(pdu, target, &answer) == 0) {
        status = 0;
        bool known = false;
        auto* it = answers->CreateIterator(&status);
        if (!it) {
          Log()->Output(kPmcLogError, "[RequestSession::send_broad_cast_sync] fail search_new_packet().");
          break;
        }
        for (; PmcSnmpPacket* packet = answers->ElementAt(it); answers->Advance(it)) {
          if (packet->GetTarget()->GetAddress() && packet->GetTarget()->GetAddress()->Equals(sender.get())) {
            known = true;
            break;
          }
        }
        answers->ReleaseIterator(it);
        if (!known) {
          Log()->Output(kPmcLogDebug, "broad cast: receive from new address:%s", sender->TextData());
          int made = 0;
          PmcOwned<PmcSnmpPacket> packet(PmcCreateSnmpPacket(&made));
          PmcCommunityTarget* from_target = packet ? PmcCreateCommunityTarget(&made) : nullptr;
          PmcPdu* from_pdu = from_target ? PmcCreatePdu(&made) : nullptr;
          if (packet) {
            packet->SetTarget(from_target);
            packet->SetPdu(from_pdu);
          }
          // A device whose answer cannot be read is left out; the others
          // are kept.
          if (from_pdu && PmcGetCodecRegistry()->Decode(&answer, from_pdu, from_target, target->Kind()) == 0 &&
              from_target->SetAddress(sender.get()) == 0) {
            if (answers->PushBack(packet.get()) == 0) packet.release();
          }
        }
      }
      remaining -= Elapsed(start);
      start = GetTickCount();
    }
    if (status != 0 && status != kPmcTimeout && status != kPmcPortUnreachable) break;
  }
  if (status != 0 && status != kPmcTimeout && status != kPmcPortUnreachable) {
    Log()->Output(kPmcLogError, "broad cast: error=%d.", status);
    return status;
  }
  *list = answers.release();
  return 0;
}

RequestSession* PmcCreateRequestSession(int* out) {
  auto* session = new (std::nothrow) RequestSession();
  PmcSetResult(out, session ? 0 : kPmcNoMemory);
  return session;
}
