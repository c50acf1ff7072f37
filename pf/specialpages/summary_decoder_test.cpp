// The writer's bytes against a decoder written apart from the reader, in
// Python, from the record tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "specialpages/summary_writer.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace Qvpf {
namespace {

namespace fs = std::filesystem;

// Builds a list the writer must accept: at most two covers, and up to 11 inserts and exceptions,
// or 250 of a kind in about one draw of four, so the limits themselves are met. Numeric fields
// take any value their width in the record allows.
std::vector<SummaryEntry> RandomList(std::mt19937& rng) {
  auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xFF); };
  auto word = [&] { return static_cast<std::uint16_t>(rng() & 0xFFFF); };
  std::vector<SummaryEntry> list;
  const int covers = static_cast<int>(rng() % 3);
  const int inserts = static_cast<int>(rng() % 4 == 0 ? 250 : rng() % 12);
  const int exceptions = static_cast<int>(rng() % 4 == 0 ? 250 : rng() % 12);
  for (int i = 0; i < covers; ++i) {
    SummaryEntry e;
    e.type = i == 0 ? kSummaryFrontCover : kSummaryBackCover;
    e.coverOptions = byte();
    e.paperSize = word();
    e.paperColor = byte();
    e.paperType = byte();
    e.coverPrintingOptions = byte();
    // The entry's field is 16 bits wide, but the record stores one byte, so a wider random value
    // would not come back from the file.
    e.tray8Inserter = byte();
    e.units = byte();
    e.customLength = word();
    e.customWidth = word();
    list.push_back(e);
  }
  for (int i = 0; i < inserts; ++i) {
    SummaryEntry e;
    e.type = kSummaryInsert;
    e.insertOptions = byte();
    e.paperSize = word();
    e.paperColor = byte();
    e.paperType = byte();
    e.tray8Inserter = byte();
    e.units = byte();
    e.quantity = word();
    e.page = word();
    e.customLength = word();
    e.customWidth = word();
    list.push_back(e);
  }
  for (int i = 0; i < exceptions; ++i) {
    SummaryEntry e;
    // The inserter field stays 0 here. An exception's record has no place for it, and the expected
    // text leaves it out as well.
    e.type = kSummaryException;
    e.paperSize = word();
    e.paperColor = byte();
    e.paperType = byte();
    e.exceptionDuplex = byte();
    e.units = byte();
    e.fromPage = word();
    e.toPage = word();
    e.customLength = word();
    e.customWidth = word();
    list.push_back(e);
  }
  // Mixes the types, so a decoder that relied on covers coming first would fail; it has to go by
  // each record's type byte.
  std::shuffle(list.begin(), list.end(), rng);
  return list;
}

// What the decoder must print for a list, field by field in record order.
std::string Expected(const std::vector<SummaryEntry>& list) {
  std::ostringstream out;
  out << "count " << list.size() << "\n";
  // Follows the writer's layout to where the end mark must lie. A front cover and an insert give 4
  // + 14 + 17 = 35, which the last line prints as "end 35".
  std::size_t offset = 4;
  for (const SummaryEntry& e : list) {
    if (e.type == kSummaryInsert) {
      // The unary plus turns 8-bit fields into int; without it the stream would write them as
      // characters. The inserter is 16 bits wide and needs none.
      out << "insert insert_options=" << +e.insertOptions << " paper_size=" << e.paperSize
          << " paper_color=" << +e.paperColor << " paper_type=" << +e.paperType << " tray8=" << e.tray8Inserter
          << " units=" << +e.units << " quantity=" << e.quantity << " page=" << e.page
          << " custom_length=" << e.customLength << " custom_width=" << e.customWidth << "\n";
    } else if (e.type == kSummaryException) {
      out << "exception paper_size=" << e.paperSize << " paper_color=" << +e.paperColor
          << " paper_type=" << +e.paperType << " duplex=" << +e.exceptionDuplex << " units=" << +e.units
          << " from_page=" << e.fromPage << " to_page=" << e.toPage << " custom_length=" << e.customLength
          << " custom_width=" << e.customWidth << "\n";
    } else {
      out << (e.type == kSummaryFrontCover ? "front" : "back") << " cover_options=" << +e.coverOptions
          << " paper_size=" << e.paperSize << " paper_color=" << +e.paperColor << " paper_type=" << +e.paperType
          << " cover_printing=" << +e.coverPrintingOptions << " tray8=" << e.tray8Inserter
          << " units=" << +e.units << " custom_length=" << e.customLength << " custom_width=" << e.customWidth
          << "\n";
    }
    offset += SummaryRecordSize(e.type);
  }
  out << "end " << offset << "\n";
  return out.str();
}

// Writes 40 lists to files and decodes them all in one run of the tool, so the whole output is
// compared as one text. The fixed seed makes a failure repeatable.
TEST(SummaryDecoder, IndependentDecoderReadsWhatTheWriterWrites) {
  velwin::testing::TempRoot root;
  std::mt19937 rng(20261217);
  std::string command = "/usr/bin/python3 " + velwin::testing::ShellQuoted(VEL_SUMMARY_DECODER);
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::vector<SummaryEntry> list = RandomList(rng);
    std::array<BYTE, kSpecialPagesSummarySize> buffer;
    ASSERT_TRUE(WriteSpecialPagesSummary(list, buffer));
    const fs::path file = root.path() / ("s" + std::to_string(i) + ".bin");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it. The whole buffer is written, including the bytes behind the end
    // mark.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(buffer.data()), buffer.size());
    command += " " + velwin::testing::ShellQuoted(file);
    // The texts are joined in the order of the command's arguments, which is the order the output
    // must have.
    expected += "file " + file.string() + "\n" + Expected(list);
  }
  const velwin::testing::ToolRun run = velwin::testing::RunTool(command);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, expected);
}

}  // namespace
}  // namespace Qvpf
