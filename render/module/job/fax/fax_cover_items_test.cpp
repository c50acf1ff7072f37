// The fax cover page's text items: which rows show for a destination and
// the cover-sheet fields, where they land, how long texts are split and
// fitted. Captions come from a test string library whose texts name their
// IDs.
#include "module/job/fax/fax_cover_items.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "velwin/memory.h"
#include "velwin/module.h"

namespace fax_items_test {

// Byte offsets within an entry. They follow from the field lengths at two bytes a character: 2 +
// 129 * 2 = 260 for the line kind, two bytes of that lead to 262, and 262 + 41 * 2 = 344 for the
// second text.
constexpr std::size_t kNumberAt = 2, kLineKindAt = 260, kFirstAt = 262, kSecondAt = 344;

// A fax data block of `count` entries; entry i's number is "555-000i".
std::vector<uint8_t> Block(uint16_t count, std::u16string_view header1, std::u16string_view header2) {
  std::vector<uint8_t> block(kFaxBlockHeaderSize + kFaxEntrySize * count);
  // The count is stored low byte first.
  block[kFaxBlockCountOffset] = static_cast<uint8_t>(count);
  block[kFaxBlockCountOffset + 1] = static_cast<uint8_t>(count >> 8);
  WriteStoredText(block, kFaxHeaderText1Offset, kFaxHeaderText1Chars, header1);
  WriteStoredText(block, kFaxHeaderText2Offset, kFaxHeaderText2Chars, header2);
  for (uint16_t i = 0; i < count; ++i) {
    const std::size_t at = kFaxBlockHeaderSize + kFaxEntrySize * i;
    std::span<uint8_t> entry(block.data() + at, kFaxEntrySize);
    // One digit is appended, so the numbers stay readable only for up to ten entries.
    WriteStoredText(entry, kNumberAt, 129, u"555-000" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    WriteStoredText(entry, kFirstAt, 41, u"Recipient");
    WriteStoredText(entry, kSecondAt, 199, u"Company");
  }
  return block;
}

// Writes only the low bytes of the kind and the line kind, enough for the small values used here,
// and replaces the number that came from the block.
void SetEntry(FaxDestinationRecord* record, uint16_t kind, uint16_t lineKind, std::u16string_view number) {
  record->bytes[0] = static_cast<uint8_t>(kind);
  record->bytes[kLineKindAt] = static_cast<uint8_t>(lineKind);
  WriteStoredText(record->bytes, kNumberAt, 129, number);
}

// Cuts the text to the field and terminates it: text1805 with its 5 cells takes 4 characters.
template <std::size_t N>
void Set(WCHAR (&field)[N], std::u16string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, field);
  field[n] = 0;
}

// Starts each test from entry 1 of a two-entry block, hence the number "555-0001", with kind 0.
// text1821 and both choices stay unset, so their rows add nothing until a test fills them.
class FaxCoverItems : public ::testing::Test {
 protected:
  void SetUp() override {
    strings_ = LoadLibraryW(u"velrenda_faxstr.dll");
    ASSERT_NE(strings_, nullptr);
    const std::vector<uint8_t> block = Block(2, u"From the office", u"Please call back");
    ASSERT_EQ(BuildFaxDestinationRecord(block, 1, &destination_), 0);
    Set(fields_.text1805, u"3");
    Set(fields_.text1806, u"All staff");
    Set(fields_.text1820, u"Sender");
    Set(fields_.text1822, u"555-1234");
    Set(fields_.text1823, u"555-9876");
  }
  void TearDown() override {
    if (strings_ != nullptr) FreeLibrary(strings_);
  }

  // The items by text.
  std::map<std::u16string, FaxCoverTextItem> Items(const FaxCoverFields& fields) {
    FaxCoverTextItem* items = nullptr;
    int count = -1;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(MakeFaxCoverTextItemsFrom(strings_, destination_, fields, u"9", u"0", &items, &count), 1);
    std::map<std::u16string, FaxCoverTextItem> byText;
    // Equal texts would overwrite each other here; the size check below catches that, so tests
    // that use this helper need a distinct text for every item.
    for (int i = 0; i < count; ++i) byText[items[i].text] = items[i];
    EXPECT_EQ(byText.size(), static_cast<std::size_t>(count)) << "texts are distinct in these fixtures";
    GlobalFree(items);
    return byText;
  }

  HMODULE strings_ = nullptr;
  FaxDestinationRecord destination_;
  FaxCoverFields fields_;
};

TEST_F(FaxCoverItems, DestinationRecordCarriesItsEntryAndTheCommonTexts) {
  EXPECT_EQ(destination_.FaxNumber(), u"555-0001");
  EXPECT_EQ(destination_.FirstText(), u"Recipient");
  EXPECT_EQ(destination_.SecondText(), u"Company");
  EXPECT_EQ(destination_.HeaderText1(), u"From the office");
  EXPECT_EQ(destination_.HeaderText2(), u"Please call back");
  const std::vector<uint8_t> block = Block(2, u"", u"");
  FaxDestinationRecord r;
  EXPECT_EQ(BuildFaxDestinationRecord(block, 2, &r), -1) << "index not below the count";
  EXPECT_EQ(BuildFaxDestinationRecord(block, -1, &r), -1);
  EXPECT_EQ(BuildFaxDestinationRecord({}, 0, &r), -1) << "no block";
  // A count that promises more entries than the block carries.
  std::vector<uint8_t> shortBlock = block;
  // With the count raised to 3, index 2 passes the count check but its entry lies past the end of
  // the data, so it has to be refused on size. Index 1 is still complete and has to work.
  shortBlock[kFaxBlockCountOffset] = 3;
  EXPECT_EQ(BuildFaxDestinationRecord(shortBlock, 2, &r), -1);
  EXPECT_EQ(BuildFaxDestinationRecord(shortBlock, 1, &r), 0);
}

TEST_F(FaxCoverItems, RowsShownForEachKindOfJob) {
  struct Case {
    const char* name;
    uint16_t variant, multi, kind, choice1807, choice1808;
    std::vector<std::u16string> shown, absent;
  };
  // Both lists matter: the absent one catches rows that ought to be suppressed. With several
  // destinations the choices are set to valid values on purpose, to show that the multi flag alone
  // hides them.
  const std::vector<Case> cases = {
      {"single destination, variant 0", 0, 0, 0, 1, 2,
       {u"C1774", u"3", u"C1776", u"Recipient", u"C1770", u"Company", u"C1773", u"C1778", u"555-0001", u"C1780",
        u"Sender", u"C1782", u"555-1234", u"C1784", u"555-9876", u"C1786", u"From the office", u"C1788",
        u"Please call back"},
       {u"All staff", u"C1771", u"C1772"}},
      {"several destinations", 0, 1, 0, 1, 2, {u"All staff", u"C1776"},
       {u"Recipient", u"C1770", u"Company", u"C1773", u"C1778", u"555-0001"}},
      {"destination without a number line", 0, 0, 1, 2, 1, {u"Recipient", u"C1771", u"C1772"},
       {u"C1778", u"555-0001"}},
      {"variant 1 has no choice captions", 1, 0, 0, 1, 1, {u"C1775", u"C1777", u"C1779", u"C1781", u"C1789"},
       {u"C1770", u"C1772", u"C1774", u"C1776"}},
      {"choices outside 1 and 2 show nothing", 0, 0, 0, 3, 0, {u"C1776"},
       {u"C1770", u"C1771", u"C1772", u"C1773"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaxCoverFields fields = fields_;
    fields.variant = c.variant;
    fields.multiDestination = c.multi;
    fields.choice1807 = c.choice1807;
    fields.choice1808 = c.choice1808;
    // The record is shared by the loop, so the kind is written for every case, 0 included, and
    // nothing carries over from the case before.
    destination_.bytes[0] = static_cast<uint8_t>(c.kind);
    const auto items = Items(fields);
    for (const auto& text : c.shown) EXPECT_EQ(items.count(text), 1u) << std::string(text.begin(), text.end());
    for (const auto& text : c.absent) EXPECT_EQ(items.count(text), 0u) << std::string(text.begin(), text.end());
  }
}

TEST_F(FaxCoverItems, PlacesAndSizes) {
  FaxCoverFields fields = fields_;
  // Choice 2 brings in caption C1773, the right-aligned row of table B; without it that case would
  // find no item.
  fields.choice1808 = 2;
  const auto items = Items(fields);
  const struct {
    std::u16string text;
    int x, y, size;
  } cases[] = {
      {u"C1776", 350, 680, 110},
      {u"Recipient", 680, 669, 145},
      {u"Please call back", 680, 1744, 110},
      // Right-aligned: the caption ends at 175.0 mm, half an em per byte
      // (10 pt = 3.528 mm, 5 bytes: 8.8 mm).
      {u"C1774", 1750 - 88, 518, 100},
      {u"3", 1397 - 17, 518, 100},
      // The variant-0 choice caption of 9 pt, 5 bytes, right-aligned at 175.0 mm.
      {u"C1773", 1750 - 79, 762, 90},
  };
  // The shifts are truncated, not rounded: one byte at 10 pt is 17.64 tenths of a millimetre wide,
  // so "3" moves by 17 to 1380.
  for (const auto& c : cases) {
    const std::string name(c.text.begin(), c.text.end());
    ASSERT_EQ(items.count(c.text), 1u) << name;
    const FaxCoverTextItem& item = items.at(c.text);
    EXPECT_EQ(item.x, c.x) << name;
    EXPECT_EQ(item.y, c.y) << name;
    EXPECT_EQ(item.size, c.size) << name;
    EXPECT_EQ(item.style, 1) << name;
  }
}

TEST_F(FaxCoverItems, LongFaxNumbersAreFittedAndPrefixed) {
  const struct {
    std::size_t digits;
    uint16_t prefixSwitch, lineKind;
    std::u16string prefix;
    int size;
  } cases[] = {
      {60, 0, 0, u"", 101}, {52, 0, 0, u"", 116}, {51, 0, 0, u"", 120},
      {51, 1, 2, u"9", 116},  // the prefix counts: 52 bytes
      {20, 1, 1, u"0", 120},  {20, 1, 3, u"", 120},
  };
  // 52 bytes is the first length that is fitted: 51 digits keep 120, while the same 51 with a
  // one-digit prefix drop to 116. Sixty digits give 107 / 60 * 2 / 0.3528 * 10 = 101. Line kind 3
  // gets no prefix even with the switch on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    FaxCoverFields fields = fields_;
    fields.dialPrefixSwitch = c.prefixSwitch;
    const std::u16string number(c.digits, u'7');
    SetEntry(&destination_, 0, c.lineKind, number);
    const auto items = Items(fields);
    ASSERT_EQ(items.count(c.prefix + number), 1u);
    EXPECT_EQ(items.at(c.prefix + number).size, c.size);
  }
}

TEST_F(FaxCoverItems, LongTextsAreSplitIntoTheirRowsLines) {
  const struct {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"three lines", u"aaaaaaaaaa\r\nbbbbbbbbbb\r\ncccccccccc", {u"aaaaaaaaaa", u"bbbbbbbbbb", u"cccccccccc"}},
      {"250 characters: five lines of 40, the rest dropped",
       std::u16string(250, u'x'),
       {std::u16string(40, u'x'), std::u16string(40, u'x'), std::u16string(40, u'x'), std::u16string(40, u'x'),
        std::u16string(40, u'x')}},
      {"an empty line between breaks", u"a\r\n\r\nb", {u"a", u"", u"b"}},
      {"a lone CR is a character", u"a\rb", {u"a\rb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FaxCoverFields fields = fields_;
    // The field holds 208 characters, so the 250 are first cut here; 208 is still more than the 5
    // * 40 = 200 that the row can show, and the split drops the last 8.
    Set(fields.text1821, c.text);
    // Reads the array directly instead of through Items(), since the five equal lines of 40 would
    // collapse into one map entry and the order of lines would be lost.
    FaxCoverTextItem* items = nullptr;
    int count = 0;
    ASSERT_EQ(MakeFaxCoverTextItemsFrom(strings_, destination_, fields, u"", u"", &items, &count), 1);
    std::vector<std::u16string> got;
    std::vector<int> ys;
    for (int i = 0; i < count; ++i) {
      // Picks out the long text of table C by place and size: y from 1101 up to but not including
      // 1301. The neighbouring rows at x 680 start at 1010 and 1323.
      if (items[i].x == 680 && items[i].y >= 1101 && items[i].y < 1101 + 5 * 40 && items[i].size == 90) {
        got.emplace_back(items[i].text);
        ys.push_back(items[i].y);
      }
    }
    GlobalFree(items);
    // Every line is an item, an empty one too; lines are 4.0 mm apart.
    EXPECT_EQ(got, c.lines);
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(ys[i], 1101 + 40 * static_cast<int>(i));
  }
}

// Counts the worst case, every row shown with all its lines. Variant 0 comes to 2 + 8 + 11 + 19 =
// 40, the whole array, and variant 1 to 38, because its table B lacks the two choice rows.
TEST(FaxCoverTables, LinesAddUpToTheItemArray) {
  for (int variant : {0, 1}) {
    int lines = 0;
    for (int table = 0; table < 4; ++table)
      for (const FaxCoverItemDescriptor* row = FaxCoverTable(variant, table); row->kind != 11; ++row)
        lines += row->lines < 2 ? 1 : row->lines;
    EXPECT_LE(lines, kFaxCoverMaxItems) << variant;
  }
}

TEST(FaxCoverAnsi, RoundTrip) {
  char* ansi = nullptr;
  int length = 0;
  ASSERT_EQ(ToAnsiText(u"caf\u00e9", &ansi, &length), 1);
  // Four bytes without the terminator, which holds in a code page that gives the accented letter a
  // single byte.
  EXPECT_EQ(length, 4);
  WCHAR* wide = nullptr;
  int wideLength = 0;
  ASSERT_EQ(ToWideText(ansi, &wide, &wideLength), 1);
  EXPECT_EQ(std::u16string(wide, static_cast<std::size_t>(wideLength)), u"caf\u00e9");
  GlobalFree(ansi);
  GlobalFree(wide);
  // A null text is refused before the outputs are written.
  EXPECT_EQ(ToAnsiText(nullptr, &ansi, &length), 0);
}

}  // namespace fax_items_test
