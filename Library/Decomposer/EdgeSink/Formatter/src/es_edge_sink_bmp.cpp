// The BMP formatter: two BMP files a page in the device layer's temp
// folder, the page's object tags and its pixels.
#include <algorithm>
#include <cstdio>
#include <cstdint>

#include "EdgeSink/src/es_internal.h"

namespace {

constexpr const char* kBmpPath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkBMP");
constexpr int32_t kFirstTagRow = 10000;

// Rows are collected a block at a time and written with one seek: the file
// holds them bottom-up, so a row at a time would mean a seek and a write of
// each. A block holds consecutive page rows in file order (the last page
// row first); its memory comes from the system, not the device heap, and a
// page whose block cannot be had writes row by row.
struct RowBlock {
  uint8_t* bytes;
  size_t size;        // bytes allocated
  int32_t capacity;   // rows the block holds on this page (0: row by row)
  int32_t rowBytes;   // a file row, padding included
  int32_t header;     // bytes before the first file row
  int32_t firstLine;  // page row of the block's first row
  int32_t count;      // rows held
};

constexpr size_t kBlockBytes = size_t(512) << 10;

struct ES_EdgeSinkBMP {
  ES_FormatterOps ops;
  ES_Heap* heap;
  FILE* raster;
  FILE* tags;
  RowBlock rasterBlock;
  RowBlock tagBlock;
  ES_LinePool* pool;
  int32_t pages;
  int32_t resolutionX;
  int32_t resolutionY;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  int32_t lines;
  int32_t rowBytes;
  ES_PlaneFormat format;
  int32_t map[4];
  int32_t invert;
  uint8_t* tagRow;  // sized by the widest page so far
  int32_t tagCapacity;
};

ES_EdgeSinkBMP* B(ES_Formatter* f) { return reinterpret_cast<ES_EdgeSinkBMP*>(f); }

int32_t RowSize(int32_t width, int32_t bits) { return (width * bits + 31) / 32 * 4; }

// The 54-byte file and info header, rows bottom-up (positive height).
int32_t HeaderSize(int32_t bits) { return bits == 8 ? 1078 : 54; }

bool WriteHeader(ES_EdgeSinkBMP* b, FILE* file, int32_t bits, const uint8_t (*palette)[4]) {
  uint8_t h[54] = {'B', 'M'};
  const int32_t image = b->height * RowSize(b->width, bits);
  ES_PutLE32(h + 2, uint32_t(HeaderSize(bits) + image));
  ES_PutLE32(h + 10, uint32_t(HeaderSize(bits)));
  ES_PutLE32(h + 14, 40);
  ES_PutLE32(h + 18, uint32_t(b->width));
  ES_PutLE32(h + 22, uint32_t(b->height));
  ES_PutLE16(h + 26, 1);
  ES_PutLE16(h + 28, uint16_t(bits));
  ES_PutLE32(h + 34, uint32_t(image));
  if (SIF_File_Write(b->heap, h, 1, sizeof h, file) != sizeof h) return false;
  if (bits == 8) return SIF_File_Write(b->heap, palette, 4, 256, file) == 256;
  return true;
}

void TagPalette(uint8_t (*p)[4]) {
  static constexpr uint8_t kFirst[7][4] = {{0xFF, 0, 0, 0}, {0, 0xFF, 0, 0}, {0, 0, 0xFF, 0},   {0, 0, 0, 0},
                                           {0, 0xFF, 0xFF, 0}, {0xFF, 0, 0xFF, 0}, {0xFF, 0xFF, 0, 0}};
  for (int i = 0; i < 256; ++i) {
    static constexpr uint8_t kWhite[4] = {0xFF, 0xFF, 0xFF, 0};
    std::memcpy(p[i], i < 7 ? kFirst[i] : kWhite, 4);
  }
}

void GreyPalette(uint8_t (*p)[4]) {
  for (int i = 0; i < 256; ++i) {
    p[i][0] = p[i][1] = p[i][2] = uint8_t(i);
    p[i][3] = 0;
  }
}

// Pages 1 to 9 "_00N", to 99 "_0N", then "_N". A file of an earlier job of
// ours is replaced; a link, another user's file or a file with other links
// is left alone and fails the open (the file table checks it).
FILE* OpenPageFile(ES_EdgeSinkBMP* b, const char* prefix) {
  char name[64];
  const char* zeros = b->pages < 10 ? "00" : b->pages < 100 ? "0" : "";
  std::snprintf(name, sizeof name, "%s_%s%ld.bmp", prefix, zeros, long(b->pages));
  return SIF_File_Open(b->heap, name, "wb");
}

// Writes the rows the block holds at their place in the file.
bool FlushBlock(ES_EdgeSinkBMP* b, FILE* file, RowBlock& k) {
  if (k.count == 0) return true;
  const int32_t lastLine = k.firstLine + k.count - 1;
  const int32_t at = k.header + (b->height - 1 - lastLine) * k.rowBytes;
  const size_t bytes = size_t(k.count) * size_t(k.rowBytes);
  const uint8_t* from = k.bytes + size_t(k.capacity - k.count) * size_t(k.rowBytes);
  k.count = 0;
  return SIF_File_Seek(b->heap, file, at, SEEK_SET) == 0 && SIF_File_Write(b->heap, from, 1, bytes, file) == bytes;
}

// Sizes the block for this page's rows; without its memory the page
// writes row by row.
void PrepareBlock(ES_EdgeSinkBMP* b, RowBlock& k, int32_t bits) {
  k.rowBytes = RowSize(b->width, bits);
  k.header = HeaderSize(bits);
  k.firstLine = 0;
  k.count = 0;
  const size_t rows = std::min<size_t>(size_t(b->height), std::max<size_t>(1, kBlockBytes / size_t(k.rowBytes)));
  const size_t need = rows * size_t(k.rowBytes);
  if (need > k.size) {
    SIF_Memory_SystemFree(k.bytes);
    k.size = 0;
    k.bytes = need <= UINT32_MAX ? static_cast<uint8_t*>(SIF_Memory_SystemAlloc(uint32_t(need))) : nullptr;
    if (k.bytes) k.size = need;
  }
  k.capacity = k.bytes ? int32_t(rows) : 0;
}

// Closes the page's files; false when rows still held could not be written.
bool CloseFiles(ES_EdgeSinkBMP* b) {
  bool written = true;
  if (b->tags) {
    written = FlushBlock(b, b->tags, b->tagBlock) && written;
    SIF_File_Close(b->heap, b->tags);
  }
  if (b->raster) {
    written = FlushBlock(b, b->raster, b->rasterBlock) && written;
    SIF_File_Close(b->heap, b->raster);
  }
  b->tags = b->raster = nullptr;
  b->tagBlock.count = b->rasterBlock.count = 0;
  return written;
}

int32_t BmpStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  B(f)->pages = 0;
  return 0;
}

int32_t BmpEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  ES_EdgeSinkBMP* b = B(f);
  if (b->pages > 0 && !CloseFiles(b)) return -1;
  return 0;
}

int32_t NoPlaneSet(ES_Formatter*, int32_t, intptr_t) { return 0; }
int32_t NoRelease(ES_Formatter*, int32_t) { return 0; }

int32_t BmpStartPage(ES_Formatter* f, void*, int32_t, int32_t width, int32_t height, const ES_PlaneFormat* format,
                     ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  ES_EdgeSinkBMP* b = B(f);
  if (!format || width < 1 || height < 1) return -1;
  CloseFiles(b);
  ++b->pages;
  b->input = *format;
  b->width = width;
  b->height = height;
  b->lines = 0;
  switch (format->colorMode) {
    case 0:
      b->format = {0, 1, 0, 0};
      b->invert = 1;
      break;
    case 1:
      b->format = {1, 1, 0, 0};
      b->invert = 0;
      break;
    case 2:
    case 3:
      b->format = {format->colorMode, 3, 0, 1};
      b->invert = 0;
      break;
    default: ES_Fatal(b->heap, kBmpPath, 281); break;
  }
  b->rowBytes = RowSize(width, 8 * b->format.bytesPerPixel);
  ES_PlaneFormat_Map(&b->input, &b->format, b->map);
  if (width > b->tagCapacity) {
    auto* row = static_cast<uint8_t*>(SIF_Memory_Alloc(b->heap, uint32_t(width)));
    if (!row) return -1;
    SIF_Memory_Free(b->heap, b->tagRow);
    b->tagRow = row;
    b->tagCapacity = width;
  }
  // A page whose files cannot be written fails instead of going on without
  // them: the caller would otherwise take the files there for this page's.
  b->tags = OpenPageFile(b, "tag");
  if (!b->tags) {
    ES_Fatal(b->heap, kBmpPath, 303);
    return -1;
  }
  if (output.first != -1) {
    b->raster = OpenPageFile(b, "ras");
    if (!b->raster) {
      ES_Fatal(b->heap, kBmpPath, 322);
      CloseFiles(b);
      return -1;
    }
  }
  PrepareBlock(b, b->tagBlock, 8);
  if (b->raster) PrepareBlock(b, b->rasterBlock, 8 * b->format.bytesPerPixel);
  uint8_t palette[256][4];
  if (b->raster) {
    GreyPalette(palette);
    if (!WriteHeader(b, b->raster, 8 * b->format.bytesPerPixel, palette)) {
      ES_Fatal(b->heap, kBmpPath, 322);
      CloseFiles(b);
      return -1;
    }
  }
  if (b->tags) {
    TagPalette(palette);
    if (!WriteHeader(b, b->tags, 8, palette)) {
      ES_Fatal(b->heap, kBmpPath, 303);
      CloseFiles(b);
      return -1;
    }
  }
  return 0;
}

ES_RunLine* BmpGetLine(ES_Formatter* f) { return ES_LinePool_GetRunLine(B(f)->pool); }

// Row y of the page is row height - 1 - y of the file.
// The used bytes of the row, then zeros to the row's size.
bool WriteRow(ES_EdgeSinkBMP* b, FILE* file, RowBlock& k, const uint8_t* row, int32_t used) {
  const int32_t line = b->lines - 1;
  const int32_t bytes = k.rowBytes;
  if (k.capacity == 0) {
    const int32_t at = k.header + (b->height - 1 - line) * bytes;
    if (SIF_File_Seek(b->heap, file, at, SEEK_SET) != 0) return false;
    static constexpr uint8_t kPad[4] = {};
    return SIF_File_Write(b->heap, row, 1, size_t(used), file) == size_t(used) &&
           SIF_File_Write(b->heap, kPad, 1, size_t(bytes - used), file) == size_t(bytes - used);
  }
  if (k.count == 0) k.firstLine = line;
  uint8_t* slot = k.bytes + size_t(k.capacity - 1 - k.count) * size_t(bytes);
  std::memcpy(slot, row, size_t(used));
  std::memset(slot + used, 0, size_t(bytes - used));
  ++k.count;
  return k.count < k.capacity || FlushBlock(b, file, k);
}

int32_t BmpPutLine(ES_Formatter* f, ES_RunLine* line) {
  ES_EdgeSinkBMP* b = B(f);
  ++b->lines;
  int32_t result = 0;
  if (b->lines > b->height) {
    result = -1;
  } else {
    if (b->tags) {
      for (int32_t i = 0; i < line->count; ++i) {
        const ES_Run& r = line->runs[i];
        if (r.start >= 0 && r.end < b->width && r.start <= r.end)
          std::memset(b->tagRow + r.start, r.flags & ES_RUN_TAG_MASK, size_t(r.end - r.start + 1));
      }
      if (!WriteRow(b, b->tags, b->tagBlock, b->tagRow, b->width)) result = 1;
    }
    if (result == 0 &&
        ES_RunLine_ConvertPixels(line, b->input.bytesPerPixel, b->format.bytesPerPixel, b->map, b->invert) != 0)
      result = 2;
    if (result == 0 && ES_RunLine_Expand(line, b->format.bytesPerPixel) != 0) result = 3;
    if (result == 0 && b->raster) {
      if (!WriteRow(b, b->raster, b->rasterBlock, line->data, b->width * b->format.bytesPerPixel))
        result = 4;
    }
  }
  ES_LinePool_PutRunLine(b->pool, line);
  return result;
}

int32_t BmpEndPage(ES_Formatter* f) { return CloseFiles(B(f)) ? 0 : -1; }

int32_t BmpDestroy(ES_Formatter* f) {
  ES_EdgeSinkBMP* b = B(f);
  CloseFiles(b);
  // No encoder takes the pool's reference over here: the formatter holds it.
  ES_LinePool* pool = b->pool;
  SIF_Memory_SystemFree(b->tagBlock.bytes);
  SIF_Memory_SystemFree(b->rasterBlock.bytes);
  SIF_Memory_Free(b->heap, b->tagRow);
  SIF_Memory_Free(b->heap, b);
  ES_LinePool_Release(pool);
  return 0;
}

}  // namespace

void ES_EdgeSinkBMP_Rebind(ES_Formatter* f) {
  f->ops = ES_FormatterOps{
      .StartJob = BmpStartJob,
      .EndJob = BmpEndJob,
      .SelectPlaneSet = NoPlaneSet,
      .ReleasePlaneSet = NoRelease,
      .StartPage = BmpStartPage,
      .EndPage = BmpEndPage,
      .GetLine = BmpGetLine,
      .PutLine = BmpPutLine,
      .Destroy = BmpDestroy,
  };
}

ES_Formatter* ES_EdgeSinkBMP_Create(const ES_SinkConfig*, ES_LinePool* pool, int32_t, RQ_WriteCallback,
                                    int32_t resolutionX, int32_t resolutionY, ES_Heap* heap) {
  if (!pool) return nullptr;
  auto* b = ES_New<ES_EdgeSinkBMP>(heap);
  if (!b) return nullptr;
  b->heap = heap;
  b->pool = pool;
  b->resolutionX = resolutionX;
  b->resolutionY = resolutionY;
  b->tagRow = static_cast<uint8_t*>(SIF_Memory_Alloc(heap, kFirstTagRow));
  if (!b->tagRow) {
    SIF_Memory_Free(heap, b);
    return nullptr;
  }
  b->tagCapacity = kFirstTagRow;
  ES_EdgeSinkBMP_Rebind(reinterpret_cast<ES_Formatter*>(b));
  return reinterpret_cast<ES_Formatter*>(b);
}
