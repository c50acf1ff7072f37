/*
 * Builds fax blocks from attribute lines and reads them back through the stored-field readers, so
 * the parsing, the sizes and the offsets are checked together. Further tests trim a job header to
 * the recipient line of one destination and write texts into fields that are too small for them.
 */
#include "jobheader/faxblock/fax_block.h"

#include <gtest/gtest.h>

namespace Qvpf {
namespace {

// The offset counts from the start of the entry, so entry 2 begins at byte 1442 + 2 * 742 = 2926.
// The entry must exist, because subspan does not check its start.
std::u16string EntryText(const std::vector<uint8_t>& block, std::size_t entry, std::size_t offset, std::size_t chars) {
  return ReadStoredText(std::span<const uint8_t>(block).subspan(kFaxBlockHeaderSize + kFaxEntrySize * entry), offset,
                        chars);
}

TEST(FaxJobBlock, OneEntryPerRecipientLine) {
  const std::string text =
      "@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n@PJL SET JOBATTR=\"@FANU='07'\"\r\n"
      "@PJL SET JOBATTR=\"@FANU=03-456{1000012}{20}{32}\"\n@PJL SET JOBATTR=\"@FAEP=abc\"\n";
  const std::vector<uint8_t> block = BuildFaxJobBlock(text, "Office,...", true);
  // Three recipient lines give 1442 + 3 * 742 = 3668 bytes. The assertion ends the test on a wrong
  // size, before any entry is read.
  ASSERT_EQ(block.size(), kFaxBlockHeaderSize + 3 * kFaxEntrySize);
  EXPECT_EQ(ReadStoredU16(block, kFaxBlockCountOffset), 3);
  EXPECT_EQ(ReadStoredU32(block, kFaxBlockCoverOffset), 1u);
  EXPECT_EQ(ReadStoredU32(block, kFaxBlockDelayedOffset), 0u);
  EXPECT_EQ(ReadStoredU32(block, kFaxBlockKindOffset), 0u);
  const char16_t* numbers[] = {u"123", u"07", u"03-456"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(EntryText(block, i, kFaxEntryNumberOffset, kFaxEntryNumberChars), numbers[i]);
    // The name line sums up several recipients: it names none of them.
    EXPECT_EQ(EntryText(block, i, kFaxEntryFirstTextOffset, kFaxEntryFirstTextChars), u"");
  }
}

TEST(FaxJobBlock, TheOnlyRecipientIsNamedAndADelayedSendMarked) {
  const std::vector<uint8_t> block =
      BuildFaxJobBlock("@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n@PJL SET JOBATTR=\"@DESE=09:05\"\n", "Office\n", false);
  ASSERT_EQ(block.size(), kFaxBlockHeaderSize + kFaxEntrySize);
  EXPECT_EQ(ReadStoredU32(block, kFaxBlockCoverOffset), 0u);
  EXPECT_EQ(ReadStoredU32(block, kFaxBlockDelayedOffset), 1u);
  EXPECT_EQ(EntryText(block, 0, kFaxEntryFirstTextOffset, kFaxEntryFirstTextChars), u"Office");
}

TEST(FaxJobBlock, NoRecipientNoBlock) {
  EXPECT_TRUE(BuildFaxJobBlock("", "", true).empty());
  // A delayed send alone makes no block, and neither does a bare FANU=1 without the attribute
  // form.
  EXPECT_TRUE(BuildFaxJobBlock("@PJL SET JOBATTR=\"@DESE=09:05\"\nFANU=1\n", "x", true).empty());
}

TEST(FaxJobBlock, ADestinationsHeaderKeepsItsOwnRecipientLine) {
  const std::string header =
      "@PJL JOB\r\n@PJL SET JOBATTR=\"@FANU=123{20}{30}\"\n@PJL SET JOBATTR=\"@FANU=456{20}{30}\"\n"
      "@PJL SET JOBATTR=\"@DESE=09:05\"\n@PJL ENTER LANGUAGE=RQTM\n";
  // Index 2 lies past the two recipient lines, so both are dropped and the other lines stay.
  for (const auto& [index, kept] : {std::pair<std::size_t, const char*>{0, "123"}, {1, "456"}, {2, nullptr}}) {
    std::vector<uint8_t> text(header.begin(), header.end());
    KeepFaxRecipientLine(index, &text);
    const std::string out(text.begin(), text.end());
    std::string expected = "@PJL JOB\r\n";
    if (kept) expected += std::string("@PJL SET JOBATTR=\"@FANU=") + kept + "{20}{30}\"\n";
    expected += "@PJL SET JOBATTR=\"@DESE=09:05\"\n@PJL ENTER LANGUAGE=RQTM\n";
    EXPECT_EQ(out, expected) << index;
  }
}

TEST(StoredText, CutToItsFieldAndTerminated) {
  std::vector<uint8_t> bytes(10, 0xFF);
  // The field covers bytes 2 to 7: two characters, then the terminator in bytes 6 and 7. Byte 8
  // must keep its 0xFF.
  WriteStoredText(bytes, 2, 3, u"abcdef");
  EXPECT_EQ(ReadStoredText(bytes, 2, 3), u"ab");
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(bytes[7], 0);
  EXPECT_EQ(bytes[8], 0xFF);
  // A field reaching past the bytes is neither written nor read past them.
  WriteStoredText(bytes, 8, 3, u"x");
  EXPECT_EQ(bytes[8], 0xFF);
  // Only two of the four bytes are left at offset 8, so the value reads as 0.
  EXPECT_EQ(ReadStoredU32(bytes, 8), 0u);
}

}  // namespace
}  // namespace Qvpf
