/*
 * Doubles an image in two stages that share one IMG_ImageEnlarger. Prepare takes the buffers, runs
 * a copy of the caller's transform to lay the source out in device order, and sets up the
 * smoothing job over those rows. Run then points the job at its real output, analyses the pixels,
 * filters them if asked and upscales. Free gives back what both stages took, so it has to follow
 * Run whether that succeeded or failed.
 */
#include "image_enlarger.h"

#include <cmath>
#include <cstring>

#include "Imager/src/memory/img_memory.h"

namespace {

// The analysis window: 5 for small images, 1.5 for those above 250,000 pixels.
double StrongThreshold(int64_t pixels) { return pixels <= 250000 ? 5.0 : 1.5; }

// The source rows of a file-held image, read whole; every read is checked.
uint8_t* ReadSource(IMG_MemoryContext* memory, const IMG_ImageTransform* walk) {
  const uint64_t bytes = uint64_t(walk->stride) * walk->height;
  // The bounds keep the size within the allocator's uint32_t and the start within the int32_t that
  // the seek takes.
  if (bytes == 0 || bytes > 0x7FFFFFFF || walk->data > 0x7FFFFFFF) return nullptr;
  auto* rows = static_cast<uint8_t*>(IMG_Memory_Alloc(memory, uint32_t(bytes)));
  if (!rows) return nullptr;
  if (IMG_File_Seek(memory, walk->sourceFile, int32_t(walk->data), SEEK_SET) != 0 ||
      IMG_File_Read(memory, rows, 1, size_t(bytes), walk->sourceFile) != bytes) {
    IMG_Memory_Free(memory, rows);
    return nullptr;
  }
  return rows;
}

}  // namespace

bool IMG_ImageEnlarger_Applies(const IMG_Matrix* m) {
  // Taking fabs lets mirrored images through: a = 4 with d = -5 qualifies, while a = 8 with d = 3
  // does not, unless b and c both reach 4.
  return (std::fabs(m->a) >= 4 && std::fabs(m->d) >= 4) || (std::fabs(m->b) >= 4 && std::fabs(m->c) >= 4);
}

int32_t IMG_ImageEnlarger_Prepare(IMG_ImageEnlarger* e, IMG_ImageTransform* walk, int32_t components) {
  if (!e || !walk || !walk->services || !walk->services->memory) return -1;
  *e = IMG_ImageEnlarger{};
  e->memory = walk->services->memory;
  const uint32_t w = walk->outWidth, h = walk->outHeight;
  const uint64_t bytes = uint64_t(w) * h * uint32_t(components);
  // The limit leaves room for four times the bytes: 300 x 200 x 3 is 180,000 here and 720,000 once
  // doubled. Rows must be packed, since the job gets w x components as its row stride.
  if (w == 0 || h == 0 || bytes > 0x7FFFFFFF / 4 || walk->outRowBytes != w * uint32_t(components)) return -1;
  e->deviceOrder = static_cast<uint8_t*>(IMG_Memory_Alloc(e->memory, uint32_t(bytes)));
  if (!e->deviceOrder) return -1;
  // The walk into device order at the source's own size: nearest pixel,
  // one source pixel for each output pixel.
  IMG_ImageTransform t = *walk;
  t.outBuffer = e->deviceOrder;
  t.outFile = nullptr;
  t.rowBuffer = nullptr;
  t.smoothing = 0;
  uint8_t* fileRows = nullptr;
  if (walk->sourceFile) {
    fileRows = ReadSource(e->memory, walk);
    t.sourceFile = nullptr;
    // From here the transform sees a memory source, so data changes from a file offset to the
    // address of the rows just read.
    t.data = uint64_t(uintptr_t(fileRows));
  }
  const bool walked = (!walk->sourceFile || fileRows) && IMG_ImageTransform_Run(&t) == 0;
  if (fileRows) IMG_Memory_Free(e->memory, fileRows);
  // The job's output is the page manager's block, known only once the band
  // is started: the walked copy stands in until then.
  if (!walked || IMG_RasterSmoothing_Init(&e->job, e->memory, components, int32_t(w), int32_t(h), e->deviceOrder,
                                          int32_t(w) * components, e->deviceOrder) != 0) {
    IMG_ImageEnlarger_Free(e);
    return -1;
  }
  if (IMG_RasterSmoothing_AllocPrefilter(&e->job) != 0) {
    IMG_ImageEnlarger_Free(e);
    return -1;
  }
  if (IMG_RasterSmoothing_Alloc(&e->job) != 0) {
    // The buffers flag is still 0, so Free would pass over the prefilter's memory; it has to be
    // released here first.
    IMG_RasterSmoothing_FreePrefilter(&e->job);
    IMG_ImageEnlarger_Free(e);
    return -1;
  }
  e->buffers = 1;
  e->doubledBytes = uint32_t(4 * bytes);
  return 0;
}

int32_t IMG_ImageEnlarger_Run(IMG_ImageEnlarger* e, uint8_t* block, FILE* file) {
  if (!e || !e->buffers || (!block && !file)) return -1;
  if (!block) {
    e->doubled = static_cast<uint8_t*>(IMG_Memory_Alloc(e->memory, e->doubledBytes));
    if (!e->doubled) return -1;
    block = e->doubled;
  }
  IMG_RasterSmoothing& job = e->job;
  job.output = block;
  // Analysis comes first because it fills the mode, filter variant and noise strength in the job.
  // A negative result fails, 0 filters before upscaling, and a positive one goes straight to the
  // upscale.
  const int32_t analysis =
      IMG_RasterSmoothing_Analyze(job.rows, job.rowStride, job.width, job.height, 0.5, 1.0,
                                  StrongThreshold(int64_t(job.width) * job.height), &job.mode, &job.filterVariant,
                                  &job.noiseStrength, job.components);
  if (analysis < 0) return -1;
  if (analysis == 0 && IMG_RasterSmoothing_Prefilter(&job) != 0) return -1;
  if (IMG_RasterSmoothing_Upscale(&job, analysis) != 0) return -1;
  // Only the file case sets doubled. If the write fails, the block stays with e until Free.
  if (e->doubled &&
      (IMG_File_Seek(e->memory, file, 0, SEEK_END) != 0 ||
       IMG_File_Write(e->memory, e->doubled, 1, e->doubledBytes, file) != e->doubledBytes))
    return -1;
  return 0;
}

void IMG_ImageEnlarger_Free(IMG_ImageEnlarger* e) {
  if (!e || !e->memory) return;
  if (e->buffers) {
    IMG_RasterSmoothing_Free(&e->job);
    IMG_RasterSmoothing_FreePrefilter(&e->job);
    e->buffers = 0;
  }
  if (e->doubled) IMG_Memory_Free(e->memory, e->doubled);
  if (e->deviceOrder) IMG_Memory_Free(e->memory, e->deviceOrder);
  // With the flag and pointers cleared, a second call finds nothing to release.
  e->doubled = e->deviceOrder = nullptr;
}
