// The mini-GDI's run: the token, the transform, the paths it hands to the
// back end, and the back end each device-context object chooses.
#include "mini_graphics.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "model/testing/table_model_mgr.h"
#include "velwin/gdi_path.h"
#include "xpath_test_kinds.h"

namespace Qvpf {
namespace {

using namespace testing_kinds;

// A back end that keeps what it is handed.
struct RecordingDriver : CXDriver {
  XPath path;
  XBrushInfo penColor{}, fill{};
  XPenInfo pen{};
  bool GetResolution(const XDrawContext*, int out[2]) override {
    // The two numbers differ, so a mix-up of the axes would show.
    out[0] = 300;
    out[1] = 600;
    return true;
  }
  bool StrokePath(const XDrawContext*, const XPath* p, const XBrushInfo* c, const XPenInfo* w) override {
    path = *p, penColor = *c, pen = *w;
    return true;
  }
  bool StrokeAndFillPath(const XDrawContext*, const XPath*, const XBrushInfo*, const XPenInfo*,
                         const XBrushInfo*) override {
    return true;
  }
  bool FillPath(const XDrawContext*, const XPath* p, const XBrushInfo* f) override {
    path = *p, fill = *f;
    return true;
  }
  bool DrawBitmap(const XDrawContext*, const RECT*, const XImage*, uint32_t) override { return true; }
};

struct RecordingDC : CDC {
  RecordingDriver* made = nullptr;
  explicit RecordingDC(HDC dc) : CDC(dc, 0, nullptr, nullptr) {}
  std::unique_ptr<IXDriver> CreateDriver() override {
    auto driver = std::make_unique<RecordingDriver>();
    // Only looks at the driver, which the graphics object owns, so the pointer is good only while
    // that object lives.
    made = driver.get();
    return driver;
  }
};

struct MemoryDc {
  HDC dc = CreateCompatibleDC(nullptr);
  ~MemoryDc() { DeleteDC(dc); }
};

TEST(MiniGraphics, DrawingObjectsOnlyInsideARun) {
  MemoryDc memory;
  // Making the brush is the whole test, because its constructor is what throws outside a run.
  auto make = [] { CSolidBrush brush(RGB(1, 2, 3)); };
  try {
    make();
    ADD_FAILURE() << "made before any run";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Mini-GDI module is not started!");
  }
  {
    // The inner scope ends the run: the graphics object's destructor marks the token as not
    // started, and the same call throws again afterwards.
    RecordingDC dc(memory.dc);
    CGraphics graphics(&dc);
    EXPECT_NO_THROW(make());
    EXPECT_EQ(graphics.resolution[0], 300);
    EXPECT_EQ(graphics.resolution[1], 600);
  }
  EXPECT_THROW(make(), std::runtime_error);
}

TEST(MiniGraphics, PointsGoThroughTheTransform) {
  MemoryDc memory;
  RecordingDC dc(memory.dc);
  CGraphics graphics(&dc);
  EXPECT_FALSE(graphics.Scale(0, 2));
  EXPECT_FALSE(graphics.Scale(2, 0));
  // A refused factor of 0 has to leave the transform as the identity.
  EXPECT_EQ(graphics.transform.eM11, 1.0f);
  // Moves first, then scales: x = 1 becomes (1 + 10) * 2 = 22, x = 0 becomes 20 and y = 5 becomes
  // 10. The other order would give 12 for the first.
  ASSERT_TRUE(graphics.Translate(10, 0));
  ASSERT_TRUE(graphics.Scale(2, 2));
  CPath path;
  path.points = {{1, 0, M}, {0, 5, uint8_t(L | C)}};
  CHatchBrush brush(2, RGB(0, 0, 255));
  ASSERT_TRUE(graphics.FillPath(brush, path));
  const RecordingDriver& d = *dc.made;
  ASSERT_EQ(d.path.size(), 2u);
  EXPECT_EQ(d.path[0].x, 22);
  EXPECT_EQ(d.path[0].y, 0);
  EXPECT_EQ(d.path[1].x, 20);
  EXPECT_EQ(d.path[1].y, 10);
  // The mapping changes coordinates only; the point's type goes through with its closing mark.
  EXPECT_EQ(d.path[1].type, L | C);
  EXPECT_EQ(d.fill.kind, 1);
  EXPECT_EQ(d.fill.hatch, 2);
  EXPECT_EQ(path.points[0].x, 1) << "the path itself keeps its logical points";
  // The context's own mapping is left as it was.
  POINT p{1, 1};
  LPtoDP(memory.dc, &p, 1);
  EXPECT_TRUE(p.x == 1 && p.y == 1);
  // Mapping switches the context to advanced mode for a while, so both the mode and the mapping
  // are looked at afterwards.
  EXPECT_EQ(GetGraphicsMode(memory.dc), GM_COMPATIBLE);

  // A pen of kind 1 hands a hatched pen colour over, its width untransformed.
  CPen hatched(1, 7, RGB(9, 9, 9), 3);
  ASSERT_TRUE(graphics.DrawPath(hatched, path));
  EXPECT_EQ(d.penColor.kind, 1);
  EXPECT_EQ(d.penColor.hatch, 3);
  EXPECT_EQ(d.penColor.color, RGB(9, 9, 9));
  EXPECT_EQ(d.pen.width, 7);
  EXPECT_EQ(d.pen.style, 0);
  CPen solid(0, 1, RGB(4, 5, 6), 0);
  ASSERT_TRUE(graphics.DrawPath(solid, path));
  EXPECT_EQ(d.penColor.kind, 0);
  // A solid brush reports -1 as its hatch, which also shows that the 3 of the pen before was
  // overwritten in the reused colour record.
  EXPECT_EQ(d.penColor.hatch, -1);
}

TEST(MiniGraphics, PathsFromTheDeviceContext) {
  MemoryDc memory;
  RecordingDC dc(memory.dc);
  CGraphics graphics(&dc);
  CPath rectangle;
  ASSERT_TRUE(rectangle.AddRectangle(RECT{0, 0, 10, 5}));
  ASSERT_EQ(rectangle.points.size(), 4u);
  EXPECT_EQ(rectangle.points[0].type, M);
  // The last corner carries the closing mark, so four points are enough and the first is not
  // repeated.
  EXPECT_EQ(rectangle.points[3].type, L | C);
  rectangle.Reverse();
  // After the turn the first point is the move, and no point carries the closing mark any more.
  const uint8_t reversed[] = {M, L, L, L};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rectangle.points[i].type, reversed[i]) << i;
  EXPECT_EQ(rectangle.points[0].x, 10) << "the last point comes first";

  CPath ellipse;
  ASSERT_TRUE(ellipse.AddEllipse(RECT{0, 0, 40, 20}));
  // One starting point and four Bézier curves of three points each make 13.
  EXPECT_EQ(ellipse.points.size(), 13u);

  LOGFONTW lf{};
  // A negative height asks for a character height of 30 units without the internal leading.
  lf.lfHeight = -30;
  const char16_t face[] = u"DejaVu Sans";
  // The size of the array includes the ending zero, so the face name is terminated.
  std::memcpy(lf.lfFaceName, face, sizeof face);
  CFont font(lf);
  const int origin[2] = {5, 7};
  CPath text, empty;
  ASSERT_TRUE(text.AddText(u"Hi", font, origin));
  EXPECT_GT(text.points.size(), 8u);
  for (const XPathPoint& p : text.points) {
    EXPECT_GE(p.x, 5);
    EXPECT_GE(p.y, 7);
    // The origin is the top left of the text, so the outlines lie below y = 7; 40 leaves some room
    // beyond the height of 30.
    EXPECT_LE(p.y, 7 + 40);
  }
  // Empty text adds no outline and is reported as a failure.
  EXPECT_FALSE(empty.AddText(u"", font, origin));
  EXPECT_TRUE(empty.points.empty());
}

TEST(MiniGraphics, PrintContextsChooseTheBackEndByLanguage) {
  MemoryDc memory;
  DEVMODEW dm{};
  dm.dmPrintQuality = 600;
  struct Case {
    const char* pdl;
    bool draws;
    std::string start;  // of the spool buffer after one fill
  };
  const Case cases[] = {
      {"PS", true, "newpath\r\n0 0 moveto "},
      {"PCL", true, std::string("\xC0\x02\xF8\x03\x6A", 5)},
      {"RQTM", false, ""},
  };
  for (const Case& c : cases) {
    Qvpf::testing::TableModelMgr model;
    model.options["PDLKind"] = c.pdl;
    CXSpooler spooler;
    ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
    // Old contents in the buffer tell the cases apart: a back end that draws has to start its
    // output afresh, while with no back end they have to remain.
    ASSERT_TRUE(CXSpooler::Append(spooler.buffer, "stale", 5));
    CPrintDC dc(memory.dc, &model, &dm);
    // Set before the graphics object is made, because its constructor creates the driver and the
    // spooler is attached there.
    dc.spooler = &spooler;
    CGraphics graphics(&dc);
    // Both back ends take 600 from the print quality; with no driver the resolution keeps its
    // initial 0.
    EXPECT_EQ(graphics.resolution[0], c.draws ? 600 : 0) << c.pdl;
    CPath path;
    ASSERT_TRUE(path.AddRectangle(RECT{0, 0, 8, 8}));
    CSolidBrush brush(RGB(255, 0, 0));
    EXPECT_EQ(graphics.FillPath(brush, path), c.draws) << c.pdl;
    const std::string got(reinterpret_cast<const char*>(spooler.buffer->Data()), spooler.buffer->length);
    if (c.draws) {
      EXPECT_EQ(got.substr(0, c.start.size()), c.start) << c.pdl;
    } else {
      EXPECT_EQ(got, "stale") << "no back end, nothing written";
    }
  }
}

}  // namespace
}  // namespace Qvpf
