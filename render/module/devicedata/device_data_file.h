#pragma once
// The device-data file format and its reader: the container, the header,
// the property block, the section directory, strings, typed values and
// arrays. Every read stays inside the file's data area: a field past the
// end is a failed read, an offset at or past the end is not found.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "velwin/win_types.h"

// Results of the reader.
inline constexpr int kDdOk = 0;
inline constexpr int kDdFailed = 1;     // bad argument, not open, read failure, no such item
inline constexpr int kDdNotFound = 2;   // entry, ID or kind not found
inline constexpr int kDdNoMemory = 4;

inline constexpr uint32_t kDdHeaderTitleOffset = 0;
inline constexpr uint32_t kDdHeaderVersionOffset = 64;
inline constexpr uint32_t kDdHeaderFormatOffset = 92;
inline constexpr uint32_t kDdHeaderModelOffset = 96;
inline constexpr uint32_t kDdPropertyOffset = 224;
inline constexpr int kDdPropertyItems = 42;
inline constexpr int kDdSectionKinds = 23;
inline constexpr uint32_t kDdChunkHeaderSize = 16;
inline constexpr std::size_t kDdScratchSlots = 4;
inline constexpr std::size_t kDdScratchMinimum = 1024;

// The kinds of the section directory, in its order.
extern const std::array<uint16_t, kDdSectionKinds> kDdSectionOrder;

struct DeviceDataShared {
  struct ScratchSlot {
    std::vector<uint8_t> buffer;
    bool inUse = false;
  };
  std::array<ScratchSlot, kDdScratchSlots> slots;
  bool resourceUsable = true;
  HMODULE resourceLibrary = nullptr;
  ~DeviceDataShared();
};

struct DeviceDataFile {
  bool open = false;
  std::vector<uint8_t> data;  // the data area, a private copy
  uint32_t position = 0;
  uint32_t formatVersion = 0;
  DeviceDataFile* main = nullptr;  // on the companion: the main file
  DeviceDataShared* shared = nullptr;
  std::unique_ptr<DeviceDataShared> ownedShared;  // on the main file
  std::u16string fileName;  // the companion's name without folder
  // Where the last seek to a property element ended, so that a caller
  // walking an item's elements in order (the dump) goes on from there
  // instead of walking the block from its start for each one. Cleared
  // whenever `data` changes.
  struct ElementMark {
    int item = -1;  // the item whose start is known
    uint32_t start = 0;
    uint32_t element = 0;  // the last element sought in it, and where it lies
    uint32_t position = 0;
  } elementMark;

  uint32_t Size() const { return static_cast<uint32_t>(data.size()); }
};

// The data area of a file's bytes: the body of the first chunk of type 0
// or 2 of a tagged file ("NDDD"), else the whole file. nullopt when a
// tagged file has no such chunk or its chunks are malformed (a size below
// the chunk header, or a body past the end of the file).
std::optional<std::span<const uint8_t>> FindDataArea(std::span<const uint8_t> file);

// Takes the bytes of a data area as an open reader (no main file): for
// tests and for files read by other means.
void AttachDeviceData(DeviceDataFile* reader, std::span<const uint8_t> area, DeviceDataFile* main);

// Reading primitives: 1 when the file is not open or the read would pass
// the end; they advance the position by what they read.
int ReadU8(DeviceDataFile* reader, uint8_t* value);
int ReadU16(DeviceDataFile* reader, uint16_t* value);
int ReadU32(DeviceDataFile* reader, uint32_t* value);
int ReadBytes(DeviceDataFile* reader, void* buffer, uint32_t count);
int SkipBytes(DeviceDataFile* reader, uint32_t count);
int SeekTo(DeviceDataFile* reader, uint32_t position);

// The header record (kind 1).
struct DeviceDataHeader {
  std::u16string title;
  std::u16string modelName;
  std::u16string fileName;
  uint32_t major = 0, minor = 0, build = 0;
  uint32_t formatVersion = 0;
};

// "...:major.minor.build"; false for an invalid text.
bool ParseDeviceDataVersion(std::span<const uint8_t> field, uint32_t* major, uint32_t* minor, uint32_t* build);
int ReadDeviceDataHeader(DeviceDataFile* reader, DeviceDataHeader* header);
int CheckDeviceDataHeader(DeviceDataFile* reader);

// Property block: the reader is left at the item's start.
int FindPropertyItem(DeviceDataFile* reader, int item);
// Element k (from 0) of a fixed-size item; 0 on any failure.
int32_t GetPropertyInt(DeviceDataFile* reader, int item, int elementSize, uint32_t element);
// Element k of a string-list item, or nullopt. Item 35's names are always
// read as text.
std::optional<std::u16string> GetPropertyString(DeviceDataFile* reader, int item, uint32_t element);
// Elements of an item (0 when it cannot be read).
uint32_t GetPropertyCount(DeviceDataFile* reader, int item);

// Section directory: the reader is left on the kind's first entry and
// *count holds the entry count.
int LocateSection(DeviceDataFile* reader, uint16_t kind, uint16_t* count);
uint16_t CountValueMapEntries(DeviceDataFile* reader);

// The entry of the main file's section, by number (from 1) or by ID; the
// reader that holds the record is positioned on it. *location: the
// entry's location code (2: main file).
int SeekDeviceDataEntry(DeviceDataFile* main, DeviceDataFile* companion, uint16_t kind, uint16_t key, bool byId,
                        DeviceDataFile** holder, uint16_t* location);

// Strings: a 16-bit length, then that many bytes; a resource reference
// or a transformed text. An empty string (length 0) gives nullopt in
// *text with result 0.
int ReadDeviceDataString(DeviceDataFile* reader, uint16_t length, std::optional<std::u16string>* text,
                         bool resolveResources = true);
int ReadLengthPrefixedString(DeviceDataFile* reader, std::optional<std::u16string>* text);
int ReadLengthPrefixedStringAs(DeviceDataFile* reader, std::optional<std::u16string>* text, bool resolveResources);

// The format's one-byte text transform and its inverse.
uint8_t EncodeDeviceDataTextByte(uint8_t plain);
uint8_t DecodeDeviceDataTextByte(uint8_t stored);

// A typed value: type, size and the bytes kept inline (at most 8) or the
// string.
struct DeviceDataTypedValue {
  uint8_t type = 0;
  uint32_t size = 0;
  std::array<uint8_t, 8> bytes{};
  std::optional<std::u16string> text;
};
int ReadTypedValue(DeviceDataFile* reader, DeviceDataTypedValue* value);

// Text conversions of the module code page.
std::u16string DeviceDataTextToWide(std::string_view text);
