// The imager job's checks: every one in one table (call, state, expected
// report), then the job and page flow over recording neighbours.
#include <gtest/gtest.h>

#include <functional>

#include "Imager/src/commands/img_command_processor.h"
#include "Imager/src/page/img_page.h"
#include "img_report.h"
#include "Imager/testing/img_doubles.h"

namespace velgfx::testing {
namespace {

using Lines = std::vector<std::string>;

// Builds the start of a report up to the file path. Leaving the path out keeps the comparison
// independent of where the sources lie.
std::string Require(const std::string& condition) { return "REQUIRE(" + condition + ") failed\n file = "; }

// Tells the loop whether to open a page before the call, since many checks depend on whether a
// processor exists.
enum State { kBetweenPages, kInPage };

// One refused call. The condition has to match the report's text letter for letter, so rewording a
// check in the job means changing its row here as well.
struct Check {
  const char* call;
  State state;
  // Gets a newly created job and has to return -1. The captureless lambdas build their arguments
  // inside, so nothing is shared between rows but the constants below.
  std::function<int(IMG_Job*)> run;
  const char* condition;  // null: fails without a report
};

// Valid arguments shared by the rows, so that a row can spoil one value and leave the others good.
const int32_t kStart[2] = {1, 2};
const uint8_t kColor[3] = {1, 2, 3};
// Sixteen bytes are enough for the 12 that the sample image declares.
const uint8_t kData[16] = {};
const IMG_Point kPoints[3] = {};

// An image description meant to pass the checks; rows copy it and spoil one field. Fields not set
// here are zero or null, which suits an image with neither mask nor palette.
IMG_DrawImageArgs Image() {
  IMG_DrawImageArgs a{};
  a.a = a.d = 1;
  a.width = 2;
  a.height = 2;
  a.mask = 0;
  a.image = 1;
  a.colorSpace = 4;
  a.order = 1;
  a.imageDataDepth = 8;
  a.compressionMethod = 1;
  // Two rows of two pixels at three bytes each: 2 * 2 * 3 = 12. A change of width, height or depth
  // needs a new size here.
  a.imageSize = 12;
  a.imageData = kData;
  return a;
}

// The text counterpart of Image(): a valid set of arguments from which a row spoils one.
IMG_DrawCodeFontArgs CodeFont() {
  // Static because the returned struct keeps only a pointer to it; a plain local array would be
  // gone by the time the row uses it.
  static const float pitch[1] = {1};
  IMG_DrawCodeFontArgs a{};
  a.bkColorSpace = 3;
  a.bkColor = kColor;
  a.bkTransparency = 1;
  a.pitchMode = 1;
  a.codeSize = 1;
  a.codePtr = kData;
  // Matches the single element of the pitch array, so the length and the data agree.
  a.pitchLength = 1;
  a.pitchData = pitch;
  return a;
}

// Rows may repeat a call, once for each check under test. Where a call makes several checks, the
// arguments tested earlier must be valid, or the report would name a different condition.
const Check kChecks[] = {
    {"StartJob", kBetweenPages, [](IMG_Job* j) { return IMG_Job_StartJob(j, 3); },
     "patternMode == 0 || patternMode == 1 || patternMode == 2"},
    {"StartJob", kBetweenPages, [](IMG_Job*) { return IMG_Job_StartJob(nullptr, 0); }, "job != IMG_NULL"},
    {"StartPage", kInPage,
     [](IMG_Job* j) {
       // The page description and pm are filled in, so the page already open is what gets the call
       // refused.
       RQ_PageInfo info{};
       info.colorFlag = 2;
       info.width = info.height = 10;
       const int32_t pm[4] = {};
       return IMG_Job_StartPage(j, &info, pm);
     },
     "job->processor == IMG_NULL"},
    {"StartPage", kBetweenPages,
     [](IMG_Job* j) {
       // colorFlag has the value the row above uses, so the null pmParameter is what the report
       // must name.
       RQ_PageInfo info{};
       info.colorFlag = 2;
       return IMG_Job_StartPage(j, &info, nullptr);
     },
     "pmParameter != IMG_NULL"},
    {"StartPage", kBetweenPages,
     [](IMG_Job* j) {
       // Here pmParameter is present and colorFlag is 3. The call must still return -1, but
       // without leaving a report, hence the null condition.
       RQ_PageInfo info{};
       info.colorFlag = 3;
       const int32_t pm[4] = {};
       return IMG_Job_StartPage(j, &info, pm);
     },
     nullptr},
    {"EndPage", kBetweenPages, [](IMG_Job* j) { return IMG_Job_EndPage(j, 0); }, "job->processor != IMG_NULL"},
    {"Render", kInPage, [](IMG_Job* j) { return IMG_Job_Render(j, nullptr, nullptr); }, "location != IMG_NULL"},
    {"Render", kInPage,
     [](IMG_Job* j) {
       // A real location gets the call past the first pointer check, so that the second one
       // reports.
       SIF_Location l{};
       return IMG_Job_Render(j, &l, nullptr);
     },
     "rndParameter != IMG_NULL"},
    {"SetRasterSmoothing", kInPage, [](IMG_Job* j) { return IMG_Job_SetRasterSmoothing(j, 1, 0); },
     "job->processor == IMG_NULL"},
    {"SetRasterSmoothing", kBetweenPages, [](IMG_Job* j) { return IMG_Job_SetRasterSmoothing(j, 3, 0); },
     "mode == 0 || mode == 1 || mode == 2"},
    {"SetMatrix", kBetweenPages, [](IMG_Job* j) { return IMG_Job_SetMatrix(j, 1, 0, 0, 1, 0, 0); },
     "job->processor != IMG_NULL"},
    {"SetLineWidth", kBetweenPages, [](IMG_Job* j) { return IMG_Job_SetLineWidth(j, 1); },
     "job->processor != IMG_NULL"},
    {"SetLineCap", kInPage, [](IMG_Job* j) { return IMG_Job_SetLineCap(j, 0); }, "cap == 1 || cap == 2 || cap == 3"},
    {"SetLineJoin", kInPage, [](IMG_Job* j) { return IMG_Job_SetLineJoin(j, 4); },
     "join == 1 || join == 2 || join == 3"},
    {"SetLineType", kInPage, [](IMG_Job* j) { return IMG_Job_SetLineType(j, 7, 0, 0, nullptr); }, "line <= 6"},
    {"SetLineType", kInPage, [](IMG_Job* j) { return IMG_Job_SetLineType(j, -1, 0, 0, nullptr); }, "line <= 6"},
    {"AdjustStroke", kInPage, [](IMG_Job* j) { return IMG_Job_AdjustStroke(j, 2); },
     "strokeMode == TRUE || strokeMode == FALSE"},
    {"SetFillMode", kInPage, [](IMG_Job* j) { return IMG_Job_SetFillMode(j, 0); }, "fillMode == 1 || fillMode == 2"},
    {"SetDrawMode", kInPage, [](IMG_Job* j) { return IMG_Job_SetDrawMode(j, 4); },
     "drawMethod == 1 || drawMethod == 2 || drawMethod == 3"},
    {"SetRopMode", kInPage, [](IMG_Job* j) { return IMG_Job_SetRopMode(j, 0, 13); }, "(ropModeValue & 0x3) != 0"},
    {"SetRopMode", kInPage, [](IMG_Job* j) { return IMG_Job_SetRopMode(j, 3, 13); }, nullptr},
    {"SetSolidColor", kInPage, [](IMG_Job* j) { return IMG_Job_SetSolidColor(j, 1, 5, kColor); },
     "colorSpace == 3 || colorSpace == 4"},
    {"SetSolidColor", kInPage, [](IMG_Job* j) { return IMG_Job_SetSolidColor(j, 0, 4, kColor); },
     "drawMethod == 1 || drawMethod == 2 || drawMethod == 3"},
    {"SetSolidColor", kInPage, [](IMG_Job* j) { return IMG_Job_SetSolidColor(j, 1, 4, nullptr); },
     "data != IMG_NULL"},
    {"SetGraphicsMode", kInPage, [](IMG_Job* j) { return IMG_Job_SetGraphicsMode(j, 2, 0); }, "fill == 0 || fill == 1"},
    {"SetGraphicsMode", kInPage, [](IMG_Job* j) { return IMG_Job_SetGraphicsMode(j, 0, 2); }, "line == 0 || line == 1"},
    {"SetHatchPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetHatchPattern(j, nullptr, 1, 3, 3, 1, kColor, kColor, 1, 1); },
     "startPoint != IMG_NULL"},
    {"SetHatchPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetHatchPattern(j, kStart, 1, 3, 2, 1, kColor, kColor, 1, 1); },
     "backgroundColorSpace == 3 || backgroundColorSpace == 4"},
    {"SetHatchPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetHatchPattern(j, kStart, 1, 3, 3, 5, kColor, kColor, 1, 1); },
     "polarity == TRUE || polarity == FALSE"},
    {"SetHatchPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetHatchPattern(j, kStart, 1, 3, 3, 1, kColor, kColor, 3, 1); },
     "transparency == 1 || transparency == 2"},
    {"SetHatchPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetHatchPattern(j, kStart, 1, 3, 3, 1, kColor, kColor, 1, 8); },
     "1 <= hatch && hatch <= 7"},
    {"SetMaskPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetMaskPattern(j, kStart, 1, 3, 3, 1, kColor, kColor, 1, 0, 8, kData); },
     "width > 0 && height > 0"},
    {"SetMaskPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetMaskPattern(j, kStart, 1, 3, 3, 1, kColor, nullptr, 1, 8, 8, kData); },
     "backgroundColor != IMG_NULL"},
    {"SetMaskPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetMaskPattern(j, kStart, 1, 3, 3, 1, kColor, kColor, 1, 8, 8, nullptr); },
     "pattern != IMG_NULL"},
    {"SetRasterPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetRasterPattern(j, kStart, 1, 4, 4, 2, 2, 1, 12, kData); }, "depth == 8"},
    {"SetRasterPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetRasterPattern(j, kStart, 1, 4, 8, 2, 2, 3, 12, kData); },
     "order == 1 || order == 2"},
    {"SetRasterPattern", kInPage,
     [](IMG_Job* j) { return IMG_Job_SetRasterPattern(j, kStart, 1, 4, 8, 2, 2, 1, 0, kData); }, "size > 0"},
    {"SetRectangleClip", kInPage, [](IMG_Job* j) { return IMG_Job_SetRectangleClip(j, 6, kStart, kStart); },
     "1 <= clipMode && clipMode <= 5"},
    {"SetRectangleClip", kInPage, [](IMG_Job* j) { return IMG_Job_SetRectangleClip(j, 1, kStart, nullptr); },
     "point1 != IMG_NULL && point2 != IMG_NULL"},
    {"ClipPath", kInPage, [](IMG_Job* j) { return IMG_Job_ClipPath(j, 0); }, "1 <= clipMode && clipMode <= 5"},
    {"InitPath", kBetweenPages, [](IMG_Job* j) { return IMG_Job_InitPath(j); }, "job->processor != IMG_NULL"},
    {"AddRoundRectanglePath", kInPage, [](IMG_Job* j) { return IMG_Job_AddRoundRectanglePath(j, 0, 0, 9, 9, 0, 1); },
     "rx > 0.0 && ry > 0.0"},
    {"AddEllipsePath", kInPage, [](IMG_Job* j) { return IMG_Job_AddEllipsePath(j, 0, 0, 1, 1, -360, 0, 0); },
     "isEllipseParamValid(rx, ry, sangle, eangle)"},
    {"DrawRoundRectangle", kInPage, [](IMG_Job* j) { return IMG_Job_DrawRoundRectangle(j, 0, 0, 9, 9, 1, 0); },
     "rx > 0.0 && ry > 0.0"},
    {"DrawCircle", kInPage, [](IMG_Job* j) { return IMG_Job_DrawCircle(j, 0, 0, -1, 0, 90, 0); },
     "isCircleParamValid(r, sangle, eangle)"},
    {"DrawEllipse", kInPage, [](IMG_Job* j) { return IMG_Job_DrawEllipse(j, 0, 0, 1, 1, -180, 270, 2); },
     "isEllipseParamValid(rx, ry, sangle, eangle)"},
    {"DrawLine", kBetweenPages, [](IMG_Job* j) { return IMG_Job_DrawLine(j, 1, nullptr); },
     "job->processor != IMG_NULL"},
    {"DrawImageMask", kInPage,
     [](IMG_Job* j) {
       // The coordinates and mask data are present, so the zero width is the value that must be
       // reported.
       const float eight[8] = {};
       return IMG_Job_DrawImageMask(j, eight, 0, 1, 1, 1, kData);
     },
     "width != 0"},
    {"DrawImageMask", kInPage,
     [](IMG_Job* j) {
       // Width and height are now valid, which brings the call as far as the missing mask data.
       const float eight[8] = {};
       return IMG_Job_DrawImageMask(j, eight, 1, 1, 1, 1, nullptr);
     },
     "maskData != NULL"},
    {"DrawImage", kInPage,
     [](IMG_Job* j) {
       // The flag has to be exactly 0 or 1; another nonzero value does not count as true.
       IMG_DrawImageArgs a = Image();
       a.mask = 2;
       return IMG_Job_DrawImage(j, &a);
     },
     "mask == TRUE || mask == FALSE"},
    {"DrawImage", kInPage,
     [](IMG_Job* j) {
       // 13 bytes over 2 rows leaves a remainder of 1, so the size is refused before a row length
       // can be worked out.
       IMG_DrawImageArgs a = Image();
       a.imageSize = 13;
       return IMG_Job_DrawImage(j, &a);
     },
     "imageSize % height == 0"},
    {"DrawImage", kInPage,
     [](IMG_Job* j) {
       // 10 divides evenly by 2 and so passes the check of the row above; the 5-byte row is then
       // short of the 6 bytes needed.
       IMG_DrawImageArgs a = Image();
       a.imageSize = 10;  // rows of 5 bytes for two RGB pixels
       return IMG_Job_DrawImage(j, &a);
     },
     "isRowSizeValid(a)"},
    {"DrawImage", kInPage,
     [](IMG_Job* j) {
       // The adjacent literals below join into one string. Their uneven spacing is part of the
       // text compared, so it must not be tidied.
       IMG_DrawImageArgs a = Image();
       a.colorSpace = 10;  // a palette kind without a palette
       return IMG_Job_DrawImage(j, &a);
     },
     "isImageParameterValid(x,y,a,b,c,d,tx,ty,width,height,mask,polarity,maskSize, "
     "image,colorSpace,colorDepth,paletteEntries,paletteByteSize,paletteData,order, "
     "imageDataDepth,compressionMethod,imageSize,maskData,imageData, dataFileName)"},
    {"SetLogFont", kInPage,
     [](IMG_Job* j) {
       // A length without a name; the next row tries the opposite, a name with length 0. Together
       // they pin down that the two must agree.
       IMG_SetLogFontArgs a{};
       a.lfFaceNameSize = 1;
       return IMG_Job_SetLogFont(j, &a);
     },
     "lfFaceName != IMG_NULL"},
    {"SetLogFont", kInPage,
     [](IMG_Job* j) {
       IMG_SetLogFontArgs a{};
       a.lfFaceName = "A";
       return IMG_Job_SetLogFont(j, &a);
     },
     "lfFaceNameSize != 0"},
    {"DrawCodeFont", kInPage,
     [](IMG_Job* j) {
       // Puts back the value a zero-filled struct would have, which is not one of the two allowed.
       IMG_DrawCodeFontArgs a = CodeFont();
       a.bkTransparency = 0;
       return IMG_Job_DrawCodeFont(j, &a);
     },
     "bkTransparency == 1 || bkTransparency == 2"},
    {"DrawCodeFont", kInPage,
     [](IMG_Job* j) {
       // pitchLength stays 1, so the arguments promise one pitch value that is not there.
       IMG_DrawCodeFontArgs a = CodeFont();
       a.pitchData = nullptr;
       return IMG_Job_DrawCodeFont(j, &a);
     },
     "pitchData != IMG_NULL"},
    {"DrawDataFont", kInPage, [](IMG_Job* j) { return IMG_Job_DrawDataFont(j, 0, 0, 0, nullptr); },
     "dataPtr != IMG_NULL"},
    {"GetFontRegister", kInPage,
     [](IMG_Job* j) {
       // The first output pointer is valid, so the report has to name the second.
       void* address = nullptr;
       return IMG_Job_GetFontRegister(j, &address, nullptr);
     },
     "numOfChar != IMG_NULL"},
    // The shape the chain cannot make yet is reported as the chain's failure.
    {"DrawCircle", kInPage, [](IMG_Job* j) { return IMG_Job_DrawCircle(j, 0, 0, 1, 0, 90, 0); }, "ret == 0"},
};

// Runs the table and checks three things for each row: the result is -1, the report is the
// expected one or absent, and the page state has not changed.
TEST(ImgJob, EveryCheckRefusesWithItsReport) {
  for (const Check& c : kChecks) {
    // A new fixture for each row keeps an open page from one row out of the next.
    JobFixture fx;
    // A failed ASSERT leaves the whole test, so the rows after it are not run; the EXPECT lines
    // let the loop go on.
    ASSERT_NE(fx.job(), nullptr);
    if (c.state == kInPage) {
      ASSERT_EQ(fx.StartPage(), 0) << c.call;
    }
    // Remembered so that a refused call can be shown neither to open nor to close a page. Between
    // pages this is null and must stay null.
    IMG_CommandProcessor* before = fx.job()->processor;
    EXPECT_EQ(c.run(fx.job()), -1) << c.call << " " << (c.condition ? c.condition : "");
    if (c.condition) {
      // Asserted, not just expected, because the next line reads element 0. Exactly one report
      // also shows that the call stopped at its first failed check.
      ASSERT_EQ(Reports().size(), 1u) << c.call << " " << c.condition;
      // rfind with position 0 can match only at the start of the string, so this is a prefix test;
      // the path after the prefix is ignored.
      EXPECT_EQ(Reports()[0].rfind(Require(c.condition), 0), 0u) << c.call << ": " << Reports()[0];
    } else {
      EXPECT_TRUE(Reports().empty()) << c.call;
    }
    EXPECT_EQ(fx.job()->processor, before) << c.call;
  }
}

TEST(ImgJob, ArcLimitsAndImagesWithoutData) {
  // The start limit is not symmetric: -360 is refused here, yet 360 is accepted in the next line.
  EXPECT_FALSE(isEllipseParamValid(1, 1, -360, 0));
  EXPECT_TRUE(isEllipseParamValid(1, 1, 360, 0));
  // From -90 to 270 is exactly one full turn of 360 and is allowed. From -180 to 270 is 450 and is
  // refused.
  EXPECT_TRUE(isEllipseParamValid(1, 1, -90, 270));
  EXPECT_FALSE(isEllipseParamValid(1, 1, -180, 270));
  // A radius of zero is accepted, unlike the corner radii of the round rectangles, which must be
  // greater than zero.
  EXPECT_TRUE(isEllipseParamValid(0, 1, 0, 90));
  EXPECT_FALSE(isCircleParamValid(-1, 0, 90));

  JobFixture fx;
  ASSERT_EQ(fx.StartPage(), 0);
  // Zero filling clears both the mask and the image flag. The colour space of 99 would be a bad
  // value if it were looked at.
  IMG_DrawImageArgs a{};
  a.width = a.height = 1;
  a.colorSpace = 99;
  // Neither mask nor image: the values are not looked at. It reaches the
  // chain, which has no image shape yet.
  EXPECT_EQ(IMG_Job_DrawImage(fx.job(), &a), -1);
  // One report, and it is the chain's own, which proves that no argument check fired first.
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind(Require("ret == 0"), 0), 0u);
}

TEST(ImgJob, CreateRefusesARecordSizedDisplayList) {
  // The list is exactly as large as the record. The check asks for strictly more, so this is the
  // largest size still refused.
  std::vector<unsigned char> list(sizeof(IMG_Job)), render(64);
  int sink = 0, color = 0;
  std::vector<std::string> reports;
  // The lambda holds reports by reference, so it must not be called once that vector is gone.
  velgfx::imager::SetReportObserver([&](const std::string& r) { reports.push_back(r); });
  const IMG_JobArgs args{list.data(), uint32_t(list.size()), render.data(), 64, 600, 600, 600, 600, 300, 300,
                         100, 100, "/tmp", &sink, &color};
  EXPECT_EQ(IMG_Job_Create(&args), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind(Require("dlSize1 > sizeof(IMG_Job)"), 0), 0u);
  velgfx::imager::SetReportObserver(nullptr);
}

// Walks one job through one page in the order the calls require, then compares what the neighbours
// recorded.
TEST(ImgJob, JobAndPageFlowThroughTheNeighbours) {
  JobFixture fx;
  IMG_Job* job = fx.job();
  ASSERT_NE(job, nullptr);
  ASSERT_EQ(IMG_Job_StartJob(job, 1), 0);
  ASSERT_EQ(fx.StartPage(), 0);
  EXPECT_EQ(job->pagesStarted, 1);
  ASSERT_EQ(IMG_Job_SetDrawMode(job, 2), 0);  // fill
  const uint8_t white[3] = {0xff, 0xff, 0xff};
  // The draw method matches the mode set just before, so the colour applies to fills and shows up
  // in the recorded paint line.
  ASSERT_EQ(IMG_Job_SetSolidColor(job, 2, 4, white), 0);
  ASSERT_EQ(IMG_Job_DrawRectangle(job, 1, 2, 30, 40, 1), 0);
  SIF_Location location{5, 6};
  const int32_t rnd[9] = {1};
  ASSERT_EQ(IMG_Job_Render(job, &location, rnd), 0);
  ASSERT_EQ(IMG_Job_EndPage(job, 0), 0);
  // Ending the page clears the processor, which is what allows another page to start.
  EXPECT_EQ(job->processor, nullptr);
  ASSERT_EQ(IMG_Job_EndJob(job), 0);
  // The comparison covers order and number as well as text, so an extra page manager call fails
  // too. The corners (1, 2) and (30, 40) are recorded with the y pair first: 2 40, then 1 30.
  EXPECT_EQ(fx.Lines("pm."),
            (Lines{"pm.SetPaint 0 color=ffffff00 mode=c", "pm.PaintBox 2 40 1 30 h=80", "pm.EndObject",
                   "pm.GetDisplayList", "pm.EndPage", "pm.EndJob"}));
  EXPECT_EQ(fx.Lines("rnd.Render"), (Lines{"rnd.Render list=1 p0=1 value=3 second=6"}));
  EXPECT_TRUE(Reports().empty());
}

TEST(ImgJob, FailedPageStartLeavesNoProcessorBehind) {
  JobFixture fx;
  // Makes the page manager's page start fail, so the job has to undo what it has already set up
  // for the page.
  ImagerFault().failPmStartPage = true;
  EXPECT_EQ(fx.StartPage(), -1);
  EXPECT_EQ(fx.job()->processor, nullptr);
  EXPECT_EQ(fx.job()->pagesStarted, 0);
  // The same job is tried again with the fault removed. This succeeds only if the failed start
  // left no processor behind, and the count then goes from 0 to 1.
  ImagerFault().failPmStartPage = false;
  EXPECT_EQ(fx.StartPage(), 0);
  EXPECT_EQ(fx.job()->pagesStarted, 1);
}

TEST(ImgJob, SmoothingIsSetBetweenPagesOnly) {
  JobFixture fx;
  // No page is started first, because the call is refused during a page; the table above covers
  // that refusal.
  ASSERT_EQ(IMG_Job_SetRasterSmoothing(fx.job(), 2, 0xA5), 0);
  EXPECT_EQ(fx.job()->imageSmoothing.enableA, 0);
  EXPECT_EQ(fx.job()->imageSmoothing.enableB, 1);
  // Both values are stored although A is off. 0xA5 splits into 0x05 and 0xA0, the upper half not
  // shifted down.
  EXPECT_EQ(fx.job()->imageSmoothing.valueA, 5);
  EXPECT_EQ(fx.job()->imageSmoothing.valueB, 0xA0);
}

}  // namespace
}  // namespace velgfx::testing
