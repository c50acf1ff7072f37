// The BMP formatter: two BMP files a page in the device layer's temp
// folder, the page's object tags and its pixels.
#include <cstdio>

#include "EdgeSink/src/es_internal.h"

namespace {

constexpr const char* kBmpPath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkBMP");
constexpr int32_t kFirstTagRow = 10000;

struct ES_EdgeSinkBMP {
  ES_FormatterOps ops;
  ES_Heap* heap;
  FILE* raster;
  FILE* tags;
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

void CloseFiles(ES_EdgeSinkBMP* b) {
  if (b->tags) SIF_File_Close(b->heap, b->tags);
  if (b->raster) SIF_File_Close(b->heap, b->raster);
  b->tags = b->raster = nullptr;
}

int32_t BmpStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  B(f)->pages = 0;
  return 0;
}

int32_t BmpEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  ES_EdgeSinkBMP* b = B(f);
  if (b->pages > 0) CloseFiles(b);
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
bool WriteRow(ES_EdgeSinkBMP* b, FILE* file, int32_t bits, const uint8_t* row, int32_t used) {
  const int32_t bytes = RowSize(b->width, bits);
  const int32_t at = HeaderSize(bits) + (b->height - 1 - (b->lines - 1)) * bytes;
  if (SIF_File_Seek(b->heap, file, at, SEEK_SET) != 0) return false;
  static constexpr uint8_t kPad[4] = {};
  return SIF_File_Write(b->heap, row, 1, size_t(used), file) == size_t(used) &&
         SIF_File_Write(b->heap, kPad, 1, size_t(bytes - used), file) == size_t(bytes - used);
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
      if (!WriteRow(b, b->tags, 8, b->tagRow, b->width)) result = 1;
    }
    if (result == 0 &&
        ES_RunLine_ConvertPixels(line, b->input.bytesPerPixel, b->format.bytesPerPixel, b->map, b->invert) != 0)
      result = 2;
    if (result == 0 && ES_RunLine_Expand(line, b->format.bytesPerPixel) != 0) result = 3;
    if (result == 0 && b->raster) {
      if (!WriteRow(b, b->raster, 8 * b->format.bytesPerPixel, line->data, b->width * b->format.bytesPerPixel))
        result = 4;
    }
  }
  ES_LinePool_PutRunLine(b->pool, line);
  return result;
}

int32_t BmpEndPage(ES_Formatter* f) {
  CloseFiles(B(f));
  return 0;
}

int32_t BmpDestroy(ES_Formatter* f) {
  ES_EdgeSinkBMP* b = B(f);
  CloseFiles(b);
  // No encoder takes the pool's reference over here: the formatter holds it.
  ES_LinePool* pool = b->pool;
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
