// SNMP messages from the network: any bytes are peeked at and decoded; a
// message that decodes must encode again and decode to the same PDU.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/snmp_codec.h"
#include "common/pmc_result.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "snmp_message_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  PmcCodecRegistry* registry = PmcGetCodecRegistry();
  // Exactly the bytes that arrived, so that a read past them is caught.
  PmcRawPacket raw;
  auto* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(block, data, size);
  raw.Attach(block, size, PmcRawPacket::kRuntime);

  int32_t status = 0, id = 0;
  registry->Peek(&raw, &status, &id, kPmsTargetCommunity);

  PmcOwned<PmcSnmpPacket> packet(PmcCreateSnmpPacket(nullptr));
  const int result = registry->DecodePacket(&raw, packet.get(), kPmsTargetCommunity);
  Check(result == 0 || result == kPmcMalformed || result == kPmcBadArgument || result == kPmcNotSupported,
        "unexpected decode result");
  if (result != 0 || packet->GetPdu()->GetType() == 4) return 0;

  packet->GetTarget()->SetMaxMessageSize(70000);
  PmcRawPacket again;
  Check(registry->EncodePacket(packet.get(), &again, nullptr) == 0, "a decoded message does not encode");
  PmcOwned<PmcSnmpPacket> back(PmcCreateSnmpPacket(nullptr));
  Check(registry->DecodePacket(&again, back.get(), kPmsTargetCommunity) == 0, "a re-encoded message does not decode");
  Check(back->GetPdu()->Equals(packet->GetPdu()), "a re-encoded message decodes differently");
  Check(back->GetTarget()->Equals(packet->GetTarget()), "the community changed");
  return 0;
}
