// The watermark and the header and footer drawn on a page with GDI calls:
// the placements by table, and the drawing on a picture with the render
// module's escapes recorded and answered by the test.
#include "pcl_watermark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "header_footer_block.h"
#include "minigdi_test_files.h"
#include "wm_table_model.h"
#include "velwin/debug.h"
#include "velwin/paint.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"
#include "velwin/testing/recording_printer.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing_files::Picture;

struct Escape {
  int code;
  std::vector<int32_t> in;
};

// Records every escape; answers by code (0 for codes not listed), writing
// the listed bytes into the output.
struct Module {
  std::vector<Escape> sent;
  std::map<int, int> results;
  std::map<int, std::vector<BYTE>> outputs;
  PageEscape Sender() {
    return [this](HDC, int code, int inSize, const void* in, int outSize, void* out) {
      Escape e{code, std::vector<int32_t>(size_t(inSize) / 4)};
      if (inSize >= 4) std::memcpy(e.in.data(), in, e.in.size() * 4);
      sent.push_back(e);
      auto o = outputs.find(code);
      if (o != outputs.end() && out) std::memcpy(out, o->second.data(), std::min<size_t>(o->second.size(), outSize));
      auto r = results.find(code);
      return r == results.end() ? 0 : r->second;
    };
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const Escape& e : sent) codes.push_back(e.code);
    return codes;
  }
};

PageInfoAnswer Page(float width, float height) {
  PageInfoAnswer info{};
  info.anchored[2] = info.repeated[2] = width;
  info.anchored[3] = info.repeated[3] = height;
  return info;
}

// The smallest rectangle holding the picture's non-white pixels; empty
// when there are none.
RECT Inked(const Picture& p) {
  RECT r{p.w, p.h, 0, 0};
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* px = p.bits + size_t(y) * p.Stride() + size_t(x) * 3;
      if (px[0] > 200 && px[1] > 200 && px[2] > 200) continue;
      r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
      r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
    }
  return r;
}

LOGFONTW Font(int height, bool italic = false) {
  LOGFONTW f{};
  f.lfHeight = -height;
  f.lfWeight = FW_BOLD;
  f.lfItalic = italic ? 1 : 0;
  const char16_t face[] = u"DejaVu Sans";
  std::memcpy(f.lfFaceName, face, sizeof face);
  return f;
}

SIZE Measured(HDC dc, const LOGFONTW& font, const char16_t* text) {
  HFONT h = CreateFontIndirectW(&font);
  HGDIOBJ old = SelectObject(dc, h);
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_NOCLIP);
  SelectObject(dc, old);
  DeleteObject(h);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST(PclWatermark, PlacementsByTable) {
  const PclWatermarkContext wm{nullptr, nullptr, 1};
  PlacementLayout l;
  // Repeated over a 4800 x 6600 area: 5 columns, 14 rows.
  EXPECT_EQ(LayoutPlacements(wm, 4800, 6600, 1000, 500, 0, kPclBorderNone, 0, &l), 70u);
  EXPECT_EQ(l.columns, 5);
  EXPECT_EQ(l.rows, 14);
  float x, y;
  ASSERT_TRUE(GetPlacementPoint(l, 0, 0, 69, &x, &y));
  EXPECT_FLOAT_EQ(x, 4000);
  EXPECT_FLOAT_EQ(y, 6500);
  EXPECT_FALSE(GetPlacementPoint(l, 0, 0, 70, &x, &y));
  // An exact fit adds no column.
  EXPECT_EQ(LayoutPlacements(wm, 4000, 500, 1000, 500, 0, kPclBorderNone, 0, &l), 4u);
  // A box without size, or tiles past the counts, is not repeated.
  EXPECT_EQ(LayoutPlacements(wm, 4000, 500, 0, 500, 0, kPclBorderNone, 0, &l), 0u);
  EXPECT_EQ(LayoutPlacements(wm, 1e9f, 1e9f, 1, 1, 0, kPclBorderNone, 0, &l), 0u);

  // Angle 135 with a square border: the reduced angle 45, the origin at
  // (bw cos 45, by).
  EXPECT_EQ(LayoutPlacements(wm, 4800, 6600, 1000, 500, 135, kPclBorderSquare, 0x0101, &l), 1u);
  const float c = std::cos(3.1415925f / 4);
  EXPECT_NEAR(l.originX, 1000 * c, 0.01);
  EXPECT_NEAR(l.originY, 1500 * c, 0.01);

  // Anchors: the column and row move the box within the page.
  const struct {
    uint16_t code;
    float x, y;
  } kAnchors[] = {{0x0101, 0, 0}, {0x0202, 1900, 3050}, {0x0303, 3800, 6100}, {0x0301, 3800, 0}};
  for (const auto& a : kAnchors) {
    SCOPED_TRACE(a.code);
    EXPECT_EQ(LayoutPlacements(wm, 4800, 6600, 1000, 500, 0, kPclBorderNone, a.code, &l), 1u);
    EXPECT_FLOAT_EQ(l.originX, a.x);
    EXPECT_FLOAT_EQ(l.originY, a.y);
  }
}

TEST(PclWatermark, SettingsOfThePage) {
  testing::WmTableModel m;
  const struct {
    const char* position;
    uint16_t code;
  } kPositions[] = {{"LeftTop", 0x0101}, {"Center", 0x0202}, {"RightBottom", 0x0303}, {"Middle", 0}};
  for (const auto& p : kPositions) {
    m.options["wmPosition"] = p.position;
    EXPECT_EQ(GetPositionCode(&m), p.code) << p.position;
  }
  EXPECT_EQ(GetBorderShape(&m), kPclBorderNone) << "unreadable";
  const std::pair<const char*, int> kBorders[] = {
      {"Off", kPclBorderNone}, {"Circle", kPclBorderCircle}, {"Square", kPclBorderSquare}, {"Oval", kPclBorderSquare}};
  for (const auto& [keyword, shape] : kBorders) {
    m.options["wmBorder"] = keyword;
    EXPECT_EQ(GetBorderShape(&m), shape) << keyword;
  }
  // 36 points at 600 dpi, turned by the angle.
  LOGFONTW f = Font(0);
  f.lfHeight = 36;
  m.options["wmAngle"] = "30";
  const LOGFONTW device = GetDeviceFont(&m, f, 600);
  EXPECT_EQ(device.lfHeight, -300);
  EXPECT_EQ(device.lfEscapement, 300);

  // The user offset in device pixels of the printable page.
  PclWatermarkContext wm{&m, nullptr, 0};
  float dx = 0, dy = 0;
  EXPECT_FALSE(GetUserOffset(wm, 4800, 6600, &dx, &dy)) << "no paper";
  m.options["PaperSize"] = "A4";
  m.options["Orientation"] = "Portrait";
  m.attributes[{"PaperSize/A4", "ImageableArea"}] = {"29700", "0", "21000", "0"};
  m.options["wmHorizontal"] = "100";
  m.options["wmVertical"] = "-50";
  ASSERT_TRUE(GetUserOffset(wm, 4800, 6600, &dx, &dy));
  EXPECT_FLOAT_EQ(dx, 100 * 4800 / 210.0f);
  EXPECT_FLOAT_EQ(dy, -50 * 6600 / 297.0f);
  m.attributes[{"PaperSize/A4", "ImageableArea"}] = {"0", "0", "0", "0"};
  EXPECT_FALSE(GetUserOffset(wm, 4800, 6600, &dx, &dy)) << "an area without extent";
}

TEST(PclWatermark, AnchoredTextDrawnInPlaceWithoutEscapes) {
  Picture page(800, 600);
  Module module;
  const PclWatermarkContext wm{nullptr, nullptr, 1, module.Sender()};
  const LOGFONTW font = Font(60);
  ASSERT_TRUE(DrawTextOnPage(wm, page.dc, Page(800, 600), 0x0202, font, u"MARK", RGB(0, 0, 0), kPclBorderNone, true));
  EXPECT_TRUE(module.sent.empty());
  const SIZE box = Measured(page.dc, font, u"MARK");
  const RECT ink = Inked(page);
  ASSERT_LT(ink.left, ink.right);
  // The glyphs lie within the measured box, centred on the page.
  EXPECT_GE(ink.left, (800 - box.cx) / 2 - 2);
  EXPECT_LE(ink.right, (800 + box.cx) / 2 + 2);
  EXPECT_GE(ink.top, (600 - box.cy) / 2 - 1);
  EXPECT_LE(ink.bottom, (600 + box.cy) / 2 + 1);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 400, 6);

  // With a square border the pen frames the text: the ink grows past it.
  Picture framed(800, 600);
  ASSERT_TRUE(
      DrawTextOnPage(wm, framed.dc, Page(800, 600), 0x0202, font, u"MARK", RGB(0, 0, 0), kPclBorderSquare, true));
  const RECT frame = Inked(framed);
  EXPECT_NEAR(frame.right - frame.left, box.cx * 1.2 + 4, 4);
  EXPECT_NEAR((frame.left + frame.right) / 2.0, 400, 4);

  // A circle holds the text's diagonal and twice the pen.
  Picture ring(800, 600);
  ASSERT_TRUE(
      DrawTextOnPage(wm, ring.dc, Page(800, 600), 0x0202, font, u"MARK", RGB(0, 0, 0), kPclBorderCircle, true));
  const RECT circle = Inked(ring);
  const int pw = int(60 * 0.07f + 0.5f);
  const double diameter = std::sqrt(double(box.cx) * box.cx + double(box.cy) * box.cy) + 2 * pw;
  EXPECT_NEAR(circle.right - circle.left, diameter, 3);
  EXPECT_NEAR(circle.bottom - circle.top, diameter, 3);
  EXPECT_NEAR((circle.top + circle.bottom) / 2.0, 300, 4);
}

TEST(PclWatermark, RepeatedTextMovesThePaperBeforeEachTile) {
  Picture page(400, 300);
  Module module;
  module.results[kEscSetPaperOffset] = 1;
  const PclWatermarkContext wm{nullptr, nullptr, 1, module.Sender()};
  const LOGFONTW font = Font(30);
  ASSERT_TRUE(DrawTextOnPage(wm, page.dc, Page(400, 300), 0, font, u"AB", RGB(0, 0, 0), kPclBorderNone, false));
  const SIZE box = Measured(page.dc, font, u"AB");
  const size_t columns = size_t((400 + box.cx - 1) / box.cx), rows = size_t((300 + box.cy - 1) / box.cy);
  ASSERT_EQ(module.sent.size(), columns * rows);
  for (size_t i = 0; i < module.sent.size(); ++i) {
    EXPECT_EQ(module.sent[i].code, kEscSetPaperOffset);
    EXPECT_EQ(module.sent[i].in, (std::vector<int32_t>{int32_t(i % columns) * box.cx, int32_t(i / columns) * box.cy}))
        << i;
  }
  // GDI always draws at the first tile; the module moves it.
  const RECT ink = Inked(page);
  EXPECT_LE(ink.right, box.cx + 1);
  EXPECT_LE(ink.bottom, box.cy + 1);
}

TEST(PclWatermark, RepeatedBitmapTiles) {
  velwin::testing::TempRoot root;
  const auto file = root.path() / "mark.bmp";
  testing_files::BmpLayout layout;
  layout.width = 10;
  layout.height = 10;
  layout.ppm = 3780;
  testing_files::WriteBmp(file, layout);  // black
  const std::u16string path = velwin::WindowsPath(file);

  // 10 pixels at 3780 a metre, 100 %, at 254 dpi: 26 device pixels.
  Picture page(100, 60);
  Module module;
  module.results[kEscSetPaperOffset] = 1;
  const PclWatermarkContext wm{nullptr, nullptr, 1, module.Sender()};
  ASSERT_TRUE(DrawBitmapOnPage(wm, page.dc, Page(100, 60), 254, 0, path, false, 100, false, false, 100));
  std::vector<std::vector<int32_t>> offsets;
  for (const Escape& e : module.sent) offsets.push_back(e.in);
  std::vector<std::vector<int32_t>> expected;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) expected.push_back({26 * i, 26 * j});
  EXPECT_EQ(offsets, expected);
  const RECT ink = Inked(page);
  EXPECT_EQ(ink.right, 26);
  EXPECT_EQ(ink.bottom, 26);

  // A refused offset ends the drawing with a failure.
  module.sent.clear();
  module.results[kEscSetPaperOffset] = 0;
  EXPECT_FALSE(DrawBitmapOnPage(wm, page.dc, Page(100, 60), 254, 0, path, false, 100, false, false, 100));
  EXPECT_EQ(module.sent.size(), 1u);

  // Anchored at the bottom right; a missing file draws nothing, and succeeds.
  Picture corner(100, 60);
  EXPECT_TRUE(DrawBitmapOnPage(wm, corner.dc, Page(100, 60), 254, 0x0303, path, false, 100, true, false, 100));
  EXPECT_EQ(Inked(corner).left, 74);
  EXPECT_EQ(Inked(corner).top, 34);
  Picture none(100, 60);
  EXPECT_TRUE(DrawBitmapOnPage(wm, none.dc, Page(100, 60), 254, 0x0303, path + u".gone", true, 100, true, false, 100));
  EXPECT_GE(Inked(none).left, Inked(none).right);
}

// A repeated bitmap draws at most 10,000 tiles a page; beyond them, and on
// a page whose size is not a finite positive number of device pixels, the
// watermark is refused with a debugger text and nothing is sent.
TEST(PclWatermark, RepeatedBitmapTilesAreBounded) {
  velwin::testing::TempRoot root;
  const auto file = root.path() / "dot.bmp";
  testing_files::BmpLayout layout;
  layout.width = 10;
  layout.height = 10;
  layout.ppm = 3780;
  testing_files::WriteBmp(file, layout);
  const std::u16string path = velwin::WindowsPath(file);
  const float nan = std::nanf("");
  const float inf = HUGE_VALF;
  struct Case {
    float width, height;
    uint16_t position;
    bool drawn;
    size_t escapes;
  };
  // 26 device pixels a tile at 254 dpi: 100 x 100 tiles on 2600 x 2600.
  for (const Case& c : {Case{2600, 2600, 0, true, 10000}, Case{2601, 2600, 0, false, 0},
                        Case{4800, 6600, 0, false, 0}, Case{nan, 600, 0, false, 0}, Case{600, inf, 0, false, 0},
                        Case{0, 600, 0, false, 0}, Case{3e9f, 600, 0, false, 0}, Case{nan, 600, 0x0202, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Picture page(64, 64);
    Module module;
    module.results[kEscSetPaperOffset] = 1;
    const PclWatermarkContext wm{nullptr, nullptr, 1, module.Sender()};
    velwin::debug::ClearOutput();
    EXPECT_EQ(DrawBitmapOnPage(wm, page.dc, Page(c.width, c.height), 254, c.position, path, false, 100,
                               c.position != 0, false, 100),
              c.drawn);
    EXPECT_EQ(module.sent.size(), c.escapes);
    EXPECT_EQ(velwin::debug::Output().empty(), c.drawn);
  }
}

TEST(PclWatermark, PageWatermarkFromTheSettings) {
  testing::WmTableModel m;
  m.options = {{"wmType", "Text"},       {"wmText", "DRAFT"},  {"wmBitmap", ""},
               {"wmPosition", "LeftTop"}, {"wmBorder", "Off"}, {"wmRepeatOnWholePage", "Off"},
               {"WatermarkOptions", "Foreground"}, {"wmColor", "255"}, {"wmAngle", "0"},
               {"wmScale", "100"}, {"wmDensity", "50"}, {"wmHorizontal", "0"}, {"wmVertical", "0"}};
  m.hasFont = false;
  std::vector<BYTE> dm(sizeof(DEVMODEW), 0);
  auto* devmode = reinterpret_cast<DEVMODEW*>(dm.data());
  devmode->dmSize = sizeof(DEVMODEW);
  devmode->dmPrintQuality = 96;
  Picture page(300, 200);
  Module module;
  // The font is the settings' own; without a readable one nothing is drawn.
  EXPECT_FALSE(DrawPclWatermark({&m, devmode, page.dc, module.Sender()}, Page(300, 200)));
  EXPECT_GE(Inked(page).left, Inked(page).right);

  m.font = Font(0);
  m.font.lfHeight = 24;  // points
  m.hasFont = true;
  ASSERT_TRUE(DrawPclWatermark({&m, devmode, page.dc, module.Sender()}, Page(300, 200)));
  EXPECT_TRUE(module.sent.empty()) << "anchored on one page: no offsets";
  const RECT ink = Inked(page);
  EXPECT_LE(ink.left, 3);
  EXPECT_LE(ink.top, 12);
  EXPECT_LT(ink.right, 150);
  // Red at half density: lightened towards white.
  const uint8_t* px = nullptr;
  for (int y = ink.top; y < ink.bottom && !px; ++y)
    for (int x = ink.left; x < ink.right && !px; ++x) {
      const uint8_t* p = page.bits + size_t(y) * page.Stride() + size_t(x) * 3;
      if (p[1] < 200) px = p;
    }
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(px[1], 127);
  EXPECT_EQ(px[0], 127);

  // Without the options feature the text is not drawn.
  m.options.erase("WatermarkOptions");
  EXPECT_FALSE(DrawPclWatermark({&m, devmode, page.dc, module.Sender()}, Page(300, 200)));
}

// On a printer's device context the drawing reaches the driver: the text
// as one DrvTextOut at the anchor, the border as a stroked path, the
// bitmap as a stretched block transfer.
TEST(PclWatermark, PrinterContextGetsTheDriverCalls) {
  velwin::testing::TempRoot root;
  velwin::testing::InstallRecordingPrinter(u"WmPage", u"Wm Page Driver", u"wmpage.ini",
                                           "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
  velwin::testing::PlugInRecording recording{root.path() / "recording.txt"};
  const auto file = root.path() / "mark.bmp";
  testing_files::BmpLayout layout;
  layout.width = layout.height = 8;
  testing_files::WriteBmp(file, layout);

  HDC dc = CreateDCW(nullptr, u"WmPage", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOW doc{sizeof(DOCINFOW), u"Marked", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &doc), 0);
  ASSERT_EQ(StartPage(dc), 1);
  recording.Take();
  Module module;
  const PclWatermarkContext wm{nullptr, nullptr, 1, module.Sender()};
  EXPECT_TRUE(DrawTextOnPage(wm, dc, Page(4800, 6600), 0x0202, Font(200), u"MARK", RGB(0, 0, 0), kPclBorderSquare,
                             true));
  EXPECT_TRUE(DrawBitmapOnPage(wm, dc, Page(4800, 6600), 600, 0x0101, velwin::WindowsPath(file), false, 100, true,
                               false, 100));
  const std::vector<std::string> lines = recording.Take();
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
  DeleteDC(dc);

  auto count = [&](const char* call) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(call, 0) == 0; });
  };
  EXPECT_EQ(count("DrvTextOut"), 1);
  EXPECT_EQ(count("DrvStrokePath") + count("DrvStrokeAndFillPath"), 1);
  EXPECT_EQ(count("DrvStretchBlt") + count("DrvCopyBits"), 1);
  const auto text = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("DrvTextOut", 0) == 0; });
  ASSERT_NE(text, lines.end());
  // The first glyph stands left of the centre, on the page's middle band.
  const size_t at = text->find(" at=");
  ASSERT_NE(at, std::string::npos) << *text;
  const int x = std::stoi(text->substr(at + 4));
  const int y = std::stoi(text->substr(text->find(',', at) + 1));
  EXPECT_GT(x, 1200);
  EXPECT_LT(x, 2400);
  EXPECT_GT(y, 3000);
  EXPECT_LT(y, 3700);
}

class HeaderFooterDrawing : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    m_.options = {{"HFFont", "DejaVu Sans"},  {"HFFontSize", "12"}, {"HFFontColor", "Black"},
                  {"PageLayout", "Standard"}, {"MultipleUp", "None"}};
    devmode_.dmSize = sizeof devmode_;
    devmode_.dmPrintQuality = 96;
    printer_.SetJob(&devmode_, nullptr, nullptr, module_.Sender());
    module_.results[kEscHeaderMode] = 1;
  }
  void Record(const HeaderFooterBlock& block) {
    module_.results[kEscGetHeaderFooter] = 1;
    module_.outputs[kEscGetHeaderFooter].assign(reinterpret_cast<const BYTE*>(&block),
                                                reinterpret_cast<const BYTE*>(&block) + sizeof block);
  }
  static HeaderFooterBlock Block() {
    HeaderFooterBlock b{};
    b.enabled = 1;
    for (int16_t* p : {&b.userNamePosition, &b.userIdPosition, &b.docNamePosition, &b.pageNumberPosition,
                       &b.datePosition, &b.timePosition})
      *p = kHfNotPrinted;
    std::u16string(u"alice").copy(b.userName, 63);
    std::u16string(u"2026/12/15").copy(b.date, 10);
    return b;
  }
  testing::WmTableModel m_;
  DEVMODEW devmode_{};
  Module module_;
  HeaderFooterPrinter printer_{&m_, u"Report"};
};

TEST_F(HeaderFooterDrawing, ItemsSharingAnAnchorAreJoined) {
  HeaderFooterBlock b = Block();
  b.userNamePosition = b.datePosition = 0x0101;
  b.userIdPosition = 0x0101;  // empty: not joined
  b.pageNumberPosition = 0x0303;
  b.pageNumber = 7;
  Record(b);
  Picture page(600, 400);
  PageInfoAnswer info = Page(600, 400);
  // The model's page-number pattern.
  printer_.SetJob(&devmode_, nullptr, [](UINT id, std::u16string* text) {
    if (id != 26101) return false;
    *text = u"No. %d";
    return true;
  }, module_.Sender());
  EXPECT_EQ(printer_.DrawHeaderFooter(page.dc, &info, 0), 1);
  // Outside a booklet each item is drawn at the origin and the module moves
  // it to its anchor: one paper offset an item.
  ASSERT_EQ(module_.Codes(), (std::vector<int>{kEscGetHeaderFooter, kEscHeaderMode, kEscSetPaperOffset,
                                               kEscSetPaperOffset, kEscHeaderMode}));
  EXPECT_EQ(module_.sent[1].in, std::vector<int32_t>{1});
  EXPECT_EQ(module_.sent[4].in, std::vector<int32_t>{0});

  LOGFONTW font;
  ASSERT_TRUE(printer_.GetHeaderFooterFont(&font));
  const SIZE joined = Measured(page.dc, font, u"alice : 2026/12/15");
  const SIZE number = Measured(page.dc, font, u"No. 7");
  EXPECT_EQ(module_.sent[2].in, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(module_.sent[3].in, (std::vector<int32_t>{600 - number.cx, 400 - number.cy}));
  // The joined text is the widest ink at the origin.
  const RECT a = Inked(page);
  EXPECT_LE(a.left, 2);
  EXPECT_NEAR(a.right, joined.cx, 3);
  EXPECT_LE(a.bottom, joined.cy);

  // In a booklet without N-up the items are placed on the page itself.
  m_.options["PageLayout"] = "Booklet";
  module_.sent.clear();
  Picture booklet(600, 400);
  EXPECT_EQ(printer_.DrawHeaderFooter(booklet.dc, &info, 0), 1);
  EXPECT_EQ(module_.Codes(), (std::vector<int>{kEscGetHeaderFooter, kEscHeaderMode, kEscHeaderMode}));
  Picture bottom(600, 200);
  for (int y = 0; y < 200; ++y)
    std::memcpy(bottom.bits + size_t(y) * bottom.Stride(), booklet.bits + size_t(y + 200) * booklet.Stride(),
                booklet.Stride());
  const RECT z = Inked(bottom);
  EXPECT_GE(z.left, 600 - number.cx - 1);
  EXPECT_GE(z.top + 200, 400 - number.cy - 1);
  EXPECT_NEAR(z.right, 600, 3);
}

TEST_F(HeaderFooterDrawing, FailuresStillLeaveHeaderMode) {
  // The module refuses header mode: nothing drawn, -1, the mode switched off.
  Record(Block());
  module_.results[kEscHeaderMode] = 0;
  Picture page(300, 200);
  PageInfoAnswer info = Page(300, 200);
  EXPECT_EQ(printer_.DrawHeaderFooter(page.dc, &info, 0), -1);
  EXPECT_EQ(module_.Codes(), (std::vector<int>{kEscGetHeaderFooter, kEscHeaderMode, kEscHeaderMode}));
  EXPECT_GE(Inked(page).left, Inked(page).right);

  // No record from the module and no job: -1.
  module_.sent.clear();
  module_.results.erase(kEscGetHeaderFooter);
  EXPECT_EQ(printer_.DrawHeaderFooter(page.dc, &info, 0), -1);
  EXPECT_EQ(module_.Codes(), (std::vector<int>{kEscGetHeaderFooter, kEscGetJobId, kEscHeaderMode}));

  // A record with nothing to print: done, nothing drawn.
  module_.sent.clear();
  HeaderFooterBlock off = Block();
  off.enabled = 0;
  Record(off);
  module_.results[kEscHeaderMode] = 1;
  EXPECT_EQ(printer_.DrawHeaderFooter(page.dc, &info, 0), 1);
  EXPECT_EQ(module_.Codes(), (std::vector<int>{kEscGetHeaderFooter, kEscHeaderMode}));

  // Booklet with N-up asks for the page before each item; a refusal ends it.
  module_.sent.clear();
  HeaderFooterBlock two = Block();
  two.userNamePosition = 0x0101;
  two.datePosition = 0x0303;
  Record(two);
  m_.options["PageLayout"] = "Booklet";
  m_.options["MultipleUp"] = "2Up";
  EXPECT_EQ(printer_.DrawHeaderFooter(page.dc, &info, 1), 0);
  ASSERT_EQ(module_.Codes(), (std::vector<int>{kEscGetHeaderFooter, kEscHeaderMode, kEscGetPageInfo, kEscHeaderMode}));
  EXPECT_EQ(module_.sent[2].in, std::vector<int32_t>{1});
}

TEST_F(HeaderFooterDrawing, FontColourAndPageNumber) {
  devmode_.dmPrintQuality = 600;
  m_.options["HFFontSize"] = "10";
  m_.options["HFFont"] = "No Such Face";
  m_.options["HFFontBold"] = "On";
  LOGFONTW font;
  ASSERT_TRUE(printer_.GetHeaderFooterFont(&font));
  EXPECT_EQ(font.lfHeight, -83);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfQuality, 2);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"No Such Face");
  EXPECT_EQ(font.lfCharSet, 0) << "no strings";
  // The model's strings give the character set of a face not installed.
  printer_.SetJob(&devmode_, nullptr, [](UINT id, std::u16string* text) {
    if (id != 21090) return false;
    *text = u"128";
    return true;
  }, module_.Sender());
  ASSERT_TRUE(printer_.GetHeaderFooterFont(&font));
  EXPECT_EQ(font.lfCharSet, 128);

  const std::pair<const char*, COLORREF> kColours[] = {{"Black", 0}, {"Blue", 0xCC6633}, {"Purple", 0x93518D}};
  for (const auto& [keyword, colour] : kColours) {
    m_.options["HFFontColor"] = keyword;
    COLORREF c = 1;
    EXPECT_TRUE(GetHeaderFooterColour(&m_, "HFFontColor", &c));
    EXPECT_EQ(c, colour) << keyword;
  }
  m_.options["HFFontColor"] = "Pink";
  COLORREF c;
  EXPECT_FALSE(GetHeaderFooterColour(&m_, "HFFontColor", &c));

  // An enabled own record answers for the module, its page number refreshed.
  for (const char* item : {"UserName", "UserID", "DocName", "Date", "Time"})
    m_.options[std::string("HF") + item + "ToPrint"] = "Off";
  m_.options["HFPageNumberToPrint"] = "On";
  m_.options["HFPageNumberPosition"] = "Bottom";
  printer_.FillForJob();
  module_.results[kEscHeaderFooterPageNumber] = 1;
  module_.outputs[kEscHeaderFooterPageNumber] = {0x09, 0x00, 0x01, 0x00};
  HeaderFooterBlock out{};
  EXPECT_EQ(printer_.FillFromSpoolerJob(nullptr, &out), 1);
  EXPECT_EQ(out.pageNumber, 9);
  EXPECT_EQ(out.pageNumberPosition, 0x0203);
  EXPECT_EQ(printer_.FillFromSpoolerJob(nullptr, nullptr), 0);
}

// Without a record from the module the items come from the spooler's job:
// its user, machine and document, the page number the module reports and
// the submission time in local time.
TEST_F(HeaderFooterDrawing, RecordFromTheSpoolersJob) {
  velwin::SetMachineSetting("user.name", "dana");
  velwin::testing::InstallRecordingPrinter(u"HfJob", u"Hf Driver", u"hf.ini",
                                           "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
  HANDLE printer = nullptr;
  std::u16string name = u"HfJob";
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  std::u16string document = u"Minutes.txt", datatype = u"RAW";
  DOC_INFO_1W doc{document.data(), nullptr, datatype.data()};
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);

  for (const char* item : {"UserName", "UserID", "DocName", "PageNumber", "Time"}) {
    m_.options[std::string("HF") + item + "ToPrint"] = "On";
    m_.options[std::string("HF") + item + "Position"] = "RightBottom";
  }
  m_.options["HFDateToPrint"] = "Off";
  m_.options["HFTimePosition"] = "Middle";  // no code: the text stays, not placed
  HeaderFooterPrinter spooled(&m_, u"Report");
  Module module;
  module.results[kEscGetJobId] = 1;
  module.outputs[kEscGetJobId] = {BYTE(job), BYTE(job >> 8), BYTE(job >> 16), BYTE(job >> 24)};
  module.results[kEscHeaderFooterPageNumber] = 1;
  module.outputs[kEscHeaderFooterPageNumber] = {3, 0, 0, 0};
  spooled.SetJob(&devmode_, printer, nullptr, module.Sender());
  HeaderFooterBlock b{};
  ASSERT_EQ(spooled.FillFromSpoolerJob(nullptr, &b), 1);
  EXPECT_EQ(b.enabled, 1);
  EXPECT_EQ(std::u16string(b.userName), u"dana");
  EXPECT_EQ(std::u16string(b.userId).rfind(u"dana\\", 0), 0u) << "user and machine";
  EXPECT_EQ(std::u16string(b.docName), u"Minutes.txt");
  EXPECT_EQ(b.pageNumber, 3);
  EXPECT_EQ(b.userNamePosition, 0x0303);
  EXPECT_EQ(b.timePosition, kHfNotPrinted);
  EXPECT_EQ(std::u16string(b.time).size(), 5u);
  EXPECT_EQ(std::u16string(b.date), u"");
  EXPECT_EQ(b.datePosition, kHfNotPrinted);

  // No job ID from the module: no record.
  HeaderFooterPrinter lost(&m_, u"Report");
  Module silent;
  lost.SetJob(&devmode_, printer, nullptr, silent.Sender());
  EXPECT_EQ(lost.FillFromSpoolerJob(nullptr, &b), 0);
  EndDocPrinter(printer);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace Qvpf
