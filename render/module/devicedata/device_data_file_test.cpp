// The device-data reader over files built by hand: container, header,
// properties, sections, and clean failures on malformed files.
#include "module/devicedata/device_data_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "velwin/testing/temp_root.h"

namespace {

using ddtest::Bytes;

// The last two cases pin the difference between a tagged file without a usable chunk, which yields
// an empty area, and a malformed one, which yields no value at all.
TEST(DeviceDataContainer, FindsTheDataArea) {
  const Bytes body = {1, 2, 3};
  struct Case {
    const char* name;
    Bytes file;
    bool found;
    Bytes area;
  } cases[] = {
      {"untagged file is used whole", {9, 8, 7}, true, {9, 8, 7}},
      {"first chunk of type 2", ddtest::Chunks({{2, body}}), true, body},
      {"type 1 skipped, type 2 taken", ddtest::Chunks({{1, {5, 5}}, {2, body}}), true, body},
      {"type 0 taken", ddtest::Chunks({{0, body}}), true, body},
      {"no chunk of type 0 or 2", ddtest::Chunks({{1, body}, {3, body}}), true, {}},
      {"tagged file shorter than a chunk header", {'N', 'D', 'D', 'D', 0, 0}, true, {}},
  };
  for (const Case& c : cases) {
    const auto area = FindDataArea(c.file);
    // Has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_EQ(area.has_value(), c.found) << c.name;
    EXPECT_EQ(Bytes(area->begin(), area->end()), c.area) << c.name;
  }
  // Chunk sizes that would loop or underflow, and a body past the end.
  for (uint32_t size : {0u, 1u, 15u, 100u}) {
    Bytes file = ddtest::Chunks({{1, body}, {2, body}});
    // Bytes 8 to 11 hold the first chunk's size, low byte first. The walk checks the size before
    // the type, so even this type 1 chunk, which would otherwise be skipped, makes the file fail.
    // 15 is the largest size still below the 16-byte header.
    file[8] = static_cast<uint8_t>(size);
    file[9] = file[10] = file[11] = 0;
    EXPECT_FALSE(FindDataArea(file).has_value()) << size;
  }
}

// The valid cases include the upper limits 255, 255 and 65535, and a text with other separators
// than dots. The invalid ones lack the colon, stop too early or exceed a limit by one.
TEST(DeviceDataHeader, VersionTexts) {
  struct Case {
    const char* text;
    bool valid;
    uint32_t major, minor, build;
  } cases[] = {
      {"Version:1.2.3", true, 1, 2, 3},   {"V:255.255.65535", true, 255, 255, 65535},
      {"Version:256.0.0", false, 0, 0, 0}, {"Version:1.2", false, 0, 0, 0},
      {"Version 1.2.3", false, 0, 0, 0},  {"Version:1.2.65536", false, 0, 0, 0},
      {"Version:1", false, 0, 0, 0},      {"x:1-2-3", true, 1, 2, 3},
  };
  for (const Case& c : cases) {
    // As wide as the version field in the header; the zeros behind the text act as its terminator.
    Bytes field(24, 0);
    std::copy(c.text, c.text + std::strlen(c.text), field.begin());
    uint32_t major = 0, minor = 0, build = 0;
    EXPECT_EQ(ParseDeviceDataVersion(field, &major, &minor, &build), c.valid) << c.text;
    // The parser may already have stored some numbers before it refuses a text, so outputs are
    // compared for valid texts alone.
    if (c.valid) {
      EXPECT_EQ(std::tie(major, minor, build), std::tie(c.major, c.minor, c.build)) << c.text;
    }
  }
  // A field full of digits without a terminator is read to its end.
  Bytes full(24, '1');
  // Gives ":11.11." followed by 17 digits. Major and minor are fine, but the build number is
  // clamped at 32 bits and stays above 65535, so the text is refused without reading past the
  // field.
  full[0] = ':';
  full[3] = '.';
  full[6] = '.';
  uint32_t major = 0, minor = 0, build = 0;
  EXPECT_FALSE(ParseDeviceDataVersion(full, &major, &minor, &build));
}

// Supplies a main and a companion reader built from bytes in memory, with no files on disk.
class DeviceDataReader : public ::testing::Test {
 protected:
  // The main file comes first because the companion copies its shared pointer. A failing ASSERT
  // leaves this helper but not the test that called it.
  void Attach(const Bytes& main, const Bytes& companion) {
    AttachDeviceData(&main_, main, nullptr);
    AttachDeviceData(&companion_, companion, &main_);
    ASSERT_EQ(CheckDeviceDataHeader(&main_), kDdOk);
    ASSERT_EQ(CheckDeviceDataHeader(&companion_), kDdOk);
  }
  // Declared before the companion and so destroyed after it, which keeps the shared block alive as
  // long as the companion points to it.
  DeviceDataFile main_;
  DeviceDataFile companion_;
};

TEST_F(DeviceDataReader, HeaderFields) {
  ddtest::FileLayout layout;
  // Four different bytes, so any mix-up of the byte order would show.
  layout.format = 0x01020304;
  const auto [main, companion] = ddtest::BuildPair({}, layout);
  Attach(main, companion);
  // Attaching sets no name; the header record merely copies whatever the reader holds.
  main_.fileName = u"corvus.cdd";
  DeviceDataHeader header;
  ASSERT_EQ(ReadDeviceDataHeader(&main_, &header), kDdOk);
  EXPECT_EQ(header.title, u"VEL Corvus C40 device data");
  EXPECT_EQ(header.modelName, u"VEL Corvus C40");
  EXPECT_EQ(header.fileName, u"corvus.cdd");
  EXPECT_EQ(header.formatVersion, 0x01020304u);  // big-endian in the file
  EXPECT_EQ(std::tie(header.major, header.minor, header.build), std::make_tuple(1u, 2u, 3u));
}

TEST_F(DeviceDataReader, UnterminatedHeaderTextsFail) {
  ddtest::FileLayout layout;
  // Fills the 64-byte field completely and leaves no room for the terminating zero.
  layout.title = std::string(64, 'T');
  auto [main, companion] = ddtest::BuildPair({}, layout);
  // Attached directly, since the fixture's Attach would assert that the header is good.
  AttachDeviceData(&main_, main, nullptr);
  EXPECT_EQ(CheckDeviceDataHeader(&main_), kDdFailed);
}

// Uses items whose elements are counted in the file, with fixed widths (27 and 39) and with their
// own lengths (28 and 35). Reaching them also exercises the skipping of all items in front.
TEST_F(DeviceDataReader, PropertyItems) {
  ddtest::FileLayout layout;
  layout.properties = ddtest::Properties({
      {27, ddtest::Writer().U16(2).U16(0x101).U16(0x102).b},
      {28, ddtest::StringItem({"corvus_cover.dat"})},
      {35, ddtest::StringItem({"velcorvusstr.dll", "other.dll"})},
      {39, ddtest::Writer().U16(1).U32(0xCAFEF00D).b},
  });
  const auto [main, companion] = ddtest::BuildPair({}, layout);
  Attach(main, companion);
  EXPECT_EQ(GetPropertyInt(&main_, 27, 2, 0), 0x101);
  // Continues from the position remembered for element 0, as both calls ask for the same item.
  EXPECT_EQ(GetPropertyInt(&main_, 27, 2, 1), 0x102);
  EXPECT_EQ(GetPropertyInt(&main_, 27, 2, 3), 0);  // beyond the two elements
  EXPECT_EQ(GetPropertyInt(&main_, 27, 4, 0), 0);  // not its element size
  // The top bit is set, so the int32_t result is negative and is cast back for the comparison.
  EXPECT_EQ(static_cast<uint32_t>(GetPropertyInt(&main_, 39, 4, 0)), 0xCAFEF00Du);
  EXPECT_EQ(GetPropertyCount(&main_, 35), 2u);
  EXPECT_EQ(GetPropertyString(&main_, 28, 0), u"corvus_cover.dat");
  EXPECT_EQ(GetPropertyString(&main_, 35, 1), u"other.dll");
  EXPECT_FALSE(GetPropertyString(&main_, 35, 2));
  EXPECT_FALSE(GetPropertyString(&main_, 27, 0));  // not a string item
  EXPECT_EQ(FindPropertyItem(&main_, 42), kDdFailed);
  EXPECT_EQ(FindPropertyItem(&main_, -1), kDdFailed);
  // Item 41 is the last one, so success means that the sizes of all 41 items before it led to
  // positions inside the file.
  EXPECT_EQ(FindPropertyItem(&main_, 41), kDdOk);
}

// Checks how a length-prefixed field is told apart as text, reference or malformed data.
TEST_F(DeviceDataReader, StringsAndReferences) {
  // A reference in item 35 is read as text (the library names themselves).
  ddtest::FileLayout layout;
  // Lists the library that the references below are resolved with; the strings under test are read
  // from the same file for that reason.
  layout.properties = ddtest::Properties({{35, ddtest::StringItem({"velcorvusstr.dll"})}});
  const auto [main, companion] = ddtest::BuildPair({}, layout);
  Attach(main, companion);

  struct Case {
    const char* name;
    Bytes bytes;  // length-prefixed field
    int result;
    // Compared just when the read succeeds; the failing cases leave it empty.
    std::u16string text;
  } cases[] = {
      {"text", ddtest::Writer().Text("Tray 1").b, kDdOk, u"Tray 1"},
      {"reference to the file's library", ddtest::Writer().Reference(1, 1001).b, kDdOk, u"A4 (210 x 297 mm)"},
      {"reference to an ID the library lacks", ddtest::Writer().Reference(1, 4242).b, kDdOk, u""},
      // Shaped like a reference but with string ID 0: read as text.
      {"selector 1 ID 0 is text",
       ddtest::Writer().U16(7).U8(EncodeDeviceDataTextByte('A')).U8(EncodeDeviceDataTextByte(0)).U16(1).U16(0).U8(0).b,
       kDdOk, u"A"},
      // A reference whose library lacks the ID reads empty; one whose
      // library cannot be had reads its text in front (the fallback).
      {"unterminated text", ddtest::Writer().U16(2).U8('a').U8('b').b, kDdFailed, u""},
      {"length past the end", ddtest::Writer().U16(400).b, kDdFailed, u""},
  };
  for (const Case& c : cases) {
    Bytes area = main;
    // The field is placed behind the complete main file, so its start is the old end.
    const uint32_t at = static_cast<uint32_t>(area.size());
    area.insert(area.end(), c.bytes.begin(), c.bytes.end());
    DeviceDataFile reader;
    // A new reader per case also means a new shared block, so the library state of one case cannot
    // affect the next.
    AttachDeviceData(&reader, area, nullptr);
    ASSERT_EQ(SeekTo(&reader, at), kDdOk);
    std::optional<std::u16string> text;
    EXPECT_EQ(ReadLengthPrefixedString(&reader, &text), c.result) << c.name;
    if (c.result == kDdOk) {
      // The substitute text separates "no string" from an empty one: the missing ID must give a
      // present but empty string.
      EXPECT_EQ(text.value_or(u"<none>"), c.text) << c.name;
    }
  }
}

TEST(DeviceDataText, TransformIsAPermutationThatKeepsZeroOut) {
  std::set<uint8_t> stored;
  // An int, because a uint8_t counter would wrap at 255 and the loop would never end.
  for (int b = 0; b < 256; ++b) {
    const uint8_t s = EncodeDeviceDataTextByte(static_cast<uint8_t>(b));
    stored.insert(s);
    EXPECT_EQ(DecodeDeviceDataTextByte(s), b);
  }
  // 256 different results for 256 inputs: no two plain bytes share a stored byte.
  EXPECT_EQ(stored.size(), 256u);
  // The terminator is therefore stored as 0xA7 and not as a zero byte.
  EXPECT_EQ(EncodeDeviceDataTextByte(0), 0xA7);
  EXPECT_EQ(DecodeDeviceDataTextByte(0), 0xF4);  // a stored zero inside a text is no terminator
}

// Each case is a type byte, a 16-bit size and the data. The boolean and coordinate cases carry
// deliberately wrong sizes, 9 and 1, to show that these types read a fixed number of bytes.
TEST_F(DeviceDataReader, TypedValues) {
  struct Case {
    const char* name;
    Bytes bytes;
    int result;
    uint32_t size;
    uint32_t value;
  } cases[] = {
      {"empty", ddtest::Writer().U8(4).U16(0).b, kDdOk, 0, 0},
      {"boolean reads one byte whatever its size", ddtest::Writer().U8(1).U16(9).U8(7).b, kDdOk, 4, 1},
      {"coordinate reads four bytes", ddtest::Writer().U8(10).U16(1).U32(1234).b, kDdOk, 4, 1234},
      {"inline value", ddtest::Writer().U8(5).U16(4).U32(0xA0B0C0D0).b, kDdOk, 4, 0xA0B0C0D0},
      {"too wide to keep inline", ddtest::Writer().U8(5).U16(9).Raw(Bytes(9, 1)).b, kDdFailed, 0, 0},
      {"truncated", ddtest::Writer().U8(5).U16(4).U8(1).b, kDdFailed, 0, 0},
  };
  for (const Case& c : cases) {
    DeviceDataFile reader;
    AttachDeviceData(&reader, c.bytes, nullptr);
    DeviceDataTypedValue value;
    EXPECT_EQ(ReadTypedValue(&reader, &value), c.result) << c.name;
    if (c.result != kDdOk) continue;
    uint32_t number = 0;
    // The inline bytes keep the file's little-endian order, so this comparison relies on a
    // little-endian host. The empty value reads as 0 because its bytes were cleared.
    std::memcpy(&number, value.bytes.data(), 4);
    EXPECT_EQ(value.size, c.size) << c.name;
    EXPECT_EQ(number, c.value) << c.name;
  }
  // Kept out of the table because a string is held in text and not in the inline bytes.
  const Bytes text = ddtest::Writer().U8(6).Text("Hi").b;
  DeviceDataFile reader;
  AttachDeviceData(&reader, text, nullptr);
  DeviceDataTypedValue value;
  ASSERT_EQ(ReadTypedValue(&reader, &value), kDdOk);
  EXPECT_EQ(value.text, u"Hi");
  // Two characters and a terminator at two bytes each.
  EXPECT_EQ(value.size, 6u);
}

// Record 2 of kind 17 is put in the companion, while its entry still stands in the main file's
// directory.
TEST_F(DeviceDataReader, SectionsAndEntries) {
  const auto [main, companion] = ddtest::BuildPair({
      {17, 1, false, ddtest::SizeFields(2100, 2970, 2100, 2970)},
      {17, 2, true, ddtest::SizeFields(1, 2, 3, 4)},
      {22, 9, false, ddtest::ValueMapFields({{1, 2}})},
  });
  Attach(main, companion);
  uint16_t count = 0;
  ASSERT_EQ(LocateSection(&main_, 17, &count), kDdOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(LocateSection(&main_, 2, &count), kDdNotFound);  // no such kind in the directory
  EXPECT_EQ(CountValueMapEntries(&main_), 1);
  DeviceDataFile* holder = nullptr;
  uint16_t location = 0;
  ASSERT_EQ(SeekDeviceDataEntry(&main_, &companion_, 17, 2, true, &holder, &location), kDdOk);
  EXPECT_EQ(holder, &companion_);
  // A location code other than 2 leads to the companion.
  EXPECT_EQ(location, 1);
  // Key 3 is missing both as an ID and as a number, as there are two entries. Number 0 is a bad
  // argument instead, hence the different result below.
  EXPECT_EQ(SeekDeviceDataEntry(&main_, &companion_, 17, 3, true, &holder, &location), kDdNotFound);
  EXPECT_EQ(SeekDeviceDataEntry(&main_, &companion_, 17, 3, false, &holder, &location), kDdNotFound);
  EXPECT_EQ(SeekDeviceDataEntry(&main_, &companion_, 17, 0, false, &holder, &location), kDdFailed);
}

// Separates an offset that points outside the file, which is not found, from a directory that is
// itself too short, which is a failure.
TEST_F(DeviceDataReader, OffsetsPastTheEndAreNotFound) {
  auto [main, companion] = ddtest::BuildPair({{17, 1, false, ddtest::SizeFields(1, 2, 3, 4)}});
  // The size section's directory entry points past the end.
  const std::size_t directory = 234 + ddtest::Properties().size();
  Bytes broken = main;
  // Kind 17 is the fifth entry, index 4, and its offset begins 3 bytes into the entry. The header
  // is untouched, so Attach still succeeds.
  for (int i = 0; i < 4; ++i) broken[directory + 7 * 4 + 3 + i] = 0xEE;
  Attach(broken, companion);
  uint16_t count = 0;
  EXPECT_EQ(LocateSection(&main_, 17, &count), kDdNotFound);
  // A directory cut short.
  DeviceDataFile cut;
  // Ten bytes of directory remain, but the offset for kind 17 would begin at byte 31.
  AttachDeviceData(&cut, Bytes(main.begin(), main.begin() + static_cast<long>(directory + 10)), nullptr);
  EXPECT_EQ(LocateSection(&cut, 17, &count), kDdFailed);
}

// Files on the emulated machine.
class DeviceDataOpen : public velwin::testing::SysRootTest {
 protected:
  // Files land in the folder that the tests open as C:\drv. Creating the folder again for a later
  // file does no harm.
  void Write(const char* name, const Bytes& bytes) {
    std::filesystem::create_directories(root() / "c" / "drv");
    std::ofstream(root() / "c" / "drv" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

// Combines a main file in a chunk container, with a mixed-case extension, and a companion stored
// without one.
TEST_F(DeviceDataOpen, OpensThePair) {
  ddtest::FileLayout layout;
  layout.format = 0x400;
  const auto [main, companion] = ddtest::BuildPair({}, layout);
  Write("model.DdD", ddtest::Chunks({{1, {0, 0}}, {2, main}}));
  Write("model.cdd", companion);
  DeviceDataFile m, c;
  ASSERT_EQ(OpenDeviceDataFiles(u"C:\\drv\\model.DdD", &m, &c), kDdOk);
  // The main reader also carries the companion's name, not its own.
  EXPECT_EQ(m.fileName, u"model.cdd");
  EXPECT_EQ(c.fileName, u"model.cdd");
  EXPECT_EQ(m.formatVersion, 0x400u);
  // The end of the header: the model name starts at 96 and takes 64 bytes.
  EXPECT_EQ(m.position, 160u);
  EXPECT_EQ(GetLastDeviceDataFormatVersion(), 0x400u);
  EXPECT_EQ(c.shared, m.shared);
  EXPECT_EQ(CloseDeviceDataFile(&c), kDdOk);
  EXPECT_EQ(CloseDeviceDataFile(&m), kDdOk);
  // Closing a file that is already closed is reported as a failure.
  EXPECT_EQ(CloseDeviceDataFile(&m), kDdFailed);
}

// Each path breaks the opening at a different point, and afterwards both readers must be closed
// and without shared state, whichever step failed.
TEST_F(DeviceDataOpen, FailsCleanly) {
  const auto [main, companion] = ddtest::BuildPair({});
  ddtest::FileLayout bad;
  bad.version = "Version:1.2";
  // The third argument lays out the companion, so here the main file is good and the version text
  // of its partner is not.
  const auto [goodMain, badCompanion] = ddtest::BuildPair({}, {}, bad);
  Write("a.ddd", main);  // no companion
  Write("b.ddd", main);
  Write("b.cdd", badCompanion);
  // Cut 4 bytes into the model name: title, version and format can still be read.
  Write("c.ddd", Bytes(main.begin(), main.begin() + 100));  // truncated header
  Write("c.cdd", companion);
  Write("d.ddd", Bytes());  // empty
  Write("d.cdd", companion);
  Write("e.ddx", main);
  // With type 1 alone the data area is empty, so the failure comes from reading the header.
  Write("f.ddd", ddtest::Chunks({{1, main}}));  // no data chunk
  Write("f.cdd", companion);
  for (const char16_t* path : {u"C:\\drv\\a.ddd", u"C:\\drv\\b.ddd", u"C:\\drv\\c.ddd", u"C:\\drv\\d.ddd",
                               u"C:\\drv\\e.ddx", u"C:\\drv\\f.ddd", u"C:\\drv\\none.ddd", u"C:\\drv\\noext"}) {
    DeviceDataFile m, c;
    // The path is narrowed character by character for the failure message, which works as the
    // names are plain ASCII.
    EXPECT_EQ(OpenDeviceDataFiles(path, &m, &c), kDdFailed) << std::string(path, path + std::u16string_view(path).size());
    EXPECT_FALSE(m.open);
    EXPECT_FALSE(c.open);
    EXPECT_EQ(m.shared, nullptr);
  }
  EXPECT_EQ(CloseDeviceData(nullptr), 0);
}

}  // namespace
