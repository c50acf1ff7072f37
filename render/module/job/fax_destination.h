#pragma once
// The fax data block the user interface sends with a PC-fax job: a header
// (entry count and two texts for every cover page) and one fixed-size
// entry per destination. A destination record is one entry followed by
// the two header texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "velwin/win_types.h"

inline constexpr std::size_t kFaxBlockHeaderSize = 1442;
inline constexpr std::size_t kFaxEntrySize = 742;
inline constexpr std::size_t kFaxRecordSize = 2166;
inline constexpr std::size_t kFaxBlockCountOffset = 16;
inline constexpr std::size_t kFaxHeaderText1Offset = 18;   // 41 characters with the terminator
inline constexpr std::size_t kFaxHeaderText1Chars = 41;
inline constexpr std::size_t kFaxHeaderText2Offset = 100;  // 671 characters with the terminator
inline constexpr std::size_t kFaxHeaderText2Chars = 671;

struct FaxDestinationRecord {
  std::array<uint8_t, kFaxRecordSize> bytes{};

  uint16_t Kind() const;      // 1: no fax-number line
  uint16_t LineKind() const;  // 1 or 2 selects a dial prefix
  std::u16string FaxNumber() const;
  std::u16string FirstText() const;
  std::u16string SecondText() const;
  std::u16string HeaderText1() const;
  std::u16string HeaderText2() const;
};

// A UTF-16 text stored little-endian from `offset`, read up to its
// terminator and never past `chars` characters or the end of the bytes.
std::u16string ReadStoredText(std::span<const uint8_t> bytes, std::size_t offset, std::size_t chars);
// Writes a text there, cut to chars - 1 characters and terminated.
void WriteStoredText(std::span<uint8_t> bytes, std::size_t offset, std::size_t chars, std::u16string_view text);

// The entry count of a block; 0 for a block too short for its header.
uint16_t FaxBlockEntryCount(std::span<const uint8_t> block);

// Copies entry `index` (from 0) into `out` (kFaxEntrySize bytes): 1, or 0
// without copying when the index is not below the entry count or the
// block does not hold the whole entry.
int CopyFaxDestinationEntry(std::span<const uint8_t> block, int index, uint8_t* out);

// The destination record of entry `index`: 0, or -1 without a block or
// entry.
int BuildFaxDestinationRecord(std::span<const uint8_t> block, int index, FaxDestinationRecord* record);
