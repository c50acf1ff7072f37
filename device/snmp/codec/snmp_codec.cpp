/*
 * Routes messages through one shared registry to the codec factory that is currently selected.
 * Encode and Decode wrap the caller's PDU and target in a temporary packet and pass it to
 * EncodePacket and DecodePacket, which have the factory make a codec object, run it once and
 * release it. Peek works alike, with a header-only decoder and a packet of its own. Without a
 * selected factory these calls end in kPmcNothing; registration at load time selects the built-in
 * one.
 */
#include "codec/snmp_codec.h"

#include <cstring>
#include <new>

#include "codec/snmp_decoder.h"
#include "codec/snmp_encoder.h"
#include "common/pmc_pointer_list.h"

namespace {


class TransStreamFactory final : public IPmsCodecFactory {
 public:
  const char* Name() const override { return "TransStream"; }
  IPmsSnmpCodec* CreateEncoder(PmcRawPacket* buffer, int* out) const override {
    auto* encoder = new (std::nothrow) PmcSnmpEncoder(buffer);
    PmcSetResult(out, encoder ? 0 : kPmcNoMemory);
    return encoder;
  }
  IPmsSnmpCodec* CreateDecoder(PmcRawPacket* buffer, int target_kind, bool header_only, int* out) const override {
    auto* decoder = new (std::nothrow) PmcSnmpDecoder(buffer, target_kind, header_only);
    PmcSetResult(out, decoder ? 0 : kPmcNoMemory);
    return decoder;
  }
};

// Must stay above g_registered, which registers it: statics in one file are initialized in the
// order of their definition.
const TransStreamFactory g_trans_stream;

// A temporary packet around a caller's PDU and target; both go back to the
// caller afterwards. A target the decoder had to make is released.
class BorrowedPacket {
 public:
  BorrowedPacket(PmcPdu* pdu, IPmsSnmpTarget* target) : pdu_(pdu), target_(target) {
    packet_ = PmcCreateSnmpPacket(nullptr);
    if (packet_) {
      packet_->SetPdu(pdu);
      packet_->SetTarget(target);
    }
  }
  // Both pointers are taken out before Destroy, so the packet no longer holds the caller's objects
  // when it goes. Anything that differs from what was lent was put in during the run and is
  // disposed of here: after Decode with a null target, the target the decoder made ends here and
  // the caller never sees it.
  ~BorrowedPacket() {
    if (!packet_) return;
    PmcPdu* pdu = packet_->TakePdu();
    IPmsSnmpTarget* target = packet_->TakeTarget();
    if (pdu != pdu_) PmcDisposer()(pdu);
    if (target != target_) PmcDisposer()(target);
    packet_->Destroy();
  }
  PmcSnmpPacket* get() const { return packet_; }

 private:
  PmcSnmpPacket* packet_ = nullptr;
  PmcPdu* pdu_;
  IPmsSnmpTarget* target_;
};

}  // namespace

const IPmsCodecFactory* PmcTransStreamFactory() { return &g_trans_stream; }

struct PmcCodecRegistry::Factories {
  // The factories are static: the list releases nothing.
  PmcPointerList<const IPmsCodecFactory> list{&PmcPointerList<const IPmsCodecFactory>::KeepElement};
};

PmcCodecRegistry::PmcCodecRegistry() : factories_(new Factories()) {}
PmcCodecRegistry::~PmcCodecRegistry() { delete factories_; }

// The newest factory becomes the selected one; if the list cannot take it, the selection stays as
// it was. Only the pointer is kept, so the factory must outlive the registry.
int PmcCodecRegistry::Register(const IPmsCodecFactory* factory) {
  if (int r = factories_->list.PushBack(factory)) return r;
  selected_ = factory;
  return 0;
}

// A null name clears the selection, whereas an unknown name leaves it unchanged and answers
// kPmcBadArgument. Of two factories with the same name, the first match in the list wins.
int PmcCodecRegistry::Select(const char* name) {
  if (!name) {
    selected_ = nullptr;
    return 0;
  }
  int result = 0;
  auto* it = factories_->list.CreateIterator(&result);
  if (!it) return result;
  for (; const IPmsCodecFactory* factory = factories_->list.ElementAt(it); factories_->list.Advance(it)) {
    if (std::strcmp(factory->Name(), name) == 0) {
      selected_ = factory;
      factories_->list.ReleaseIterator(it);
      return 0;
    }
  }
  factories_->list.ReleaseIterator(it);
  return kPmcBadArgument;
}

const char* PmcCodecRegistry::Name() const { return selected_ ? selected_->Name() : nullptr; }

int PmcCodecRegistry::EncodePacket(PmcSnmpPacket* packet, PmcRawPacket* buffer, uint32_t* count) {
  if (!selected_) return kPmcNothing;
  if (!packet || !buffer) return kPmcBadArgument;
  int result = 0;
  IPmsSnmpCodec* encoder = selected_->CreateEncoder(buffer, &result);
  if (!encoder) return result;
  result = encoder->Run(packet);
  // Set even when the run failed, so the caller learns how many varbinds were written.
  if (count) *count = encoder->VarBindsWritten();
  encoder->Release();
  return result;
}

int PmcCodecRegistry::Encode(PmcPdu* pdu, IPmsSnmpTarget* target, PmcRawPacket* buffer, uint32_t* count) {
  BorrowedPacket packet(pdu, target);
  if (!packet.get()) return kPmcNoMemory;
  return EncodePacket(packet.get(), buffer, count);
}

int PmcCodecRegistry::DecodePacket(PmcRawPacket* buffer, PmcSnmpPacket* packet, int target_kind) {
  if (!selected_) return kPmcNothing;
  if (!buffer || !packet) return kPmcBadArgument;
  int result = 0;
  IPmsSnmpCodec* decoder = selected_->CreateDecoder(buffer, target_kind, false, &result);
  if (!decoder) return result;
  result = decoder->Run(packet);
  decoder->Release();
  return result;
}

int PmcCodecRegistry::Decode(PmcRawPacket* buffer, PmcPdu* pdu, IPmsSnmpTarget* target, int target_kind) {
  BorrowedPacket packet(pdu, target);
  if (!packet.get()) return kPmcNoMemory;
  return DecodePacket(buffer, packet.get(), target_kind);
}

int PmcCodecRegistry::Peek(PmcRawPacket* buffer, int32_t* error_status, int32_t* request_id, int target_kind) {
  if (!selected_) return kPmcNothing;
  if (!buffer || !error_status || !request_id) return kPmcBadArgument;
  int result = 0;
  PmcOwned<PmcSnmpPacket> packet(PmcCreateSnmpPacket(&result));
  if (!packet) return result;
  IPmsSnmpCodec* decoder = selected_->CreateDecoder(buffer, target_kind, true, &result);
  if (!decoder) return result;
  result = decoder->Run(packet.get());
  decoder->Release();
  // The outputs are filled whenever the packet holds a PDU, even after a failed run, and stay
  // untouched otherwise, so the result must be checked before they are used.
  if (PmcPdu* pdu = packet->GetPdu()) {
    *error_status = pdu->GetErrorStatus();
    *request_id = pdu->GetRequestId();
  }
  return result;
}

PmcCodecRegistry* PmcGetCodecRegistry() {
  // Built on the first call, so it exists even when that call comes from a static initializer, as
  // the one below does.
  static PmcCodecRegistry registry;
  return &registry;
}

namespace {

// The library's one codec, registered when the library loads.
const int g_registered = PmcGetCodecRegistry()->Register(PmcTransStreamFactory());

}  // namespace
