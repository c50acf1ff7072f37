/*
 * Puts the texts and records of a fax cover into the job's output by two routes.
 * DrawCoverTextsInLibrary calls the graphics library's font functions directly, through the
 * session's function table. OutputCoverRecords takes prepared command records, writes them to the
 * recorded stream and plays them into the library, as the output mode asks. Failures come back as
 * -1, and whatever was drawn or written before one stays in the output.
 */
#include "module/job/fax/fax_cover_draw.h"

#include <algorithm>

#include "module/graphics/graphics_session.h"
#include "module/graphics/rq_function_table.h"
#include "module/job/fax/fax_cover_text.h"
#include "module/output/output_state.h"
#include "module/player/command_player.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint8_t kPitchAdvances = 2;
constexpr uint8_t kOneByteCodes = 1;
constexpr uint8_t kDoubleByteCodes = 5;  // a byte of 0x80 or above leads two
constexpr uint16_t kBaselineLeft = 22;
constexpr int16_t kTransparentBackground = 1;
constexpr int16_t kRgb = 4;
constexpr int kNormalWeight = 400;
constexpr std::size_t kFaceNameBytes = 63;

// Direct-and-dump satisfies both this test and Records, so in that mode the same records are
// played and written.
bool CallsLibrary(const OutputState* state) {
  return state->mode == kOutputDirect || state->mode == kOutputDirectAndDump;
}

bool Records(const OutputState* state) {
  return state->mode == kOutputRecord || state->mode == kOutputDump || state->mode == kOutputDirectAndDump;
}

// The records' graphics state for the texts: clip reset, draw mode 2,
// raster operation 13 (copy), black.
int SetTextState(OutputState* state) {
  const std::vector<uint8_t> prologue = {'A', 'R', 'A', 'K', 2, 'A', 'L', 1, 0, 0, 0, 13, 'A', 'M', 2, 4, 0, 0, 0};
  return PlayCommandRecords(state, prologue.data(), static_cast<uint32_t>(prologue.size())) == 0 ? 0 : -1;
}

}  // namespace

int DrawCoverTextsInLibrary(DEVDATA* devdata, const FaxCoverTextItem* items, int count) {
  if (devdata == nullptr || devdata->output.state == nullptr || items == nullptr || count < 0) return -1;
  OutputState* state = devdata->output.state.get();
  GraphicsSessionBlock* session = state->session;
  if (session == nullptr || session->functions == nullptr || session->handle == nullptr) return -1;
  const RQFunctionTable& rq = *session->functions;
  if (rq.SetLogFont == nullptr || rq.DrawCodeFont == nullptr) return -1;
  if (SetTextState(state) != 0) return -1;
  const int ry = CoverResolution(devdata, SettingId::kResolutionY);
  // Style and size of the font last selected, so that neighbouring items sharing both do not
  // select it again.
  uint16_t style = 0xFFFF;
  int16_t size = 0;
  for (int i = 0; i < count; ++i) {
    const FaxCoverTextItem& item = items[i];
    StampFont font;
    if (!LoadStampFont(devdata, item, &font)) return -1;
    // Each page selects its font afresh: the library drops it at a page end.
    if (i == 0 || item.style != style || item.size != size) {
      // The cut also keeps the length within the one byte the call takes for it.
      const std::string face = font.faceName.substr(0, kFaceNameBytes);
      // A negative height is the characters' height, in pixels.
      const int height = -std::max(1, item.size * ry / 720);
      uint8_t charSet = 0;
      if (rq.SetLogFont(session->handle, height, 0, 0, 0, kNormalWeight, 0, 0, 0, 0, 0, 0, 0, 0,
                        static_cast<uint8_t>(face.size()), face.c_str(), 1, 0, &charSet) != 0)
        return -1;
      style = item.style;
      size = item.size;
    }
    if (font.text.empty()) continue;
    // As many glyphs as bytes means one byte for each code: 4 glyphs in 4 bytes. 3 glyphs in 4
    // bytes means one of them takes two bytes, so the text goes out as double-byte codes.
    const uint8_t codeType = font.glyphCount == font.text.size() ? kOneByteCodes : kDoubleByteCodes;
    const uint8_t white[3] = {0xFF, 0xFF, 0xFF};
    if (rq.DrawCodeFont(session->handle, font.x, font.y, kPitchAdvances, font.glyphCount, font.advances.data(),
                        static_cast<uint16_t>(font.text.size()), font.text.data(), codeType, kBaselineLeft,
                        kTransparentBackground, kRgb, white, 0, 0, 0, 0, 0) != 0)
      return -1;
  }
  return 0;
}

int WriteCoverRecords(DEVDATA* devdata, const std::vector<uint8_t>& records) {
  if (devdata == nullptr || devdata->output.state == nullptr) return -1;
  OutputState* state = devdata->output.state.get();
  // Nothing to write is a success, which lets OutputCoverRecords go on to play the records in
  // plain direct mode.
  if (records.empty() || !Records(state)) return 0;
  const auto size = static_cast<uint32_t>(records.size());
  // In mode 4 records belong to the dump file, never to the library's stream.
  SetOutputChannel(state, OutputChannel::kCommands);
  const int written = OutputWriteBytes(state, size, records.data());
  // The raw channel is selected again before the result is judged, so a short write does not leave
  // later output on the command channel.
  SetOutputChannel(state, OutputChannel::kRaw);
  return written == static_cast<int>(size) ? 0 : -1;
}

int OutputCoverRecords(DEVDATA* devdata, const std::vector<uint8_t>& records) {
  if (devdata == nullptr || devdata->output.state == nullptr) return -1;
  OutputState* state = devdata->output.state.get();
  int result = WriteCoverRecords(devdata, records);
  // Records that could not be written are not played, and a mode that neither records nor calls
  // the library ends here with 0.
  if (result == 0 && !records.empty() && CallsLibrary(state))
    result = PlayCommandRecords(state, records.data(), static_cast<uint32_t>(records.size()));
  return result != 0 ? -1 : 0;
}
