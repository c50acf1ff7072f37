// The decisive property of the ROP reduction: a run drawn through the
// reducing filter paints the same pixels as the same run drawn literally.
// Both go into a truth-table page (testing/truth_page.h), which knows
// nothing of the reducer; each sequence also says whether it must reduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Imager/RopReduction/commands/drawing_attribute.h"
#include "rop_reducer.h"
#include "Imager/src/commands/img_command_filter.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"
#include "Imager/RopReduction/testing/truth_page.h"

namespace {

using velgfx::testing::Rgb;
using velgfx::testing::TruthPage;

// Draws each entry of a table of ROP sequences twice, once straight into a truth page and once
// through the reducing filter, then compares the pixels and searches the trace for a reduction.
// Ops turns short calls into filter calls, so that both runs get the same input. The RopReduction
// fixture supplies memory and collects the trace lines; RopFilterCalls builds on it to check which
// calls reach the page and when. The last tests ask the reducer itself which ROPs start a run and
// how many candidates they create.
constexpr int kWidth = 40, kHeight = 30;

// Issues commands to a filter as the command processor does: arrays the
// callee owns come from the heap.
struct Ops {
  IMG_CommandFilter* f;
  IMG_Context* job;
  std::vector<std::vector<uint8_t>>* keep;  // image bytes that outlive the call

  int Rop(int kind, int code) { return f->SetRopMode(f, kind, code); }
  int Color(uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t c[3] = {r, g, b};
    return f->SetSolidColor(f, 2, 0, c);
  }
  int Grey(uint8_t ink) {
    const uint8_t c[3] = {ink, 0, 0};
    return f->SetSolidColor(f, 2, 1, c);
  }
  int Rect(float x1, float y1, float x2, float y2) {
    const IMG_Point a{x1, y1}, b{x2, y2};
    return f->DrawRectangle(f, &a, &b, 1);
  }
  int RectPath(float x1, float y1, float x2, float y2) {
    const IMG_Point a{x1, y1}, b{x2, y2};
    // Each call returns nonzero on failure, so the chain stops at the first one that fails and
    // DrawPath is not reached.
    if (f->InitPath(f) || f->MovePoint(f, &a) || f->AddRectanglePath(f, &b)) return -1;
    return f->DrawPath(f);
  }
  // A two-colour 8 x 8 mask pattern of stripes, black on a transparent
  // white background.
  int StripePattern() {
    // Static, so that the bytes outlive this call, as image bytes do through keep.
    static const uint8_t kStripes[8] = {0xF0, 0xF0, 0x0F, 0x0F, 0xF0, 0xF0, 0x0F, 0x0F};
    IMG_MaskRecord r{};
    r.width = r.height = 8;
    r.dataSize = 8;
    r.foregroundColorSpace = r.backgroundColorSpace = 0;
    r.background[0] = r.background[1] = r.background[2] = 255;
    r.transparent = 1;
    return f->SetMaskPattern(f, 2, &r, kStripes);
  }
  int RectClip(int mode, float x1, float y1, float x2, float y2) {
    const IMG_Point a{x1, y1}, b{x2, y2};
    return f->SetRectangleClip(f, mode, &a, &b);
  }
  // A grey image (ink: 0 white, 255 black) at (x, y), one byte a pixel.
  int Image(float x, float y, int w, int h, std::vector<uint8_t> ink) {
    // When keep grows, the inner vectors move but their heap buffers stay where they are, so data
    // pointers handed out for earlier images remain valid.
    keep->push_back(std::move(ink));
    IMG_ImageRecord r{};
    r.x = x;
    r.y = y;
    r.a = r.d = 1;
    r.width = uint16_t(w);
    r.rowSize = uint16_t(w);
    r.height = uint16_t(h);
    r.colorSpace = 1;
    r.order = 1;
    r.depth = 8;
    // One byte a pixel makes the row size w and the total w * h, so ink must hold exactly that
    // many bytes: 48 for the 8 x 6 helpers below.
    r.imageSize = w * h;
    r.centreSnap = 1;
    r.scaleX = r.scaleY = 1;
    return f->DrawImage(f, &r, nullptr, nullptr, keep->back().data(), nullptr);
  }
};

// Images of 8 x 6 pixels.
std::vector<uint8_t> Checker(uint8_t on = 255, uint8_t off = 0) {
  std::vector<uint8_t> v(48);
  // Blocks of 2 x 2 pixels: i = 0 gives 0 and so off, i = 2 gives 1 and so on, i = 16 (third row)
  // gives 1, and i = 18 gives 1 + 1 = 2 and so off again.
  for (int i = 0; i < 48; ++i) v[size_t(i)] = ((i % 8) / 2 + (i / 8) / 2) % 2 ? on : off;
  return v;
}
std::vector<uint8_t> Inverse(std::vector<uint8_t> v) {
  for (auto& x : v) x = uint8_t(255 - x);
  return v;
}
std::vector<uint8_t> Filled(uint8_t ink) { return std::vector<uint8_t>(48, ink); }

// reduces states whether the trace must show a reduction, even a partial one. draw is run once for
// each page, so it must issue the same calls both times.
struct Case {
  const char* name;
  bool reduces;
  std::function<void(Ops&)> draw;
};

// A coloured background first, so that every raster operation has
// something to combine with.
void Background(Ops& o) {
  o.f->SetDrawMode(o.f, 0);  // fill: the page fills rectangles with colour slot 0
  // ROP 13 starts no run, so both halves are on the page before a case begins. The two colours
  // meet at x = 20, and many cases draw across that edge.
  o.Rop(0, 13);
  o.Color(40, 200, 120);
  o.Rect(0, 0, 20, 30);
  o.Color(200, 60, 30);
  o.Rect(20, 0, 40, 30);
}

const Case kCases[] = {
    // The XOR-mask-XOR family (3-step).
    {"xor black-copy xor", true,
     [](Ops& o) {
       // Red at (6, 6) goes 40 ^ 10 = 34, then 34 ^ 10 = 40, so the page is back as it was. Under
       // the black rectangle it becomes 0 and then 0 ^ 10 = 10, the XOR colour. The whole run thus
       // amounts to filling the inner rectangle with that colour.
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(8, 8, 25, 18);
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13);
     }},
    {"xor no-op black-and xor", true,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(250, 250, 0), o.Rect(2, 2, 36, 26);
       o.Rop(0, 11), o.Rect(0, 0, 10, 10);
       // AND with black gives black, so this step masks as a black copy would; drawing it as a
       // path takes a different route to the same kind of shape.
       o.Rop(0, 9), o.Color(0, 0, 0), o.RectPath(10, 4, 30, 24);
       o.Rop(0, 7), o.Color(250, 250, 0), o.Rect(2, 2, 36, 26);
       o.Rop(0, 13);
     }},
    {"xor grey-mask xor", false,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       // A grey mask XORed with the colour gives neither the colour nor the page, so a plain fill
       // cannot stand in for the run.
       o.Rop(0, 13), o.Grey(128), o.Rect(8, 8, 25, 18);
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13);
     }},
    {"xor mask xor of another shape", false,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(8, 8, 25, 18);
       // Starting at x = 6 leaves the column from 5 to 6 XORed only once, and the run no longer
       // restores the page around the mask.
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(6, 5, 30, 20);
       o.Rop(0, 13);
     }},
    {"xor mask under a clip xor", false,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       // The clip set here is still in force at the second XOR, so the two XOR rectangles are
       // drawn under different clips.
       o.Rop(0, 13), o.RectClip(2, 0, 0, 20, 30), o.Color(0, 0, 0), o.Rect(8, 8, 25, 18);
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13);
     }},
    {"xor empty no-op step", false,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       // Unlike the no-op step two cases up the XOR family that holds a rectangle, this one holds
       // no drawing, and the run is expected to go down unchanged.
       o.Rop(0, 11);
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(8, 8, 25, 18);
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13);
     }},
    {"xor pattern-and xor", true,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 9), o.StripePattern(), o.Rect(8, 8, 25, 18);
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13);
     }},
    {"xor image-mask xor (ternary mask)", true,
     [](Ops& o) {
       // The rectangle from (10, 10) to (18, 16) is exactly the area of the 8 x 6 image placed at
       // (10, 10), so mask and XOR shape cover the same pixels.
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(10, 10, 18, 16);
       o.Rop(1, 0x88), o.Image(10, 10, 8, 6, Checker());
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(10, 10, 18, 16);
       o.Rop(0, 13);
     }},
    // No-draw steps.
    {"destination-only ternary step", true,
     [](Ops& o) {
       // The truth table 0xAA follows the destination bit alone, so a black rectangle over the
       // whole page must leave no trace.
       o.Rop(1, 0xAA), o.Color(0, 0, 0), o.Rect(0, 0, 40, 30);
       o.Rop(1, 0xCC), o.Color(1, 2, 3), o.Rect(3, 3, 6, 6);
     }},
    {"destination-only binary step", true,
     [](Ops& o) {
       o.Rop(0, 11), o.Color(0, 0, 0), o.RectPath(0, 0, 40, 30);
       o.Rop(0, 13), o.Rect(3, 3, 6, 6);
     }},
    // One ternary step with a black-and-white image.
    {"image and-ed", true, [](Ops& o) { o.Rop(1, 0x88), o.Image(4, 4, 8, 6, Checker()), o.Rop(1, 0xCC); }},
    {"image or-ed inverted", true, [](Ops& o) { o.Rop(1, 0xBB), o.Image(20, 4, 8, 6, Checker()), o.Rop(1, 0xCC); }},
    {"image selects brush or page", true,
     [](Ops& o) { o.Color(90, 30, 200), o.Rop(1, 0xB8), o.Image(16, 10, 8, 6, Checker()), o.Rop(1, 0xCC); }},
    {"image selects page or brush", true,
     [](Ops& o) { o.Color(90, 30, 200), o.Rop(1, 0xE2), o.Image(16, 10, 8, 6, Checker()), o.Rop(1, 0xCC); }},
    {"grey image and-ed", false,
     [](Ops& o) {
       std::vector<uint8_t> v = Checker();
       // One byte that is neither 0 nor 255, in the second row and second column, is enough to
       // rule the reduction out.
       v[9] = 128;
       o.Rop(1, 0x88), o.Image(4, 4, 8, 6, v), o.Rop(1, 0xCC);
     }},
    // Mask then image (2-step).
    {"and mask then xor image", true,
     [](Ops& o) {
       o.Rop(1, 0x88), o.Image(12, 12, 8, 6, Checker());
       // Where the mask is white and keeps the page, the inverted image is black, and XOR with
       // black changes nothing. Where the mask has made the page black, the XOR writes the image
       // itself.
       o.Rop(1, 0x66), o.Image(12, 12, 8, 6, Inverse(Checker()));
       o.Rop(1, 0xCC);
     }},
    {"and mask then or image", true,
     [](Ops& o) {
       o.Rop(1, 0x88), o.Image(12, 12, 8, 6, Checker());
       o.Rop(1, 0xEE), o.Image(12, 12, 8, 6, Filled(0));
       o.Rop(1, 0xCC);
     }},
    // The pair does not hold (white under white), the mask alone still
    // reduces as one step.
    {"and mask then xor image white under white", true,
     [](Ops& o) {
       o.Rop(1, 0x88), o.Image(12, 12, 8, 6, Checker());
       o.Rop(1, 0x66), o.Image(12, 12, 8, 6, Filled(0));
       o.Rop(1, 0xCC);
     }},
    {"grey and mask then xor image", false,
     [](Ops& o) {
       o.Rop(1, 0x88), o.Image(12, 12, 8, 6, Checker(255, 100));
       o.Rop(1, 0x66), o.Image(12, 12, 8, 6, Inverse(Checker()));
       o.Rop(1, 0xCC);
     }},
    // Image, black fill, image, merge (4-step).
    {"xor image, black, xor image, merge", true,
     [](Ops& o) {
       // The XOR, black, XOR steps leave the image alone in its area. The merge then turns its
       // black pixels into the colour, as 0 | 120 = 120, and leaves white ones white, as 255 | 120
       // = 255.
       o.Rop(1, 0x66), o.Image(14, 8, 8, 6, Checker());
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(14, 8, 22, 14);
       o.Rop(1, 0x66), o.Image(14, 8, 8, 6, Checker());
       o.Rop(0, 15), o.Color(0, 120, 255), o.Rect(14, 8, 22, 14);
       o.Rop(0, 13);
     }},
    // The merge misses the mask: the first three steps still reduce.
    {"xor image, black, xor image, merge elsewhere", true,
     [](Ops& o) {
       o.Rop(1, 0x66), o.Image(14, 8, 8, 6, Checker());
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(14, 8, 22, 14);
       o.Rop(1, 0x66), o.Image(14, 8, 8, 6, Checker());
       o.Rop(0, 15), o.Color(0, 120, 255), o.Rect(15, 8, 22, 14);
       o.Rop(0, 13);
     }},
    {"xor image, black, xor another image, merge", false,
     [](Ops& o) {
       o.Rop(1, 0x66), o.Image(14, 8, 8, 6, Checker());
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(14, 8, 22, 14);
       o.Rop(1, 0x66), o.Image(14, 8, 8, 6, Inverse(Checker()));
       o.Rop(0, 15), o.Color(0, 120, 255), o.Rect(14, 8, 22, 14);
       o.Rop(0, 13);
     }},
    // Four steps and a live candidate still waiting for the second XOR's
    // other rectangle: the fifth ROP ends the run unreduced.
    {"fifth step", false,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20), o.Rect(2, 22, 12, 28);
       o.Rop(0, 11), o.Rect(0, 0, 4, 4);
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(8, 8, 25, 18);
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13), o.Rect(1, 1, 3, 3);
     }},
    // A run that the page ends.
    {"xor mask xor ended by the page", true,
     [](Ops& o) {
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
       o.Rop(0, 13), o.Color(0, 0, 0), o.Rect(8, 8, 25, 18);
       o.Rop(0, 7), o.Color(10, 90, 250), o.Rect(5, 5, 30, 20);
     }},
};

class RopReduction : public ::testing::Test {
 protected:
  // The two vectors are the memory the Imager works in, so they must outlive context_.memory; the
  // destructor body destroys that before the members go.
  RopReduction() : list_(8u << 20), render_(1u << 20) {
    context_.memory = IMG_Memory_Create(list_.data(), render_.data(), uint32_t(list_.size()), uint32_t(render_.size()),
                                        2, "/tmp");
    // The observer captures this fixture, so the destructor has to unset it before the object is
    // gone.
    velgfx::imager::SetReportObserver([this](const std::string& line) { reports_.push_back(line); });
  }
  ~RopReduction() override {
    velgfx::imager::SetReportObserver(nullptr);
    IMG_Memory_Destroy(context_.memory);
  }

  // The case drawn into a fresh page, through the reducing filter or not.
  TruthPage Draw(const Case& c, bool reducing) {
    TruthPage page(&context_, kWidth, kHeight);
    IMG_CommandFilter* f = page.filter();
    // The reducing filter stands in front of the page's own filter and passes on to it whatever it
    // sends.
    if (reducing) f = IMG_CommandFilterRopReduction_Create(&context_, 0, page.filter());
    EXPECT_NE(f, nullptr);
    std::vector<std::vector<uint8_t>> keep;
    Ops o{f, &context_, &keep};
    Background(o);
    c.draw(o);
    // ShowPage also ends a run that is still open, so that everything held reaches the page before
    // the pixels are compared.
    EXPECT_EQ(f->ShowPage(f, nullptr, nullptr), 0) << c.name;
    if (reducing) {
      EXPECT_EQ(f->Destroy(f), 0);
    }
    return page;
  }

  bool Reported(const std::string& part) const {
    for (const auto& r : reports_)
      if (r.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<unsigned char> list_, render_;
  IMG_Context context_{};
  std::vector<std::string> reports_;
};

TEST_F(RopReduction, ReducedAndLiteralRunsPaintTheSamePixels) {
  for (const Case& c : kCases) {
    // Without this, a reduction traced by an earlier case would satisfy the search for the current
    // one.
    reports_.clear();
    const TruthPage literal = Draw(c, false);
    const TruthPage reduced = Draw(c, true);
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) differ += !(literal.At(x, y) == reduced.At(x, y));
    EXPECT_EQ(differ, 0) << c.name;
    // Equal pixels alone would also result if nothing were ever reduced, so the trace must agree
    // with the table as well. The two spaces belong to the text that the reducer prints.
    EXPECT_EQ(Reported("Reduced  "), c.reduces) << c.name;
    std::string trace;
    for (const auto& r : reports_) trace += r;
    // Adds the collected trace to the failure. The checks above do not abort, so the remaining
    // cases still run.
    if (differ || Reported("Reduced  ") != c.reduces) ADD_FAILURE() << c.name << "\n" << trace;
  }
}

}  // namespace

namespace {

// What the filter sends on, call by call (Part of the filter's contract
// with the chain, independent of any pattern).
class RopFilterCalls : public RopReduction {
 protected:
  // The base constructor has already set up context_.memory, which the page and the filter are
  // created with.
  RopFilterCalls() : page_(&context_, kWidth, kHeight) {
    filter_ = IMG_CommandFilterRopReduction_Create(&context_, 0, page_.filter());
  }
  // The filter sends to page_, so it is destroyed here, before the members are.
  ~RopFilterCalls() override {
    if (filter_) filter_->Destroy(filter_);
  }
  Ops ops() { return Ops{filter_, &context_, &keep_}; }
  std::vector<std::string>& calls() { return page_.calls; }

  TruthPage page_;
  IMG_CommandFilter* filter_ = nullptr;
  std::vector<std::vector<uint8_t>> keep_;
};

TEST_F(RopFilterCalls, CopyRopsPassAtOnceAndOtherRopsAreHeldUntilTheRunEnds) {
  Ops o = ops();
  o.Rect(1, 1, 2, 2);
  EXPECT_EQ(calls(), (std::vector<std::string>{"DrawRectangle"}));
  calls().clear();
  o.Rop(0, 7), o.Rect(1, 1, 5, 5);
  EXPECT_TRUE(calls().empty()) << "held while the run may still reduce";
  EXPECT_EQ(filter_->ShowPage(filter_, nullptr, nullptr), 0);
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls().back(), "ShowPage");
  // Searched for and not compared as a whole list, because the replay also sends the start state.
  // A single XOR completes no pattern, so its ROP and rectangle come out unchanged.
  EXPECT_NE(std::find(calls().begin(), calls().end(), "SetRopMode 0 7"), calls().end());
  EXPECT_NE(std::find(calls().begin(), calls().end(), "DrawRectangle"), calls().end());
}

TEST_F(RopFilterCalls, AnOpenPathIsDroppedDownstreamWhenARunStarts) {
  Ops o = ops();
  const IMG_Point p{1, 1};
  filter_->InitPath(filter_);
  filter_->MovePoint(filter_, &p);
  calls().clear();
  o.Rop(0, 7);
  // The path begun before the run has already gone downstream, so one InitPath resets it there;
  // the ROP itself is held and does not appear.
  EXPECT_EQ(calls(), (std::vector<std::string>{"InitPath"}));
  EXPECT_TRUE(Reported("StartRopReduction currentPath != NULL\n"));
}

TEST_F(RopFilterCalls, AnUnsupportedRopIsReportedAndPassedOn) {
  ops().Rop(0, 5);
  EXPECT_EQ(calls(), (std::vector<std::string>{"SetRopMode 0 5"}));
  EXPECT_TRUE(Reported("   1:R2   5 Unsupported\n"));
}

TEST_F(RopFilterCalls, ACommandARunCannotHoldSendsTheRunUnreducedFirst) {
  Ops o = ops();
  o.Rop(0, 7), o.Rect(1, 1, 5, 5);
  const IMG_Point origin{0, 0};
  EXPECT_EQ(filter_->DrawFont(filter_, &origin, nullptr), 0);
  EXPECT_TRUE(Reported("   1:DrawFont unsupported\n"));
  // Stops the test if the list is too short, since the index size() - 2 below relies on it.
  ASSERT_GE(calls().size(), 3u);
  EXPECT_EQ(calls().back(), "DrawFont");
  // The held rectangle comes directly before the text call, which shows that the drawing order is
  // kept.
  EXPECT_EQ(calls()[calls().size() - 2], "DrawRectangle");
}

TEST_F(RopFilterCalls, AfterAReductionAFlushSendsNothing) {
  Ops o = ops();
  o.Rop(0, 11), o.Rect(1, 1, 5, 5);
  o.Rop(0, 13);
  // The checks that follow mean something only after a reduction, hence an assertion that ends the
  // test.
  ASSERT_TRUE(Reported("Reduced  "));
  calls().clear();
  EXPECT_EQ(filter_->Flush(filter_), 0);
  // The reduction used up the run, so the flush finds nothing to replay, and the next rectangle
  // passes straight through.
  EXPECT_TRUE(calls().empty());
  o.Rect(1, 1, 2, 2);
  EXPECT_EQ(calls(), (std::vector<std::string>{"DrawRectangle"}));
}

}  // namespace

namespace {

// Needs no fixture, since the question depends on mode and code alone. Both loops count upwards,
// so the expected list must be in ascending order; a pattern with a new first ROP has to be added
// to it. The ternary codes are decimal here: 102 is 0x66 and 136 is 0x88.
TEST(RopCandidates, ARunStartsOnlyWithTheFirstRopOfAPattern) {
  std::vector<std::pair<int, int>> found;
  for (int code = 1; code <= 16; ++code)
    if (IMG_RopReducer_IsCandidateRop(0, code)) found.emplace_back(0, code);
  for (int code = 0; code <= 255; ++code)
    if (IMG_RopReducer_IsCandidateRop(1, code)) found.emplace_back(1, code);
  EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{0, 7}, {0, 11}, {1, 34}, {1, 102}, {1, 136}, {1, 170},
                                                      {1, 184}, {1, 187}, {1, 226}, {1, 238}}));
}

TEST_F(RopReduction, EachFirstRopCreatesTheCandidatesOfItsPatterns) {
  struct Expect {
    int mode, code, candidates;
  };
  // Mode 0 code 7 already fills all four candidate slots. A fifth pattern starting with it would
  // make IMG_RopReducer_Create return null unless IMG_ROP_STEPS, which also sizes the slots, were
  // raised.
  for (const Expect& e : {Expect{0, 7, 4}, Expect{1, 102, 3}, Expect{1, 136, 3}, Expect{0, 11, 1}, Expect{1, 238, 1}}) {
    IMG_DrawingAttribute* state = IMG_DrawingAttribute_CreateDefault(&context_);
    ASSERT_NE(state, nullptr);
    // The state belongs to the reducer from this call on, so the test destroys only the reducer.
    IMG_RopReducer* r = IMG_RopReducer_Create(&context_, state, 1, e.mode, e.code);
    ASSERT_NE(r, nullptr);
    int live = 0;
    for (auto* c : r->candidates) live += c != nullptr;
    EXPECT_EQ(live, e.candidates) << e.mode << " " << e.code;
    EXPECT_EQ(IMG_RopReducer_Destroy(r), 0);
  }
  // A plain copy starts nothing; the state passed is given up all the same.
  EXPECT_EQ(IMG_RopReducer_Create(&context_, IMG_DrawingAttribute_CreateDefault(&context_), 1, 0, 13), nullptr);
}

}  // namespace
