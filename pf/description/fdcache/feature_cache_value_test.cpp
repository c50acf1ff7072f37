/*
 * Checks the cache values against a printer installed in a temporary system root. Some tests write
 * through the cache functions, others plant raw bytes of a chosen type to imitate short, foreign
 * or malformed values. Generations are set as separate printer data, since writing a cache value
 * does not touch them.
 */
#include "description/fdcache/feature_cache_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::InstallPrinter;
using testing::PrinterHandle;

class FeatureCacheValueTest : public velwin::testing::SysRootTest {
 protected:
  // The new printer starts without cache values or generations, a state that several tests count
  // as generation 0.
  void SetUp() override {
    InstallPrinter(u"P", u"Vel Model", {u"m.dxd"});
    printer_ = std::make_unique<PrinterHandle>(u"P");
    ASSERT_NE(static_cast<HANDLE>(*printer_), nullptr);
  }
  HANDLE printer() const { return *printer_; }

  // A value as another writer may have left it.
  void Raw(std::u16string_view name, DWORD type, const std::vector<BYTE>& data) {
    // SetPrinterDataExW needs a terminated name, which a string_view does not promise, hence the
    // copy.
    const std::u16string text(name);
    // Goes past WriteFeatureCacheValue, so no header is added and the type is the caller's choice.
    ASSERT_EQ(SetPrinterDataExW(printer(), u"PrinterDriverData", text.c_str(), type, const_cast<BYTE*>(data.data()),
                                static_cast<DWORD>(data.size())),
              DWORD{ERROR_SUCCESS});
  }
  void SetGeneration(std::u16string_view name, DWORD generation) {
    ASSERT_TRUE(SetPrinterDataDword(printer(), u"", name, generation));
  }

  std::unique_ptr<PrinterHandle> printer_;
};

TEST_F(FeatureCacheValueTest, MissingIdsCountAsGenerationZero) {
  // With nothing stored, generation 0 matches; a caller expecting 5 is turned away.
  EXPECT_TRUE(IsFeatureCacheIdMatch(printer(), 0));
  EXPECT_FALSE(IsFeatureCacheIdMatch(printer(), 5));
  EXPECT_TRUE(IsFeatureCacheConsistent(printer()));
}

TEST_F(FeatureCacheValueTest, GenerationsOfIdAndCheck) {
  struct Case {
    const char* what;
    bool hasId;
    DWORD id;
    bool hasCheck;
    DWORD check;
    bool consistent;
  };
  // A side marked as missing counts as 0. So "id only" compares 5 with 0 and fails, while a stored
  // 0 agrees with a missing check.
  const Case cases[] = {
      {"id only", true, 5, false, 0, false},
      {"id 0 stored", true, 0, false, 0, true},
      {"check only", false, 0, true, 5, false},
      {"both equal", true, 0x12345678, true, 0x12345678, true},
      {"check stale", true, 6, true, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both values are removed first, since the previous case's would otherwise stand in for the
    // ones this case leaves out.
    DeletePrinterDataValue(printer(), u"", kFeatureCacheIdName);
    DeletePrinterDataValue(printer(), u"", kFeatureCacheIdCheckName);
    if (c.hasId) SetGeneration(kFeatureCacheIdName, c.id);
    if (c.hasCheck) SetGeneration(kFeatureCacheIdCheckName, c.check);
    EXPECT_EQ(IsFeatureCacheConsistent(printer()), c.consistent);
    // The match looks at the id alone, so "check only" still has generation 0 whatever the check
    // value says.
    const DWORD current = c.hasId ? c.id : 0;
    EXPECT_TRUE(IsFeatureCacheIdMatch(printer(), current));
    EXPECT_FALSE(IsFeatureCacheIdMatch(printer(), current + 1));
  }
}

TEST_F(FeatureCacheValueTest, IdReadFromTheFirstWordOfAnyType) {
  // A longer binary value: only its first four bytes (little-endian) count.
  Raw(kFeatureCacheIdName, REG_BINARY, {0x07, 0x00, 0x01, 0x00, 0xFF, 0xFF});
  // The bytes 07 00 01 00, lowest first, make 0x00010007; the two bytes of FF behind them are
  // ignored.
  EXPECT_TRUE(IsFeatureCacheIdMatch(printer(), 0x00010007));
  // Would match if just the first two bytes were read.
  EXPECT_FALSE(IsFeatureCacheIdMatch(printer(), 7));
  // The same four bytes as a REG_DWORD must compare equal to the longer binary value.
  Raw(kFeatureCacheIdCheckName, REG_DWORD, {0x07, 0x00, 0x01, 0x00});
  EXPECT_TRUE(IsFeatureCacheConsistent(printer()));
}

TEST_F(FeatureCacheValueTest, IdTooShortForAGenerationNeverMatches) {
  for (const DWORD generation : {DWORD{0}, DWORD{5}}) {
    // Two bytes that look like the start of a 5. Generation 0 is tried as well, because too short
    // must not be treated like missing.
    Raw(kFeatureCacheIdName, REG_BINARY, {0x05, 0x00});
    EXPECT_FALSE(IsFeatureCacheIdMatch(printer(), generation));
  }
  EXPECT_FALSE(IsFeatureCacheConsistent(printer()));
  // With the id gone it counts as 0. A check of one zero byte must still fail, not pass as 0.
  DeletePrinterDataValue(printer(), u"", kFeatureCacheIdName);
  Raw(kFeatureCacheIdCheckName, REG_BINARY, {0x00});
  EXPECT_FALSE(IsFeatureCacheConsistent(printer()));
}

TEST_F(FeatureCacheValueTest, WrittenValueHasTheHeaderThenTheData) {
  // Null data with size 0 is a valid value that consists of the header alone.
  ASSERT_TRUE(WriteFeatureCacheValue(printer(), u"FeatureDataCache_Devmode", nullptr, 0));
  std::vector<BYTE> stored;
  ASSERT_TRUE(GetPrinterDataBinary(printer(), u"", u"FeatureDataCache_Devmode", &stored));  // REG_BINARY
  // Four reserved bytes, version 1 in two bytes with the low one first, header size 8, and one
  // reserved byte.
  EXPECT_EQ(stored, (std::vector<BYTE>{0, 0, 0, 0, 1, 0, 8, 0}));

  const std::vector<BYTE> data = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5};
  ASSERT_TRUE(WriteFeatureCacheValue(printer(), u"FeatureDataCache_Devmode", data.data(), 5));
  ASSERT_TRUE(GetPrinterDataBinary(printer(), u"", u"FeatureDataCache_Devmode", &stored));
  // Eight header bytes plus five of data; this write replaced the header-only value of the same
  // name.
  ASSERT_EQ(stored.size(), 13u);
  EXPECT_EQ(std::vector<BYTE>(stored.begin() + 8, stored.end()), data);
}

TEST_F(FeatureCacheValueTest, WriteRefusesMissingDataAndOversizedBlocks) {
  EXPECT_FALSE(WriteFeatureCacheValue(printer(), u"FeatureDataCache_Devmode", nullptr, 4));
  const BYTE one = 1;
  // This size plus the header of 8 is one more than a DWORD can hold. It is refused before the
  // data is touched, so a single byte is enough as the source.
  EXPECT_FALSE(WriteFeatureCacheValue(printer(), u"FeatureDataCache_Devmode", &one,
                                      std::numeric_limits<DWORD>::max() - 7));
  // WriteFeatureCacheValue has no check of its own for an empty name or a null printer; the
  // refusal comes back from the storing call.
  EXPECT_FALSE(WriteFeatureCacheValue(printer(), u"", &one, 1));
  EXPECT_FALSE(WriteFeatureCacheValue(nullptr, u"FeatureDataCache_Devmode", &one, 1));
}

TEST_F(FeatureCacheValueTest, ReadOnlyWhileTheGenerationMatches) {
  const std::vector<BYTE> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_TRUE(WriteFeatureCacheValue(printer(), u"FeatureDataCache_Devmode", data.data(), 12));
  SetGeneration(kFeatureCacheIdName, 42);

  DWORD size = 0;
  auto block = ReadFeatureCacheIfValid(printer(), u"FeatureDataCache_Devmode", &size, 42);
  ASSERT_NE(block, nullptr);
  // 8 bytes of header and 12 of data.
  ASSERT_EQ(size, 20u);  // header included
  EXPECT_EQ(block[6], 8);
  const auto inside = FeatureCacheData(block.get(), size);
  EXPECT_EQ(std::vector<BYTE>(inside.begin(), inside.end()), data);

  // A marker value: the refused reads must leave the caller's size alone.
  size = 99;
  EXPECT_EQ(ReadFeatureCacheIfValid(printer(), u"FeatureDataCache_Devmode", &size, 41), nullptr);
  EXPECT_EQ(size, 99u);
  // Generation 0 stands for a missing id and is no wildcard once 42 is stored.
  EXPECT_EQ(ReadFeatureCacheIfValid(printer(), u"FeatureDataCache_Devmode", &size, 0), nullptr);
  EXPECT_EQ(ReadFeatureCacheIfValid(printer(), u"", &size, 42), nullptr);
  // The generation matches here, but nothing was stored under this name.
  EXPECT_EQ(ReadFeatureCacheIfValid(printer(), u"FeatureDataCache_PrinterData_Ex", &size, 42), nullptr);

  // A new generation makes the stored value stale.
  SetGeneration(kFeatureCacheIdName, 43);
  EXPECT_EQ(ReadFeatureCacheIfValid(printer(), u"FeatureDataCache_Devmode", &size, 42), nullptr);
}

// The value is planted raw and read back for each case; no id is stored, so generation 0 matches
// and a refusal can come only from the value itself.
TEST_F(FeatureCacheValueTest, MalformedValuesAreNotHandedOut) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
    // The number of bytes expected behind the header; 0 is an accepted value without data and so
    // differs from a refusal.
    long dataSize;  // -1: refused
  };
  const Case cases[] = {
      {"text, not binary", REG_SZ, {0, 0, 0, 0, 1, 0, 8, 0, 'a', 0, 0, 0}, -1},
      {"shorter than a header", REG_BINARY, {0, 0, 0, 0, 1, 0, 8}, -1},
      {"header size below 8", REG_BINARY, {0, 0, 0, 0, 1, 0, 4, 0, 9, 9, 9, 9}, -1},
      {"header size past the end", REG_BINARY, {0, 0, 0, 0, 1, 0, 200, 0, 9, 9}, -1},
      {"longer header, no data", REG_BINARY, {0, 0, 0, 0, 1, 0, 10, 0, 0, 0}, 0},
      {"longer header, data after it", REG_BINARY, {0, 0, 0, 0, 1, 0, 10, 0, 0, 0, 7, 7, 7}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Raw(u"FeatureDataCache_Devmode", c.type, c.bytes);
    DWORD size = 0;
    const auto block = ReadFeatureCacheIfValid(printer(), u"FeatureDataCache_Devmode", &size, 0);
    if (c.dataSize < 0) {
      EXPECT_EQ(block, nullptr);
      // FeatureCacheData does not know the type and would find a valid header in the text case, so
      // it is checked for the binary cases alone.
      if (c.type == REG_BINARY) {
        EXPECT_TRUE(FeatureCacheData(c.bytes.data(), static_cast<DWORD>(c.bytes.size())).empty());
      }
      continue;
    }
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, c.bytes.size());
    const auto inside = FeatureCacheData(block.get(), size);
    EXPECT_EQ(inside.size(), static_cast<size_t>(c.dataSize));
    if (!inside.empty()) {
      // The data begins where the stored header size of 10 says, not at the fixed 8.
      EXPECT_EQ(inside.data(), block.get() + 10);
    }
  }
}

}  // namespace
}  // namespace Qvpf
