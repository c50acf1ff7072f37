// The display-list raster manager: pattern and image entries, the image temp
// file, the per-band image budget, and saving the active raster across an
// emptying of the list.
#include "PageManager/dlist/pm_dl_raster_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PageManager/pm_report.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Keeps two linked lists of raster entries, patterns and images, together with a temp file for
// large images and a count per band of the bytes those images need. AddPattern and AddImage
// allocate an entry, link it and hand it out; AddImage only reserves room for the pixels, and its
// answer tells the caller where to put them. StartPage must come first, since it opens the image
// file and allocates the bands. To empty the list without losing the active raster, the order is
// SaveImage or SavePattern, then Reset, then the matching restore. Entry pointers stay valid until
// StartPage, Reset, Release or Destroy frees both lists.
constexpr int32_t kBandHeight = 16;
constexpr int32_t kCacheSlots = 11;  // 10 by id, the last for patterns without id

int32_t Fail(PM_DLRasterManager* m, int line) { return PM_ReportFailure(m->memory, PM_PATH_DL_RASTER_MANAGER, line); }

// Sizes are worked out in 64 bits, so a zero, negative or oversized result gives null here instead
// of being narrowed into a wrong 32-bit request.
void* Upper(PM_DLRasterManager* m, int64_t bytes) {
  if (bytes <= 0 || bytes > INT32_MAX) return nullptr;
  return IMG_Memory_AllocUpper(m->memory, static_cast<uint32_t>(bytes));
}

// The highest byte comes first whatever the machine's byte order: 0x10203000 gives 10, 20, 30, 00.
// AddPattern compares and stores colours in this form.
void ColourBytes(uint32_t colour, uint8_t out[4]) {
  out[0] = static_cast<uint8_t>(colour >> 24);
  out[1] = static_cast<uint8_t>(colour >> 16);
  out[2] = static_cast<uint8_t>(colour >> 8);
  out[3] = static_cast<uint8_t>(colour);
}

// Kind 2 takes four bytes a pixel, the others one. A pattern that ReduceColours turned into kind 1
// is therefore saved and restored at a quarter of its first size.
int64_t PatternBytes(int32_t kind, int64_t width, int64_t height) { return width * height * (kind == 2 ? 4 : 1); }

// Pixel bytes without the palette. Kind 1 packs eight pixels into a byte and pads each row to a
// whole byte, so 10 pixels take 2 bytes a row. An unknown kind gives -1, which callers have to
// test before using it as a length.
int64_t ImageBytes(int32_t kind, int64_t width, int64_t height) {
  switch (kind) {
    case 0: return width * height * 3;
    case 1: return ((width + 7) / 8) * height;
    case 2: return width * height;
    case 16: return width * height * 4;
    default: return -1;
  }
}

void FreeEntries(PM_DLRasterManager* m) {
  for (PM_DLRaster* e = m->images; e;) {
    // The link is read before the entry that holds it is freed.
    PM_DLRaster* next = e->next;
    // In memory the palette (when there is one) starts the block.
    if (e->image.palette)
      IMG_Memory_FreeUpper(m->memory, e->image.palette);
    else
      IMG_Memory_FreeUpper(m->memory, e->image.data);
    IMG_Memory_FreeUpper(m->memory, e);
    e = next;
  }
  for (PM_DLRaster* e = m->patterns; e;) {
    PM_DLRaster* next = e->next;
    IMG_Memory_FreeUpper(m->memory, e->pattern.data);
    IMG_Memory_FreeUpper(m->memory, e);
    e = next;
  }
  m->images = m->patterns = nullptr;
  // The slots point at the patterns just freed, so they must be emptied with the list or the next
  // AddPattern would compare against dead memory. The cache itself can be null when Create gives
  // up halfway and calls Destroy.
  if (m->cache) std::fill(m->cache, m->cache + kCacheSlots, nullptr);
}

void CloseImageFile(PM_DLRasterManager* m) {
  if (m->imageFile) IMG_File_Close(m->memory, m->imageFile);
  m->imageFile = nullptr;
  // The size doubles as the next write offset, so it has to go back to zero with the file.
  m->imageFileSize = 0;
}

void ClearBands(PM_DLRasterManager* m) {
  // There is no band array before the first StartPage or after Release.
  if (m->bands) std::fill(m->bands, m->bands + m->bandCount, PM_DLBand{0, 0, 0});
}

// Two colours or fewer in a colour pattern: it becomes two-colour, one byte
// a pixel, 0xFF where the first colour is.
void ReduceColours(PM_DLRaster* e) {
  PM_DLPatternRaster& p = e->pattern;
  const int64_t n = static_cast<int64_t>(p.width) * p.height;
  // Compares only the first three bytes of a pixel; the fourth has no influence on the number of
  // colours.
  auto rgb = [&](int64_t i) {
    const uint8_t* px = p.data + 4 * i;
    return (static_cast<uint32_t>(px[0]) << 16) | (static_cast<uint32_t>(px[1]) << 8) | px[2];
  };
  const uint32_t first = rgb(0);
  uint32_t second = first;
  bool two = false;
  for (int64_t i = 1; i < n; ++i) {
    const uint32_t v = rgb(i);
    if (v == first) continue;
    if (!two) {
      second = v;
      two = true;
    } else if (v != second) {
      // A third colour: nothing has been changed so far, so the pattern simply stays kind 2.
      return;
    }
  }
  // Both colours must be taken out before the loop below overwrites the start of the pixel data.
  // With a single colour, second still equals first and every pixel becomes 0xFF.
  std::memcpy(p.firstColour, p.data, 3);
  p.firstColour[3] = 0;
  const uint8_t secondBytes[4] = {static_cast<uint8_t>(second >> 16), static_cast<uint8_t>(second >> 8),
                                  static_cast<uint8_t>(second), 0};
  std::memcpy(p.secondColour, secondBytes, 4);
  // Works in place: pixel i is read from bytes 4i to 4i+2 and written to byte i, which is never
  // ahead of the pixels still to be read. The block keeps its size, and only its first n bytes
  // count from now on.
  for (int64_t i = 0; i < n; ++i) p.data[i] = rgb(i) == first ? 0xFF : 0x00;
  e->kind = 1;
}

bool Copy(PM_DLRasterManager* m, FILE* from, FILE* to, int64_t bytes) {
  // Must not exceed the size of copyBuffer, which Create allocates with the same expression.
  const int32_t piece = std::max(m->maxWidth, 1);
  while (bytes > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(bytes, piece));
    const size_t got = IMG_File_Read(m->memory, m->copyBuffer, 1, want, from);
    // A short read is not an error, the loop goes on with what is left; only a read of nothing
    // ends the copy early. A short write fails at once.
    if (got == 0) return false;
    if (IMG_File_Write(m->memory, m->copyBuffer, 1, got, to) != got) return false;
    bytes -= static_cast<int64_t>(got);
  }
  return true;
}

bool Write(PM_DLRasterManager* m, const void* data, int64_t bytes, FILE* file) {
  // A length of zero or less counts as success without touching the file, so a size of -1 from
  // ImageBytes has to be caught before it gets here.
  return bytes <= 0 || IMG_File_Write(m->memory, data, 1, static_cast<size_t>(bytes), file) == static_cast<size_t>(bytes);
}

bool Read(PM_DLRasterManager* m, void* data, int64_t bytes, FILE* file) {
  return bytes <= 0 || IMG_File_Read(m->memory, data, 1, static_cast<size_t>(bytes), file) == static_cast<size_t>(bytes);
}

}  // namespace

PM_DLRasterManager* PM_DLRasterManager_Create(IMG_MemoryContext* memory, int32_t width, int32_t height) {
  if (!memory || width < 0 || height < 0) return nullptr;
  auto* m = static_cast<PM_DLRasterManager*>(IMG_Memory_AllocUpper(memory, sizeof(PM_DLRasterManager)));
  if (!m) return nullptr;
  *m = PM_DLRasterManager{};
  m->memory = memory;
  m->maxWidth = width;
  m->maxHeight = height;
  m->bandHeight = kBandHeight;
  // The budget follows the maximum width, not the page: a width of 401 gives 76992 bytes a band.
  m->bandBudget = width * 192;
  m->imageThreshold = 16384;
  m->maxImageFile = 0x10000000;
  m->cache = static_cast<PM_DLRaster**>(IMG_Memory_AllocUpper(memory, kCacheSlots * sizeof(PM_DLRaster*)));
  m->copyBuffer = static_cast<uint8_t*>(IMG_Memory_AllocUpper(memory, static_cast<uint32_t>(std::max(width, 1))));
  if (!m->cache || !m->copyBuffer) {
    // Destroy can take the half-built manager because its lists, files and bands are still null.
    PM_DLRasterManager_Destroy(m);
    return nullptr;
  }
  std::fill(m->cache, m->cache + kCacheSlots, nullptr);
  return m;
}

int32_t PM_DLRasterManager_StartPage(PM_DLRasterManager* m, int32_t width, int32_t height) {
  // Entries, image file and bands of the previous page all go, so entry pointers kept from that
  // page are dead after this call.
  FreeEntries(m);
  CloseImageFile(m);
  if (m->bands) IMG_Memory_FreeUpper(m->memory, m->bands);
  m->bands = nullptr;
  m->pageWidth = width;
  m->pageHeight = height;
  m->bandCount = (height + 15) / 16 + 1;
  m->imageFile = IMG_File_OpenTemp(m->memory);
  if (!m->imageFile) return Fail(m, __LINE__);
  m->bands = static_cast<PM_DLBand*>(Upper(m, static_cast<int64_t>(m->bandCount) * sizeof(PM_DLBand)));
  if (!m->bands) {
    CloseImageFile(m);
    return Fail(m, __LINE__);
  }
  ClearBands(m);
  return 0;
}

int32_t PM_DLRasterManager_GetImageFile(PM_DLRasterManager* m, FILE** file) {
  *file = m->imageFile;
  return 0;
}

int32_t PM_DLRasterManager_AddPattern(PM_DLRasterManager* m, const PM_DLPatternDesc* d, PM_DLRaster** entry,
                                      uint8_t rop) {
  *entry = nullptr;
  // Refused input returns 1, unlike a shortage of memory. The origin must not be negative, so that
  // the remainders taken below fall within the pattern.
  if (!d || d->width <= 0 || d->height <= 0 || d->originX < 0 || d->originY < 0 || d->width > m->pageWidth ||
      d->height > m->pageHeight || !d->data || d->kind < 0 || d->kind > 2)
    return Fail(m, __LINE__);
  uint8_t first[4], second[4];
  ColourBytes(d->firstColour, first);
  ColourBytes(d->secondColour, second);
  const int64_t bytes = PatternBytes(d->kind, d->width, d->height);
  // Ids share slots by their last digit: 7 and 17 both use slot 7, and the newer one takes it
  // over. The displaced pattern stays in the list and remains valid. This is a reference, so
  // assigning to slot later updates the cache.
  PM_DLRaster*& slot = m->cache[d->cacheId < 0 ? 10 : d->cacheId % 10];
  if (PM_DLRaster* hit = slot) {
    const PM_DLPatternRaster& p = hit->pattern;
    // With an id, a match of id and raster operation is enough and the pixels are not compared; a
    // caller must not use one id for different contents within a page. Without an id everything is
    // compared, down to the bytes.
    if (d->cacheId >= 0) {
      if (p.cacheId == d->cacheId && hit->rop == rop) {
        *entry = hit;
        return 0;
      }
    } else if (hit->kind == d->kind && hit->rop == rop && p.originX == d->originX % d->width &&
               p.originY == d->originY % d->height && p.width == d->width && p.height == d->height &&
               std::memcmp(p.firstColour, first, 4) == 0 && std::memcmp(p.secondColour, second, 4) == 0 &&
               hit->kind == d->kind && std::memcmp(p.data, d->data, static_cast<size_t>(bytes)) == 0) {
      *entry = hit;
      return 0;
    }
  }
  auto* e = static_cast<PM_DLRaster*>(Upper(m, sizeof(PM_DLRaster)));
  auto* data = static_cast<uint8_t*>(Upper(m, bytes));
  // Returns 0 with a null entry, which tells the caller to empty the list and try again. Nothing
  // has been linked or cached yet.
  if (!e || !data) {
    IMG_Memory_FreeUpper(m->memory, data);
    IMG_Memory_FreeUpper(m->memory, e);
    IMG_Message_Print(m->memory, "PM : DLRaster [Lack of Heap Memory (Pattern)] \n");
    return 0;
  }
  *e = PM_DLRaster{};
  e->rasterClass = PM_DL_RASTER_PATTERN;
  e->kind = static_cast<uint8_t>(d->kind);
  e->rop = rop;
  PM_DLPatternRaster& p = e->pattern;
  // Only the position within one tile matters: an origin of 7 in a pattern 4 wide is stored as 3.
  p.originX = static_cast<int16_t>(d->originX % d->width);
  p.originY = static_cast<int16_t>(d->originY % d->height);
  p.width = static_cast<uint16_t>(d->width);
  p.height = static_cast<uint16_t>(d->height);
  std::memcpy(p.firstColour, first, 4);
  std::memcpy(p.secondColour, second, 4);
  std::memcpy(data, d->data, static_cast<size_t>(bytes));
  p.data = data;
  p.cacheId = d->cacheId < 0 ? -1 : d->cacheId;
  e->next = m->patterns;
  m->patterns = e;
  slot = e;
  // Runs on the entry's own copy, so the caller's data stays as it was, while the entry's kind,
  // colours and pixels may differ from the description.
  if (e->kind == 2) ReduceColours(e);
  *entry = e;
  return 0;
}

int32_t PM_DLRasterManager_AddImage(PM_DLRasterManager* m, PM_Image* image, PM_DLRaster** entry, uint8_t rop,
                                    PM_DLRaster* pattern) {
  *entry = nullptr;
  if (!image) return Fail(m, __LINE__);
  const PM_Image& r = *image;
  // Images may be enlarged but not reduced, and the limits keep position and size within the
  // 16-bit fields of the entry.
  if (r.sourceWidth <= 0 || r.sourceHeight <= 0 || r.destinationWidth < r.sourceWidth ||
      r.destinationHeight < r.sourceHeight || r.destinationWidth >= 0xFFFF || r.destinationHeight >= 0xFFFF ||
      r.x < -32766 || r.x > 32766 || r.y < -32766 || r.y > 32766 ||
      (r.pixelFormat != 0 && r.pixelFormat != 1 && r.pixelFormat != 2 && r.pixelFormat != 16))
    return Fail(m, __LINE__);
  const int32_t ph = m->pageHeight;
  // An image wholly off the page skips the band count but is still registered below.
  const bool meets = r.y <= ph - 1 && r.y + r.destinationHeight - 1 >= 0 && r.x <= m->pageWidth - 1 &&
                     r.x + r.destinationWidth - 1 >= 0;
  if (meets) {
    // Source rows per destination line, scaled by 65536. For 10 rows drawn 40 lines high it is
    // 16384, a quarter of a row a line.
    const double s = std::trunc(static_cast<double>(r.sourceHeight) / r.destinationHeight * 65536.0);
    const int32_t k0 = std::max(r.y, 0) / 16;
    const int32_t k1 = std::min(r.y + r.destinationHeight, ph - 1) / 16;
    const bool cutTop = r.y < 0;
    const bool cutBottom = r.y + r.destinationHeight - 1 > ph - 1;
    auto row = [&](double v) {
      const int32_t t = static_cast<int32_t>(static_cast<float>(v * s / 65536.0));
      return std::min(t, r.sourceHeight - 1);
    };
    const bool several = k1 > k0;
    int64_t needed = 0;
    // Checks the bands without changing them, so a refusal here leaves the counts as they were.
    for (int32_t k = k0; k <= k1; ++k) {
      PM_DLBand& band = m->bands[std::min(k, m->bandCount - 1)];
      if (band.images >= m->maxWidth - 1) return 0;
      const int32_t first =
          k == k0 ? (cutTop ? row(-r.y - 0.5) : 0) : row(16.0 * k - r.y + 0.5);
      const int32_t last = k == k1 ? (cutBottom ? row(ph - r.y - 1 + 0.5) : r.sourceHeight - 1)
                                   : row(16.0 * (k + 1) - r.y - 1 + 0.5);
      // Counts four bytes for each source pixel whatever the image's format.
      needed = band.inUse + (static_cast<int64_t>(last) - first + 1) * r.sourceWidth * 4;
      // An image over several bands has to stay below the budget, one within a single band may
      // fill it exactly.
      const bool over = several ? needed >= m->bandBudget : needed > m->bandBudget;
      if (over) {
        // A band already in use refuses the image for now. In an empty band emptying the list
        // could not help, so the need is cut to the budget and the image accepted.
        if (band.inUse > 0) {
          IMG_Message_Print(m->memory, "PM : DLRaster [Lack of RND Memory (Image)] \n");
          return 0;
        }
        needed = m->bandBudget;
      }
    }
    for (int32_t k = k0; k <= k1 && k < m->bandCount; ++k) {
      m->bands[k].inUse = static_cast<int32_t>(needed);
      ++m->bands[k].images;
    }
  }
  const int64_t v = ImageBytes(r.pixelFormat, r.sourceWidth, r.sourceHeight);
  const int64_t u = r.pixelFormat == 1 || r.pixelFormat == 2 ? PM_PALETTE_BYTES : 0;
  uint8_t* block = nullptr;
  uint8_t* palette = nullptr;
  bool inFile = false;
  // Compares the pixels alone, the palette does not count: 16383 bytes go to memory, 16384 to the
  // file.
  if (v < m->imageThreshold) {
    block = static_cast<uint8_t*>(Upper(m, v + u));
    if (!block) {
      // With no room for pixels and palette together, the pixels go to the file and only the
      // palette still needs memory.
      if (u > 0) {
        palette = static_cast<uint8_t*>(Upper(m, u));
        if (!palette) {
          IMG_Message_Print(m->memory, "PM : DLRaster [Lack of Heap Memory (Image)] \n");
          return 0;
        }
      }
      inFile = true;
    }
  } else {
    // Larger than the whole file may become, so a retry is pointless and the result is 1. The next
    // test returns 0, because an emptied file could still take the image.
    if (v >= m->maxImageFile) {
      IMG_Message_Print(m->memory, "PM : DLRaster [Overflow Image File Size] \n");
      return 1;
    }
    if (v + m->imageFileSize >= m->maxImageFile) {
      IMG_Message_Print(m->memory, "PM : DLRaster [Overflow Image File Size] \n");
      return 0;
    }
    if (u > 0) {
      palette = static_cast<uint8_t*>(Upper(m, u));
      if (!palette) {
        IMG_Message_Print(m->memory, "PM : DLRaster [Lack of Heap Memory(Image)] \n");
        return 0;
      }
    }
    if (!m->imageFile) {
      IMG_Memory_FreeUpper(m->memory, palette);
      return Fail(m, __LINE__);
    }
    inFile = true;
  }
  auto* e = static_cast<PM_DLRaster*>(Upper(m, sizeof(PM_DLRaster)));
  if (!e) {
    IMG_Memory_FreeUpper(m->memory, block);
    IMG_Memory_FreeUpper(m->memory, palette);
    IMG_Message_Print(m->memory, "PM : DLRaster [Lack of Heap Memory (Image)] \n");
    return 0;
  }
  *e = PM_DLRaster{};
  e->rasterClass = PM_DL_RASTER_IMAGE;
  e->kind = static_cast<uint8_t>(r.pixelFormat);
  e->rop = rop;
  PM_DLImageRaster& im = e->image;
  im.x = static_cast<int16_t>(r.x);
  im.y = static_cast<int16_t>(r.y);
  im.width = static_cast<uint16_t>(r.destinationWidth);
  im.height = static_cast<uint16_t>(r.destinationHeight);
  im.sourceWidth = static_cast<uint16_t>(r.sourceWidth);
  im.sourceHeight = static_cast<uint16_t>(r.sourceHeight);
  // Only the pointer is kept, so the pattern has to come from this manager's list and live as long
  // as the image.
  im.pattern = pattern;
  if (!inFile) {
    // One block holds the palette and then the pixels. FreeEntries relies on this when it frees
    // the palette pointer alone.
    im.data = block + u;
    im.palette = u > 0 ? block : nullptr;
    im.fileOffset = -1;
    image->answer = PM_ImageAnswer{0, block, nullptr};
  } else {
    im.data = nullptr;
    im.palette = palette;
    // The range from here to the new imageFileSize is reserved now, and the caller writes the
    // pixels through the file in the answer.
    im.fileOffset = m->imageFileSize;
    image->answer = PM_ImageAnswer{1, palette, m->imageFile};
    m->imageFileSize += static_cast<int32_t>(v);
  }
  e->next = m->images;
  m->images = e;
  *entry = e;
  return 0;
}

int32_t PM_DLRasterManager_SavePattern(PM_DLRasterManager* m, const PM_DLRaster* entry) {
  // Copies the description, including a data pointer that dies when the list is emptied; the
  // restore uses only the sizes, kind and colours, and takes the pixels from the file.
  m->savedPattern.entry = *entry;
  m->savedPattern.file = IMG_File_OpenTemp(m->memory);
  if (!m->savedPattern.file) return Fail(m, __LINE__);
  const PM_DLPatternRaster& p = entry->pattern;
  if (!Write(m, p.data, PatternBytes(entry->kind, p.width, p.height), m->savedPattern.file)) return Fail(m, __LINE__);
  IMG_Message_Print(m->memory, "PM : SavePattern is succeeded \n");
  return 0;
}

int32_t PM_DLRasterManager_RestorePattern(PM_DLRasterManager* m, PM_DLRaster** entry) {
  *entry = nullptr;
  FILE* file = m->savedPattern.file;
  if (!file) return Fail(m, __LINE__);
  const PM_DLRaster& saved = m->savedPattern.entry;
  const int64_t bytes = PatternBytes(saved.kind, saved.pattern.width, saved.pattern.height);
  auto* e = static_cast<PM_DLRaster*>(Upper(m, sizeof(PM_DLRaster)));
  auto* data = static_cast<uint8_t*>(Upper(m, bytes));
  const bool ok = e && data && IMG_File_Seek(m->memory, file, 0, SEEK_SET) == 0 && Read(m, data, bytes, file);
  // Closed whether or not the read worked, so each save can be restored once.
  IMG_File_Close(m->memory, file);
  m->savedPattern.file = nullptr;
  if (!ok) {
    IMG_Memory_FreeUpper(m->memory, data);
    IMG_Memory_FreeUpper(m->memory, e);
    return Fail(m, __LINE__);
  }
  *e = saved;
  e->pattern.data = data;
  // The restored pattern is not entered in the cache, so a later AddPattern with the same id
  // creates a new entry.
  e->pattern.cacheId = -1;
  e->next = m->patterns;
  m->patterns = e;
  *entry = e;
  IMG_Message_Print(m->memory, "PM : RestorePattern is succeeded \n");
  return 0;
}

int32_t PM_DLRasterManager_SaveImage(PM_DLRasterManager* m, const PM_DLRaster* entry) {
  const PM_DLImageRaster& im = entry->image;
  const int64_t v = ImageBytes(entry->kind, im.sourceWidth, im.sourceHeight);
  // Write would take a negative length for success, so an unknown kind must stop here.
  if (v < 0) return Fail(m, __LINE__);
  m->savedImage.entry = *entry;
  m->savedImage.file = IMG_File_OpenTemp(m->memory);
  if (!m->savedImage.file) return Fail(m, __LINE__);
  m->hasSavedPattern = im.pattern != nullptr;
  // The pattern is saved along with the image, since emptying the list frees it too.
  if (im.pattern && PM_DLRasterManager_SavePattern(m, im.pattern)) return Fail(m, __LINE__);
  FILE* out = m->savedImage.file;
  // Palette first, then pixels; RestoreImage reads them back in this order.
  if ((entry->kind == 1 || entry->kind == 2) && !Write(m, im.palette, PM_PALETTE_BYTES, out)) return Fail(m, __LINE__);
  if (im.data) {
    if (!Write(m, im.data, v, out)) return Fail(m, __LINE__);
  } else {
    // Reading moves the position of the shared image file, so it is put back to the end, where the
    // next image's pixels belong.
    const bool ok = IMG_File_Seek(m->memory, m->imageFile, im.fileOffset, SEEK_SET) == 0 &&
                    Copy(m, m->imageFile, out, v) &&
                    IMG_File_Seek(m->memory, m->imageFile, m->imageFileSize, SEEK_SET) == 0;
    if (!ok) return Fail(m, __LINE__);
  }
  IMG_Message_Print(m->memory, "PM : SaveImage is succeeded \n");
  return 0;
}

int32_t PM_DLRasterManager_RestoreImage(PM_DLRasterManager* m, PM_DLRaster** entry) {
  *entry = nullptr;
  FILE* file = m->savedImage.file;
  if (!file) return Fail(m, __LINE__);
  const PM_DLRaster saved = m->savedImage.entry;
  const int64_t v = ImageBytes(saved.kind, saved.image.sourceWidth, saved.image.sourceHeight);
  PM_DLRaster* pattern = nullptr;
  // Restored first, so that the image can point at the new copy; the pointer in the saved entry
  // refers to a freed one.
  if (m->hasSavedPattern && PM_DLRasterManager_RestorePattern(m, &pattern)) return Fail(m, __LINE__);
  auto* e = static_cast<PM_DLRaster*>(Upper(m, sizeof(PM_DLRaster)));
  if (!e) return Fail(m, __LINE__);
  *e = saved;
  e->image.pattern = pattern;
  // The saved pointers refer to memory that has been freed. A null palette also lets the failure
  // path below release only what this call allocated.
  e->image.data = nullptr;
  e->image.palette = nullptr;
  e->image.fileOffset = 0;
  e->image.cacheEntry = nullptr;
  e->next = nullptr;
  // Writes from the start of the image file, over whatever is there, so the list must have been
  // emptied before.
  bool ok = IMG_File_Seek(m->memory, file, 0, SEEK_SET) == 0 && m->imageFile &&
            IMG_File_Seek(m->memory, m->imageFile, 0, SEEK_SET) == 0;
  m->imageFileSize = 0;
  if (ok && (saved.kind == 1 || saved.kind == 2)) {
    e->image.palette = static_cast<uint8_t*>(Upper(m, PM_PALETTE_BYTES));
    ok = e->image.palette && Read(m, e->image.palette, PM_PALETTE_BYTES, file);
  }
  // The pixels go to the file even if the image was in memory before and lies below the threshold.
  ok = ok && Copy(m, file, m->imageFile, v);
  IMG_File_Close(m->memory, file);
  m->savedImage.file = nullptr;
  if (!ok) {
    IMG_Memory_FreeUpper(m->memory, e->image.palette);
    IMG_Memory_FreeUpper(m->memory, e);
    return Fail(m, __LINE__);
  }
  m->imageFileSize = static_cast<int32_t>(v);
  e->next = m->images;
  m->images = e;
  *entry = e;
  IMG_Message_Print(m->memory, "PM : RestoreImage is succeeded \n");
  return 0;
}

// Unlike StartPage this keeps the page size and the band array and only clears the counts. The
// saved rasters are untouched, which is what lets them survive.
int32_t PM_DLRasterManager_Reset(PM_DLRasterManager* m) {
  FreeEntries(m);
  CloseImageFile(m);
  m->imageFile = IMG_File_OpenTemp(m->memory);
  if (!m->imageFile) return Fail(m, __LINE__);
  ClearBands(m);
  return 0;
}

// Ends a page: the cache array, copy buffer and saved rasters remain, and StartPage makes the
// manager usable again.
int32_t PM_DLRasterManager_Release(PM_DLRasterManager* m) {
  FreeEntries(m);
  CloseImageFile(m);
  IMG_Memory_FreeUpper(m->memory, m->bands);
  m->bands = nullptr;
  return 0;
}

int32_t PM_DLRasterManager_Destroy(PM_DLRasterManager* m) {
  if (!m) return 0;
  FreeEntries(m);
  CloseImageFile(m);
  // Files of a save that was never restored are still open here.
  for (FILE* f : {m->savedImage.file, m->savedPattern.file})
    if (f) IMG_File_Close(m->memory, f);
  IMG_Memory_FreeUpper(m->memory, m->bands);
  IMG_Memory_FreeUpper(m->memory, m->cache);
  IMG_Memory_FreeUpper(m->memory, m->copyBuffer);
  // The manager goes last, because the calls above still read its fields.
  IMG_Memory_FreeUpper(m->memory, m);
  return 0;
}
