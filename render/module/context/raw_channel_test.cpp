// The raw channel, work files, temporary names and spooler answers on the
// emulated machine.
#include "module/context/raw_channel.h"

#include <gtest/gtest.h>

#include "module/context/spooler_queries.h"
#include "module/context/work_files.h"
#include "module/testing/printer_fixture.h"
#include "velwin/forms.h"
#include "velwin/memory.h"

namespace {

class RawChannel : public PrinterFixture {
 protected:
  void SetUp() override { AddPrinter({u"corvus.ddd"}); }
};

TEST_F(RawChannel, OpensAFurtherRawJob) {
  EXPECT_EQ(OpenRawPrinterJob(nullptr, nullptr, u"x"), nullptr);
  HANDLE job = OpenRawPrinterJob(printer_, nullptr, u"Fax to 123");
  ASSERT_NE(job, nullptr);
  EXPECT_NE(job, printer_);
  // 2,500,000 bytes go in three pieces; the job holds them all.
  std::vector<uint8_t> data(2500000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  DWORD written = 1;
  EXPECT_TRUE(WritePrinterChunked(job, data.data(), static_cast<DWORD>(data.size()), &written));
  EXPECT_EQ(written, data.size());
  written = 5;
  EXPECT_TRUE(WritePrinterChunked(job, data.data(), 0, &written));
  EXPECT_EQ(written, 0u);
  written = 5;
  EXPECT_FALSE(WritePrinterChunked(job, nullptr, 10, &written));
  EXPECT_EQ(written, 5u);
  EXPECT_TRUE(EndPagePrinter(job));
  EXPECT_TRUE(EndDocPrinter(job));
  ClosePrinter(job);

  DWORD needed = 0, count = 0;
  EnumJobsW(printer_, 0, 10, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> jobs(needed);
  ASSERT_TRUE(EnumJobsW(printer_, 0, 10, 1, jobs.data(), needed, &needed, &count));
  ASSERT_EQ(count, 1u);
  const auto* info = reinterpret_cast<const JOB_INFO_1W*>(jobs.data());
  EXPECT_EQ(std::u16string(info->pDocument), u"Fax to 123");
  EXPECT_EQ(std::u16string(info->pDatatype), u"RAW");
  const auto stored = velwin::spooler::ReadJobData(u"P", info->JobId);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(std::equal(stored->begin(), stored->end(), data.begin(), data.end()));
}

TEST_F(RawChannel, WritesFailWithoutADocument) {
  uint8_t byte = 1;
  DWORD written = 9;
  EXPECT_FALSE(WritePrinterChunked(printer_, &byte, 1, &written));
  EXPECT_EQ(written, 0u);
}

TEST_F(RawChannel, WorkFiles) {
  EXPECT_EQ(OpenWorkFile(nullptr, 0), INVALID_HANDLE_VALUE);
  HANDLE file = OpenWorkFile(u"C:\\work.tmp", kWorkFileCreate);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  EXPECT_TRUE(WriteWorkFile(file, "abcdef", 6, &done));
  EXPECT_EQ(done, 6u);
  EXPECT_EQ(SeekWorkFileEnd(file), 6);
  EXPECT_FALSE(WriteWorkFile(file, nullptr, 3, &done));
  EXPECT_EQ(done, 0u);
  CloseHandle(file);
  file = OpenWorkFile(u"C:\\work.tmp", kWorkFileReadOnly);
  char buffer[8] = {};
  EXPECT_TRUE(ReadWorkFile(file, buffer, 6, &done));
  EXPECT_EQ(std::string(buffer), "abcdef");
  EXPECT_FALSE(WriteWorkFile(file, "x", 1, &done));
  CloseHandle(file);
  // Create and read only: a new empty file.
  file = OpenWorkFile(u"C:\\work.tmp", kWorkFileCreate | kWorkFileReadOnly);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SeekWorkFileEnd(file), 0);
  CloseHandle(file);
  EXPECT_FALSE(ReadWorkFile(INVALID_HANDLE_VALUE, buffer, 1, &done));
  EXPECT_EQ(SeekWorkFileEnd(INVALID_HANDLE_VALUE), -1);
}

TEST_F(RawChannel, TemporaryNames) {
  EXPECT_EQ(CreateTempFileName(nullptr), 0);
  WCHAR first[260] = {}, second[260] = {};
  ASSERT_EQ(CreateTempFileName(first), 1);
  ASSERT_EQ(CreateTempFileName(second), 1);
  EXPECT_NE(std::u16string(first), std::u16string(second));
  EXPECT_NE(std::u16string(first).find(u"QVP"), std::u16string::npos);
  EXPECT_TRUE(std::filesystem::exists(velwin::HostPath(first)));
}

TEST_F(RawChannel, DriverFolderAndLibraryPaths) {
  WCHAR* folder = GetDriverFileFolder(printer_);
  ASSERT_NE(folder, nullptr);
  // The spooler keeps the driver's files in its driver folder.
  const std::u16string text(folder);
  EXPECT_EQ(text.front(), u'C');
  EXPECT_EQ(text.substr(text.size() - 3), u"\\3\\");
  GlobalFree(folder);
  auto* info = static_cast<PRINTER_INFO_5W*>(GetPrinterInfo5(printer_));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::u16string(info->pPrinterName), u"P");
  GlobalFree(info);
  EXPECT_EQ(GetPrinterInfo5(nullptr), nullptr);
}

TEST_F(RawChannel, Forms) {
  FORM_INFO_1W* forms = nullptr;
  DWORD needed = 0, count = 0;
  ASSERT_EQ(EnumPrinterForms(printer_, &forms, &needed, &count), kFormOk);
  ASSERT_GT(count, 0u);
  const std::u16string firstName = forms[0].pName;
  GlobalFree(forms);

  FORM_INFO_1W* entry = nullptr;
  ASSERT_EQ(GetFormByIndex(printer_, 1, &entry), kFormOk);
  EXPECT_EQ(std::u16string(entry->pName), firstName.substr(0, 31));
  EXPECT_EQ(reinterpret_cast<BYTE*>(entry->pName), reinterpret_cast<BYTE*>(entry + 1));
  GlobalFree(entry);
  EXPECT_EQ(GetFormByIndex(printer_, count + 1, &entry), kFormNotFound);
  EXPECT_EQ(GetFormByName(printer_, u"No Such Form", &entry), kFormNotFound);

  FormSize size{};
  EXPECT_EQ(GetFormSize(printer_, nullptr, 0, &size), kFormBadArgument);
  ASSERT_EQ(GetFormSize(printer_, u"A4", 0, &size), kFormOk);
  EXPECT_EQ(size.width, 2100);
  EXPECT_EQ(size.height, 2970);
  EXPECT_EQ(std::u16string(size.name), u"A4");

  // Thousandths round to the nearest tenth, 50 up.
  FORM_INFO_1W custom{};
  custom.pName = const_cast<LPWSTR>(u"Rounding");
  custom.Size = {100049, 100050};
  custom.ImageableArea = {49, 50, 100049, 100050};
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE administer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P"), &administer, &admin));
  ASSERT_TRUE(AddFormW(administer, 1, reinterpret_cast<LPBYTE>(&custom))) << GetLastError();
  ClosePrinter(administer);
  ASSERT_EQ(GetFormSize(printer_, u"Rounding", 0, &size), kFormOk);
  EXPECT_EQ(size.width, 1000);
  EXPECT_EQ(size.height, 1001);
  EXPECT_EQ(size.left, 0);
  EXPECT_EQ(size.top, 1);
}

}  // namespace
