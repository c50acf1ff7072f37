#pragma once
// The page index of the page store: where each stored page lies in the
// spool file, and the cursor of the page being recorded or read.
#include <cstdint>

struct OutputState;

inline constexpr uint16_t kStoredPageInfoSize = 116;

// One entry of the page offset table (12 bytes).
struct PageOffsetEntry {
  int32_t start;
  int32_t end;
  int32_t firstRecord;  // -1 when the page has no control record
};
static_assert(sizeof(PageOffsetEntry) == 12);

// All fail (-1) on a null state.
int CreatePageIndex(OutputState* state, uint16_t firstPage, uint16_t entrySize, uint16_t slots);
int WriteStoredPageInfo(OutputState* state, uint32_t page, const void* info, uint16_t entrySize);
int ReadStoredPageInfo(OutputState* state, uint32_t page, void* info, uint16_t entrySize);
// Page `page` must be the next one; enters mode 2.
int BeginStoredPage(OutputState* state, uint32_t page);
// Closes the recorded page and returns to the mode before it (1 when there
// was none).
int EndStoredPage(OutputState* state);
int BeginReadStoredPage(OutputState* state, uint32_t page);
int ReadStoredPageBytes(OutputState* state, uint32_t length, void* buffer);
// The offset entry of a stored page; false outside the stored range.
bool GetPageOffsetEntry(OutputState* state, uint32_t page, PageOffsetEntry* entry);
