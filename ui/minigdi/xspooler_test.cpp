// The spool buffer: when it grows, by how much, and that its content stays
// a terminated string; attaching a back end empties it.
#include "xspooler.h"

#include <gtest/gtest.h>

#include <string>

#include "xdriver_ps.h"

namespace Qvpf {
namespace {

TEST(XSpooler, GrowsOnlyWhenTheFreeSpaceIsUsedUp) {
  struct Case {
    uint32_t first, second;  // two appends to a fresh buffer
    uint32_t capacity;       // after both
  };
  const Case cases[] = {
      {1023, 0, 1024},     // one byte less than the free space
      {1024, 0, 3072},     // exactly the free space grows (by 1024 + 1024)
      {3000, 0, 4096},     // 1024 + 2048 + 1024
      {1000, 23, 1024},    // 1 byte left free for the zero
      {1000, 24, 2048},    // the second append meets the free space
      {0, 0, 1024},        // nothing changes nothing
      {2048, 1024, 4096},  // 1024 + 3072; then 2048 free > 1024: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
    CXSpooler spooler;
    ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
    const std::string a(c.first, 'a'), b(c.second, 'b');
    ASSERT_TRUE(CXSpooler::Append(spooler.buffer, a.data(), c.first));
    ASSERT_TRUE(CXSpooler::Append(spooler.buffer, b.data(), c.second));
    EXPECT_EQ(spooler.buffer->capacity, c.capacity);
    EXPECT_EQ(spooler.buffer->length, c.first + c.second);
    EXPECT_LT(spooler.buffer->length, spooler.buffer->capacity);
    EXPECT_EQ(std::string(spooler.buffer->Text()), a + b);
  }
}

TEST(XSpooler, OpenKeepsAnOpenedBufferAndRefusesWithoutOne) {
  CXSpooler spooler;
  EXPECT_FALSE(CXSpooler::Append(spooler.buffer, "x", 1));  // never opened
  ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
  ASSERT_TRUE(CXSpooler::Append(spooler.buffer, "kept", 4));
  XSpoolBuffer* before = spooler.buffer;
  ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
  EXPECT_EQ(spooler.buffer, before);
  EXPECT_STREQ(spooler.buffer->Text(), "kept");

  XSpoolBuffer* own = nullptr;  // a caller's buffer of its own
  ASSERT_TRUE(CXSpooler::Open(own));
  std::string many;
  for (int i = 0; i < 500; ++i) {
    const std::string piece = std::to_string(i) + ",";
    many += piece;
    ASSERT_TRUE(CXSpooler::Append(own, piece.data(), uint32_t(piece.size())));
  }
  EXPECT_EQ(std::string(own->Text(), own->length), many);
  CXSpooler::Free(own);
  EXPECT_EQ(own, nullptr);
}

TEST(XSpooler, AttachingEmptiesTheBufferAndWritesGoThere) {
  CXSpooler spooler;
  ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
  ASSERT_TRUE(CXSpooler::Append(spooler.buffer, "old text", 8));
  CXDriverPS driver;
  driver.AttachSpooler(&spooler);
  EXPECT_EQ(spooler.buffer->length, 0u);
  EXPECT_STREQ(spooler.buffer->Text(), "");
  EXPECT_TRUE(driver.WriteString("ab"));
  EXPECT_TRUE(driver.WriteString(""));
  EXPECT_TRUE(driver.WriteBytes(nullptr, 5));
  const uint8_t zeros[3] = {0, 'c', 0};
  EXPECT_TRUE(driver.WriteBytes(zeros, 3));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(spooler.buffer->Data()), spooler.buffer->length),
            std::string("ab\0c\0", 5));
}

}  // namespace
}  // namespace Qvpf
