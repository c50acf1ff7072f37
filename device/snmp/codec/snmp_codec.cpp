#include "codec/snmp_codec.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "codec/ber.h"
#include "log/log_manager.h"
#include "request/pmc_octets.h"
#include "request/pmc_pointer_list.h"
#include "values/value.h"

namespace {

// The trap OID of the generic traps: this prefix, then generic-trap + 1.
constexpr char kGenericTrapPrefix[] = "1.3.6.1.6.3.1.1.5";
constexpr char kGenericTrapOid[] = "1.3.6.1.6.3.1.1.5.0";

void LogSnmp(uint32_t level, const char* text) { PmcModuleLogger("snmp")->Output(level, "%s", text); }

int TagOfType(int type) {
  switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 8: return 0xA0 + type;
    default: return -1;
  }
}

int TypeOfTag(uint8_t tag) {
  switch (tag) {
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5: case 0xA6: case 0xA8: return tag - 0xA0;
    case 0xA7: return kPmsPduTrap;
    default: return -1;
  }
}

bool AcceptedValueTag(uint8_t tag) {
  switch (tag) {
    case 2: case 4: case 5: case 6: case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x46:
    case 0x80: case 0x81: case 0x82: return true;
    default: return false;
  }
}

// The arcs of a dotted text (well-formed or not: digits are read as the
// text has them).
void ArcsOf(const std::string& text, std::vector<uint32_t>* arcs) {
  arcs->clear();
  if (text.empty()) return;
  uint32_t n = 0;
  for (char c : text) {
    if (c == '.') {
      arcs->push_back(n);
      n = 0;
    } else {
      n = n * 10u + static_cast<uint32_t>(c - '0');
    }
  }
  arcs->push_back(n);
}

// ---- encoder ----

class Encoder final : public IPmsSnmpCodec, public IPmsMessageCoder, public IPmsValueVisitor {
 public:
  explicit Encoder(PmcRawPacket* buffer) : buffer_(buffer) {}

  int Run(PmcSnmpPacket* packet) override;
  void Release() override { delete this; }
  uint32_t VarBindsWritten() const override { return written_; }

  int CommunityTarget(PmcCommunityTarget* target) override {
    const char* community = target->GetCommunity();
    WriteOctets(0x04, community, community ? std::strlen(community) : 0);
    WriteSigned(version_);
    return writer_->Overflow() ? kPmcTooLarge : 0;
  }
  int OtherTarget(IPmsSnmpTarget*) override { return kPmcNotSupported; }

  int VisitOid(IPmsValue* value) override { return WriteOid(value->AsOid()); }
  int VisitOctets(IPmsValue* value) override { return WriteBytesOf(value); }
  int VisitInteger(IPmsValue* value) override { return Sized([&] { WriteSigned(value->GetSigned(nullptr)); }); }
  int VisitNull(IPmsValue* value) override { return WriteEmpty(value); }
  int VisitCounter(IPmsValue* value) override { return WriteUnsignedOf(value); }
  int VisitUnsigned(IPmsValue* value) override { return WriteUnsignedOf(value); }
  int VisitTimeTicks(IPmsValue* value) override { return WriteUnsignedOf(value); }
  int VisitCounter64(IPmsValue* value) override {
    return Sized([&] {
      const uint32_t high = value->GetHigh(nullptr);
      const uint32_t low = value->GetLow(nullptr);
      size_t n = 0;
      if (high == 0) {
        n = PutUnsignedContent(low);
      } else {
        for (int i = 0; i < 4; ++i) writer_->PutByte(static_cast<uint8_t>(low >> (8 * i)));
        n = 4 + PutUnsignedContent(high);
      }
      writer_->PutLength(n);
      writer_->PutByte(0x46);
    });
  }
  int VisitIpAddress(IPmsValue* value) override { return WriteBytesOf(value); }
  int VisitAddress16(IPmsValue* value) override { return WriteBytesOf(value); }
  int VisitUdpAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitIpxAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitException(IPmsValue* value) override { return WriteEmpty(value); }

 private:
  ~Encoder() override = default;

  // Runs a write and records the size of the element it wrote.
  template <typename F>
  int Sized(F write) {
    const size_t before = writer_->WrittenSize();
    write();
    last_size_ = writer_->WrittenSize() - before;
    return 0;
  }

  // The fewest bytes of an unsigned number, with a leading zero byte when
  // the top bit of the first would be set.
  size_t PutUnsignedContent(uint32_t v) {
    size_t n = 0;
    do {
      writer_->PutByte(static_cast<uint8_t>(v));
      ++n;
      if (v < 0x80) return n;  // the byte just written has its top bit clear
      v >>= 8;
    } while (v);
    writer_->PutByte(0);
    return n + 1;
  }

  void WriteSigned(int32_t v) {
    size_t n = 1;
    uint32_t magnitude = static_cast<uint32_t>(v < 0 ? ~v : v);
    while (magnitude >= 0x80 && n < 4) {
      magnitude >>= 8;
      ++n;
    }
    const uint32_t bits = static_cast<uint32_t>(v);
    for (size_t i = 0; i < n; ++i) writer_->PutByte(static_cast<uint8_t>(bits >> (8 * i)));
    writer_->PutLength(n);
    writer_->PutByte(0x02);
  }

  void WriteOctets(uint8_t tag, const void* data, size_t n) {
    writer_->PutBytes(data, n);
    writer_->PutLength(n);
    writer_->PutByte(tag);
  }

  int WriteBytesOf(IPmsValue* value) {
    uint64_t length = 0;
    const uint8_t* data = value->GetBytes(&length, nullptr);
    return Sized([&] { WriteOctets(static_cast<uint8_t>(value->Tag()), data, length); });
  }

  int WriteUnsignedOf(IPmsValue* value) {
    return Sized([&] {
      writer_->PutLength(PutUnsignedContent(value->GetUnsigned(nullptr)));
      writer_->PutByte(static_cast<uint8_t>(value->Tag()));
    });
  }

  int WriteEmpty(IPmsValue* value) {
    return Sized([&] {
      writer_->PutByte(0);
      writer_->PutByte(static_cast<uint8_t>(value->Tag()));
    });
  }

  int WriteOid(const IPmsOid* oid) {
    if (!oid) return kPmcBadArgument;
    ArcsOf(oid->Text(), &arcs_);
    const size_t n = arcs_.size();
    if (n == 1) {
      LogSnmp(kPmcLogError, "encode error:oid size is 1.");
      return kPmcBadArgument;
    }
    return Sized([&] {
      size_t length = 0;
      if (n > 0) {
        for (size_t i = n - 1; i >= 2; --i) length += writer_->PutSubidentifier(arcs_[i]);
        length += writer_->PutSubidentifier(arcs_[0] * 40u + arcs_[1]);
      }
      writer_->PutLength(length);
      writer_->PutByte(0x06);
    });
  }

  int WriteVarBinds(PmcVarBindList* list);
  int WriteTrapBody(PmcPdu* pdu);

  PmcRawPacket* buffer_;
  int32_t version_ = -1;
  uint32_t written_ = 0;
  BerWriter* writer_ = nullptr;
  size_t last_size_ = 0;
  std::vector<uint32_t> arcs_;
};

int Encoder::WriteVarBinds(PmcVarBindList* list) {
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

int Encoder::WriteTrapBody(PmcPdu* pdu) {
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
  if (enterprise->Text() == kGenericTrapPrefix) {
    generic = static_cast<int32_t>(s - 1);
    specific = 0;
  }
  if (int r = time_stamp->Accept(this)) return r;
  WriteSigned(specific);
  WriteSigned(generic);
  static constexpr uint8_t kNoAgent[4] = {0, 0, 0, 0};
  WriteOctets(0x40, kNoAgent, 4);
  return WriteOid(enterprise.get());
}

int Encoder::Run(PmcSnmpPacket* packet) {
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

// ---- decoder ----

class Decoder final : public IPmsSnmpCodec, public IPmsMessageCoder, public IPmsValueVisitor {
 public:
  Decoder(PmcRawPacket* buffer, int target_kind, bool header_only)
      : buffer_(buffer), target_kind_(target_kind), header_only_(header_only) {}

  int Run(PmcSnmpPacket* packet) override;
  void Release() override { delete this; }

  int CommunityTarget(PmcCommunityTarget* target) override {
    uint32_t length = 0;
    uint32_t version = 0;
    if (reader_->Expect(0x02, &length) != 0 || reader_->GetIntegerContent(length, &version) != 0)
      return kPmcMalformed;
    if (version != kPmsVersion1 && version != kPmsVersion2c) {
      LogSnmp(kPmcLogError, "decode error: unsupported snmp version.");
      return kPmcMalformed;
    }
    version_ = static_cast<int32_t>(version);
    target->SetVersion(version_);
    PmcOctets* community = nullptr;
    if (reader_->Expect(0x04, &length) != 0) return kPmcMalformed;
    if (int r = reader_->TakeBytes(length, &community)) return r;
    // The text ends at the first zero byte of the received community.
    const int result = target->SetCommunity(community->Text());
    community->Destroy();
    return result;
  }
  int OtherTarget(IPmsSnmpTarget*) override { return kPmcNotSupported; }

  int VisitOid(IPmsValue* value) override;
  int VisitOctets(IPmsValue* value) override {
    uint32_t length = 0;
    if (reader_->Expect(static_cast<uint8_t>(value->Tag()), &length) != 0) return kPmcMalformed;
    PmcOctets* bytes = nullptr;
    if (int r = reader_->TakeBytes(length, &bytes)) return r;
    const int result = value->SetBytes(bytes->Data() ? bytes->Data() : reinterpret_cast<const uint8_t*>(""), bytes->Length());
    bytes->Destroy();
    return result;
  }
  int VisitInteger(IPmsValue* value) override {
    uint32_t length = 0;
    uint32_t n = 0;
    if (reader_->Expect(0x02, &length) != 0 || reader_->GetIntegerContent(length, &n) != 0) return kPmcMalformed;
    return value->SetSigned(static_cast<int32_t>(n));
  }
  int VisitNull(IPmsValue* value) override { return ReadEmpty(value); }
  int VisitCounter(IPmsValue* value) override { return ReadUnsigned(value); }
  int VisitUnsigned(IPmsValue* value) override { return ReadUnsigned(value); }
  int VisitTimeTicks(IPmsValue* value) override { return ReadUnsigned(value); }
  int VisitCounter64(IPmsValue* value) override {
    uint32_t length = 0;
    if (reader_->Expect(0x46, &length) != 0) return kPmcMalformed;
    uint64_t n = 0;
    for (uint32_t i = 0; i < length; ++i) {
      uint8_t b = 0;
      // Running out, and contents that a 64-bit number cannot hold.
      if (reader_->GetByte(&b) != 0 || (i == 0 && length > 8 && (length > 9 || b != 0))) {
        LogSnmp(kPmcLogError, "decode error: counter64 format is wrong.");
        return kPmcMalformed;
      }
      n = (n << 8) | b;
    }
    value->SetHigh(static_cast<uint32_t>(n >> 32));
    value->SetLow(static_cast<uint32_t>(n));
    return 0;
  }
  int VisitIpAddress(IPmsValue* value) override { return VisitOctets(value); }
  int VisitAddress16(IPmsValue* value) override { return VisitOctets(value); }
  int VisitUdpAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitIpxAddress(IPmsValue*) override { return kPmcNotSupported; }
  int VisitException(IPmsValue* value) override { return ReadEmpty(value); }

 private:
  ~Decoder() override = default;

  int ReadUnsigned(IPmsValue* value) {
    uint32_t length = 0;
    uint32_t n = 0;
    if (reader_->Expect(static_cast<uint8_t>(value->Tag()), &length) != 0 || reader_->GetIntegerContent(length, &n) != 0)
      return kPmcMalformed;
    return value->SetUnsigned(n);
  }
  int ReadEmpty(IPmsValue* value) {
    uint32_t length = 0;
    if (reader_->Expect(static_cast<uint8_t>(value->Tag()), &length) != 0 || length != 0) return kPmcMalformed;
    return 0;
  }
  int ReadInteger(int32_t* n) {
    uint32_t length = 0;
    uint32_t v = 0;
    if (reader_->Expect(0x02, &length) != 0 || reader_->GetIntegerContent(length, &v) != 0) return kPmcMalformed;
    *n = static_cast<int32_t>(v);
    return 0;
  }

  int ReadTrapBody(PmcPdu* pdu);
  int ReadVarBinds(PmcPdu* pdu);
  int ReadVarBind(PmcVarBind* varbind);

  PmcRawPacket* buffer_;
  int32_t version_ = -1;
  int target_kind_;
  bool header_only_;
  BerReader* reader_ = nullptr;
};

int Decoder::VisitOid(IPmsValue* value) {
  IPmsOid* oid = value->AsOid();
  value->Clear();
  uint32_t n = 0;
  if (reader_->Expect(0x06, &n) != 0) return kPmcMalformed;
  if (n == 0) return 0;
  if (n > reader_->Left()) {
    LogSnmp(kPmcLogError, "decode error. oid format is wrong.");
    return kPmcMalformed;
  }
  std::string text;
  uint32_t used = 0;
  bool first = true;
  while (used < n) {
    uint32_t v = 0;
    uint8_t b = 0;
    do {
      if (used >= n) return kPmcMalformed;  // the last subidentifier runs past the contents
      if (reader_->GetByte(&b) != 0 || (v >> 25) != 0) {
        // Out of bytes, or a subidentifier beyond 32 bits.
        LogSnmp(kPmcLogError, "decode error. oid format is wrong.");
        return kPmcMalformed;
      }
      ++used;
      v = (v << 7) | (b & 0x7F);
    } while (b & 0x80);
    if (first) {
      uint32_t arc0 = 0;
      while (v >= 40 && arc0 < 2) {
        v -= 40;
        ++arc0;
      }
      text += std::to_string(arc0);
      first = false;
    }
    text += '.';
    text += std::to_string(v);
  }
  return oid->SetText(text.c_str());
}

int Decoder::ReadTrapBody(PmcPdu* pdu) {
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
    if (int r = VisitOctets(agent.get())) return r;
  }
  int32_t generic = 0;
  int32_t specific = 0;
  if (ReadInteger(&generic) != 0 || ReadInteger(&specific) != 0) return kPmcMalformed;
  if (generic == 6) {
    enterprise->AppendArc(0);
    enterprise->AppendArc(static_cast<uint32_t>(specific));
  } else if (generic >= 0 && generic <= 5) {
    enterprise->SetText(kGenericTrapOid);
    enterprise->AppendArc(static_cast<uint32_t>(generic + 1));
  } else {
    LogSnmp(kPmcLogError, "decode error: generic trap No. > 6. ");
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

int Decoder::ReadVarBind(PmcVarBind* varbind) {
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
    LogSnmp(kPmcLogError, "decode error: unknown asn type.");
    return kPmcMalformed;
  }
  IPmsValue* value = varbind->GetValue();
  if (!value || value->Tag() != tag) {
    int result = 0;
    value = PmcCreateValue(tag, &result);
    if (!value) return result;
    varbind->SetValue(value);
  }
  if (int r = value->Accept(this)) return r;
  if (reader_->Consumed() - start != length) {
    LogSnmp(kPmcLogError, "decode error: length of var bind is wrong.");
    return kPmcMalformed;
  }
  return 0;
}

int Decoder::ReadVarBinds(PmcPdu* pdu) {
  PmcVarBindList* list = pdu->GetVarBindList();
  if (!list) {
    int result = 0;
    list = PmcCreateVarBindList(&result);
    if (!list) return result;
    pdu->SetVarBindList(list);
  }
  uint32_t length = 0;
  if (reader_->Expect(0x30, &length) != 0) return kPmcMalformed;
  if (length != reader_->Left()) {
    LogSnmp(kPmcLogError, "decode error: length of var bind list is wrong.");
    return kPmcMalformed;
  }
  uint32_t index = 0;
  for (; reader_->Left() > 0; ++index) {
    PmcVarBind* varbind = nullptr;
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
  if (pdu->GetType() != kPmsPduTrap && pdu->GetErrorStatus() != 0)
    list->MarkOne(pdu->GetErrorStatus(), pdu->GetErrorIndex());
  else
    list->MarkAll(0);
  return 0;
}

int Decoder::Run(PmcSnmpPacket* packet) {
  const uint8_t* start = buffer_->Cursor();
  if (!start) return kPmcMalformed;
  BerReader reader(start, buffer_->Buffer() + buffer_->Size());
  reader_ = &reader;

  uint32_t length = 0;
  if (reader.Expect(0x30, &length) != 0) return kPmcMalformed;
  const uint64_t message_size = reader.Consumed() + uint64_t{length};
  if (message_size < buffer_->MessageLength()) {
    LogSnmp(kPmcLogInfo, "received packet is redundancy. be cut down.");
    reader.CutAt(static_cast<size_t>(message_size));
  } else if (message_size > buffer_->MessageLength()) {
    LogSnmp(kPmcLogError, "decode error: lack of received packet. can't go on decoding any more.");
    return kPmcMalformed;
  }

  if (!packet->GetTarget()) {
    if (target_kind_ == -1) {
      LogSnmp(kPmcLogError, "decode error: unknown translate type.");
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
  if (int r = packet->GetTarget()->Accept(this)) return r;

  PmcPdu* pdu = packet->GetPdu();
  uint8_t tag = 0;
  if (reader.GetByte(&tag) != 0) return kPmcMalformed;
  const int type = TypeOfTag(tag);
  pdu->SetType(type);
  if (type == -1) {
    LogSnmp(kPmcLogError, "decode error: unknown pdu type.");
    return kPmcMalformed;
  }
  if (reader.GetLength(&length) != 0) return kPmcMalformed;
  if (length != reader.Left()) {
    LogSnmp(kPmcLogError, "decode error: pdu length is wrong.");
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
      LogSnmp(kPmcLogError, "decode error: error_status's value is wrong.");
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
  if (header_only_) return 0;
  return ReadVarBinds(pdu);
}

// ---- factory and registry ----

class TransStreamFactory final : public IPmsCodecFactory {
 public:
  const char* Name() const override { return "TransStream"; }
  IPmsSnmpCodec* CreateEncoder(PmcRawPacket* buffer, int* out) const override {
    auto* encoder = new (std::nothrow) Encoder(buffer);
    PmcSetResult(out, encoder ? 0 : kPmcNoMemory);
    return encoder;
  }
  IPmsSnmpCodec* CreateDecoder(PmcRawPacket* buffer, int target_kind, bool header_only, int* out) const override {
    auto* decoder = new (std::nothrow) Decoder(buffer, target_kind, header_only);
    PmcSetResult(out, decoder ? 0 : kPmcNoMemory);
    return decoder;
  }
};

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

int PmcCodecRegistry::Register(const IPmsCodecFactory* factory) {
  if (int r = factories_->list.PushBack(factory)) return r;
  selected_ = factory;
  return 0;
}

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
  if (PmcPdu* pdu = packet->GetPdu()) {
    *error_status = pdu->GetErrorStatus();
    *request_id = pdu->GetRequestId();
  }
  return result;
}

PmcCodecRegistry* PmcGetCodecRegistry() {
  static PmcCodecRegistry registry;
  return &registry;
}

namespace {

// The library's one codec, registered when the library loads.
const int g_registered = PmcGetCodecRegistry()->Register(PmcTransStreamFactory());

}  // namespace
