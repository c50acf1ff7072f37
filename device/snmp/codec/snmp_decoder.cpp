/*
 * Turns the bytes of one message into a packet object in a single forward pass. Run checks the
 * outer length, lets the target read the message header, then reads the PDU's fixed fields or trap
 * body and finally the varbinds, whose values are read through Accept. Objects already in the
 * packet are filled again, and missing ones are created. The helpers share reader_, which points
 * to a local of Run, so they work only during that call. An error ends the pass at once, and
 * fields read before it stay set.
 */
#include "codec/snmp_decoder.h"

#include <charconv>
#include <string>

#include "common/pmc_octets.h"

namespace {

// Both trap tags, A4 and A7, give the trap type, so Run sends them down the same branch; -1 marks
// an unknown tag.
int TypeOfTag(uint8_t tag) {
  switch (tag) {
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5: case 0xA6: case 0xA8: return tag - 0xA0;
    case 0xA7: return kPmsPduTrap;
    default: return -1;
  }
}

// A tag doubles as the kind passed to PmcCreateValue, which also makes kinds that have no place in
// a varbind, so the tag is filtered first.
bool AcceptedValueTag(uint8_t tag) {
  switch (tag) {
    case 2: case 4: case 5: case 6: case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x46:
    case 0x80: case 0x81: case 0x82: return true;
    default: return false;
  }
}

}  // namespace

int PmcSnmpDecoder::VisitOid(IPmsValue* value) {
  IPmsOid* oid = value->AsOid();
  // Cleared before reading, so the old name does not survive in a reused object; the contents 06
  // 00 leave it empty.
  value->Clear();
  uint32_t n = 0;
  if (reader_->Expect(0x06, &n) != 0) return kPmcMalformed;
  if (n == 0) return 0;
  // Checked before the text buffer is sized, so a false length cannot cause a large allocation.
  if (n > reader_->Left()) {
    PmcCodecLog(kPmcLogError, "decode error. oid format is wrong.");
    return kPmcMalformed;
  }
  // Each content byte gives at most one arc of at most ten digits and a
  // dot: the usual OIDs are written into a buffer on the stack.
  char small[1536];
  std::string large;
  char* text = small;
  // For 128 bytes the text needs at most 128 * 11 + 2 = 1410 characters, including the extra
  // leading digit and the terminator, which fits in small.
  if (n > 128) {
    large.resize(size_t{n} * 11 + 4);
    text = large.data();
  }
  char* out = text;
  uint32_t used = 0;
  bool first = true;
  while (used < n) {
    uint32_t v = 0;
    uint8_t b = 0;
    do {
      if (used >= n) return kPmcMalformed;  // the last subidentifier runs past the contents
      // Seven more bits are about to be shifted in, so a value with bit 25 or higher set would
      // overflow. After 90 80 80 80 the value is 2^25, and a fifth byte is refused.
      if (reader_->GetByte(&b) != 0 || (v >> 25) != 0) {
        // Out of bytes, or a subidentifier beyond 32 bits.
        PmcCodecLog(kPmcLogError, "decode error. oid format is wrong.");
        return kPmcMalformed;
      }
      ++used;
      v = (v << 7) | (b & 0x7F);
    } while (b & 0x80);
    // The first subidentifier holds two arcs. The loop stops at 2 because only under that root may
    // the second arc exceed 39: 1079 gives 2.999, and 43 gives 1.3.
    if (first) {
      uint32_t arc0 = 0;
      while (v >= 40 && arc0 < 2) {
        v -= 40;
        ++arc0;
      }
      *out++ = static_cast<char>('0' + arc0);
      first = false;
    }
    *out++ = '.';
    out = std::to_chars(out, out + 10, v).ptr;
  }
  *out = 0;
  return oid->SetText(text);
}

int PmcSnmpDecoder::ReadTrapBody(PmcPdu* pdu) {
  IPmsOid* enterprise = pdu->GetEnterprise();
  if (!enterprise) {
    int result = 0;
    IPmsValue* fresh = PmcCreateEmptyOid(&result);
    if (!fresh) return result;
    pdu->SetEnterprise(fresh->AsOid());
    enterprise = fresh->AsOid();
  }
  if (int r = VisitOid(enterprise->AsValue())) return r;
  {
    int result = 0;
    PmcOwned<IPmsValue> agent(PmcCreateValue(kPmsIpAddress, &result));
    if (!agent) return result;
    // The agent address is read only to check it and move past it; the PDU does not receive it.
    if (int r = VisitOctets(agent.get())) return r;
  }
  int32_t generic = 0;
  int32_t specific = 0;
  if (ReadInteger(&generic) != 0 || ReadInteger(&specific) != 0) return kPmcMalformed;
  // Enterprise 1.3.6.1.4.1.99 with specific 17 becomes 1.3.6.1.4.1.99.0.17.
  if (generic == 6) {
    enterprise->AppendArc(0);
    enterprise->AppendArc(static_cast<uint32_t>(specific));
  } else if (generic >= 0 && generic <= 5) {
    // For generic traps the enterprise that was sent is replaced; generic 2 ends in arc 3.
    enterprise->SetText(kPmcGenericTrapOid);
    enterprise->AppendArc(static_cast<uint32_t>(generic + 1));
  } else {
    PmcCodecLog(kPmcLogError, "decode error: generic trap No. > 6. ");
    return kPmcMalformed;
  }
  IPmsValue* time_stamp = pdu->GetTimeStamp();
  if (!time_stamp) {
    int result = 0;
    time_stamp = PmcCreateValue(kPmsTimeTicks, &result);
    if (!time_stamp) return result;
    pdu->SetTimeStamp(time_stamp);
  }
  return ReadUnsigned(time_stamp);
}

int PmcSnmpDecoder::ReadVarBind(PmcVarBind* varbind) {
  uint32_t length = 0;
  if (reader_->Expect(0x30, &length) != 0) return kPmcMalformed;
  const size_t start = reader_->Consumed();
  IPmsOid* name = varbind->GetOid();
  if (!name) {
    int result = 0;
    IPmsValue* fresh = PmcCreateEmptyOid(&result);
    if (!fresh) return result;
    name = fresh->AsOid();
    varbind->SetOid(name);
  }
  if (int r = VisitOid(name->AsValue())) return r;
  uint8_t tag = 0;
  if (reader_->PeekByte(&tag) != 0) return kPmcMalformed;
  if (!AcceptedValueTag(tag)) {
    PmcCodecLog(kPmcLogError, "decode error: unknown asn type.");
    return kPmcMalformed;
  }
  IPmsValue* value = varbind->GetValue();
  // A value of the same kind is refilled in place; another kind needs a new object.
  if (!value || value->Tag() != tag) {
    int result = 0;
    value = PmcCreateValue(tag, &result);
    if (!value) return result;
    varbind->SetValue(value);
  }
  if (int r = value->Accept(this)) return r;
  // The start was taken after the header, so the difference is what the name and value really
  // used. A surplus element inside the varbind is caught here.
  if (reader_->Consumed() - start != length) {
    PmcCodecLog(kPmcLogError, "decode error: length of var bind is wrong.");
    return kPmcMalformed;
  }
  return 0;
}

int PmcSnmpDecoder::ReadVarBinds(PmcPdu* pdu) {
  PmcVarBindList* list = pdu->GetVarBindList();
  if (!list) {
    int result = 0;
    list = PmcCreateVarBindList(&result);
    if (!list) return result;
    pdu->SetVarBindList(list);
  }
  uint32_t length = 0;
  if (reader_->Expect(0x30, &length) != 0) return kPmcMalformed;
  // The list is the last element, so it must reach exactly to the end of the message.
  if (length != reader_->Left()) {
    PmcCodecLog(kPmcLogError, "decode error: length of var bind list is wrong.");
    return kPmcMalformed;
  }
  uint32_t index = 0;
  for (; reader_->Left() > 0; ++index) {
    PmcVarBind* varbind = nullptr;
    // Varbinds already in the list are reused by position, and those beyond the last one read are
    // removed after the loop.
    if (index < list->Count()) {
      varbind = list->At(index);
      if (!varbind) return kPmcBadArgument;
    } else {
      int result = 0;
      varbind = PmcCreateVarBind(&result);
      if (!varbind) return result;
      if (int r = list->AddVarBind(varbind)) return r;
    }
    if (int r = ReadVarBind(varbind)) return r;
  }
  while (list->Count() > index) list->RemoveAt(index, nullptr);
  // A reused list may carry marks from an earlier answer, so they are reset when there is no
  // error.
  if (pdu->GetType() != kPmsPduTrap && pdu->GetErrorStatus() != 0)
    list->MarkOne(pdu->GetErrorStatus(), pdu->GetErrorIndex());
  else
    list->MarkAll(0);
  return 0;
}

int PmcSnmpDecoder::Run(PmcSnmpPacket* packet) {
  const uint8_t* start = buffer_->Cursor();
  if (!start) return kPmcMalformed;
  BerReader reader(start, buffer_->Buffer() + buffer_->Size());
  reader_ = &reader;

  uint32_t length = 0;
  if (reader.Expect(0x30, &length) != 0) return kPmcMalformed;
  // Added in 64 bits, so a length near 2^32 cannot wrap to a small size.
  const uint64_t message_size = reader.Consumed() + uint64_t{length};
  if (message_size < buffer_->MessageLength()) {
    PmcCodecLog(kPmcLogInfo, "received packet is redundancy. be cut down.");
    // Later checks compare lengths with Left(), so surplus bytes would make a correct PDU length
    // look wrong.
    reader.CutAt(static_cast<size_t>(message_size));
  } else if (message_size > buffer_->MessageLength()) {
    PmcCodecLog(kPmcLogError, "decode error: lack of received packet. can't go on decoding any more.");
    return kPmcMalformed;
  }

  if (!packet->GetTarget()) {
    if (target_kind_ == -1) {
      PmcCodecLog(kPmcLogError, "decode error: unknown translate type.");
      return kPmcBadArgument;
    }
    if (target_kind_ != kPmsTargetCommunity) return kPmcBadArgument;
    int result = 0;
    PmcCommunityTarget* target = PmcCreateCommunityTarget(&result);
    if (!target) return result;
    packet->SetTarget(target);
  }
  if (!packet->GetPdu()) {
    int result = 0;
    PmcPdu* pdu = PmcCreatePdu(&result);
    if (!pdu) return result;
    packet->SetPdu(pdu);
  }
  // This consumes the version and community; the next byte has to be the PDU tag.
  if (int r = packet->GetTarget()->Accept(this)) return r;

  PmcPdu* pdu = packet->GetPdu();
  uint8_t tag = 0;
  if (reader.GetByte(&tag) != 0) return kPmcMalformed;
  const int type = TypeOfTag(tag);
  pdu->SetType(type);
  if (type == -1) {
    PmcCodecLog(kPmcLogError, "decode error: unknown pdu type.");
    return kPmcMalformed;
  }
  if (reader.GetLength(&length) != 0) return kPmcMalformed;
  if (length != reader.Left()) {
    PmcCodecLog(kPmcLogError, "decode error: pdu length is wrong.");
    return kPmcMalformed;
  }
  if (type != kPmsPduTrap) {
    int32_t request_id = 0;
    int32_t error_status = 0;
    int32_t error_index = 0;
    if (ReadInteger(&request_id) != 0) return kPmcMalformed;
    pdu->SetRequestId(request_id);
    if (ReadInteger(&error_status) != 0) return kPmcMalformed;
    if (error_status < 0 || error_status > 18) {
      PmcCodecLog(kPmcLogError, "decode error: error_status's value is wrong.");
      return kPmcMalformed;
    }
    pdu->SetErrorStatus(error_status);
    if (ReadInteger(&error_index) != 0) return kPmcMalformed;
    pdu->SetErrorIndex(error_index);
  } else if (version_ == kPmsVersion1) {
    if (int r = ReadTrapBody(pdu)) return r;
  } else {
    return kPmcNotSupported;
  }
  // Stops before the varbinds, so a broken list does not matter to a header-only decode.
  if (header_only_) return 0;
  return ReadVarBinds(pdu);
}
