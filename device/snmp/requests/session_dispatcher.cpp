#include "requests/session_dispatcher.h"

#include <new>

#include "log/log_manager.h"
#include "session/request_session.h"
#include "v3/v3_request_session.h"

int SessionDispatcher::Choose(IPmsSnmpTarget* target, IPmsSession** session) {
  const int kind = target->Kind();
  const int version = target->GetVersion();
  PmcOwned<IPmsSession>* slot = nullptr;
  if (kind == kPmsTargetCommunity && (version == 0 || version == 1))
    slot = &v1_session_;
  else if (kind == kPmsTargetUsm && version == 2)
    slot = &v3_session_;
  else
    return kPmcBadArgument;
  std::lock_guard<std::mutex> hold(lock_);
  if (!*slot) {
    int result = 0;
    IPmsSession* made = nullptr;
    if (slot == &v1_session_)
      made = PmcCreateRequestSession(&result);
    else
      made = PmcCreateV3RequestSession(&result);
    if (!made) return result;
    slot->reset(made);
  }
  *session = slot->get();
  return 0;
}

int SessionDispatcher::send_sync(IPmsPdu* pdu, IPmsSnmpTarget* target) {
  if (!pdu || !target) return kPmcBadArgument;
  IPmsSession* session = nullptr;
  if (int r = Choose(target, &session)) return r;
  return session->send_sync(pdu, target);
}

int SessionDispatcher::send_sync(IPmsSnmpPacket* packet) {
  if (!packet || !packet->GetTarget()) return kPmcBadArgument;
  IPmsSession* session = nullptr;
  if (int r = Choose(packet->GetTarget(), &session)) return r;
  return session->send_sync(packet);
}

int SessionDispatcher::send_broad_cast_sync(IPmsSnmpPacket* packet, IPmsSnmpPacketList** list) {
  if (!packet || !packet->GetTarget()) return kPmcBadArgument;
  IPmsSession* session = nullptr;
  if (int r = Choose(packet->GetTarget(), &session)) return r;
  return session->send_broad_cast_sync(packet, list);
}

int SessionDispatcher::send_broad_cast_sync(IPmsPdu* pdu, IPmsSnmpTarget* target, IPmsSnmpPacketList** list) {
  PmcTraceScope trace("SessionDispatcher::send_broad_cast_sync", PmcModuleLogger("snmp"));
  if (!pdu || !target || !list) return kPmcBadArgument;
  IPmsSession* session = nullptr;
  if (int r = Choose(target, &session)) return r;
  return session->send_broad_cast_sync(pdu, target, list);
}

int PmcCreateSessionDispatcher(SessionDispatcher** out) {
  if (!out) return kPmcBadArgument;
  *out = new (std::nothrow) SessionDispatcher();
  return *out ? 0 : kPmcNoMemory;
}
