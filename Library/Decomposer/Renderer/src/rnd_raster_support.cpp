/*
 * Keeps the source rows that painters need for the current band in the output's pixel form, and
 * converts pattern colours in place. A page runs from StartPage through Attach and StartBand to
 * EndPage: Attach gives an image an entry and loads its rows for the band holding y, and StartBand
 * drops finished images and reloads the rest. Both use FitBand, BandRows and LoadRows, and a band
 * too big for the cache makes ClipImage shrink the image itself. Entries share one cache, one work
 * buffer and one palette buffer, so a band pointer holds only until the next band start.
 */
#include "Renderer/src/rnd_raster_support.h"

#include <algorithm>
#include <cstring>

#include "Renderer/src/rnd_state.h"
#include "Imager/src/colour/cst_convert.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Reports the failing place and leaves the calling function with 1, so it fits only functions that
// return a status. A caller that gets 1 from a function already using this macro just passes it on
// and does not report twice.
#define RND_FAIL(support)                                                     \
  do {                                                                        \
    RND_ReportFailure((support)->heap, RND_PATH_DL_RASTER_SUPPORT, __LINE__); \
    return 1;                                                                 \
  } while (0)

// Kinds of an image raster: 3 or 4 bytes a pixel, or indices of 1 or 8 bits into a palette of
// 3-byte entries. Patterns use the same field with other meanings, so ConvertPaint compares plain
// numbers.
enum : uint8_t { kRgb3 = 0, kIndexed1 = 1, kIndexed8 = 2, kRgb4 = 16 };

int32_t PixelBytes(uint8_t kind) { return kind == kRgb4 ? 4 : 3; }

// Goes through float on purpose of the result: a value a hair below a whole number rounds up to it
// before the cut, so 4.99999999 gives 5, not 4. BandRows and ClipImage must both use it to pick
// the same source rows.
int32_t Trunc(double value) { return static_cast<int32_t>(static_cast<float>(value)); }

// The destination descriptor of an output pixel run: p components, at the
// component map's positions unless the order is the output's.
RND_LineDesc Destination(const RND_DLRasterSupport* s, uint8_t* at, int32_t p, uint32_t count, bool order) {
  RND_LineDesc d{uint16_t(p), uint16_t(p), count, {}};
  for (int i = 0; i < 4; ++i) {
    // With the map {2, 1, 0, 3} and p = 4, component 0 goes to byte 2 of each pixel. A position
    // outside the p bytes falls back to byte 0, so no address leaves the pixel.
    const int32_t position = p == 1 ? 0 : order ? i : s->componentMap[i];
    d.address[i] = at + (position < p ? position : 0);
  }
  return d;
}

// Describes packed pixels whose components lie side by side. With 3 components the fourth address
// repeats the third, so it still points inside the pixel.
RND_LineDesc Source(uint8_t* at, int32_t components, uint32_t count) {
  RND_LineDesc d{uint16_t(components), uint16_t(components), count, {}};
  for (int i = 0; i < 4; ++i) d.address[i] = at + std::min(i, components - 1);
  return d;
}

// Fails without an image file, on an offset that the 32-bit seek cannot take, and on a short read.
// It seeks each time because reads and writes share one file position.
bool ReadAt(RND_DLRasterSupport* s, int64_t offset, uint8_t* into, uint32_t bytes) {
  if (!s->imageFile || offset < 0 || offset > INT32_MAX) return false;
  if (IMG_File_Seek(s->heap, s->imageFile, static_cast<int32_t>(offset), SEEK_SET) != 0) return false;
  return IMG_File_Read(s->heap, into, 1, bytes, s->imageFile) == bytes;
}

// The counterpart of ReadAt for ClipImage, with the same offset limits; a short write counts as
// failure.
bool WriteAt(RND_DLRasterSupport* s, int64_t offset, const uint8_t* from, uint32_t bytes) {
  if (!s->imageFile || offset < 0 || offset > INT32_MAX) return false;
  if (IMG_File_Seek(s->heap, s->imageFile, static_cast<int32_t>(offset), SEEK_SET) != 0) return false;
  return IMG_File_Write(s->heap, from, 1, bytes, s->imageFile) == bytes;
}

// Reuses a returned entry before taking a fresh one from the pool, and yields null once poolSize
// entries are in use. A reused entry still holds its old values, so Attach clears it.
RND_RasterEntry* TakeEntry(RND_DLRasterSupport* s) {
  if (RND_RasterEntry* e = s->freeEntries) {
    s->freeEntries = e->next;
    return e;
  }
  if (s->poolUsed >= s->poolSize) return nullptr;
  return &s->pool[s->poolUsed++];
}

// Overwrites next, so an entry must be unlinked from the active list before it comes here.
void GiveBack(RND_DLRasterSupport* s, RND_RasterEntry* e) {
  e->next = s->freeEntries;
  s->freeEntries = e;
}

// Band rows of the image for y, clipped to the page when they would not fit
// the cache; the bytes they need in need.
int32_t FitBand(RND_DLRasterSupport* s, PM_DLRaster* image, int32_t y, int32_t p, int32_t* first, int32_t* last,
                uint32_t* need) {
  if (RND_DLRasterSupport_BandRows(s, image, y, first, last) != 0) return 1;
  // Computed in 64 bits, because rows times width times p can pass 32 bits; it is narrowed only
  // after it is known to fit the cache.
  uint64_t bytes = uint64_t(*last - *first + 1) * image->image.sourceWidth * uint32_t(p);
  if (bytes > s->cacheSize) {
    // Clipping changes the image's position, size and source size, so the rows and the byte count
    // must be worked out again.
    if (RND_DLRasterSupport_ClipImage(s, image) != 0) return 1;
    if (RND_DLRasterSupport_BandRows(s, image, y, first, last) != 0) return 1;
    bytes = uint64_t(*last - *first + 1) * image->image.sourceWidth * uint32_t(p);
    if (bytes > s->cacheSize) RND_FAIL(s);
  }
  *need = static_cast<uint32_t>(bytes);
  return 0;
}

}  // namespace

RND_DLRasterSupport* RND_DLRasterSupport_Create(IMG_MemoryContext* heap, RQ_ColorParam* converter,
                                                int32_t lineWidth) {
  // Rejects a width that would make the buffers empty or turn negative into a huge unsigned size.
  if (lineWidth <= 0) return nullptr;
  auto* s = static_cast<RND_DLRasterSupport*>(IMG_Memory_Alloc(heap, sizeof(RND_DLRasterSupport)));
  if (!s) return nullptr;
  *s = RND_DLRasterSupport{};
  s->heap = heap;
  s->converter = converter;
  s->lineWidth = lineWidth;
  // For a width of 8 this gives 1536 bytes of cache and 1152 bytes of work buffer.
  s->cacheSize = uint32_t(lineWidth) * 192;
  s->workSize = uint32_t(lineWidth) * 144;
  s->poolSize = lineWidth;
  // Room for 256 palette entries of 4 bytes, the largest palette LoadRows builds.
  s->paletteSize = 1024;
  s->bandHeight = 16;
  s->cache = static_cast<uint8_t*>(IMG_Memory_Alloc(heap, s->cacheSize));
  s->work = static_cast<uint8_t*>(IMG_Memory_Alloc(heap, s->workSize));
  s->pool = static_cast<RND_RasterEntry*>(IMG_Memory_Alloc(heap, uint32_t(lineWidth) * sizeof(RND_RasterEntry)));
  s->palette = static_cast<uint8_t*>(IMG_Memory_Alloc(heap, s->paletteSize));
  // One missing buffer gives up the whole object; Destroy also frees the struct, so s must not be
  // used after it.
  if (!s->cache || !s->work || !s->pool || !s->palette) {
    RND_DLRasterSupport_Destroy(s);
    return nullptr;
  }
  return s;
}

// Accepts null. The heap pointer is read from the struct, which is why the struct itself is freed
// last. The image file is not closed here.
void RND_DLRasterSupport_Destroy(RND_DLRasterSupport* s) {
  if (!s) return;
  IMG_Memory_Free(s->heap, s->cache);
  IMG_Memory_Free(s->heap, s->work);
  IMG_Memory_Free(s->heap, s->pool);
  IMG_Memory_Free(s->heap, s->palette);
  IMG_Memory_Free(s->heap, s);
}

// Forgets the entries without touching their images, so EndPage must have run for the page before.
// The map is copied, while the file is only borrowed and must stay open until EndPage.
int32_t RND_DLRasterSupport_StartPage(RND_DLRasterSupport* s, int32_t width, int32_t height, const int32_t map[4],
                                      int32_t outputBytes, FILE* imageFile) {
  s->pageWidth = width;
  s->pageHeight = height;
  std::copy(map, map + 4, s->componentMap);
  s->outputBytes = outputBytes;
  s->imageFile = imageFile;
  s->active = nullptr;
  s->freeEntries = nullptr;
  s->poolUsed = 0;
  s->cacheOffset = 0;
  return 0;
}

int32_t RND_DLRasterSupport_EndPage(RND_DLRasterSupport* s) {
  // Attach skips an image whose cacheEntry is set, so a pointer left here would lead into a pool
  // that the next page hands out anew.
  for (RND_RasterEntry* e = s->active; e; e = e->next) e->image->image.cacheEntry = nullptr;
  s->active = nullptr;
  s->freeEntries = nullptr;
  s->poolUsed = 0;
  s->imageFile = nullptr;
  return 0;
}

// Finds the source rows sampled by the part of the image inside the band that holds y, by mapping
// the centres of its top and bottom lines. An image of 40 lines at y = 0 with 80 source rows has a
// step of 2.0, so the band 16..31 gives trunc(16.5 * 2) = 33 to trunc(31.5 * 2) = 63.
int32_t RND_DLRasterSupport_BandRows(RND_DLRasterSupport* s, const PM_DLRaster* raster, int32_t y, int32_t* first,
                                     int32_t* last) {
  const PM_DLImageRaster& im = raster->image;
  if (im.height == 0 || im.sourceHeight == 0) RND_FAIL(s);
  const int32_t b = y / s->bandHeight;
  // The band's lines cut to the image's own. Where the cut meets the image's first or last line,
  // the first or last source row is taken directly, so rounding cannot lose an edge row.
  const int32_t top = std::max(s->bandHeight * b, int32_t(im.y));
  const int32_t bottom = std::min(s->bandHeight * b + s->bandHeight - 1, im.y + im.height - 1);
  // The step is 16.16 fixed point and drops the finer fraction before it is used.
  const int32_t step = static_cast<int32_t>(double(im.sourceHeight) / im.height * 65536.0);
  *first = top == im.y ? 0 : Trunc((top - im.y + 0.5) * step / 65536.0);
  *last = bottom == im.y + im.height - 1 ? im.sourceHeight - 1 : Trunc((bottom - im.y + 0.5) * step / 65536.0);
  *last = std::min(*last, im.sourceHeight - 1);
  if (*last < *first || *first < 0) RND_FAIL(s);
  return 0;
}

// Gives an image its entry and loads the rows for the band that contains y. On failure the image
// keeps a null cacheEntry and the entry returns to the free list.
int32_t RND_DLRasterSupport_Attach(RND_DLRasterSupport* s, PM_DLRaster* image, int32_t y, int32_t objectClass,
                                   int32_t orderFlag) {
  // An attached image is kept up to date by StartBand; the class and order passed on a repeated
  // call are ignored.
  if (image->image.cacheEntry) return 0;
  RND_RasterEntry* e = TakeEntry(s);
  if (!e) RND_FAIL(s);
  // Without colour conversion a pixel has 4 bytes, whatever the output's size.
  const int32_t p = objectClass == -1 ? 4 : s->outputBytes;
  int32_t first = 0, last = 0;
  uint32_t need = 0;
  if (FitBand(s, image, y, p, &first, &last, &need) != 0) {
    GiveBack(s, e);
    return 1;
  }
  // FitBand compares with the whole cache; this compares with what the other images of the band
  // have left. The offset never exceeds the size, so the subtraction cannot wrap.
  if (need > s->cacheSize - s->cacheOffset) {
    GiveBack(s, e);
    RND_FAIL(s);
  }
  *e = RND_RasterEntry{};
  e->image = image;
  e->band = s->cache + s->cacheOffset;
  s->cacheOffset += need;
  e->firstRow = first;
  e->lastRow = last;
  // Taken after FitBand, since a clip changes both widths: 9 source columns over 8 pixels give
  // 1.125.
  e->xScale = double(image->image.sourceWidth) / image->image.width;
  e->yScale = double(image->image.sourceHeight) / image->image.height;
  e->objectClass = static_cast<int8_t>(objectClass);
  e->orderFlag = static_cast<uint8_t>(orderFlag);
  // LoadRows reads the band pointer, class and order from the entry, so they must be set before
  // this call.
  if (RND_DLRasterSupport_LoadRows(s, image, e, first, last, p) != 0) {
    GiveBack(s, e);
    return 1;
  }
  e->bandReady = 1;
  e->next = s->active;
  s->active = e;
  image->image.cacheEntry = e;
  return 0;
}

// Does nothing unless y is the first line of a band. Otherwise it drops the images that have
// ended, then hands out the cache again from its start and reloads the remaining ones.
int32_t RND_DLRasterSupport_StartBand(RND_DLRasterSupport* s, int32_t y) {
  if (y % s->bandHeight != 0) return 0;
  RND_RasterEntry** link = &s->active;
  while (RND_RasterEntry* e = *link) {
    // Cleared for the whole list first, so that a failure in the second loop leaves the images not
    // yet loaded marked as not ready.
    e->bandReady = 0;
    const PM_DLImageRaster& im = e->image->image;
    // The image's last line is y + height - 1, so equality already means it has ended. Working
    // through the link pointer lets an entry be removed without tracking its predecessor.
    if (y >= im.y + im.height) {
      *link = e->next;
      e->image->image.cacheEntry = nullptr;
      GiveBack(s, e);
    } else {
      link = &e->next;
    }
  }
  // From here the old rows may be overwritten, so each remaining entry gets a new band pointer,
  // even if its rows are the same.
  s->cacheOffset = 0;
  for (RND_RasterEntry* e = s->active; e; e = e->next) {
    const int32_t p = e->objectClass == -1 ? 4 : s->outputBytes;
    int32_t first = 0, last = 0;
    uint32_t need = 0;
    if (FitBand(s, e->image, y, p, &first, &last, &need) != 0) return 1;
    if (need > s->cacheSize - s->cacheOffset) RND_FAIL(s);
    e->band = s->cache + s->cacheOffset;
    s->cacheOffset += need;
    e->firstRow = first;
    e->lastRow = last;
    // The scales follow a clip made for this band.
    e->xScale = double(e->image->image.sourceWidth) / e->image->image.width;
    e->yScale = double(e->image->image.sourceHeight) / e->image->image.height;
    if (RND_DLRasterSupport_LoadRows(s, e->image, e, first, last, p) != 0) return 1;
    e->bandReady = 1;
  }
  return 0;
}

int32_t RND_DLRasterSupport_ConvertLine(RND_DLRasterSupport* s, const RND_LineDesc* source,
                                        const RND_LineDesc* destination, int32_t objectClass) {
  if (objectClass == -1) {
    if (RND_DLRasterSupport_CopyComponents(source, destination) != 0) RND_FAIL(s);
    return 0;
  }
  // The conversion receives three source components; a fourth byte of the source pixel is only
  // stepped over by the stride. The address arrays live on the stack and serve this one call.
  uint8_t* in[3] = {source->address[0], source->address[1], source->address[2]};
  uint8_t* out[4] = {destination->address[0], destination->address[1], destination->address[2],
                     destination->address[3]};
  const CST_Line li{0, int16_t(source->stride), source->count, in};
  const CST_Line lo{0, int16_t(destination->stride), destination->count, out};
  if (CST_ConvertLine(s->converter, &li, &lo, objectClass) != 0) RND_FAIL(s);
  return 0;
}

// Fills entry->band with rows first to last, p bytes a pixel and no gaps between rows. Direct
// pixels are converted as one run; indexed rows are expanded through a palette that is converted
// first. The caller must have checked that the rows fit the cache.
int32_t RND_DLRasterSupport_LoadRows(RND_DLRasterSupport* s, PM_DLRaster* raster, RND_RasterEntry* entry,
                                     int32_t first, int32_t last, int32_t p) {
  PM_DLImageRaster& im = raster->image;
  const uint32_t width = im.sourceWidth;
  const uint32_t rows = uint32_t(last - first + 1);
  const bool order = entry->orderFlag != 0;
  const int32_t objectClass = entry->objectClass;
  if (raster->kind == kRgb3 || raster->kind == kRgb4) {
    const int32_t ps = PixelBytes(raster->kind);
    // Rows of direct pixels carry no padding, so a row number times the width is a pixel offset
    // and a run may cross row ends.
    const uint64_t start = uint64_t(first) * width;
    const uint64_t total = uint64_t(rows) * width;
    if (im.data) {
      RND_LineDesc src = Source(im.data + start * ps, ps, uint32_t(total));
      RND_LineDesc dst = Destination(s, entry->band, p, uint32_t(total), order);
      return RND_DLRasterSupport_ConvertLine(s, &src, &dst, objectClass);
    }
    // From the image file, in pieces that fit the work buffer.
    const uint64_t piece = s->workSize / uint32_t(ps);
    for (uint64_t done = 0; done < total;) {
      const uint32_t n = uint32_t(std::min<uint64_t>(piece, total - done));
      if (!ReadAt(s, im.fileOffset + int64_t((start + done) * ps), s->work, n * uint32_t(ps))) RND_FAIL(s);
      RND_LineDesc src = Source(s->work, ps, n);
      RND_LineDesc dst = Destination(s, entry->band + done * uint32_t(p), p, n, order);
      if (RND_DLRasterSupport_ConvertLine(s, &src, &dst, objectClass) != 0) return 1;
      done += n;
    }
    return 0;
  }
  if (raster->kind != kIndexed1 && raster->kind != kIndexed8) RND_FAIL(s);
  // ExpandIndexed writes pixels of 4 or 1 bytes, so a 3-byte output cannot take indexed images.
  if (!im.palette || (p != 4 && p != 1)) RND_FAIL(s);
  const int32_t entries = raster->kind == kIndexed1 ? 2 : 256;
  RND_LineDesc src = Source(im.palette, 3, uint32_t(entries));
  RND_LineDesc dst = Destination(s, s->palette, p, uint32_t(entries), order);
  // Entries that a 1-bit image does not fill, and bytes the conversion leaves alone, then read as
  // zero.
  std::memset(s->palette, 0, s->paletteSize);
  if (RND_DLRasterSupport_ConvertLine(s, &src, &dst, objectClass) != 0) return 1;
  // This buffer is shared by all entries. The band's pixels are already expanded, so they stay
  // right when the next indexed image overwrites it.
  entry->palette = s->palette;
  const int32_t bits = raster->kind == kIndexed1 ? 1 : 8;
  // A 1-bit row is padded to a whole byte: 10 pixels take 2 bytes.
  const uint32_t rowBytes = bits == 1 ? (width + 7) / 8 : width;
  if (im.data) {
    return RND_DLRasterSupport_ExpandIndexed(bits, p, im.data + uint64_t(first) * rowBytes, entry->band,
                                             int32_t(width), int32_t(rows), s->palette) != 0;
  }
  // Indexed rows are read whole, because each 1-bit row starts on a byte boundary; a row longer
  // than the work buffer therefore fails.
  const uint32_t piece = s->workSize / rowBytes;
  if (piece == 0) RND_FAIL(s);
  for (uint32_t done = 0; done < rows;) {
    const uint32_t n = std::min(piece, rows - done);
    if (!ReadAt(s, im.fileOffset + int64_t(uint64_t(first + done) * rowBytes), s->work, n * rowBytes)) RND_FAIL(s);
    if (RND_DLRasterSupport_ExpandIndexed(bits, p, s->work, entry->band + uint64_t(done) * width * uint32_t(p),
                                          int32_t(width), int32_t(n), s->palette) != 0)
      RND_FAIL(s);
    done += n;
  }
  return 0;
}

// Copies component k of each source pixel to destination address k and sets the destination's
// extra components to 0. It refuses to drop components, to accept differing counts, or to write
// more than 4.
int32_t RND_DLRasterSupport_CopyComponents(const RND_LineDesc* source, const RND_LineDesc* destination) {
  if (source->count != destination->count || destination->components < source->components) return 1;
  if (source->components == 0 || destination->components > 4) return 1;
  for (uint32_t i = 0; i < source->count; ++i) {
    const size_t from = size_t(i) * source->stride, to = size_t(i) * destination->stride;
    // The pixel is read in full before it is written, so a reordering within the same bytes would
    // not lose a component.
    uint8_t pixel[4] = {};
    for (int k = 0; k < source->components; ++k) pixel[k] = source->address[k][from];
    for (int k = 0; k < destination->components; ++k) destination->address[k][to] = pixel[k];
  }
  return 0;
}

// Replaces each index by its p-byte palette entry, writing the pixels without gaps. The palette
// must already be in the output form, with entries p bytes apart.
int32_t RND_DLRasterSupport_ExpandIndexed(int32_t bits, int32_t p, const uint8_t* packed, uint8_t* output,
                                          int32_t width, int32_t rows, const uint8_t* palette) {
  if ((bits != 1 && bits != 8) || (p != 4 && p != 1)) return 1;
  const int32_t rowBytes = bits == 1 ? (width + 7) / 8 : width;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = packed + size_t(r) * rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit: x = 9 reads byte 1, shifted right by 6.
      const int index = bits == 1 ? (in[x >> 3] >> (7 - (x & 7))) & 1 : in[x];
      std::memcpy(output, palette + index * p, size_t(p));
      output += p;
    }
  }
  return 0;
}

// Cuts the image down to the page for good: the kept pixels move to the front of its own data or
// file area, and the geometry is rewritten to match. A part that is cut off cannot be had back,
// and a further call finds nothing more to cut.
int32_t RND_DLRasterSupport_ClipImage(RND_DLRasterSupport* s, PM_DLRaster* raster) {
  PM_DLImageRaster& im = raster->image;
  const uint8_t kind = raster->kind;
  if (kind != kRgb3 && kind != kRgb4 && kind != kIndexed1 && kind != kIndexed8) RND_FAIL(s);
  const int32_t sx = static_cast<int32_t>(double(im.sourceWidth) / im.width * 65536.0);
  const int32_t sy = static_cast<int32_t>(double(im.sourceHeight) / im.height * 65536.0);
  const int32_t x = im.x, y = im.y;
  // Clips one axis. The first kept source position lies under the centre of the last hidden pixel,
  // so one position more than needed may stay. At -50, with 100 pixels from 100 source columns and
  // a page of 8, trunc(49.5) = 49 to trunc(57.5) = 57 are kept for pixels 0..7.
  auto keep = [](int32_t at, int32_t extent, int32_t sourceExtent, int32_t page, int32_t step, int32_t* firstSource,
                 int32_t* lastSource, int32_t* firstDest, int32_t* lastDest) {
    *firstSource = at < 0 ? Trunc((-at - 0.5) * step / 65536.0) : 0;
    *firstDest = std::max(at, 0);
    if (at + extent > page) {
      *lastSource = Trunc((page - at - 1 + 0.5) * step / 65536.0);
      *lastDest = page - 1;
    } else {
      *lastSource = sourceExtent - 1;
      *lastDest = at + extent - 1;
    }
    *firstSource = std::clamp(*firstSource, 0, sourceExtent - 1);
    *lastSource = std::clamp(*lastSource, *firstSource, sourceExtent - 1);
  };
  int32_t c0, c1, dx0, dx1, r0, r1, dy0, dy1;
  keep(x, im.width, im.sourceWidth, s->pageWidth, sx, &c0, &c1, &dx0, &dx1);
  keep(y, im.height, im.sourceHeight, s->pageHeight, sy, &r0, &r1, &dy0, &dy1);
  // An image wholly off the page has no pixels left; this is found before data or geometry is
  // changed.
  if (dx1 < dx0 || dy1 < dy0) RND_FAIL(s);
  const uint32_t oldWidth = im.sourceWidth;
  const uint32_t newWidth = uint32_t(c1 - c0 + 1), newRows = uint32_t(r1 - r0 + 1);
  const bool bits = kind == kIndexed1;
  // For 1-bit images this value goes unused, since their rows are measured in bits.
  const uint32_t ps = kind == kIndexed8 ? 1 : uint32_t(PixelBytes(kind));
  const uint32_t oldRowBytes = bits ? (oldWidth + 7) / 8 : oldWidth * ps;
  const uint32_t newRowBytes = bits ? (newWidth + 7) / 8 : newWidth * ps;
  // One kept row: the old row's bytes from the first kept column on; for
  // 1-bit rows shifted so that the row begins with the first kept column,
  // never reading past the old row.
  auto compact = [&](const uint8_t* oldRow, uint8_t* newRow) {
    if (!bits) {
      // Old and new row can overlap when they lie in the same buffer, which memcpy would not
      // allow.
      std::memmove(newRow, oldRow + size_t(c0) * ps, newRowBytes);
      return;
    }
    // With first column 2, new byte 0 is old byte 0 shifted left by 2, joined with the top 2 bits
    // of old byte 1. Going upwards is safe in place, as each write lands at or before the byte
    // being read.
    const uint32_t shift = uint32_t(c0) & 7, from = uint32_t(c0) >> 3;
    for (uint32_t j = 0; j < newRowBytes; ++j) {
      const uint32_t k = from + j;
      const uint8_t high = k < oldRowBytes ? oldRow[k] : 0;
      const uint8_t low = shift != 0 && k + 1 < oldRowBytes ? oldRow[k + 1] : 0;
      newRow[j] = shift == 0 ? high : uint8_t((high << shift) | (low >> (8 - shift)));
    }
  };
  if (im.data) {
    // Ascending order matters: new rows are no longer than old ones and start no later, so a write
    // never reaches a row still to be read.
    for (uint32_t r = 0; r < newRows; ++r) compact(im.data + size_t(r0 + r) * oldRowBytes, im.data + size_t(r) * newRowBytes);
  } else {
    // A full old row has to be in memory before it can be compacted.
    if (oldRowBytes > s->workSize) RND_FAIL(s);
    for (uint32_t r = 0; r < newRows; ++r) {
      if (!ReadAt(s, im.fileOffset + int64_t(uint64_t(r0 + r) * oldRowBytes), s->work, oldRowBytes)) RND_FAIL(s);
      compact(s->work, s->work);
      // Writes back into the same file area; as in memory, it ends before the next old row begins.
      if (!WriteAt(s, im.fileOffset + int64_t(uint64_t(r) * newRowBytes), s->work, newRowBytes)) RND_FAIL(s);
    }
  }
  // Changed last, because the loops above still need the old row layout.
  im.x = static_cast<int16_t>(dx0);
  im.y = static_cast<int16_t>(dy0);
  im.width = static_cast<uint16_t>(dx1 - dx0 + 1);
  im.height = static_cast<uint16_t>(dy1 - dy0 + 1);
  im.sourceWidth = static_cast<uint16_t>(newWidth);
  im.sourceHeight = static_cast<uint16_t>(newRows);
  return 0;
}

// Converts a pattern's colours in place, once; the flag is set only on success. Kind 0 has one
// colour, kind 1 two, and kind 2 a field of width x height cells of 4 bytes.
int32_t RND_DLRasterSupport_ConvertPaint(RND_DLRasterSupport* s, PM_DLRaster* paint, int32_t objectClass,
                                         int32_t orderFlag) {
  if (paint->rasterClass != PM_DL_RASTER_PATTERN) RND_FAIL(s);
  // A pattern entry's repeat byte is its converted flag.
  if (paint->repeat != 0) return 0;
  PM_DLPatternRaster& pt = paint->pattern;
  const int32_t p = objectClass == -1 ? 4 : s->outputBytes;
  // Moves byte i to its mapped position, from a copy so that swaps work: {1, 2, 3, 4} under the
  // map {2, 1, 0, 3} becomes {3, 2, 1, 4}. The clamp keeps writes within the 4 bytes.
  auto arrange = [&](uint8_t* colour, int32_t bytes) {
    uint8_t in[4];
    std::memcpy(in, colour, 4);
    for (int32_t i = 0; i < bytes; ++i) colour[std::clamp(s->componentMap[i], 0, 3)] = in[i];
  };
  if (paint->kind == 0 || paint->kind == 1) {
    uint8_t* colours[2] = {pt.firstColour, pt.secondColour};
    for (int k = 0; k < (paint->kind == 1 ? 2 : 1); ++k) {
      if (objectClass != -1) CST_ConvertPixel(s->converter, colours[k], objectClass);
      if (!orderFlag) arrange(colours[k], p);
    }
  } else if (paint->kind == 2) {
    const uint32_t cells = uint32_t(pt.width) * pt.height;
    if (objectClass != -1) {
      RND_LineDesc src = Source(pt.data, 4, cells);
      // Three components are converted, but the stride stays 4, so the fourth byte of each cell is
      // skipped.
      src.components = 3;
      // Output goes over the input with p bytes a cell: for p = 1 the cells end up packed at the
      // front of the data.
      RND_LineDesc dst = Destination(s, pt.data, p, cells, orderFlag != 0);
      if (RND_DLRasterSupport_ConvertLine(s, &src, &dst, objectClass) != 0) return 1;
    } else if (!orderFlag) {
      for (uint32_t i = 0; i < cells; ++i) arrange(pt.data + size_t(i) * 4, 4);
    }
  } else {
    RND_FAIL(s);
  }
  paint->repeat = 1;
  return 0;
}

#undef RND_FAIL
