// The device-font name table kept in the printer's driver data: a cached
// value is taken only when it holds whole, terminated entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "exports/common_exports.h"
#include "oem_pdev.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

class CachedFontTable : public velwin::testing::SysRootTest {
 protected:
  // The printer must exist before the test opens it by name and stores the table in its data.
  void SetUp() override { testing::InstallPrinter(u"Fonts", u"Fonts driver", {}); }

  // Builds the bytes of a valid table: one entry for each name plus a zeroed one that marks the
  // end. Names are cut at 31 units so that each field keeps its terminator.
  static std::vector<BYTE> Table(const std::vector<std::u16string>& xfmNames) {
    std::vector<FontNameConvEntry> entries(xfmNames.size() + 1, FontNameConvEntry{});
    for (size_t i = 0; i < xfmNames.size(); ++i) {
      xfmNames[i].copy(entries[i].displayName, 31);
      xfmNames[i].copy(entries[i].xfmName, 31);
    }
    std::vector<BYTE> bytes(entries.size() * sizeof(FontNameConvEntry));
    std::memcpy(bytes.data(), entries.data(), bytes.size());
    return bytes;
  }
};

TEST_F(CachedFontTable, TakesOnlyWholeTerminatedTables) {
  testing::PrinterHandle printer(u"Fonts");
  ASSERT_NE(static_cast<HANDLE>(printer), nullptr);
  COemPDEVUni object;
  object.printer = printer;

  std::vector<BYTE> unterminatedField = Table({u"GOTH"});
  // Fills all 32 units of the field, leaving no terminator inside it.
  std::fill_n(reinterpret_cast<FontNameConvEntry*>(unterminatedField.data())->xfmName, 32, u'X');
  std::vector<BYTE> noEndEntry = Table({u"GOTH"});
  // Two entries shrink to one: the font stays and the end entry is lost.
  noEndEntry.resize(sizeof(FontNameConvEntry));
  std::vector<BYTE> partEntry = Table({u"GOTH"});
  partEntry.resize(partEntry.size() - 2);
  const struct {
    const char* what;
    std::vector<BYTE> value;
    int result;
  } kCases[] = {
      {"two fonts", Table({u"GOTH", u"MINC"}), 1},
      {"a size that is no multiple of an entry", partEntry, 0},
      {"no end entry", noEndEntry, 0},
      {"a field without terminator", unterminatedField, 0},
  };
  for (const auto& c : kCases) {
    // Each round overwrites the same stored value, so the callback sees only this case's bytes.
    ASSERT_TRUE(SetPrinterDataBlob(printer, u"DeviceFontTable", c.value.data(), static_cast<DWORD>(c.value.size())));
    FontNameConvEntry* table = nullptr;
    EXPECT_EQ(CwrapperCreateFontNameConvTableFromCache(&object, &table), c.result) << c.what;
    EXPECT_EQ(table != nullptr, c.result == 1) << c.what;
    if (table) {
      // Finding the second font shows that the table was taken beyond its first entry.
      EXPECT_NE(CwrapperGetFontNameConvItem(table, "MINC"), nullptr) << c.what;
    }
    // Also runs for refused values, where the pointer is still null, and leaves it null for the
    // rebuild attempt.
    CwrapperDestroyFontNameConvTable(&table);
    // A damaged cache is rebuilt from the model; without one nothing is made.
    if (c.result == 0) {
      EXPECT_EQ(CwrapperCreateFontNameConvTable(&object, &table), 0) << c.what;
    }
  }
}

}  // namespace
}  // namespace Qvpf
