/*
 * Turns rows of pixels into an encoded page and such a page back into rows, so that a test can
 * compare the two. EncodePage packs each row into a run line with FillLine, feeds it to the
 * encoder and takes the bytes from the fixture's shared Written() string. DecodePage puts bytes
 * into a memory file, reads it through a decoder and unpacks the lines with ReadLine. Both need
 * the same AllaSetup, and both build and tear down their own pool, buffer and stage on the
 * caller's heap.
 */
#pragma once
// Pages through the ALLA encoder and back through the ALLA decoder, as
// pixel rows: each pixel its value (bytes 0..3) and its run flags byte.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "EdgeSink/testing/es_fixture.h"

namespace es_testing {

struct Pixel {
  uint32_t value;
  uint8_t flags;  // tag in bits 0-1, ES_RUN_DATA for data pixels
  bool operator==(const Pixel&) const = default;
};
using Row = std::vector<Pixel>;

// The row as runs: fill runs where flags and value stay, data runs where
// flags stay.
inline void FillLine(ES_RunLine* line, const Row& row, int32_t bpp) {
  int32_t count = 0;
  bool data = false;
  for (int32_t x = 0; x < int32_t(row.size()); ++x) {
    const Pixel& p = row[size_t(x)];
    // Pixels of fill runs are stored here too, so the data area holds the whole row and a data run
    // can point straight at its first pixel.
    uint8_t* at = line->data + bpp * x;
    for (int32_t k = 0; k < bpp; ++k) at[k] = uint8_t(p.value >> (8 * k));
    const bool isData = (p.flags & ES_RUN_DATA) != 0;
    if (x > 0) {
      ES_Run& last = line->runs[count - 1];
      // Data pixels join on equal flags alone, fill pixels need equal values too. Fill values 5 5
      // 7 with the same flags give two runs, 0-1 and 2-2; as data pixels they give one run, 0-2.
      if (uint8_t(last.flags) == p.flags && (isData || row[size_t(x - 1)].value == p.value)) {
        last.end = int16_t(x);
        continue;
      }
    }
    ES_Run& r = line->runs[count++];
    r = ES_Run{};
    r.flags = p.flags;
    r.start = r.end = int16_t(x);
    if (isData) {
      r.value.pixels = at;
      data = true;
    } else {
      for (int32_t k = 0; k < bpp; ++k) r.value.color[k] = uint8_t(p.value >> (8 * k));
    }
  }
  line->count = count;
  // 0 means no data run, 1 that the only run is data, 2 that data runs stand among others.
  line->hasData = data ? (count == 1 ? 1 : 2) : 0;
}

inline Row ReadLine(const ES_RunLine* line, int32_t width, int32_t bpp) {
  // A pixel that no run covers keeps flags 0xEE, so a gap in the decoded runs shows up as a
  // difference from the source row.
  Row row(size_t(width), Pixel{0, 0xEE});
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    for (int32_t x = r.start; x <= r.end && x < width; ++x) {
      uint32_t v = 0;
      for (int32_t k = 0; k < bpp; ++k) {
        const uint8_t b = (r.flags & ES_RUN_DATA) ? r.value.pixels[bpp * (x - r.start) + k] : r.value.color[k];
        v |= uint32_t(b) << (8 * k);
      }
      row[size_t(x)] = Pixel{v, uint8_t(r.flags)};
    }
  }
  return row;
}

struct AllaSetup {
  int32_t colorMode = 0;
  int32_t extra = 0;  // tag width in the low byte, tag-first in the top byte
  int32_t bytesPerPixel = 1;  // of the chosen format and the lines
  int32_t extraPosition = 0;
  int32_t form = 0;
  ES_PlaneFormat Format() const { return ES_PlaneFormat{colorMode, bytesPerPixel, extraPosition, 0}; }
  // Follows the colour mode, not bytesPerPixel: modes 0 and 1 use one byte a pixel in the lines,
  // higher modes four.
  int32_t LineBytes() const { return colorMode <= 1 ? 1 : 4; }
};

// The stream of one page; failed set when a stage answered otherwise than
// expected.
inline std::string EncodePage(SIF_MemoryContext* heap, const AllaSetup& s, int32_t width,
                              const std::vector<Row>& rows, bool* failed = nullptr, int32_t window = 1 << 16) {
  const ES_Descriptor d{0, 0, 4, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, int32_t(rows.size()), 4, &d);
  ES_Buffer* out = s.form == 1 ? ES_Buffer_Create(ES_BUFFER_PLANE_SET, window, 4, Capture, heap)
                               : ES_Buffer_Create(ES_BUFFER_DIRECT, window, 0, Capture, heap);
  const ES_PlaneFormat f = s.Format();
  ES_Stage* e = ES_ALLAEncoder_Create(s.form, 8, s.extra, &f, 8, s.extra, &f, pool, out, nullptr, heap);
  bool bad = !pool || !out || !e;
  std::string bytes;
  if (!bad) {
    // The string is shared by all captures; without the clear, bytes of an earlier page would lead
    // the result and upset the size check below.
    Written().clear();
    out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
    e->ops.SelectPlaneSet(e, 1);
    bad |= e->ops.StartPage(e, width, int32_t(rows.size()), &f) != 0;
    for (const Row& row : rows) {
      ES_RunLine* line = e->ops.GetLine(e);
      if (!line) {
        bad = true;
        break;
      }
      FillLine(line, row, s.LineBytes());
      // A refused line marks the page as failed but does not stop it, so the remaining rows are
      // still sent and EndPage still runs.
      bad |= e->ops.PutLine(e, line) != 0;
    }
    const int32_t n = e->ops.EndPage(e);
    bad |= n < 0;
    if (s.form == 1) {
      // Plane streams one after the other.
      int32_t counts[4];
      ES_ALLAEncoder_GetPlaneCounts(e, counts);
      bad |= out->ops.FinishPage(out) != 0;
    } else {
      bad |= out->ops.FinishPage(out) != 0;
      // Outside form 1, EndPage's answer must equal the number of bytes captured, which is known
      // only once FinishPage has run. A negative answer is already counted as a failure and is
      // kept out of the unsigned comparison.
      bad |= n >= 0 && size_t(n) != Written().size();
    }
    bytes = Written();
    e->ops.ReleasePlaneSet(e);
  }
  // Once created, the stage owns the pool's reference, so the pool is released here only when
  // there is no stage. The stage goes before the buffer it was built on.
  if (e) e->ops.Destroy(e);
  else if (pool) ES_LinePool_Release(pool);
  if (out) out->ops.Destroy(out);
  if (failed) *failed = bad;
  return bytes;
}

// A readable descriptor holding bytes at offset 0.
inline int MemoryFile(const std::string& bytes) {
  const int fd = memfd_create("alla", 0);
  if (fd < 0) return -1;
  // A short write counts as failure. Writing leaves the offset at the end, hence the seek back;
  // the caller closes the descriptor.
  if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) return ::close(fd), -1;
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// The -1 defaults mean that the step was never reached; rows may hold fewer than height entries
// when a line was missing.
struct Decoded {
  std::vector<Row> rows;
  int32_t startResult = -1;
  int32_t endResult = -1;
  bool lineMissing = false;
  int32_t linesLeftInPool = -1;  // after the page, all lines must be back
};

inline Decoded DecodePage(SIF_MemoryContext* heap, const AllaSetup& s, int32_t width, int32_t height,
                          const std::string& bytes) {
  Decoded result;
  const ES_Descriptor d{0, 0, 4, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap, width, height, 4, &d);
  // The window is 256 bytes, so a longer stream cannot be held in it at once.
  ES_Buffer* in = ES_Buffer_Create(ES_BUFFER_FILE_READER, 256, 0, nullptr, heap);
  const ES_PlaneFormat f = s.Format();
  ES_Stage* dec = ES_ALLADecoder_Create(8, s.extra, &f, 8, s.extra, &f, pool, in, nullptr, heap);
  const int fd = MemoryFile(bytes);
  if (pool && in && dec && fd >= 0) {
    in->ops.Open(in, nullptr, 0, ES_WINDOW_READ, fd);
    dec->ops.SelectPlaneSet(dec, 1);
    result.startResult = dec->ops.StartPage(dec, width, height, &f);
    for (int32_t y = 0; y < height && result.startResult == 0; ++y) {
      ES_RunLine* line = dec->ops.GetLine(dec);
      if (!line) {
        result.lineMissing = true;
        break;
      }
      // The pixels are copied out before PutLine hands the line back, since its contents may not
      // be relied on after that.
      result.rows.push_back(ReadLine(line, width, s.LineBytes()));
      dec->ops.PutLine(dec, line);
    }
    // A page cut short is aborted instead of ended, which leaves endResult at -1; a page that
    // failed to start gets neither call.
    if (result.lineMissing) {
      ES_ALLADecoder_AbortPage(dec);
    } else if (result.startResult == 0) {
      result.endResult = dec->ops.EndPage(dec);
    }
    dec->ops.ReleasePlaneSet(dec);
    // Counted after the plane set is released but before the decoder is destroyed, because the
    // pool goes with the decoder.
    result.linesLeftInPool = pool->lineCount - pool->freeLineCount;
  }
  if (fd >= 0) ::close(fd);
  if (dec) dec->ops.Destroy(dec);
  else if (pool) ES_LinePool_Release(pool);
  if (in) in->ops.Destroy(in);
  return result;
}

inline std::string Hex(const std::string& s) {
  std::string out;
  char b[4];
  // Two digits, a space and the terminator fill b exactly; the unsigned char keeps values at 255
  // or below. Bytes 0x50 0x01 give "50 01".
  for (unsigned char c : s) std::snprintf(b, sizeof b, "%02X ", c), out += b;
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace es_testing
