// The stores of capability answers: what is accepted from them when their
// values were written by someone else, and when an answer counts as fresh
// or valid.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/userreg/current_user_reg.h"
#include "devcaps/devcaps_cache.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/forms.h"
#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

using Qvpf::CCurrentUserRegAccess;
using Qvpf::CDevCapsCache;

class DevCapsCacheTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
    std::vector<std::u16string> files;
    for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                             "corvus_finishing.inc"}) {
      Qvpf::testing::StageHostFile(velwin::ToUtf16(name), samples / name);
      files.push_back(velwin::ToUtf16(name));
    }
    Qvpf::testing::InstallPrinter(u"Cache", u"VEL Corvus C40", files);
    printer_ = std::make_unique<Qvpf::testing::PrinterHandle>(u"Cache");
    ASSERT_TRUE(Qvpf::GetPrinterUserKeyPath(*printer_, &base_));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, base_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    cache_ = std::make_unique<CDevCapsCache>(*printer_, true);
  }
  void TearDown() override {
    cache_.reset();
    printer_.reset();
  }

  std::u16string UserPath(const std::u16string& name) { return base_ + u"\\DriverSettings\\Capabilities\\" + name; }
  std::u16string PrinterPath(const std::u16string& name) { return u"DriverSettings\\Capabilities\\" + name; }
  void ForgeUser(const std::u16string& name, const std::u16string& value, const void* data, size_t size) {
    ASSERT_TRUE(CCurrentUserRegAccess(UserPath(name)).SetBinary(value, static_cast<const BYTE*>(data),
                                                                static_cast<DWORD>(size)));
  }
  void ForgePrinter(const std::u16string& name, const std::u16string& value, const void* data, size_t size) {
    ASSERT_TRUE(Qvpf::SetPrinterDataBinary(*printer_, PrinterPath(name), value, static_cast<const BYTE*>(data),
                                           static_cast<DWORD>(size)));
  }
  static SYSTEMTIME SecondsFromNow(int seconds) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULONGLONG t = (ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    t += static_cast<LONGLONG>(seconds) * 10000000LL;
    const FILETIME shifted{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    SYSTEMTIME st{};
    FileTimeToSystemTime(&shifted, &st);
    return st;
  }

  std::unique_ptr<Qvpf::testing::PrinterHandle> printer_;
  std::u16string base_;
  std::unique_ptr<CDevCapsCache> cache_;
};

TEST_F(DevCapsCacheTest, StoredDataIsUsedOnlyAtItsAnswersLength) {
  struct Case {
    const char* what;
    size_t dataBytes;  // SIZE_MAX: no "Data"
    DWORD result;
    bool accepted;
  };
  const Case cases[] = {
      {"count times element", 3 * 128, 3, true},
      {"longer than the count", 4 * 128, 3, false},
      {"shorter than the count", 2 * 128 + 5, 3, false},
      {"no data", SIZE_MAX, 3, false},
      {"empty list", 0, 0, true},
      {"a count past any list", 0, CDevCapsCache::kMaxEntries + 1, false},
  };
  for (const Case& c : cases) {
    const std::u16string name = u"DC_PAPERNAMES";
    CCurrentUserRegAccess(UserPath(name)).DeleteValue(u"Data");
    if (c.dataBytes != SIZE_MAX) {
      std::vector<BYTE> data(c.dataBytes, 0x41);
      ForgeUser(name, u"Data", data.data(), data.size());
    }
    ASSERT_TRUE(CCurrentUserRegAccess(UserPath(name)).SetDword(u"Result", c.result));
    // A guard after the caller's buffer of the answer's own length.
    std::vector<BYTE> output(size_t{c.result <= 16 ? c.result : 0} * 128 + 16, 0xEE);
    DWORD result = 99;
    EXPECT_EQ(cache_->ReadUserEntry(name, output.data(), 128, &result), c.accepted) << c.what;
    EXPECT_EQ(output.back(), 0xEE) << c.what;
    if (c.accepted) {
      EXPECT_EQ(result, c.result) << c.what;
    }
    // Without an output only the count is read.
    EXPECT_TRUE(cache_->ReadUserEntry(name, nullptr, 128, &result)) << c.what;
  }
}

TEST_F(DevCapsCacheTest, PrinterStoreFollowsTheSameRule) {
  std::vector<BYTE> data(5 * 2, 1);
  ASSERT_TRUE(cache_->WritePrinterEntry(u"DC_PAPERS_LONGTIME", data.data(), 10, 5));
  std::vector<BYTE> output(10);
  DWORD result = 0;
  EXPECT_TRUE(cache_->ReadPrinterEntry(u"DC_PAPERS_LONGTIME", output.data(), 2, &result));
  EXPECT_EQ(result, 5u);
  ASSERT_TRUE(Qvpf::SetPrinterDataDword(*printer_, PrinterPath(u"DC_PAPERS_LONGTIME"), u"Result", 4));
  EXPECT_FALSE(cache_->ReadPrinterEntry(u"DC_PAPERS_LONGTIME", output.data(), 2, &result));
}

TEST_F(DevCapsCacheTest, ANewCountDropsDataOfAnotherLength) {
  std::vector<BYTE> data(6 * 2, 7);
  ASSERT_TRUE(cache_->WriteUserEntry(u"DC_BINS", data.data(), 12, 6, true));
  // The same count: the data stays.
  ASSERT_TRUE(cache_->WriteUserEntry(u"DC_BINS", nullptr, 12, 6, false));
  DWORD size = 0;
  EXPECT_TRUE(CCurrentUserRegAccess(UserPath(u"DC_BINS")).GetBinary(u"Data", nullptr, &size));
  // A shorter count: the longer data goes, a data call reads nothing.
  ASSERT_TRUE(cache_->WriteUserEntry(u"DC_BINS", nullptr, 4, 2, false));
  EXPECT_FALSE(CCurrentUserRegAccess(UserPath(u"DC_BINS")).GetBinary(u"Data", nullptr, &size));
  std::vector<BYTE> output(4);
  DWORD result = 0;
  EXPECT_FALSE(cache_->ReadUserEntry(u"DC_BINS", output.data(), 2, &result));
  EXPECT_TRUE(cache_->ReadUserEntry(u"DC_BINS", nullptr, 2, &result));
  EXPECT_EQ(result, 2u);
  // The printer store likewise.
  ASSERT_TRUE(cache_->WritePrinterEntry(u"DC_BINS_LONGTIME", data.data(), 12, 6));
  ASSERT_TRUE(cache_->WritePrinterEntry(u"DC_BINS_LONGTIME", nullptr, 4, 2));
  std::vector<BYTE> stored;
  EXPECT_FALSE(Qvpf::GetPrinterDataBinary(*printer_, PrinterPath(u"DC_BINS_LONGTIME"), u"Data", &stored));
}

TEST_F(DevCapsCacheTest, ShortEntriesCountForTenSeconds) {
  struct Case {
    const char* what;
    int seconds;
    bool fresh;
  };
  const Case cases[] = {{"now", 0, true}, {"11 seconds ago", -11, false}, {"in the future", 5, false}};
  for (const Case& c : cases) {
    const SYSTEMTIME stamp = SecondsFromNow(c.seconds);
    ForgeUser(u"DC_DUPLEX", u"UpdateTime", &stamp, sizeof stamp);
    EXPECT_EQ(cache_->IsUserEntryFresh(u"DC_DUPLEX"), c.fresh) << c.what;
  }
  // A stamp of another size is no stamp.
  const SYSTEMTIME now = SecondsFromNow(0);
  BYTE longer[20] = {};
  std::memcpy(longer, &now, sizeof now);
  ForgeUser(u"DC_DUPLEX", u"UpdateTime", longer, sizeof longer);
  EXPECT_FALSE(cache_->IsUserEntryFresh(u"DC_DUPLEX"));
  ForgeUser(u"DC_DUPLEX", u"UpdateTime", &now, 8);
  EXPECT_FALSE(cache_->IsUserEntryFresh(u"DC_DUPLEX"));
  // Written through the cache: fresh.
  ASSERT_TRUE(cache_->WriteUserEntry(u"DC_DUPLEX", nullptr, 0, 1, true));
  EXPECT_TRUE(cache_->IsUserEntryFresh(u"DC_DUPLEX"));
}

TEST_F(DevCapsCacheTest, UserCopiesFollowThePrinterStamp) {
  const std::u16string name = u"DC_DUPLEX_LONGTIME";
  ASSERT_TRUE(cache_->WritePrinterEntry(name, nullptr, 0, 1));
  ASSERT_TRUE(cache_->StampPrinterEntry(name));
  // No user copy yet: invalid, but the printer's stamp is seen and given to
  // the user copy written next.
  EXPECT_FALSE(cache_->IsUserLongEntryValid(base_, name, false));
  ASSERT_TRUE(cache_->WriteUserEntry(name, nullptr, 0, 1, false));
  cache_->StampUserEntryFromPrinter(name);
  EXPECT_TRUE(cache_->IsUserLongEntryValid(base_, name, false));
  // A printer copy rewritten without stamping keeps the user copy valid.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  CDevCapsCache unstamped(*printer_, false);
  ASSERT_TRUE(unstamped.WritePrinterEntry(name, nullptr, 0, 0));
  ASSERT_TRUE(unstamped.StampPrinterEntry(name));
  EXPECT_TRUE(cache_->IsUserLongEntryValid(base_, name, false));
  // A device-level recomputation restamps it: the user copy is stale.
  CDevCapsCache stamped(*printer_, true);
  ASSERT_TRUE(stamped.StampPrinterEntry(name));
  EXPECT_FALSE(cache_->IsUserLongEntryValid(base_, name, false));
  // A printer stamp of another size is no stamp.
  const BYTE four[4] = {};
  ForgePrinter(name, u"UpdateTime", four, sizeof four);
  EXPECT_FALSE(cache_->IsUserLongEntryValid(base_, name, false));
}

TEST_F(DevCapsCacheTest, PaperEntriesNeedTheFormsTheyWereMadeWith) {
  EXPECT_FALSE(cache_->IsFormDbUnchanged());
  ASSERT_TRUE(cache_->WritePrinterFormDbTime());
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(cache_->IsFormDbUnchanged());
  EXPECT_FALSE(cache_->IsFormTimeUnsettled());
  // A form added to the spooler changes the forms' time.
  std::u16string formName = u"Cache Test Form";
  FORM_INFO_1W form{};
  form.pName = formName.data();
  form.Size = {100000, 150000};
  form.ImageableArea = {0, 0, 100000, 150000};
  ASSERT_TRUE(AddFormW(*printer_, 1, reinterpret_cast<LPBYTE>(&form)));
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(cache_->IsFormDbUnchanged());
  // A forged time of another size is no time.
  const BYTE twelve[12] = {};
  ASSERT_TRUE(Qvpf::SetPrinterDataBinary(*printer_, u"DriverSettings\\Capabilities", u"FormDBTime", twelve, 12));
  EXPECT_FALSE(cache_->IsFormDbUnchanged());
}

TEST_F(DevCapsCacheTest, NoUserKeyNoUserStore) {
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str()), ERROR_SUCCESS);
  std::u16string base;
  EXPECT_FALSE(cache_->GetUserBaseKey(&base));
  DWORD result = 0;
  EXPECT_FALSE(cache_->WriteUserEntry(u"DC_DUPLEX", nullptr, 0, 1, true));
  EXPECT_FALSE(cache_->ReadUserEntry(u"DC_DUPLEX", nullptr, 0, &result));
  EXPECT_FALSE(cache_->IsUserEntryFresh(u"DC_DUPLEX"));
  EXPECT_TRUE(cache_->WritePrinterEntry(u"DC_DUPLEX_LONGTIME", nullptr, 0, 1));
  EXPECT_TRUE(cache_->ReadPrinterEntry(u"DC_DUPLEX_LONGTIME", nullptr, 0, &result));
}

}  // namespace
