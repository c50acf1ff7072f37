// Where each stored page lies in the spool file, and the cursor over it.
#include "module/output/page_index.h"

#include <cstring>

#include "module/output/output_state.h"

namespace {

// Keeps two tables side by side, one with the caller's page information and one with file offsets,
// both indexed by page number minus the first stored page. CreatePageIndex comes first.
// BeginStoredPage then opens an entry at the end of the spool file and switches output to record
// mode, so ordinary writes land there until EndStoredPage flushes them and fixes the end offset.
// BeginReadStoredPage loads an ended page's offsets into the cursor, and ReadStoredPageBytes
// advances from there. Recording and reading share that one cursor, so either can begin only while
// it is idle.
PageOffsetEntry* OffsetEntry(OutputState* state, uint32_t index) {
  return reinterpret_cast<PageOffsetEntry*>(PageTableEntry(&state->pageOffsets, index));
}

// The table index of `page` within first .. first + limit - 1, or -1.
int64_t IndexOf(const OutputState* state, uint32_t page, uint32_t limit) {
  // Tested before the unsigned subtraction, which would wrap for a lower page. With first page 5
  // and limit 4, page 7 gives index 2, and pages 4 and 9 give -1.
  if (page < state->firstStoredPage) return -1;
  const uint32_t index = page - state->firstStoredPage;
  return index < limit ? static_cast<int64_t>(index) : -1;
}

}  // namespace

int CreatePageIndex(OutputState* state, uint16_t firstPage, uint16_t entrySize, uint16_t slots) {
  if (state == nullptr) return -1;
  state->firstStoredPage = firstPage;
  state->storedPageCount = 0;
  state->cursor = PageCursor{};
  // The spool file is created last, so a table failure leaves no new file on disk. On any failure
  // both tables are freed, whichever step failed.
  if (!CreatePageTable(&state->pageInfo, entrySize, slots) ||
      !CreatePageTable(&state->pageOffsets, sizeof(PageOffsetEntry), slots) || CreateSpoolFile(&state->spool) != 0) {
    FreePageTable(&state->pageInfo);
    FreePageTable(&state->pageOffsets);
    return -1;
  }
  return 0;
}

int WriteStoredPageInfo(OutputState* state, uint32_t page, const void* info, uint16_t entrySize) {
  if (state == nullptr || info == nullptr || entrySize != kStoredPageInfoSize ||
      state->pageInfo.entrySize != kStoredPageInfoSize)
    return -1;
  // The limit is the table's capacity, not the stored page count, so the page still being recorded
  // can be described. BeginStoredPage clears that entry, so write the information after it.
  const int64_t index = IndexOf(state, page, state->pageInfo.capacity);
  if (index < 0) return -1;
  std::memcpy(PageTableEntry(&state->pageInfo, static_cast<uint32_t>(index)), info, entrySize);
  return 0;
}

int ReadStoredPageInfo(OutputState* state, uint32_t page, void* info, uint16_t entrySize) {
  if (state == nullptr || info == nullptr || entrySize != kStoredPageInfoSize ||
      state->pageInfo.entrySize != kStoredPageInfoSize)
    return -1;
  // Uses the same limit as the writer, so information can be read back before its page has ended.
  const int64_t index = IndexOf(state, page, state->pageInfo.capacity);
  if (index < 0) return -1;
  std::memcpy(info, PageTableEntry(&state->pageInfo, static_cast<uint32_t>(index)), entrySize);
  return 0;
}

int BeginStoredPage(OutputState* state, uint32_t page) {
  if (state == nullptr) return -1;
  const uint32_t index = state->storedPageCount;
  // Page numbers and the count are 16-bit: a further page would wrap them.
  if (page != state->firstStoredPage + index || page > 0xFFFFu || index >= 0xFFFFu) return -1;
  if (state->cursor.state != kCursorIdle) return -1;
  // Bytes written before the page belong to the old destination, so they must leave the buffer
  // before the mode changes.
  if (FlushOutputBuffer(state) != 0) return -1;
  if (!GrowPageTable(&state->pageInfo, index) || !GrowPageTable(&state->pageOffsets, index)) return -1;
  const int end = SpoolFileSeekToEnd(&state->spool);
  if (end < 0) return -1;
  // The entry starts as zeros, so a page without written information reads back as zeros rather
  // than old contents.
  std::memset(PageTableEntry(&state->pageInfo, index), 0, state->pageInfo.entrySize);
  // Start and end are equal at first, which makes the page empty until EndStoredPage sets its end.
  const auto size = static_cast<int32_t>(state->spool.size);
  *OffsetEntry(state, index) = PageOffsetEntry{size, size, -1};
  state->cursor.state = kCursorRecording;
  state->cursor.firstRecord = -1;
  state->cursor.lastRecord = -1;
  state->cursor.pageEnd = static_cast<uint32_t>(end);
  // Mode 2 is not saved, since EndStoredPage would then return to recording instead of leaving it.
  if (state->mode != kOutputRecord && state->mode != kOutputNone) state->modeBeforeStore = state->mode;
  return SetOutputMode(state, kOutputRecord);
}

int EndStoredPage(OutputState* state) {
  if (state == nullptr) return -1;
  // Must come before the size is read below: a page starting at 100 with four buffered bytes ends
  // at 104 only once they are in the file.
  const int flushed = FlushOutputBuffer(state);
  if (state->mode != kOutputRecord) return -1;
  const uint32_t index = state->storedPageCount;
  if (state->cursor.state == kCursorRecording) {
    state->cursor.state = kCursorIdle;
    state->cursor.pageEnd = state->spool.size;
    if (PageOffsetEntry* entry = OffsetEntry(state, index)) {
      entry->end = static_cast<int32_t>(state->spool.size);
      entry->firstRecord = state->cursor.firstRecord;
    }
  }
  const int switched = SetOutputMode(state, state->modeBeforeStore);
  // The count rises even when the flush or the mode change failed, so the page keeps its number
  // and the next one must be one higher.
  state->storedPageCount = static_cast<uint16_t>(index + 1);
  return flushed == 0 && switched == 0 ? 0 : -1;
}

int BeginReadStoredPage(OutputState* state, uint32_t page) {
  if (state == nullptr) return -1;
  // Limited by the stored page count, so a page can be read only after it has ended.
  const int64_t index = IndexOf(state, page, state->storedPageCount);
  if (index < 0 || state->cursor.state != kCursorIdle) return -1;
  const PageOffsetEntry* entry = OffsetEntry(state, static_cast<uint32_t>(index));
  if (entry == nullptr || entry->start < 0 || entry->end < entry->start) return -1;
  state->cursor.state = kCursorReading;
  state->cursor.readPosition = static_cast<uint32_t>(entry->start);
  state->cursor.pageEnd = static_cast<uint32_t>(entry->end);
  state->cursor.firstRecord = entry->firstRecord;
  // Plain page data stops at the first control record. A page from 0 to 500 with a record at 200
  // gets the limit 200, and without a record 500.
  state->cursor.readLimit =
      entry->firstRecord >= 0 ? static_cast<uint32_t>(entry->firstRecord) : static_cast<uint32_t>(entry->end);
  return 0;
}

int ReadStoredPageBytes(OutputState* state, uint32_t length, void* buffer) {
  if (state == nullptr) return -1;
  if (length == 0) return 0;
  // Other operations move the file position, so each read first returns to the cursor's own place.
  if (SpoolFileSeek(&state->spool, state->cursor.readPosition) < 0) return -1;
  // A read past the end of the spool file fails as a whole and leaves the cursor where it was.
  const int read = SpoolFileRead(&state->spool, buffer, length);
  if (read < 0) return -1;
  state->cursor.readPosition += static_cast<uint32_t>(read);
  return read;
}

bool GetPageOffsetEntry(OutputState* state, uint32_t page, PageOffsetEntry* entry) {
  if (state == nullptr || entry == nullptr) return false;
  const int64_t index = IndexOf(state, page, state->storedPageCount);
  if (index < 0) return false;
  *entry = *OffsetEntry(state, static_cast<uint32_t>(index));
  return true;
}
