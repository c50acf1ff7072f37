// The escape session record as callers of either library width see it:
// DdmDLL_ExtractData hands it out whole, so every field keeps its offset.
#include <gtest/gtest.h>

#include <cstddef>

#include "escapes/escape_record.h"

namespace Qvps::ddm {
namespace {

struct FieldPlace {
  const char* field;
  size_t offset64;
  size_t offset32;
};

#define VEL_FIELD(name)                                                                       \
  FieldPlace { #name, offsetof(EscapeRecord, name), offsetof(EscapeRecord32, name) }

TEST(EscapeRecordLayout, FieldsSitWhereBothLibraryWidthsPutThem) {
  const struct {
    FieldPlace actual;
    size_t offset64;
    size_t offset32;
  } cases[] = {
      {VEL_FIELD(mark), 0, 0},           {VEL_FIELD(zero), 2, 2},
      {VEL_FIELD(printerName), 4, 4},    {VEL_FIELD(version), 264, 264},
      {VEL_FIELD(dc), 272, 268},         {VEL_FIELD(devmodeSize), 280, 272},
      {VEL_FIELD(block), 288, 276},      {VEL_FIELD(values), 296, 280},
      {VEL_FIELD(printerNameW), 304, 288},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.actual.offset64, c.offset64) << c.actual.field;
    EXPECT_EQ(c.actual.offset32, c.offset32) << c.actual.field;
  }
  EXPECT_EQ(sizeof(EscapeRecord), 824u);
  EXPECT_EQ(sizeof(EscapeRecord32), 808u);
}

#undef VEL_FIELD

TEST(EscapeRecordLayout, RecordIdsKeepTheirSlotOrder) {
  // 545, 547, 546, 548: the order read 11 and write 11 carry them in.
  const struct {
    WORD id;
    size_t slot;
  } cases[] = {{545, 0}, {546, 2}, {547, 1}, {548, 3}};
  for (const auto& c : cases) EXPECT_EQ(RecordSlot(c.id), c.slot) << c.id;
  EXPECT_FALSE(IsRecordId(544));
  EXPECT_FALSE(IsRecordId(549));
}

}  // namespace
}  // namespace Qvps::ddm
