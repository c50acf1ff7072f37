// Opening the printer's device data through its driver, and the font
// substitution table.
#include "module/devicedata/device_data_set.h"

#include <gtest/gtest.h>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_test_files.h"
#include "module/testing/printer_fixture.h"

namespace {

class DeviceDataOfPrinter : public PrinterFixture {
 protected:
  void Install(bool withFonts) {
    std::vector<ddtest::Record> records;
    if (withFonts) {
      records.push_back({11, 1, false, ddtest::FontFields("Mincho", {"MS Mincho", "Ming"}, {}, 0x500)});
      records.push_back({11, 2, true, ddtest::FontFields("Gothic", {"MS Gothic"}, {}, 0x500)});
    }
    const auto [main, companion] = ddtest::BuildPair(records);
    WriteDriverFile("model.DDD", main);
    WriteDriverFile("model.cdd", companion);
    AddPrinter({u"model.dxd", u"model.DDD", u"model.cdd"});
  }
};

TEST_F(DeviceDataOfPrinter, FindsTheFirstDeviceDataFile) {
  Install(false);
  EXPECT_NE(FindDeviceDataPath(printer_).find(u"model.DDD"), std::u16string::npos);
  DeviceDataSet* set = OpenDeviceData(printer_);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->main.fileName, u"model.cdd");
  EXPECT_EQ(CloseDeviceData(set), 1);
}

TEST_F(DeviceDataOfPrinter, NoDeviceDataFile) {
  AddPrinter({u"model.dxd"});
  EXPECT_EQ(OpenDeviceData(printer_), nullptr);
  EXPECT_EQ(OpenDeviceData(nullptr), nullptr);
  EXPECT_TRUE(GetFontSubstitutionTable(printer_).empty());
}

TEST_F(DeviceDataOfPrinter, SubstitutionTableFromTheFontsOrThePrinterData) {
  Install(true);
  EXPECT_EQ(GetFontSubstitutionTable(printer_),
            std::u16string(u"MS Mincho\0Mincho\0Ming\0Mincho\0MS Gothic\0Gothic\0\0", 47));
  const std::u16string stored(u"A\0B\0\0", 5);
  DWORD size = static_cast<DWORD>(stored.size() * 2);
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE administer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P"), &administer, &admin));
  ASSERT_EQ(SetPrinterDataW(administer, const_cast<LPWSTR>(u"FontSubTableSize"), REG_DWORD,
                            reinterpret_cast<LPBYTE>(&size), sizeof size),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(SetPrinterDataW(administer, const_cast<LPWSTR>(u"FontSubTable"), REG_BINARY,
                            reinterpret_cast<LPBYTE>(const_cast<char16_t*>(stored.data())), size),
            static_cast<DWORD>(ERROR_SUCCESS));
  ClosePrinter(administer);
  EXPECT_EQ(GetFontSubstitutionTable(printer_), stored);
}

}  // namespace
