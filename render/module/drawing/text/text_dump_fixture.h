/*
 * Lets a test draw glyphs from a logical font and look at the records that come out. SetUp opens a
 * dump behind the composer, Text builds the string and font objects, and Run turns them into the
 * glyph run that the drawing functions take. The composer and the output state are shared by all
 * drawing in one test, so the records follow each other in the dump in call order. Reading closes
 * the dump, so a test draws everything first and reads once at the end.
 */
#pragma once
// For the text tests: a page composer writing its records to a dump file,
// the engine's string and font objects for a logical font, and the dump's
// records read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ddi/text/strobj.h"
#include "module/drawing/text/text_out.h"
#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace text_test_support {

using Bytes = std::vector<uint8_t>;

// One "DE" record as the dump holds it.
struct DataFont {
  float x = 0, y = 0;
  uint32_t code = 0;
  Bytes glyph;

  // An outline record has 1 in its first byte and other fields in the next three, so only that
  // byte is compared; otherwise the whole first word is the kind, which is 2 for bitmap records.
  // The glyph must not be empty.
  uint32_t Kind() const { return glyph[0] == 1 ? 1u : Get<uint32_t>(0); }
  template <typename T>
  T Get(size_t at) const {
    T v;
    std::memcpy(&v, glyph.data() + at, sizeof v);
    return v;
  }
  // Outline points as x, y pairs.
  std::vector<std::pair<float, float>> Points() const {
    // Meaningful for outline records only: the point count is at offset 12 and the pairs start at
    // 16.
    std::vector<std::pair<float, float>> points;
    for (uint16_t i = 0; i < Get<uint16_t>(12); ++i) points.emplace_back(Get<float>(16 + 8 * i), Get<float>(20 + 8 * i));
    return points;
  }
};

inline uint32_t BigEndian(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The "DE" records of a dump that holds nothing else.
inline std::vector<DataFont> ReadDataFonts(const Bytes& dump) {
  std::vector<DataFont> records;
  size_t at = 0;
  // 14 bytes is the fixed part: two letters and three 4-byte operands.
  while (at + 14 <= dump.size()) {
    EXPECT_EQ(dump[at], 'D');
    EXPECT_EQ(dump[at + 1], 'E');
    // The expectations above only report, so the loop has to be left here before a wrong header is
    // read as a length.
    if (dump[at] != 'D' || dump[at + 1] != 'E') break;
    DataFont r;
    r.x = std::bit_cast<float>(BigEndian(&dump[at + 2]));
    r.y = std::bit_cast<float>(BigEndian(&dump[at + 6]));
    r.code = BigEndian(&dump[at + 10]);
    uint32_t length = 0;
    // The glyph's own length, 4 bytes into its record, is in host byte order, whereas the operands
    // before it are big-endian. A 64-byte glyph makes the whole record 78 bytes.
    std::memcpy(&length, &dump[at + 14 + 4], 4);
    r.glyph.assign(dump.begin() + static_cast<ptrdiff_t>(at + 14), dump.begin() + static_cast<ptrdiff_t>(at + 14 + length));
    records.push_back(std::move(r));
    at += 14 + length;
  }
  // Catches bytes left over at the end, such as a cut-off header.
  EXPECT_EQ(at, dump.size());
  return records;
}

inline LOGFONTW Font(const char16_t* face, LONG height, LONG escapement = 0, LONG weight = FW_NORMAL, bool italic = false) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  // Stops one short of the array, so a long name keeps the closing zero from the cleared
  // structure.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

class TextDumpTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "out");
    auto* session = new GraphicsSessionBlock();
    session->output = std::make_unique<RQ_OutputParam>();
    std::memset(session->output.get(), 0, sizeof(RQ_OutputParam));
    session->output->size = sizeof(RQ_OutputParam);
    state_.session = session;
    composer_.output = &state_;
    ASSERT_EQ(OpenDumpFile(&state_, dump_.c_str()), 0);
  }

  std::unique_ptr<velwin::ddi::StringObject> Text(const LOGFONTW& lf, std::u16string_view text, ULONG batch = 64) {
    velwin::ddi::TextRequest r;
    r.logfont = lf;
    r.resolution = SIZE{600, 600};
    r.text = text;
    r.origin = POINTL{1000, 2000};
    r.align = TA_BASELINE;
    r.glyph_mode = FO_GLYPHBITS;
    r.batch = batch;
    auto so = velwin::ddi::CreateTextObjects(r);
    EXPECT_NE(so, nullptr);
    return so;
  }

  // The run borrows the font object and the fixture's composer, so the string object must live
  // until the run is drawn.
  GlyphRun Run(velwin::ddi::StringObject& so) {
    GlyphRun run;
    run.composer = &composer_;
    run.font = so.fontobj();
    run.resolution = 600;
    run.systemGeneration = 2;
    run.accel = so.obj.flAccel;
    run.charInc = so.obj.ulCharInc;
    return run;
  }

  static std::vector<GLYPHPOS> Positions(STROBJ* string) {
    std::vector<GLYPHPOS> all;
    STROBJ_vEnumStart(string);
    // The last batch arrives together with FALSE, so it is added before the loop condition is
    // tested. On DDI_ERROR the loop ends before count and gp are used.
    for (BOOL more = TRUE; more == TRUE;) {
      ULONG count = 0;
      GLYPHPOS* gp = nullptr;
      more = STROBJ_bEnum(string, &count, &gp);
      if (more == static_cast<BOOL>(DDI_ERROR)) break;
      all.insert(all.end(), gp, gp + count);
    }
    return all;
  }

  Bytes DumpBytes() {
    // Closed before it is read back, so nothing can be drawn to the dump after this.
    EXPECT_EQ(CloseDumpFile(&state_), 0);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<DataFont> Records() { return ReadDataFonts(DumpBytes()); }

  OutputState state_;
  PageComposer composer_;
  const std::u16string dump_ = u"C:\\out\\text.dump";
};

}  // namespace text_test_support
