/*
 * Reads device-data files from a private copy in memory: the chunk container, header, property
 * block, section directory and typed values. FindDataArea picks the bytes, AttachDeviceData copies
 * them into a reader, and the parsers then move that reader's single position forward through the
 * primitives ReadBytes, SkipBytes and SeekTo. Property items and sections have no fixed address,
 * so each lookup first walks or computes its way there and leaves the position for the next read.
 * The main file has to be attached before its companion, which borrows the main file's shared
 * state. A failed call may leave the position anywhere it had reached.
 */
#include "module/devicedata/device_data_file.h"

#include <algorithm>
#include <cstring>

#include "velwin/module.h"

// The position in this list, not the kind number, selects the 7-byte directory entry in
// LocateSection. Kind 17 stands at index 4, so its entry starts 28 bytes into the directory;
// reordering the list would redirect every later kind.
const std::array<uint16_t, kDdSectionKinds> kDdSectionOrder = {3,  4,  5,  6,  17, 7,  8,  9,  10, 11, 12, 13,
                                                               14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25};

// The block belongs to the main file's ownedShared, so the library is released once, when that
// owner drops it, while companions hold a plain pointer.
DeviceDataShared::~DeviceDataShared() {
  if (resourceLibrary != nullptr) FreeLibrary(resourceLibrary);
}

namespace {

// Little-endian, whatever the host's byte order. The top byte is widened first because shifting a
// promoted int by 24 could run into its sign bit.
uint32_t LoadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Element counts and sizes of the property items; 0: from the data.
struct PropertyShape {
  // 0 means that a 16-bit element count precedes the elements.
  uint8_t count;
  // In bytes; 0 means that each element carries its own 16-bit length in front.
  uint8_t size;
};

// The lists below cover each of the 42 items exactly once. An item left out would keep {0, 0} and
// be walked as a counted list of strings, shifting every item behind it.
constexpr std::array<PropertyShape, kDdPropertyItems> MakePropertyShapes() {
  std::array<PropertyShape, kDdPropertyItems> shapes{};
  for (int item : {0, 2, 6, 8, 9, 11, 12, 15, 26}) shapes[item] = {1, 4};
  for (int item : {1, 4, 10, 16, 24, 25, 40, 41}) shapes[item] = {1, 2};
  for (int item : {5, 7, 23}) shapes[item] = {1, 1};
  for (int item : {13, 17, 18, 19, 20, 21, 22, 29, 30, 31, 32, 33, 37, 38}) shapes[item] = {1, 0};
  for (int item : {3, 27, 34}) shapes[item] = {0, 2};
  shapes[14] = {0, 1};
  shapes[39] = {0, 4};
  for (int item : {28, 35, 36}) shapes[item] = {0, 0};
  return shapes;
}
constexpr auto kPropertyShapes = MakePropertyShapes();

// Reads the item's element count (the reader on the item's start) and
// leaves the reader on its first element.
int ReadItemCount(DeviceDataFile* reader, int item, uint32_t* count) {
  if (kPropertyShapes[item].count != 0) {
    *count = kPropertyShapes[item].count;
    return kDdOk;
  }
  uint16_t n = 0;
  if (ReadU16(reader, &n) != kDdOk) return kDdFailed;
  *count = n;
  return kDdOk;
}

// Skips one element of the item.
int SkipElement(DeviceDataFile* reader, int item) {
  // For the strings the length prefix is read first, so the skip covers prefix and body. A length
  // of 0 is fine here, as SkipBytes accepts it.
  if (kPropertyShapes[item].size != 0) return SkipBytes(reader, kPropertyShapes[item].size);
  uint16_t size = 0;
  if (ReadU16(reader, &size) != kDdOk) return kDdFailed;
  return SkipBytes(reader, size);
}

// Positions the reader on element k of the item; *count its elements.
int SeekElement(DeviceDataFile* reader, int item, uint32_t element) {
  DeviceDataFile::ElementMark& mark = reader->elementMark;
  // The mark holds offsets into the current data, so it is usable just for the same item and until
  // AttachDeviceData resets it.
  const bool known = mark.item == item && reader->open;
  if (known) {
    reader->position = mark.start;
  } else if (FindPropertyItem(reader, item) != kDdOk) {
    return kDdFailed;
  }
  const uint32_t start = reader->position;
  uint32_t count = 0;
  // The count is read again even with a known start, both for the range check and to put the
  // reader on element 0.
  if (ReadItemCount(reader, item, &count) != kDdOk || element >= count) return kDdFailed;
  uint32_t at = 0;
  // Going forward resumes at the marked element; going back restarts from element 0. With the mark
  // on element 5, asking for 7 skips two elements, while asking for 3 skips three.
  if (known && mark.element <= element) {
    at = mark.element;
    reader->position = mark.position;
  }
  for (; at < element; ++at)
    if (SkipElement(reader, item) != kDdOk) return kDdFailed;
  // Set after a successful walk, so a failed seek leaves the earlier mark valid. The position is
  // that of the element's length prefix where it has one.
  mark = {item, start, element, reader->position};
  return kDdOk;
}

}  // namespace

// The result is a view into the caller's bytes, which must outlive it; AttachDeviceData makes the
// copy.
std::optional<std::span<const uint8_t>> FindDataArea(std::span<const uint8_t> file) {
  if (file.size() < 4 || std::memcmp(file.data(), "NDDD", 4) != 0) return file;
  // 64 bits wide, so that adding a 32-bit chunk size cannot wrap round and pass the end check.
  uint64_t offset = 0;
  while (offset + kDdChunkHeaderSize <= file.size()) {
    const uint8_t* header = file.data() + offset;
    const uint32_t chunkSize = LoadU32(header + 8);
    const uint16_t type = LoadU16(header + 12);
    // A size below its own header would never move the walk on (0) or
    // would count the body backwards.
    if (chunkSize < kDdChunkHeaderSize) return std::nullopt;
    if (offset + chunkSize > file.size()) return std::nullopt;
    // The stored size includes the 16-byte header, so a chunk of size 19 has a body of 3 bytes.
    if (type == 0 || type == 2) return file.subspan(offset + kDdChunkHeaderSize, chunkSize - kDdChunkHeaderSize);
    offset += chunkSize;
  }
  // A walk that runs out of chunks gives an empty area rather than nullopt. So does a tail too
  // short for another header.
  return std::span<const uint8_t>();
}

// The companion takes main->shared as it is now, so the main file must already be attached. File
// name and format version are not touched; CheckDeviceDataHeader fills in the latter.
void AttachDeviceData(DeviceDataFile* reader, std::span<const uint8_t> area, DeviceDataFile* main) {
  reader->data.assign(area.begin(), area.end());
  reader->elementMark = {};
  reader->position = 0;
  reader->open = true;
  reader->main = main;
  if (main != nullptr) {
    reader->shared = main->shared;
  } else {
    reader->ownedShared = std::make_unique<DeviceDataShared>();
    reader->shared = reader->ownedShared.get();
  }
}

// All or nothing: on failure neither the buffer nor the position changes. A count of 0 is a
// failure here, unlike in SkipBytes.
int ReadBytes(DeviceDataFile* reader, void* buffer, uint32_t count) {
  if (reader == nullptr || !reader->open || buffer == nullptr || count == 0) return kDdFailed;
  // Comparing with the bytes left, after ruling out a position past the end, avoids the overflow
  // that position + count could have.
  if (reader->position > reader->Size() || count > reader->Size() - reader->position) return kDdFailed;
  std::memcpy(buffer, reader->data.data() + reader->position, count);
  reader->position += count;
  return kDdOk;
}

int ReadU8(DeviceDataFile* reader, uint8_t* value) { return ReadBytes(reader, value, 1); }

int ReadU16(DeviceDataFile* reader, uint16_t* value) {
  uint8_t bytes[2];
  if (ReadBytes(reader, bytes, 2) != kDdOk) return kDdFailed;
  *value = LoadU16(bytes);
  return kDdOk;
}

int ReadU32(DeviceDataFile* reader, uint32_t* value) {
  uint8_t bytes[4];
  if (ReadBytes(reader, bytes, 4) != kDdOk) return kDdFailed;
  *value = LoadU32(bytes);
  return kDdOk;
}

int SkipBytes(DeviceDataFile* reader, uint32_t count) {
  if (reader == nullptr || !reader->open) return kDdFailed;
  if (reader->position > reader->Size() || count > reader->Size() - reader->position) return kDdFailed;
  reader->position += count;
  return kDdOk;
}

// The end itself is a valid position, though any read from there fails.
int SeekTo(DeviceDataFile* reader, uint32_t position) {
  if (reader == nullptr || !reader->open || position > reader->Size()) return kDdFailed;
  reader->position = position;
  return kDdOk;
}

// Accepts any single character as a separator, so "x:1-2-3" gives 1, 2, 3. A missing number counts
// as 0: "x:..5" is 0, 0, 5. Text after the build number is ignored. The outputs may be partly
// written when the result is false.
bool ParseDeviceDataVersion(std::span<const uint8_t> field, uint32_t* major, uint32_t* minor, uint32_t* build) {
  std::size_t end = 0;
  while (end < field.size() && field[end] != 0) ++end;
  const std::string_view text(reinterpret_cast<const char*>(field.data()), end);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  std::size_t i = colon + 1;
  auto digits = [&](uint32_t* out) {
    uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + static_cast<uint64_t>(text[i] - '0');
      // Clamping at each digit keeps the next multiplication within 64 bits and leaves an overlong
      // number above the limits checked at the end.
      if (value > 0xFFFFFFFF) value = 0xFFFFFFFF;
      ++i;
    }
    *out = static_cast<uint32_t>(value);
  };
  digits(major);
  if (i >= text.size()) return false;  // ends inside the major number
  ++i;
  digits(minor);
  if (i >= text.size()) return false;
  ++i;
  if (i >= text.size()) return false;  // nothing after the second separator
  digits(build);
  return *major <= 255 && *minor <= 255 && *build <= 65535;
}

namespace {

// A zero-terminated text of a fixed field; false without a terminator
// inside the field.
bool ReadFixedText(DeviceDataFile* reader, uint32_t length, std::u16string* text) {
  std::vector<uint8_t> field(length);
  // The whole field is consumed even if the text is shorter, so the next field starts at its fixed
  // offset.
  if (ReadBytes(reader, field.data(), length) != kDdOk) return false;
  const auto zero = std::find(field.begin(), field.end(), 0);
  if (zero == field.end()) return false;
  *text = DeviceDataTextToWide(std::string_view(reinterpret_cast<const char*>(field.data()),
                                                static_cast<std::size_t>(zero - field.begin())));
  return true;
}

}  // namespace

// Reads in file order: title at 0, version at 64, four skipped bytes at 88, format at 92 and model
// name at 96. Success leaves the reader at 160.
int ReadDeviceDataHeader(DeviceDataFile* reader, DeviceDataHeader* header) {
  if (reader == nullptr || header == nullptr || SeekTo(reader, 0) != kDdOk) return kDdFailed;
  if (!ReadFixedText(reader, 64, &header->title)) return kDdFailed;
  uint8_t version[24];
  if (ReadBytes(reader, version, sizeof version) != kDdOk) return kDdFailed;
  if (!ParseDeviceDataVersion(version, &header->major, &header->minor, &header->build)) return kDdFailed;
  uint8_t format[4];
  if (SkipBytes(reader, 4) != kDdOk || ReadBytes(reader, format, 4) != kDdOk) return kDdFailed;
  // Stored with the highest byte first, unlike the other numbers, so ReadU32 would reverse it.
  header->formatVersion =
      static_cast<uint32_t>(format[0]) << 24 | static_cast<uint32_t>(format[1]) << 16 | format[2] << 8 | format[3];
  if (!ReadFixedText(reader, 64, &header->modelName)) return kDdFailed;
  header->fileName = reader->fileName;
  return kDdOk;
}

int CheckDeviceDataHeader(DeviceDataFile* reader) {
  DeviceDataHeader header;
  const int result = ReadDeviceDataHeader(reader, &header);
  if (result == kDdOk) reader->formatVersion = header.formatVersion;
  return result;
}

// There is no index, so all items in front are skipped one by one from offset 224. Item 2, for
// example, lies behind 4 bytes of item 0 and 2 of item 1, at 230.
int FindPropertyItem(DeviceDataFile* reader, int item) {
  if (item < 0 || item >= kDdPropertyItems || SeekTo(reader, kDdPropertyOffset) != kDdOk) return kDdFailed;
  for (int i = 0; i < item; ++i) {
    uint32_t count = 0;
    if (ReadItemCount(reader, i, &count) != kDdOk) return kDdFailed;
    for (uint32_t e = 0; e < count; ++e)
      if (SkipElement(reader, i) != kDdOk) return kDdFailed;
  }
  return kDdOk;
}

uint32_t GetPropertyCount(DeviceDataFile* reader, int item) {
  uint32_t count = 0;
  if (FindPropertyItem(reader, item) != kDdOk || ReadItemCount(reader, item, &count) != kDdOk) return 0;
  return count;
}

// One- and two-byte values are zero-extended, while a four-byte value with its top bit set comes
// back negative. Since failure also gives 0, a caller cannot tell it from a stored 0.
int32_t GetPropertyInt(DeviceDataFile* reader, int item, int elementSize, uint32_t element) {
  if (SeekElement(reader, item, element) != kDdOk) return 0;
  uint32_t size = kPropertyShapes[item].size;
  if (size == 0) {
    uint16_t own = 0;
    if (ReadU16(reader, &own) != kDdOk) return 0;
    size = own;
  }
  // The caller's size must match the stored one; a mismatch is refused rather than converted.
  if (size != static_cast<uint32_t>(elementSize) || (size != 1 && size != 2 && size != 4)) return 0;
  uint8_t bytes[4] = {};
  if (ReadBytes(reader, bytes, size) != kDdOk) return 0;
  if (size == 1) return bytes[0];
  if (size == 2) return LoadU16(bytes);
  return static_cast<int32_t>(LoadU32(bytes));
}

std::optional<std::u16string> GetPropertyString(DeviceDataFile* reader, int item, uint32_t element) {
  // The range is checked before the table is indexed.
  if (item < 0 || item >= kDdPropertyItems || kPropertyShapes[item].size != 0) return std::nullopt;
  if (SeekElement(reader, item, element) != kDdOk) return std::nullopt;
  std::optional<std::u16string> text;
  // Library names are text: resolving them must never need a library.
  if (ReadLengthPrefixedStringAs(reader, &text, item != 35) != kDdOk) return std::nullopt;
  return text;
}

int LocateSection(DeviceDataFile* reader, uint16_t kind, uint16_t* count) {
  const auto it = std::find(kDdSectionOrder.begin(), kDdSectionOrder.end(), kind);
  if (it == kDdSectionOrder.end()) return kDdNotFound;
  uint32_t length = 0;
  if (SeekTo(reader, kDdPropertyOffset) != kDdOk || ReadU32(reader, &length) != kDdOk) return kDdFailed;
  // The directory's place depends on the length stored at the start of the property block. Each
  // entry is 7 bytes with the section offset in its last four, hence the + 3. With length 100,
  // kind 17 is read at 234 + 100 + 28 + 3 = 365.
  const uint64_t entry = uint64_t{234} + length + 7u * static_cast<uint64_t>(it - kDdSectionOrder.begin()) + 3;
  if (entry > reader->Size()) return kDdFailed;
  uint32_t section = 0;
  if (SeekTo(reader, static_cast<uint32_t>(entry)) != kDdOk || ReadU32(reader, &section) != kDdOk) return kDdFailed;
  // An offset outside the file marks a kind without a section, which is not a read failure.
  if (section >= reader->Size()) return kDdNotFound;
  uint16_t n = 0;
  // Four bytes precede the entry count, and the entries follow directly behind it.
  if (SeekTo(reader, section) != kDdOk || SkipBytes(reader, 4) != kDdOk || ReadU16(reader, &n) != kDdOk)
    return kDdFailed;
  if (count != nullptr) *count = n;
  return kDdOk;
}

uint16_t CountValueMapEntries(DeviceDataFile* reader) {
  uint16_t count = 0;
  return LocateSection(reader, 22, &count) == kDdOk ? count : 0;
}

// An entry is a location byte, a 16-bit ID and a 32-bit offset. The directory is always that of
// the main file, even for records in the companion. *holder and *location are written just on
// success.
int SeekDeviceDataEntry(DeviceDataFile* main, DeviceDataFile* companion, uint16_t kind, uint16_t key, bool byId,
                        DeviceDataFile** holder, uint16_t* location) {
  if (main == nullptr || companion == nullptr || holder == nullptr || location == nullptr) return kDdFailed;
  uint16_t count = 0;
  int result = LocateSection(main, kind, &count);
  if (result != kDdOk) return result;
  const uint32_t first = main->position;
  uint32_t entry = 0;
  if (byId) {
    bool found = false;
    for (uint32_t i = 0; i < count && !found; ++i) {
      uint16_t id = 0;
      // The + 1 steps over the location byte. The first match wins if an ID occurs twice.
      if (SeekTo(main, first + 7 * i + 1) != kDdOk || ReadU16(main, &id) != kDdOk) return kDdFailed;
      if (id == key) {
        entry = first + 7 * i;
        found = true;
      }
    }
    if (!found) return kDdNotFound;
  } else {
    if (key == 0) return kDdFailed;
    if (key > count) return kDdNotFound;
    // Numbers start at 1, so key 3 is 14 bytes behind the first entry.
    entry = first + 7u * (key - 1u);
  }
  uint8_t code = 0;
  uint32_t offset = 0;
  if (SeekTo(main, entry) != kDdOk || ReadU8(main, &code) != kDdOk || SkipBytes(main, 2) != kDdOk ||
      ReadU32(main, &offset) != kDdOk)
    return kDdFailed;
  DeviceDataFile* file = code == 2 ? main : companion;
  if (!file->open || offset >= file->Size()) return kDdNotFound;
  file->position = offset;
  *holder = file;
  *location = code;
  return kDdOk;
}

// Types 1 and 10 ignore the stored size unless it is 0: they consume one and four bytes and report
// a size of 4.
int ReadTypedValue(DeviceDataFile* reader, DeviceDataTypedValue* value) {
  uint8_t type = 0;
  uint16_t size = 0;
  if (ReadU8(reader, &type) != kDdOk || ReadU16(reader, &size) != kDdOk) return kDdFailed;
  *value = {};
  value->type = type;
  // Needed before the type is looked at, as ReadBytes refuses a count of 0. The type is kept.
  if (size == 0) return kDdOk;
  if (type == 1) {
    uint8_t byte = 0;
    if (ReadU8(reader, &byte) != kDdOk) return kDdFailed;
    value->bytes[0] = byte != 0 ? 1 : 0;
    value->size = 4;
    return kDdOk;
  }
  if (type == 6) {
    const int result = ReadDeviceDataString(reader, size, &value->text);
    if (result != kDdOk) return result;
    // The size is that of the decoded UTF-16 text with its terminator, not the stored length: "Hi"
    // gives (2 + 1) * 2 = 6.
    value->size = value->text ? static_cast<uint32_t>((value->text->size() + 1) * 2) : 0;
    return kDdOk;
  }
  if (type == 10) {
    if (ReadBytes(reader, value->bytes.data(), 4) != kDdOk) return kDdFailed;
    value->size = 4;
    return kDdOk;
  }
  // Other values are kept inline; one wider than that cannot be held.
  if (size > value->bytes.size()) return kDdFailed;
  if (ReadBytes(reader, value->bytes.data(), size) != kDdOk) return kDdFailed;
  value->size = size;
  return kDdOk;
}
