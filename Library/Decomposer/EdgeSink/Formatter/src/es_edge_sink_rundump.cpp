// The run-line dump formatter: every run line as it arrives, as byte
// records, straight to the output.
#include "EdgeSink/src/es_internal.h"

namespace {

// Runs gathered before each write. At 16 bytes a run the batch takes 16000 bytes of stack in
// RunDumpPutLine, and a line of 2500 runs goes out as 1000, 1000 and 500.
constexpr int32_t kBatch = 1000;

// The formatter's state. ops must stay the first member, because R and the factory cast between
// this struct and ES_Formatter.
struct ES_EdgeSinkRunDump {
  ES_FormatterOps ops;
  ES_Heap* heap;
  ES_Buffer* output;
  ES_LinePool* pool;
  int32_t pages;
  int32_t resolutionX;
  int32_t resolutionY;
  // Last word of the page header, and the choice of its length: 4 gives sixteen rectangles, other
  // values four.
  int32_t rectangleCode;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  int32_t lines;
  // Pixel bytes of one line before padding, set anew by each StartPage.
  int32_t lineBytes;
  int32_t left[16];
  int32_t top[16];
  int32_t right[16];
  int32_t bottom[16];
};

ES_EdgeSinkRunDump* R(ES_Formatter* f) { return reinterpret_cast<ES_EdgeSinkRunDump*>(f); }

// A short count from the buffer is a failure, so true means that all n bytes were taken.
bool Write(ES_EdgeSinkRunDump* r, const void* bytes, int32_t n) {
  return r->output->ops.Write(r->output, bytes, n) == n;
}

// Puts each value out little-endian whatever the host's byte order, and stops at the first failed
// write.
bool WriteValues(ES_EdgeSinkRunDump* r, const int32_t* values, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t b[4];
    ES_PutLE32(b, uint32_t(values[i]));
    if (!Write(r, b, 4)) return false;
  }
  return true;
}

// Seven words, then five for each rectangle: with rectangleCode 2 that is 7 + 4 * 5 = 27 words,
// 108 bytes.
void WritePageHeader(ES_EdgeSinkRunDump* r) {
  const int32_t head[7] = {r->input.colorMode, r->input.bytesPerPixel, r->input.extraPosition, r->input.order,
                           r->width, r->height, r->rectangleCode};
  if (!WriteValues(r, head, 7)) return;
  const int32_t count = r->rectangleCode == 4 ? 16 : 4;
  for (int32_t i = 0; i < count; ++i) {
    // One edge of -1 is enough to mark the rectangle as empty. Its edges are still written, so the
    // record keeps its length.
    const int32_t none = r->left[i] == -1 || r->top[i] == -1 || r->right[i] == -1 || r->bottom[i] == -1;
    const int32_t rect[5] = {none, r->left[i], r->top[i], r->right[i], r->bottom[i]};
    if (!WriteValues(r, rect, 5)) return;
  }
}

int32_t RunDumpStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  R(f)->pages = 0;
  return 0;
}

int32_t RunDumpEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  ES_EdgeSinkRunDump* r = R(f);
  // Without a started page there is nothing to flush.
  if (r->pages > 0 && r->output->ops.Flush(r->output) != 0) return 1;
  return 0;
}

int32_t RunDumpNoPlaneSet(ES_Formatter*, int32_t, intptr_t) { return 0; }
int32_t RunDumpNoRelease(ES_Formatter*, int32_t) { return 0; }

int32_t RunDumpStartPage(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t height,
                         const ES_PlaneFormat* format, ES_FilePair, ES_FilePair output,
                         const ES_PageGeometry* geometry) {
  ES_EdgeSinkRunDump* r = R(f);
  if (!format) return -1;
  ++r->pages;
  r->input = *format;
  r->width = width;
  r->height = height;
  r->lines = 0;
  r->lineBytes = width * format->bytesPerPixel;
  // Must come before the first write, since the job record and page header go through this buffer.
  // The work area serves as its window.
  const int32_t opened = r->output->ops.Open(r->output, area, size, ES_WINDOW_WRITE, intptr_t(output.first));
  if (opened != 0) return opened;
  for (int32_t i = 0; i < 16; ++i) {
    // Without geometry each rectangle is the whole page. Edges are inclusive, so a width of 100
    // gives right 99.
    r->left[i] = geometry ? geometry->left[i] : 0;
    r->top[i] = geometry ? geometry->top[i] : 0;
    r->right[i] = geometry ? geometry->right[i] : width - 1;
    r->bottom[i] = geometry ? geometry->bottom[i] : height - 1;
  }
  // Written once a job, ahead of the first page header. The -1 stands where a page header has its
  // color mode.
  if (r->pages == 1) {
    const int32_t job[3] = {-1, r->resolutionX, r->resolutionY};
    WriteValues(r, job, 3);
  }
  WritePageHeader(r);
  return 0;
}

ES_RunLine* RunDumpGetLine(ES_Formatter* f) { return ES_LinePool_GetRunLine(R(f)->pool); }

// The result names the step that failed: 1 the head, 2 a full batch, 3 the last partial batch, 4
// the pixels or their padding.
int32_t RunDumpPutLine(ES_Formatter* f, ES_RunLine* line) {
  ES_EdgeSinkRunDump* r = R(f);
  int32_t result = 0;
  const int32_t head[2] = {line->count, line->hasData};
  if (!WriteValues(r, head, 2)) result = 1;
  uint8_t batch[kBatch * 16];
  int32_t n = 0;
  for (int32_t i = 0; i < line->count && result == 0; ++i) {
    const ES_Run& run = line->runs[i];
    uint8_t* p = batch + 16 * n;
    // Flags are big-endian while the positions after them are little-endian: flags 0x80 become 00
    // 00 00 80, start 5 becomes 05 00 00 00.
    ES_PutBE32(p, uint32_t(run.flags));
    ES_PutLE32(p + 4, uint32_t(int32_t(run.start)));
    ES_PutLE32(p + 8, uint32_t(int32_t(run.end)));
    std::memcpy(p + 12, run.value.color, 4);
    if (++n == kBatch) {
      if (!Write(r, batch, 16 * n)) result = 2;
      n = 0;
    }
  }
  if (result == 0 && n > 0 && !Write(r, batch, 16 * n)) result = 3;
  if (result == 0 && line->hasData) {
    // Padded to four bytes with zeros, not with what lies past the line.
    static constexpr uint8_t kPad[4] = {};
    // 15 bytes need (4 - 3) % 4 = 1. The outer remainder turns the 4 that a multiple of four would
    // get into 0.
    const int32_t pad = (4 - r->lineBytes % 4) % 4;
    if (!Write(r, line->data, r->lineBytes) || (pad && !Write(r, kPad, pad))) result = 4;
  }
  // Reached after failures too, as the line would otherwise be lost to the pool.
  ES_LinePool_PutRunLine(r->pool, line);
  if (result == 0) ++r->lines;
  return result;
}

int32_t RunDumpEndPage(ES_Formatter* f) {
  ES_EdgeSinkRunDump* r = R(f);
  // For the direct buffer this step does nothing. FinishPage then sends what still waits in the
  // window and closes it.
  const int32_t finished = r->output->ops.FinishData(r->output);
  if (finished != 0) return finished;
  return r->output->ops.FinishPage(r->output);
}

int32_t RunDumpDestroy(ES_Formatter* f) {
  ES_EdgeSinkRunDump* r = R(f);
  if (r->output && r->output->ops.Destroy(r->output) != 0) return 1;
  // No encoder takes the pool's reference over here: the formatter holds it.
  ES_LinePool* pool = r->pool;
  // The pool pointer was copied out first, because r can't be read after this.
  SIF_Memory_Free(r->heap, r);
  ES_LinePool_Release(pool);
  return 0;
}

}  // namespace

// Replaces only the function tables, the formatter's and its output's, and leaves the page state
// alone. The output must exist.
void ES_EdgeSinkRunDump_Rebind(ES_Formatter* f) {
  f->ops = ES_FormatterOps{
      .StartJob = RunDumpStartJob,
      .EndJob = RunDumpEndJob,
      .SelectPlaneSet = RunDumpNoPlaneSet,
      .ReleasePlaneSet = RunDumpNoRelease,
      .StartPage = RunDumpStartPage,
      .EndPage = RunDumpEndPage,
      .GetLine = RunDumpGetLine,
      .PutLine = RunDumpPutLine,
      .Destroy = RunDumpDestroy,
  };
  ES_Buffer_Rebind(R(f)->output, ES_BUFFER_DIRECT);
}

// On success the formatter takes over the caller's pool reference, which Destroy releases. On a
// null return the reference stays with the caller.
ES_Formatter* ES_EdgeSinkRunDump_Create(const ES_SinkConfig*, ES_LinePool* pool, int32_t, RQ_WriteCallback write,
                                        int32_t resolutionX, int32_t resolutionY, ES_Heap* heap) {
  if (!pool) return nullptr;
  auto* r = ES_New<ES_EdgeSinkRunDump>(heap);
  if (!r) return nullptr;
  r->heap = heap;
  r->pool = pool;
  r->output = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, write, heap);
  if (!r->output) {
    SIF_Memory_Free(heap, r);
    return nullptr;
  }
  r->resolutionX = resolutionX;
  r->resolutionY = resolutionY;
  r->rectangleCode = 2;
  ES_EdgeSinkRunDump_Rebind(reinterpret_cast<ES_Formatter*>(r));
  return reinterpret_cast<ES_Formatter*>(r);
}
