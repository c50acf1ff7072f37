#pragma once
// The special-pages summary: one binary setting that holds the covers,
// inserts and exceptions of a job as fixed-size records. Both plug-ins read
// it (the UI's list model, the render plug-in's job ticket) through the same
// parser, so the record layout lives here once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qvpf {

// The setting that holds the summary.
inline constexpr const char* kSpecialPagesSummaryFeature = "SpecialPagesSummary";

// The writer's buffer: the header, the largest list and the end mark.
inline constexpr std::size_t kSummaryHeaderSize = 4;
inline constexpr std::size_t kSummaryCoverSize = 14;
inline constexpr std::size_t kSummaryInsertSize = 17;
inline constexpr std::size_t kSummaryExceptionSize = 16;
inline constexpr std::size_t kMaxCovers = 2;
inline constexpr std::size_t kMaxInserts = 250;
inline constexpr std::size_t kMaxExceptions = 250;
inline constexpr std::size_t kSpecialPagesSummarySize = kSummaryHeaderSize + kMaxCovers * kSummaryCoverSize +
                                                       kMaxInserts * kSummaryInsertSize +
                                                       kMaxExceptions * kSummaryExceptionSize + 1;
static_assert(kSpecialPagesSummarySize == 8283);

// Record types; they are the element kinds of the list model.
enum SummaryRecordType : std::uint8_t {
  kSummaryEnd = 0,
  kSummaryFrontCover = 1,
  kSummaryBackCover = 2,
  kSummaryInsert = 3,
  kSummaryException = 4,
};

// An exception has no inserter; its entry holds 256 there, a key no byte
// value can match.
inline constexpr std::uint16_t kNoTray8Inserter = 256;

// One record in a fixed form. Fields a type does not carry stay 0. Option
// fields hold the "*Value:" number of the chosen option.
struct SummaryEntry {
  std::uint8_t type = kSummaryEnd;
  std::uint8_t coverOptions = 0;          // covers
  std::uint8_t coverPrintingOptions = 0;  // covers
  std::uint8_t insertOptions = 0;         // inserts
  std::uint16_t paperSize = 0;
  std::uint16_t customLength = 0;  // 0.1 mm
  std::uint16_t customWidth = 0;   // 0.1 mm
  std::uint8_t paperType = 0;
  std::uint8_t paperColor = 0;
  std::uint16_t tray8Inserter = 0;  // the byte widened; kNoTray8Inserter for exceptions
  std::uint8_t exceptionDuplex = 0;  // exceptions
  std::uint8_t units = 0;
  std::uint16_t page = 0;      // inserts; 0 for "Before"
  std::uint16_t quantity = 0;  // inserts
  std::uint16_t fromPage = 0;  // exceptions
  std::uint16_t toPage = 0;    // exceptions

  bool operator==(const SummaryEntry&) const = default;
};

// The records of one parse, closed by an end entry, with a read cursor.
struct SummaryEntryList {
  std::vector<SummaryEntry> entries;
  std::size_t cursor = 0;
  std::uint32_t count = 0;

  void Clear() {
    entries.clear();
    cursor = 0;
    count = 0;
  }
  bool AtEnd() const { return cursor >= entries.size() || entries[cursor].type == kSummaryEnd; }
  // The entry at the cursor, the cursor moved on; null at the end of the array.
  const SummaryEntry* Next() {
    if (cursor >= entries.size()) return nullptr;
    return &entries[cursor++];
  }
};

// The size a record of this type needs; 0 for an unknown type.
constexpr std::size_t SummaryRecordSize(std::uint8_t type) {
  switch (type) {
    case kSummaryFrontCover:
    case kSummaryBackCover:
      return kSummaryCoverSize;
    case kSummaryInsert:
      return kSummaryInsertSize;
    case kSummaryException:
      return kSummaryExceptionSize;
    default:
      return 0;
  }
}

}  // namespace Qvpf
