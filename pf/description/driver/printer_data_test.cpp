#include "description/driver/printer_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "description/driver/driver_test_support.h"
#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::InstallPrinter;
using testing::PrinterHandle;

class PrinterDataHelpersTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { InstallPrinter(u"P", u"Vel Model", {u"m.dxd"}); }

  // A value written as the spooler stores it, bypassing the helpers.
  void Raw(const char16_t* key, const char16_t* name, DWORD type, const void* data, DWORD size) {
    PrinterHandle printer(u"P");
    ASSERT_EQ(SetPrinterDataExW(printer, key, name, type, static_cast<LPBYTE>(const_cast<void*>(data)), size),
              DWORD{ERROR_SUCCESS});
  }
  std::vector<BYTE> RawRead(const char16_t* key, const char16_t* name, DWORD* type) {
    PrinterHandle printer(u"P");
    DWORD needed = 0;
    GetPrinterDataExW(printer, key, name, type, nullptr, 0, &needed);
    std::vector<BYTE> data(needed);
    EXPECT_EQ(GetPrinterDataExW(printer, key, name, type, data.data(), needed, &needed), DWORD{ERROR_SUCCESS});
    return data;
  }
};

TEST_F(PrinterDataHelpersTest, TypedReadsAcceptOnlyTheirTypes) {
  const char16_t text[] = u"x";
  const BYTE bytes[] = {1, 2, 3, 4, 5};
  const DWORD four = 7;
  Raw(u"PrinterDriverData", u"sz", REG_SZ, text, sizeof(text));
  Raw(u"PrinterDriverData", u"expand", REG_EXPAND_SZ, text, sizeof(text));
  Raw(u"PrinterDriverData", u"bin", REG_BINARY, bytes, sizeof(bytes));
  Raw(u"PrinterDriverData", u"emptysz", REG_SZ, text, 0);
  Raw(u"PrinterDriverData", u"dword", REG_DWORD, &four, 4);
  Raw(u"PrinterDriverData", u"short", REG_BINARY, bytes, 2);
  PrinterHandle printer(u"P");

  std::u16string s = u"unchanged";
  EXPECT_FALSE(GetPrinterDataString(printer, u"", u"expand", &s));
  EXPECT_FALSE(GetPrinterDataString(printer, u"", u"bin", &s));
  EXPECT_FALSE(GetPrinterDataString(printer, u"", u"emptysz", &s));
  EXPECT_FALSE(GetPrinterDataString(printer, u"", u"missing", &s));
  EXPECT_EQ(s, u"unchanged");
  EXPECT_TRUE(GetPrinterDataString(printer, u"", u"sz", &s));
  EXPECT_EQ(s, u"x");

  DWORD d = 99;
  EXPECT_FALSE(GetPrinterDataDword(printer, u"", u"bin", &d));  // 5 bytes
  EXPECT_EQ(d, 99u);
  EXPECT_TRUE(GetPrinterDataDword(printer, u"", u"dword", &d));
  EXPECT_EQ(d, 7u);
  EXPECT_TRUE(GetPrinterDataDword(printer, u"", u"short", &d));  // any type of up to 4 bytes
  EXPECT_EQ(d, 0x0201u);

  std::vector<BYTE> v = {9};
  EXPECT_FALSE(GetPrinterDataBinary(printer, u"", u"sz", &v));
  EXPECT_TRUE(v.empty());
  EXPECT_TRUE(GetPrinterDataBinary(printer, u"", u"bin", &v));
  EXPECT_EQ(v, (std::vector<BYTE>{1, 2, 3, 4, 5}));

  BYTE buffer[8] = {};
  DWORD size = 4;
  EXPECT_FALSE(GetPrinterDataBinaryBuf(printer, u"", u"bin", &size, buffer));
  EXPECT_EQ(size, 5u);
  EXPECT_TRUE(GetPrinterDataBinaryBuf(printer, u"", u"bin", &size, buffer));
  EXPECT_EQ(std::memcmp(buffer, bytes, 5), 0);
  size = 8;
  EXPECT_FALSE(GetPrinterDataBinaryBuf(printer, u"", u"dword", &size, buffer));

  std::vector<std::u16string> list = {u"old"};
  EXPECT_FALSE(GetPrinterDataMultiSz(printer, u"", u"sz", &list));
  EXPECT_TRUE(list.empty());

  DWORD blob_size = 0;
  auto blob = GetPrinterDataBlob(printer, u"sz", &blob_size);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob_size, sizeof(text));
  EXPECT_EQ(GetPrinterDataBlob(printer, u"emptysz", &blob_size), nullptr);
  EXPECT_EQ(GetPrinterDataBlob(printer, u"missing", &blob_size), nullptr);
}

TEST_F(PrinterDataHelpersTest, WritesStoreWhatTheReadsExpect) {
  PrinterHandle printer(u"P");
  EXPECT_TRUE(SetPrinterDataString(printer, u"DriverSettings", u"Duplex", u"DuplexLongEdge"));
  DWORD type = 0;
  auto raw = RawRead(u"PrinterDriverData\\DriverSettings", u"Duplex", &type);
  EXPECT_EQ(type, DWORD{REG_SZ});
  EXPECT_EQ(raw.size(), (14u + 1) * 2);  // the NUL is stored
  std::u16string s;
  EXPECT_TRUE(GetPrinterDataString(printer, u"DriverSettings", u"Duplex", &s));
  EXPECT_EQ(s, u"DuplexLongEdge");
  EXPECT_FALSE(GetPrinterDataString(printer, u"", u"Duplex", &s));

  // Longer than the stack buffer of the string read.
  const std::u16string long_text(3000, u'w');
  EXPECT_TRUE(SetPrinterDataString(printer, u"", u"long", long_text));
  EXPECT_TRUE(GetPrinterDataString(printer, u"", u"long", &s));
  EXPECT_EQ(s, long_text);

  EXPECT_TRUE(SetPrinterDataMultiSz(printer, u"", u"none", {}));
  raw = RawRead(u"PrinterDriverData", u"none", &type);
  EXPECT_EQ(type, DWORD{REG_MULTI_SZ});
  EXPECT_EQ(raw.size(), 2u);
  std::vector<std::u16string> list = {u"old"};
  EXPECT_TRUE(GetPrinterDataMultiSz(printer, u"", u"none", &list));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(SetPrinterDataMultiSz(printer, u"", u"two", {u"a", u"bc"}));
  EXPECT_EQ(RawRead(u"PrinterDriverData", u"two", &type).size(), (2u + 3 + 1) * 2);
  EXPECT_TRUE(GetPrinterDataMultiSz(printer, u"", u"two", &list));
  EXPECT_EQ(list, (std::vector<std::u16string>{u"a", u"bc"}));

  EXPECT_TRUE(SetPrinterDataDword(printer, u"", u"CustomizedDriver", 2));
  DWORD d = 0;
  EXPECT_TRUE(GetPrinterDataDword(printer, u"", u"CustomizedDriver", &d));
  EXPECT_EQ(d, 2u);
  RawRead(u"PrinterDriverData", u"CustomizedDriver", &type);
  EXPECT_EQ(type, DWORD{REG_DWORD});

  std::vector<BYTE> bytes = {1, 2, 3};
  EXPECT_TRUE(SetPrinterDataVector(printer, u"", u"vec", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(bytes.capacity(), 0u);
  std::vector<BYTE> back;
  EXPECT_TRUE(GetPrinterDataBinary(printer, u"", u"vec", &back));
  EXPECT_EQ(back, (std::vector<BYTE>{1, 2, 3}));

  const BYTE block[] = {0, 0, 'B', 'D'};
  EXPECT_FALSE(SetPrinterDataBlob(printer, u"", block, 4));
  EXPECT_FALSE(SetPrinterDataBlob(printer, u"CustomizeInfo", nullptr, 4));
  EXPECT_FALSE(SetPrinterDataBlob(printer, u"CustomizeInfo", block, 0));
  EXPECT_TRUE(SetPrinterDataBlob(printer, u"CustomizeInfo", block, 4));
  DWORD size = 0;
  auto blob = GetPrinterDataBlob(printer, u"CustomizeInfo", &size);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(blob.get(), block, 4), 0);

  EXPECT_FALSE(SetPrinterDataBinary(printer, u"Sub", u"", block, 4));
  EXPECT_FALSE(SetPrinterDataBinary(printer, u"Sub", u"b", nullptr, 4));
  EXPECT_FALSE(SetPrinterDataBinary(printer, u"Sub", u"b", block, 0));
  EXPECT_TRUE(SetPrinterDataBinary(printer, u"Sub", u"b", block, 4));
  EXPECT_TRUE(GetPrinterDataBinary(printer, u"Sub", u"b", &back));
  EXPECT_EQ(back.size(), 4u);

  EXPECT_FALSE(DeletePrinterDataValue(printer, u"Sub", u""));
  EXPECT_TRUE(DeletePrinterDataValue(printer, u"Sub", u"b"));
  EXPECT_FALSE(GetPrinterDataBinary(printer, u"Sub", u"b", &back));
  EXPECT_FALSE(DeletePrinterDataValue(printer, u"Sub", u"b"));
}

TEST_F(PrinterDataHelpersTest, PrinterIdIsMadeOnceAndKept) {
  PrinterHandle printer(u"P");
  std::u16string first, second;
  ASSERT_TRUE(GetOrCreatePrinterId(printer, &first));
  ASSERT_EQ(first.size(), std::u16string(u"Vel Model:").size() + 36);
  EXPECT_EQ(first.substr(0, 10), u"Vel Model:");
  const std::u16string uuid = first.substr(10);
  for (size_t i = 0; i < uuid.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(uuid[i], u'-');
    else
      EXPECT_TRUE((uuid[i] >= u'0' && uuid[i] <= u'9') || (uuid[i] >= u'a' && uuid[i] <= u'f')) << i;
  }
  ASSERT_TRUE(GetOrCreatePrinterId(printer, &second));
  EXPECT_EQ(first, second);
  std::u16string stored;
  EXPECT_TRUE(GetPrinterDataString(printer, u"", u"PRNID", &stored));
  EXPECT_EQ(stored, first);
  EXPECT_TRUE(GetOrCreatePrinterId(printer));

  EXPECT_TRUE(SetPrinterId(printer, u"Vel Model:given"));
  EXPECT_TRUE(GetOrCreatePrinterId(printer, &second));
  EXPECT_EQ(second, u"Vel Model:given");

  // Nothing can be stored for an unknown printer, so nothing is given out.
  std::u16string none = u"kept";
  EXPECT_FALSE(GetOrCreatePrinterId(nullptr, &none));
  EXPECT_EQ(none, u"kept");
}

TEST_F(PrinterDataHelpersTest, PrinterAndJobInformation) {
  PrinterHandle printer(u"P");
  PrinterInfoHolder info;
  info.printer = printer;
  info.level = 2;
  ASSERT_TRUE(LoadPrinterInfo(info));
  EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_2W*>(info.buffer.get())->pDriverName), u"Vel Model");
  FreePrinterInfo(info);
  EXPECT_EQ(info.buffer, nullptr);
  info.level = 77;
  EXPECT_FALSE(LoadPrinterInfo(info));

  DOC_INFO_1W doc{const_cast<LPWSTR>(u"Doc"), nullptr, const_cast<LPWSTR>(u"RAW")};
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  JobInfoHolder holder;
  holder.printer = printer;
  holder.jobId = job;
  holder.level = 1;
  ASSERT_TRUE(LoadJobInfo(holder));
  EXPECT_EQ(std::u16string(reinterpret_cast<JOB_INFO_1W*>(holder.buffer.get())->pDocument), u"Doc");
  EndDocPrinter(printer);
  holder.jobId = job + 1000;
  EXPECT_FALSE(LoadJobInfo(holder));
  EXPECT_EQ(holder.buffer, nullptr);
}

}  // namespace
}  // namespace Qvpf
