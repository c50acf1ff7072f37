// The band-buffer raster manager: one pattern raster and one image raster at
// a time; the room where the imager delivers image pixels (memory, or the
// page's temp file); and a window of source rows brought in a band at a
// time, indexed pixels expanded to three bytes.
#include <algorithm>
#include <cstring>

#include "PageManager/pm_report.h"
#include "PageManager/vb/pm_vb_generator.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Holds at most one image and one pattern for the span painters and serves image rows through a
// window that moves down the source. Make reserves the pixel room, in memory or in the page's temp
// file, and the imager fills it through the answer it returns. EnsureRow then loads a band at a
// time through BringIn, and painters read from window, firstHeld and lastHeld. StartPage must come
// first, since it opens the file and sets the page size that limits patterns; EndPage drops both
// rasters and the file. This constant sizes the band cache and the read buffer alike.
constexpr int32_t kBandBytes = 0x80000;

// Callers pass their own __LINE__, so each failed check reports its own place.
int32_t Fail(PM_VBRasterManager* m, int line) { return PM_ReportFailure(m->memory, PM_PATH_VB_RASTER_MANAGER, line); }

// Checks the size while it is still 64 bits wide, because the cast below would silently shorten a
// larger one. Null means either a refused size or a failed allocation.
void* Upper(PM_VBRasterManager* m, int64_t bytes) {
  if (bytes <= 0 || bytes > INT32_MAX) return nullptr;
  return IMG_Memory_AllocUpper(m->memory, static_cast<uint32_t>(bytes));
}

// The length of a row as the imager delivers it, before any expansion. One-bit rows are padded to
// whole bytes, so 10 pixels take 2 bytes. This must agree with the size worked out in Make.
int64_t RowBytes(const PM_VBImageRaster& r) {
  switch (r.format) {
    case 1: return (static_cast<int64_t>(r.sourceWidth) + 7) / 8;
    case 2:
    case 3: return r.sourceWidth;
    default: return static_cast<int64_t>(r.sourceWidth) * 3;
  }
}

// Brings rows a..e into the window.
bool BringIn(PM_VBRasterManager* m, PM_VBImageRaster& r, int32_t a, int32_t e) {
  const int64_t stored = RowBytes(r);
  const int64_t rows = e - a + 1;
  const uint8_t* source;
  if (r.pixels) {
    // Null pixels mean that the image was delivered to the temp file.
    source = r.pixels + a * stored;
  } else {
    if (rows * stored > m->readBufferSize) return false;
    // The cast cannot overflow: Make admits images below 0x10000000 bytes only, so each row offset
    // fits in 32 bits.
    if (IMG_File_Seek(m->memory, m->file, static_cast<int32_t>(a * stored), SEEK_SET) != 0) return false;
    const size_t want = static_cast<size_t>(rows * stored);
    // A short read counts as a failure, so a truncated file is not painted as stale buffer bytes.
    if (IMG_File_Read(m->memory, m->readBuffer, 1, want, m->file) != want) return false;
    source = m->readBuffer;
  }
  if (r.format == 0 || r.format == 3) {
    // These formats are already in the form painters read, so the window points straight into the
    // stored pixels or the read buffer without a copy.
    r.window = const_cast<uint8_t*>(source);
  } else {
    // Indexed rows become three-byte pixels in the band cache.
    if (rows * r.sourceWidth * 3 > kBandBytes) return false;
    uint8_t* out = m->bandCache;
    for (int64_t row = 0; row < rows; ++row) {
      const uint8_t* in = source + row * stored;
      for (int32_t x = 0; x < r.sourceWidth; ++x) {
        // The top bit is the leftmost pixel: for x = 10 this takes byte 1 and shifts it right by
        // 5.
        const uint8_t index = r.format == 1 ? ((in[x >> 3] >> (7 - (x & 7))) & 1) : in[x];
        std::memcpy(out, r.palette + 3 * index, 3);
        out += 3;
      }
    }
    r.window = m->bandCache;
  }
  // Both bounds are inclusive; painters find a row at (row - firstHeld) rows into the window.
  r.firstHeld = a;
  r.lastHeld = e;
  return true;
}

int32_t Make(PM_VBRasterManager* m, int32_t format, int32_t x, int32_t y, int32_t dw, int32_t dh, int32_t sw,
             int32_t sh, uint8_t rop, PM_VBPatternRaster* pattern, PM_ImageAnswer* answer, bool paletteFirst) {
  // Images may be enlarged but not reduced, so the ratios below stay at or under 1 and the
  // painter's column walk needs at most one source step a column. The bounds also make the 16-bit
  // casts below lossless.
  if (sw <= 0 || sh <= 0 || dw < sw || dh < sh || dw >= 0x7FFF || dh >= 0x7FFF || x < -32766 || x > 32766 ||
      y < -32766 || y > 32766)
    return Fail(m, __LINE__);
  const int64_t n = format == 0 ? static_cast<int64_t>(sw) * sh * 3
                    : format == 1 ? static_cast<int64_t>(sh) * ((sw + 7) / 8)
                                  : static_cast<int64_t>(sw) * sh;
  const int64_t p = format == 1 || format == 2 ? PM_PALETTE_BYTES : 0;
  uint8_t* block = nullptr;
  bool spilled = false;
  if (n < m->memoryLimit) {
    // Palette and pixels share one block, palette first. If there is no room, the pixels go to the
    // temp file and only the palette stays in memory.
    block = static_cast<uint8_t*>(Upper(m, p + n));
    if (!block) {
      if (!m->file) return Fail(m, __LINE__);
      if (p > 0 && !(block = static_cast<uint8_t*>(Upper(m, p)))) return Fail(m, __LINE__);
      spilled = true;
    }
  } else {
    if (!m->file || n >= m->fileLimit) return Fail(m, __LINE__);
    if (p > 0 && !(block = static_cast<uint8_t*>(Upper(m, p)))) return Fail(m, __LINE__);
    spilled = true;
  }
  auto* r = static_cast<PM_VBImageRaster*>(Upper(m, sizeof(PM_VBImageRaster)));
  if (!r) {
    IMG_Memory_FreeUpper(m->memory, block);
    return Fail(m, __LINE__);
  }
  // The previous image goes only after the new allocations succeed, so a failed call leaves it in
  // place.
  PM_VBRasterManager_ReleaseImage(m);
  *r = PM_VBImageRaster{};
  r->format = static_cast<uint8_t>(format);
  r->rop = rop;
  r->x = static_cast<int16_t>(x);
  r->y = static_cast<int16_t>(y);
  r->width = static_cast<int16_t>(dw);
  r->height = static_cast<int16_t>(dh);
  r->sourceWidth = static_cast<int16_t>(sw);
  r->sourceHeight = static_cast<int16_t>(sh);
  // Borrowed, not owned: releasing the image does not free the pattern, which has to last while
  // the image is painted.
  r->pattern = pattern;
  r->ratioX = static_cast<double>(sw) / dw;
  r->ratioY = static_cast<double>(sh) / dh;
  // -1 means no row is held yet, and EnsureRow then starts at row 0.
  r->firstHeld = r->lastHeld = -1;
  r->window = m->bandCache;
  if (!spilled) {
    r->pixels = block + p;
    // ReleaseImage frees the palette if there is one and the pixels otherwise, so the non-null one
    // must be the start of the block.
    r->palette = p > 0 ? block : nullptr;
    r->fileOffset = -1;
    *answer = PM_ImageAnswer{0, paletteFirst || p == 0 ? block : block + p, nullptr};
  } else {
    r->pixels = nullptr;
    r->palette = block;
    r->fileOffset = 0;
    // Each image overwrites the file from the start, matching BringIn, which seeks to row * row
    // length.
    IMG_File_Seek(m->memory, m->file, 0, SEEK_SET);
    *answer = PM_ImageAnswer{1, paletteFirst ? block : nullptr, m->file};
  }
  m->image = r;
  return 0;
}

}  // namespace

PM_VBRasterManager* PM_VBRasterManager_Create(IMG_MemoryContext* memory, int32_t width, int32_t height) {
  if (!memory || width < 0 || height < 0) return nullptr;
  auto* m = static_cast<PM_VBRasterManager*>(IMG_Memory_AllocUpper(memory, sizeof(PM_VBRasterManager)));
  if (!m) return nullptr;
  *m = PM_VBRasterManager{};
  m->memory = memory;
  m->maxWidth = width;
  m->maxHeight = height;
  m->memoryLimit = m->fileLimit = 0x10000000;
  m->bandCache = static_cast<uint8_t*>(IMG_Memory_AllocUpper(memory, kBandBytes));
  m->readBuffer = static_cast<uint8_t*>(IMG_Memory_AllocUpper(memory, kBandBytes));
  m->block = static_cast<uint8_t*>(IMG_Memory_AllocUpper(memory, 1024));
  // The record was reset before these allocations, so Destroy finds null, not leftover pointers,
  // for what was not obtained.
  if (!m->bandCache || !m->readBuffer || !m->block) {
    PM_VBRasterManager_Destroy(m);
    return nullptr;
  }
  m->readBufferSize = kBandBytes;
  m->blockSize = 1024;
  return m;
}

int32_t PM_VBRasterManager_StartPage(PM_VBRasterManager* m, int32_t width, int32_t height) {
  m->pageWidth = width;
  m->pageHeight = height;
  // Closes the file of a page that was started but not ended.
  if (m->file) IMG_File_Close(m->memory, m->file);
  m->file = IMG_File_OpenTemp(m->memory);
  return m->file ? 0 : Fail(m, __LINE__);
}

int32_t PM_VBRasterManager_MakeImage(PM_VBRasterManager* m, PM_Image* image, PM_VBImageRaster** raster, uint8_t rop,
                                     PM_VBPatternRaster* pattern) {
  *raster = nullptr;
  if (!image) return Fail(m, __LINE__);
  // Only the three formats the image rows can be read in.
  if (image->pixelFormat < 0 || image->pixelFormat > 2) return Fail(m, __LINE__);
  if (Make(m, image->pixelFormat, image->x, image->y, image->destinationWidth, image->destinationHeight,
           image->sourceWidth, image->sourceHeight, rop, pattern, &image->answer, true))
    return 1;
  *raster = m->image;
  return 0;
}

int32_t PM_VBRasterManager_MakeMask(PM_VBRasterManager* m, PM_ByteImage* image, PM_VBImageRaster** raster) {
  *raster = nullptr;
  if (!image) return Fail(m, __LINE__);
  if (Make(m, 3, image->x, image->y, image->destinationWidth, image->destinationHeight, image->sourceWidth,
           image->sourceHeight, 12, nullptr, &image->answer, false))
    return 1;
  *raster = m->image;
  return 0;
}

int32_t PM_VBRasterManager_MakePattern(PM_VBRasterManager* m, const PM_DLPatternDesc* d, PM_VBPatternRaster** raster,
                                       uint8_t rop) {
  *raster = nullptr;
  // Unlike an image, the old pattern is dropped first, so a refused description leaves no pattern
  // at all.
  PM_VBRasterManager_ReleasePattern(m);
  // With origins at zero or above, the plain remainders below land in 0 to width - 1 and 0 to
  // height - 1.
  if (!d || d->width <= 0 || d->height <= 0 || d->originX < 0 || d->originY < 0 || d->width > m->pageWidth ||
      d->height > m->pageHeight || !d->data || d->kind < 0 || d->kind > 2)
    return Fail(m, __LINE__);
  const int64_t cells = static_cast<int64_t>(d->width) * d->height;
  auto* r = static_cast<PM_VBPatternRaster*>(Upper(m, sizeof(PM_VBPatternRaster)));
  auto* data = static_cast<uint8_t*>(Upper(m, d->kind == 2 ? cells * 4 : cells));
  if (!r || !data) {
    IMG_Memory_FreeUpper(m->memory, data);
    IMG_Memory_FreeUpper(m->memory, r);
    return Fail(m, __LINE__);
  }
  *r = PM_VBPatternRaster{};
  r->kind = static_cast<uint8_t>(d->kind);
  r->rop = rop;
  r->phaseX = static_cast<int16_t>(d->originX % d->width);
  r->phaseY = static_cast<int16_t>(d->originY % d->height);
  r->width = static_cast<uint16_t>(d->width);
  r->height = static_cast<uint16_t>(d->height);
  for (int i = 0; i < 4; ++i) {
    // Takes the top byte first: 0x0A0B0C00 becomes 0A, 0B, 0C, 00, and painters copy the first
    // three.
    r->foreground[i] = static_cast<uint8_t>(d->firstColour >> (24 - 8 * i));
    r->background[i] = static_cast<uint8_t>(d->secondColour >> (24 - 8 * i));
  }
  if (d->kind == 2) {
    // Source cells are four bytes and kept cells three, so cell 1 moves from offset 4 to offset 3.
    for (int64_t i = 0; i < cells; ++i) std::memcpy(data + 3 * i, d->data + 4 * i, 3);
  } else {
    std::memcpy(data, d->data, static_cast<size_t>(cells));
  }
  r->cells = data;
  m->pattern = r;
  *raster = r;
  return 0;
}

int32_t PM_VBRasterManager_EnsureRow(PM_VBRasterManager* m, int32_t row) {
  PM_VBImageRaster* r = m->image;
  if (!r) return Fail(m, __LINE__);
  // The expanded row length, not the stored one, so that a band fits the cache after indexed
  // pixels grow to three bytes.
  const int64_t b = r->format == 3 ? r->sourceWidth : static_cast<int64_t>(r->sourceWidth) * 3;
  // Loads band after band until the row is held. Starting empty with 5 rows a band, row 7 loads
  // rows 0 to 4 and then 5 to 9.
  for (;;) {
    if (r->firstHeld < 0) {
      if (b > m->readBufferSize) return Fail(m, __LINE__);
    } else {
      // The window only moves down, so an image has to be painted from top to bottom.
      if (row < r->firstHeld) return Fail(m, __LINE__);
      if (row <= r->lastHeld) return 0;
    }
    const int32_t k = static_cast<int32_t>(kBandBytes / b);
    const int32_t a = r->firstHeld < 0 ? 0 : r->lastHeld + 1;
    const int32_t e = std::min<int32_t>(a + k - 1, r->sourceHeight - 1);
    // e falls below a once the last source row has been passed, which ends the loop for a row
    // beyond the image.
    if (e < a || !BringIn(m, *r, a, e)) return Fail(m, __LINE__);
  }
}

int32_t PM_VBRasterManager_ReleaseImage(PM_VBRasterManager* m) {
  if (PM_VBImageRaster* r = m->image) {
    // For a spilled image without a palette both pointers are null, as its pixels lie in the file.
    IMG_Memory_FreeUpper(m->memory, r->palette ? r->palette : r->pixels);
    IMG_Memory_FreeUpper(m->memory, r);
    m->image = nullptr;
  }
  return 0;
}

int32_t PM_VBRasterManager_ReleasePattern(PM_VBRasterManager* m) {
  if (PM_VBPatternRaster* r = m->pattern) {
    IMG_Memory_FreeUpper(m->memory, r->cells);
    IMG_Memory_FreeUpper(m->memory, r);
    m->pattern = nullptr;
  }
  return 0;
}

int32_t PM_VBRasterManager_EndPage(PM_VBRasterManager* m) {
  PM_VBRasterManager_ReleaseImage(m);
  PM_VBRasterManager_ReleasePattern(m);
  if (m->file) IMG_File_Close(m->memory, m->file);
  m->file = nullptr;
  return 0;
}

int32_t PM_VBRasterManager_Destroy(PM_VBRasterManager* m) {
  if (!m) return 0;
  // Rasters and file go first because releasing them needs m->memory; the record itself is freed
  // last.
  PM_VBRasterManager_EndPage(m);
  IMG_Memory_FreeUpper(m->memory, m->block);
  IMG_Memory_FreeUpper(m->memory, m->readBuffer);
  IMG_Memory_FreeUpper(m->memory, m->bandCache);
  IMG_Memory_FreeUpper(m->memory, m);
  return 0;
}
