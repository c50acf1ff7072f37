// Text runs as RQ_DrawCodeFont brings them: any code bytes and code type,
// pitch values, alignment, options and rectangle, drawn through GDI text
// output and through outlines and glyph bitmaps onto a recording page.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Imager/Font/font_manager.h"
#include "Imager/Font/testing/recording_page.h"

namespace {

// Set up once and kept for all inputs: two font managers drawing on one recording page, the first
// with noOutlines set and the second using emboldened outlines. Member order matters, since memory
// is created from the buffers of list and render.
struct Fonts {
  std::vector<uint8_t> list = std::vector<uint8_t>(32u << 20), render = std::vector<uint8_t>(1u << 18);
  IMG_MemoryContext* memory =
      IMG_Memory_Create(list.data(), render.data(), uint32_t(list.size()), uint32_t(render.size()), 2, "/tmp/");
  velgfx::font::testing::RecordingPage page{400, 300};
  IMG_FontManager* managers[2] = {};
  Fonts() {
    for (int outlines = 0; outlines < 2; ++outlines) {
      IMG_FontManager* m = IMG_FontManager_Create(memory, &page, 300, 300, &velgfx::font::testing::RecordingPage::Ops());
      // The slot stays null, and inputs that pick this manager return early.
      if (!m) continue;
      m->noOutlines = outlines ? 0 : 1;
      const int32_t info[2] = {400, 300};
      IMG_FontManager_StartPage(m, info);
      IMG_LogFontRecord r{};
      r.values[0] = -24;
      r.values[4] = outlines ? 700 : 400;
      r.fontFlags = outlines ? 1 : 0;  // emboldened outlines on the second
      r.flags[1] = r.flags[2] = 1;     // underline, strike-out
      // Eleven letters and the terminating zero.
      r.faceNameSize = 12;
      std::memcpy(r.faceName, "DejaVu Sans", 12);
      const IMG_Matrix identity{1, 0, 0, 1, 0, 0};
      IMG_FontManager_SetLogFont(m, &r, &identity);
      IMG_FontRegister_Start(m);
      managers[outlines] = m;
    }
  }
};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  // Past the end it gives 0 and at stays put, so a short input still fills the parameters and data
  // + in.at never passes the end.
  uint8_t byte() { return at < size ? data[at++] : 0; }
};

}  // namespace

// Parameters are read in a fixed order and the remaining bytes are the codes; adding a read shifts
// the meaning of every later byte in saved inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fonts fonts;
  Reader in{data, size};
  IMG_FontManager* m = fonts.managers[in.byte() & 1];
  if (!m) return 0;
  IMG_CodeFontRecord run{};
  run.codeType = in.byte() % 10;
  run.pitchMode = int16_t(in.byte() % 4);
  run.alignment = uint16_t(in.byte() & 0x3F);
  run.backgroundTransparency = uint8_t(1 + (in.byte() & 1));
  IMG_CodeFontValues values{};
  values.options = in.byte() & 3;
  // Gives coordinates from -362 to 658, so on the 400 by 300 page edges can fall outside or be
  // reversed.
  for (float& v : values.rectangle) v = float(int8_t(in.byte())) * 4 + 150;
  fonts.page.clipKind = in.byte() % 3 == 0 ? 0 : 1;
  std::vector<float> pitch(in.byte() % 16 + 1);
  for (float& p : pitch) p = float(in.byte()) / 4;
  const std::vector<uint8_t> codes(data + in.at, data + size);
  if (codes.empty()) return 0;
  // The pitch count, 1 to 16, is chosen independently of the code count, so the two may differ.
  run.pitchLength = uint16_t(pitch.size());
  run.pitchData = pitch.data();
  run.codeSize = uint16_t(std::min<size_t>(codes.size(), 64));
  run.code = codes.data();
  double position[2] = {100, 150};
  IMG_FontManager_DrawCodeFont(m, position, &run, &values);
  // Recorded calls pile up across inputs. Assigning in place empties them while keeping the
  // address both managers were given.
  if (fonts.page.calls.size() > 100000) fonts.page = velgfx::font::testing::RecordingPage(400, 300);
  // Closes the register left open by the constructor or the previous input, then opens one for the
  // next.
  IMG_FontRegister_End(m);
  IMG_FontRegister_Start(m);
  return 0;
}
