/*
 * Writes what surrounds the pages of a PCL XL job. XlBeginJobOutput sends the job header, the
 * stream header line, the session with its data source and the version comments in that order;
 * XlEndJobOutput closes the session, completes the job record and sends the trailer made from it.
 * A form job gets neither header, session nor trailer. A cover block fetched with the header waits
 * in dev->coverSheet until OpenPclXlSession sends it. Many steps drop their own write results, and
 * the stream status read at the end tells of a failure.
 */
#include "pclxl/job/start/job_start.h"

#include "module/job/job_flow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/common_exports.h"
#include "module/job/job_flow.h"
#include "module/job/jobsettings/print_job_info.h"
#include "jobheader/faxblock/fax_block.h"
#include "pclxl/job/fax/stored_document.h"
#include "pclxl/job/start/xl_job_settings.h"
#include "pclxl/output/stream_writers.h"
#include "module/settings/setting_numbers.h"
#include "velwin/spooler.h"
#include "velwin/sysinfo.h"
#include "velwin/text.h"
#include "velwin/win_time.h"

namespace {

constexpr int kMakeHeader = 1;
constexpr char kUniversalExit[] = "\x1b%-12345X";
constexpr char kEndOfJob[] = "@PJL EOJ\n";
constexpr std::size_t kTrailerPiece = 513;
constexpr std::size_t kDocumentNameChars = 64;
constexpr int kCoverMediaSizeOffset = 8 + 5;  // the sixth byte of the page data
constexpr uint32_t kCoverMinimumCount = 6;
constexpr int32_t kPdlTypePclXl = 3;

int Put(XlDevData* dev, const std::string& text) {
  return PutStreamBlock(XlOutputState(dev), static_cast<DWORD>(text.size()), text.data()) < 0 ? -1 : 0;
}

bool FormJob(const XlDevData* dev) { return dev->xlJob.formJob != 0; }

// Stops at the first zero or after maxChars characters, so the text needs no terminator within
// that limit. Four bytes are set aside for each UTF-16 unit, and a failed conversion gives an
// empty string.
std::string Narrow(const WCHAR* text, std::size_t maxChars) {
  if (text == nullptr) return {};
  std::size_t length = 0;
  while (length < maxChars && text[length] != 0) ++length;
  if (length == 0) return {};
  std::string out(length * 4, '\0');
  const int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), out.data(),
                                    static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

// The printer's port, empty when it cannot be read.
std::string PortName(XlDevData* dev) {
  DWORD needed = 0;
  GetPrinterW(dev->printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(dev->printer, 2, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  return Narrow(info->pPortName, 260);
}

std::string VersionText(uint32_t version) {
  // The top byte is dropped: 0x02010203 prints as "1.2.3".
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d", static_cast<int>((version >> 16) & 0xFF),
                static_cast<int>((version >> 8) & 0xFF), static_cast<int>(version & 0xFF));
  return text;
}

// The cover page's entry in the job information: a page of kind 2 whose
// size the cover's MediaSize tells (none for other values).
void CountCoverPage(XlDevData* dev, const XlCoverPage& page) {
  PrintJobInfoRecord* record = dev->jobInformation;
  // Without a record, or when no entry can be added, the cover is left out of the logical page
  // count too.
  if (record == nullptr || AddJobInfoPage(dev, false) != 0 || record->pages.empty()) return;
  // The offset counts from the block's start, while page.data already points past the eight-byte
  // head, so index 5 is read; CoverPageOf's minimum of six makes that byte present.
  const BYTE mediaSize = page.data[kCoverMediaSizeOffset - 8];
  PrintJobInfoPageEntry& entry = record->pages.back();
  entry.mode = kPageModeMonochrome;
  entry.size = {};
  const char* size = mediaSize == 2 ? "210.0X297.0" : mediaSize == 0 ? "215.9X279.4" : "";
  std::snprintf(entry.size.data(), entry.size.size(), "%s", size);
  ++dev->jobPage.logicalPageCount;
}

}  // namespace

XlCoverPage CoverPageOf(const BYTE* block, uint32_t blockCapacity) {
  if (block == nullptr || blockCapacity < 8) return {};
  uint32_t count = 0;
  std::memcpy(&count, block, sizeof count);
  // The capacity was checked to be at least 8, so the subtraction cannot wrap, whereas count + 8
  // could: 0xFFFFFFFF + 8 is 7 in 32 bits. With a capacity of 48, a count of 40 passes and 41 is
  // refused.
  if (count < kCoverMinimumCount || count > blockCapacity - 8) return {};
  return XlCoverPage{block + 8, count};
}

// For the trailer it writes the exit sequence, the record's comment lines and the end-of-job line,
// and returns the stream status. For any other kind it has the job header maker build the header,
// sends it, then asks for a cover block; a failure to make or write the header gives -1.
int XlSendJobHeaderOrTrailer(XlDevData* dev, int kind, int faxDestination) {
  if (dev == nullptr || XlOutputState(dev) == nullptr) return -1;
  if (kind == kXlJobTrailer) {
    Put(dev, kUniversalExit);
    PrintJobInfoRecord* record = dev->jobInformation;
    if (record != nullptr) {
      char piece[kTrailerPiece];
      int more = 1;
      // The record is read in pieces until it has no more, and an empty piece or a write error
      // ends the loop as well, so it cannot spin.
      while (more && XlStreamStatus(dev) == 0) {
        int missing = 0;
        more = 0;
        const std::size_t n = ReadJobInfoComment(record, piece, sizeof piece, &more, &missing);
        PutStreamBlock(XlOutputState(dev), static_cast<DWORD>(n), piece);
        if (n == 0) break;
      }
    }
    Put(dev, kEndOfJob);
    return XlStreamStatus(dev);
  }
  struct {
    // The maker gets this struct by address, so the order and widths of its fields must stay as
    // they are.
    int32_t bookletSides;
    int16_t manualDuplexSheet;
  } extras{0, -1};
  HeaderPageCounts(dev, &extras.bookletSides, &extras.manualDuplexSheet);
  auto makeJcl = CommonExport<PFN_CwrapperMakeJCL>(kMakeJCL);
  auto deleteJcl = CommonExport<PFN_CwrapperDeleteJCL>(kDeleteJCL);
  if (makeJcl == nullptr || deleteJcl == nullptr) return -1;
  BYTE* text = nullptr;
  DWORD length = 0;
  // No header, no job: it carries the secure-print and accounting items.
  if (!makeJcl(dev->pdev, &text, &length, kMakeHeader, &extras) || text == nullptr || length == 0) {
    // A buffer handed over with a failure or with length 0 still has to be released.
    if (text != nullptr) deleteJcl(text);
    return -1;
  }
  std::vector<uint8_t> header(text, text + length);
  deleteJcl(text);
  if (faxDestination >= 0) Qvpf::KeepFaxRecipientLine(static_cast<std::size_t>(faxDestination), &header);
  const int written = PutStreamBlock(XlOutputState(dev), static_cast<DWORD>(header.size()), header.data());
  if (written < 0) return -1;
  auto transfer = CommonExport<PFN_CwrapperTransferSvFaxCoverSheet>(kTransferSvFaxCoverSheet);
  BYTE* cover = nullptr;
  if (transfer != nullptr) transfer(dev->pdev, &cover);
  // The plug-in hands a block only when its count lies within it.
  const XlCoverPage page = CoverPageOf(cover, cover == nullptr ? 0 : 0xFFFFFFFFu);
  dev->coverSheet = page.data != nullptr ? cover : nullptr;
  if (page.data != nullptr) CountCoverPage(dev, page);
  return 0;
}

int WritePclXlStreamHeader(XlDevData* dev) {
  if (dev == nullptr) return -1;
  const uint32_t version = XlGetPdlVersion(dev);
  char first[64];
  std::snprintf(first, sizeof first, ") HP-PCL XL;2;1;QVZTL2-%s,", VersionText(version).c_str());
  OSVERSIONINFOW os{};
  os.dwOSVersionInfoSize = sizeof os;
  DWORD major = 5, minor = 0;
  if (GetVersionExW(&os)) {
    major = os.dwMajorVersion;
    minor = os.dwMinorVersion;
  }
  char second[64];
  // The system version is printed in hexadecimal, so major version 10 appears as "a"; the driver's
  // own four numbers are decimal.
  std::snprintf(second, sizeof second, "%s%x.%x,%s%d.%d.%d.%d%c", "WINNT-", static_cast<unsigned>(major),
                static_cast<unsigned>(minor), "ZTL2DRV-", 6, 13, 0, 4, '\n');
  Put(dev, first);
  Put(dev, second);
  return XlStreamStatus(dev);
}

int OpenPclXlSession(XlDevData* dev) {
  if (dev == nullptr) return -1;
  const uint16_t x = static_cast<uint16_t>(dev->xlJob.resolutionX);
  const uint16_t y = static_cast<uint16_t>(dev->xlJob.resolutionY);
  const BYTE report = dev->xlJob.errorReport ? kXlBackChAndErrPage : kXlNoReporting;
  // In PCL XL the attributes come before the operator that takes them: the first three belong to
  // BeginSession, the next two to OpenDataSource.
  XlWriteAttr(dev, kXlAttrUnitsPerMeasure, [&] { return XlWriteUInt16XY(dev, x, y); });
  XlWriteAttr(dev, kXlAttrMeasure, [&] { return XlWriteUByte(dev, kXlInch); });
  XlWriteAttr(dev, kXlAttrErrorReport, [&] { return XlWriteUByte(dev, report); });
  XlWriteOperator(dev, kXlOpBeginSession);
  XlWriteAttr(dev, kXlAttrSourceType, [&] { return XlWriteUByte(dev, kXlDefaultDataSource); });
  XlWriteAttr(dev, kXlAttrDataOrg, [&] { return XlWriteUByte(dev, kXlBinaryLowByteFirst); });
  XlWriteOperator(dev, kXlOpOpenDataSource);
  // The plug-in's cover block goes out once, whatever became of the writes.
  if (dev->coverSheet != nullptr) {
    const XlCoverPage page = CoverPageOf(dev->coverSheet, 0xFFFFFFFFu);
    // Cleared before the write, so that opening another session cannot send the same cover again.
    dev->coverSheet = nullptr;
    if (page.data != nullptr) PutStreamBlock(XlOutputState(dev), page.size, page.data);
  }
  return XlStreamStatus(dev);
}

// The comment is put together as date and document, elapsed time, then text, all within one pair
// of quotes. The flags are compared as whole values, so a combination such as 1 + 2 matches none
// of them.
int SendLogComment(XlDevData* dev, const WCHAR* text, int flags) {
  if (dev == nullptr) return -1;
  if (flags == kXlLogRestartClock) dev->logClock = GetTickCount();
  if (text == nullptr) return 0;
  std::string when, where, elapsed;
  if (flags == kXlLogDateAndDocument) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "[%04d,%02d/%02d,%02d:%02d:%02d]", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    when = buffer;
    where = "[" + Narrow(dev->jobSettings.documentName.data(), kDocumentNameChars) + "][" + PortName(dev) + "]";
  }
  if (flags == kXlLogElapsed) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%ldms]", static_cast<long>(GetTickCount() - dev->logClock));
    elapsed = buffer;
  }
  std::string body = Narrow(text, 260);
  // Narrow limits characters, this limits bytes: 260 double-byte characters would come back as 520
  // bytes.
  if (body.size() > 260) body.resize(260);
  const std::string comment = "\"" + when + where + elapsed + body + "\"";
  return SendPclXlComment(dev, comment.c_str());
}

// "[name:main:companion][major:minor:build:platform:service pack][8205]"
// of the printer's device-data file, when it lies in a folder and the
// system's version can be read; empty otherwise.
std::u16string DeviceDataVersionText(XlDevData* dev) {
  const std::u16string path = FindDeviceDataPath(dev->printer);
  const std::size_t slash = path.find_last_of(u"\\/");
  OSVERSIONINFOW os{};
  os.dwOSVersionInfoSize = sizeof os;
  if (slash == std::u16string::npos || !GetVersionExW(&os)) return {};
  auto hex = [](uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
    return std::u16string(text, text + std::strlen(text));
  };
  const DeviceDataSet* data = dev->deviceData;
  std::u16string servicePack;
  for (std::size_t i = 0; i < std::size(os.szCSDVersion) && os.szCSDVersion[i] != 0; ++i)
    servicePack += os.szCSDVersion[i];
  return u"[" + path.substr(slash + 1) + u":" + hex(data != nullptr ? data->main.formatVersion : 0) + u":" +
         hex(data != nullptr ? data->companion.formatVersion : 0) + u"][" + hex(os.dwMajorVersion) + u":" +
         hex(os.dwMinorVersion) + u":" + hex(os.dwBuildNumber) + u":" + hex(os.dwPlatformId) + u":" + servicePack +
         u"][" + hex(static_cast<uint32_t>(ReadSettingNumber(dev, SettingId::kFontOptions))) + u"]";
}

int SendVersionComments(XlDevData* dev) {
  SendLogComment(dev, u"", kXlLogDateAndDocument);
  if (const std::u16string text = DeviceDataVersionText(dev); !text.empty())
    SendLogComment(dev, text.c_str(), kXlLogElapsed);
  char text[64];
  std::snprintf(text, sizeof text, "[PF%s][DRV-x64]", "06130004");
  std::u16string wide(text, text + std::strlen(text));
  SendLogComment(dev, wide.c_str(), kXlLogElapsed);
  return XlStreamStatus(dev);
}

int XlBeginJobOutput(XlDevData* dev, int jobIndex) {
  if (dev == nullptr) return -1;
  // The steps below report through the stream status, so an error left from before would make this
  // job fail.
  XlClearStreamStatus(dev);
  // The index matters only for a stored fax document; -1 keeps the recipient lines unfiltered.
  const int faxDestination = SendsStoredDocument(dev) ? jobIndex : -1;
  // No header, no job: nothing of the stream goes out without one.
  if (!FormJob(dev) && XlSendJobHeaderOrTrailer(dev, kXlJobHeader, faxDestination) != 0) return -1;
  WritePclXlStreamHeader(dev);
  if (!FormJob(dev)) {
    OpenPclXlSession(dev);
    SendVersionComments(dev);
  }
  // This goes out for a form job too, where it directly follows the stream header line.
  if (dev->xlJob.passThrough) SendPclXlComment(dev, "FPPT=01");
  return XlStreamStatus(dev);
}

int XlEndJobOutput(XlDevData* dev) {
  if (dev == nullptr) return -1;
  SendLogComment(dev, u"EndJob", kXlLogElapsed);
  if (!FormJob(dev)) {
    // Closed in the reverse order of opening; the end comment above is written while both are
    // still open.
    XlWriteOperator(dev, kXlOpCloseDataSource);
    XlWriteOperator(dev, kXlOpEndSession);
  }
  // The job's sheet count counts sides: the estimate takes sheets of paper,
  // a fax cover's among them.
  const JobSheetTally tally{dev->xlJob.paperSheets, static_cast<uint32_t>(std::max(dev->jobPage.sheetCount, 0)), true};
  FillPrintJobInfoRecord(dev, &tally);
  if (PrintJobInfoRecord* record = dev->jobInformation; record != nullptr) {
    // Set after the fill and before the trailer, which reads the record.
    record->pdl = kPdlTypePclXl;
    const std::string version = VersionText(XlGetPdlVersion(dev));
    record->pdlVersion = {};
    // One byte fewer than the array holds is copied into the cleared array, so the text stays
    // terminated.
    version.copy(record->pdlVersion.data(), record->pdlVersion.size() - 1);
    record->passThrough = dev->xlJob.passThrough ? kInfoOn : kInfoOff;
    record->Flag(JobInfoItem::kPassThrough);
  }
  if (!FormJob(dev)) XlSendJobHeaderOrTrailer(dev, kXlJobTrailer);
  return XlStreamStatus(dev);
}
