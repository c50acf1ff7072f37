/*
 * Turns the packed bytes into entries in one forward walk, where a record's type byte picks the
 * function that reads it. The walk proves that a record's full size is present before reading its
 * fields, so the readers check no bounds themselves. Only reaching the end mark keeps the list; a
 * failure on the way empties it again.
 */
#include "specialpages/summary_parser.h"

#include <cstddef>

namespace Qvpf {
namespace {

// Joins the bytes low one first, so it works at odd offsets and on any host: 0x2C, 0x01 gives 300.
std::uint16_t U16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

SummaryEntry ReadCover(const BYTE* r) {
  SummaryEntry e;
  e.type = r[0];
  e.coverOptions = r[2];
  e.paperSize = U16(r + 3);
  e.paperColor = r[5];
  e.paperType = r[6];
  e.coverPrintingOptions = r[7];
  e.tray8Inserter = r[8];
  e.units = r[9];
  e.customLength = U16(r + 10);
  e.customWidth = U16(r + 12);
  return e;
}

SummaryEntry ReadInsert(const BYTE* r) {
  SummaryEntry e;
  e.type = kSummaryInsert;
  e.insertOptions = r[2];
  e.paperSize = U16(r + 3);
  e.paperColor = r[5];
  e.paperType = r[6];
  e.tray8Inserter = r[7];
  e.units = r[8];
  e.quantity = U16(r + 9);
  e.page = U16(r + 11);
  e.customLength = U16(r + 13);
  e.customWidth = U16(r + 15);
  return e;
}

// An exception has no option byte, so its paper size starts at byte 2, not 3 as in the other
// records.
SummaryEntry ReadException(const BYTE* r) {
  SummaryEntry e;
  e.type = kSummaryException;
  e.paperSize = U16(r + 2);
  e.paperColor = r[4];
  e.paperType = r[5];
  e.tray8Inserter = kNoTray8Inserter;
  e.exceptionDuplex = r[6];
  e.units = r[7];
  e.fromPage = U16(r + 8);
  e.toPage = U16(r + 10);
  e.customLength = U16(r + 12);
  e.customWidth = U16(r + 14);
  return e;
}

DWORD Fail(SummaryEntryList* list) {
  list->Clear();
  return 0;
}

}  // namespace

DWORD ParseSpecialPagesSummary(SummaryEntryList* list, const BYTE* bytes, DWORD size) {
  list->Clear();
  if (bytes == nullptr) return 0;
  std::size_t offset = kSummaryHeaderSize;
  std::size_t covers = 0, inserts = 0, exceptions = 0;
  DWORD count = 0;
  while (offset < size) {
    const BYTE* r = bytes + offset;
    const BYTE type = r[0];
    if (type == kSummaryEnd) {
      list->entries.push_back(SummaryEntry{});
      list->cursor = 0;
      list->count = count;
      return count;
    }
    const std::size_t need = SummaryRecordSize(type);
    // Must come before the length byte is read: a type in the last byte of the data has no r[1].
    if (need == 0 || offset + need > size) return Fail(list);
    // A length byte below the type's size (0 among them) would overlap the
    // next record or never move on: the item is damaged.
    const std::size_t length = r[1];
    if (length < need || offset + length > size) return Fail(list);
    switch (type) {
      case kSummaryFrontCover:
      case kSummaryBackCover:
        if (++covers > kMaxCovers) return Fail(list);
        list->entries.push_back(ReadCover(r));
        break;
      case kSummaryInsert:
        if (++inserts > kMaxInserts) return Fail(list);
        list->entries.push_back(ReadInsert(r));
        break;
      default:
        if (++exceptions > kMaxExceptions) return Fail(list);
        list->entries.push_back(ReadException(r));
        break;
    }
    // Moves by the stored length, not by the type's size, so extra bytes at a record's end are
    // skipped.
    offset += length;
    ++count;
  }
  // No end mark inside the data.
  return Fail(list);
}

}  // namespace Qvpf
