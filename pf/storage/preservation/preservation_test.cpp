// The base store builds its layout through its own operations, so a store
// that replaces one step changes every layout it builds.
#include "storage/preservation/preservation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

class PreservationLayout : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    // A key no cache was written under: every layout is built.
    desc_->SetKey(0x7E570001);
  }
};

// A store that lays its class out in reverse and leaves encrypted features
// out of it.
class ReversedStore : public CPreservation {
 public:
  void SortLayout(std::vector<FeatureLayoutEntry>* entries) override { std::reverse(entries->begin(), entries->end()); }
  bool ReadSecurity(const DxdNodeRef& feature, FeatureLayoutEntry* entry) override {
    const char* security = GetAttribute(feature, "*Security:");
    return !(security && std::strcmp(security, "Encrypt") == 0) && CPreservation::ReadSecurity(feature, entry);
  }
};

DWORD OffsetOf(CPreservation& store, const char* keyword) {
  auto it = store.Features().find(keyword);
  return it == store.Features().end() ? ~0u : it->second->GetOffset();
}

TEST_F(PreservationLayout, BuildsThroughItsOwnSteps) {
  CPreservation plain;
  ReversedStore reversed;
  ASSERT_TRUE(plain.LoadLayout(desc_.get(), *printer_, "PRINTERDATA", nullptr, nullptr, false));
  ASSERT_TRUE(reversed.LoadLayout(desc_.get(), *printer_, "PRINTERDATA", nullptr, nullptr, false));
  // Description order: the first feature at 0 in the plain layout, the
  // last one at 0 in the reversed one.
  EXPECT_EQ(OffsetOf(plain, "AccountMode"), 0u);
  EXPECT_EQ(OffsetOf(reversed, "CACPasswordInfo"), 0u);
  EXPECT_NE(OffsetOf(reversed, "AccountMode"), 0u);
  // The encrypted passwords are in the plain layout only.
  EXPECT_NE(OffsetOf(plain, "JobOwnerNamePassword_Admin"), ~0u);
  EXPECT_EQ(OffsetOf(reversed, "JobOwnerNamePassword_Admin"), ~0u);
  EXPECT_EQ(OffsetOf(reversed, "BillingIDPassword_User"), ~0u);
  EXPECT_EQ(OffsetOf(reversed, "CACPassword"), ~0u);
  EXPECT_EQ(reversed.Features().size() + 5, plain.Features().size());
  EXPECT_EQ(plain.GetCacheValueName("PRINTERDATA", nullptr, nullptr), u"FeatureDataCache_PrinterData");
  EXPECT_EQ(plain.GetCacheValueNameEx("PRINTERDATA", nullptr, nullptr), u"FeatureDataCache_PrinterData_Ex");
  EXPECT_EQ(plain.GetCacheValueName("OEMDM", nullptr, nullptr), u"FeatureDataCache_NonDev");
  EXPECT_EQ(plain.GetCacheValueName("NOSUCHCLASS", nullptr, nullptr), u"");
}

// The devmode class is ordered by its order keys on any store, so a plain
// store (the devmode handler's) and the settings' devmode store agree.
TEST_F(PreservationLayout, DevmodeClassOrderIsTheSameOnEveryStore) {
  CPreservation handlerStore;
  ASSERT_TRUE(handlerStore.LoadLayout(desc_.get(), *printer_, kClassDevmode, nullptr, nullptr, false));
  std::vector<FeatureLayoutEntry> built;
  ASSERT_TRUE(::Qvpf::BuildLayout(desc_.get(), kClassDevmode, nullptr, nullptr, false, &built));
  ASSERT_EQ(handlerStore.Features().size(), built.size());
  for (const FeatureLayoutEntry& e : built) {
    const DxdNodeRef node{0, e.node};
    EXPECT_EQ(OffsetOf(handlerStore, desc_->GetNodeValue(&node)), e.offset);
  }
}

}  // namespace
}  // namespace Qvpf
