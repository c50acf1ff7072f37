/*
 * Builds pattern brushes of three kinds on one shared structure and turns their cells into device
 * pixels. The create functions check a record, take a zeroed brush from Allocate and fill it in,
 * pointing at the caller's cell or at a built-in hatch cell. Realize runs that cell through the
 * image transform and replaces it, along with its size and origin, by a buffer the brush owns.
 * Select then describes the current cell to the page interface, so it comes after Realize when
 * device pixels are wanted. The ownsData flag tells Realize and Destroy whether the cell is theirs
 * to free.
 */
#include "pattern_brushes.h"

#include <cstring>
#include <new>

#include "image_transform.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Rows of 8 one-bit pixels, first row first, leftmost pixel in the high bit.
const uint8_t kHatchCells[7][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF}, {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F}, {0xEF, 0xEF, 0xEF, 0x00, 0xEF, 0xEF, 0xEF, 0xEF},
    {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E}};

// The cast holds because base is the first member, so the brush and its base share one address.
IMG_PatternBrush* Pattern(IMG_Brush* b) { return reinterpret_cast<IMG_PatternBrush*>(b); }

// The memory context is read out first because the brush that holds it is freed last. Hatch cells
// are static and must never be freed, hence the flag.
int32_t Destroy(IMG_Brush* b) {
  IMG_PatternBrush* p = Pattern(b);
  IMG_MemoryContext* memory = b->context.memory;
  if (p->ownsData) IMG_Memory_Free(memory, p->data);
  IMG_Memory_Free(memory, p);
  return 0;
}

int32_t Realize(IMG_Brush* b, const IMG_Matrix* matrix) {
  IMG_PatternBrush* p = Pattern(b);
  const bool raster = b->kind == IMG_BRUSH_RASTER;
  if (!matrix) return -1;
  if (!raster) {
    if (IMG_Color_ApplyMonoMode(p->foregroundColorSpace, p->foreground) != 0 ||
        IMG_Color_ApplyMonoMode(p->backgroundColorSpace, p->background) != 0)
      return -1;
  }
  // Opposite corners of one cell in pattern space; the transformed box gives both the device size
  // and the new origin.
  const IMG_Point corner1 = p->origin, corner2{p->origin.x + p->width, p->origin.y + p->height};
  IMG_Point topLeft, bottomRight;
  uint16_t width = 0, height = 0;
  if (IMG_Matrix_TransformBox(matrix, &corner1, &corner2, &topLeft, &bottomRight) != 0) return -1;
  if (IMG_Geometry_RoundedExtent(&topLeft, &bottomRight, &width, &height) != 0) return -1;
  const IMG_Orientation code = IMG_Matrix_Orientation(matrix);
  // A negative code means the matrix is no right-angle turn, such as a shear, and a cell that
  // rounds to no pixels can't be tiled.
  if (code < 0 || width == 0 || height == 0) return -1;
  // Raster cells become four bytes a pixel and the others one. The row size must fit 16 bits, so a
  // raster cell can be at most 16383 pixels wide.
  const uint32_t rowBytes = raster ? 4u * width : width;
  if (rowBytes > 0xFFFF) return -1;
  auto* cell = static_cast<uint8_t*>(IMG_Memory_Alloc(b->context.memory, rowBytes * height));
  if (!cell) return -1;
  IMG_ImageTransform t{};
  t.services = &b->context;
  t.matrix = matrix;
  t.width = p->width;
  t.stride = p->rowBytes;
  t.height = p->height;
  t.data = uint64_t(uintptr_t(p->data));
  t.outputDepth = 8;
  t.orientation = uint32_t(code);
  t.outWidth = width;
  t.outRowBytes = uint16_t(rowBytes);
  t.outHeight = height;
  t.outBuffer = cell;
  if (raster) {
    t.colourKind = uint32_t(p->colorSpace);
    t.depth = uint8_t(p->depth);
    t.interleaved = uint32_t(p->order);
    t.polarity = 1;
    t.keepIndex = 0;
    t.fourBytes = 1;
  } else {
    // The bits are expanded to one byte each, 0 or 255; the two brush colours travel separately in
    // the descriptor.
    t.colourKind = 2;
    t.depth = 1;
    t.interleaved = 1;
    t.polarity = uint32_t(p->polarity);
    t.keepIndex = 1;
  }
  // On failure only the new cell is freed; the brush still has its old data, size and origin.
  if (IMG_ImageTransform_Run(&t) != 0) {
    IMG_Memory_Free(b->context.memory, cell);
    return -1;
  }
  // The old cell was the transform's source, so it can go only after the run.
  if (p->ownsData) IMG_Memory_Free(b->context.memory, p->data);
  p->data = cell;
  p->ownsData = 1;
  p->origin = topLeft;
  // The pattern repeats, so moving the origin by one whole cell changes nothing on the page: -3
  // with a width of 8 becomes 5.
  if (p->origin.x < 0) p->origin.x += width;
  if (p->origin.y < 0) p->origin.y += height;
  p->width = width;
  p->rowBytes = uint16_t(rowBytes);
  p->height = height;
  p->dataSize = int32_t(rowBytes * height);
  if (raster) {
    // The cell is now three-channel colour in consecutive bytes, whatever the record held.
    p->colorSpace = 0;
    p->order = 1;
  } else {
    p->polarity = 1;
  }
  return 0;
}

int32_t Select(IMG_Brush* b, IMG_PageInterface* pi) {
  if (!pi) return -1;
  const IMG_PatternBrush* p = Pattern(b);
  const bool raster = b->kind == IMG_BRUSH_RASTER;
  IMG_PatternDescriptor d{};
  // Adding a half before the cut rounds an origin that isn't negative to the nearest pixel: 5.4
  // gives 5 and 5.5 gives 6.
  d.xOrigin = int16_t(int32_t(p->origin.x + 0.5f));
  d.yOrigin = int16_t(int32_t(p->origin.y + 0.5f));
  d.width = p->width;
  d.height = p->height;
  // The descriptor borrows the cell, which still belongs to the brush or its creator, and is
  // itself a local that ends with this call.
  d.data = p->data;
  d.dataSize = p->dataSize;
  d.kind = b->kind == IMG_BRUSH_HATCH ? 0 : b->kind == IMG_BRUSH_MASK ? 1 : 2;
  d.transparent = raster ? 1 : p->transparent;
  if (!raster) {
    std::memcpy(d.foreground, p->foreground, 3);
    std::memcpy(d.background, p->background, 3);
  }
  d.identifier = p->identifier;
  return pi->setPattern(pi, &d);
}

// The block is raw memory, so the object is constructed in place, which zeroes every field; the
// create functions set only what differs. The context is copied into the brush, but the memory
// context it points to must outlive it.
IMG_PatternBrush* Allocate(IMG_Context* context, int32_t kind) {
  if (!context || !context->memory) return nullptr;
  void* block = IMG_Memory_Alloc(context->memory, sizeof(IMG_PatternBrush));
  if (!block) return nullptr;
  auto* p = new (block) IMG_PatternBrush{};
  p->base = {Destroy, Realize, Select, kind, *context};
  return p;
}

}  // namespace

IMG_Brush* IMG_HatchBrush_Create(IMG_Context* context, const IMG_HatchRecord* r) {
  // The style indexes the seven built-in cells directly.
  if (!r || r->style < 0 || r->style > 6) return nullptr;
  IMG_PatternBrush* p = Allocate(context, IMG_BRUSH_HATCH);
  if (!p) return nullptr;
  p->origin = {r->x, r->y};
  p->foregroundColorSpace = r->foregroundColorSpace;
  p->backgroundColorSpace = r->backgroundColorSpace;
  std::memcpy(p->foreground, r->foreground, 3);
  std::memcpy(p->background, r->background, 3);
  p->transparent = r->transparent;
  p->style = r->style;
  p->identifier = r->identifier;
  p->width = 8;
  p->rowBytes = 1;
  p->height = 8;
  p->polarity = r->polarity;
  p->dataSize = 8;
  p->data = const_cast<uint8_t*>(kHatchCells[r->style]);  // never written: not owned
  p->ownsData = 0;
  return &p->base;
}

IMG_Brush* IMG_MaskBrush_Create(IMG_Context* context, const IMG_MaskRecord* r, const uint8_t* data) {
  if (!r || !data) return nullptr;
  // Rounds up to whole bytes: 10 pixels take 2.
  const uint16_t rowBytes = uint16_t((uint32_t(r->width) + 7) / 8);
  // The cell is read whole: a record that gives fewer bytes is refused.
  if (r->dataSize < 0 || uint32_t(r->dataSize) < uint32_t(rowBytes) * r->height) return nullptr;
  IMG_PatternBrush* p = Allocate(context, IMG_BRUSH_MASK);
  if (!p) return nullptr;
  p->origin = {r->x, r->y};
  p->foregroundColorSpace = r->foregroundColorSpace;
  p->backgroundColorSpace = r->backgroundColorSpace;
  std::memcpy(p->foreground, r->foreground, 3);
  std::memcpy(p->background, r->background, 3);
  p->transparent = r->transparent;
  p->identifier = r->identifier;
  p->width = r->width;
  p->rowBytes = rowBytes;
  p->height = r->height;
  // The record's polarity runs opposite to the brush's: 1 is stored as 0, anything else as 1.
  p->polarity = r->polarity == 1 ? 0 : 1;
  p->dataSize = int32_t(uint32_t(rowBytes) * r->height);
  p->data = const_cast<uint8_t*>(data);
  // With the flag set the brush will free the data through its memory context, so it must come
  // from there; otherwise the caller keeps it alive while the brush uses it. When creation fails
  // the data stays with the caller.
  p->ownsData = r->ownsData;
  return &p->base;
}

IMG_Brush* IMG_RasterBrush_Create(IMG_Context* context, const IMG_RasterRecord* r, const uint8_t* data) {
  if (!r || !data) return nullptr;
  const uint32_t rowBytes = r->colorSpace == 1 ? r->width : 3u * r->width;
  // A negative size is turned away before the cast, which would make it a huge positive one.
  if (rowBytes > 0xFFFF || r->dataSize < 0 || uint32_t(r->dataSize) < rowBytes * r->height) return nullptr;
  IMG_PatternBrush* p = Allocate(context, IMG_BRUSH_RASTER);
  if (!p) return nullptr;
  p->origin = {r->x, r->y};
  p->width = r->width;
  p->rowBytes = uint16_t(rowBytes);
  p->height = r->height;
  p->colorSpace = r->colorSpace;
  p->order = r->order;
  p->depth = r->depth;
  p->dataSize = r->dataSize;
  p->data = const_cast<uint8_t*>(data);
  p->ownsData = r->ownsData;
  p->identifier = r->identifier;
  return &p->base;
}
