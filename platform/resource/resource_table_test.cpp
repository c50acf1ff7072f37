/*
 * Compiles a small script with velrc and feeds the resulting bytes to ParseTable, first intact and
 * then damaged in one field at a time. The fixture compiles a new table for each test, and the
 * damage is done to copies, so each case starts from a well-formed table. The entries point into
 * the bytes they were parsed from, so those bytes must outlive the Table.
 */
#include "resource/resource_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "rc_compiler.h"
#include "velwin/resource.h"
#include "velwin/win_error.h"

namespace velwin::resource {
namespace {

// Copies the bytes out because an offset in the vector need not be aligned for a uint32_t.
uint32_t U32At(const std::vector<uint8_t>& t, size_t at) {
  uint32_t v;
  std::memcpy(&v, t.data() + at, 4);
  return v;
}
// Writes only the low `width` bytes of v, which relies on a little-endian host: value 2 with width
// 2 becomes the bytes 02 00.
void Put(std::vector<uint8_t>& t, size_t at, uint32_t v, size_t width) { std::memcpy(t.data() + at, &v, width); }

// A table with a string block (entry 0) and a resource whose type and name
// are strings (entry 1).
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velrc::Output out;
    std::string error;
    ASSERT_TRUE(velrc::Compile("STRINGTABLE\n1 \"a\"\nRESOURCE NAMED Thing blob.bin\n", VEL_RESOURCE_TESTDATA, &out, &error))
        << error;
    bytes_ = out.table;
  }
  std::vector<uint8_t> bytes_;
};

TEST_F(TableTest, CompiledTableParses) {
  Table table;
  ASSERT_EQ(ParseTable(bytes_, &table), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(table.entries.size(), 2u);
  const Entry& block = table.entries[0];
  EXPECT_TRUE(block.type.Matches(RT_STRING));
  EXPECT_TRUE(block.name.Matches(MAKEINTRESOURCEW(1)));
  EXPECT_TRUE(block.name.Matches(u"#1"));
  EXPECT_FALSE(block.name.Matches(u"#01x"));
  // Sixteen 16-bit lengths plus the one character of "a" make 34 bytes.
  EXPECT_EQ(block.size, 2u * 16 + 2);
  const Entry& named = table.entries[1];
  EXPECT_TRUE(named.type.Matches(u"named"));
  EXPECT_TRUE(named.name.Matches(u"THING"));
  EXPECT_FALSE(named.name.Matches(MAKEINTRESOURCEW(1)));

  const WCHAR* text = nullptr;
  size_t length = 9;
  ASSERT_TRUE(StringInBlock({block.data, block.size}, 1, &text, &length));
  EXPECT_EQ(std::u16string(text, length), u"a");
  ASSERT_TRUE(StringInBlock({block.data, block.size}, 15, &text, &length));
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(StringInBlock({block.data, block.size}, 16, &text, &length));
  // String 15 is empty, so its length is the block's last two bytes; one byte less cuts that
  // length in half.
  EXPECT_FALSE(StringInBlock({block.data, block.size - 1}, 15, &text, &length));
}

TEST_F(TableTest, MalformedTablesAreRefused) {
  const size_t total = bytes_.size();
  // Entries begin at offset 24 and take 20 bytes each, so entry 1 begins at 44 with the offset of
  // its type string.
  const uint32_t type_name_at = U32At(bytes_, 44);  // entry 1's type string
  const struct {
    const char* what;
    size_t at;
    uint32_t value;
    size_t width;
  } cases[] = {
      {"magic", 0, 'X', 1},
      {"version", 4, 2, 2},
      {"header size", 6, 28, 2},
      {"total beyond the bytes", 8, static_cast<uint32_t>(total + 4), 4},
      {"total inside the header", 8, 20, 4},
      {"entry count", 12, 1000, 4},
      {"entry array unaligned", 16, 26, 4},
      {"entry array beyond", 16, static_cast<uint32_t>(total), 4},
      {"reserved", 20, 1, 4},
      {"type id above 16 bits", 24, 0x10000, 4},
      {"unknown flag", 34, 4, 2},
      {"data offset odd", 36, 89, 4},
      {"data beyond the table", 36, static_cast<uint32_t>(total), 4},
      {"data size", 40, 0xFFFFFFFF, 4},
      {"string offset odd", 44, type_name_at + 1, 4},
      {"string offset beyond", 44, static_cast<uint32_t>(total), 4},
      {"string empty", type_name_at, 0, 2},
      {"string too long", type_name_at, 0xFFFF, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = bytes_;
    Put(bytes, c.at, c.value, c.width);
    Table table;
    EXPECT_EQ(ParseTable(bytes, &table), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_TRUE(table.entries.empty());
  }
  Table table;
  // The header is 24 bytes long, so 23 bytes fall one short of it.
  EXPECT_EQ(ParseTable(std::span(bytes_).first(23), &table), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The data must be aligned as the loader hands out UTF-16 pointers into it.
  std::vector<uint8_t> shifted(bytes_.size() + 1);
  // Starting one byte into the vector makes the address odd while the contents stay well-formed,
  // so alignment is the sole reason to refuse.
  std::memcpy(shifted.data() + 1, bytes_.data(), bytes_.size());
  EXPECT_EQ(ParseTable(std::span(shifted).subspan(1), &table), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
}  // namespace velwin::resource
