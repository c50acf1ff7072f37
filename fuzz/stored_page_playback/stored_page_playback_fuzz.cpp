// A stored page from outside played back: its command records through the
// command player into a graphics library that only notes the calls, and its
// control records (page set-up, ShowPage, EndPage, transform) with their
// distances. Whatever the bytes, playback ends with a result, the reader
// never leaves the page and the cursor is idle again.
//
// Input: a byte of playback flags, two bytes (little-endian) giving the
// offset of the page's first control record within the page (0xFFFF: none),
// then the page's bytes.
#include <cstddef>
#include <cstdint>

#include "module/context/devdata.h"
#include "fuzz_machine.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"
#include "module/testing/recording_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto root = velfuzz::MakeRoot("stored_page_playback");
  if (size < 3) return 0;
  const uint32_t flags = data[0] & 0x1F;
  const uint16_t firstRecord = static_cast<uint16_t>(data[1] | data[2] << 8);
  const uint8_t* page = data + 3;
  const size_t pageSize = size - 3;

  DEVDATA devdata;
  devdata.output.state.reset(new OutputState);
  OutputState* state = devdata.output.state.get();
  state->session = recording_library::NewSession();
  state->mode = kOutputDirect;
  devdata.output.composer.reset(new PageComposer);
  devdata.output.composer->output = state;
  devdata.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  recording_library::Log().clear();

  if (StartPageStore(&devdata, 0, 1) != 0) return 0;
  // A page before the one played, so that offsets do not start at 0.
  const uint8_t before[2] = {'B', 'A'};
  if (BeginStoredPage(state, 0) != 0 || OutputWriteBytes(state, 2, before) != 2 || EndStoredPage(state) != 0) return 0;
  if (BeginStoredPage(state, 1) != 0) return 0;
  if (pageSize > 0 && OutputWriteBytes(state, static_cast<uint32_t>(pageSize), page) != static_cast<int>(pageSize))
    return 0;
  if (EndStoredPage(state) != 0) return 0;
  auto* entry = reinterpret_cast<PageOffsetEntry*>(PageTableEntry(&state->pageOffsets, 1));
  if (firstRecord != 0xFFFF) entry->firstRecord = entry->start + firstRecord;

  const PageMatrix matrix{0.5f, 0, 0, 0.5f, 10, 20};
  const int result = PlayStoredPages(&devdata, 1, flags, &matrix, 0, 0, kNoPaperSourceByte);
  velfuzz::Check(result == 0 || result == -1, "playback result");
  velfuzz::Check(state->cursor.state == kCursorIdle, "cursor idle after playback");
  velfuzz::Check(state->cursor.readPosition <= state->cursor.pageEnd, "read position within the page");
  DiscardPageStore(&devdata);
  return 0;
}
