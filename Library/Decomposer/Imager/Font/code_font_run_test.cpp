/*
 * Drives text runs and data glyphs through a real font manager onto a recording page, then checks
 * the calls, painted pixels, register records and final position. Text tests first call Start,
 * which builds the manager, and then Draw, which fills a run record and keeps the returned
 * position. Expected numbers are plain pixels, because the set-up makes one page unit one device
 * pixel. Two further tests need no manager: they check how codes split into characters and how far
 * a glyph record is read. Small builders assemble the glyph records byte by byte.
 */
#include "Imager/Font/code_font_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Imager/Font/data_glyph.h"
#include "Imager/Font/font_manager.h"
#include "Imager/Font/testing/font_testing.h"
#include "Imager/Font/testing/recording_page.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using velgfx::font::testing::Heap;
using velgfx::font::testing::RecordingPage;

class TextRunTest : public velwin::testing::SysRootTest {
 protected:
  // Class 5 draws outlines and GDI bitmaps, class 0 GDI text output.
  void Start(int osClass, const char* face, int32_t height, int32_t weight = 400, uint8_t flags = 0,
             int32_t escapement = 0, uint8_t charset = 0) {
    // The settings must be in place before the manager is created, since its outlineMode follows
    // from them: 1 for class 5, 0 for class 0.
    velwin::SetMachineSetting("version.platform", "2");
    velwin::SetMachineSetting("version.major", osClass == 5 ? "5" : "10");
    velwin::SetMachineSetting("version.minor", "0");
    m_ = IMG_FontManager_Create(heap_.memory(), &page_, 600, 600, &RecordingPage::Ops());
    ASSERT_NE(m_, nullptr);
    const int32_t info[2] = {page_.width, page_.height};
    ASSERT_EQ(IMG_FontManager_StartPage(m_, info), 0);
    IMG_LogFontRecord r{};
    r.values[0] = height;
    // Both angles are in tenths of a degree, so 900 is a quarter turn.
    r.values[2] = r.values[3] = escapement;
    r.values[4] = weight;
    r.flags[3] = charset;
    r.fontFlags = flags;
    // The size includes the closing zero of the name.
    r.faceNameSize = uint8_t(std::strlen(face) + 1);
    std::memcpy(r.faceName, face, r.faceNameSize);
    ASSERT_EQ(IMG_FontManager_SetLogFont(m_, &r, &identity_), 0);
  }
  // Some tests call this themselves to change fonts. It leaves m_ as it is, so such a test must
  // call Start again, or the manager would be destroyed a second time at the end.
  void TearDown() override {
    if (m_) IMG_FontManager_Destroy(m_);
  }
  // The default alignment 22 (0x16) means baseline and left without moving the position, so x and
  // y are the left end of the baseline. Background 1 draws no box; 2 does.
  int32_t Draw(const std::string& codes, std::vector<float> pitch, double x, double y, int32_t codeType = 1,
               int32_t pitchMode = 2, uint16_t alignment = 22, uint16_t options = 0, float rect[4] = nullptr,
               uint8_t background = 1) {
    IMG_CodeFontRecord run{};
    run.codeType = uint8_t(codeType);
    run.alignment = alignment;
    run.backgroundTransparency = background;
    // Just the red byte is set, so the background paint shows up as 200 << 24.
    run.background[0] = 200;
    run.pitchMode = int16_t(pitchMode);
    run.pitchLength = uint16_t(pitch.size());
    run.pitchData = pitch.data();
    run.codeSize = uint16_t(codes.size());
    run.code = codes.data();
    IMG_CodeFontValues values{options, {0, 0, 0, 0}};
    if (rect) std::memcpy(values.rectangle, rect, sizeof values.rectangle);
    // Set afresh on each call; afterwards it holds the position the run left behind.
    position_[0] = x, position_[1] = y;
    return IMG_FontManager_DrawCodeFont(m_, position_, &run, &values);
  }
  std::vector<IMG_FontRegisterRecord> Register() {
    IMG_FontRegisterRecord* first = nullptr;
    int32_t count = 0;
    std::vector<IMG_FontRegisterRecord> out;
    // A failed call gives an empty vector, so tests check the size before they index it.
    if (IMG_FontRegister_Get(m_, &first, &count) == 0)
      for (auto* r = first; r; r = r->next) out.push_back(*r);
    return out;
  }
  Heap heap_{24u << 20};
  RecordingPage page_{1200, 800};
  IMG_FontManager* m_ = nullptr;
  double position_[2] = {0, 0};
  const IMG_Matrix identity_{1, 0, 0, 1, 0, 0};
};

// The bytes 82 A0 41 are three characters in type 1 and two in type 3. Byte 80 pairs with 41 in
// type 5 but stands alone in type 7. A lead byte at the end gives -1, and a zero byte ends type 3
// after the A.
TEST(CodeTypes, CharactersOfTheCodes) {
  struct {
    int32_t type;
    // A std::string with an explicit length keeps the zero bytes inside some of the cases.
    std::string codes;
    int32_t count;
  } cases[] = {{1, "\x82\xA0\x41", 3}, {3, "\x82\xA0\x41", 2},   {3, "\x41\x82", -1}, {2, std::string("\x30\x42\x00\x41", 4), 2},
               {2, "\x30", -1},        {5, "\x80\x41\x42", 2},   {7, "\x80\x41\x42", 3}, {7, "\x81\x41", 1},
               {3, std::string("A\0B", 3), 1}, {9, "A", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(IMG_CodeType_Count(c.type, reinterpret_cast<const uint8_t*>(c.codes.data()), int32_t(c.codes.size())),
              c.count)
        << c.type << " " << c.codes;
}

TEST_F(TextRunTest, AdvancesAndTheRegister) {
  Start(5, "DejaVu Sans", -40);
  ASSERT_EQ(IMG_FontRegister_Start(m_), 0);
  // The sums 10.4, 20.8 and 31.2 are cut to 10, 20 and 31, so the cells start at 100, 110 and 120.
  ASSERT_EQ(Draw("AAA", {10.4f, 10.4f, 10.4f}, 100, 200), 0);
  auto records = Register();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].corners[0], 100);
  EXPECT_EQ(records[1].corners[0], 110);
  EXPECT_EQ(records[2].corners[0], 120);
  // Index 2 is the x of the cell's second corner, its right edge: 100 + 31.
  EXPECT_EQ(records[2].corners[2], 131) << "advances 10, 10, 11";
  EXPECT_EQ(records[0].kind, 1);
  // Ended and started again so that the next count covers the second run alone.
  IMG_FontRegister_End(m_);
  IMG_FontRegister_Start(m_);
  // Pitch mode 1: the values are end positions, so the widths are their differences.
  ASSERT_EQ(Draw("AAA", {10, 21, 30}, 100, 200, 1, 1), 0);
  records = Register();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].corners[0] - records[0].corners[0], 10);
  EXPECT_EQ(records[2].corners[0] - records[1].corners[0], 11);
  EXPECT_EQ(records[2].corners[2] - records[2].corners[0], 9) << "advances 10, 11, 9";
}

TEST_F(TextRunTest, ShiftJisRunsAndBadRuns) {
  Start(5, "IPAGothic", -48, 400, 0, 0, SHIFTJIS_CHARSET);
  IMG_FontRegister_Start(m_);
  // Three bytes but two characters, hence two pitch values.
  ASSERT_EQ(Draw("\x82\xA0\x41", {50, 30}, 100, 300, 3), 0);
  auto records = Register();
  ASSERT_EQ(records.size(), 2u);
  // Lead byte times 256 plus second byte.
  EXPECT_EQ(records[0].code, 0x82A0);
  EXPECT_EQ(records[1].code, 0x41);
  EXPECT_GT(page_.Painted(), 200) << "both characters drawn";
  // Taken after the good run; the four refused runs below must not add a single page call.
  const int32_t calls = int32_t(page_.calls.size());
  // Refused before anything is drawn.
  EXPECT_EQ(Draw("\x41\x82", {50, 50}, 100, 300, 3), 1) << "a lead byte at the end";
  EXPECT_EQ(Draw("ABC", {10, 10}, 100, 300, 1), 1) << "more characters than pitch values";
  EXPECT_EQ(Draw("AB", {10, 10}, 100, 300, 9), 1) << "unknown code type";
  EXPECT_EQ(Draw("AB", {10, 10}, 100, 300, 1, 3), 1) << "pitch mode 3";
  EXPECT_EQ(int32_t(page_.calls.size()), calls);
}

TEST_F(TextRunTest, AlignmentAndTheCurrentPosition) {
  Start(5, "DejaVu Sans", -40);
  IMG_FontRegister_Start(m_);
  ASSERT_EQ(Draw("AB", {30, 30}, 300, 300, 1, 2, 22), 0);
  EXPECT_EQ(position_[0], 300);
  const int32_t left = Register()[0].corners[0];
  IMG_FontRegister_End(m_);
  IMG_FontRegister_Start(m_);
  // 0x2A is baseline, centred and the update bit, which has no effect on centred text.
  ASSERT_EQ(Draw("AB", {30, 30}, 300, 300, 1, 2, 0x2A), 0);
  const auto centred = Register();
  SIZE b{};
  GetTextExtentPoint32A(m_->memoryDc, "B", 1, &b);
  // The first advance plus the B's own width; its advance of 30 doesn't count.
  const double width = 30 + b.cx;
  EXPECT_EQ(centred[0].corners[0], int32_t(300 - width / 2)) << "half the width to the left";
  EXPECT_EQ(position_[0], 300) << "centred text leaves the position";
  EXPECT_EQ(left, 300);
  // Left-aligned with the update bit, turned a quarter: the position moves
  // down the page by the width.
  TearDown();
  Start(5, "DejaVu Sans", -40, 400, 0, 900);
  // 0x22 has no horizontal bits, which counts as left-aligned.
  ASSERT_EQ(Draw("AB", {30, 30}, 300, 300, 1, 2, 0x22), 0);
  // The cosine of 90 degrees isn't exactly 0 in floating point, so the comparison needs a
  // tolerance.
  EXPECT_NEAR(position_[0], 300, 1e-9);
  EXPECT_NEAR(position_[1], 300 + width, 1e-9);
}

TEST_F(TextRunTest, UnderlineStrikeOutAndBackground) {
  // A twentieth of the height is 1 for 20 and 3 for 60, one on each side of the switch from thin
  // line to band.
  for (int32_t height : {20, 60}) {
    // Does nothing the first time, as m_ is still null.
    TearDown();
    page_ = RecordingPage(1200, 800);
    Start(5, "DejaVu Sans", height);
    // Set on the manager after Start, because the record Start fills has no underline.
    m_->logFont.flags[1] = 1;  // underline
    TEXTMETRICA tm{};
    GetTextMetricsA(m_->memoryDc, &tm);
    ASSERT_EQ(tm.tmHeight, height);
    ASSERT_EQ(Draw("Ab", {40, 40}, 100, 300, 1, 2, 22, 0, nullptr, 2), 0);
    if (height == 20) {
      EXPECT_EQ(page_.Count("DrawRectangle"), 1) << "a one-pixel underline";
      ASSERT_EQ(page_.boxes.size(), 1u) << "the background only";
    } else {
      ASSERT_EQ(page_.boxes.size(), 2u);
      // Top and bottom rows are both inclusive, so the height needs the added 1.
      EXPECT_EQ(page_.boxes[1].bottom - page_.boxes[1].top + 1, 3) << "a three-pixel band";
    }
    // The background box in its own colour first, the text paint back after.
    EXPECT_EQ(page_.calls[0], "EndObject");
    EXPECT_EQ(page_.paints.front(), 200u << 24);
    EXPECT_EQ(page_.boxes[0].top, 300 - tm.tmAscent);
    // The last row is inclusive, one above the baseline plus the descent.
    EXPECT_EQ(page_.boxes[0].bottom, 300 + tm.tmDescent - 1);
  }
  m_->logFont.flags[1] = 0;
  m_->logFont.flags[2] = 1;  // strike-out
  // Still the manager of height 60: the strike-out is a 3-pixel band, and with no background asked
  // for it is the one box.
  page_.calls.clear();
  ASSERT_EQ(Draw("Ab", {40, 40}, 100, 300), 0);
  EXPECT_EQ(page_.Count("DrawBox"), 1);
}

TEST_F(TextRunTest, TheRunsOwnClipAlwaysApplies) {
  Start(5, "DejaVu Sans", -40);
  float rect[4] = {90, 250, 400, 320};
  page_.clipKind = 1;  // inside a rectangular page clip
  ASSERT_EQ(Draw("Ab", {40, 40}, 100, 300, 1, 2, 22, 1, rect), 0);
  // The clip is saved before it is built, the object is ended before the save, and the paint is
  // set again last.
  const std::vector<std::string> bracket = {"IntersectClip", "EndObject", "SaveClip", "StartClip", "DrawBox", "EndClip",
                                            "SetPaint"};
  ASSERT_GE(page_.calls.size(), bracket.size());
  EXPECT_EQ(std::vector<std::string>(page_.calls.begin(), page_.calls.begin() + 7), bracket);
  EXPECT_EQ(page_.calls.back(), "RestoreClip");
  EXPECT_GT(page_.Painted(), 0);
  // Outside the page's clip: nothing is drawn, the position still moves.
  page_ = RecordingPage(1200, 800);
  page_.clipKind = 0;
  // Alignment 0x20 has the update bit, so the position must move although the clip is empty.
  ASSERT_EQ(Draw("Ab", {40, 40}, 100, 300, 1, 2, 0x20, 1, rect), 0);
  EXPECT_EQ(page_.Painted(), 0);
  EXPECT_EQ(page_.Count("SaveClip"), 0);
  // The start, the first advance and the b's own width.
  EXPECT_EQ(position_[0], 100 + 40 + [&] {
    SIZE s{};
    GetTextExtentPoint32A(m_->memoryDc, "b", 1, &s);
    return s.cx;
  }());
}

// The same letters through each glyph source: ink of about the same extent.
TEST_F(TextRunTest, EveryGlyphSourceDrawsTheText) {
  // The first route is the reference for the others. Both routes with weight 700 and flag 1 take
  // the outline path; the last one is GDI text output.
  struct Route {
    int osClass;
    const char* face;
    int32_t weight;
    uint8_t flags;
    const char* name;
  } routes[] = {{5, "DejaVu Sans", 400, 0, "GDI bitmaps"},
                {5, "IPAGothic", 700, 1, "outlines, emboldened"},
                {5, "DejaVu Sans", 700, 1, "bold face"},
                {0, "DejaVu Sans", 400, 0, "GDI text output"}};
  std::vector<std::vector<int32_t>> bounds;
  for (const Route& r : routes) {
    TearDown();
    page_ = RecordingPage(1200, 800);
    Start(r.osClass, r.face, -80, r.weight, r.flags);
    EXPECT_EQ(m_->outlineMode, r.osClass == 5 ? 1 : 0) << r.name;
    ASSERT_EQ(Draw("HH", {100, 100}, 100, 300), 0) << r.name;
    bounds.push_back(page_.Bounds());
    EXPECT_GT(page_.Painted(), 1000) << r.name;
    // One page call for each of the two letters, in whichever of the two forms the source
    // delivers.
    EXPECT_EQ(page_.Count("DrawBitmapSet") + page_.Count("DrawBitmap"), 2) << r.name;
  }
  // Left, top and bottom edges are compared within 6 pixels; the right edge is left out.
  for (size_t i = 1; i < bounds.size(); ++i) {
    EXPECT_NEAR(bounds[i][0], bounds[0][0], 6) << routes[i].name;
    EXPECT_NEAR(bounds[i][1], bounds[0][1], 6) << routes[i].name;
    EXPECT_NEAR(bounds[i][3], bounds[0][3], 6) << routes[i].name;
  }
  // A glyph drawn again comes from the cache.
  const int32_t stored = IMG_GlyphCache_Count(m_->glyphCache);
  // The manager at hand is the one from the last route, so its cache holds nothing from the
  // others.
  EXPECT_EQ(stored, 0) << "GDI text output is never cached";
}

TEST_F(TextRunTest, CachedGlyphsAreBuiltOnce) {
  Start(5, "DejaVu Sans", -60);
  ASSERT_EQ(Draw("HAH", {60, 60, 60}, 100, 300), 0);
  // Three letters but two different ones, so two entries.
  EXPECT_EQ(IMG_GlyphCache_Count(m_->glyphCache), 2);
  const int64_t first = page_.Painted();
  ASSERT_EQ(Draw("HAH", {60, 60, 60}, 100, 500), 0);
  EXPECT_EQ(IMG_GlyphCache_Count(m_->glyphCache), 2);
  // The page goes on counting, so an identical second run doubles the total.
  EXPECT_EQ(page_.Painted(), 2 * first);
  // Spaces are never drawn nor cached.
  ASSERT_EQ(Draw("   ", {60, 60, 60}, 100, 700), 0);
  EXPECT_EQ(IMG_GlyphCache_Count(m_->glyphCache), 2);
}

// Data glyph records.
std::vector<uint8_t> Header(uint8_t format, uint8_t embolden = 0, uint8_t reserved = 0, uint8_t flags = 0,
                            uint32_t presence = 1) {
  // Four single bytes, then presence as four bytes: eight in all before the format's own fields.
  std::vector<uint8_t> b{format, embolden, reserved, flags};
  b.insert(b.end(), reinterpret_cast<uint8_t*>(&presence), reinterpret_cast<uint8_t*>(&presence) + 4);
  return b;
}
template <typename T>
void Put(std::vector<uint8_t>& b, T v) {
  // Raw bytes with no padding. The type of v sets how many are written, so callers name it where a
  // literal would become an int.
  b.insert(b.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + sizeof v);
}
std::vector<uint8_t> Square(float size, uint16_t points = 4) {
  std::vector<uint8_t> b = Header(1);
  Put(b, 12.0f);
  Put(b, points);
  // Six codes of four bits each, high half first, packed in the three bytes at the end.
  Put<uint16_t>(b, 6);
  const float xy[8] = {0, 0, size, 0, size, size, 0, size};
  // With fewer than four points the codes stay the same, which makes a record that asks for more
  // points than it has.
  for (int i = 0; i < 2 * points && i < 8; ++i) Put(b, xy[i]);
  b.insert(b.end(), {0x12, 0x22, 0x56});  // move, line, line, line, close, end
  return b;
}
std::vector<uint8_t> Bitmap(uint16_t rows, uint16_t width, uint8_t bytesPerRow, uint8_t fill = 0xFF) {
  std::vector<uint8_t> b = Header(2);
  Put(b, 0.0f);
  Put(b, -float(rows));
  Put(b, rows);
  Put(b, width);
  b.push_back(bytesPerRow);
  // Each row takes bytesPerRow bytes. The default fill sets every bit, so 4 rows of 16 paint 64
  // pixels.
  b.insert(b.end(), size_t(rows) * bytesPerRow, fill);
  return b;
}

TEST_F(TextRunTest, DataGlyphs) {
  Start(5, "DejaVu Sans", -40);
  const double at[2] = {100, 200};
  auto draw = [&](const std::vector<uint8_t>& data, uint32_t id, const IMG_Matrix& matrix = {1, 0, 0, 1, 0, 0}) {
    const IMG_DataGlyphRef glyph{id, data.data()};
    return IMG_FontManager_DrawDataFont(m_, at, &glyph, &matrix);
  };
  // Presence 0 marks a blank glyph: a success that paints nothing.
  EXPECT_EQ(draw(Header(1, 0, 0, 0, 0), 0), 0) << "empty";
  EXPECT_EQ(page_.Painted(), 0);
  EXPECT_EQ(draw(Header(1, 0, 1), 0), 1) << "reserved byte";
  EXPECT_EQ(draw(Header(1, 0, 0, 16), 0), 1) << "flags";
  EXPECT_EQ(draw(Header(3), 0), 1) << "format";
  EXPECT_EQ(draw(Square(10, 3), 0), 1) << "codes use more points than given";
  // 17 pixels need three bytes, and the rows have two.
  EXPECT_EQ(draw(Bitmap(4, 17, 2), 0), 1) << "wider than its rows";

  ASSERT_EQ(draw(Square(10), 0), 0);
  EXPECT_EQ(page_.Painted(), 100);
  EXPECT_EQ(IMG_GlyphCache_Count(m_->glyphCache), 0) << "id 0 is never cached";
  // The same id and matrix twice: the second call finds the first image.
  ASSERT_EQ(draw(Square(10), 77), 0);
  ASSERT_EQ(draw(Square(10), 77), 0);
  EXPECT_EQ(IMG_GlyphCache_Count(m_->glyphCache), 1) << "built once";

  // Bitmaps: turned a quarter and doubled; a turn of 30 degrees fails.
  page_ = RecordingPage(1200, 800);
  ASSERT_EQ(draw(Bitmap(4, 16, 2), 0), 0);
  EXPECT_EQ(page_.Painted(), 64);
  page_ = RecordingPage(1200, 800);
  // From (100, 200): x is 200 * -2 + 800 = 400 and y is 100 * 2 = 200.
  const IMG_Matrix quarter{0, 2, -2, 0, 800, 0};  // the position lands at (400, 200)
  ASSERT_EQ(draw(Bitmap(4, 16, 2), 0, quarter), 0);
  // Target pixel c takes source pixel round(c / 2): the last doubled
  // column and row fall outside the source.
  EXPECT_EQ(page_.Painted(), 7 * 31);
  const auto b = page_.Bounds();
  EXPECT_EQ(b[2] - b[0] + 1, 7) << "4 rows become 8 columns";
  EXPECT_EQ(b[3] - b[1] + 1, 31) << "16 columns become 32 rows";
  const float c = float(std::cos(M_PI / 6)), s = float(std::sin(M_PI / 6));
  const IMG_Matrix turned{c, s, -s, c, 0, 0};
  // The matrix is a plain turn by 30 degrees, for which the bitmap form has no result.
  EXPECT_EQ(draw(Bitmap(4, 16, 2), 0, turned), 1);
}

TEST(DataGlyphRead, BoundsOfTheRecord) {
  const std::vector<uint8_t> square = Square(10);
  IMG_DataGlyph g{};
  EXPECT_EQ(IMG_DataGlyph_Read(square.data(), square.size(), &g), 0);
  // One byte short cuts into the packed codes, and the read must notice it from the size alone.
  EXPECT_EQ(IMG_DataGlyph_Read(square.data(), square.size() - 1, &g), 1);
  const std::vector<uint8_t> bits = Bitmap(3, 8, 1);
  EXPECT_EQ(IMG_DataGlyph_Read(bits.data(), bits.size(), &g), 0);
  EXPECT_EQ(IMG_DataGlyph_Read(bits.data(), bits.size() - 1, &g), 1);
  // One byte less than the eight-byte header.
  EXPECT_EQ(IMG_DataGlyph_Read(bits.data(), 7, &g), 1);
}

}  // namespace
