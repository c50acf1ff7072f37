// The trapping filter: along edges between two non-white colours of a
// colour page, up to two pixels on each side get a trap colour made of both,
// carried round corners. Lines are held in a window of four rows and leave
// one row later than they came, as lines of data runs.
#include <cstdlib>
#include <cstdio>

#include "EdgeSink/src/es_internal.h"

namespace {

// The first-generation refusals (the names serve both stage tables).
constexpr int32_t (*kRefuseLine)(ES_Stage*, ES_RunLine*) = ES_Stage_RefusePutLine;
constexpr int32_t (*kRefuseBand)(ES_Stage*, ES_BandBuffer*) = ES_Stage_RefusePutBand;

constexpr const char* kTrappingPath = ES_PATH("EdgeSink\\Filter\\src", "ES_FilterTrapping");
// Colours are compared as 24-bit values with the first channel in the top byte, leaving out the
// extra byte.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// Extra values handed to the expansion, one for each tag. The 255 is what ExaminePixel looks for
// to recognise image pixels.
constexpr int32_t kTagValues[4] = {0, 0, 255, 0};
constexpr int32_t kRows = 4;
constexpr int32_t kMiddle = 2;  // the row examined; 3 is the newest

// Lines wait in slots while their pixels sit in two windows with matching rows. Edges are looked
// up in source, which stays as received, and traps are written to trapped, so one trap cannot be
// mistaken for a new edge. A line goes downstream once three later lines have come, or at EndPage.
struct ES_FilterTrapping {
  ES_StageOps ops;
  ES_Stage* downstream;
  ES_Descriptor descriptor;
  ES_Heap* heap;
  int32_t inputKind;
  ES_PlaneFormat formatA;
  ES_PlaneFormat formatB;
  int32_t set;
  const ES_PlaneFormat* format;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  // A channel counts as light when it is above its own limit.
  uint8_t threshold[3];
  int32_t extraAt;  // byte of the extra value
  int32_t colourAt;  // byte of the first colour
  // Set while the walk along a row is inside a run of image pixels, so that the left edge is tried
  // at the start of the run and not at each pixel.
  int32_t tagRun;
  // Page row that lies at kMiddle; during the examination it equals received - 2.
  int32_t y;
  uint8_t* source;  // kRows rows of width pixels of 4 bytes
  uint8_t* trapped;
  // Filled by TrapColours with the trap colours of the two sides, and valid for the spread that
  // directly follows.
  uint8_t current[3];
  uint8_t neighbour[3];
  ES_RunLine* slots[kRows];
  int32_t received;
};

ES_FilterTrapping* T(ES_Stage* s) { return reinterpret_cast<ES_FilterTrapping*>(s); }

// Does no range check: row and x must lie inside the window.
uint8_t* At(const ES_FilterTrapping* f, uint8_t* window, int32_t row, int32_t x) {
  return window + (size_t(row) * size_t(f->width) + size_t(x)) * 4;
}

uint32_t Colour(const ES_FilterTrapping* f, int32_t row, int32_t x) {
  const uint8_t* p = At(f, f->source, row, x) + f->colourAt;
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

uint8_t Extra(const ES_FilterTrapping* f, int32_t row, int32_t x) { return At(f, f->source, row, x)[f->extraAt]; }

uint8_t Channel(uint32_t colour, int32_t i) { return uint8_t(colour >> (16 - 8 * i)); }

bool Gray(uint32_t c) { return Channel(c, 0) == Channel(c, 1) && Channel(c, 1) == Channel(c, 2); }

// Bit i is set when channel i is light. With limits 240, 240 and 210, the colour 255, 0, 208 gives
// 1, since 208 is not above 210.
int32_t LightSet(const ES_FilterTrapping* f, uint32_t c) {
  int32_t set = 0;
  for (int32_t i = 0; i < 3; ++i)
    if (Channel(c, i) > f->threshold[i]) set |= 1 << i;
  return set;
}

// Tells a chromatic colour from a near gray: two channels must differ by at least 16.
bool Spread(uint32_t c) {
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = i + 1; j < 3; ++j)
      if (std::abs(int32_t(Channel(c, i)) - int32_t(Channel(c, j))) >= 16) return true;
  return false;
}

// Black against a colour k: the colour side gets `side`, the black side
// `black`; false when no trap is made.
bool BlackEdge(const ES_FilterTrapping* f, uint32_t k, uint8_t black[3], uint8_t side[3]) {
  if (Gray(k)) return false;
  const int32_t light = LightSet(f, k);
  // With a light channel, black takes on a trace of that channel. For 255, 0, 0 the black side
  // becomes 13, 0, 0 and the colour side 242, 0, 0.
  if (light) {
    for (int32_t i = 0; i < 3; ++i) {
      const uint8_t v = Channel(k, i);
      black[i] = (light >> i & 1) ? 13 : 0;
      side[i] = v >= 13 ? uint8_t(v - 13) : v;
    }
    return true;
  }
  bool any = false;
  // Without light channels one channel must still exceed 128, or the colour is too dark to trap.
  // For 200, 32, 16 black stays 0 and the colour side becomes 174, 6, 16; values below 26 are kept
  // so that the subtraction cannot wrap.
  for (int32_t i = 0; i < 3; ++i) any |= Channel(k, i) > 128;
  if (!any) return false;
  for (int32_t i = 0; i < 3; ++i) {
    const uint8_t v = Channel(k, i);
    black[i] = 0;
    side[i] = v >= 26 ? uint8_t(v - 26) : v;
  }
  return true;
}

// Gray level g against a chromatic k: g's side `gray`, k's side `side`.
bool GrayEdge(uint32_t g, uint32_t k, uint8_t gray[3], uint8_t side[3]) {
  // Also turns away gray against gray, as a gray has no spread.
  if (!Spread(k)) return false;
  const uint8_t level = Channel(g, 0);
  for (int32_t i = 0; i < 3; ++i) {
    const uint8_t v = Channel(k, i);
    // The gray keeps its level where k is at full value and drops to 95 percent elsewhere. Level
    // 100 against 255, 0, 0 gives 100, 95, 95 on the gray side and 242, 13, 13 on the other.
    gray[i] = v == 255 ? level : uint8_t(level * 95 / 100);
    side[i] = v >= 13 ? uint8_t(v - 13) : 13;
  }
  return true;
}

// Percentage kept of a light channel, looked up by the other side's value in steps of 16: 200 / 16
// = 12 gives 95.
int32_t Proportion(uint8_t v) {
  static constexpr int32_t kTable[16] = {88, 88, 88, 89, 89, 89, 90, 90, 91, 92, 93, 94, 95, 96, 97, 98};
  return kTable[v / 16];
}

// The trap colours of current colour b against neighbour colour n.
bool TrapColours(ES_FilterTrapping* f, uint32_t b, uint32_t n) {
  // Black is tested before gray because it also passes Gray. The two result arrays change places
  // with the arguments, so current always belongs to b.
  if (b == kBlack) return BlackEdge(f, n, f->current, f->neighbour);
  if (n == kBlack) return BlackEdge(f, b, f->neighbour, f->current);
  if (Gray(b)) return GrayEdge(b, n, f->current, f->neighbour);
  if (Gray(n)) return GrayEdge(n, b, f->neighbour, f->current);
  const int32_t lb = LightSet(f, b);
  const int32_t ln = LightSet(f, n);
  // Complementary light channels only.
  if (lb == 0 || ln == 0 || (lb & ln) != 0 || (lb | ln) != 7) return false;
  for (int32_t i = 0; i < 3; ++i) {
    const bool bl = lb >> i & 1, nl = ln >> i & 1;
    const uint8_t bv = Channel(b, i), nv = Channel(n, i);
    // Each side is dimmed in the channels where it alone is light. For 255, 0, 0 against 0, 255,
    // 255 the light sets are 1 and 6, and the results are 224, 0, 0 and 0, 224, 224, from 88 * 255
    // / 100.
    f->current[i] = bl && !nl ? uint8_t(Proportion(nv) * bv / 100) : bv;
    f->neighbour[i] = nl && !bl ? uint8_t(Proportion(bv) * nv / 100) : nv;
  }
  return true;
}

// The trapped pixel at (row, x) where the source has colour `expected`;
// false (the walk stops) outside the window's page or at another colour.
bool Write(ES_FilterTrapping* f, int32_t row, int32_t x, uint32_t expected, const uint8_t trap[3]) {
  // At the top of a page the upper window rows belong to no page row; at y 0, window row 1 would
  // be page row -1 and is turned down.
  const int32_t pageRow = f->y + row - kMiddle;
  if (x < 0 || x >= f->width || row < 0 || row >= kRows || pageRow < 0 || pageRow >= f->height) return false;
  // Compares with source, so a pixel that already has a trap can be written again, and the later
  // trap wins.
  if (Colour(f, row, x) != expected) return false;
  uint8_t* p = At(f, f->trapped, row, x);
  p[f->extraAt] = Extra(f, row, x);
  for (int32_t i = 0; i < 3; ++i) p[f->colourAt + i] = trap[i];
  return true;
}

// Up to two pixels from (row, x) on, by (dr, dx) a step.
void Walk(ES_FilterTrapping* f, int32_t row, int32_t x, int32_t dr, int32_t dx, uint32_t expected,
          const uint8_t trap[3], int32_t steps = 2) {
  // The second pixel is tried only if the first was written, so a trap does not jump over a
  // foreign pixel.
  if (Write(f, row, x, expected, trap) && steps > 1) Write(f, row + dr, x + dx, expected, trap);
}

// Looks at the pixels above and below the edge between c at x - 1 and b at x; needs x of at least
// 1. The result is 0 for a straight edge, otherwise a case number that SpreadHorizontal turns into
// directions.
int32_t ClassifyCorner(const ES_FilterTrapping* f, int32_t x, uint32_t b, uint32_t c) {
  const uint32_t bl = Colour(f, kMiddle + 1, x - 1), below = Colour(f, kMiddle + 1, x);
  if (f->y == 0) return bl == below ? (b == bl ? 4 : 2) : 0;
  const uint32_t ul = Colour(f, kMiddle - 1, x - 1), up = Colour(f, kMiddle - 1, x);
  static constexpr int32_t kClass[4][4] = {{0, 2, 1, 5}, {4, 0, 7, 1}, {3, 8, 0, 2}, {6, 3, 4, 0}};
  // The row tells on which ends the left colour goes on, the column the same for b. If c continues
  // both ways and b only downwards, row 0 and column 2 give 1: b starts here, and the left
  // colour's trap is carried upwards.
  const int32_t row = (ul == c ? 0 : 2) + (bl == c ? 0 : 1);
  const bool u = up == b, d = below == b;
  const int32_t column = u && d ? 0 : u ? 1 : d ? 2 : 3;
  return kClass[row][column];
}

// The downward extensions reach the row below only: the window holds no
// row further down, and that row has already left the filter's reach.
void SpreadHorizontal(ES_FilterTrapping* f, int32_t x, uint32_t b, uint32_t c) {
  Walk(f, kMiddle, x, 0, 1, b, f->current);
  Walk(f, kMiddle, x - 1, 0, -1, c, f->neighbour);
  // Image pixels get the plain edge without corner extensions.
  if (f->tagRun) return;
  const int32_t k = ClassifyCorner(f, x, b, c);
  // The first letter is the side, n for neighbour and c for current; the second is the direction,
  // up or down. Cases 5 to 8 combine two extensions.
  const bool nu = k == 1 || k == 5 || k == 7, nd = k == 2 || k == 5 || k == 8;
  const bool cu = k == 3 || k == 6 || k == 8, cd = k == 4 || k == 6 || k == 7;
  // Extensions on the current side take two pixels only if x + 2 is still on the page: at width
  // 10, x 7 gets two and x 8 gets one.
  const bool wide = x + 2 <= f->width - 1;
  const bool down = f->y + 1 < f->height;
  if (nu && f->y >= 1) {
    for (int32_t r = 1; r <= 2 && f->y - r >= 0; ++r) Walk(f, kMiddle - r, x - 1, 0, -1, c, f->neighbour);
    // Runs upwards from the pixel above b, so the neighbour's trap closes round the corner.
    Walk(f, kMiddle - 1, x, -1, 0, c, f->neighbour);
  }
  if (cu && f->y >= 1) {
    for (int32_t r = 1; r <= 2 && f->y - r >= 0; ++r) Walk(f, kMiddle - r, x, 0, 1, b, f->current, wide ? 2 : 1);
  }
  if (nd && down) Walk(f, kMiddle + 1, x - 1, 0, -1, c, f->neighbour);
  if (cd && down) Walk(f, kMiddle + 1, x, 0, 1, b, f->current, wide ? 2 : 1);
}

// Takes two rows down from the middle and two up from the row above it, which together are the
// four rows of the window.
void SpreadVertical(ES_FilterTrapping* f, int32_t x, uint32_t b, uint32_t d) {
  Walk(f, kMiddle, x, 1, 0, b, f->current);
  Walk(f, kMiddle - 1, x, -1, 0, d, f->neighbour);
}

// The colours must be made before the spread, which reads them from f. The result tells
// ExaminePixel whether a vertical trap is still to be tried.
bool TrapHorizontal(ES_FilterTrapping* f, int32_t x, uint32_t b, uint32_t c) {
  if (!TrapColours(f, b, c)) return false;
  SpreadHorizontal(f, x, b, c);
  return true;
}

bool TrapVertical(ES_FilterTrapping* f, int32_t x, uint32_t b, uint32_t d) {
  if (!TrapColours(f, b, d)) return false;
  SpreadVertical(f, x, b, d);
  return true;
}

// Examines one pixel against its left and upper neighbours and returns how far to move on, which
// is at least 1, so the row loop ends.
int32_t ExaminePixel(ES_FilterTrapping* f, int32_t x) {
  const uint32_t b = Colour(f, kMiddle, x);
  // Left of the page counts as white, and white takes part in no trap.
  const uint32_t c = x > 0 ? Colour(f, kMiddle, x - 1) : kWhite;
  // On the first row this value has no meaning; each use of it comes after a test of y.
  const uint32_t d = Colour(f, kMiddle - 1, x);
  const int32_t y = f->y;
  if (Extra(f, kMiddle, x) == 255) {
    bool made = false;
    if (!f->tagRun) {
      f->tagRun = 1;
      if (x > 0 && b != c && b != kWhite && c != kWhite) made = TrapHorizontal(f, x, b, c);
    }
    if (y > 0 && Extra(f, kMiddle - 1, x) == 255) {
      f->tagRun = 0;
      int32_t n = 0;
      while (x + n < f->width && Extra(f, kMiddle, x + n) == 255 && Extra(f, kMiddle - 1, x + n) == 255) ++n;
      return n;
    }
    if (!made && y > 0 && b != d && b != kWhite && d != kWhite) TrapVertical(f, x, b, d);
    return 1;
  }
  f->tagRun = 0;
  if (b == kWhite) {
    int32_t n = 0;
    while (x + n < f->width && Colour(f, kMiddle, x + n) == kWhite && Extra(f, kMiddle, x + n) != 255) ++n;
    if (x + n >= f->width) return f->width - x;
    if (Colour(f, kMiddle, x + n) == kWhite) f->tagRun = 1;  // a white image pixel steps over
    return n + 1;
  }
  if (x == 0) {
    if (y > 0 && b != d && d != kWhite) TrapVertical(f, x, b, d);
    return 1;
  }
  if (y == 0) {
    if (b != c && c != kWhite) TrapHorizontal(f, x, b, c);
    return 1;
  }
  // A horizontal trap takes precedence: the edge to the row above is tried only when none was
  // made.
  if (b != c && c != kWhite && TrapHorizontal(f, x, b, c)) return 1;
  if (b != d && d != kWhite) TrapVertical(f, x, b, d);
  return 1;
}

// ------------------------------------------------------------ operations

int32_t TrappingSelectPlaneSet(ES_Stage* s, int32_t set) {
  ES_FilterTrapping* f = T(s);
  f->set = set;
  f->format = set ? &f->formatA : &f->formatB;
  return f->downstream->ops.SelectPlaneSet(f->downstream, set);
}

int32_t TrappingReleasePlaneSet(ES_Stage* s) {
  ES_FilterTrapping* f = T(s);
  f->set = ES_NO_SET;
  f->format = nullptr;
  return f->downstream->ops.ReleasePlaneSet(f->downstream);
}

int32_t PassLine(ES_Stage* s, ES_RunLine* line) {
  ES_FilterTrapping* f = T(s);
  ++f->received;
  return f->downstream->ops.PutLine(f->downstream, line);
}

int32_t PassBand(ES_Stage* s, ES_BandBuffer* band) {
  ES_FilterTrapping* f = T(s);
  ++f->received;
  return f->downstream->ops.PutBand(f->downstream, band);
}

// Nothing is held back in the passing mode, so there is nothing to flush.
int32_t PassEndPage(ES_Stage* s) {
  ES_FilterTrapping* f = T(s);
  return f->downstream->ops.EndPage(f->downstream);
}

void FreeWindows(ES_FilterTrapping* f) {
  SIF_Memory_Free(f->heap, f->source);
  SIF_Memory_Free(f->heap, f->trapped);
  f->source = f->trapped = nullptr;
}

int32_t SetupWindows(ES_FilterTrapping* f) {
  // The extra value must have its own byte, before or after the three colour bytes; without one
  // the image pixels could not be told apart and the page is refused.
  if (f->input.extraPosition == 1) {
    f->extraAt = 0;
    f->colourAt = 1;
  } else if (f->input.extraPosition == 2) {
    f->extraAt = 3;
    f->colourAt = 0;
  } else {
    return -1;
  }
  FreeWindows(f);
  // At width 600 each window takes 4 * 600 * 4 = 9600 bytes. A zero width still asks for 4, so a
  // null pointer can be read as a failed allocation.
  const size_t bytes = size_t(kRows) * size_t(f->width) * 4;
  f->source = ES_New<uint8_t>(f->heap, bytes ? bytes : 4);
  f->trapped = ES_New<uint8_t>(f->heap, bytes ? bytes : 4);
  if (!f->source || !f->trapped) {
    FreeWindows(f);
    return -1;
  }
  f->tagRun = 0;
  f->y = 0;
  return 0;
}

void ShiftUp(ES_FilterTrapping* f, uint8_t* window) {
  const size_t row = size_t(f->width) * 4;
  // The rows overlap, hence memmove. The bottom row keeps its old bytes until the caller fills it.
  std::memmove(window, window + row, row * (kRows - 1));
}

int32_t TrappingPutLine(ES_Stage* s, ES_RunLine* line) {
  ES_FilterTrapping* f = T(s);
  for (int32_t i = 0; i + 1 < kRows; ++i) f->slots[i] = f->slots[i + 1];
  f->slots[kRows - 1] = line;
  if (ES_RunLine_ExpandWithTag(line, &f->input, kTagValues) != 0) return -1;
  for (int32_t i = 0; i < line->count; ++i) {
    ES_Run& r = line->runs[i];
    if (i > 0 && r.start <= line->runs[i - 1].end) std::fputs("err\n", stdout);
    // Each run now refers to pixels in the line's own data. The same-as-above mark is dropped
    // because traps can make a row differ from the one above it.
    r.flags = (r.flags & ~ES_RUN_SAME_ABOVE) | ES_RUN_DATA;
    r.value.pixels = line->data + 4 * r.start;
  }
  line->hasData = 1;
  const size_t row = size_t(f->width) * 4;
  ShiftUp(f, f->source);
  // Moves together with source, so traps already written into the lower rows stay with their page
  // rows.
  ShiftUp(f, f->trapped);
  std::memcpy(At(f, f->source, kRows - 1, 0), line->data, row);
  std::memcpy(At(f, f->trapped, kRows - 1, 0), line->data, row);
  ++f->received;
  // The middle row can be examined only when the row below it has come.
  if (f->received < 2) return 0;
  for (int32_t x = 0; x < f->width;) x += ExaminePixel(f, x);
  ++f->y;
  // The first three calls just keep their lines. From the fourth on, window row 0 is final: the
  // next examination reaches no higher than the row after it.
  if (f->received < kRows) return 0;
  ES_RunLine* out = f->slots[0];
  // The runs point into this data, so replacing the bytes is enough to send the trapped pixels.
  std::memcpy(out->data, At(f, f->trapped, 0, 0), row);
  return f->downstream->ops.PutLine(f->downstream, out);
}

int32_t TrappingEndPage(ES_Stage* s) {
  ES_FilterTrapping* f = T(s);
  if (f->received != f->height) return -1;
  int32_t result = 0;
  // Slot 0 is left out, as its line has gone downstream or was never filled; slots 1 to 3 hold the
  // last lines in page order.
  for (int32_t i = 1; i < kRows; ++i) {
    ES_RunLine* line = f->slots[i];
    // Pages of fewer than three lines hold fewer lines: only those go on.
    if (!line) continue;
    std::memcpy(line->data, At(f, f->trapped, i, 0), size_t(f->width) * 4);
    // After one failure no further lines are sent, but the downstream page is still ended and the
    // failure is returned.
    if (result == 0 && f->downstream->ops.PutLine(f->downstream, line) < 0) result = -1;
  }
  for (ES_RunLine*& slot : f->slots) slot = nullptr;
  FreeWindows(f);
  const int32_t r = f->downstream->ops.EndPage(f->downstream);
  return result != 0 ? result : r;
}

int32_t TrappingStartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_FilterTrapping* f = T(s);
  if (!f->format || !format) return -1;
  f->received = 0;
  for (ES_RunLine*& slot : f->slots) slot = nullptr;
  // Trapping is done for set 0 alone. For other sets the table entries are swapped for ones that
  // pass data straight through, and this choice is made anew for each page.
  if (f->set != 0) {
    f->ops.PutLine = PassLine;
    f->ops.PutBand = PassBand;
    f->ops.EndPage = PassEndPage;
    return f->downstream->ops.StartPage(f->downstream, width, height, format);
  }
  f->ops.PutLine = f->inputKind == ES_INPUT_RUNLINES ? TrappingPutLine : kRefuseLine;
  // Band rows have no run line the filter could hand on: refused.
  f->ops.PutBand = ES_Stage_RefusePutBand;
  f->ops.EndPage = TrappingEndPage;
  f->input = *format;
  f->width = width;
  f->height = height;
  // Reads the input format and the width, so both must be stored first.
  if (SetupWindows(f) != 0) return -1;
  return f->downstream->ops.StartPage(f->downstream, width, height, format);
}

int32_t TrappingDestroy(ES_Stage* s) {
  ES_FilterTrapping* f = T(s);
  f->downstream->ops.Destroy(f->downstream);
  FreeWindows(f);
  SIF_Memory_Free(f->heap, f);
  return 0;
}

}  // namespace

void ES_FilterTrapping_Rebind(ES_Stage* s) {
  ES_FilterTrapping* f = T(s);
  // Makes the same choice as TrappingStartPage from the stored set and format, so rebinding during
  // a page keeps its mode. Before a set is chosen the passing entries are used.
  const bool trapping = f->set == 0 && f->format;
  s->ops = ES_StageOps{
      .SelectPlaneSet = TrappingSelectPlaneSet,
      .ReleasePlaneSet = TrappingReleasePlaneSet,
      .StartPage = TrappingStartPage,
      .EndPage = trapping ? TrappingEndPage : PassEndPage,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutLine = trapping ? (f->inputKind == ES_INPUT_RUNLINES ? TrappingPutLine : kRefuseLine) : PassLine,
      .PutBand = trapping ? kRefuseBand : PassBand,
      .Destroy = TrappingDestroy,
  };
}

ES_Stage* ES_FilterTrapping_Create(int32_t param, int32_t inputKind, const ES_PlaneFormat* formatA,
                                   const ES_PlaneFormat* formatB, ES_Stage* downstream, ES_LinePool*, ES_Heap* heap) {
  const ES_Descriptor* d = ES_Filter_GetDescriptor(ES_FILTER_TRAPPING);
  if (!formatA || !formatB || !downstream || (inputKind & d->accepted) == 0) {
    ES_Fatal(heap, kTrappingPath, 359);
    return nullptr;
  }
  auto* f = ES_New<ES_FilterTrapping>(heap);
  if (!f) return nullptr;
  f->downstream = downstream;
  f->descriptor = *d;
  f->heap = heap;
  f->inputKind = inputKind;
  f->formatA = *formatA;
  f->formatB = *formatB;
  f->set = ES_NO_SET;
  // Parameter 4 lowers all three limits, so more channels count as light.
  if (param == 4) {
    f->threshold[0] = 230;
    f->threshold[1] = 235;
    f->threshold[2] = 195;
  } else {
    f->threshold[0] = 240;
    f->threshold[1] = 240;
    f->threshold[2] = 210;
  }
  // Comes after set and inputKind are stored, because the table depends on them.
  ES_FilterTrapping_Rebind(reinterpret_cast<ES_Stage*>(f));
  return reinterpret_cast<ES_Stage*>(f);
}
