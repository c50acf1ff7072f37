/*
 * Walks a page's per-line object lists and decodes each object into row spans, which end up as
 * text or as a pixel map. Objects sets the order that Dump and PageCoverage both follow;
 * ObjectSpans turns one object into spans and leaves the byte codes of span lists to
 * DecodeSpanList. Dump prints stored fields and decodes only span lists, so the edge rules in
 * ObjectSpans affect the coverage but not the text. The page is only read, and the pointers
 * Objects returns are the page's own.
 */
#include "PageManager/testing/pm_dl_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pm_testing {

std::vector<Span> DecodeSpanList(const PM_DLSpanList* list, int32_t y) {
  std::vector<Span> spans{{y, list->x0, list->x1}};
  // The codes start after the object header and the four bytes of x0 and x1. The counter includes
  // those four bytes, so they come off again to find the end.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(list) + sizeof(PM_DLObject) + 4;
  const uint8_t* end = p + (list->header.counter - 4);
  int32_t x0 = list->x0;
  int32_t line = y;
  while (p < end) {
    uint8_t b = *p++;
    if (b == PM_DL_SKIP_MARKER) {
      // A skip moves down without a span and keeps x0, so the next move still counts from the last
      // span's start.
      line += *p++;
      continue;
    }
    int32_t w, a, dx;
    // The top bits give the code length: 0 is one byte, 10 two, 11 four. For example 0x3D is 0 011
    // 1 101: width 3, one row down, start moved by 5 - 4 = 1.
    if ((b & 0x80) == 0) {
      w = (b >> 4) & 7;
      a = (b >> 3) & 1;
      dx = (b & 7) - 4;
    } else if ((b & 0xC0) == 0x80) {
      w = b & 0x3F;
      const uint8_t b2 = *p++;
      a = b2 >> 7;
      dx = (b2 & 0x7F) - 64;
    } else {
      const uint8_t b2 = *p++, b3 = *p++, b4 = *p++;
      w = ((b & 0x3F) << 8) | b2;
      a = b3 >> 7;
      dx = (((b3 & 0x7F) << 8) | b4) - 16384;
    }
    int32_t times = 1;
    // A byte of 1 to 15 here is a repeat count; read as a code it would have width 0. A zero byte
    // says the count is in the byte after it.
    if (p < end && *p >= 1 && *p <= 15) {
      times = *p++;
    } else if (p < end && *p == 0) {
      times = p[1];
      p += 2;
    }
    // The count is the total, and each round applies the same move again. From row 10 and x0 20,
    // 0x3D 0x04 gives rows 11 to 14 starting at 21, 22, 23 and 24.
    for (int32_t i = 0; i < times; ++i) {
      line += a;
      x0 += dx;
      spans.push_back({line, x0, x0 + w - 1});
    }
  }
  return spans;
}

std::vector<Span> ObjectSpans(const PM_DLObject* object, int32_t y) {
  std::vector<Span> spans;
  switch (object->flags & PM_DL_KIND_MASK) {
    case PM_DL_KIND_BOX: {
      auto* box = reinterpret_cast<const PM_DLBox*>(object);
      for (int32_t r = 0; r < object->rows; ++r) spans.push_back({y + r, box->x0, box->x1});
      break;
    }
    case PM_DL_KIND_HAIRLINE: {
      auto* h = reinterpret_cast<const PM_DLHairline*>(object);
      int32_t x = h->x;
      for (int32_t r = 0; r < object->rows; ++r) {
        // Positions are 16.16 fixed point and a row covers both its ends. With x and step both 1.5
        // the first row is columns 1..3, and the next starts at 3 again.
        const int32_t next = x + h->step;
        const int32_t a = x >> 16, b = next >> 16;
        spans.push_back({y + r, std::min(a, b), std::max(a, b)});
        x = next;
      }
      break;
    }
    case PM_DL_KIND_TRAPEZOID:
    case PM_DL_KIND_CENTRED_TRAPEZOID: {
      auto* t = reinterpret_cast<const PM_DLTrapezoid*>(object);
      const bool centred = (object->flags & PM_DL_KIND_MASK) == PM_DL_KIND_CENTRED_TRAPEZOID;
      int32_t l = t->left, rr = t->right;
      for (int32_t r = 0; r < object->rows; ++r) {
        int32_t a, b;
        // Centred edges round to the nearest column and leave out the right one: 2.5 to 5.5 covers
        // 3..5. The plain kind floors both edges and keeps the right one: 2..5.
        if (centred) {
          a = static_cast<int32_t>(static_cast<float>(l / 65536.0) + 0.5);
          b = static_cast<int32_t>(static_cast<float>(rr / 65536.0) + 0.5) - 1;
        } else {
          a = l >> 16;
          b = rr >> 16;
        }
        if (b >= a) spans.push_back({y + r, a, b});
        l += t->leftStep;
        rr += t->rightStep;
      }
      break;
    }
    case PM_DL_KIND_SPAN_LIST:
      spans = DecodeSpanList(reinterpret_cast<const PM_DLSpanList*>(object), y);
      break;
    default:
      break;
  }
  return spans;
}

std::vector<std::pair<int32_t, const PM_DLObject*>> Objects(const PM_DLPage* page) {
  std::vector<std::pair<int32_t, const PM_DLObject*>> all;
  for (int32_t y = 0; y < page->height; ++y) {
    std::vector<const PM_DLObject*> line;
    // The links run from newest to oldest, hence the reversal.
    for (const PM_DLObject* o = page->lineIndex->lineHeads[y]; o; o = o->next) line.push_back(o);
    for (auto it = line.rbegin(); it != line.rend(); ++it) all.emplace_back(y, *it);
  }
  return all;
}

std::string Dump(const PM_DLPage* page) {
  std::string out;
  char buffer[160];
  for (const auto& [y, o] : Objects(page)) {
    const uint32_t kind = o->flags & PM_DL_KIND_MASK;
    std::snprintf(buffer, sizeof buffer, "y=%d %s tag=%u serial=%u%s", y,
                  kind == PM_DL_KIND_BOX             ? "box"
                  : kind == PM_DL_KIND_HAIRLINE      ? "hairline"
                  : kind == PM_DL_KIND_TRAPEZOID     ? "trapezoid"
                  : kind == PM_DL_KIND_SPAN_LIST     ? "spans"
                                                     : "centred-trapezoid",
                  o->flags & PM_DL_TAG_MASK, o->flags >> 8, (o->flags & PM_DL_RASTER_PAINT) ? " raster" : "");
    out += buffer;
    if (!(o->flags & PM_DL_RASTER_PAINT)) {
      std::snprintf(buffer, sizeof buffer, " paint=%02x%02x%02x%02x", o->paint.solid[0], o->paint.solid[1],
                    o->paint.solid[2], o->paint.solid[3]);
      out += buffer;
    }
    if (kind == PM_DL_KIND_BOX) {
      auto* b = reinterpret_cast<const PM_DLBox*>(o);
      std::snprintf(buffer, sizeof buffer, " rows=%u x=%u..%u", o->rows, b->x0, b->x1);
    } else if (kind == PM_DL_KIND_HAIRLINE) {
      auto* h = reinterpret_cast<const PM_DLHairline*>(o);
      std::snprintf(buffer, sizeof buffer, " rows=%u x=%d step=%d", o->rows, h->x, h->step);
    } else if (kind == PM_DL_KIND_SPAN_LIST) {
      std::snprintf(buffer, sizeof buffer, " bytes=%u", o->counter - 4u);
      out += buffer;
      // The text in the buffer is already appended; without this the shared append below would add
      // it twice.
      buffer[0] = 0;
      for (const Span& s : DecodeSpanList(reinterpret_cast<const PM_DLSpanList*>(o), y)) {
        char one[40];
        std::snprintf(one, sizeof one, " %d:%d..%d", s.row, s.first, s.last);
        out += one;
      }
    } else {
      auto* t = reinterpret_cast<const PM_DLTrapezoid*>(o);
      std::snprintf(buffer, sizeof buffer, " rows=%u left=%d right=%d steps=%d,%d", o->rows, t->left, t->right,
                    t->leftStep, t->rightStep);
    }
    out += buffer;
    out += '\n';
  }
  return out;
}

Coverage PageCoverage(const PM_DLPage* page) {
  Coverage c(page->width, page->height);
  for (const auto& [y, o] : Objects(page))
    for (const Span& s : ObjectSpans(o, y)) c.SetSpan(s.row, s.first, s.last);
  return c;
}

std::string Coverage::Text() const {
  std::string out;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) out += At(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

}  // namespace pm_testing
