/*
 * Exercises the codec in both directions, mostly through the process-wide registry: messages are
 * compared with hand-written bytes, decoded from such bytes, or encoded and read back. The fixture
 * hooks a capturing output into the "snmp" logger for each test, so that a refusal can be checked
 * by its result code and by its log line. Small builders produce PDUs, single values and BER
 * elements, which lets a malformed case be wrong in one chosen place. The registry keeps its
 * selected codec from one test to the next, so a test that changes the selection must restore it.
 */
#include "codec/snmp_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "codec/ber.h"
#include "codec/codec_test_support.h"
#include "common/pmc_octets.h"
#include "common/pmc_result.h"
#include "log/log_manager.h"

namespace {

using namespace pmc_test;

// Collects the lines the "snmp" logger writes.
class CaptureOutput final : public IPmcLogOutput {
 public:
  int QueryInterface(const char*, void**) override { return -4; }
  // Destroy and Release do nothing because the object is a plain member of the fixture; freeing it
  // from here would destroy it twice.
  void Destroy(bool) override {}
  void Release() override {}
  const char* KindName() const override { return "capture"; }
  const char* OutputName() const override { return "capture"; }
  int WriteLine(const char* line) override {
    // Stores its own copy, so the text can still be compared after the logger's call has returned.
    lines.emplace_back(line);
    return 0;
  }
  // Compares only the end of each line, so whatever the logger writes before the message does not
  // matter. A test that also cares about the level puts it into the text, as
  // SurplusBytesAreCutWithANote does with "Info , ".
  bool Saw(const std::string& text) const {
    for (const auto& line : lines)
      if (line.ends_with(text)) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// Gives each test a fresh capture on the shared "snmp" logger, plus builders for one-varbind
// messages.
class CodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logger_ = PmcModuleLogger("snmp");
    // The mask must let info lines through as well as errors, since the test of surplus bytes
    // looks for an info line.
    logger_->SetLevelMask(31);
    logger_->AddOutput(&capture_);
  }
  // The logger was handed the address of capture_, which dies with the fixture, so it has to be
  // reset before that.
  void TearDown() override { logger_->Reset(); }

  // A one-varbind PDU of the type and value.
  static PmcOwned<PmcPdu> Pdu(int type, int32_t id, const char* oid, IPmsValue* value) {
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    pdu->SetType(type);
    pdu->SetRequestId(id);
    // A null value is allowed here; it goes out as NULL, the bytes 05 00.
    pdu->Add(Oid(oid), value);
    return pdu;
  }

  // The bytes of a message that carries only the value, to check its encoding.
  static std::vector<uint8_t> ValueBytes(IPmsValue* value) {
    // The one-byte OID 1.3 (1 * 40 + 3 = 43, or 2B), the one-byte request id and the empty
    // community keep everything before the value at a fixed size.
    auto pdu = Pdu(kPmsPduGet, 1, "1.3", value);
    auto target = Target(1, "");
    int result = 0;
    std::vector<uint8_t> message = Encode(pdu.get(), target.get(), &result);
    EXPECT_EQ(result, 0);
    // 30 L 02 01 01 04 00 A0 L 02 01 01 02 01 00 02 01 00 30 L 30 L 06 01 2B <value>
    const size_t value_at = 2 + 3 + 2 + 2 + 9 + 2 + 2 + 3;
    // The value starts at offset 25. That holds only while each length before it fits in one byte,
    // so the whole message content must stay below 128 bytes.
    return std::vector<uint8_t>(message.begin() + static_cast<long>(value_at), message.end());
  }

  PmcLogger* logger_ = nullptr;
  CaptureOutput capture_;
};

// The lengths nest from the inside out: the varbind holds 10 + 2 = 12 bytes (0C), the list 14
// (0E), the PDU 9 + 16 = 25 (19) and the message 3 + 8 + 27 = 38 (26). With its own two header
// bytes the message takes 40, the size that MessageOneByteTooLargeLeavesTheCursor relies on.
TEST_F(CodecTest, GetRequestMatchesTheReferenceBytes) {
  auto pdu = Pdu(kPmsPduGet, 1, "1.3.6.1.2.1.1.5.0", nullptr);
  auto target = Target(0, "public");
  int result = 0;
  EXPECT_EQ(Encode(pdu.get(), target.get(), &result),
            Hex("30 26 02 01 00 04 06 70 75 62 6C 69 63 A0 19 02 01 01 02 01 00 02 01 00 30 0E 30 0C 06 08 "
                "2B 06 01 02 01 01 05 00 05 00"));
  EXPECT_EQ(result, 0);
}

// Integers take the fewest two's complement bytes that keep the sign: 128 needs a leading 00
// because 80 alone means -128, and -129 becomes FF 7F. The unsigned kinds follow the same rule, so
// 4294967295 takes five bytes. In 2.999.128 the first two arcs merge into 2 * 40 + 999 = 1079,
// written in base 128 as 88 37, and 128 becomes 81 00.
TEST_F(CodecTest, ValueEncodings) {
  struct Case {
    int tag;
    const char* text;
    const char* bytes;
  } cases[] = {
      {kPmsInteger, "127", "02 01 7F"},       {kPmsInteger, "128", "02 02 00 80"},
      {kPmsInteger, "-128", "02 01 80"},      {kPmsInteger, "-129", "02 02 FF 7F"},
      {kPmsInteger, "0", "02 01 00"},         {kPmsInteger, "-2147483648", "02 04 80 00 00 00"},
      {kPmsGauge32, "4294967295", "42 05 00 FF FF FF FF"}, {kPmsCounter32, "128", "41 02 00 80"},
      {kPmsTimeTicks, "0", "43 01 00"},       {kPmsOctetString, "ab", "04 02 61 62"},
      {kPmsOpaque, "x", "44 01 78"},          {kPmsIpAddress, "10.0.0.1", "40 04 0A 00 00 01"},
      {kPmsOid, "", "06 00"},                 {kPmsOid, "2.999.128", "06 04 88 37 81 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueBytes(Value(c.tag, c.text)), Hex(c.bytes));
  }
  IPmsValue* counter64 = PmcCreateValue(kPmsCounter64, nullptr);
  // A high word of 1 over a low word of 0 is 4294967296, which needs five content bytes.
  counter64->SetHigh(1);
  EXPECT_EQ(ValueBytes(counter64), Hex("46 05 01 00 00 00 00"));
  // The exception kinds consist of a tag and a zero length, with no content.
  EXPECT_EQ(ValueBytes(PmcCreateValue(kPmsNoSuchInstance, nullptr)), Hex("81 00"));
}

// The writer fills its area from the end towards the front, so the length put first, 200 (81 C8),
// stands last, and 300 (82 01 2C) lands before it. Position is then 3, the index of the first byte
// in use. Each call returns the number of bytes it wrote.
TEST_F(CodecTest, LengthForms) {
  uint8_t area[8];
  BerWriter writer(area, sizeof area);
  EXPECT_EQ(writer.PutLength(200), 2u);
  EXPECT_EQ(writer.PutLength(300), 3u);
  EXPECT_EQ(std::vector<uint8_t>(area + writer.Position(), area + 8), Hex("82 01 2C 81 C8"));
}

// BER packs the first two arcs into one subidentifier, so an OID with a single arc has no
// encoding. An empty OID is different: ValueEncodings shows it written as 06 00.
TEST_F(CodecTest, OidOfOneArcIsRefused) {
  auto pdu = Pdu(kPmsPduGet, 1, "1", nullptr);
  auto target = Target(0, "public");
  int result = 0;
  Encode(pdu.get(), target.get(), &result);
  EXPECT_EQ(result, kPmcBadArgument);
  EXPECT_TRUE(capture_.Saw("encode error:oid size is 1."));
}

TEST_F(CodecTest, MessageOneByteTooLargeLeavesTheCursor) {
  auto pdu = Pdu(kPmsPduGet, 1, "1.3.6.1.2.1.1.5.0", nullptr);
  // The message needs exactly 40 bytes, so the two sizes sit on either side of the limit.
  for (int64_t size : {40, 39}) {
    auto target = Target(0, "public", size);
    PmcRawPacket raw;
    // Starts at a value the encoder would not produce here, so the check below proves that count
    // is written on failure too.
    uint32_t count = 99;
    const int result = PmcGetCodecRegistry()->Encode(pdu.get(), target.get(), &raw, &count);
    if (size == 40) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(raw.MessageLength(), 40u);
    } else {
      EXPECT_EQ(result, kPmcTooLarge);
      // A failed encode must not leave a half-written message behind the cursor; it stays at the
      // start of the buffer.
      EXPECT_EQ(raw.Cursor(), raw.Buffer());
      EXPECT_EQ(count, 1u);  // the varbind fitted, the header did not
    }
  }
}

// Encoding runs backwards, so the varbinds that fit are the last ones of the list, and the count
// is reported even though the call fails. A caller can use it to judge how many varbinds to send
// at once.
TEST_F(CodecTest, CountTellsHowManyOfTheLastVarbindsFitted) {
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  pdu->SetType(kPmsPduGet);
  for (int i = 0; i < 50; ++i) pdu->Add(Oid(("1.3.6.1.2.1.25.3.2.1.3." + std::to_string(i)).c_str()), nullptr);
  auto target = Target(1, "public", 200);
  uint32_t count = 0;
  PmcRawPacket raw;
  EXPECT_EQ(PmcGetCodecRegistry()->Encode(pdu.get(), target.get(), &raw, &count), kPmcTooLarge);
  // Each varbind takes 17 or 18 bytes; some but not all of the 200 fitted.
  EXPECT_GT(count, 5u);
  // Eleven varbinds of 17 bytes take 187 of the 200 bytes, while a twelfth would bring them to
  // 204.
  EXPECT_LT(count, 12u);
}

// The PDU holds a trap as one OID, and the encoder splits it into the version-1 fields. Under
// 1.3.6.1.6.3.1.1.5.0 the last arc minus one is the generic number, so a final 3 gives generic 2
// and specific 0. Elsewhere the arc before the last must be 0: 1.3.6.1.4.1.99.0.17 gives generic 6
// and specific 17, while 99.1.17 is refused.
TEST_F(CodecTest, TrapsInTheInternalTrapOidForm) {
  struct Case {
    const char* trap_oid;
    int result;
    const char* enterprise;
    int generic;
    int specific;
  } cases[] = {
      {"1.3.6.1.6.3.1.1.5.0.3", 0, "1.3.6.1.6.3.1.1.5", 2, 0},
      {"1.3.6.1.4.1.99.0.17", 0, "1.3.6.1.4.1.99", 6, 17},
      {"1.3.6.1.4.1.99.1.17", -2, nullptr, 0, 0},
      // Generic traps the decoder would refuse: -1 and 7 are never written.
      {"1.3.6.1.6.3.1.1.5.0.0", -2, nullptr, 0, 0},
      {"1.3.6.1.6.3.1.1.5.0.8", -2, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trap_oid);
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    pdu->SetType(kPmsPduTrap);
    pdu->SetEnterprise(Oid(c.trap_oid));
    IPmsValue* ticks = PmcCreateValue(kPmsTimeTicks, nullptr);
    ticks->SetUnsigned(500);
    pdu->SetTimeStamp(ticks);
    pdu->Add(Oid("1.3.6.1.2.1.2.2.1.1.2"), PmcCreateValueWithNumber(2, kPmsInteger, nullptr));
    auto target = Target(0, "public");
    int result = 0;
    const std::vector<uint8_t> bytes = Encode(pdu.get(), target.get(), &result);
    ASSERT_EQ(result, c.result);
    // A refused trap has no message to read back.
    if (result) continue;

    // The body reads enterprise, agent-addr 0.0.0.0, generic, specific, time.
    PmcRawPacket raw;
    Fill(&raw, bytes);
    PmcOwned<PmcPdu> back(PmcCreatePdu(nullptr));
    ASSERT_EQ(PmcGetCodecRegistry()->Decode(&raw, back.get(), nullptr, kPmsTargetCommunity), 0);
    // The decoder joins enterprise, generic and specific again, so the OID must come back as it
    // was set.
    EXPECT_EQ(back->GetEnterprise()->Text(), c.trap_oid);
    EXPECT_EQ(back->GetTimeStamp()->GetUnsigned(nullptr), 500u);
    const std::vector<uint8_t> agent_and_traps = Hex("40 04 00 00 00 00");
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), agent_and_traps.begin(), agent_and_traps.end()), bytes.end());
    // Both numbers are below 128 in the accepted cases, so each is an INTEGER with one content
    // byte.
    std::vector<uint8_t> generic_specific = {0x02, 0x01, static_cast<uint8_t>(c.generic), 0x02, 0x01,
                                             static_cast<uint8_t>(c.specific)};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), generic_specific.begin(), generic_specific.end()), bytes.end());
  }
}

// The trap body with enterprise and agent address exists only in version 1, so both directions
// refuse a trap PDU in a message whose version field is 1.
TEST_F(CodecTest, TrapsNeedVersion1) {
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  pdu->SetType(kPmsPduTrap);
  pdu->SetEnterprise(Oid("1.3.6.1.6.3.1.1.5.0.1"));
  pdu->SetTimeStamp(PmcCreateValue(kPmsTimeTicks, nullptr));
  auto target = Target(1, "public");
  int result = 0;
  Encode(pdu.get(), target.get(), &result);
  EXPECT_EQ(result, kPmcNotSupported);

  // An SNMPv2 trap PDU in a version-1 message.
  PmcRawPacket raw;
  // The lengths in these bytes are consistent, so the refusal comes from the pairing of PDU tag A7
  // with version field 1 and not from a malformed message.
  Fill(&raw, Hex("30 18 02 01 01 04 06 70 75 62 6C 69 63 A7 0B 02 01 01 02 01 00 02 01 00 30 00"));
  PmcOwned<PmcPdu> back(PmcCreatePdu(nullptr));
  EXPECT_EQ(PmcGetCodecRegistry()->Decode(&raw, back.get(), nullptr, 0), kPmcNotSupported);
}

// Round trip of every PDU type but the trap, with every value kind that
// has an encoding.
TEST_F(CodecTest, RoundTripOfEveryPduTypeAndValueKind) {
  // A null text marks the kinds that have no content to parse. Several entries sit where a sign or
  // width error would show: Counter32 holds a number above the signed 32-bit range, Counter64
  // holds its maximum, and the octet string contains a control byte.
  const std::pair<int, const char*> values[] = {
      {kPmsInteger, "-123456"},      {kPmsOctetString, "Printer\x01 tray"},
      {kPmsNull, nullptr},           {kPmsOid, "1.3.6.1.4.1.2699.1.2"},
      {kPmsIpAddress, "192.168.7.9"}, {kPmsCounter32, "4000000000"},
      {kPmsGauge32, "77"},           {kPmsTimeTicks, "123456789"},
      {kPmsOpaque, "opaque"},        {kPmsCounter64, "18446744073709551615"},
      {kPmsNoSuchObject, nullptr},
      {kPmsNoSuchInstance, nullptr}, {kPmsEndOfMibView, nullptr},
  };
  // Type 4 is the trap, tested separately, and tag A7 decodes to that same type, so 7 could not
  // come back as 7.
  for (int type : {0, 1, 2, 3, 5, 6, 8}) {
    for (int version : {0, 1}) {
      SCOPED_TRACE(type * 10 + version);
      PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
      pdu->SetType(type);
      // The ids run from -7 for type 0 to 1 for type 8, which covers negative, zero and positive
      // ids.
      pdu->SetRequestId(-7 + type);
      // Only the response carries an error, status 5 at index 3; the other types are sent with
      // zeros.
      pdu->SetErrorStatus(type == 2 ? 5 : 0);
      pdu->SetErrorIndex(type == 2 ? 3 : 0);
      int arc = 0;
      for (const auto& [tag, text] : values) {
        IPmsValue* value = text ? Value(tag, text) : PmcCreateValue(tag, nullptr);
        ASSERT_NE(value, nullptr) << tag;
        // The running arc gives each varbind its own OID, so a swapped or dropped varbind breaks
        // the comparison.
        pdu->Add(Oid(("1.3.6.1.2.1.43.5.1.1." + std::to_string(++arc) + ".1").c_str()), value);
      }
      auto target = Target(version, "s3cret");
      int result = 0;
      const std::vector<uint8_t> bytes = Encode(pdu.get(), target.get(), &result);
      ASSERT_EQ(result, 0);

      PmcRawPacket raw;
      Fill(&raw, bytes);
      PmcOwned<PmcSnmpPacket> packet(PmcCreateSnmpPacket(nullptr));
      // A fresh packet has neither target nor PDU, so the decoder creates both, and the kind
      // passed here decides which target it makes.
      ASSERT_EQ(PmcGetCodecRegistry()->DecodePacket(&raw, packet.get(), kPmsTargetCommunity), 0)
          << (capture_.lines.empty() ? "" : capture_.lines.back());
      EXPECT_TRUE(packet->GetTarget()->Equals(target.get()));
      EXPECT_EQ(packet->GetTarget()->GetVersion(), version);
      // Decoding marks the statuses; the sender's list had none.
      if (type == 2) pdu->GetVarBindList()->MarkOne(5, 3);
      EXPECT_TRUE(packet->GetPdu()->Equals(pdu.get()));
    }
  }
}

// Two refusals with the same code: a value kind that has no encoding in a varbind, and a target
// that is not community-based.
TEST_F(CodecTest, UnsupportedValueKindsAreRefused) {
  auto pdu = Pdu(kPmsPduSet, 1, "1.3.6", PmcCreateValue(kPmsUdpAddress, nullptr));
  auto target = Target(0, "public");
  int result = 0;
  Encode(pdu.get(), target.get(), &result);
  EXPECT_EQ(result, kPmcNotSupported);
  PmcOwned<PmcUsmTarget> user(PmcCreateUsmTarget(nullptr));
  user->SetMaxMessageSize(1400);
  auto get = Pdu(kPmsPduGet, 1, "1.3.6", nullptr);
  Encode(get.get(), user.get(), &result);
  EXPECT_EQ(result, kPmcNotSupported);
}

// A GetResponse for sysName.0 with the text "printer", decoded in cases.
const char kResponse[] =
    "30 2D 02 01 01 04 06 70 75 62 6C 69 63 A2 20 02 01 2A 02 01 00 02 01 00 30 15 30 13 06 08 2B 06 01 02 01 01 "
    "05 00 04 07 70 72 69 6E 74 65 72";

TEST_F(CodecTest, DecodesAResponse) {
  PmcRawPacket raw;
  Fill(&raw, Hex(kResponse));
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  PmcOwned<PmcCommunityTarget> target(PmcCreateCommunityTarget(nullptr));
  // With a target supplied, the kind is not consulted, so -1 does no harm here; RegistrySelection
  // shows it refused when there is no target.
  ASSERT_EQ(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), target.get(), -1), 0);
  EXPECT_EQ(pdu->GetType(), kPmsPduResponse);
  // The request id is the byte 2A in the message.
  EXPECT_EQ(pdu->GetRequestId(), 42);
  EXPECT_STREQ(target->GetCommunity(), "public");
  EXPECT_EQ(target->GetVersion(), 1);
  PmcVarBind* varbind = pdu->GetVarBindList()->At(0);
  EXPECT_EQ(varbind->GetOid()->Text(), "1.3.6.1.2.1.1.5.0");
  PmcOwned<PmcOctets> text(varbind->GetValue()->TextAsOctets(nullptr));
  EXPECT_STREQ(text->Text(), "printer");
}

TEST_F(CodecTest, SurplusBytesAreCutWithANote) {
  std::vector<uint8_t> bytes = Hex(kResponse);
  // The outer length accounts for 47 bytes, so the five added here lie beyond the message.
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
  PmcRawPacket raw;
  Fill(&raw, bytes);
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  EXPECT_EQ(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), nullptr, 0), 0);
  EXPECT_TRUE(capture_.Saw("Info , received packet is redundancy. be cut down."));
}

TEST_F(CodecTest, PeekReadsTheHeaderOnly) {
  // The varbind list is broken; the header before it is fine.
  std::vector<uint8_t> bytes = Hex(kResponse);
  // The last nine bytes are the value: tag 04, length 07 and seven letters. This overwrites the
  // tag with one that a full decode refuses, as MalformedMessages shows.
  bytes[bytes.size() - 9] = 0x47;
  PmcRawPacket raw;
  Fill(&raw, bytes);
  int32_t status = -1, id = -1;
  EXPECT_EQ(PmcGetCodecRegistry()->Peek(&raw, &status, &id, 0), 0);
  EXPECT_EQ(id, 42);
  EXPECT_EQ(status, 0);
  // Both output pointers are required.
  EXPECT_EQ(PmcGetCodecRegistry()->Peek(&raw, &status, nullptr, 0), kPmcBadArgument);
}

TEST_F(CodecTest, DecodeReusesTheVarbindsItFinds) {
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  // Three varbinds are present and the answer brings two, so the first two must be refilled in
  // place and the third removed.
  for (const char* oid : {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.3.0"}) pdu->Add(Oid(oid), nullptr);
  PmcVarBind* first = pdu->GetVarBindList()->At(0);
  PmcVarBind* second = pdu->GetVarBindList()->At(1);
  PmcOwned<PmcPdu> answer(PmcCreatePdu(nullptr));
  answer->SetType(kPmsPduResponse);
  answer->Add(Oid("1.3.6.1.2.1.1.5.0"), Value(kPmsOctetString, "a"));
  answer->Add(Oid("1.3.6.1.2.1.1.1.0"), Value(kPmsOctetString, "b"));
  auto target = Target(1, "public");
  int result = 0;
  PmcRawPacket raw;
  Fill(&raw, Encode(answer.get(), target.get(), &result));
  ASSERT_EQ(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), nullptr, 0), 0);
  ASSERT_EQ(pdu->GetVarBindList()->Count(), 2u);
  // Compares addresses, not contents: pointers a caller holds to the varbinds stay valid over a
  // decode.
  EXPECT_EQ(pdu->GetVarBindList()->At(0), first);
  EXPECT_EQ(pdu->GetVarBindList()->At(1), second);
}

// A definite-length element around its parts.
std::vector<uint8_t> T(uint8_t tag, std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> content;
  for (const auto& part : parts) content.insert(content.end(), part.begin(), part.end());
  std::vector<uint8_t> element{tag};
  // Below 128 the length is a single byte. Above that, two length bytes follow 82, enough for
  // content up to 65535; 200 would become 82 00 C8, longer than necessary but valid BER.
  if (content.size() < 128) {
    element.push_back(static_cast<uint8_t>(content.size()));
  } else {
    element.push_back(0x82);
    element.push_back(static_cast<uint8_t>(content.size() >> 8));
    element.push_back(static_cast<uint8_t>(content.size()));
  }
  element.insert(element.end(), content.begin(), content.end());
  return element;
}

// A version-1 response message around a PDU body (after the header).
std::vector<uint8_t> Response(std::initializer_list<std::vector<uint8_t>> list, const char* header = "02 01 01 02 01 00 02 01 00") {
  // The lengths are computed around whatever the caller passes, so an odd header or varbind is the
  // only thing wrong with the message. The header stands for request id, error status and error
  // index.
  return T(0x30, {Hex("02 01 01 04 00"), T(0xA2, {Hex(header), T(0x30, list)})});
}

// A varbind named 1.3 around raw value bytes, which may be invalid.
std::vector<uint8_t> VarBind(const char* value) { return T(0x30, {Hex("06 01 2B"), Hex(value)}); }

// Malformed answers: each gives its code (and log line), never a read past
// the bytes that arrived.
TEST_F(CodecTest, MalformedMessages) {
  std::vector<uint8_t> longer = Hex(kResponse);
  // The message now claims 46 content bytes while 45 are present.
  longer[1] += 1;
  std::vector<uint8_t> pdu_length = Response({});
  // Index 8 is the PDU length: two bytes of outer header, three of version, two of empty
  // community, then the PDU tag at 7.
  pdu_length[8] += 1;
  std::vector<uint8_t> list_length = Response({});
  // With no varbinds the last byte is the length of the list, which now claims a byte that is not
  // there.
  list_length.back() = 1;
  // A second NULL sits inside the varbind, so its length says 7 while OID and value use 5.
  std::vector<uint8_t> varbind_length = Response({T(0x30, {Hex("06 01 2B 05 00 05 00")})});
  std::vector<uint8_t> truncated = Hex(kResponse);
  truncated.resize(20);
  // A null log means that only the result code is checked for that case.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int result;
    const char* log;
  } cases[] = {
      {"outer length claims more", longer, -250, "decode error: lack of received packet. can't go on decoding any more."},
      {"version 3", T(0x30, {Hex("02 01 03 04 00"), T(0xA2, {Hex("02 01 01 02 01 00 02 01 00 30 00")})}), -250,
       "decode error: unsupported snmp version."},
      {"unknown pdu tag", T(0x30, {Hex("02 01 01 04 00"), T(0xA9, {Hex("02 01 01 02 01 00 02 01 00 30 00")})}), -250,
       "decode error: unknown pdu type."},
      {"pdu length", pdu_length, -250, "decode error: pdu length is wrong."},
      {"error status 19", Response({}, "02 01 01 02 01 13 02 01 00"), -250, "decode error: error_status's value is wrong."},
      {"list length", list_length, -250, nullptr},
      {"value tag 0x47", Response({VarBind("47 01 00")}), -250, "decode error: unknown asn type."},
      {"varbind length", varbind_length, -250, "decode error: length of var bind is wrong."},
      {"long length form", Hex("30 85 00 00 00 00 0E 02 01 01 04 00 A2 07 02 01 01 02 01 00"), -250, nullptr},
      {"indefinite length", Hex("30 80 02 01 01 04 00 A2 07 02 01 01 02 01 00 00 00"), -250, nullptr},
      {"five-byte integer", Response({}, "02 05 01 00 00 00 00 02 01 00 02 01 00"), -250, nullptr},
      {"six-byte integer", Response({}, "02 06 00 00 00 00 00 01 02 01 00 02 01 00"), -250, nullptr},
      {"subidentifier beyond 32 bits", Response({T(0x30, {Hex("06 06 2B 90 80 80 80 00 05 00")})}), -250,
       "decode error. oid format is wrong."},
      {"subidentifier runs past the oid", Response({T(0x30, {Hex("06 02 2B 81 05 00")})}), -250, nullptr},
      {"truncated", truncated, -250, nullptr},
      {"wrong outer tag", Hex("31 03 02 01 01"), -250, nullptr},
      {"counter64 of ten bytes", Response({VarBind("46 0A 00 00 00 00 00 00 00 00 00 01")}), -250,
       "decode error: counter64 format is wrong."},
      {"ip address of 3 bytes", Response({VarBind("40 03 01 02 03")}), -2, nullptr},
      {"generic trap 7", T(0x30, {Hex("02 01 00 04 00"), T(0xA4, {Hex("06 02 2B 06 40 04 00 00 00 00 02 01 07 02 01 00 43 01 00 30 00")})}),
       -250, "decode error: generic trap No. > 6. "},
      {"null with content", Response({VarBind("05 01 00")}), -250, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lines from an earlier case could otherwise satisfy the check of this one.
    capture_.lines.clear();
    // Exactly the bytes that arrived, so that a read past them is caught.
    PmcRawPacket raw;
    auto* block = static_cast<uint8_t*>(std::malloc(c.bytes.size()));
    std::memcpy(block, c.bytes.data(), c.bytes.size());
    raw.Attach(block, c.bytes.size(), PmcRawPacket::kRuntime);
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    EXPECT_EQ(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), nullptr, 0), c.result);
    if (c.log) {
      EXPECT_TRUE(capture_.Saw(c.log));
    }
  }
}

// Forms the encoder would not choose but the decoder takes. Five content bytes are accepted when
// the first is 00, and a signed integer then keeps the low 32 bits, so 00 FF FF FF FF reads as -1.
// For OIDs, 52 is 82 = 2 * 40 + 2, giving 2.2; 28 is 40, giving 1.0; and 81 00 is 128, giving
// 2.48. An integer without content is 0.
TEST_F(CodecTest, DecodedNumberForms) {
  struct Case {
    const char* value;
    int tag;
    const char* text;
  } cases[] = {
      {"02 05 00 FF FF FF FF", kPmsInteger, "-1"},  {"42 05 00 FF FF FF FF", kPmsGauge32, "4294967295"},
      {"06 01 52", kPmsOid, "2.2"},                 {"06 01 28", kPmsOid, "1.0"},
      {"06 02 81 00", kPmsOid, "2.48"},             {"46 09 00 FF FF FF FF FF FF FF FF", kPmsCounter64, "18446744073709551615"},
      {"02 00", kPmsInteger, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<uint8_t> bytes = Response({VarBind(c.value)});
    PmcRawPacket raw;
    Fill(&raw, bytes);
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    ASSERT_EQ(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), nullptr, 0), 0);
    IPmsValue* decoded = pdu->GetVarBindList()->At(0)->GetValue();
    EXPECT_EQ(decoded->Tag(), c.tag);
    PmcOwned<PmcOctets> text(decoded->TextAsOctets(nullptr));
    EXPECT_STREQ(text->Text(), c.text);
  }
}

TEST_F(CodecTest, RegistrySelection) {
  PmcCodecRegistry* registry = PmcGetCodecRegistry();
  EXPECT_STREQ(registry->Name(), "TransStream");
  EXPECT_EQ(registry->Select("Other"), kPmcBadArgument);
  // A failed Select leaves the earlier selection in force.
  EXPECT_STREQ(registry->Name(), "TransStream");
  // Null clears the selection, after which Encode reports kPmcNothing.
  EXPECT_EQ(registry->Select(nullptr), 0);
  PmcRawPacket raw;
  auto pdu = Pdu(kPmsPduGet, 1, "1.3.6", nullptr);
  auto target = Target(0, "public");
  EXPECT_EQ(registry->Encode(pdu.get(), target.get(), &raw, nullptr), kPmcNothing);
  // Needed beyond this test: the registry is shared by the process, and the other tests expect
  // this codec to be selected.
  EXPECT_EQ(registry->Select("TransStream"), 0);
  EXPECT_EQ(registry->Encode(pdu.get(), target.get(), &raw, nullptr), 0);
  // Neither a target nor a usable kind is given, so the decoder cannot tell which target to
  // create.
  EXPECT_EQ(registry->Decode(&raw, pdu.get(), nullptr, -1), kPmcBadArgument);
  EXPECT_TRUE(capture_.Saw("decode error: unknown translate type."));
}

}  // namespace
