// The setting-ID table against the facts every reader relies on: the ID
// set, the type totals, the fixed places and that no two values overlap.
#include "settingids/setting_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace Qvpf;

TEST(SettingIds, HoldsTheIdSetInThirteenRows) {
  EXPECT_EQ(GetAllSettingIds().size(), 1158u);
  const auto ranges = GetSettingDefaultRanges();
  ASSERT_EQ(ranges.size(), kSettingDefaultRangeCount + 1);
  EXPECT_EQ(ranges.back().entries, nullptr);
  const int expected[] = {45, 46, 47, 28, 36, 96, 88, 256, 83, 32, 79, 297, 25};
  for (std::size_t row = 0; row < kSettingDefaultRangeCount; ++row) {
    int n = 0;
    // An entry with ID 0 ends a row, so the walk needs no stored length. Without that entry the
    // loop would run past the end of the array.
    for (const SettingDefaultEntry* e = ranges[row].entries; e->id != 0; ++e, ++n) {
      EXPECT_GE(e->id, ranges[row].firstId);
      EXPECT_LE(e->id, ranges[row].lastId);
    }
    // The thirteen counts add up to the 1158 of the flat list, so an ID added to the table has to
    // raise its row's count and the total together.
    EXPECT_EQ(n, expected[row]) << "row " << row + 1;
  }
  // Gaps of the set are not found.
  for (uint16_t id : {0, 26, 289, 290, 337, 347, 378, 415, 434, 484, 1881, 4161, 5122, 5210, 8216, 29244})
    EXPECT_EQ(FindSettingDefault(id), nullptr) << id;
}

TEST(SettingIds, TypeTotals) {
  std::map<uint16_t, int> presented;
  int byteAsUShort = 0;
  for (uint16_t id : GetAllSettingIds()) {
    const SettingDefaultEntry* e = FindSettingDefault(id);
    ASSERT_NE(e, nullptr) << id;
    // Counts by the type callers get: a byte presented as an unsigned short goes under 3, not
    // under 8. So 48 of the 415 values counted under 3 are stored in one byte.
    ++presented[EffectiveSettingType(*e)];
    if (e->storageType == kSettingByte && e->presentedType == kSettingUShort) ++byteAsUShort;
  }
  const std::map<uint16_t, int> expected = {{1, 453}, {3, 415}, {6, 116}, {8, 89}, {5, 37},
                                            {2, 30},  {10, 12}, {4, 4},   {9, 2}};
  // Comparing whole maps also fails on a key that is not expected, so an ID with the unused type 0
  // or 7 would show up here.
  EXPECT_EQ(presented, expected);
  EXPECT_EQ(byteAsUShort, 48);
  for (uint16_t id : {264, 267, 270, 272, 286, 287, 288, 291, 292, 293, 294, 295, 300, 302, 320, 321, 322, 323, 390,
                      456, 483}) {
    const SettingDefaultEntry* e = FindSettingDefault(id);
    EXPECT_EQ(e->storageType, kSettingByte) << id;
    EXPECT_EQ(e->presentedType, kSettingUShort) << id;
  }
}

TEST(SettingIds, PublicFieldsAtTheirDevmodeOffsets) {
  struct Case {
    uint16_t id;
    std::size_t offset;
    uint16_t type;
  } cases[] = {{1, 0, 6},    {2, 64, 3},   {3, 66, 3},   {4, 68, 3},   {5, 70, 3},   {6, 72, 5},   {7, 76, 2},
               {8, 78, 2},   {9, 80, 2},   {10, 82, 2},  {11, 84, 2},  {12, 86, 2},  {13, 88, 2},  {14, 90, 5},
               {15, 92, 2},  {16, 94, 2},  {17, 98, 2},  {18, 100, 2}, {19, 102, 6}, {20, 90, 2},  {21, 96, 2},
               {22, 188, 5}, {23, 192, 5}, {24, 196, 5}, {25, 200, 5}};
  for (const Case& c : cases) {
    // Starts at a kind no row may have, so the check for 0 passes only if the lookup wrote the
    // kind.
    uint16_t kind = 9;
    const SettingDefaultEntry* e = FindSettingDefault(c.id, &kind);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(e->offset, c.offset) << c.id;
    EXPECT_EQ(EffectiveSettingType(*e), c.type) << c.id;
  }
  EXPECT_EQ(FindSettingDefault(1)->size, 64);
  EXPECT_EQ(FindSettingDefault(19)->size, 64);
}

// The private part opens at 220, right behind the public DEVMODE. The string of ID 259 fills 224
// to 287, and the word at 288 then serves 32 flag IDs. The second block mirrors the first with IDs
// 53 higher: 304 pairs with 357, 306 with 359.
TEST(SettingIds, PrivatePlacesAndBlocks) {
  EXPECT_EQ(FindSettingDefault(257)->offset, 220u);
  EXPECT_EQ(FindSettingDefault(258)->offset, 222u);
  EXPECT_EQ(FindSettingDefault(259)->offset, 224u);
  EXPECT_EQ(FindSettingDefault(259)->storageType, kSettingString);
  EXPECT_EQ(FindSettingDefault(259)->size, 64);
  for (uint16_t id = 1281; id <= 1312; ++id) EXPECT_EQ(FindSettingDefault(id)->offset, 288u) << id;
  const SettingDefaultEntry* block = FindSettingDefault(304);
  EXPECT_EQ(block->storageType, kSettingBlock);
  EXPECT_EQ(block->offset, 588u);
  EXPECT_EQ(block->size, 92);
  EXPECT_EQ(FindSettingDefault(357)->offset, 816u);
  EXPECT_EQ(FindSettingDefault(357)->size, 92);
  for (uint16_t id : {306, 307, 309, 310, 311, 319}) {
    const SettingDefaultEntry* e = FindSettingDefault(id);
    EXPECT_EQ(e->storageType, kSettingCoord);
    EXPECT_GE(e->offset, 588u);
    EXPECT_LT(e->offset + 4, 588u + 92);
  }
  EXPECT_EQ(FindSettingDefault(309)->offset, 596u);
  EXPECT_EQ(FindSettingDefault(310)->offset, 600u);
  for (uint16_t id : {359, 360, 362, 363, 364, 372}) {
    const SettingDefaultEntry* e = FindSettingDefault(id);
    EXPECT_EQ(e->storageType, kSettingCoord);
    EXPECT_GE(e->offset, 816u);
    EXPECT_LT(e->offset + 4, 816u + 92);
  }
}

TEST(SettingIds, ValuesOfOneImageDoNotOverlap) {
  // Block members lie inside their block and flag IDs share their word;
  // every other pair of values of one kind is disjoint and inside the image.
  std::map<uint16_t, std::vector<const SettingDefaultEntry*>> byKind;
  for (uint16_t id : GetAllSettingIds()) {
    uint16_t kind = 0;
    const SettingDefaultEntry* e = FindSettingDefault(id, &kind);
    // Keeps the one ID of a flag word whose mask is 1, so the shared word is still checked, but
    // once. IDs 14 and 20 both lie at offset 90 and would count as an overlap.
    if (id == 14 || id == 20 || id == 21 || (IsFlagSettingId(id) && GetFlagSettingMask(id) != 1)) continue;
    if (e->storageType == kSettingCoord) continue;
    byKind[kind].push_back(e);
    // Takes the storage width, since a byte presented as an unsigned short still fills one byte of
    // the image.
    EXPECT_LE(e->offset + SettingStorageWidth(e->storageType, e->size), GetDefaultDevmodeImage(kind, false).size())
        << id;
    if (e->storageType == kSettingString) {
      EXPECT_EQ(e->offset % 2, 0u) << id;
    }
  }
  for (auto& [kind, entries] : byKind) {
    // Once the values are sorted by offset, comparing neighbours is enough: if each value ends at
    // or before the start of the next, no two values of the kind can overlap.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
    for (std::size_t i = 1; i < entries.size(); ++i) {
      const SettingDefaultEntry* prev = entries[i - 1];
      EXPECT_LE(prev->offset + SettingStorageWidth(prev->storageType, prev->size), entries[i]->offset)
          << "kind " << kind << ": " << prev->id << " overlaps " << entries[i]->id;
    }
  }
}

// The cases sit on the edges of the ranges and of their words. ID 1312 is the 31st after 1281 and
// gets the top bit; 1313 is the 32nd, and 32 % 32 = 0 starts a new word at bit 0. IDs 1280 and
// 5121 lie outside the flag ranges.
TEST(SettingIds, FlagMasks) {
  struct Case {
    uint16_t id;
    uint32_t mask;
  } cases[] = {{1281, 1},         {1282, 2},       {1312, 0x80000000}, {1313, 1},          {1376, 0x80000000},
               {2305, 1},         {2560, 0x80000000}, {4097, 1},       {4160, 0x80000000}, {4609, 1},
               {4640, 0x80000000}, {1280, 0},      {5121, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetFlagSettingMask(c.id), c.mask) << c.id;
  // An ID inside a flag range need not have the flag type. Code that took the range for the type
  // would use 4 bytes for IDs 1296 to 1302, which are one byte wide.
  EXPECT_EQ(EffectiveSettingType(*FindSettingDefault(1284)), kSettingBits);
  for (uint16_t id = 1296; id <= 1302; ++id) EXPECT_EQ(EffectiveSettingType(*FindSettingDefault(id)), kSettingByte);
  EXPECT_EQ(EffectiveSettingType(*FindSettingDefault(1322)), kSettingUShort);
  EXPECT_EQ(EffectiveSettingType(*FindSettingDefault(1332)), kSettingUShort);
}

// Copies the bytes because an offset in the image need not be aligned for T. The caller must keep
// offset plus the size of T inside the image, as nothing is checked here.
template <typename T>
T At(std::span<const uint8_t> image, std::size_t offset) {
  T value;
  std::memcpy(&value, image.data() + offset, sizeof value);
  return value;
}

TEST(SettingIds, DefaultImages) {
  const auto colour = GetDefaultDevmodeImage(0, false);
  const auto mono = GetDefaultDevmodeImage(0, true);
  EXPECT_EQ(At<int16_t>(colour, 90), 300);
  EXPECT_EQ(At<int16_t>(colour, 96), 300);
  EXPECT_EQ(At<int16_t>(mono, 90), 600);
  EXPECT_EQ(At<int16_t>(mono, 96), 600);
  EXPECT_EQ(At<int16_t>(colour, 86), 1);
  EXPECT_EQ(At<int16_t>(colour, 98), 3);
  EXPECT_EQ(colour[FindSettingDefault(270)->offset], 0);
  EXPECT_EQ(mono[FindSettingDefault(270)->offset], 1);
  EXPECT_EQ(colour[FindSettingDefault(293)->offset], 2);
  // The public field at offset 70 gives the size of the private part, so a change to the image's
  // length must change this field too.
  EXPECT_EQ(At<uint16_t>(colour, 70), colour.size() - kPublicDevmodeSize);
  EXPECT_EQ(GetDefaultDevmodeImage(1, true).data(), GetDefaultDevmodeImage(1, false).data());
  EXPECT_NE(GetDefaultDevmodeImage(2, true).data(), GetDefaultDevmodeImage(2, false).data());
  EXPECT_TRUE(GetDefaultDevmodeImage(3, false).empty());
}

// The types are those of storage, not those callers get: 270, 291 and 292 have type 8 here, while
// TypeTotals expects them to be presented as type 3. The loop runs over the template's 13 entries,
// so both arrays need 13 values, the ending 0 included.
TEST(SettingIds, CacheTemplate) {
  const auto& list = GetCachedSettingIdList();
  const uint16_t ids[] = {455, 270, 454, 1335, 346, 20, 21, 292, 17, 1307, 467, 291, 0};
  const uint16_t types[] = {8, 8, 8, 1, 8, 2, 2, 8, 2, 1, 8, 8, 0};
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].id, ids[i]);
    EXPECT_EQ(list[i].type, types[i]);
    EXPECT_EQ(list[i].valid, 0);
  }
}

}  // namespace
