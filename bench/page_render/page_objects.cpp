/*
 * Builds the benchmark page as text, one call a line, from a generator with a fixed seed. Script
 * writes the opening calls, then up to kObjects objects chosen by their index modulo ten, then the
 * closing calls, all through one Writer that gathers the lines. Each object sets its own colour
 * first, while the draw mode carries over from call to call and is therefore put back to 2 after
 * each stroked rectangle.
 */
#include "page_objects.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>

namespace page_objects {
namespace {

constexpr int kWidth = 4960, kHeight = 7016, kObjects = 10000;

const char* const kWords[] = {"printer", "driver", "page",   "quick",  "brown", "fox",    "jumps",  "over",
                              "lazy",    "dog",    "Mixed",  "Case",   "Text",  "RUN",    "glyph",  "cache",
                              "toner",   "paper",  "A4",     "600dpi", "tray",  "duplex", "Staple", "colour"};
// Character heights in pixels: 6, 8, 10, 12 and 16 points at 600 dpi.
const int kHeights[] = {50, 67, 83, 100, 133};

// A line is cut at 511 characters. The longest point list, eight points of at most four digits a
// coordinate, stays far below that.
struct Writer {
  std::string text;
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    text += buffer;
    text += '\n';
  }
};

}  // namespace

std::string Script(Content content) {
  // Generator and seed are local, so repeated calls with the same content return the same text.
  // Adding, removing or moving a draw changes every object after it.
  std::mt19937 random(64);
  auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Writer w;
  w.Line("RQ_Initialize res=600 formatter=0x6005 encoder=0 seta=\"2,4,2,0\" setb=\"2,4,2,0\" color=plain");
  w.Line("RQ_StartJob 0");
  w.Line("RQ_StartPage colour=2 width=%d height=%d", kWidth, kHeight);
  w.Line("RQ_SetColorParameter plain");
  w.Line("RQ_SetDrawMode 2");
  for (int i = 0; i < kObjects && content != Content::kNothing; ++i) {
    // Of every ten: four filled rectangles, two polygons, two polylines, a
    // stroked rectangle and a text run.
    const int pick = i % 10;
    const bool text = pick == 9;
    // Skipped objects draw no random numbers, so the runs of the text-only page differ in place,
    // colour and words from those of the whole page.
    if (content == Content::kTextOnly && !text) continue;
    const int r = number(0, 220), g = number(0, 220), b = number(0, 220);
    w.Line("RQ_SetSolidColor 3 4 %d %d %d", r, g, b);
    // The margin of 420 keeps shape points, at most 400 from x and y, on the page: 4540 + 400 is
    // 4940, below 4960.
    const int x = number(0, kWidth - 420), y = number(0, kHeight - 420);
    if (pick < 4) {
      w.Line("RQ_DrawRectangle %d %d %d %d 1", x, y, x + number(4, 400), y + number(4, 400));
    } else if (pick < 6) {
      // A star-free polygon: points around a centre in angle order.
      const int n = number(5, 8), cx = x + 200, cy = y + 200;
      std::string points;
      for (int k = 0; k < n; ++k) {
        // Point k stays within the first 80% of its own slice of the circle, so the angles always
        // rise: with n = 5, point 1 lies between 72 and 129.6 degrees and point 2 starts at 144.
        const double angle = 6.283185307179586 * (k + 0.8 * std::uniform_real_distribution<double>(0, 1)(random)) / n;
        const int radius = number(30, 200);
        char p[48];
        std::snprintf(p, sizeof p, "%s%d %d", k ? " " : "", cx + int(radius * std::cos(angle)),
                      cy + int(radius * std::sin(angle)));
        points += p;
      }
      // Finds the second blank: in "10 20 30 40" it is at 5, giving "10 20" and "30 40".
      const size_t split = points.find(' ', points.find(' ') + 1);  // the first point moves, the rest are lines
      w.Line("RQ_InitPath");
      w.Line("RQ_MovePoint %s", points.substr(0, split).c_str());
      w.Line("RQ_AddLinePath %s", points.substr(split + 1).c_str());
      w.Line("RQ_ClosePath");
      w.Line("RQ_DrawPath");
    } else if (pick < 8) {
      const int n = number(3, 6);
      std::string points;
      for (int k = 0; k < n; ++k) {
        char p[48];
        std::snprintf(p, sizeof p, "%s%d %d", k ? " " : "", x + number(0, 400), y + number(0, 400));
        points += p;
      }
      w.Line("RQ_SetLineWidth %d", number(1, 12));
      w.Line("RQ_DrawLine %s", points.c_str());
    } else if (pick == 8) {
      w.Line("RQ_SetLineWidth %d", number(1, 12));
      w.Line("RQ_SetDrawMode 1");
      w.Line("RQ_DrawRectangle %d %d %d %d 1", x, y, x + number(8, 400), y + number(8, 400));
      // Without this the filled shapes that follow would be outlined.
      w.Line("RQ_SetDrawMode 2");
    } else {
      const int height = kHeights[number(0, 4)];
      // The last index, not the count, because number includes both its ends.
      const int words = int(sizeof kWords / sizeof *kWords) - 1;
      w.Line("RQ_SetLogFont \"DejaVu Sans\" height=-%d", height);
      // y + height is the baseline, which puts the letters below y.
      w.Line("RQ_DrawCodeFont %d %d \"%s %s %s\"", x, y + height, kWords[number(0, words)], kWords[number(0, words)],
             kWords[number(0, words)]);
    }
  }
  // page_cairo writes its file on this call, so the empty page needs it as well.
  w.Line("RQ_ShowPage");
  w.Line("RQ_EndPage 0");
  w.Line("RQ_EndJob");
  w.Line("RQ_Finalize");
  return w.text;
}

}  // namespace page_objects
