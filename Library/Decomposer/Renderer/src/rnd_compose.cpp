/*
 * Composes a page line by line: each line is fetched from the distributor, the objects of the
 * active list are put on it, and it is handed back. A line with a nonzero flag byte is expanded to
 * pixels and painted back to front; other lines are built as runs, front to back, which skips the
 * per-pixel work for plain fills. The active list lives in Pass and is kept sorted by serial, in
 * the direction the current line needs. Objects store their own progress and step it once a line,
 * so lines must be composed in order from 0, once each.
 */
#include "Renderer/src/rnd_compose.h"

#include <algorithm>
#include <cstring>

#include "Renderer/src/rnd_distributor.h"
#include "Renderer/src/rnd_raster_support.h"
#include "Renderer/src/spans/rnd_span_list.h"
#include "Imager/src/colour/cst_convert.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Returns from the function it is used in, so that function must return int32_t. As a macro it
// reports the line of the failing check.
#define RND_FAIL(renderer)                                               \
  do {                                                                   \
    RND_ReportFailure((renderer)->heap, RND_PATH_DL_RENDERER, __LINE__); \
    return 1;                                                            \
  } while (0)

// Masked but not shifted: good for comparing two objects, not as a count. A higher serial lies
// further in front.
uint32_t Serial(const PM_DLObject* o) { return o->flags & PM_DL_SERIAL_MASK; }
int32_t Tag(const PM_DLObject* o) { return int32_t(o->flags & PM_DL_TAG_MASK); }
bool IsRaster(const PM_DLObject* o) { return (o->flags & PM_DL_RASTER_PAINT) != 0; }

// Eight bytes in one word: the raster's address for a raster object, the colour bytes for a solid
// one. Painters and span list take both through the same parameter.
uint64_t PaintOf(const PM_DLObject* o) {
  uint64_t paint;
  std::memcpy(&paint, &o->paint, sizeof paint);
  return paint;
}

// Relinks in place, so the old head becomes the tail and pointers to it no longer reach the whole
// list.
PM_DLObject* Reverse(PM_DLObject* list) {
  PM_DLObject* reversed = nullptr;
  while (list) {
    PM_DLObject* next = list->next;
    list->next = reversed;
    reversed = list;
    list = next;
  }
  return reversed;
}

// Merges the new objects into the active list, both in the same order;
// on equal serials the new object comes first.
PM_DLObject* Merge(PM_DLObject* active, PM_DLObject* added, bool ascending) {
  // A dummy head on the stack lets the first object be appended like the others.
  PM_DLObject head{};
  PM_DLObject* tail = &head;
  while (active && added) {
    // Descending, active 9, 4 and added 7, 4 give 9, 7, new 4, old 4. Both lists must already be
    // sorted this way, or the result is not sorted.
    const bool takeNew = ascending ? Serial(added) <= Serial(active) : Serial(added) >= Serial(active);
    // A reference to the chosen list's head, so that stepping it below moves that list on and
    // leaves the other alone.
    PM_DLObject*& from = takeNew ? added : active;
    tail->next = from;
    tail = from;
    from = from->next;
  }
  tail->next = active ? active : added;
  return head.next;
}

// Decodes the span code at p: line advance, x0 step, width and length.
bool DecodeCode(const uint8_t* b, uint32_t p, uint32_t size, int32_t* a, int32_t* dx, int32_t* w, uint32_t* len) {
  const uint8_t c = b[p];
  // Short form, one byte: width in bits 6..4, line advance in bit 3, x step plus 4 in bits 2..0.
  // 0x3D gives width 3, advance 1, step 5 - 4 = 1.
  if ((c & 0x80) == 0) {
    *w = (c >> 4) & 7;
    *a = (c >> 3) & 1;
    *dx = (c & 7) - 4;
    *len = 1;
  } else if ((c & PM_DL_CODE_FORM_MASK) == PM_DL_CODE_MEDIUM) {
    // Medium form: width up to 63, step -64..63. A second byte of 0xC2 means advance 1 and step 66
    // - 64 = 2. The length is checked before the second byte is read.
    if (p + 2 > size) return false;
    *w = c & 0x3F;
    *a = b[p + 1] >> 7;
    *dx = (b[p + 1] & 0x7F) - 64;
    *len = 2;
  } else {
    // Long form: 14 bits of width, high bits first, and a step of -16384..16383.
    if (p + 4 > size) return false;
    *w = ((c & 0x3F) << 8) | b[p + 1];
    *a = b[p + 2] >> 7;
    *dx = (((b[p + 2] & 0x7F) << 8) | b[p + 3]) - 16384;
    *len = 4;
  }
  // Width 0 counts as broken, since the caller's x1 = x0 + w - 1 would end before x0.
  return *w >= 1;
}

// The spans of an object on the current line, each through give(x0, x1);
// true when the object is done after this line.
template <typename Give>
bool ObjectSpans(PM_DLObject* o, Give&& give) {
  // For boxes, hairlines and trapezoids, counter is the number of lines done and rows the total.
  // The span list uses the same two fields differently, see there.
  switch (o->flags & PM_DL_KIND_MASK) {
    case PM_DL_KIND_BOX: {
      auto* box = reinterpret_cast<PM_DLBox*>(o);
      give(int32_t(box->x0), int32_t(box->x1));
      return ++o->counter >= o->rows;
    }
    case PM_DL_KIND_HAIRLINE: {
      auto* h = reinterpret_cast<PM_DLHairline*>(o);
      // x and step are 16.16 fixed point. The span runs from this line's column to the next
      // line's, so that neighbouring lines join: x 10.0 with step 2.5 covers 10..12, then 12..15.
      // The sum is unsigned because signed overflow is undefined.
      const int32_t x = h->x, next = int32_t(uint32_t(h->x) + uint32_t(h->step));
      h->x = next;
      const int32_t a = uint16_t(x >> 16), b = uint16_t(next >> 16);
      // A negative step makes the next column the smaller one.
      give(std::min(a, b), std::max(a, b));
      return ++o->counter >= o->rows;
    }
    case PM_DL_KIND_TRAPEZOID:
    case PM_DL_KIND_CENTRED_TRAPEZOID: {
      auto* t = reinterpret_cast<PM_DLTrapezoid*>(o);
      int32_t x0, x1;
      if ((o->flags & PM_DL_KIND_MASK) == PM_DL_KIND_TRAPEZOID) {
        // Both edges are cut to whole columns and the right one is included: edges 2.5 and 6.5
        // give 2..6.
        x0 = t->left >> 16;
        x1 = t->right >> 16;
      } else {
        // The centred kind rounds both edges and leaves out the right one: 2.5 and 6.5 round to 3
        // and 7, giving 3..6.
        x0 = int32_t(double(float(t->left / 65536.0)) + 0.5);
        x1 = int32_t(double(float(t->right / 65536.0)) + 0.5) - 1;
      }
      // A line may be empty here; the edges and the counter still move on below.
      if (x1 >= x0) give(x0, x1);
      t->left = int32_t(uint32_t(t->left) + uint32_t(t->leftStep));
      t->right = int32_t(uint32_t(t->right) + uint32_t(t->rightStep));
      return ++o->counter >= o->rows;
    }
    case PM_DL_KIND_SPAN_LIST: {
      auto* list = reinterpret_cast<PM_DLSpanList*>(o);
      // Payload: x0, x1 of the previous span, then the codes.
      uint8_t* b = reinterpret_cast<uint8_t*>(list) + sizeof(PM_DLObject);
      // In a span list counter holds the payload size in bytes and rows the offset of the next
      // code, 0 before the first line.
      const uint32_t size = o->counter;
      uint32_t p = o->rows;
      int32_t x0 = list->x0, x1 = list->x1;
      int32_t allowance;
      if (p == 0) {
        // The first span is stored outright, in the four bytes skipped next. With allowance 0 the
        // following codes join this line as long as they do not advance.
        give(x0, x1);
        p = 4;
        allowance = 0;
      } else {
        // A skip marker is followed by a count of empty lines. Each such line lowers the count in
        // the payload itself; at 0 the marker is passed and this same line draws. A count of 2
        // gives two empty lines and a drawn third.
        if (p + 1 < size && b[p] == PM_DL_SKIP_MARKER) {
          if (b[p + 1] != 0) {
            --b[p + 1];
            return false;
          }
          p += 2;
        }
        // A later line may take one advance, the one that opens it. Codes with advances 0, 1, 0, 1
        // therefore put one code on the first line, two on the second and one on the third.
        allowance = 1;
      }
      int32_t advances = 0;
      while (p < size && b[p] != PM_DL_SKIP_MARKER) {
        int32_t a, dx, w;
        uint32_t len;
        if (!DecodeCode(b, p, size, &a, &dx, &w, &len)) {
          p = size;  // a broken code ends the object
          break;
        }
        // p still points at this code, so the next line starts with it.
        if (advances + a > allowance) break;
        advances += a;
        x0 += dx;
        x1 = x0 + w - 1;
        const uint32_t after = p + len;
        // A repeat count may follow the code, as a pair or as a single byte 1..15. Such a byte
        // cannot be a short code, whose width would be 0. While the count is above 1 it is lowered
        // and p stays put, so a count of 3 uses the code three times: with an advance on three
        // lines, without one on the same line.
        if (after < size && b[after] == PM_DL_REPEAT_PAIR && after + 1 < size) {
          if (b[after + 1] <= 1) p = after + 2;
          else --b[after + 1];
        } else if (after < size && b[after] >= 1 && b[after] <= 15) {
          if (b[after] == 1) p = after + 1;
          else --b[after];
        } else {
          p = after;
        }
        give(x0, x1);
      }
      // Codes are relative to the previous span, so position and offset must survive until the
      // next line.
      list->x0 = uint16_t(x0);
      list->x1 = uint16_t(x1);
      o->rows = uint16_t(p);
      return p >= size;
    }
    default:
      // An unknown kind draws nothing and leaves the active list at once.
      return true;
  }
}

// What one page's composition carries from line to line. The active list is threaded through the
// objects' own next links, so an object can be in one list at a time.
struct Pass {
  RND_DLRenderer* r;
  PM_DLPage* page;
  bool ropPath;
  RQ_ColorParam* converter;
  PM_DLObject* active;
  // The present order of active: true for back to front, as pixel lines need, false for front to
  // back, as run lines need.
  bool ascending;
  int32_t failed;
};

#define PASS_FAIL(pass)                                                \
  do {                                                                 \
    RND_ReportFailure((pass).r->heap, RND_PATH_DL_RENDERER, __LINE__); \
    return 1;                                                          \
  } while (0)

// Channel i moves to byte channelMap[i]. The copy is needed because source and target are the same
// bytes: map 3, 2, 1, 0 turns 10 20 30 00 into 00 30 20 10.
void Arrange(const RND_DLRenderer* r, uint8_t* colour, int32_t bytes) {
  uint8_t in[4];
  std::memcpy(in, colour, 4);
  for (int32_t i = 0; i < bytes; ++i) colour[std::clamp(r->channelMap[i], 0, 3)] = in[i];
}

// Prepares the paints of objects entering the active list. Solid colours are overwritten in place,
// so a second call for the same object would convert its colour twice.
int32_t Activate(Pass& pass, PM_DLObject* added, int32_t y) {
  RND_DLRenderer* r = pass.r;
  for (PM_DLObject* o = added; o; o = o->next) {
    const int32_t t = Tag(o);
    if (!IsRaster(o)) {
      // Raster operations work on internal colours; the finished line is converted instead.
      if (pass.ropPath) continue;
      if (pass.converter) CST_ConvertPixel(pass.converter, o->paint.solid, t);
      if (!r->identity) Arrange(r, o->paint.solid, r->outputBytes);
      continue;
    }
    PM_DLRaster* raster = o->paint.raster;
    const int32_t objectClass = pass.ropPath || !pass.converter ? -1 : t;
    // With ropPath the order is passed as 1, the value identity has when no channel needs to move.
    const int32_t order = pass.ropPath ? 1 : r->identity;
    if (raster->rasterClass == PM_DL_RASTER_IMAGE) {
      RND_DLRasterSupport_Attach(r->support, raster, y, objectClass, order);
      if (raster->image.pattern) RND_DLRasterSupport_ConvertPaint(r->support, raster->image.pattern, objectClass, order);
    } else {
      RND_DLRasterSupport_ConvertPaint(r->support, raster, objectClass, order);
    }
  }
  return 0;
}

// A pattern's cells along x0..x1 as runs of its colours.
int32_t PatternRuns(Pass& pass, const PM_DLRaster* raster, int32_t y, int32_t x0, int32_t x1, int32_t tag) {
  // Kind 2 is not built from two colours, so it cannot become fill runs here.
  if (raster->kind == 2) PASS_FAIL(pass);
  const PM_DLPatternRaster& pt = raster->pattern;
  // An empty pattern draws nothing; going on would divide by zero.
  if (pt.width == 0 || pt.height == 0) return 0;
  const int32_t w = pt.width;
  // The second modulo keeps the row in range above the origin: y 3, origin 5, height 4 gives -2,
  // then 2.
  const int32_t j = ((y - pt.originY) % pt.height + pt.height) % pt.height;
  int32_t i = ((x0 - pt.originX) % w + w) % w;
  const uint8_t* row = pt.data + size_t(j) * w;
  // Only four bytes are copied in below, so the upper half must start as zero.
  uint64_t first = 0, second = 0;
  std::memcpy(&first, pt.firstColour, 4);
  std::memcpy(&second, pt.secondColour, 4);
  for (int32_t x = x0; x <= x1;) {
    const bool set = row[i] == 0xFF;
    const int32_t start = x;
    // Joins equal neighbouring cells, also across the wrap. Cells FF FF 00 from cell 0 over x 0..4
    // give runs 0..1, 2..2 and 3..4.
    while (x <= x1 && (row[i] == 0xFF) == set) {
      ++x;
      if (++i == w) i = 0;
    }
    // Clear cells get a colour for kind 1. For other kinds they add no run, and what lies behind
    // shows through.
    if (set) RND_SpanList_Add(pass.r->spans, first, tag, start, x - 1);
    else if (raster->kind == 1) RND_SpanList_Add(pass.r->spans, second, tag, start, x - 1);
  }
  return 0;
}

// Run composition of the active list (front-most first) into runs with the
// line's data area data; the run count in count.
int32_t ComposeRuns(Pass& pass, int32_t y, ES_Run* runs, uint8_t* data, const ES_Run& background, int32_t* count,
                    bool* hasRaster) {
  RND_DLRenderer* r = pass.r;
  RND_SpanList_BeginLine(r->spans, runs);
  *hasRaster = false;
  int32_t failed = 0;
  // Points at the link leading to the current object, so a finished one is unlinked without a
  // special case for the head.
  PM_DLObject** link = &pass.active;
  while (PM_DLObject* o = *link) {
    const int32_t tag = Tag(o);
    const uint64_t paint = PaintOf(o);
    const bool raster = IsRaster(o);
    const bool pattern = raster && o->paint.raster->rasterClass == PM_DL_RASTER_PATTERN;
    if (raster) *hasRaster = true;
    // Must run even for an object that is fully hidden, because it also moves the object on to its
    // next line.
    const bool done = ObjectSpans(o, [&](int32_t x0, int32_t x1) {
      x0 = std::max(x0, 0);
      x1 = std::min(x1, r->width - 1);
      if (x1 < x0) return;
      if (pattern) {
        failed |= PatternRuns(pass, o->paint.raster, y, x0, x1, tag);
      } else {
        RND_SpanList_Add(r->spans, paint, int32_t(o->flags & 0x83), x0, x1);
      }
    });
    if (done) *link = o->next;
    else link = &o->next;
  }
  if (failed) return 1;
  uint64_t backgroundPaint;
  std::memcpy(&backgroundPaint, background.value.color, 8);
  // Added last and across the full width, the background takes the columns no object has claimed.
  RND_SpanList_Add(r->spans, backgroundPaint, 3, 0, r->width - 1);
  RND_SpanList_EndLine(r->spans, count);
  if (!*hasRaster) return 0;
  const int32_t b = pass.ropPath ? 4 : r->outputBytes;
  if (b != 4 && b != 1) PASS_FAIL(pass);
  r->repeatDetection = r->fileMode ? 0 : 1;
  const RND_Painter paintImage = b == 4 ? RND_PaintImage32 : RND_PaintImage8;
  for (int32_t k = 0; k < *count; ++k) {
    ES_Run& run = runs[k];
    if ((run.flags & ES_RUN_DATA) == 0) continue;
    uint64_t paint;
    std::memcpy(&paint, run.value.color, 8);
    PM_DLRaster* raster = RND_Raster(paint);
    // Tag -1 leaves the tag line alone, as the runs carry their own tags here.
    paintImage(r, paint, y, run.start, run.end, data, -1);
    // Tested after painting and cleared at once, so that one run's answer does not reach the next.
    if (raster->repeat == 1) {
      run.flags |= ES_RUN_SAME_ABOVE;
      raster->repeat = 0;
    }
    // From here on the run refers to its pixels, no longer to its raster.
    run.value.pixels = data + size_t(run.start) * b;
  }
  return 0;
}

// The line's runs converted from the internal layout to the output's.
int32_t ConvertRuns(Pass& pass, ES_RunLine* line) {
  RND_DLRenderer* r = pass.r;
  // Without a converter and with equal channel order, internal and output pixels are the same.
  if (!pass.converter && r->identity) return 0;
  const int32_t b = r->outputBytes;
  const int32_t sourceComponents = r->internal.colorMode == 4 ? 4 : 3;
  for (int32_t k = 0; k < line->count; ++k) {
    ES_Run& run = line->runs[k];
    if ((run.flags & ES_RUN_DATA) == 0) {
      RND_ConvertFill(r, &run, pass.converter);
      continue;
    }
    const uint32_t n = uint32_t(run.end - run.start + 1);
    // Pixels are read four bytes apart and written b apart in the same buffer. With b 1, run
    // 100..199 is read from byte 400 and written from byte 100. Runs go left to right, so a run's
    // output ends before the next run's source begins.
    uint8_t* from = line->data + size_t(run.start) * 4;
    uint8_t* to = line->data + size_t(run.start) * b;
    RND_LineDesc src{uint16_t(pass.converter ? sourceComponents : 4), 4, n, {from, from + 1, from + 2, from + 3}};
    RND_LineDesc dst{uint16_t(b), uint16_t(b), n, {}};
    // With one output byte the four channel addresses coincide.
    for (int i = 0; i < 4; ++i) dst.address[i] = to + (b == 1 ? 0 : std::clamp(r->channelMap[i], 0, 3));
    if (pass.converter) {
      RND_DLRasterSupport_ConvertLine(r->support, &src, &dst, run.flags & ES_RUN_TAG_MASK);
    } else if (RND_DLRasterSupport_CopyComponents(&src, &dst) != 0) {
      RND_ReportFailure(r->heap, RND_PATH_DL_RENDERER, __LINE__);  // the run stays as it is
    }
    run.value.pixels = to;
  }
  return 0;
}

// Every run into pixels of b bytes; the tag line takes the runs' tags.
int32_t Expand(Pass& pass, ES_RunLine* line, int32_t b) {
  RND_DLRenderer* r = pass.r;
  if (b != 4 && b != 1) PASS_FAIL(pass);
  // All ones is tag 3 for each pixel, the background. A width of 100 needs 7 words.
  std::fill(r->tagLine, r->tagLine + (r->width + 15) / 16, 0xFFFFFFFFu);
  for (int32_t k = 0; k < line->count; ++k) {
    ES_Run& run = line->runs[k];
    if ((run.flags & ES_RUN_DATA) == 0) {
      if (b == 4) {
        uint32_t colour;
        std::memcpy(&colour, run.value.color, 4);
        std::fill(reinterpret_cast<uint32_t*>(line->data) + run.start,
                  reinterpret_cast<uint32_t*>(line->data) + run.end + 1, colour);
      } else {
        std::fill(line->data + run.start, line->data + run.end + 1, run.value.color[0]);
      }
      // The fill is now a data run; flags other than the tag are dropped. Runs that were data
      // already must have their pixels in place at b bytes each.
      run.flags = (run.flags & ES_RUN_TAG_MASK) | ES_RUN_DATA;
      run.value.pixels = line->data + size_t(run.start) * b;
    }
    RND_TagLine_Fill(r, run.start, run.end, run.flags & ES_RUN_TAG_MASK);
  }
  return 0;
}

// Runs cut from the tag line, a word (16 pixels) at a time.
void RunsFromTags(RND_DLRenderer* r, ES_RunLine* line, int32_t b) {
  // Tags 3 on 0..19 and 1 on 20..39 give exactly those two runs, which replace the line's former
  // ones.
  int32_t count = 0, start = 0, tag = int32_t(r->tagLine[0] >> 30);
  auto close = [&](int32_t end) {
    ES_Run& run = line->runs[count++];
    run.flags = tag | ES_RUN_DATA;
    run.start = int16_t(start);
    run.end = int16_t(end);
    run.value.pixels = line->data + size_t(start) * b;
  };
  const int32_t words = (r->width + 15) / 16;
  for (int32_t w = 0; w < words; ++w) {
    const uint32_t word = r->tagLine[w];
    // A word holding the current tag sixteen times has no boundary and is skipped. A last word
    // reaching past the line is read pixel by pixel, since its spare bits mean nothing.
    if (word == r->tagWord[tag] && w * 16 + 15 < r->width) continue;
    for (int32_t i = 0; i < 16; ++i) {
      const int32_t x = w * 16 + i;
      if (x >= r->width) break;
      const int32_t t = int32_t((word >> (30 - 2 * i)) & 3);
      if (t != tag) {
        close(x - 1);
        start = x;
        tag = t;
      }
    }
  }
  // The last run is still open at the right edge, so there is at least one run.
  close(r->width - 1);
  line->count = count;
  line->hasData = 1;
}

// Paints the active list in ascending order, later objects over earlier ones, while the tag line
// records whose pixels remain. The runs are then cut anew from the tags.
int32_t ComposePixels(Pass& pass, int32_t y, ES_RunLine* line, bool ropLine) {
  RND_DLRenderer* r = pass.r;
  RND_Painter image, pattern, solid;
  if (pass.ropPath) {
    if (ropLine) {
      image = RND_PaintRopImage32;
      pattern = RND_PaintRopPattern32;
      solid = RND_PaintRopSolid32;
    } else {
      // A line without raster operations on such a page still uses the internal 32-bit layout, but
      // plain painters will do.
      image = RND_PaintImage32;
      pattern = RND_PaintPattern32;
      solid = RND_PaintSolidMasked32;
    }
  } else if (r->outputBytes == 4 && (r->format.colorMode == 2 || r->format.colorMode == 3)) {
    image = RND_PaintImage32;
    pattern = RND_PaintPattern32;
    solid = RND_PaintSolidMasked32;
  } else if (r->outputBytes == 4 && r->format.colorMode == 4) {
    image = RND_PaintImage32;
    pattern = RND_PaintPattern32;
    solid = RND_PaintSolid32;
  } else if (r->outputBytes == 1) {
    image = RND_PaintImage8;
    pattern = RND_PaintPattern8;
    solid = RND_PaintSolid8;
  } else {
    PASS_FAIL(pass);
  }
  // The runs cut from the tags carry no same-as-above flag, so detection is of no use here.
  r->repeatDetection = 0;
  PM_DLObject** link = &pass.active;
  while (PM_DLObject* o = *link) {
    const int32_t tag = Tag(o);
    RND_Painter painter = solid;
    uint64_t paint = PaintOf(o);
    if (IsRaster(o)) {
      painter = o->paint.raster->rasterClass == PM_DL_RASTER_IMAGE ? image : pattern;
    } else {
      // A solid colour is one 32-bit word, including the operation code in its top byte on lines
      // with raster operations.
      paint &= 0xFFFFFFFFu;
    }
    const bool done = ObjectSpans(o, [&](int32_t x0, int32_t x1) {
      // Painters write where they are told: keep them on the line.
      x0 = std::max(x0, 0);
      x1 = std::min(x1, r->width - 1);
      if (x1 >= x0) painter(r, paint, y, x0, x1, line->data, tag);
    });
    if (done) *link = o->next;
    else link = &o->next;
  }
  RunsFromTags(r, line, pass.ropPath ? 4 : r->outputBytes);
  return 0;
}

// The objects' runs of work line A over the line's own runs where A has
// background (tag 3).
void MergeOver(RND_DLRenderer* r, ES_RunLine* line, int32_t b) {
  // The merged runs are built in line B, because the line's own runs are still being read. Runs do
  // not overlap and cover at least one pixel each, so they fit in an array of one run per column.
  ES_Run* merged = r->lineB.runs;
  int32_t count = 0;
  int32_t k = 0;  // the line's run at or before the current position
  bool data = false;
  auto put = [&](const ES_Run& run) {
    if ((run.flags & ES_RUN_DATA) == 0 && count > 0) {
      ES_Run& last = merged[count - 1];
      // Touching fills of equal flags and colour become one: 0..9 and 10..19 turn into 0..19. Data
      // runs stay separate.
      if ((last.flags & ES_RUN_DATA) == 0 && last.flags == run.flags &&
          std::memcmp(last.value.color, run.value.color, 4) == 0 && last.end + 1 == run.start) {
        last.end = run.end;
        return;
      }
    }
    merged[count++] = run;
  };
  for (int32_t a = 0; a < r->lineA.count; ++a) {
    const ES_Run& run = r->lineA.runs[a];
    if ((run.flags & ES_RUN_TAG_MASK) == 3) {
      while (k < line->count && line->runs[k].end < run.start) ++k;
      // With background 10..29 in A and own runs 0..19 and 20..39, the pieces are 10..19 and
      // 20..29. k is not moved past them, as a long run may show again in a later gap.
      for (int32_t j = k; j < line->count && line->runs[j].start <= run.end; ++j) {
        ES_Run piece = line->runs[j];
        piece.start = std::max(piece.start, run.start);
        piece.end = std::min(piece.end, run.end);
        put(piece);
      }
    } else {
      if ((run.flags & ES_RUN_DATA) != 0) {
        // Object pixels move into the line's buffer, so that all data runs end up in one place.
        // The gaps keep the line's own pixels.
        std::memcpy(line->data + size_t(run.start) * b, r->lineA.data + size_t(run.start) * b,
                    size_t(run.end - run.start + 1) * b);
      }
      put(run);
    }
    if (run.end >= r->width - 1) break;
  }
  for (int32_t i = 0; i < count; ++i) {
    ES_Run run = merged[i];
    if ((run.flags & ES_RUN_DATA) != 0) {
      // Worked out anew from start, since a cut piece begins later than its run and A's runs
      // pointed into A's buffer.
      run.value.pixels = line->data + size_t(run.start) * b;
      data = true;
    }
    line->runs[i] = run;
  }
  line->count = count;
  if (data) line->hasData = 2;
}

int32_t ComposeLine(Pass& pass, int32_t y, ES_RunLine* line, bool background) {
  RND_DLRenderer* r = pass.r;
  PM_DLLineIndex* index = pass.page->lineIndex;
  const uint8_t flags = index->lineFlags ? index->lineFlags[y] : 0;
  PM_DLObject* added = index->lineHeads ? index->lineHeads[y] : nullptr;
  // These objects are about to be relinked into the active list; an old head would lead into the
  // middle of it.
  if (index->lineHeads) index->lineHeads[y] = nullptr;
  if (flags != 0) {
    const int32_t b = pass.ropPath ? 4 : r->outputBytes;
    // Without ropPath the objects' colours are already in output form, so what lies under them
    // must be too.
    if (!pass.ropPath && ConvertRuns(pass, line) != 0) return 1;
    if (Expand(pass, line, b) != 0) return 1;
    // Line lists are in descending order, while painting needs ascending.
    added = Reverse(added);
    // The list is turned round just when the kind of line changes, not on each line.
    if (!pass.ascending) {
      pass.active = Reverse(pass.active);
      pass.ascending = true;
    }
    RND_DLRasterSupport_StartBand(r->support, y);
    Activate(pass, added, y);
    pass.active = Merge(pass.active, added, true);
    if (ComposePixels(pass, y, line, (flags & PM_DL_LINE_ROP) != 0) != 0) return 1;
  } else {
    if (pass.ascending) {
      pass.active = Reverse(pass.active);
      pass.ascending = false;
    }
    RND_DLRasterSupport_StartBand(r->support, y);
    Activate(pass, added, y);
    pass.active = Merge(pass.active, added, false);
    // With ropPath the fill is converted together with the line at the end; otherwise it must be
    // in output form now.
    const ES_Run& fill = pass.ropPath ? r->internalBackground : r->outputBackground;
    bool hasRaster = false;
    if (!background) {
      if (ComposeRuns(pass, y, line->runs, line->data, fill, &line->count, &hasRaster) != 0) return 1;
      if (hasRaster) line->hasData = 2;
    } else {
      // The line has content of its own, so the objects are composed in work line A and laid over
      // it afterwards.
      if (ComposeRuns(pass, y, r->lineA.runs, r->lineA.data, fill, &r->lineA.count, &hasRaster) != 0) return 1;
      if (!pass.ropPath && ConvertRuns(pass, line) != 0) return 1;
      MergeOver(r, line, pass.ropPath ? 4 : r->outputBytes);
    }
  }
  if (pass.ropPath) {
    // The line is composed in the internal layout; now the output's.
    if (ConvertRuns(pass, line) != 0) return 1;
  }
  return 0;
}

}  // namespace

void RND_ConvertFill(RND_DLRenderer* r, ES_Run* run, RQ_ColorParam* converter) {
  if (converter) CST_ConvertPixel(converter, run->value.color, run->flags & ES_RUN_TAG_MASK);
  // Reordering comes last, because the converter is handed the colour before channelMap has moved
  // any channel.
  if (!r->identity) Arrange(r, run->value.color, r->outputBytes);
}

int32_t RND_ComposePage(RND_DLRenderer* r, PM_DLPage* page, bool ropPath, RQ_ColorParam* converter) {
  Pass pass{r, page, ropPath, converter, nullptr, false, 0};
  const RND_DistributorCalls& calls = RND_Distributor();
  r->missingRows = 0;
  for (int32_t y = 0; y < page->height; ++y) {
    ES_RunLine* line = calls.getLine(r->distributor);
    if (!line) RND_FAIL(r);
    // The run arrays hold maxWidth entries; a larger count would be read past their end.
    if (line->count < 0 || line->count > r->maxWidth) RND_FAIL(r);
    const bool background = line->count > 0;
    if (!background) {
      // In internal colours, because pixel lines convert it like any other run. Run lines
      // overwrite it.
      line->runs[0] = r->internalBackground;
      line->count = 1;
    }
    if (ComposeLine(pass, y, line, background) != 0) return 1;
    // An image whose band rows could not be loaded was left unpainted.
    if (r->missingRows) RND_FAIL(r);
    // Each line is handed back before the next one is asked for.
    if (calls.putLine(r->distributor) != 0) RND_FAIL(r);
  }
  return 0;
}

#undef PASS_FAIL
#undef RND_FAIL
