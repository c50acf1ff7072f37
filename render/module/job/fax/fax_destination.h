#pragma once
// The destinations of a PC-fax job's fax data block (its layout is the
// class library's, jobheader/faxblock): a destination record is one entry
// followed by the block header's two texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "jobheader/faxblock/fax_block.h"
#include "velwin/win_types.h"

using Qvpf::kFaxBlockCountOffset;
using Qvpf::kFaxBlockHeaderSize;
using Qvpf::kFaxEntrySize;
using Qvpf::kFaxHeaderText1Chars;
using Qvpf::kFaxHeaderText1Offset;
using Qvpf::kFaxHeaderText2Chars;
using Qvpf::kFaxHeaderText2Offset;
using Qvpf::ReadStoredText;
using Qvpf::WriteStoredText;

inline constexpr std::size_t kFaxRecordSize = 2166;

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

// The entry count of a block; 0 for a block too short for its header.
uint16_t FaxBlockEntryCount(std::span<const uint8_t> block);

// Copies entry `index` (from 0) into `out` (kFaxEntrySize bytes): 1, or 0
// without copying when the index is not below the entry count or the
// block does not hold the whole entry.
int CopyFaxDestinationEntry(std::span<const uint8_t> block, int index, uint8_t* out);

// The destination record of entry `index`: 0, or -1 without a block or
// entry.
int BuildFaxDestinationRecord(std::span<const uint8_t> block, int index, FaxDestinationRecord* record);
