/*
 * Records for one-bit masks, images and glyph bitmaps become heap shapes that carry their own
 * destroy and draw functions. The create functions check sizes against the data, so that drawing
 * can read whole rows. A draw opens an object in the tag filter, works out where the shape lands
 * on the device, hands the pixels to the page interface and closes the object again. Masks and
 * images first pass through the image transform when they must shrink or turn, and the placement
 * matrix is edited to match the size the transform is to produce. Both the pixel size and the
 * device size go to the page, which does the remaining stretching.
 */
#include "bitmap_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "image_enlarger.h"
#include "image_transform.h"
#include "Imager/src/memory/img_memory.h"
#include "image_terms.h"

namespace {

// Keeps the direction of a matrix term but drops its scale, which tells the transform to map one
// source pixel to one output pixel along that axis.
float SignOf(float v) { return IMG_TinyTerm(v) ? 0.0f : v < 0 ? -1.0f : 1.0f; }
// For these codes the source height runs along device x and the width along device y, so a 3 x 2
// image covers 2 columns and 3 rows.
bool Transposed(IMG_Orientation code) { return code == 9 || code == 27 || code == 109 || code == 127; }
int32_t Round(float v) { return int32_t(v + 0.5f); }

// The braces zero the whole object, which lets ImageDestroy run on a half-built shape. Shapes are
// released with IMG_Memory_Free and no destructor runs, so their members must not need one.
template <typename T>
T* Allocate(IMG_Context* context) {
  if (!context || !context->memory) return nullptr;
  void* block = IMG_Memory_Alloc(context->memory, sizeof(T));
  return block ? new (block) T{} : nullptr;
}

// Brackets one drawing operation into one display-list object; closed on
// every path, failed or not.
struct Bracket {
  IMG_TagFilter* filter;
  IMG_PageInterface* pi;
  bool open = false;
  int32_t Begin(int32_t kind, const void* shape) {
    const IMG_ObjectDescriptor d{kind, 0, nullptr, shape, nullptr};
    if (IMG_TagFilter_Begin(filter, pi, &d) != 0) return -1;
    // Set only once the filter has accepted the object; otherwise End would close something that
    // was not opened.
    open = true;
    return 0;
  }
  // Passes the drawing's result through, but a failed close turns success into failure. There is
  // no destructor, so each return after a successful Begin has to go through here.
  int32_t End(int32_t result) {
    if (!open) return result;
    open = false;
    return IMG_TagFilter_End(filter, pi) == 0 ? result : -1;
  }
};

// ---------------------------------------------------------------------------
// Image masks.

struct MaskShape {
  // Must stay the first member: the draw and destroy callbacks get a pointer to it and cast that
  // back to the whole shape. The image and glyph shapes rely on the same layout.
  IMG_BitmapShape base;
  IMG_Point position;
  // Source pixels per user-space unit; the placement inverts them, so 2 makes each source pixel
  // half a unit wide.
  float factors[4];
  uint16_t width, rowSize, height;
  int32_t polarity;
  int32_t dataSize;
  uint8_t* data;
  // Decides whether MaskDestroy frees data. MaskDraw sets it when it swaps in a block of its own.
  uint8_t ownsData;
  uint8_t centreSnap, markPreserving;
  uint8_t smoothing;  // the record's first smoothing enable
};

int32_t MaskDestroy(IMG_BitmapShape* s) {
  auto* m = reinterpret_cast<MaskShape*>(s);
  IMG_MemoryContext* memory = s->context.memory;
  if (m->ownsData) IMG_Memory_Free(memory, m->data);
  IMG_Memory_Free(memory, m);
  return 0;
}

// Output size and matrix of a reducing transform: per device axis the
// smaller of source and device size; an axis that is not reduced keeps the
// source size (its term becomes its sign) and is stretched by the page.
void ReducedAxes(IMG_ImagePlacement& p, uint16_t width, uint16_t height, uint16_t* outW, uint16_t* outH) {
  // With 100 x 100 pixels onto 50 x 200, the output is 50 x 100: the x term stays 0.5, while the y
  // term 2 becomes 1 and the page doubles the height.
  const bool t = Transposed(p.orientation);
  const uint16_t sourceAlongX = t ? height : width, sourceAlongY = t ? width : height;
  *outW = std::min(sourceAlongX, p.deviceWidth);
  *outH = std::min(sourceAlongY, p.deviceHeight);
  // In a transposed placement device x depends on source y, so the scale sits in c and b instead
  // of a and d. The references change the caller's matrix in place.
  float& termX = t ? p.matrix.c : p.matrix.a;
  float& termY = t ? p.matrix.b : p.matrix.d;
  if (*outW == sourceAlongX) termX = SignOf(termX);
  if (*outH == sourceAlongY) termY = SignOf(termY);
}

// The mask smoother: the reduction averages each window into a coverage
// byte (255 where every source pixel paints) and the page manager blends
// the mask's colour by it, so thin lines of a reduced mask stay visible as
// lighter lines instead of vanishing or thickening.
int32_t SmoothMask(MaskShape* m, IMG_ImagePlacement& p, IMG_PageInterface* pi) {
  uint16_t outW, outH;
  ReducedAxes(p, m->width, m->height, &outW, &outH);
  IMG_MemoryContext* memory = m->base.context.memory;
  // Allocated before the page is started, so that running out of memory needs no endImageMask. The
  // minimum of one byte avoids an empty request when the width is 0.
  auto* row = static_cast<uint8_t*>(IMG_Memory_Alloc(memory, std::max<uint32_t>(outW, 1)));
  if (!row) return -1;
  IMG_ImageDescriptor d{p.x, p.y, p.deviceWidth, p.deviceHeight, outW, outH, 0, 0, 0, 0, nullptr, nullptr};
  if (pi->startImageMask(pi, &d, p.offsetX, p.offsetY) != 0) {
    IMG_Memory_Free(memory, row);
    return -1;
  }
  static const uint8_t kWhiteBlack[6] = {255, 255, 255, 0, 0, 0};
  IMG_ImageTransform t{};
  t.services = &m->base.context;
  // The transform reads the matrix through this pointer, so ReducedAxes must already have adjusted
  // it and p must outlive the run.
  t.matrix = &p.matrix;
  t.colourKind = 2;
  t.depth = 1;
  t.interleaved = 1;
  t.polarity = uint32_t(m->polarity);
  t.keepIndex = 1;
  t.outputDepth = 8;
  t.width = m->width;
  t.stride = m->rowSize;
  t.height = m->height;
  t.data = uint64_t(uintptr_t(m->data));
  t.orientation = uint32_t(p.orientation);
  t.outWidth = outW;
  t.outRowBytes = outW;
  t.outHeight = outH;
  // Mode 2 averages. A 2 x 2 window with two painting pixels gives 510 / 4 = 127, and one with
  // three gives 765 / 4 = 191.
  t.smoothing = 2;
  t.palette = kWhiteBlack;
  // A block in memory, or the page manager's file through the row buffer.
  bool ok = true;
  if (d.buffer) {
    t.outBuffer = static_cast<uint8_t*>(d.buffer);
  } else {
    t.outFile = d.file;
    t.rowBuffer = row;
    // Rows are appended after whatever the file already holds. A missing file or a failed seek
    // skips the transform.
    ok = d.file && IMG_File_Seek(memory, d.file, 0, SEEK_END) == 0;
  }
  ok = ok && IMG_ImageTransform_Run(&t) == 0;
  // A successful start must be paired with this call even when the transform failed, so its result
  // is combined with ok only afterwards.
  const int32_t ended = pi->endImageMask(pi);
  IMG_Memory_Free(memory, row);
  return ok && ended == 0 ? 0 : -1;
}

// Takes one of three routes: a reduced mask with smoothing goes to SmoothMask as coverage bytes,
// another reduced or turned mask is rewritten as one-bit rows, and an upright mask that needs no
// reduction is passed on with its own data.
int32_t MaskDraw(IMG_BitmapShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, const IMG_Matrix* ctm) {
  auto* m = reinterpret_cast<MaskShape*>(s);
  Bracket bracket{f, pi};
  if (bracket.Begin(IMG_OBJECT_IMAGE, s) != 0) return -1;
  IMG_ImagePlacement p{};
  if (!ctm || IMG_ImagePlacement_Setup(&p, m->factors, m->position, m->width, m->height, m->centreSnap, ctm) != 0)
    return bracket.End(-1);
  if (m->smoothing) {
    const bool t = Transposed(p.orientation);
    const uint16_t alongX = t ? m->height : m->width, alongY = t ? m->width : m->height;
    // The sizes are compared along the device axes, so a quarter turn alone does not count as a
    // reduction.
    if (p.deviceWidth < alongX || p.deviceHeight < alongY) return bracket.End(SmoothMask(m, p, pi));
  }
  // Width and height match the device axes only in orientation 0. Any other code goes through the
  // transform even at full size, so that the page receives rows in device order.
  if (p.deviceWidth < m->width || p.deviceHeight < m->height || p.orientation != 0) {
    uint16_t outW, outH;
    ReducedAxes(p, m->width, m->height, &outW, &outH);
    const uint32_t rowBytes = (uint32_t(outW) + 7) / 8;
    auto* block = static_cast<uint8_t*>(IMG_Memory_Alloc(s->context.memory, std::max(rowBytes * outH, 1u)));
    if (!block) return bracket.End(-1);
    IMG_ImageTransform t{};
    t.services = &s->context;
    t.matrix = &p.matrix;
    t.colourKind = 2;
    t.depth = 1;
    t.interleaved = 1;
    t.polarity = uint32_t(m->polarity);
    t.keepIndex = 1;
    t.outputDepth = 1;
    t.width = m->width;
    t.stride = m->rowSize;
    t.height = m->height;
    t.data = uint64_t(uintptr_t(m->data));
    t.orientation = uint32_t(p.orientation);
    t.outWidth = outW;
    t.outRowBytes = uint16_t(rowBytes);
    t.outHeight = outH;
    t.outBuffer = block;
    // Mode 1 preserves marks while reducing; mode 0 picks the nearest pixel.
    t.smoothing = m->markPreserving == 1 ? 1 : 0;
    if (IMG_ImageTransform_Run(&t) != 0) {
      IMG_Memory_Free(s->context.memory, block);
      return bracket.End(-1);
    }
    // The old block was the transform's source, so it can be freed only now. Size, row size and
    // polarity must change together with data, because the record below is filled from them; the
    // transform has already applied the old polarity, hence 1.
    if (m->ownsData) IMG_Memory_Free(s->context.memory, m->data);
    m->data = block;
    m->ownsData = 1;
    m->polarity = 1;
    m->width = outW;
    m->height = outH;
    m->rowSize = uint16_t(rowBytes);
    m->dataSize = int32_t(rowBytes * outH);
  }
  IMG_BitmapRecord record{p.x, p.y, m->width, m->height, p.deviceWidth, p.deviceHeight, m->data, m->dataSize,
                          m->polarity};
  const int32_t result = pi->bitmap(pi, &record, p.offsetX, p.offsetY) == 0 ? 0 : -1;
  return bracket.End(result);
}

// ---------------------------------------------------------------------------
// Images.

struct ImageShape {
  IMG_BitmapShape base;
  IMG_Point position;
  float factors[4];
  int32_t paletteKind;  // 0 none, 1 three-byte colours, 2 one-byte levels
  // The count given by the caller, which may be below the 256 entries held in palette.
  int32_t paletteEntries;
  uint8_t* palette;     // 256 entries, the caller's copied and padded
  uint16_t width, rowSize, height;
  int32_t colorSpace;
  uint8_t order, depth;
  int32_t imageSize;
  const uint8_t* imageData;
  // When set, the pixels are read from this file and imageData is ignored.
  FILE* source;
  uint8_t centreSnap;
  uint8_t usePaletteColour;
  uint32_t reduceMode;  // 0 nearest, 1 mark-preserving, 2 averaging
  uint16_t windowBound;
  uint8_t enlargeSmoothing;
  int32_t enlargeValue;
  // Fractions of the device size, above 0 and at most 1, that cap the resolution sent to the page.
  float scaleX, scaleY;
};

// Also cleans up after a failed IMG_ImageShape_Make, when palette or source may still be null. The
// pixel data stays with the caller.
int32_t ImageDestroy(IMG_BitmapShape* s) {
  auto* im = reinterpret_cast<ImageShape*>(s);
  IMG_MemoryContext* memory = s->context.memory;
  IMG_Memory_Free(memory, im->palette);
  if (im->source) IMG_File_ClosePlain(im->source);
  IMG_Memory_Free(memory, im);
  return 0;
}

// The 256-entry colour table that precedes one-bit and one-byte pixels.
bool ColourTable(const ImageShape* im, uint32_t reduceMode, uint8_t table[768]) {
  // Averaged bytes are levels, not palette indices, so they get the grey ramp whatever the colour
  // space. Levels count black: 0 maps to 255 and 255 to 0.
  if (reduceMode == 2 || im->colorSpace == 1) {
    for (int i = 0; i < 256; ++i) table[3 * i] = table[3 * i + 1] = table[3 * i + 2] = uint8_t(255 - i);
    return true;
  }
  // The copy takes all 256 padded entries. A palette claiming more than 256 is refused, which
  // makes the draw fail.
  if (im->colorSpace == 2 && im->paletteKind == 1 && im->paletteEntries <= 256) {
    std::memcpy(table, im->palette, 768);
    return true;
  }
  if (im->colorSpace == 3 && im->paletteKind == 2 && im->paletteEntries <= 256) {
    for (int i = 0; i < 256; ++i) table[3 * i] = table[3 * i + 1] = table[3 * i + 2] = uint8_t(255 - im->palette[i]);
    return true;
  }
  return false;
}

int32_t ImageDraw(IMG_BitmapShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, const IMG_Matrix* ctm) {
  auto* im = reinterpret_cast<ImageShape*>(s);
  Bracket bracket{f, pi};
  if (bracket.Begin(IMG_OBJECT_IMAGE, s) != 0) return -1;
  IMG_ImagePlacement p{};
  if (!ctm || IMG_ImagePlacement_Setup(&p, im->factors, im->position, im->width, im->height, im->centreSnap, ctm) != 0)
    return bracket.End(-1);
  // A rectangle that rounds to nothing is a success without output; the page is not started.
  if (p.deviceWidth == 0 || p.deviceHeight == 0) return bracket.End(0);
  const bool t = Transposed(p.orientation);
  uint32_t reduceMode = im->reduceMode;
  bool reduced = false;
  uint16_t out[2];
  // In this array and the next ones index 0 is device x and index 1 is device y, so the loop below
  // needs no further regard for a turn.
  const uint16_t source[2] = {t ? im->height : im->width, t ? im->width : im->height};
  const uint16_t device[2] = {p.deviceWidth, p.deviceHeight};
  const float factor[2] = {im->scaleX, im->scaleY};
  // These point into p.matrix, so the loop edits the very matrix that the transform reads later.
  float* term[2] = {t ? &p.matrix.c : &p.matrix.a, t ? &p.matrix.b : &p.matrix.d};
  // Strongly enlarged 8-bit grey and colour images are doubled smoothly
  // here; the page manager stretches the rest of the way.
  const bool enlarge = (im->colorSpace == 0 || im->colorSpace == 1) && im->depth == 8 && im->enlargeSmoothing &&
                       IMG_ImageEnlarger_Applies(&p.matrix) && source[0] <= 0x7FFF && source[1] <= 0x7FFF;
  for (int axis = 0; axis < 2; ++axis) {
    // With 80 source pixels, 100 device pixels and a factor of 0.5 the limit is 50. The image is
    // reduced to 50 pixels, its term is halved to match, and the page stretches it to 100.
    const float limit = float(device[axis]) * factor[axis];
    if (enlarge) {
      out[axis] = source[axis];  // the walk keeps the source size; the enlarger doubles it
      *term[axis] = SignOf(*term[axis]);
    } else if (float(source[axis]) > limit) {
      // At least one pixel is kept, since a limit below 1 truncates to 0.
      out[axis] = uint16_t(std::max(int32_t(limit), 1));
      *term[axis] *= float(out[axis]) / float(device[axis]);
      reduced = true;
    } else {
      out[axis] = source[axis];
      *term[axis] = SignOf(*term[axis]);
    }
  }
  // With neither axis shrunk there is nothing to average or preserve, and the format choice below
  // may keep indices and bits as they are.
  if (!reduced) reduceMode = 0;
  // Pixel format for the page manager: 0 three bytes, 1 one bit, 2 one byte.
  int32_t kind;
  bool usePaletteColour = true;
  const int32_t area = int32_t(p.deviceWidth) * p.deviceHeight;
  // Small 8-bit grey images go out as three-byte colours without a table: 22 x 23 = 506 device
  // pixels does, 23 x 23 = 529 does not.
  if (im->colorSpace == 0 || (im->colorSpace == 1 && reduceMode != 2 && im->depth == 8 && area < 512)) {
    kind = 0;
  } else if (reduceMode != 2) {
    // Without averaging, indices and levels survive and the table gives them colour. Four-bit
    // pixels are widened to a byte.
    kind = im->depth == 1 ? 1 : 2;
  } else if (im->colorSpace == 2) {
    // Averaging mixes palette colours, so the result fits one byte only for one-bit images whose
    // entries are grey, with equal red, green and blue.
    bool greys = im->paletteEntries <= 2;
    for (int32_t e = 0; greys && e < im->paletteEntries; ++e)
      greys = im->palette[3 * e] == im->palette[3 * e + 1] && im->palette[3 * e + 1] == im->palette[3 * e + 2];
    kind = im->depth != 1 ? 0 : greys ? 2 : 0;
  } else {
    kind = 2;
  }
  // Matches ColourTable, which writes the grey ramp instead of the palette for averaged bytes.
  if (kind == 2 && reduceMode == 2) usePaletteColour = false;
  const uint32_t bytesPerPixel = kind == 0 ? 3 : 1;
  const uint32_t rowBytes = kind == 0 ? 3u * out[0] : kind == 1 ? (uint32_t(out[0]) + 7) / 8 : out[0];
  // outRowBytes has 16 bits, so a three-byte row can hold at most 21845 pixels.
  if (rowBytes > 0xFFFF) return bracket.End(-1);
  IMG_ImageTransform r{};
  r.services = &s->context;
  r.matrix = &p.matrix;
  r.colourKind = uint32_t(im->colorSpace);
  r.depth = im->depth;
  r.width = im->width;
  r.stride = im->rowSize;
  r.height = im->height;
  r.interleaved = im->order;
  r.polarity = 1;
  r.orientation = uint32_t(p.orientation);
  r.outWidth = out[0];
  r.outRowBytes = uint16_t(rowBytes);
  r.outHeight = out[1];
  r.keepIndex = kind != 0;
  r.outputDepth = kind == 1 ? 1 : 8;
  r.smoothing = reduceMode;
  r.maxWindow = im->windowBound;
  r.paletteColour = usePaletteColour ? 1 : 0;
  r.palette = im->palette;
  r.sourceFile = im->source;
  // Exactly one source is set, and it decides between the two run functions below.
  r.data = im->source ? 0 : uint64_t(uintptr_t(im->imageData));
  // The enlarger takes all it needs before the band starts; the block the
  // page manager is asked for is the doubled one.
  IMG_ImageEnlarger enlarger{};
  if (enlarge) {
    if (IMG_ImageEnlarger_Prepare(&enlarger, &r, int32_t(bytesPerPixel)) != 0) return bracket.End(-1);
    // Doubled only after r was filled: the transform still works at source size, and only the
    // descriptor sees the larger block.
    out[0] = uint16_t(2 * out[0]);
    out[1] = uint16_t(2 * out[1]);
  }
  // Room for a full device row in the chosen format: 50 pixels take 7 bytes as bits and 150 as
  // colours. The larger of this and rowBytes is allocated.
  const uint32_t bufferBytes = (uint32_t(p.deviceWidth) * bytesPerPixel * (kind == 1 ? 1 : 8) + 7) / 8;
  auto* row = static_cast<uint8_t*>(IMG_Memory_Alloc(s->context.memory, std::max(bufferBytes, rowBytes)));
  if (!row) {
    IMG_ImageEnlarger_Free(&enlarger);
    return bracket.End(-1);
  }
  IMG_ImageDescriptor d{p.x, p.y, p.deviceWidth, p.deviceHeight, out[0], out[1], kind, 0, 0, 0, nullptr, nullptr};
  if (pi->startImage(pi, &d, p.offsetX, p.offsetY) != 0) {
    IMG_Memory_Free(s->context.memory, row);
    IMG_ImageEnlarger_Free(&enlarger);
    return bracket.End(-1);
  }
  // done set: the answer is a block in memory (table first); clear: the
  // buffer holds the table and the rows go to the page manager's file.
  const bool inFile = d.done == 0;
  auto* buffer = static_cast<uint8_t*>(d.buffer);
  // The table formats need a memory block even when the rows go to a file; three-byte colour has
  // no table and can do with the file alone.
  bool ok = (buffer != nullptr || (kind == 0 && inFile)) && (!inFile || d.file);
  uint8_t* pixels = buffer;
  if (ok && kind != 0) {
    ok = ColourTable(im, reduceMode, buffer);
    // The table takes 256 * 3 = 768 bytes, and in a memory answer the pixels follow directly.
    pixels = buffer + 768;
  }
  if (ok && enlarge) {
    ok = IMG_ImageEnlarger_Run(&enlarger, inFile ? nullptr : pixels, inFile ? d.file : nullptr) == 0;
  } else if (ok) {
    FILE* target = d.file;
    if (inFile) {
      r.outFile = target;
      r.rowBuffer = row;
      // Appended where the page manager counted the image's bytes.
      ok = target && IMG_File_Seek(s->context.memory, target, 0, SEEK_END) == 0;
    } else {
      r.outBuffer = pixels;
    }
    if (ok) ok = (im->source ? IMG_ImageTransform_RunFromFile(&r) : IMG_ImageTransform_Run(&r)) == 0;
  }
  // Reached after every successful startImage, including when the table, the seek or the transform
  // failed.
  const int32_t ended = pi->endImage(pi);
  IMG_ImageEnlarger_Free(&enlarger);
  IMG_Memory_Free(s->context.memory, row);
  return bracket.End(ok && ended == 0 ? 0 : -1);
}

// ---------------------------------------------------------------------------
// Glyph bitmaps.

struct GlyphShape {
  IMG_BitmapShape base;
  IMG_Point position;
  float offsetX, offsetY;
  uint16_t width, rowSize, height;
  int32_t dataSize;
  // Points into the caller's glyph record, which therefore has to outlive the shape; GlyphDestroy
  // frees only the shape.
  const uint8_t* data;
};

int32_t GlyphDestroy(IMG_BitmapShape* s) {
  IMG_Memory_Free(s->context.memory, s);
  return 0;
}

int32_t GlyphDraw(IMG_BitmapShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, const IMG_Matrix* ctm) {
  auto* g = reinterpret_cast<GlyphShape*>(s);
  Bracket bracket{f, pi};
  if (bracket.Begin(IMG_OBJECT_BITMAP, s) != 0) return -1;
  // The glyph's offset is added in user space, before the matrix: position (10, 10) with offset
  // (1, 2) lands at (11, 12) under the identity.
  const IMG_Point at{g->position.x + g->offsetX, g->position.y + g->offsetY};
  IMG_Point device;
  if (!ctm || IMG_Matrix_Orientation(ctm) < 0 ||
      IMG_Matrix_TransformOrigin(ctm, &at, g->width, g->height, &device) != 0)
    return bracket.End(-1);
  // The width is given in whole bytes, padding bits included: a 20-pixel glyph with 3-byte rows is
  // passed as 24.
  IMG_OneBitBitmap b{Round(device.x), Round(device.y), uint16_t(g->rowSize * 8), g->height, g->dataSize, g->data, 1};
  return bracket.End(pi->oneBitBitmap(pi, &b) == 0 ? 0 : -1);
}

}  // namespace

// Measures the image in user space, moves the position to the box's low corner, maps the box to
// device pixels and builds the matrix from source to device pixels. Returns -1 where either matrix
// gives an orientation that is not handled.
int32_t IMG_ImagePlacement_Setup(IMG_ImagePlacement* p, const float factors[4], IMG_Point position, uint16_t width,
                                 uint16_t height, uint8_t centreSnap, const IMG_Matrix* ctm) {
  IMG_Matrix image{IMG_InverseTerm(factors[0]), IMG_InverseTerm(factors[1]), IMG_InverseTerm(factors[2]),
                   IMG_InverseTerm(factors[3]), 0, 0};
  const IMG_Point origin{0, 0}, corner{float(width), float(height)};
  IMG_Point a, b;
  if (IMG_Matrix_TransformBox(&image, &origin, &corner, &a, &b) != 0) return -1;
  const IMG_Orientation code = IMG_Matrix_Orientation(&image);
  const float ex = b.x - a.x, ey = b.y - a.y;
  // The record's position is the corner where the image's own axes start. When an axis runs
  // backwards the box lies on its other side: with x = 10 and a width of 50, code 9 gives -40 to
  // 10.
  switch (code) {
    case 0: case 109: break;
    case 9: case 118: position.x -= ex; break;
    case 18: case 127: position.x -= ex; position.y -= ey; break;
    case 27: case 100: position.y -= ey; break;
    default: return -1;
  }
  const IMG_Point far{position.x + ex, position.y + ey};
  IMG_Point topLeft, bottomRight;
  if (IMG_Matrix_TransformBox(ctm, &position, &far, &topLeft, &bottomRight) != 0) return -1;
  p->offsetX = p->offsetY = 1;
  // The edges are rounded, not the size, so neighbouring images that share an edge meet without a
  // gap: 10.4 to 12.6 becomes 10 to 13, three pixels.
  int32_t x0 = Round(topLeft.x), x1 = Round(bottomRight.x), y0 = Round(topLeft.y), y1 = Round(bottomRight.y);
  int32_t w = x1 - x0, h = y1 - y0;
  // A sliver from 10.1 to 10.3 rounds to no width. Snapping gives it one pixel at its centre and
  // clears the page-offset flag for that axis; without snapping the width stays 0.
  if (centreSnap && w == 0) {
    x0 = Round((topLeft.x + bottomRight.x) * 0.5f);
    w = 1;
    p->offsetX = 0;
  }
  if (centreSnap && h == 0) {
    y0 = Round((topLeft.y + bottomRight.y) * 0.5f);
    h = 1;
    p->offsetY = 0;
  }
  if (w < 0 || h < 0 || w > 0xFFFF || h > 0xFFFF) return -1;
  p->position = position;
  p->x = x0;
  p->y = y0;
  p->deviceWidth = uint16_t(w);
  p->deviceHeight = uint16_t(h);
  // Only the linear part is used, because the translation is already contained in x and y.
  const IMG_LinearMatrix linear{ctm->a, ctm->b, ctm->c, ctm->d};
  IMG_Matrix_Multiply(&image, &linear, &p->matrix);
  p->matrix.tx = p->matrix.ty = 0;
  p->orientation = IMG_Matrix_Orientation(&p->matrix);
  return p->orientation < 0 ? -1 : 0;
}

IMG_BitmapShape* IMG_MaskShape_Create(IMG_Context* context, const IMG_ImageMaskRecord* r, const uint8_t* data) {
  if (!r || !data) return nullptr;
  const uint16_t rowSize = uint16_t((uint32_t(r->width) + 7) / 8);
  // Rows are padded to bytes, so 100 x 100 pixels need 13 * 100 = 1300. The sign is tested first,
  // since a negative size would look huge once unsigned.
  if (r->dataSize < 0 || uint32_t(r->dataSize) < uint32_t(rowSize) * r->height) return nullptr;
  auto* m = Allocate<MaskShape>(context);
  if (!m) return nullptr;
  m->base = {MaskDestroy, MaskDraw, IMG_BITMAP_MASK, *context};
  m->position = {r->x, r->y};
  m->factors[0] = r->a;
  m->factors[1] = r->b;
  m->factors[2] = r->c;
  m->factors[3] = r->d;
  m->width = r->width;
  m->rowSize = rowSize;
  m->height = r->height;
  m->polarity = r->invertedPolarity;
  m->dataSize = r->dataSize;
  // The cast serves the free in MaskDestroy; the pixels are not written through it. When creation
  // is refused, the data stays with the caller even if the record hands over ownership.
  m->data = const_cast<uint8_t*>(data);
  m->ownsData = r->ownsData;
  m->centreSnap = r->centreSnap;
  m->markPreserving = r->markPreserving;
  m->smoothing = r->smoothingEnableA;
  return &m->base;
}

// The checks come before the allocation, so they can return without cleanup; later failures go
// through ImageDestroy. The third parameter is not used.
IMG_BitmapShape* IMG_ImageShape_Make(IMG_Context* context, const IMG_ImageRecord* r, const uint8_t*,
                                     const uint8_t* palette, const uint8_t* imageData, const char* dataFileName) {
  if (!r || !context) return nullptr;
  if (palette && r->colorSpace != 2 && r->colorSpace != 3) return nullptr;
  if (palette && r->colorSpace == 2 && r->depth == 1 && r->paletteEntries > 2) return nullptr;
  // Written as negated ranges so that a NaN scale is refused too.
  if (!(r->scaleX > 0 && r->scaleX <= 1) || !(r->scaleY > 0 && r->scaleY <= 1)) return nullptr;
  if (r->depth != 1 && r->depth != 4 && r->depth != 8) return nullptr;
  if ((r->colorSpace == 2 || r->colorSpace == 3) && !palette) return nullptr;
  // The rows are read whole: a row size or image size too small for what
  // they claim to hold is refused here.
  const uint64_t need = r->colorSpace == 0 ? 3ull * r->width : (uint64_t(r->width) * r->depth + 7) / 8;
  if (r->rowSize < need) return nullptr;
  // Only data in memory can be measured here. If both data and a file name are given, the file
  // supplies the pixels.
  if (imageData && (r->imageSize < 0 || uint64_t(r->imageSize) < uint64_t(r->rowSize) * r->height)) return nullptr;
  if (!imageData && !dataFileName) return nullptr;
  auto* im = Allocate<ImageShape>(context);
  if (!im) return nullptr;
  im->base = {ImageDestroy, ImageDraw, IMG_BITMAP_IMAGE, *context};
  if (palette) {
    // The transform indexes up to 255: the caller's entries, padded with zeros.
    const int32_t bytesPerEntry = r->colorSpace == 3 ? 1 : 3;
    im->palette = static_cast<uint8_t*>(IMG_Memory_Alloc(context->memory, 768));
    // The smallest of the claimed entries, the bytes supplied and the table size limits the copy:
    // 6 colours give 18 bytes. A negative value is refused before it could become a huge size_t.
    const int64_t given = std::min<int64_t>({int64_t(r->paletteEntries) * bytesPerEntry, r->paletteByteSize, 768});
    if (!im->palette || given < 0) {
      ImageDestroy(&im->base);
      return nullptr;
    }
    std::memset(im->palette, 0, 768);
    std::memcpy(im->palette, palette, size_t(given));
    im->paletteKind = r->colorSpace == 3 ? 2 : 1;
    im->paletteEntries = r->paletteEntries;
  }
  if (dataFileName) {
    im->source = IMG_File_OpenPlain(dataFileName, "rb");
    if (!im->source) {
      ImageDestroy(&im->base);
      return nullptr;
    }
  }
  im->position = {r->x, r->y};
  im->factors[0] = r->a;
  im->factors[1] = r->b;
  im->factors[2] = r->c;
  im->factors[3] = r->d;
  im->width = r->width;
  im->rowSize = r->rowSize;
  im->height = r->height;
  im->colorSpace = r->colorSpace;
  im->order = r->order;
  im->depth = r->depth;
  im->imageSize = r->imageSize;
  im->imageData = imageData;
  im->centreSnap = r->centreSnap;
  // Mark preservation applies to one-bit images only and takes precedence over averaging.
  if (r->depth == 1 && r->markPreservingEnable) {
    im->reduceMode = 1;
  } else if (r->averagingEnable) {
    im->reduceMode = 2;
    // The bound is stored in 16 bits: 70000 becomes 65535 and a negative value 0.
    im->windowBound = uint16_t(std::clamp(r->averagingBound, 0, 0xFFFF));
  }
  im->enlargeSmoothing = r->enlargementEnable;
  im->enlargeValue = r->enlargementValue;
  im->scaleX = r->scaleX;
  im->scaleY = r->scaleY;
  return &im->base;
}

IMG_BitmapShape* IMG_GlyphShape_Create(IMG_Context* context, const IMG_Point* position, const void* record) {
  if (!position || !record) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(record);
  auto* g = Allocate<GlyphShape>(context);
  if (!g) return nullptr;
  g->base = {GlyphDestroy, GlyphDraw, IMG_BITMAP_GLYPH, *context};
  g->position = *position;
  // The fields are copied bytewise because the record is a plain byte pointer with no promised
  // alignment.
  std::memcpy(&g->offsetX, bytes + 4, 4);
  std::memcpy(&g->offsetY, bytes + 8, 4);
  std::memcpy(&g->height, bytes + 12, 2);
  std::memcpy(&g->width, bytes + 14, 2);
  // The record keeps only the low byte of the row size.
  g->rowSize = uint16_t(bytes[16] + ((g->width / 8) & ~0xFF));
  // Counts whole padded rows: 3 bytes by 2 rows give 6.
  g->dataSize = int32_t(g->rowSize) * g->height;
  g->data = bytes + 18;
  return &g->base;
}
