/*
 * Encodes special-pages entries into a fixed-size byte buffer, with multi-byte numbers stored low
 * byte first. WriteSpecialPagesSummary clears the buffer, checks the whole list, then writes the
 * count and hands each entry to WriteSummaryRecord, moving on by the length it returns. A record
 * carries its own length in its second byte, and its field offsets depend on its type.
 */
#include "specialpages/summary_writer.h"

#include <algorithm>
#include <cstdint>

namespace Qvpf {
namespace {

void PutU16(BYTE* p, std::uint16_t v) {
  p[0] = static_cast<BYTE>(v & 0xFF);
  p[1] = static_cast<BYTE>(v >> 8);
}

void PutU32(BYTE* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

std::size_t WriteSummaryRecord(BYTE* out, std::size_t room, const SummaryEntry& e) {
  const std::size_t size = SummaryRecordSize(e.type);
  if (size == 0 || size > room) return 0;
  out[0] = e.type;
  out[1] = static_cast<BYTE>(size);
  switch (e.type) {
    case kSummaryFrontCover:
    case kSummaryBackCover:
      out[2] = e.coverOptions;
      PutU16(out + 3, e.paperSize);
      out[5] = e.paperColor;
      out[6] = e.paperType;
      out[7] = e.coverPrintingOptions;
      out[8] = static_cast<BYTE>(e.tray8Inserter);
      out[9] = e.units;
      PutU16(out + 10, e.customLength);
      PutU16(out + 12, e.customWidth);
      break;
    // An insert has no cover printing options, so its tray sits at byte 7 instead of 8 and the
    // fields behind it move; quantity and page come before the custom size.
    case kSummaryInsert:
      out[2] = e.insertOptions;
      PutU16(out + 3, e.paperSize);
      out[5] = e.paperColor;
      out[6] = e.paperType;
      out[7] = static_cast<BYTE>(e.tray8Inserter);
      out[8] = e.units;
      PutU16(out + 9, e.quantity);
      PutU16(out + 11, e.page);
      PutU16(out + 13, e.customLength);
      PutU16(out + 15, e.customWidth);
      break;
    default:
      PutU16(out + 2, e.paperSize);
      out[4] = e.paperColor;
      out[5] = e.paperType;
      out[6] = e.exceptionDuplex;
      out[7] = e.units;
      PutU16(out + 8, e.fromPage);
      PutU16(out + 10, e.toPage);
      PutU16(out + 12, e.customLength);
      PutU16(out + 14, e.customWidth);
      break;
  }
  return size;
}

bool WriteSpecialPagesSummary(std::span<const SummaryEntry> records,
                              std::span<BYTE, kSpecialPagesSummarySize> buffer) {
  // Clearing comes before the checks because both refusals below return early and must leave a
  // zero count and end mark.
  std::fill(buffer.begin(), buffer.end(), BYTE{0});
  std::size_t covers = 0, inserts = 0, exceptions = 0;
  for (const SummaryEntry& e : records) {
    if (e.type == kSummaryFrontCover || e.type == kSummaryBackCover) ++covers;
    else if (e.type == kSummaryInsert) ++inserts;
    else if (e.type == kSummaryException) ++exceptions;
    else return false;
  }
  if (covers > kMaxCovers || inserts > kMaxInserts || exceptions > kMaxExceptions) return false;
  PutU32(buffer.data(), static_cast<std::uint32_t>(records.size()));
  // Within the limits the records and the end mark always fit the buffer;
  // the room is passed on all the same.
  std::size_t offset = kSummaryHeaderSize;
  for (const SummaryEntry& e : records) {
    // The 1 taken off keeps the last byte out of the records' room, so the end mark below has a
    // place.
    offset += WriteSummaryRecord(buffer.data() + offset, buffer.size() - 1 - offset, e);
  }
  buffer[offset] = 0;
  return true;
}

}  // namespace Qvpf
