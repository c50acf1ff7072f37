#include "ddm/ids/id_translation.h"

#include <gtest/gtest.h>

#include <set>

namespace Qvpf {
namespace {

TEST(DdmIdTranslation, KnownPairsBothWays) {
  struct Case {
    WORD publicId;
    WORD internalId;
  } const cases[] = {
      {0x0323, 0x1103}, {0x9005, 0x7201}, {0x9001, 0x7202}, {0x0001, 0x0001}, {0x0121, 0x0728},
      {0x0151, 0x0725}, {0x1001, 0x01C0}, {0x01CF, 0x1021}, {0x0A00, 0x0A00}, {0x2053, 0x727A},
      {0x251D, 0x7277}, {0x0615, 0x184C}, {0x067D, 0x18B4}, {0x0401, 0x1401}, {0x0427, 0x1427},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DdmPublicToInternalId(c.publicId), c.internalId) << std::hex << c.publicId;
    EXPECT_EQ(DdmInternalToPublicId(c.internalId), c.publicId) << std::hex << c.internalId;
  }
}

TEST(DdmIdTranslation, UnmappedIdsGiveZero) {
  EXPECT_EQ(DdmPublicToInternalId(0x1022), 0);  // inside a range, no pair
  EXPECT_EQ(DdmPublicToInternalId(0x0A01), 0);  // in no range
  EXPECT_EQ(DdmPublicToInternalId(0), 0);
  EXPECT_EQ(DdmInternalToPublicId(0x7286), 0);
  EXPECT_EQ(DdmInternalToPublicId(0), 0);
}

// The table's promise: 1,251 pairs, no ID twice on either side, every pair
// found again by both lookups.
TEST(DdmIdTranslation, TableIsABijection) {
  EXPECT_EQ(DdmIdPairCount(), 1251u);
  std::set<WORD> internals;
  DWORD pairs = 0;
  for (DWORD p = 1; p <= 0xFFFF; ++p) {
    const WORD internal = DdmPublicToInternalId(static_cast<WORD>(p));
    if (internal == 0) continue;
    ++pairs;
    EXPECT_TRUE(internals.insert(internal).second) << std::hex << internal;
    EXPECT_EQ(DdmInternalToPublicId(internal), p) << std::hex << p;
  }
  EXPECT_EQ(pairs, 1251u);
}

}  // namespace
}  // namespace Qvpf
