// The command processor of a page.
#include "img_command_processor.h"

#include <algorithm>
#include <cstring>

#include "Imager/src/img_job.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/page/img_page.h"
#include "Imager/src/img_report.h"

namespace {

using velgfx::imager::kProcessorFile;

// Covers the pointers that the operations use without further tests. The page is not among them,
// which is why PageNumber checks it separately.
bool Ready(const IMG_CommandProcessor* p) { return p && p->context && p->first; }

// Reads the job's count at the time of the report, unlike the number a filter stores when it is
// created. Without a page or job the report shows 0.
int32_t PageNumber(const IMG_CommandProcessor* p) {
  return p->page && p->page->job ? p->page->job->pagesStarted : 0;
}

// A copy from the current imager heap; when there is no room, the chain is
// flushed (a reduction in progress releases what it recorded) and the
// allocation is tried once more.
void* Buffer(IMG_CommandProcessor* p, uint32_t bytes, int line) {
  // An empty request still gets a block, so a null result means failure and nothing else.
  if (bytes == 0) bytes = 1;
  void* block = IMG_Memory_Alloc(p->context->memory, bytes);
  if (block) return block;
  IMG_Context_Report(p->context, "Cannot allocate buffer %d bytes file = %s line = %d\n", int(bytes), kProcessorFile,
                     line);
  // The command being prepared has not reached the chain yet, so whatever the filters held back is
  // drawn ahead of it and the order on the page is kept. If the flush fails there is no second
  // try.
  if (IMG_CommandFilter_FlushChain(p->first) == 0) {
    block = IMG_Memory_Alloc(p->context->memory, bytes);
    if (block) return block;
    IMG_Context_Report(p->context, "Cannot allocate buffer %d bytes file = %s line = %d\n", int(bytes),
                       kProcessorFile, line);
  }
  // A request that fails for good leaves three reports when the flush worked and two when it did
  // not; this last one carries the page number.
  IMG_Context_Report(p->context, "%4d:No Buffer %d bytes file = %s line = %d\n", PageNumber(p), int(bytes),
                     kProcessorFile, line);
  return nullptr;
}

void Release(IMG_CommandProcessor* p, void* block) {
  if (block) IMG_Memory_Free(p->context->memory, block);
}

// The input is interleaved, x before y: {0, 0, 5, 5} with count 2 gives the points (0,0) and (5,5)
// in a block of 16 bytes. A float holds any int16_t exactly, so nothing is rounded.
IMG_Point* FloatPoints(IMG_CommandProcessor* p, int32_t count, const int16_t* points, int line) {
  auto* copy = static_cast<IMG_Point*>(Buffer(p, uint32_t(count) * sizeof(IMG_Point), line));
  if (!copy) return nullptr;
  for (int32_t i = 0; i < count; ++i) copy[i] = {float(points[2 * i]), float(points[2 * i + 1])};
  return copy;
}

// The filter operations take points they may change, so the caller's const array is never passed
// on itself. With count 0 the result is a valid block with nothing copied into it.
IMG_Point* CopyPoints(IMG_CommandProcessor* p, int32_t count, const IMG_Point* points, int line) {
  auto* copy = static_cast<IMG_Point*>(Buffer(p, uint32_t(count) * sizeof(IMG_Point), line));
  if (copy && count > 0) std::memcpy(copy, points, size_t(count) * sizeof(IMG_Point));
  return copy;
}

}  // namespace

// Builds from the back, because the terminator needs the page and the ROP filter needs the
// terminator. A failure at any stage undoes the earlier ones in reverse and returns null, so the
// caller never sees a half-built processor.
IMG_CommandProcessor* IMG_CommandProcessor_Create(IMG_Context* context, IMG_Job* job, uint16_t width, uint16_t height,
                                                  int32_t mono) {
  if (!context || !job || !context->memory) return nullptr;
  auto* p = static_cast<IMG_CommandProcessor*>(IMG_Memory_Alloc(context->memory, sizeof(IMG_CommandProcessor)));
  if (!p) {
    velgfx::imager::ReportAllocation(context, "IMG_CommandProcessor", kProcessorFile, __LINE__);
    return nullptr;
  }
  *p = IMG_CommandProcessor{context, 0, 13, 1, nullptr, nullptr};
  // The draw mode starts at 1, which keeps the rectangle shortcut of DrawLine off until
  // SetDrawMode passes 0. The ROP pair starts at kind 0 and code 13.
  p->page = IMG_Page_Create(context, job, width, height, mono);
  if (!p->page) {
    IMG_Memory_Free(context->memory, p);
    return nullptr;
  }
  IMG_CommandFilter* terminator = IMG_CommandFilterTerminator_Create(context, p->page, job->pagesStarted);
  if (!terminator) {
    IMG_Page_Destroy(p->page);
    IMG_Memory_Free(context->memory, p);
    return nullptr;
  }
  p->first = IMG_CommandFilterRopReduction_Create(context, job->pagesStarted, terminator);
  if (!p->first) {
    // The ROP filter was not created, so nothing else owns the terminator. It goes before the page
    // because it was given a pointer to it.
    terminator->Destroy(terminator);
    IMG_Page_Destroy(p->page);
    IMG_Memory_Free(context->memory, p);
    return nullptr;
  }
  return p;
}

// Can be called again after a failure. A part is set to null only once it is gone, so a second
// call resumes where the first stopped, and the record itself is freed last.
int32_t IMG_CommandProcessor_Destroy(IMG_CommandProcessor* p) {
  if (!p || !p->context) return -1;
  if (p->first) {
    // Only the first filter is destroyed here; the rest of the chain goes with it. If that fails,
    // the page is kept, since the filters may still refer to it.
    if (p->first->Destroy(p->first) != 0) return -1;
    p->first = nullptr;
  }
  if (p->page) {
    if (IMG_Page_Destroy(p->page) != 0) return -1;
    p->page = nullptr;
  }
  IMG_Memory_Free(p->context->memory, p);
  return 0;
}

int32_t IMG_CommandProcessor_DrawLine(IMG_CommandProcessor* p, int32_t count, const int16_t* points) {
  if (!Ready(p) || (count > 0 && !points)) return -1;
  auto same = [&](int i, int j) { return points[2 * i] == points[2 * j] && points[2 * i + 1] == points[2 * j + 1]; };
  // Up to five points that all coincide draw nothing and count as success. With one point or none
  // the loop does not run, so these are dropped too, and points may then be null when count is 0.
  // Six equal points are passed on.
  if (count <= 5) {
    bool degenerate = true;
    for (int32_t i = 1; i < count && degenerate; ++i) degenerate = same(i, 0);
    if (degenerate) return 0;
  }
  // A closed outline of five points in draw mode 0 may be an upright rectangle, which is handed on
  // as two corners without a heap copy.
  if (p->drawMode == 0 && count == 5 && same(4, 0)) {
    const int16_t* q = points;
    // The helpers count the points from 1 to 5, while the array counts from 0.
    const auto x = [&](int i) { return q[2 * (i - 1)]; };
    const auto y = [&](int i) { return q[2 * (i - 1) + 1]; };
    // The outline may start along a horizontal edge (across) or a vertical one (down). For (0,0)
    // (10,0) (10,5) (0,5) (0,0), y1 = y2 = 0, x2 = x3 = 10, y3 = y4 = 5 and x4 = x5 = 0, so across
    // holds. A slanted edge fails both tests and the outline stays a line.
    const bool across = y(1) == y(2) && y(3) == y(4) && x(2) == x(3) && x(4) == x(5);
    const bool down = x(1) == x(2) && x(3) == x(4) && y(2) == y(3) && y(4) == y(5);
    if (across || down) {
      // The outline can begin at any corner and run either way round, so the corners come from the
      // extremes: the example gives (0,0) and (10,5).
      int16_t minX = q[0], maxX = q[0], minY = q[1], maxY = q[1];
      for (int i = 1; i < 5; ++i) {
        minX = std::min(minX, q[2 * i]);
        maxX = std::max(maxX, q[2 * i]);
        minY = std::min(minY, q[2 * i + 1]);
        maxY = std::max(maxY, q[2 * i + 1]);
      }
      const IMG_Point c1{float(minX), float(minY)};
      const IMG_Point c2{float(maxX), float(maxY)};
      return p->first->DrawRectangle(p->first, &c1, &c2, 1);
    }
  }
  IMG_Point* copy = FloatPoints(p, count, points, __LINE__);
  if (!copy) return -1;
  // The copy goes to the chain and is not released here, whatever the result. DrawScanline and the
  // Bezier calls do the same; AddLinePath does not.
  return p->first->DrawLine(p->first, count, copy);
}

int32_t IMG_CommandProcessor_DrawScanline(IMG_CommandProcessor* p, int32_t count, const int16_t* points,
                                          const int16_t* widths) {
  if (!Ready(p) || !points || !widths) return -1;
  IMG_Point* copy = FloatPoints(p, count, points, __LINE__);
  if (!copy) return -1;
  auto* spans = static_cast<int16_t*>(Buffer(p, uint32_t(count) * 2, __LINE__));
  if (!spans) {
    // The points have not been handed to the chain yet, so they are released here.
    Release(p, copy);
    return -1;
  }
  std::memcpy(spans, widths, size_t(count) * 2);
  return p->first->DrawScanline(p->first, count, copy, spans);
}

int32_t IMG_CommandProcessor_DrawBezier(IMG_CommandProcessor* p, const IMG_Point* start, const IMG_Point* points,
                                        int32_t count) {
  if (!Ready(p) || !points) return -1;
  // Here count is a number of three-point groups, not of points: 2 means 6 points. The start point
  // is not copied and is the caller's own pointer.
  IMG_Point* copy = CopyPoints(p, 3 * count, points, __LINE__);
  if (!copy) return -1;
  return p->first->DrawBezier(p->first, start, copy, count);
}

int32_t IMG_CommandProcessor_AddBezierPath(IMG_CommandProcessor* p, const IMG_Point* points, int32_t count) {
  if (!Ready(p) || !points) return -1;
  IMG_Point* copy = CopyPoints(p, 3 * count, points, __LINE__);
  if (!copy) return -1;
  return p->first->AddBezierPath(p->first, copy, count);
}

int32_t IMG_CommandProcessor_AddLinePath(IMG_CommandProcessor* p, int32_t count, const IMG_Point* points) {
  if (!Ready(p) || !points) return -1;
  IMG_Point* copy = CopyPoints(p, count, points, __LINE__);
  if (!copy) return -1;
  // The last argument is the number of coordinates, two for each point: 4 points give 8.
  const int32_t result = p->first->AddLinePath(p->first, copy, count, 2 * count);
  // The copy ends with this call, on success and on failure, so a filter must not keep the
  // pointer.
  Release(p, copy);
  return result;
}

int32_t IMG_CommandProcessor_SetLineType(IMG_CommandProcessor* p, int32_t type, float offset, int32_t count,
                                         const float* data) {
  if (!Ready(p)) return -1;
  static constexpr float kDash[] = {3, 1};
  static constexpr float kDot[] = {1, 1};
  static constexpr float kDashDot[] = {3, 1, 1, 1};
  static constexpr float kDashDotDot[] = {3, 1, 1, 1, 1, 1};
  const float* source = nullptr;
  // Types 2 to 5 bring their own dash lengths and replace the caller's count: type 4 with count 99
  // and no data becomes {3, 1, 1, 1} with count 4. Type 6 uses the caller's data. Other types
  // leave source null, so the filter receives a null array together with the count as it was
  // passed.
  switch (type) {
    case 2: source = kDash; count = 2; break;
    case 3: source = kDot; count = 2; break;
    case 4: source = kDashDot; count = 4; break;
    case 5: source = kDashDotDot; count = 6; break;
    case 6: source = data; break;
    default: break;
  }
  float* array = nullptr;
  if (source && count > 0) {
    array = static_cast<float*>(Buffer(p, uint32_t(count) * sizeof(float), __LINE__));
    if (!array) return -1;
    std::memcpy(array, source, size_t(count) * sizeof(float));
  }
  return p->first->SetLineType(p->first, type, offset, count, array);
}

int32_t IMG_CommandProcessor_SetDrawMode(IMG_CommandProcessor* p, int32_t mode) {
  if (!Ready(p)) return -1;
  // Stored before the call, so DrawLine follows the new mode even if a filter reports an error.
  p->drawMode = mode;
  return p->first->SetDrawMode(p->first, mode);
}

int32_t IMG_CommandProcessor_SetRopMode(IMG_CommandProcessor* p, int32_t kind, int32_t code) {
  if (!Ready(p)) return -1;
  // Remembered for the image operations below, which decide by this pair whether a record may keep
  // its smoothing settings.
  p->ropKind = kind;
  p->ropCode = code;
  return p->first->SetRopMode(p->first, kind, code);
}

int32_t IMG_CommandProcessor_DrawImageMask(IMG_CommandProcessor* p, IMG_ImageMaskRecord* record,
                                           const uint8_t* data) {
  if (!Ready(p) || !record) return -1;
  // The fields are cleared in the caller's record itself, and the zeros remain there after the
  // call.
  if (!IMG_IsPlainCopy(p->ropKind, p->ropCode)) {
    record->smoothingEnableA = 0;
    record->smoothingEnableB = 0;
    record->smoothingValueA = 0;
    record->smoothingValueB = 0;
  }
  return p->first->DrawImageMask(p->first, record, data);
}

int32_t IMG_CommandProcessor_DrawImage(IMG_CommandProcessor* p, IMG_ImageRecord* record, const uint8_t* maskData,
                                       const uint8_t* palette, const uint8_t* imageData, const char* dataFileName) {
  if (!Ready(p) || !record) return -1;
  // Pixels come from memory or from a file, not from both. The refusal comes before the record is
  // changed.
  if (imageData && dataFileName) return -1;
  if (!IMG_IsPlainCopy(p->ropKind, p->ropCode)) {
    record->averagingEnable = 0;
    record->enlargementEnable = 0;
    record->markPreservingEnable = 0;
    record->averagingBound = 0;
    record->enlargementValue = 0;
  }
  // Mask data is reported and dropped, but the image is still drawn. From here on the chain
  // receives null for it.
  if (maskData) {
    IMG_Context_Report(p->context, "%4d:MaskData found in draw image command", PageNumber(p));
    maskData = nullptr;
  }
  return p->first->DrawImage(p->first, record, maskData, palette, imageData, dataFileName);
}
