// The codes the encoder writes for the fixed tables, and the bit packing of
// an output code buffer.
#include <gtest/gtest.h>

#include <string>

#include "alla/encoder/huffman_enc.h"
#include "alla/encoder/out_code_buffer.h"
#include "alla/testing/harness.h"

namespace alla {
namespace {

// Spells the code of v as a string of 0 and 1, highest bit first. A value outside every group
// gives "undefined"; its report goes to a local record and is dropped.
std::string bits_of(const Group* rows, int32_t groups, int32_t v) {
  ErrorRecord error;
  const int32_t g = HuffmanEnc::get_group(rows, v, groups, &error);
  if (g < 0) return "undefined";
  const HuffmanEnc::Code c = HuffmanEnc::code_of(rows[g], v);
  std::string s;
  for (int i = c.length - 1; i >= 0; --i) s += ((c.bits >> i) & 1) ? '1' : '0';
  return s;
}

TEST(AllaCodes, ValuesCodeAsTheTablesSay) {
  struct {
    const Group* rows;
    int32_t groups;
    int32_t value;
    const char* bits;
  } cases[] = {
      {kOrderTable1, kOrderGroups, 5, "10"},
      {kOrderTable1, kOrderGroups, 0, "0"},
      {kOrderTable2, kOrderGroups, 5, "0"},
      {kOrderTable2, kOrderGroups, 0, "10"},
      {kOrderTable2, kOrderGroups, 6, "11111"},
      {kRunTable1, kRunGroups, 1, "00"},
      {kRunTable1, kRunGroups, 5, "1001"},
      {kRunTable1, kRunGroups, 25, "1101111"},
      {kRunTable1, kRunGroups, 255, "111110" "001011101"},
      {kRunTable1, kRunGroups, 256, "111110" "001011110"},
      {kRunTable1, kRunGroups, 17057, "111111" "11111111111111"},
      {kRunTable2, kRunGroups, 4, "1101"},
      {kRunTable2, kRunGroups, 1040, "11111" "1111111111"},
      {kErrorTable1, kErrorGroups, -1, "010"},
      {kErrorTable1, kErrorGroups, 3, "01101"},
      {kErrorTable1, kErrorGroups, -3, "01111"},
      {kErrorTable1, kErrorGroups, -128, "11111" "110000"},
      {kErrorTable2, kErrorGroups, -1, "0011"},
      {kErrorTable2, kErrorGroups, 127, "11111" "0" "111001"},
      {kErrorTable3, kErrorGroups, -128, "0111"},
      {kErrorTable3, kErrorGroups, 2, "0001"},
      {kErrorTable3, kErrorGroups, 0, "1" "0" "0000000"},
      {kErrorTable3, kErrorGroups, -3, "1" "1" "0000011"},
      {kErrorTable4, kErrorGroups, 127, "01111111"},
      {kErrorTable4, kErrorGroups, -1, "10000000"},
      {kTagTable2, kTagGroups, 2, "110"},
      {kTagTable3, kTagGroups, 5, "1101"},
      {kMarkerTable5, kMarkerGroups, 2, "111"},
      {kMarkerTable6, kMarkerGroups, 2, "1000010"},
      {kMarkerTable6, kMarkerGroups, 7, "1010100"},
  };
  for (const auto& c : cases) EXPECT_EQ(bits_of(c.rows, c.groups, c.value), c.bits) << c.value;
  // 1040 has all ten of its extra bits set, so it is the last value of its group, and 1041 falls
  // past the table.
  EXPECT_EQ(bits_of(kRunTable2, kRunGroups, 1041), "undefined");
}

struct Out {
  testing::Bytes bytes;
  int calls = 0;
  int short_by = 0;  // the callback takes this many bytes less
  // Answers the bytes taken, so a nonzero short_by plays a sink that fails. The clamp keeps the
  // inserted range valid when short_by is larger than n.
  static int write(unsigned char* b, int n, void* data) {
    auto* o = static_cast<Out*>(data);
    ++o->calls;
    const int taken = n - o->short_by;
    o->bytes.insert(o->bytes.end(), b, b + std::max(taken, 0));
    return taken;
  }
};

// info holds the addresses of this object's own out and error, so a Stream must stay where it was
// made.
struct Stream {
  Out out;
  ErrorRecord error;
  Info info;
  OutCodeBuffer* buffer;
  Stream() {
    info.set_callbacks(nullptr, nullptr, Out::write, &out);
    info.set_error_record(&error);
    buffer = new OutCodeBuffer(info, 1024, 0);
  }
  ~Stream() { delete buffer; }
};

TEST(AllaOutCodeBuffer, FullBufferIsHandedOverAtOnce) {
  Stream s;
  // 256 fields of 32 bits are exactly 1024 bytes: the last put hands the buffer over without
  // waiting for another.
  for (int i = 0; i < 256; ++i) s.buffer->put(32, 0xA5A5A5A5u);
  EXPECT_EQ(s.out.calls, 1);
  // The answer includes bytes handed over earlier: nothing is left here, yet it is 1024. The
  // callback is still called, but gains no bytes.
  EXPECT_EQ(s.buffer->flush_buffer(), 1024);
  EXPECT_EQ(s.out.calls, 2);
  EXPECT_EQ(s.out.bytes.size(), 1024u);
}

TEST(AllaOutCodeBuffer, FlushPadsWithOneBits) {
  Stream s;
  s.buffer->put(3, 0b010);
  EXPECT_EQ(s.buffer->flush_buffer(), 1);
  ASSERT_EQ(s.out.bytes.size(), 1u);
  EXPECT_EQ(s.out.bytes[0], 0b01011111);
}

TEST(AllaOutCodeBuffer, FieldAcrossAWordBoundary) {
  Stream s;
  s.buffer->put(20, 0xABCDE);
  // This field takes bits 20 to 39 and so straddles bit 32: 0x123 ends the first four bytes and
  // 0x45 is the fifth. The 44 bits in all are padded to 6 bytes.
  s.buffer->put(20, 0x12345);
  s.buffer->put(4, 0x6);
  EXPECT_EQ(s.buffer->flush_buffer(), 6);
  EXPECT_EQ(s.out.bytes, (testing::Bytes{0xAB, 0xCD, 0xE1, 0x23, 0x45, 0x6F}));
  EXPECT_EQ(s.buffer->coded_bytes(), 6);
}

TEST(AllaOutCodeBuffer, ShortHandOverIsAnError) {
  {
    Stream s;
    s.out.short_by = 1;
    // Put 256 fills the buffer and the callback takes 1023 of 1024 bytes; the 44 puts after it
    // must not reach the callback again.
    for (int i = 0; i < 300; ++i) s.buffer->put(32, 0);
    EXPECT_EQ(s.error.code, kWriteByteBadBytes);
    EXPECT_EQ(s.out.calls, 1);  // closed after the failure
  }
  {
    Stream s;
    s.out.short_by = 1;
    // One byte does not fill the buffer, so the shortage first shows in the flush, which reports a
    // code of its own.
    s.buffer->put(8, 1);
    EXPECT_EQ(s.buffer->flush_buffer(), -1);
    EXPECT_EQ(s.error.code, kFlushBadBytes);
  }
}

}  // namespace
}  // namespace alla
