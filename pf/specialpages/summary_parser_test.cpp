/*
 * Checks the parser and the writer against hand-made bytes and against each other. Two fixed
 * records exist both as bytes and as entries, so either direction can be compared without trusting
 * the other. Further tests go to the list limits and one past them, and feed damaged items. A
 * refused item leaves no entries at all, while a valid empty one leaves a single end entry.
 */
#include "specialpages/summary_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "specialpages/summary_writer.h"

namespace Qvpf {
namespace {

std::vector<BYTE> Item(std::initializer_list<std::vector<BYTE>> records, bool endMark = true) {
  // The header stays zero whatever records follow; the parser skips it and counts the records
  // itself.
  std::vector<BYTE> item{0, 0, 0, 0};
  for (const auto& r : records) item.insert(item.end(), r.begin(), r.end());
  if (endMark) item.push_back(0);
  return item;
}

DWORD Parse(SummaryEntryList* list, const std::vector<BYTE>& item) {
  return ParseSpecialPagesSummary(list, item.data(), static_cast<DWORD>(item.size()));
}

// The length byte 0x0E is 14, the size of a cover. The last four bytes are 0x0B9A = 2970 and
// 0x0834 = 2100, in 0.1 mm: 297 by 210 mm.
const std::vector<BYTE> kFrontCover = {0x01, 0x0E, 0x01, 0x09, 0x00, 0x01, 0x00,
                                       0x02, 0x00, 0x00, 0x9A, 0x0B, 0x34, 0x08};
const std::vector<BYTE> kException = {0x04, 0x10, 0x09, 0x00, 0x01, 0x00, 0x01, 0x00,
                                      0x03, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00};

SummaryEntry FrontCoverEntry() {
  SummaryEntry e;
  e.type = kSummaryFrontCover;
  e.coverOptions = 1;
  e.paperSize = 9;
  e.paperColor = 1;
  e.coverPrintingOptions = 2;
  e.customLength = 2970;
  e.customWidth = 2100;
  return e;
}

SummaryEntry ExceptionEntry() {
  SummaryEntry e;
  e.type = kSummaryException;
  e.paperSize = 9;
  e.paperColor = 1;
  e.exceptionDuplex = 1;
  // Must be set, as the parser puts 256 here and the comparison covers all fields; the default 0
  // would not match.
  e.tray8Inserter = kNoTray8Inserter;
  e.fromPage = 3;
  e.toPage = 5;
  return e;
}

TEST(SummaryParser, ReadsTheDocumentedRecords) {
  SummaryEntryList list;
  ASSERT_EQ(Parse(&list, Item({kFrontCover, kException})), 2u);
  // One more than the returned 2, because the end entry is stored but not counted.
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0], FrontCoverEntry());
  EXPECT_EQ(list.entries[1], ExceptionEntry());
  EXPECT_EQ(list.entries[2].type, kSummaryEnd);
  EXPECT_EQ(list.cursor, 0u);
  EXPECT_EQ(list.count, 2u);
}

TEST(SummaryWriter, WritesTheDocumentedBytes) {
  std::array<BYTE, kSpecialPagesSummarySize> buffer;
  const std::vector<SummaryEntry> records = {FrontCoverEntry(), ExceptionEntry()};
  ASSERT_TRUE(WriteSpecialPagesSummary(records, buffer));
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 4, buffer.begin() + 18), kFrontCover);
  EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 18, buffer.begin() + 34), kException);
  // The cover takes 4 to 17 and the exception 18 to 33, so 34 is the end mark. The buffer starts
  // uninitialised, so the zeros up to its end must come from the writer.
  for (std::size_t i = 34; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << i;
}

TEST(SummaryWriter, CoverAndInsertPutTheEndMarkAt35) {
  SummaryEntry insert;
  insert.type = kSummaryInsert;
  insert.quantity = 2;
  insert.page = 7;
  const std::vector<SummaryEntry> records = {FrontCoverEntry(), insert};
  std::array<BYTE, kSpecialPagesSummarySize> buffer;
  ASSERT_TRUE(WriteSpecialPagesSummary(records, buffer));
  EXPECT_EQ(buffer[4], 1);
  EXPECT_EQ(buffer[18], 3);
  EXPECT_EQ(buffer[19], 17);
  EXPECT_EQ(buffer[35], 0);
  SummaryEntryList list;
  // The end mark at 4 + 14 + 17 = 35 makes 36 the smallest size that parses; with 35 the mark
  // would lie outside the data.
  ASSERT_EQ(ParseSpecialPagesSummary(&list, buffer.data(), 36), 2u);
  EXPECT_EQ(list.entries[1], insert);
}

TEST(SummaryWriter, EmptyListIsHeaderAndEndMark) {
  std::array<BYTE, kSpecialPagesSummarySize> buffer;
  // A non-zero fill shows that the writer clears the whole buffer and not just the header and the
  // end mark.
  buffer.fill(0xCC);
  ASSERT_TRUE(WriteSpecialPagesSummary({}, buffer));
  for (BYTE b : buffer) ASSERT_EQ(b, 0);
  SummaryEntryList list;
  EXPECT_EQ(ParseSpecialPagesSummary(&list, buffer.data(), kSpecialPagesSummarySize), 0u);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].type, kSummaryEnd);
}

TEST(SummaryWriter, FullListFillsTheBufferExactly) {
  std::vector<SummaryEntry> records;
  SummaryEntry front = FrontCoverEntry(), back = FrontCoverEntry(), insert, exception = ExceptionEntry();
  back.type = kSummaryBackCover;
  insert.type = kSummaryInsert;
  records.push_back(front);
  records.push_back(back);
  for (int i = 0; i < 250; ++i) records.push_back(insert);
  for (int i = 0; i < 250; ++i) records.push_back(exception);
  std::array<BYTE, kSpecialPagesSummarySize> buffer;
  ASSERT_TRUE(WriteSpecialPagesSummary(records, buffer));
  SummaryEntryList list;
  EXPECT_EQ(ParseSpecialPagesSummary(&list, buffer.data(), kSpecialPagesSummarySize), 502u);
  EXPECT_EQ(buffer[kSpecialPagesSummarySize - 1], 0);
  EXPECT_EQ(buffer[kSpecialPagesSummarySize - 2], 0);  // the last exception's custom width
  // The end mark takes the last byte and the exception the 16 before it, so its type byte lies 17
  // from the end, at 8266.
  EXPECT_EQ(buffer[kSpecialPagesSummarySize - 17], kSummaryException);
}

TEST(SummaryWriter, RefusesListsPastTheirLimits) {
  SummaryEntry insert;
  insert.type = kSummaryInsert;
  SummaryEntry front = FrontCoverEntry();
  const std::vector<std::vector<SummaryEntry>> cases = {
      std::vector<SummaryEntry>(251, insert),
      std::vector<SummaryEntry>(251, ExceptionEntry()),
      std::vector<SummaryEntry>(3, front),
      {front, SummaryEntry{}},  // an end entry is not a record
  };
  for (const auto& records : cases) {
    std::array<BYTE, kSpecialPagesSummarySize> buffer;
    buffer.fill(0xCC);
    EXPECT_FALSE(WriteSpecialPagesSummary(records, buffer));
    // A refused list leaves zeros, not a half-written summary; those bytes would parse as an empty
    // list.
    for (BYTE b : buffer) ASSERT_EQ(b, 0);
  }
}

TEST(SummaryParser, DamagedItemsReadAsEmpty) {
  std::vector<BYTE> shortException(kException.begin(), kException.end() - 1);
  std::vector<BYTE> zeroLength = kFrontCover;
  zeroLength[1] = 0;
  std::vector<BYTE> shortLength = kException;
  shortLength[1] = 15;
  std::vector<BYTE> pastEnd = kFrontCover;
  // The item is 4 + 14 + 1 = 19 bytes long, so a record of 40 from offset 4 would end at 44.
  pastEnd[1] = 40;
  struct Case {
    const char* name;
    std::vector<BYTE> item;
  };
  const Case cases[] = {
      {"unknown type", Item({{5, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}})},
      {"exception with 15 bytes left", Item({shortException}, false)},
      {"no end mark", Item({kFrontCover}, false)},
      {"zero length byte", Item({zeroLength})},
      {"length below the type's size", Item({kFrontCover, shortLength})},
      {"length past the end", Item({pastEnd})},
      {"three covers", Item({kFrontCover, kFrontCover, kFrontCover})},
  };
  for (const Case& c : cases) {
    SummaryEntryList list;
    // Leftover entries and a moved cursor show that a failed parse also drops what an earlier one
    // left behind.
    list.entries.resize(3);
    list.cursor = 2;
    EXPECT_EQ(Parse(&list, c.item), 0u) << c.name;
    // The return value 0 alone does not tell damage from an empty summary, which also returns 0
    // but keeps its end entry.
    EXPECT_TRUE(list.entries.empty()) << c.name;
    EXPECT_EQ(list.cursor, 0u) << c.name;
  }
}

TEST(SummaryParser, ShortAndMissingItemsReadAsEmpty) {
  SummaryEntryList list;
  const std::vector<BYTE> four{3, 0, 0, 0};
  // With four bytes the walk never starts, as offset 4 is already the size. The 3 in the header is
  // not taken for a record count.
  EXPECT_EQ(Parse(&list, four), 0u);
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(ParseSpecialPagesSummary(&list, nullptr, 0), 0u);
}

TEST(SummaryParser, LongerRecordsOfALaterFormatAreSkipped) {
  // The length byte says 20 where an insert needs 17, so the three 0xEE bytes are passed over. If
  // the walk moved by 17, it would take 0xEE for a type and fail.
  std::vector<BYTE> insert = {3, 20, 1, 0x2C, 0x01, 2, 3, 4, 5, 6, 0, 7, 0, 8, 0, 9, 0, 0xEE, 0xEE, 0xEE};
  SummaryEntryList list;
  ASSERT_EQ(Parse(&list, Item({insert, kException})), 2u);
  EXPECT_EQ(list.entries[0].type, kSummaryInsert);
  EXPECT_EQ(list.entries[0].paperSize, 300);
  EXPECT_EQ(list.entries[0].quantity, 6);
  EXPECT_EQ(list.entries[0].page, 7);
  EXPECT_EQ(list.entries[0].customLength, 8);
  EXPECT_EQ(list.entries[0].customWidth, 9);
  EXPECT_EQ(list.entries[1], ExceptionEntry());
}

TEST(SummaryParser, ReadsTheRecordCountsAtTheirLimits) {
  std::vector<BYTE> insert = {3, 17, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  std::vector<BYTE> item{0, 0, 0, 0};
  for (int i = 0; i < 250; ++i) item.insert(item.end(), insert.begin(), insert.end());
  item.push_back(0);
  SummaryEntryList list;
  EXPECT_EQ(Parse(&list, item), 250u);
  // Takes the end mark off so that a 251st insert can go before it. The parser then refuses the
  // whole item and does not cut the list to 250.
  item.pop_back();
  item.insert(item.end(), insert.begin(), insert.end());
  item.push_back(0);
  EXPECT_EQ(Parse(&list, item), 0u);
}

}  // namespace
}  // namespace Qvpf
