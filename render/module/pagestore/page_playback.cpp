// Playback of stored pages and the job's page orders.
#include "module/pagestore/page_playback.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "module/entry/module_services.h"
#include "module/graphics/page_composer.h"
#include "module/job/jobsettings/job_settings_record.h"
#include "module/output/command_reader.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"
#include "module/pagestore/page_store.h"
#include "module/placement/paper_feed.h"
#include "module/player/command_player.h"
#include "module/settings/setting_helpers.h"

namespace {




int32_t StoredColourKind(DEVDATA* devdata, uint32_t page, bool* ok) {
  StoredPageInfo info{};
  *ok = ReadStoredPageInfo(StoredPagesState(devdata), page, &info, sizeof info) == 0;
  return info.colourKind;
}

// x' = P(M(x)): the recorded transform followed by the caller's matrix.
PageMatrix Follow(const PageMatrix& m, const PageMatrix& p) {
  return PageMatrix{p.a * m.a + p.c * m.b,        p.b * m.a + p.d * m.b,        p.a * m.c + p.c * m.d,
                    p.b * m.c + p.d * m.d,        p.a * m.e + p.c * m.f + p.e, p.b * m.e + p.d * m.f + p.f};
}

// Reads `length` bytes at the cursor's read position (inside the page).
bool ReadAt(OutputState* state, uint32_t length, void* out) {
  PageCursor& cursor = state->cursor;
  if (uint64_t{cursor.readPosition} + length > cursor.pageEnd) return false;
  return ReadStoredPageBytes(state, length, out) == static_cast<int>(length);
}

// Acts on the control record at the cursor; false on a bad record.
bool PlayControlRecord(DEVDATA* devdata, uint32_t flags, const PageMatrix* matrix, int colourCode,
                       uint16_t paperSourceByte) {
  OutputState* state = StoredPagesState(devdata);
  PageCursor& cursor = state->cursor;
  const uint32_t at = cursor.readPosition;
  uint8_t header[kControlHeaderSize];
  if (!ReadAt(state, sizeof header, header)) return false;
  const ControlRecordHeader record = DecodeControlRecordHeader(header);
  const uint16_t type = record.type;
  const uint16_t size = record.payloadSize;
  // The next stop: the next record, or the page end; never backwards.
  if (!ControlRecordLimit(record, at, cursor.pageEnd, &cursor.readLimit)) return false;
  PageComposer* composer = devdata->output.composer.get();
  switch (type) {
    case kControlPageSetup: {
      PageSetupPayload payload{};
      if (size != kPageSetupPayloadSize || !ReadAt(state, size, &payload)) return false;
      if (!(flags & kPlaySetup)) return true;
      PageLayout& layout = devdata->pageLayout;
      layout.outputPaper = payload.outputPaper;
      layout.paperSource = payload.paperSource;
      devdata->jobPage.pageSetupMode = payload.pageSetupMode;
      if (!devdata->jobSettings.booklet) devdata->jobPage.sideIndex = payload.sideIndex;
      const uint8_t sourceByte =
          paperSourceByte != kNoPaperSourceByte ? static_cast<uint8_t>(paperSourceByte) : payload.paperSourceByte;
      // A fixed colour mode keeps the code the page was set up with, as
      // direct printing of that page would have used.
      const int colour = colourCode == 3 ? payload.colourCode : colourCode;
      FillPageParameters(devdata, colour, sourceByte, payload.paperKind, payload.widthMm, payload.heightMm,
                         payload.pageSetupMode);
      return StartComposerPageOutput(devdata, payload.paperKind) == 0;
    }
    case kControlShowPage:
    case kControlEndPage:
      if (size != 0) return false;
      if (type == kControlShowPage && (flags & kPlayShowPage)) return ComposerShowPage(composer) == 0;
      if (type == kControlEndPage && (flags & kPlayEndPage)) return ComposerEndPage(composer) == 0;
      return true;
    case kControlTransform: {
      float m[6];
      if (size != kTransformPayloadSize || !ReadAt(state, size, m)) return false;
      if (!(flags & kPlayTransform)) return true;
      PageMatrix combined{m[0], m[1], m[2], m[3], m[4], m[5]};
      if (matrix != nullptr) combined = Follow(combined, *matrix);
      const float values[6] = {combined.a, combined.b, combined.c, combined.d, combined.e, combined.f};
      return ComposerSetAxis(composer, values) == 0;
    }
    default:
      return false;
  }
}

}  // namespace

int DecidePageColour(DEVDATA* devdata, int32_t page, int32_t secondPage, int32_t colourMode, int* code) {
  if (code == nullptr) return -1;
  if (page < 0) {
    *code = colourMode != 0 ? 3 : 1;
    return 0;
  }
  bool ok = true, ok2 = true;
  int32_t kind = StoredColourKind(devdata, static_cast<uint32_t>(page), &ok);
  if (secondPage >= 0) {
    const int32_t other = StoredColourKind(devdata, static_cast<uint32_t>(secondPage), &ok2);
    kind = kind == 2 || other == 2 ? 2 : 1;
  }
  if (!ok || !ok2) return -1;
  devdata->jobPage.pageColourKind = kind;
  if (colourMode != 0) {
    *code = 3;
    return 0;
  }
  if (kind == 0 || kind == 1) *code = 1;
  else if (kind == 2) *code = 2;
  else return -1;
  return 0;
}

int PlayStoredPages(DEVDATA* devdata, uint32_t page, uint32_t flags, const PageMatrix* matrix, int32_t secondPage,
                    int32_t colourMode, uint16_t paperSourceByte) {
  OutputState* state = StoredPagesState(devdata);
  if (state == nullptr || !(devdata->jobPage.jobFlags & kJobOutputBegun)) return -1;
  if (!PageStoreActive(devdata)) return 0;
  if (secondPage >= 0 && static_cast<uint32_t>(secondPage) == page) return -1;
  int colourCode = 0;
  if (DecidePageColour(devdata, static_cast<int32_t>(page), secondPage, colourMode, &colourCode) != 0) return -1;
  // The first control record must lie on the page, or the commands before
  // it would be read from the pages after it.
  PageOffsetEntry entry{};
  if (!GetPageOffsetEntry(state, page, &entry) ||
      (entry.firstRecord >= 0 && (entry.firstRecord < entry.start || entry.firstRecord > entry.end)))
    return -1;
  if (const StoredPagePlayer* player = devdata->output.player; player != nullptr)
    return player->play(devdata, page, flags, matrix, colourCode, paperSourceByte);
  if (BeginReadStoredPage(state, page) != 0) return -1;
  PageComposer* composer = devdata->output.composer.get();
  const int32_t cacheWas = composer != nullptr ? composer->cache.valid : 1;
  if (composer != nullptr) composer->cache.valid = 0;

  std::vector<uint8_t> buffer(kCommandChunkSize);
  PageCursor& cursor = state->cursor;
  int result = 0;
  for (;;) {
    CommandReader reader;
    reader.buffer = buffer.data();
    reader.bufferSize = kCommandChunkSize;
    reader.state = state;
    if (CommandPlayer(state, &reader) != 0) {
      result = -1;
      break;
    }
    // The run ended at its limit: a control record there, or the page end.
    if (cursor.readPosition >= cursor.pageEnd) break;
    if (!PlayControlRecord(devdata, flags, matrix, colourCode, paperSourceByte)) {
      result = -1;
      break;
    }
  }
  cursor.state = kCursorIdle;
  if (composer != nullptr) composer->cache.valid = cacheWas;
  return result;
}

uint32_t ManualDuplexOrder(DEVDATA* devdata, uint32_t i, uint32_t n, uint32_t last) {
  const uint32_t h = n / 2;
  if (i >= h) return 2 * (i - h);
  char tray[8] = {};
  const bool ssf = devdata->pageLayout.paperSource == kBypassTray &&
                   ReadOptionString(devdata, "pfsst_BypassTrayType", tray, sizeof tray) &&
                   std::string_view(tray) == "SSF";
  return ssf ? 2 * i + 1 : last - 2 * i;
}

int OutputStoredPages(DEVDATA* devdata) {
  OutputState* state = StoredPagesState(devdata);
  if (state == nullptr) return -1;
  const JobSettings& s = devdata->jobSettings;
  const uint32_t first = state->firstStoredPage;
  const uint32_t n = state->storedPageCount;
  if (n == 0) return 0;
  const uint32_t last = first + n - 1;
  auto play = [&](uint32_t page) {
    if (s.poster) return OutputPosterTiles(devdata, page);
    return PlayStoredPages(devdata, page, kPlaySetup, nullptr, kNoSecondPage, s.colorMode, kNoPaperSourceByte);
  };
  int result = 0;
  const uint32_t pass = static_cast<uint32_t>(devdata->jobPage.passFlags);
  // The counting pass only counts, whatever the platform: it runs while
  // the job header is made, before any page may go out.
  if (pass & kPassCounting) {
    devdata->jobPage.countedSides = static_cast<uint16_t>(devdata->jobPage.countedSides + n);
    return 0;
  }
  if (IsSelvorPlatform() && s.manualDuplex && !s.reverseOrder) {
    // Order indices are relative to the first stored page.
    const uint32_t h = n / 2;
    const uint32_t from = (pass & kPassBack) ? h : 0;
    const uint32_t to = (pass & kPassBack) ? n : ((pass & kPassFront) ? h : n);
    for (uint32_t i = from; i < to && result == 0; ++i)
      result |= play(first + ManualDuplexOrder(devdata, i, n, n - 1));
    return result;
  }
  if (s.reverseOrder) {
    for (uint32_t page = last + 1; page-- > first && result == 0;) result |= play(page);
  } else {
    for (uint32_t page = first; page <= last && result == 0; ++page) result |= play(page);
  }
  return result;
}
