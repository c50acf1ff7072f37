// VERSIONINFO compiled into the Windows layout: every offset, length and
// padding of a small resource, and the script faults that name their line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rc_compiler.h"
#include "resource/resource_table.h"
#include "velwin/file_version.h"

namespace velrc {
namespace {

// Runs scripts through the whole compiler, not just the VERSIONINFO part, and checks what comes
// out. For good scripts the output table is parsed back and the version resource named 1 is cut
// out, so offsets in the tests count from the resource's own start. The layout tests read it with
// the little-endian helpers, and the last test compares the messages of faulty scripts.
std::vector<uint8_t> VersionOf(const std::string& script) {
  Output out;
  std::string error;
  EXPECT_TRUE(Compile(script, VEL_RESOURCE_TESTDATA, &out, &error)) << error;
  velwin::resource::Table table;
  EXPECT_EQ(velwin::resource::ParseTable(out.table, &table), 0u);
  for (const auto& e : table.entries)
    if (e.type.Matches(RT_VERSION) && e.name.Matches(MAKEINTRESOURCEW(1))) return {e.data, e.data + e.size};
  ADD_FAILURE() << "no version resource";
  return {};
}

// at() throws past the end, so a resource that is too short fails the test instead of reading
// foreign memory.
uint16_t U16(const std::vector<uint8_t>& d, size_t at) { return uint16_t(d.at(at) | d.at(at + 1) << 8); }
uint32_t U32(const std::vector<uint8_t>& d, size_t at) { return U16(d, at) | uint32_t(U16(d, at + 2)) << 16; }
std::u16string Text(const std::vector<uint8_t>& d, size_t at, size_t chars) {
  std::u16string s;
  for (size_t k = 0; k < chars; ++k) s.push_back(char16_t(U16(d, at + 2 * k)));
  return s;
}

TEST(RcVersion, BlocksInTheWindowsLayout) {
  // The script mixes both block spellings, decimal and hexadecimal numbers, and a text joined from
  // two strings.
  const std::vector<uint8_t> d = VersionOf(
      "// a version\n"
      "1 VERSIONINFO\n"
      "FILEVERSION 1, 2, 3, 4\n"
      "PRODUCTVERSION 5,6,7,0x10\n"
      "FILEFLAGSMASK 0x3F\n"
      "FILEOS 0x40004\n"
      "FILETYPE 2\n"
      "BEGIN\n"
      "  BLOCK \"StringFileInfo\"\n"
      "  BEGIN\n"
      "    BLOCK \"040904b0\"\n"
      "    BEGIN\n"
      "      VALUE \"A\", \"x\" \"y\"\n"
      "    END\n"
      "  END\n"
      "  BLOCK \"VarFileInfo\"\n"
      "  {\n"
      "    VALUE \"Translation\", 0x409, 1200\n"
      "  }\n"
      "END\n");
  // The offsets below rest on this size, so the test stops here if it differs.
  ASSERT_EQ(d.size(), 240u);
  // Each block: (offset, length, value length, type, key).
  const struct {
    // The root has 6 bytes of header and 32 of key, so it reaches 38, is padded to 40, and its
    // 52-byte value ends at 92. There StringFileInfo adds 6 and 30, which puts its child at 128.
    size_t at;
    uint16_t length, value_length, type;
    std::u16string key;
  } blocks[] = {
      {0, 240, 52, 0, u"VS_VERSION_INFO"}, {92, 78, 0, 1, u"StringFileInfo"}, {128, 42, 0, 1, u"040904b0"},
      {152, 18, 3, 1, u"A"},               {172, 68, 0, 1, u"VarFileInfo"},   {204, 36, 4, 0, u"Translation"},
  };
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.at);
    EXPECT_EQ(U16(d, b.at), b.length);
    EXPECT_EQ(U16(d, b.at + 2), b.value_length);
    EXPECT_EQ(U16(d, b.at + 4), b.type);
    // One character more than the key is read, to see its terminator too.
    EXPECT_EQ(Text(d, b.at + 6, b.key.size() + 1), b.key + u'\0');
  }
  // The fixed part at 40, after the key's padding.
  EXPECT_EQ(U16(d, 38), 0u);
  // Pairs of 16-bit numbers share a field: 7 and 0x10 of the product version make 0x70010.
  // FILEFLAGS is not in the script, so its field stays 0.
  const uint32_t fixed[13] = {0xFEEF04BD, 0x10000, 0x10002, 0x30004, 0x50006, 0x70010, 0x3F, 0, 0x40004, 2, 0, 0, 0};
  for (size_t k = 0; k < 13; ++k) EXPECT_EQ(U32(d, 40 + 4 * k), fixed[k]) << k;
  // The explicit length keeps the terminator in the expected text; without it the string would
  // stop at "xy".
  EXPECT_EQ(Text(d, 164, 3), std::u16string(u"xy\0", 3));  // after the key "A" and two bytes of padding
  EXPECT_EQ(U16(d, 162), 0u);
  EXPECT_EQ(U16(d, 170), 0u);  // padding before the next block
  // 0x409 is stored first and so forms the low half; 1200 is 0x4B0.
  EXPECT_EQ(U32(d, 236), 0x04B00409u);
}

TEST(RcVersion, NumbersOfThirtyTwoBitsAndEmptyValues) {
  const std::vector<uint8_t> d = VersionOf(
      "1 VERSIONINFO\nBEGIN\n  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"T\", 0x12345678L, 7\n"
      "    VALUE \"E\"\n  END\nEND\n");
  // Root to 92, the block's key to 122; "T" from 124: its key to 134, six
  // bytes of value from 136; "E" from 144: header and key, no value.
  ASSERT_EQ(d.size(), 154u);
  EXPECT_EQ(U16(d, 92), 62u);
  // 6 bytes of header, 4 of key and 2 of padding, then 6 of value. The block ends at 142 and "E"
  // follows at 144.
  EXPECT_EQ(U16(d, 124), 18u);
  EXPECT_EQ(U16(d, 126), 6u);
  EXPECT_EQ(U32(d, 136), 0x12345678u);
  EXPECT_EQ(U16(d, 140), 7u);
  // 6 bytes of header and 4 of key: an empty value brings no padding.
  EXPECT_EQ(U16(d, 144), 10u);
  EXPECT_EQ(U16(d, 146), 0u);
  // The fixed part without statements: signature, structure version, the
  // flags mask Windows' compiler writes by default, the rest 0.
  EXPECT_EQ(U32(d, 40), 0xFEEF04BDu);
  // The mask is the field with index 6, at 40 + 4 * 6.
  EXPECT_EQ(U32(d, 64), 0x3Fu);
}

TEST(RcVersion, ErrorsNameTheLine) {
  const struct {
    std::string script;
    const char* error;
  } cases[] = {
      {"1 VERSIONINFO\nFILEVERSION 1, 2, 3\nBEGIN\nEND", "line 2: a version has four numbers"},
      {"1 VERSIONINFO\nFILEVERSION 1, 2, 3, 70000\nBEGIN\nEND", "line 2: bad number: 70000"},
      {"1 VERSIONINFO\nFILEOS x\nBEGIN\nEND", "line 2: bad number: x"},
      {"1 VERSIONINFO\nLANGUAGE 9\nBEGIN\nEND", "line 2: unknown statement: LANGUAGE"},
      {"1 VERSIONINFO\nBEGIN\n  BLOCK \"a\"\n  VALUE \"b\", 1\nEND", "line 4: BLOCK without BEGIN"},
      {"1 VERSIONINFO\nBEGIN\n  BLOCK a\n  BEGIN\n  END\nEND", "line 3: a key is a quoted string: a"},
      {"1 VERSIONINFO\nBEGIN\n  VALUE \"a\\0b\", 1\nEND", "line 3: a key holds no NUL"},
      {"1 VERSIONINFO\nBEGIN\n  VALUE \"a\", 1, \"b\"\nEND", "line 3: bad number: \"b\""},
      {"1 VERSIONINFO\nBEGIN\n  VALUE \"a\", \"b\", \"c\"\nEND", "line 3: a text value is one string"},
      {"1 VERSIONINFO\nBEGIN\n  VALUE \"a\", 65536\nEND", "line 3: bad number: 65536"},
      {"1 VERSIONINFO\nBEGIN\n  VALUE\nEND", "line 3: VALUE without a key"},
      {"1 VERSIONINFO\nBEGIN\n  STRINGTABLE\nEND", "line 3: unknown statement: STRINGTABLE"},
      {"1 VERSIONINFO\nBEGIN\n  BLOCK \"a\"\n  BEGIN\nEND", "line 5: VERSIONINFO without END"},
      {"1 VERSIONINFO\nBEGIN\nEND\n1 VERSIONINFO\nBEGIN\nEND", "line 4: resource defined twice"},
      {"1 VERSIONINFO\nBEGIN\n  VALUE \"a\", \"" + std::string(0x8000, 'x') + "\"\nEND", "line 3: text value too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Output out;
    std::string error;
    EXPECT_FALSE(Compile(c.script, VEL_RESOURCE_TESTDATA, &out, &error));
    // Only the start is compared, so a message may go on after the expected text.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
  }
}

}  // namespace
}  // namespace velrc
