#pragma once
// A last stage for filter tests: hands out the pool's lines, and turns every
// run line it is given back into pixels (checking that its runs are in
// order, inside the announced width and without overlap) before it returns
// the line to the pool.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EdgeSink2/es_stage2.h"

namespace sif_testing {

struct CaptureStage {
  ES_Encoder2Ops ops;
  ES_LinePool* pool = nullptr;
  int32_t components = 1;
  int32_t variant = ES_NO_VARIANT;
  int32_t width = 0;
  int32_t lines = 0;  // announced
  int32_t starts = 0;
  int32_t ends = 0;
  int32_t endAnswer = 0;
  int32_t putAnswer = 0;
  std::vector<std::vector<uint8_t>> rows;  // components bytes a pixel
  std::vector<std::string> faults;         // malformed lines seen
  bool destroyed = false;

  explicit CaptureStage(ES_LinePool* p, int32_t c = 1) : ops{SelectVariant, Reset, Start, End, GetLine,
                                                             GetBand, PutRunLine, PutBuffer, Destroy},
                                                         pool(p), components(c) {}
  ES_Encoder2* Stage() { return reinterpret_cast<ES_Encoder2*>(this); }

 private:
  static CaptureStage* C(ES_Encoder2* s) { return reinterpret_cast<CaptureStage*>(s); }
  static int32_t SelectVariant(ES_Encoder2* s, int32_t flag) {
    C(s)->variant = flag;
    return 0;
  }
  static int32_t Reset(ES_Encoder2* s) {
    C(s)->variant = ES_NO_VARIANT;
    return 0;
  }
  static int32_t Start(ES_Encoder2* s, int32_t width, int32_t lines, const ES_PlaneFormat*) {
    C(s)->width = width;
    C(s)->lines = lines;
    ++C(s)->starts;
    return 0;
  }
  static int32_t End(ES_Encoder2* s) {
    ++C(s)->ends;
    return C(s)->endAnswer;
  }
  static ES_RunLine* GetLine(ES_Encoder2* s) { return ES_LinePool_GetRunLine(C(s)->pool); }
  static int32_t GetBand(ES_Encoder2*) { return 0; }
  static int32_t PutRunLine(ES_Encoder2* s, ES_RunLine* line) {
    CaptureStage* c = C(s);
    const int32_t n = c->components;
    std::vector<uint8_t> row(size_t(c->width > 0 ? c->width : 0) * size_t(n), 0);
    int32_t next = 0;
    for (int32_t i = 0; i < line->count; ++i) {
      const ES_Run& r = line->runs[i];
      if (r.start != next || r.end < r.start || r.end >= c->width) {
        c->faults.push_back("line " + std::to_string(c->rows.size()) + " run " + std::to_string(i) + ": " +
                            std::to_string(r.start) + ".." + std::to_string(r.end));
        break;
      }
      for (int32_t x = r.start; x <= r.end; ++x) {
        const uint8_t* p = (r.flags & ES_RUN_DATA) ? r.value.pixels + size_t(x - r.start) * size_t(n) : r.value.color;
        std::memcpy(&row[size_t(x) * size_t(n)], p, size_t(n));
      }
      next = r.end + 1;
    }
    if (next != c->width && c->faults.empty())
      c->faults.push_back("line " + std::to_string(c->rows.size()) + " covers " + std::to_string(next));
    c->rows.push_back(std::move(row));
    line->count = 0;
    ES_LinePool_PutRunLine(c->pool, line);
    return c->putAnswer;
  }
  static int32_t PutBuffer(ES_Encoder2*, ES_BandBuffer*) { return -1; }
  static int32_t Destroy(ES_Encoder2* s) {
    C(s)->destroyed = true;
    return 0;
  }
};

// Fills a pool line with one grey row (one byte a pixel): runs of equal
// values, every other one a copy run over the line's data area, the rest
// fill runs.
inline void RowToRuns(ES_RunLine* line, const uint8_t* row, int32_t width) {
  int32_t count = 0;
  line->hasData = 0;
  for (int32_t x = 0; x < width;) {
    int32_t e = x;
    while (e + 1 < width && row[e + 1] == row[x]) ++e;
    ES_Run r{};
    r.start = int16_t(x);
    r.end = int16_t(e);
    if (count % 2) {
      r.flags = ES_RUN_DATA;
      r.value.pixels = line->data + x;
      std::memcpy(line->data + x, row + x, size_t(e - x + 1));
      line->hasData = 2;
    } else {
      r.value.color[0] = row[x];
    }
    line->runs[count++] = r;
    x = e + 1;
  }
  line->count = count;
}

// Where the band's pixel x lands: x + h on a line of l pixels. The margin
// shows an edge fill run's colour, or 0 beside an edge copy run (RowToRuns
// makes the first run a fill run; the last is a copy run when the row has
// an even number of runs).
inline std::vector<uint8_t> FaxPlace(const uint8_t* row, int32_t a, int32_t l, int32_t h) {
  int32_t runs = 0;
  for (int32_t x = 0; x < a; ++x) runs += x == 0 || row[x] != row[x - 1];
  const uint8_t left = row[0];
  const uint8_t right = runs % 2 ? row[a - 1] : 0;
  std::vector<uint8_t> out(static_cast<size_t>(l));
  for (int32_t x = 0; x < l; ++x) {
    const int32_t s = x - h;
    out[size_t(x)] = s < 0 ? left : s >= a ? right : row[s];
  }
  return out;
}

}  // namespace sif_testing
