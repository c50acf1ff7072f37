// The address-book records decoded at the offsets the interface library
// writes them, with the checks that keep a record's reader inside it.
#include "book_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "velwin/testing/temp_root.h"

namespace {

// Checks no bounds and writes no terminator, which lets a test run one field into the next on
// purpose.
void PutText(std::vector<uint8_t>& r, size_t at, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    r[at + 2 * i] = static_cast<uint8_t>(text[i]);
    r[at + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

void PutWord(std::vector<uint8_t>& r, size_t at, uint16_t v) {
  r[at] = static_cast<uint8_t>(v);
  r[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(BookRecords, ContactsAtTheirOffsetsAndTextsWithinTheirFields) {
  const std::vector<uint8_t> made = fax::EncodeBookContact(101, u"Ann", u"03-456", 2, 1700000000);
  ASSERT_EQ(made.size(), fax::kBookContactSize);
  const auto contact = fax::DecodeBookContact(made);
  ASSERT_TRUE(contact);
  EXPECT_EQ(contact->id, 101);
  EXPECT_EQ(contact->name, u"Ann");
  EXPECT_EQ(contact->number, u"03-456");
  EXPECT_EQ(contact->mode, 2);
  EXPECT_EQ(contact->registered, 1700000000);
  // Looks at the raw byte, since a round trip alone would also pass if encoder and decoder shared
  // a wrong offset.
  EXPECT_EQ(made[175], '0') << "the number at offset 175";
  // A name that fills its field without a terminator ends at the number.
  std::vector<uint8_t> full(fax::kBookContactSize, 0);
  // 90 characters from offset 2 fill bytes 2 to 181, past the number's start at 175. The name
  // field then yields (175 - 2) / 2 = 86 of them.
  PutText(full, 2, std::u16string(90, u'A'));
  PutText(full, 175, u"1");
  const auto cut = fax::DecodeBookContact(full);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->name, std::u16string(86, u'A'));
  // Only the first character is compared, because bytes left over from the long name still follow
  // it in the number's field.
  EXPECT_EQ(cut->number.substr(0, 1), u"1");
  EXPECT_FALSE(fax::DecodeBookContact(std::vector<uint8_t>(100, 0))) << "a record of the wrong size";

  std::vector<uint8_t> device(fax::kDeviceContactSize, 0);
  PutText(device, 2, u"Desk");
  PutText(device, 305, u"789");
  const auto d = fax::DecodeDeviceContact(device);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, u"Desk");
  EXPECT_EQ(d->number, u"789");
}

TEST(BookRecords, GroupMemberCountsAreCheckedBeforeMembersAreRead) {
  struct Case {
    size_t size, count_at, room;
    bool device;
  } cases[] = {{fax::kBookGroupSize, 183, 30, false}, {fax::kDeviceGroupSize, 175, 120, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> r(c.size, 0);
    PutText(r, 2, u"Team");
    PutWord(r, c.count_at, 2);
    PutWord(r, c.count_at + 2, 7);
    PutWord(r, c.count_at + 4, 9);
    // Captures the record by reference, so each call decodes the bytes as they were last patched.
    auto decode = [&] { return c.device ? fax::DecodeDeviceGroup(r) : fax::DecodeBookGroup(r); };
    auto group = decode();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, u"Team");
    EXPECT_EQ(group->members, (std::vector<uint16_t>{7, 9}));
    // Only the count changes, so the 28 or 118 members after the first two are read as zeros.
    PutWord(r, c.count_at, static_cast<uint16_t>(c.room));
    EXPECT_TRUE(decode()) << "a full group";
    // In the phone-book layout a 31st member would take bytes 245 and 246, just past the 245-byte
    // record.
    PutWord(r, c.count_at, static_cast<uint16_t>(c.room + 1));
    EXPECT_FALSE(decode()) << "more members than the record holds";
  }
}

TEST(BookRecords, OnlyNamesAndNumbersTheJobTextTakes) {
  velwin::testing::TempRoot root;
  // The 65-character name and the 51-character number lie one past their limits of 64 and 50. An
  // empty name is fine as long as there is a number.
  struct Case {
    std::u16string name, number;
    bool usable;
  } cases[] = {
      {u"Ann", u"03-456", true},   {u"Ann", u"03-ABC", true},     {u"", u"1", true},
      {u"Ann", u"", false},        {u"Ann", u"1\"2", false},      {u"A\nB", u"1", false},
      {u"Ann", u"12 3", false},    {std::u16string(65, u'a'), u"1", false},
      {u"Ann", std::u16string(51, u'1'), false},
      {u"\u00E9\u4F20", u"1", false},  // not in the ANSI code page of the machine (1252)
  };
  for (const Case& c : cases) EXPECT_EQ(fax::BookEntryUsable(c.name, c.number), c.usable) << c.number.size();
}

}  // namespace
