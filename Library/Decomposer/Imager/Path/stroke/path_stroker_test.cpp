// The stroke walk and the dash cutter, driving a pen that records what it
// is asked to paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "path_stroker.h"
#include "Imager/Path/testing/raster_page.h"

namespace {

using velgfx::testing::RasterPage;

// Joints fill a, b and c with the previous point, the corner and the next point; tips and segments
// fill a and b and leave c zero.
struct Call {
  char op;  // 'j' joint, 't' tip, 's' segment
  IMG_Point a, b, c;
};

// The pen's callbacks are plain function pointers with no argument for the test's own data, so
// they reach the current list through this global. SetUp must point it at the fixture's vector
// before a walk runs.
std::vector<Call>* g_calls = nullptr;

int32_t RecJoint(IMG_Stroker*, const IMG_Point* p, const IMG_Point* v, const IMG_Point* n) {
  g_calls->push_back({'j', *p, *v, *n});
  return 0;
}
int32_t RecTip(IMG_Stroker*, const IMG_Point* a, const IMG_Point* b) {
  g_calls->push_back({'t', *a, *b, {}});
  return 0;
}
int32_t RecSegment(IMG_Stroker*, const IMG_Point* s, const IMG_Point* e) {
  g_calls->push_back({'s', *s, *e, {}});
  return 0;
}
// Scales the length in place and ignores the segment's direction, so at width 1 the pattern
// lengths stay as given and at width 0 they become 0.
int32_t RecLength(IMG_Stroker* pen, const IMG_Point*, const IMG_Point*, float* length) {
  *length *= pen->width;  // device lengths scale with this pen's width
  return 0;
}

class Walk : public ::testing::Test {
 protected:
  RasterPage page{64, 64};
  IMG_Stroker pen{};
  std::vector<Call> calls;

  void SetUp() override {
    g_calls = &calls;
    pen.context = page.context();
    pen.pageInterface = page.pi();
    pen.gc = &page.gc();
    pen.width = 1;
    pen.joint = RecJoint;
    pen.tip = RecTip;
    pen.segment = RecSegment;
    pen.dashLength = RecLength;
  }

  // Runs a walk over a path made by the given steps; returns the calls as
  // a string of their letters.
  std::string Run(IMG_Path* path, bool dashed) {
    // Cleared for each run but left filled afterwards, because tests read the points behind the
    // returned letters.
    calls.clear();
    IMG_PathStroker* w = dashed ? IMG_PathStroker_CreateDashed(page.context(), page.pi(), &page.gc(), path, &pen)
                                : IMG_PathStroker_CreateSolid(page.context(), page.pi(), &page.gc(), path, &pen);
    EXPECT_NE(w, nullptr);
    EXPECT_EQ(IMG_PathStroker_Run(w, path->buffer), 0);
    IMG_PathStroker_Destroy(w);
    std::string s;
    for (const Call& c : calls) s += c.op;
    return s;
  }

  IMG_Path* Path(std::vector<IMG_Point> points, int closing) {  // 0 none, 1 end, 2 close
    IMG_Path* p = IMG_Path_Create(page.context(), &page.gc());
    IMG_Path_MoveTo(p, &points[0], 1, 0);
    if (points.size() > 1) IMG_Path_LineTo(p, &points[1], static_cast<int32_t>(points.size() - 1), 0);
    // With no line to add, the lone point goes into the buffer directly and the state is set by
    // hand; the comma keeps both steps under the if.
    if (points.size() == 1) IMG_PathBuffer_AddPoints(p->buffer, &points[0], 1), p->state = IMG_PATH_OPEN;
    if (closing == 1) IMG_Path_EndFigure(p);
    if (closing == 2) IMG_Path_Close(p);
    return p;
  }
};

// Order counts as well as number. For the open corner the walk paints (0,0)-(10,0), the joint at
// (10,0), then (10,0)-(10,10), and both tips come last, which gives sjstt.
TEST_F(Walk, FiguresGetSegmentsJointsAndTips) {
  struct Case {
    std::vector<IMG_Point> points;
    int closing;
    std::string calls;
  } cases[] = {
      {{{5, 5}}, 1, "tt"},                                     // a point: two tips
      {{{0, 0}, {10, 0}, {10, 10}}, 1, "sjstt"},               // open figure
      {{{0, 0}, {10, 0}, {10, 0}, {10, 10}}, 1, "sjstt"},      // repeated point skipped
      {{{0, 0}, {10, 0}, {10, 10}}, 2, "sjsjsj"},              // closing segment, two joints
      {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 2, "sjsjsj"},      // back at the start: one joint
      {{{0, 0}, {10, 0}, {10, 10}}, 0, "sjstt"},               // left open: tips at the end
  };
  for (const Case& c : cases) {
    IMG_Path* p = Path(c.points, c.closing);
    EXPECT_EQ(Run(p, false), c.calls) << c.points.size() << " points, closing " << c.closing;
    IMG_Path_Destroy(p);
  }
  // A single point's tips both face +x.
  IMG_Path* p = Path({{5, 5}}, 1);
  // A tip takes its direction from its first point, so both tips of the point at x = 5 are given
  // one 10 units to the left: 5 - 10 = -5.
  Run(p, false);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].a.x, -5);
  EXPECT_EQ(calls[1].a.x, -5);
  IMG_Path_Destroy(p);
}

// Dash and gap lengths along a horizontal segment from x = 0.
std::vector<float> DashLengths(const std::vector<Call>& calls) {
  std::vector<float> out;
  for (const Call& c : calls)
    if (c.op == 's') out.push_back(c.b.x - c.a.x);
  return out;
}

TEST_F(Walk, DashPatternsScaleWithTheLineWidthAndCaps) {
  float dashes[] = {1, 1};
  IMG_GraphicsContext& gc = page.gc();
  gc.lineType = 2;
  gc.lineWidth = 1;
  gc.dashCount = 2;
  gc.dashArray = dashes;
  IMG_Path* p = Path({{0, 0}, {20, 0}}, 1);
  Run(p, true);
  auto lengths = DashLengths(calls);
  ASSERT_GE(lengths.size(), 3u);
  EXPECT_FLOAT_EQ(lengths[0], 3);
  EXPECT_FLOAT_EQ(calls[0].b.x, 0);  // the start tip of the first dash
  // Gaps leave no call behind, so they are measured from where segments start: a second start at 6
  // after a dash of 3 means a gap of 3.
  std::vector<float> starts;
  for (const Call& c : calls)
    if (c.op == 's') starts.push_back(c.a.x);
  EXPECT_FLOAT_EQ(starts[1], 6) << "a gap of 3";
  // This cap moves one unit from the dash to the gap, 3 + 3 becoming 2 + 4, so the period stays 6
  // and the second dash starts where it did before.
  gc.lineCap = 1;
  Run(p, true);
  lengths = DashLengths(calls);
  EXPECT_FLOAT_EQ(lengths[0], 2);
  starts.clear();
  for (const Call& c : calls)
    if (c.op == 's') starts.push_back(c.a.x);
  EXPECT_FLOAT_EQ(starts[1], 6) << "a dash of 2 and a gap of 4";
  IMG_Path_Destroy(p);
}

TEST_F(Walk, ShortGapsAndDashesAreKeptVisible) {
  float dashes[] = {6, 0.5f};
  IMG_GraphicsContext& gc = page.gc();
  gc.lineType = 6;
  gc.dashCount = 2;
  gc.dashArray = dashes;
  IMG_Path* p = Path({{0, 0}, {30, 0}}, 1);
  Run(p, true);
  std::vector<float> starts;
  for (const Call& c : calls)
    if (c.op == 's') starts.push_back(c.a.x);
  ASSERT_GE(starts.size(), 2u);
  // 6 + 2 = 8; drawn at its own length, the gap would put the second dash at 6.5.
  EXPECT_FLOAT_EQ(starts[1], 8) << "a gap of 0.5 is drawn as 2";
  dashes[0] = 0.5f;
  dashes[1] = 4;
  Run(p, true);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(std::string(1, calls[1].op) + calls[2].op, "ts") << "a short dash is a tip and a dot";
  EXPECT_EQ(calls[2].a.x, calls[2].b.x);
  IMG_Path_Destroy(p);
}

TEST_F(Walk, DashesOfWidthZeroEndAndOffsetsAreConsumed) {
  float dashes[] = {2, 1};
  IMG_GraphicsContext& gc = page.gc();
  gc.dashCount = 2;
  gc.dashArray = dashes;
  IMG_Path* p = Path({{0, 0}, {50, 0}, {50, 50}}, 1);
  for (int32_t type : {2, 3, 6}) {
    gc.lineType = type;
    gc.lineWidth = 0;
    // The recording pen was not built from the graphics state, so lineWidth alone would not change
    // it.
    pen.width = 0;  // every converted length is 0
    // Stepping through zero-length dashes would not use up this offset, so the fact that Run
    // returns at all is part of the test.
    gc.dashOffset = 1e9f;
    Run(p, true);
    EXPECT_FALSE(calls.empty()) << "type " << type;
    EXPECT_LT(calls.size(), 400u) << "type " << type;
  }
  IMG_Path_Destroy(p);
}

TEST_F(Walk, ADashedPathOnThePageEndsAndPaints) {
  RasterPage& pg = page;
  float dashes[] = {1, 1};
  IMG_GraphicsContext& gc = pg.gc();
  gc.lineType = 3;
  gc.lineWidth = 0;  // the page default
  gc.dashCount = 2;
  gc.dashArray = dashes;
  IMG_Path* p = Path({{2, 2}, {60, 2}, {60, 60}}, 1);
  ASSERT_EQ(IMG_Path_Stroke(p, pg.context(), pg.pi(), pg.filter(), &gc), 0);
  EXPECT_GT(pg.painted(), 20);
  // A solid one-pixel line would cover 59 + 59 - 1 = 117 pixels, the corner being shared, so a
  // count below 116 means gaps were left.
  EXPECT_LT(pg.painted(), 116);
  IMG_Path_Destroy(p);
}

}  // namespace
