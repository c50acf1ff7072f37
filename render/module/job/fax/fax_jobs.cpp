/*
 * Keeps a fax job's data block and request in the device context, makes the cover sheet from them
 * and opens and closes the raw jobs the destinations are sent through. The block has to be taken
 * first, since destinations are read from the held copy. A destination and the cover settings
 * become positioned texts, which are drawn by the library, written as records, or both, depending
 * on the output mode. That mode and the printer handle live in the shared output state, which the
 * open and close functions switch around each transmission.
 */
#include "module/job/fax/fax_jobs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "module/context/raw_channel.h"
#include "module/job/fax/fax_cover_draw.h"
#include "module/job/fax/fax_cover_page.h"
#include "module/job/fax/fax_cover_text.h"
#include "module/job/page_setup.h"
#include "module/output/output_state.h"
#include "module/placement/page_layout.h"
#include "module/placement/paper_feed.h"
#include "module/settings/setting_helpers.h"
#include "velwin/files.h"
#include "velwin/memory.h"
#include "velwin/spooler.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr DWORD kCoverCopyRead = 16384;
// A cover form is one page of records; a larger file is not a form.
constexpr std::size_t kCoverFormMostBytes = 64u << 20;

// A setting that can't be read counts as 0, and a larger value keeps only its low 16 bits.
uint16_t Number(DEVDATA* devdata, uint16_t id) {
  int64_t value = 0;
  return ReadSettingNumber(devdata, id, &value) ? static_cast<uint16_t>(value) : 0;
}

// Reads at most N - 1 characters and clears the whole field first, so the text is always
// terminated and nothing of an older value remains. A field of 5 keeps "1234" of "12345678".
template <std::size_t N>
void Text(DEVDATA* devdata, uint16_t id, WCHAR (&field)[N]) {
  const std::u16string text = ReadCoverSettingText(devdata, id, N - 1);
  std::fill(field, field + N, u'\0');
  std::copy(text.begin(), text.end(), field);
}

// The cover items arrive in a global memory block, which has to go back through GlobalFree and not
// through delete.
struct GlobalRelease {
  void operator()(void* block) const { GlobalFree(block); }
};

}  // namespace

int SetFaxJobData(DEVDATA* devdata, const uint8_t* block, std::size_t size) {
  if (devdata == nullptr || block == nullptr) return -1;
  if (devdata->faxMode == 0) return 0;
  const std::span<const uint8_t> bytes(block, size);
  const uint16_t count = FaxBlockEntryCount(bytes);
  // The size must match exactly, not just suffice: with a count of 2, one byte less than the
  // header and two entries is refused, and so is one byte more.
  if (count == 0 || size != kFaxBlockHeaderSize + kFaxEntrySize * count) return -1;
  void* copy = HeapAlloc(devdata->heap, 0, size);
  if (copy == nullptr) return -1;
  std::memcpy(copy, block, size);
  // The old block goes only once the new copy exists, so a failed allocation leaves the held block
  // and request as they were. Clearing also resets the request, so no cover paper of an earlier
  // job carries over.
  ClearFaxJobData(devdata);
  devdata->faxData = copy;
  FaxRequest& request = devdata->faxRequest;
  request.destinationCount = count;
  // Any nonzero stored value becomes 1.
  request.coverPage = Qvpf::ReadStoredU32(bytes, Qvpf::kFaxBlockCoverOffset) != 0 ? 1 : 0;
  request.delayedSend = Qvpf::ReadStoredU32(bytes, Qvpf::kFaxBlockDelayedOffset) != 0 ? 1 : 0;
  request.faxKind = Qvpf::ReadStoredU32(bytes, Qvpf::kFaxBlockKindOffset);
  // The device sends a job to every recipient its header names: a cover
  // that names one destination goes out in a job of that destination's
  // own, on the paper the document prints on.
  if (request.coverPage != 0) {
    FaxPaper paper;
    ReadPaperRecord(FormOfPaper(devdata->outputPaper), nullptr, &paper.paper);
    // When the paper's size can't be found, the block is still taken and 1 returned, but
    // coverPaperGiven stays 0, and the job is then not sent per destination.
    if (GetPaperDimensionsMm(devdata, paper.paper, &paper.kind, &paper.widthMm, &paper.heightMm) == 0) {
      request.coverPaperGiven = 1;
      request.coverPaper = paper.paper;
      request.coverPaperKind = paper.kind;
      request.coverPaperWidthMm = paper.widthMm;
      request.coverPaperHeightMm = paper.heightMm;
    }
  }
  return 1;
}

// May be called repeatedly: the pointer is reset after the free, so a second call only resets the
// request again.
void ClearFaxJobData(DEVDATA* devdata) {
  if (devdata == nullptr) return;
  if (devdata->faxData != nullptr && devdata->heap != nullptr) HeapFree(devdata->heap, 0, devdata->faxData);
  devdata->faxData = nullptr;
  devdata->faxRequest = FaxRequest{};
}

int GetFaxDestination(DEVDATA* devdata, int index, FaxDestinationRecord* record) {
  if (devdata == nullptr || devdata->faxData == nullptr || record == nullptr) return -1;
  // The block is kept without its length, so the heap is asked for it. That real size, not the
  // count in the block, bounds the read. HeapSize reports failure as -1 cast to SIZE_T, which
  // would otherwise pass as a huge length.
  const SIZE_T size = HeapSize(devdata->heap, 0, devdata->faxData);
  if (size == static_cast<SIZE_T>(-1)) return -1;
  const std::span<const uint8_t> block(static_cast<const uint8_t*>(devdata->faxData), size);
  return BuildFaxDestinationRecord(block, index, record);
}

// Has no failure result: without a context the fields keep their defaults, and a setting that
// can't be read comes out as 0 or as an empty text.
FaxCoverFields ReadFaxCoverFields(DEVDATA* devdata, int destinationCount) {
  FaxCoverFields fields;
  if (devdata == nullptr) return fields;
  fields.variant = Number(devdata, SettingId::kFaxVariant);
  Text(devdata, SettingId::kFaxText1805, fields.text1805);
  fields.multiDestination = destinationCount >= 2 ? Number(devdata, SettingId::kFaxMultiDestination) : 0;
  Text(devdata, SettingId::kFaxText1806, fields.text1806);
  fields.choice1807 = Number(devdata, SettingId::kFaxChoice1807);
  fields.choice1808 = Number(devdata, SettingId::kFaxChoice1808);
  fields.dialPrefixSwitch = Number(devdata, SettingId::kFaxDialPrefixSwitch);
  Text(devdata, SettingId::kFaxText1820, fields.text1820);
  Text(devdata, SettingId::kFaxText1821, fields.text1821);
  Text(devdata, SettingId::kFaxText1822, fields.text1822);
  Text(devdata, SettingId::kFaxText1823, fields.text1823);
  return fields;
}

int BuildFaxCoverTextItems(DEVDATA* devdata, const FaxDestinationRecord& destination, int destinationCount,
                           std::vector<FaxCoverTextItem>* items) {
  if (devdata == nullptr || items == nullptr) return -1;
  const FaxCoverFields fields = ReadFaxCoverFields(devdata, destinationCount);
  // Room for four characters and the terminator; longer prefixes are cut.
  WCHAR prefix5141[5], prefix5143[5];
  Text(devdata, SettingId::kFaxPrefix5141, prefix5141);
  Text(devdata, SettingId::kFaxPrefix5143, prefix5143);
  FaxCoverTextItem* raw = nullptr;
  int count = 0;
  if (MakeFaxCoverTextItems(destination, fields, prefix5141, prefix5143, &raw, &count) != 1) return -1;
  // Owned from here on, so the block is freed even if the copy into the vector throws. The
  // caller's items are replaced, not added to.
  const std::unique_ptr<FaxCoverTextItem, GlobalRelease> made(raw);
  items->assign(made.get(), made.get() + count);
  return 0;
}

int WriteFaxCoverFields(DEVDATA* devdata, const FaxDestinationRecord& destination, int destinationCount) {
  std::vector<FaxCoverTextItem> items;
  if (BuildFaxCoverTextItems(devdata, destination, destinationCount, &items) != 0) return -1;
  const int count = static_cast<int>(items.size());
  const OutputState* state = devdata->output.state.get();
  if (state == nullptr) return -1;
  // The library is given the texts; the records are for a recording output.
  if (state->mode == kOutputDirect || state->mode == kOutputDirectAndDump) {
    const int drawn = DrawCoverTextsInLibrary(devdata, items.data(), count);
    // Direct output is finished once the texts are drawn. With a dump as well, the records follow,
    // but only if the drawing succeeded.
    if (state->mode == kOutputDirect || drawn != 0) return drawn;
  }
  const int measured = MeasureFaxCoverText(items.data(), count);
  if (measured <= 0) return -1;
  std::vector<uint8_t> records;
  // The measured size is an upper bound, so the records are written without the vector growing.
  records.reserve(static_cast<std::size_t>(measured));
  const int written = WriteFaxCoverText(devdata, items.data(), count, &records);
  if (written <= 0) return -1;
  return WriteCoverRecords(devdata, records);
}

int CopyFaxCoverFile(DEVDATA* devdata, const WCHAR* path) {
  if (devdata == nullptr || path == nullptr) return -1;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  // The form's records are read whole: a record may cross any block, and
  // the library plays only whole records.
  std::vector<uint8_t> records;
  std::vector<uint8_t> block(kCoverCopyRead);
  int result = 0;
  for (;;) {
    DWORD got = 0;
    // The limit is checked before the block is appended, so the collected records never exceed 64
    // MiB.
    if (!ReadFile(file, block.data(), kCoverCopyRead, &got, nullptr) || records.size() + got > kCoverFormMostBytes) {
      result = -1;
      break;
    }
    // A successful read of 0 bytes is the end of the file.
    if (got == 0) break;
    records.insert(records.end(), block.begin(), block.begin() + got);
  }
  CloseHandle(file);
  // Nothing goes out until the whole file has been read, so a read error halfway leaves the output
  // untouched.
  return result == 0 ? OutputCoverRecords(devdata, records) : -1;
}

int OpenFaxTransmissionJob(DEVDATA* devdata) {
  if (devdata == nullptr || devdata->output.state == nullptr) return -1;
  OutputState* state = devdata->output.state.get();
  const WCHAR* name = devdata->jobSettings.documentName.data();
  HANDLE job = OpenRawPrinterJob(devdata->printer, nullptr, name);
  // A destination's transmission goes into its own job only: the
  // document's own handle would put it into the first destination's.
  if (job == nullptr || job == devdata->printer) {
    // With this mode later writes are refused. The old handle and the buffer's fill stay as they
    // are.
    state->mode = kOutputNone;
    return -1;
  }
  state->printer = job;
  // Drops whatever an earlier destination left in the buffer, so it can't end up in this job.
  state->bufferFill = 0;
  state->mode = kOutputDirect;
  return 0;
}

int CloseFaxTransmissionJob(DEVDATA* devdata) {
  if (devdata == nullptr || devdata->output.state == nullptr) return -1;
  OutputState* state = devdata->output.state.get();
  if (state->printer == devdata->printer) return CloseOutput(state) != 0 ? -1 : 0;
  HANDLE job = state->printer;
  if (job == nullptr) return -1;
  // The buffer has to be flushed before the page and document end, or its bytes would miss the
  // job. Each step runs even if the one before failed, so the job is always ended, and the
  // failures are only reported after the handle is closed.
  const int flushed = FlushOutputBuffer(state);
  const bool ended = EndPagePrinter(job) != FALSE;
  const bool done = EndDocPrinter(job) != FALSE;
  // A closed handle is never kept: only one that could not be closed stays.
  if (ClosePrinter(job) == FALSE) return -1;
  state->printer = nullptr;
  state->mode = kOutputNone;
  return flushed != 0 || !ended || !done ? -1 : 0;
}
