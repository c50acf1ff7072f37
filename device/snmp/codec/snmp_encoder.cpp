#include "codec/snmp_encoder.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

int TagOfType(int type) {
  switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 8: return 0xA0 + type;
    default: return -1;
  }
}

// One arc of a dotted text (well-formed or not: digits are read as the
// text has them).
uint32_t ArcValue(const char* from, const char* to) {
  uint32_t n = 0;
  for (; from < to; ++from) n = n * 10u + static_cast<uint32_t>(*from - '0');
  return n;
}

}  // namespace

// The arcs are read straight from the text, from its end, as the writer
// needs them.
int PmcSnmpEncoder::WriteOid(const IPmsOid* oid) {
  if (!oid) return kPmcBadArgument;
  const std::string& text = oid->Text();
  const size_t n = text.empty() ? 0 : 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '.'));
  if (n == 1) {
    PmcCodecLog(kPmcLogError, "encode error:oid size is 1.");
    return kPmcBadArgument;
  }
  return Sized([&] {
    size_t length = 0;
    if (n > 0) {
      const char* begin = text.data();
      const char* p = begin + text.size();
      for (size_t i = n - 1; i >= 2; --i) {
        const char* end = p;
        while (p[-1] != '.') --p;
        length += writer_->PutSubidentifier(ArcValue(p, end));
        --p;  // the dot before this arc
      }
      const char* dot = static_cast<const char*>(std::memchr(begin, '.', text.size()));
      length += writer_->PutSubidentifier(ArcValue(begin, dot) * 40u + ArcValue(dot + 1, p));
    }
    writer_->PutLength(length);
    writer_->PutByte(0x06);
  });
}

int PmcSnmpEncoder::WriteVarBinds(PmcVarBindList* list) {
  for (uint32_t i = list->Count(); i-- > 0;) {
    PmcVarBind* varbind = list->At(i);
    IPmsValue* value = varbind->GetValue();
    IPmsOid* name = varbind->GetOid();
    if (!value || !name) return kPmcBadArgument;
    if (int r = value->Accept(this)) return r;
    const size_t value_size = last_size_;
    if (int r = WriteOid(name)) return r;
    writer_->PutLength(value_size + last_size_);
    writer_->PutByte(0x30);
    if (writer_->Overflow()) return kPmcTooLarge;
    ++written_;
  }
  writer_->PutLength(writer_->WrittenSize());
  writer_->PutByte(0x30);
  return writer_->Overflow() ? kPmcTooLarge : 0;
}

int PmcSnmpEncoder::WriteTrapBody(PmcPdu* pdu) {
  IPmsValue* time_stamp = pdu->GetTimeStamp();
  IPmsOid* trap_oid = pdu->GetEnterprise();
  if (!time_stamp || !trap_oid) return kPmcBadArgument;
  int result = 0;
  PmcOwned<IPmsOid> enterprise(trap_oid->CloneOid(&result));
  if (!enterprise) return result;
  const uint32_t arcs = enterprise->ArcCount();
  if (arcs < 2 || enterprise->Arc(arcs - 2, nullptr) != 0) return kPmcBadArgument;
  const uint32_t s = enterprise->Arc(arcs - 1, nullptr);
  enterprise->RemoveArcs(arcs - 2, 2);
  int32_t generic = 6;
  int32_t specific = static_cast<int32_t>(s);
  if (enterprise->Text() == kPmcGenericTrapPrefix) {
    generic = static_cast<int32_t>(s - 1);
    specific = 0;
  }
  // Only what the decoder reads back: generic-trap 0 to 6.
  if (generic < 0 || generic > 6) return kPmcBadArgument;
  if (int r = time_stamp->Accept(this)) return r;
  WriteSigned(specific);
  WriteSigned(generic);
  static constexpr uint8_t kNoAgent[4] = {0, 0, 0, 0};
  WriteOctets(0x40, kNoAgent, 4);
  return WriteOid(enterprise.get());
}

int PmcSnmpEncoder::Run(PmcSnmpPacket* packet) {
  IPmsSnmpTarget* target = packet->GetTarget();
  PmcPdu* pdu = packet->GetPdu();
  if (!target || !pdu) return kPmcBadArgument;
  version_ = target->GetVersion();
  const int64_t max_size = target->GetMaxMessageSize();
  if (!buffer_->Allocate(max_size > 0 ? static_cast<size_t>(max_size) : 0)) return kPmcNoMemory;
  BerWriter writer(buffer_->Buffer(), buffer_->Size());
  writer_ = &writer;

  PmcVarBindList* list = pdu->GetVarBindList();
  if (!list) {
    int result = 0;
    list = PmcCreateVarBindList(&result);
    if (!list) return result;
    pdu->SetVarBindList(list);
  }
  if (int r = WriteVarBinds(list)) return r;

  const int type = pdu->GetType();
  if (type != kPmsPduTrap) {
    WriteSigned(static_cast<int32_t>(pdu->GetErrorIndex()));
    WriteSigned(pdu->GetErrorStatus());
    WriteSigned(pdu->GetRequestId());
  } else if (version_ == kPmsVersion1) {
    if (int r = WriteTrapBody(pdu)) return r;
  } else {
    return kPmcNotSupported;
  }
  const int tag = TagOfType(type);
  if (tag < 0) return kPmcBadArgument;
  writer.PutLength(writer.WrittenSize());
  writer.PutByte(static_cast<uint8_t>(tag));
  if (writer.Overflow()) return kPmcTooLarge;

  if (int r = target->Accept(this)) return r;

  writer.PutLength(writer.WrittenSize());
  writer.PutByte(0x30);
  if (writer.Overflow()) return kPmcTooLarge;
  buffer_->SetCursor(writer.Position());
  return 0;
}
