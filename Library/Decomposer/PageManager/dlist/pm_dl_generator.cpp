// The display-list generator core: pages, paints, the chunks objects are
// written to, the span writer with its codes and repeat counts, collect
// mode for spans that go upward, and the box, hairline and trapezoid
// objects.
#include "PageManager/dlist/pm_dl_generator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PageManager/dlist/pm_dl_raster_manager.h"
#include "PageManager/pm_paint_rop.h"
#include "PageManager/pm_report.h"
#include "Renderer/rnd_renderer.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Object numbers live in the upper 24 bits of the flags word and go up in steps of 256, which
// leaves the low byte for the tag, the kind and the raster bit.
constexpr uint32_t kSerialStep = 256;

// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
int32_t Align8(int32_t offset) { return (offset + 7) & ~7; }

int32_t LowMemoryHandler(void* argument, int32_t) {
  return PM_DLGenerator_FallbackOnRequest(static_cast<PM_DLGenerator*>(argument));
}

void ClearPaint(PM_DLGenerator* g) { g->paint = PM_DLPaintState{}; }

// A capacity of 0 makes the next object take a new chunk. The blocks themselves are not given
// back; the callers reset the pool for that.
void ClearChunkState(PM_DLGenerator* g) {
  g->firstChunk = g->chunk = nullptr;
  g->data = nullptr;
  g->capacity = 0;
  g->offset = 0;
  g->open = nullptr;
  g->writer = 0;
  g->prevLine = g->prevX0 = g->prevX1 = 0;
  g->codeAdvance = g->codeDx = g->codeWidth = 0;
  g->repeat = 0;
  g->repeatByte = nullptr;
}

// With lowest above highest the line range is empty. The line heads are not touched, so whoever
// calls this must already have unlinked the nodes.
void LeaveCollectMode(PM_DLGenerator* g) {
  g->collecting = 0;
  g->lowest = g->maxHeight;
  g->highest = -1;
  g->nodeCount = 0;
}

bool HasRaster(const PM_DLGenerator* g) { return g->paint.image || g->paint.pattern; }

// Room for size bytes at the next aligned offset, taking a new chunk first
// when the current one cannot hold them.
PM_DLObject* Place(PM_DLGenerator* g, int32_t size) {
  // May run a fallback through NewChunk, after which earlier objects are gone and the paint slot
  // may point to a new raster. From offset 13 a size of 20 is placed at 16 and leaves the offset
  // at 36. The bytes are cleared because blocks are reused.
  if (g->capacity == 0 || Align8(g->offset) + size > g->capacity)
    if (PM_DLGenerator_NewChunk(g)) return nullptr;
  const int32_t at = Align8(g->offset);
  g->offset = at + size;
  auto* object = reinterpret_cast<PM_DLObject*>(g->data + at);
  std::memset(object, 0, static_cast<size_t>(size));
  return object;
}

// Files an object under line y with the current paint.
void File(PM_DLGenerator* g, PM_DLObject* object, int32_t y, uint32_t kind) {
  // New objects go in at the head, so the chain of a line runs from the newest object to the
  // oldest.
  object->next = g->index.lineHeads[y];
  g->index.lineHeads[y] = object;
  object->flags = g->serial | (g->paint.tag & PM_DL_TAG_MASK) | kind | (HasRaster(g) ? PM_DL_RASTER_PAINT : 0u);
  object->paint = g->paint.slot;
}

// Objects other than span lists mark every line they cover and close the
// open span list.
PM_DLObject* NewShape(PM_DLGenerator* g, int32_t size, int32_t y, uint32_t kind, uint16_t rows) {
  // Place comes before File because a fallback inside it resets the object number and replaces the
  // raster in the paint, both of which File stores.
  PM_DLObject* object = Place(g, size);
  if (!object) return nullptr;
  File(g, object, y, kind);
  object->counter = 0;
  object->rows = rows;
  // The rows may reach past the end of the line table, so the marking stops at maxHeight.
  if (g->paint.flags)
    for (int32_t line = y; line < std::min<int32_t>(y + rows, g->maxHeight); ++line)
      g->index.lineFlags[line] |= g->paint.flags;
  g->writer = 0;
  g->open = nullptr;
  return object;
}

int32_t Fixed(double v) {
  const float f = static_cast<float>(v) * 65536.0f;
  // Written as a negated test so that NaN is caught too and becomes INT32_MIN. In range the value
  // is cut towards zero: 10.0 gives 655360.
  if (!(f > -2147483648.0f)) return INT32_MIN;
  if (f >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(f);
}

int32_t OpenSpanList(PM_DLGenerator* g, int32_t y, int32_t x0, int32_t x1) {
  // The first span is stored as plain columns right behind the header, and the counter starts at 4
  // for those bytes. Codes follow directly at the write offset. The code and repeat state is
  // cleared, since a repeat must not refer back to another object.
  auto* list = reinterpret_cast<PM_DLSpanList*>(Place(g, sizeof(PM_DLObject) + 4));
  if (!list) return 1;
  File(g, &list->header, y, PM_DL_KIND_SPAN_LIST);
  list->header.counter = 4;
  list->header.rows = 0;
  list->x0 = static_cast<uint16_t>(x0);
  list->x1 = static_cast<uint16_t>(x1);
  g->open = list;
  g->writer = 1;
  g->codeAdvance = g->codeDx = g->codeWidth = 0;
  g->repeat = 0;
  g->repeatByte = nullptr;
  return 0;
}

void Append(PM_DLGenerator* g, std::initializer_list<uint8_t> bytes) {
  // Nothing is checked here: AddSpan has made sure of the room before it writes codes.
  for (uint8_t b : bytes) g->data[g->offset++] = b;
  g->open->header.counter = static_cast<uint16_t>(g->open->header.counter + bytes.size());
}

// Writes the code of a span relative to the one before; 1 when no form
// holds it (the caller opens a new object).
bool WriteCode(PM_DLGenerator* g, int32_t advance, int32_t dx, int32_t w) {
  // The advance takes a single bit, so it must be 0 or 1; longer steps need the skip marker in
  // front.
  const uint8_t a = static_cast<uint8_t>(advance);
  // One byte: width in bits 4 to 6, advance in bit 3, dx + 4 below. One line down, dx 1 and width
  // 5 gives 0x50 + 0x08 + 0x05 = 0x5D. As the width is at least 1, such a byte is 0x10 or more and
  // differs from the repeat counts 2 to 7.
  if (dx >= -4 && dx <= 3 && w >= 1 && w <= 7) {
    Append(g, {static_cast<uint8_t>((w << 4) | (a << 3) | (dx + 4))});
  } else if (dx >= -64 && dx <= 63 && w >= 1 && w <= 63) {
    Append(g, {static_cast<uint8_t>(PM_DL_CODE_MEDIUM | w), static_cast<uint8_t>((a << 7) | (dx + 64))});
  } else if (dx >= -16384 && dx <= 16383 && w >= 1 && w <= 16383) {
    // Four bytes: 14 bits of width, then the advance bit and dx plus 16384 in 15 bits. For dx 300
    // that is 16684, or 0x412C, so with an advance of 1 the last two bytes are 0xC1 and 0x2C.
    const int32_t d = dx + 16384;
    Append(g, {static_cast<uint8_t>(PM_DL_CODE_LONG | (w >> 8)), static_cast<uint8_t>(w & 0xFF),
               static_cast<uint8_t>((a << 7) | ((d >> 8) & 0x7F)), static_cast<uint8_t>(d & 0xFF)});
  } else {
    return false;
  }
  return true;
}

// The limits of the long form, tested before a skip marker is written, so that no marker is left
// in the list without a code behind it.
bool CodeFits(int32_t dx, int32_t w) { return dx >= -16384 && dx <= 16383 && w >= 1 && w <= 16383; }

}  // namespace

PM_Generator* PM_DLGenerator_Create(IMG_MemoryContext* memory, void* renderer, void* distributor, int32_t width,
                                    int32_t height) {
  if (!memory || !renderer || width < 0 || height < 0) return nullptr;
  auto* object = static_cast<PM_Generator*>(IMG_Memory_AllocUpper(memory, sizeof(PM_Generator)));
  auto* g = static_cast<PM_DLGenerator*>(IMG_Memory_AllocUpper(memory, sizeof(PM_DLGenerator)));
  if (!object || !g) {
    IMG_Memory_FreeUpper(memory, g);
    IMG_Memory_FreeUpper(memory, object);
    return nullptr;
  }
  *g = PM_DLGenerator{};
  *object = PM_Generator{PM_GENERATOR_DISPLAY_LIST, g};
  g->memory = memory;
  g->renderer = renderer;
  g->distributor = distributor;
  g->maxWidth = width;
  g->maxHeight = height;
  // At least one line, so that a height of 0 still gives tables with an entry.
  const uint32_t lines = static_cast<uint32_t>(std::max(height, 1));
  g->index.lineHeads = static_cast<PM_DLObject**>(IMG_Memory_AllocUpper(memory, lines * sizeof(PM_DLObject*)));
  g->index.lineFlags = static_cast<uint8_t*>(IMG_Memory_AllocUpper(memory, lines));
  g->nodeHeads = static_cast<PM_DLCollectNode**>(IMG_Memory_AllocUpper(memory, lines * sizeof(PM_DLCollectNode*)));
  g->nodes = static_cast<PM_DLCollectNode*>(IMG_Memory_AllocUpper(memory, lines * sizeof(PM_DLCollectNode)));
  g->blocks = PM_DLBlockPool_Create(memory, PM_DL_CHUNK_BYTES, PM_UPPER_LIMIT_BYTES);
  g->rasters = PM_DLRasterManager_Create(memory, width, height);
  // The state was cleared before the tables were requested, so Destroy finds null, not stray
  // values, in the fields that could not be filled.
  if (!g->index.lineHeads || !g->index.lineFlags || !g->nodeHeads || !g->nodes || !g->blocks || !g->rasters) {
    PM_DLGenerator_Destroy(object);
    return nullptr;
  }
  std::fill(g->index.lineHeads, g->index.lineHeads + lines, nullptr);
  std::fill(g->index.lineFlags, g->index.lineFlags + lines, uint8_t{0});
  std::fill(g->nodeHeads, g->nodeHeads + lines, nullptr);
  std::fill(g->solidData, g->solidData + sizeof g->solidData, uint8_t{0xFF});
  // An 8 x 8 pattern with all bits set. SetPaint gives it the paint's colour when an operation
  // needs a pattern and the caller has none.
  g->solidPattern = PM_DLPatternDesc{0, 0, 8, 8, 0, 0, 0, g->solidData, -1};
  ClearChunkState(g);
  LeaveCollectMode(g);
  // Set last, since the handler may run a fallback, which uses the tables, the pool and the
  // rasters.
  IMG_Memory_SetUpperLimit(memory, PM_UPPER_LIMIT_BYTES, LowMemoryHandler, g);
  return object;
}

int32_t PM_DLGenerator_Destroy(PM_Generator* object) {
  if (!object || !object->state) return 1;
  auto* g = static_cast<PM_DLGenerator*>(object->state);
  IMG_MemoryContext* memory = g->memory;
  // The handler must not outlive the generator it calls.
  IMG_Memory_SetUpperLimit(memory, PM_UPPER_LIMIT_BYTES, nullptr, nullptr);
  PM_DLRasterManager_Destroy(g->rasters);
  PM_DLBlockPool_Destroy(g->blocks);
  IMG_Memory_FreeUpper(memory, g->nodes);
  IMG_Memory_FreeUpper(memory, g->nodeHeads);
  IMG_Memory_FreeUpper(memory, g->index.lineFlags);
  IMG_Memory_FreeUpper(memory, g->index.lineHeads);
  IMG_Memory_FreeUpper(memory, g);
  IMG_Memory_FreeUpper(memory, object);
  return 0;
}

int32_t PM_DLGenerator_StartPage(PM_DLGenerator* g, int32_t width, int32_t height, int32_t modeFlag,
                                 const int32_t* colourMode) {
  // The line tables hold the largest page given at creation.
  if (width <= 0 || height <= 0 || width > g->maxWidth || height > g->maxHeight) return PM_Fail(g, __LINE__);
  g->page = PM_DLPage{};
  g->page.width = width;
  g->page.height = height;
  std::fill(g->index.lineHeads, g->index.lineHeads + height, nullptr);
  std::fill(g->index.lineFlags, g->index.lineFlags + height, uint8_t{0});
  g->index.imageFile = nullptr;
  ClearChunkState(g);
  ClearPaint(g);
  if (modeFlag != 0) return PM_Fail(g, __LINE__);
  if (!colourMode) return PM_Fail(g, __LINE__);
  // Modes 2 and 3 give colour kind 0, whose paints keep the rop code in the fourth byte. Mode 4
  // gives kind 2, which uses that byte for colour.
  if (*colourMode == 2 || *colourMode == 3)
    g->page.colourKind = 0;
  else if (*colourMode == 4)
    g->page.colourKind = 2;
  else
    return PM_Fail(g, __LINE__);
  ++g->pages;
  g->serial = 0;
  if (PM_DLRasterManager_StartPage(g->rasters, width, height)) return PM_Fail(g, __LINE__);
  std::fill(g->nodeHeads, g->nodeHeads + g->maxHeight, nullptr);
  LeaveCollectMode(g);
  g->writer = 0;
  IMG_Message_Print(g->memory, "PM : start page %2ld (w:%5ld x h:%5ld)\n", static_cast<long>(g->pages),
                    static_cast<long>(width), static_cast<long>(height));
  return 0;
}

int32_t PM_DLGenerator_EndPage(PM_DLGenerator* g, PM_DLPage** page) {
  if (!page) return PM_Fail(g, __LINE__);
  // Collected spans become objects here, so the flush has to come before the chunk's used count is
  // taken.
  if (PM_DLGenerator_FlushSpans(g)) return PM_Fail(g, __LINE__);
  if (g->chunk) g->chunk->used = g->offset;
  PM_DLRasterManager_GetImageFile(g->rasters, &g->index.imageFile);
  g->page.lineIndex = &g->index;
  g->page.output[0] = g->page.output[1] = nullptr;
  *page = &g->page;
  IMG_Memory_DisableUpper(g->memory);
  return 0;
}

int32_t PM_DLGenerator_ReleasePage(PM_DLGenerator* g) {
  IMG_Memory_EnableUpper(g->memory);
  for (FILE*& file : g->page.background) {
    if (file) IMG_File_Close(g->memory, file);
    file = nullptr;
  }
  PM_DLRasterManager_Release(g->rasters);
  PM_DLBlockPool_Reset(g->blocks);
  ClearChunkState(g);
  return 0;
}

// Registers a pattern for the paint, falling back once when memory is short.
// The entry keeps the code its fills combine by (binary); an image drawn
// through it keeps the paint's own code.
static int32_t RegisterPattern(PM_DLGenerator* g, const PM_DLPatternDesc* pattern, uint8_t rop) {
  PM_DLRaster* entry = nullptr;
  // Two outcomes are kept apart: a non-zero return is a failure, while success with a null entry
  // means memory was short. Only the second leads to a fallback and one more try. SetPaint has
  // cleared the old paint by then, so the fallback has no raster to carry over.
  if (PM_DLRasterManager_AddPattern(g->rasters, pattern, &entry, rop)) return PM_Fail(g, __LINE__);
  if (!entry) {
    IMG_Message_Print(g->memory, "PM : Exec Fallback from [Lack of Heap Memory (Pattern)] \n");
    if (PM_DLGenerator_Fallback(g)) return PM_Fail(g, __LINE__);
    if (PM_DLRasterManager_AddPattern(g->rasters, pattern, &entry, rop) || !entry) return PM_Fail(g, __LINE__);
  }
  g->paint.pattern = entry;
  g->paint.slot.raster = entry;
  if (entry->kind != 1) {
    g->page.patternFlag = 1;
    g->paint.flags |= PM_DL_LINE_PATTERN;
  }
  return 0;
}

int32_t PM_DLGenerator_SetPaint(PM_DLGenerator* g, int32_t tag, uint32_t colour, const void* pattern,
                                uint32_t ropWord) {
  ClearPaint(g);
  // Stops one step short of 0xFFFFFF00, so the number cannot wrap to 0 and upset the comparison in
  // AddBoxRows. The list is stored and counting starts again.
  if (g->serial + kSerialStep == 0xFFFFFF00u) {
    IMG_Message_Print(g->memory, "PM : Exec Fallback from [Overflow Number of DL Objects] \n");
    if (PM_DLGenerator_Fallback(g)) return PM_Fail(g, __LINE__);
    g->serial = 0;
  }
  g->serial += kSerialStep;
  uint8_t code = static_cast<uint8_t>(ropWord & 0xFF);
  uint8_t needed = static_cast<uint8_t>((ropWord >> 16) & 0xFF);
  const auto* desc = static_cast<const PM_DLPatternDesc*>(pattern);
  // Equal halves mean the result is the same for either pattern bit. 0xCC, for instance, becomes
  // 0x0C, or 12, the plain paint.
  if (needed == 1 && (code >> 4) == (code & 0x0F)) {
    // The operation does not read the pattern: a binary one of source and
    // destination.
    code &= 0x0F;
    needed = 0;
    desc = nullptr;
  }
  g->paint.rop = code;
  g->paint.patternNeeded = needed;
  g->paint.tag = static_cast<uint32_t>(tag) & 0xFF;
  if (needed) {
    if (!desc) {
      g->solidPattern.firstColour = colour;
      desc = &g->solidPattern;
    }
    if (RegisterPattern(g, desc, PM_PatternPaintRop(code))) return 1;
  } else if (desc) {
    if (RegisterPattern(g, desc, code)) return 1;
  } else {
    uint8_t* solid = g->paint.slot.solid;
    solid[0] = static_cast<uint8_t>(colour >> 24);
    solid[1] = static_cast<uint8_t>(colour >> 16);
    solid[2] = static_cast<uint8_t>(colour >> 8);
    // With kind 2 the fourth byte holds colour and leaves no place for a code, so only code 12 is
    // accepted.
    if (g->page.colourKind == 2) {
      if (code != 12) return PM_Fail(g, __LINE__);
      solid[3] = static_cast<uint8_t>(colour);
    } else {
      solid[3] = code;
    }
    g->paint.solidSlot = g->paint.slot;
    // Plain paint ends here without a rop flag. Everything else goes on to set one, including a
    // pattern registered with code 12.
    if (code == 12) return 0;
  }
  g->page.ropFlag = 1;
  g->paint.flags |= PM_DL_LINE_ROP;
  return 0;
}

int32_t PM_DLGenerator_EndObject(PM_DLGenerator* g) {
  // The flush writes collected spans with the current paint, so the paint may be cleared only
  // afterwards.
  if (PM_DLGenerator_FlushSpans(g)) return PM_Fail(g, __LINE__);
  ClearPaint(g);
  return 0;
}

int32_t PM_DLGenerator_NewChunk(PM_DLGenerator* g) {
  void* block = PM_DLBlockPool_Take(g->blocks);
  // The pool is out of blocks or memory. The fallback empties the list and resets the pool, so the
  // second Take starts afresh and its block becomes the first chunk.
  if (!block) {
    IMG_Message_Print(g->memory, "PM : Exec Fallback from [Lack of Heap Memory (DL)] \n");
    if (PM_DLGenerator_Fallback(g)) return PM_Fail(g, __LINE__);
    block = PM_DLBlockPool_Take(g->blocks);
    if (!block) return PM_Fail(g, __LINE__);
  }
  auto* chunk = static_cast<PM_DLChunk*>(block);
  chunk->next = chunk->previous = nullptr;
  chunk->used = 0;
  chunk->reserved[0] = chunk->reserved[1] = chunk->reserved[2] = 0;
  if (!g->chunk) {
    g->firstChunk = chunk;
  } else {
    g->chunk->next = chunk;
    chunk->previous = g->chunk;
    // The fill level of the old chunk is recorded before the offset goes back to 0. The open span
    // list cannot continue in another chunk, so the writer is closed.
    g->chunk->used = g->offset;
    g->offset = 0;
    g->writer = 0;
    g->open = nullptr;
  }
  g->chunk = chunk;
  g->data = chunk->data;
  g->capacity = PM_DL_CHUNK_DATA_BYTES;
  return 0;
}

// Saves the raster the paint uses, so that it survives the emptied list.
static int32_t SaveActiveRaster(PM_DLGenerator* g, const PM_DLPaintState& paint) {
  // When both are set only the image is saved; on the way back the pattern is taken from the
  // restored image entry.
  if (paint.pattern)
    return paint.image ? PM_DLRasterManager_SaveImage(g->rasters, paint.image)
                       : PM_DLRasterManager_SavePattern(g->rasters, paint.pattern);
  return paint.image ? PM_DLRasterManager_SaveImage(g->rasters, paint.image) : 0;
}

static int32_t RestoreActiveRaster(PM_DLGenerator* g, const PM_DLPaintState& saved) {
  PM_DLRaster* entry = nullptr;
  if (saved.pattern && saved.image) {
    if (PM_DLRasterManager_RestoreImage(g->rasters, &entry) || !entry) return 1;
    g->paint.image = entry;
    // The slot has to follow the new entry, because the saved paint still holds the pointer from
    // before the rasters were reset.
    g->paint.slot.raster = entry;
    g->paint.pattern = entry->image.pattern;
  } else if (saved.pattern) {
    if (PM_DLRasterManager_RestorePattern(g->rasters, &entry) || !entry) return 1;
    g->paint.pattern = entry;
    g->paint.slot.raster = entry;
  } else if (saved.image) {
    if (PM_DLRasterManager_RestoreImage(g->rasters, &entry) || !entry) return 1;
    g->paint.image = entry;
    g->paint.slot.raster = entry;
  }
  return 0;
}

// Renders everything gathered so far into a stored page (two temp files),
// which becomes the background of the next render, and empties the list.
int32_t PM_DLGenerator_Fallback(PM_DLGenerator* g) {
  PM_DLPage& page = g->page;
  // Without a sink there is nowhere to store the page.
  if (!g->distributor) return PM_Fail(g, __LINE__);
  if (g->chunk) g->chunk->used = g->offset;
  // A copy, because the raster pointers in the paint lose their entries when the rasters are
  // reset. The collected span nodes are left alone, so a flush that triggers a fallback can go on
  // with them.
  const PM_DLPaintState saved = g->paint;
  if (SaveActiveRaster(g, saved)) return PM_Fail(g, __LINE__);
  page.output[0] = IMG_File_OpenTemp(g->memory);
  page.output[1] = page.output[0] ? IMG_File_OpenTemp(g->memory) : nullptr;
  if (!page.output[1]) {
    if (page.output[0]) IMG_File_Close(g->memory, page.output[0]);
    page.output[0] = nullptr;
    return PM_Fail(g, __LINE__);
  }
  page.fallbackRender = 1;
  PM_DLRasterManager_GetImageFile(g->rasters, &g->index.imageFile);
  page.lineIndex = &g->index;
  if (RND_DLRenderer_RenderPage(static_cast<RND_DLRenderer*>(g->renderer), static_cast<ES_Distributor*>(g->distributor),
                                &page, nullptr, 0, nullptr)) {
    for (FILE*& file : page.output) {
      IMG_File_Close(g->memory, file);
      file = nullptr;
    }
    PM_DLRasterManager_Release(g->rasters);
    return PM_Fail(g, __LINE__);
  }
  // The old background is closed only after the render has succeeded, since the render draws on
  // top of it.
  for (FILE*& file : page.background) {
    if (file) IMG_File_Close(g->memory, file);
    file = nullptr;
  }
  // The flags now describe what went into the background, and the page's own flags start at 0 for
  // the new list.
  page.backgroundRopFlag = page.ropFlag;
  page.backgroundPatternFlag = page.patternFlag;
  page.background[0] = page.output[0];
  page.background[1] = page.output[1];
  page.output[0] = page.output[1] = nullptr;
  page.ropFlag = 0;
  page.patternFlag = 0;

  // The line heads point into the blocks, so they are cleared together with the pool. Number 0
  // lets the count start again.
  g->serial = 0;
  std::fill(g->index.lineHeads, g->index.lineHeads + page.height, nullptr);
  std::fill(g->index.lineFlags, g->index.lineFlags + page.height, uint8_t{0});
  ClearChunkState(g);
  PM_DLBlockPool_Reset(g->blocks);
  PM_DLRasterManager_Reset(g->rasters);

  g->paint = saved;
  if (RestoreActiveRaster(g, saved)) return PM_Fail(g, __LINE__);
  // The rest of the interrupted object is still to come with this paint, and the flag was cleared
  // above with the old list.
  if (g->paint.flags & PM_DL_LINE_ROP) page.ropFlag = 1;
  IMG_Message_Print(g->memory, "PM : Fallback succeeded \n");
  return 0;
}

int32_t PM_DLGenerator_FallbackOnRequest(PM_DLGenerator* g) {
  IMG_Message_Print(g->memory, "PM : Exec Fallback from [PM-IF] \n");
  return PM_DLGenerator_Fallback(g);
}

int32_t PM_DLGenerator_AddSpan(PM_DLGenerator* g, int32_t y, int32_t x0, int32_t x1) {
  if (x1 < x0) return 0;
  // Comes before the writer is looked at, because a new chunk closes the open list. The 28 bytes
  // also cover the longest addition, a skip marker of two bytes and a code of four, so the appends
  // below need no check.
  if (g->capacity == 0 || Align8(g->offset) + 28 > g->capacity)
    if (PM_DLGenerator_NewChunk(g)) return 1;
  if (g->paint.image)
    g->paint.slot.raster = g->paint.image;
  else if (g->paint.pattern)
    g->paint.slot.raster = g->paint.pattern;
  if (g->paint.flags) g->index.lineFlags[y] |= g->paint.flags;
  if (g->writer == 0) {
    if (OpenSpanList(g, y, x0, x1)) return 1;
  } else {
    const int32_t dy = y - g->prevLine;
    const int32_t dx = x0 - g->prevX0;
    const int32_t w = x1 - x0 + 1;
    PM_DLObject* open = &g->open->header;
    const bool isBox = (open->flags & PM_DL_KIND_MASK) == PM_DL_KIND_BOX;
    // A writer of 1 means the open object still has only its first span or is a box. Clearing the
    // kind bits turns the list into a box in place, with the columns where they are. The writer
    // stays at 1, so the box can grow by further rows.
    if (g->writer == 1 && dy == 1 && x0 == g->prevX0 && x1 == g->prevX1) {
      // Equal spans on consecutive lines make a box.
      open->rows = isBox ? static_cast<uint16_t>(open->rows + 1) : uint16_t{2};
      open->flags &= ~PM_DL_KIND_MASK;
      open->counter = 0;
    } else if (isBox) {
      // A box has no room for codes, so a different span starts a new list.
      if (OpenSpanList(g, y, x0, x1)) return 1;
    } else if (g->repeat > 0 && dy == g->codeAdvance && dx == g->codeDx && w == g->codeWidth && g->repeat < 255) {
      // The count includes the code itself, so the second equal span adds a byte with 2. Up to 7
      // that byte is overwritten; at 8 it becomes the pair marker and the count moves to a second
      // byte. After 255 a new code is written.
      ++g->repeat;
      if (g->repeat == 2) {
        g->repeatByte = g->data + g->offset;
        Append(g, {2});
        ++g->writer;
      } else if (g->repeat <= 7) {
        *g->repeatByte = static_cast<uint8_t>(g->repeat);
      } else if (g->repeat == 8) {
        *g->repeatByte = PM_DL_REPEAT_PAIR;
        Append(g, {8});
        ++g->writer;
      } else {
        g->repeatByte[1] = static_cast<uint8_t>(g->repeat);
      }
    } else {
      ++g->writer;
      // Codes can only stay on a line or go down. A span further up switches to collect mode, and
      // the list written so far stays as it is.
      if (dy < 0) {
        g->collecting = 1;
        g->lowest = g->maxHeight;
        g->highest = -1;
        g->nodeCount = 0;
        return PM_DLGenerator_CollectSpan(g, y, x0, x1);
      }
      if (!CodeFits(dx, w) || dy >= 256) {
        if (OpenSpanList(g, y, x0, x1)) return 1;
      } else {
        // The marker carries the lines to skip and the code advances one more: for dy 5 the bytes
        // are the marker, 4 and a code with advance 1. The advance is kept as 1, so repeats after
        // a skip go line by line.
        if (dy >= 2) {
          Append(g, {PM_DL_SKIP_MARKER, static_cast<uint8_t>(dy - 1)});
          WriteCode(g, 1, dx, w);
          g->codeAdvance = 1;
        } else {
          WriteCode(g, dy, dx, w);
          g->codeAdvance = dy;
        }
        g->codeDx = dx;
        g->codeWidth = w;
        g->repeat = 1;
      }
    }
  }
  g->prevLine = y;
  g->prevX0 = x0;
  g->prevX1 = x1;
  return 0;
}

int32_t PM_DLGenerator_CollectSpan(PM_DLGenerator* g, int32_t y, int32_t x0, int32_t x1) {
  if (x1 < x0) return 0;
  for (;;) {
    PM_DLCollectNode* head = g->nodeHeads[y];
    // Joins a span that overlaps or touches the newest one of its line: 5..9 and 10..12 become
    // 5..12. With a rop, pixels painted twice may differ from pixels painted once, so those spans
    // stay separate.
    if (!(g->paint.flags & PM_DL_LINE_ROP) && head && head->x1 + 1 >= x0 && x1 >= head->x0 - 1) {
      head->x0 = static_cast<uint16_t>(std::min<int32_t>(head->x0, x0));
      head->x1 = static_cast<uint16_t>(std::max<int32_t>(head->x1, x1));
      return 0;
    }
    if (g->nodeCount + 1 <= g->maxHeight) {
      PM_DLCollectNode* node = &g->nodes[g->nodeCount++];
      *node = PM_DLCollectNode{head, static_cast<uint16_t>(x0), static_cast<uint16_t>(x1)};
      g->nodeHeads[y] = node;
      if (g->paint.flags) g->index.lineFlags[y] |= g->paint.flags;
      g->lowest = std::min(g->lowest, y);
      g->highest = std::max(g->highest, y);
      return 0;
    }
    // The node store is full. The flush empties it and leaves collect mode, so the mode is entered
    // again and the loop finds a free node.
    if (PM_DLGenerator_FlushSpans(g)) return 1;
    g->collecting = 1;
    g->lowest = g->maxHeight;
    g->highest = -1;
    g->nodeCount = 0;
  }
}

int32_t PM_DLGenerator_FlushSpans(PM_DLGenerator* g) {
  g->writer = 0;
  g->open = nullptr;
  if (g->collecting) {
    // Collecting is switched off before the spans are replayed. The lines are walked downwards
    // from an empty writer, so AddSpan meets no upward step and does not come back to collect
    // mode.
    g->collecting = 0;
    for (int32_t line = g->lowest; line <= g->highest; ++line) {
      for (PM_DLCollectNode* node = g->nodeHeads[line]; node; node = node->next) {
        if (PM_DLGenerator_AddSpan(g, line, node->x0, node->x1)) {
          // The nodes are dropped with the object: none may stay linked to
          // a line once the store is reused.
          std::fill(g->nodeHeads + line, g->nodeHeads + g->highest + 1, nullptr);
          LeaveCollectMode(g);
          return 1;
        }
      }
      // Unlinked once written, because the node store is reused from its start.
      g->nodeHeads[line] = nullptr;
    }
  }
  LeaveCollectMode(g);
  g->writer = 0;
  g->open = nullptr;
  return 0;
}

int32_t PM_DLGenerator_PutSpan(PM_DLGenerator* g, int32_t y, int32_t x0, int32_t x1) {
  // Spans reach the list only inside the page: the renderer indexes its
  // lines by them.
  if (y < 0 || y >= g->page.height) return 0;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, g->page.width - 1);
  if (x1 < x0) return 0;
  return g->collecting ? PM_DLGenerator_CollectSpan(g, y, x0, x1) : PM_DLGenerator_AddSpan(g, y, x0, x1);
}

int32_t PM_DLGenerator_AddBoxRows(PM_DLGenerator* g, int32_t y, uint16_t x0, uint16_t x1, uint16_t rows) {
  if (rows == 0 || x1 < x0) return 0;
  if (!(g->paint.flags & PM_DL_LINE_ROP)) {
    // Only the newest object of the line is looked at. It must be a box of as many rows with the
    // same tag and paint, numbered at most one step back, and must overlap or touch the new
    // columns. Solid paints compare 4 bytes of the slot, raster paints 8.
    if (auto* box = reinterpret_cast<PM_DLBox*>(g->index.lineHeads[y])) {
      const PM_DLObject& h = box->header;
      const uint32_t raster = HasRaster(g) ? PM_DL_RASTER_PAINT : 0u;
      const bool samePaint =
          raster ? std::memcmp(&h.paint, &g->paint.slot, 8) == 0 : std::memcmp(&h.paint, &g->paint.slot, 4) == 0;
      if (samePaint && (h.flags & 0xFF) == ((g->paint.tag & PM_DL_TAG_MASK) | raster) &&
          g->serial - (h.flags & PM_DL_SERIAL_MASK) <= kSerialStep && h.rows == rows && box->x1 + 1 >= x0 &&
          x1 + 1 >= box->x0) {
        box->x0 = std::min(box->x0, x0);
        box->x1 = std::max(box->x1, x1);
        // The widened box takes the current number, so the next object can join it in turn: strips
        // 0..9, 10..19 and 20..29 of equal height end as one box 0..29.
        box->header.flags = (h.flags & ~PM_DL_SERIAL_MASK) | g->serial;
        g->writer = 0;
        g->open = nullptr;
        return 0;
      }
    }
  }
  // One row goes to the span writer, which can add it to the open list or grow a box from it.
  if (rows == 1) return PM_DLGenerator_PutSpan(g, y, x0, x1);
  auto* box = reinterpret_cast<PM_DLBox*>(NewShape(g, sizeof(PM_DLObject) + 4, y, PM_DL_KIND_BOX, rows));
  if (!box) return 1;
  box->x0 = x0;
  box->x1 = x1;
  return 0;
}

int32_t PM_DLGenerator_AddHairlineObject(PM_DLGenerator* g, int32_t y, double x, double step, uint16_t rows) {
  auto* hairline = reinterpret_cast<PM_DLHairline*>(NewShape(g, sizeof(PM_DLHairline), y, PM_DL_KIND_HAIRLINE, rows));
  if (!hairline) return 1;
  // Start and step are kept in 16.16 fixed point and held at the int32_t limits by Fixed when out
  // of range.
  hairline->x = Fixed(x);
  hairline->step = Fixed(step);
  return 0;
}

static int32_t AddTrapezoid(PM_DLGenerator* g, uint32_t kind, int32_t y, double left, double right, double leftStep,
                            double rightStep, uint16_t rows) {
  auto* t = reinterpret_cast<PM_DLTrapezoid*>(NewShape(g, sizeof(PM_DLTrapezoid), y, kind, rows));
  if (!t) return 1;
  t->left = Fixed(left);
  t->right = Fixed(right);
  t->leftStep = Fixed(leftStep);
  t->rightStep = Fixed(rightStep);
  return 0;
}

int32_t PM_DLGenerator_AddTrapezoidObject(PM_DLGenerator* g, int32_t y, double left, double right, double leftStep,
                                          double rightStep, uint16_t rows) {
  return AddTrapezoid(g, PM_DL_KIND_TRAPEZOID, y, left, right, leftStep, rightStep, rows);
}

int32_t PM_DLGenerator_AddCentredTrapezoidObject(PM_DLGenerator* g, int32_t y, double left, double right,
                                                 double leftStep, double rightStep, uint16_t rows) {
  return AddTrapezoid(g, PM_DL_KIND_CENTRED_TRAPEZOID, y, left, right, leftStep, rightStep, rows);
}

PM_DLBlockPool* PM_DLBlockPool_Create(IMG_MemoryContext* memory, int32_t segmentBytes, int32_t limitBytes) {
  auto* pool = static_cast<PM_DLBlockPool*>(IMG_Memory_AllocUpper(memory, sizeof(PM_DLBlockPool)));
  if (!pool) return nullptr;
  *pool = PM_DLBlockPool{memory, std::max(segmentBytes >> 14, 1), limitBytes >> 14, 0, nullptr, nullptr, nullptr, 0};
  return pool;
}

void* PM_DLBlockPool_Take(PM_DLBlockPool* pool) {
  // The limit is tested first, so it holds even while free blocks are left in a segment. Null
  // tells NewChunk to fall back.
  if (pool->taken >= pool->limitBlocks) return nullptr;
  void* block = pool->freeList;
  if (block) {
    // A free block holds the pointer to the next one in its first bytes.
    std::memcpy(&pool->freeList, block, sizeof(void*));
  } else if (pool->current && pool->currentUsed < pool->segmentBlocks) {
    block = pool->current->memory + static_cast<size_t>(pool->currentUsed++) * PM_DL_CHUNK_BYTES;
  } else {
    auto* segment = static_cast<PM_DLBlockSegment*>(IMG_Memory_AllocUpper(pool->memory, sizeof(PM_DLBlockSegment)));
    if (!segment) return nullptr;
    segment->memory = static_cast<uint8_t*>(
        IMG_Memory_AllocUpper(pool->memory, static_cast<uint32_t>(pool->segmentBlocks) * PM_DL_CHUNK_BYTES));
    if (!segment->memory) {
      // Given back so that a failed request leaves the pool as it was.
      IMG_Memory_FreeUpper(pool->memory, segment);
      return nullptr;
    }
    segment->next = nullptr;
    if (pool->current)
      pool->current->next = segment;
    else
      pool->first = segment;
    pool->current = segment;
    // The first block of the new segment goes to the caller, so counting starts at 1.
    pool->currentUsed = 1;
    block = segment->memory;
  }
  ++pool->taken;
  return block;
}

static void FreeSegments(PM_DLBlockPool* pool, PM_DLBlockSegment* segment) {
  while (segment) {
    PM_DLBlockSegment* next = segment->next;
    IMG_Memory_FreeUpper(pool->memory, segment->memory);
    IMG_Memory_FreeUpper(pool->memory, segment);
    segment = next;
  }
}

void PM_DLBlockPool_Reset(PM_DLBlockPool* pool) {
  // The first segment is kept, so the chunk wanted right after a fallback needs no new memory. All
  // blocks handed out before are void, and chunk pointers have to be cleared along with this call.
  if (pool->first) {
    FreeSegments(pool, pool->first->next);
    pool->first->next = nullptr;
  }
  pool->current = pool->first;
  pool->currentUsed = 0;
  pool->taken = 0;
  pool->freeList = nullptr;
}

void PM_DLBlockPool_Destroy(PM_DLBlockPool* pool) {
  if (!pool) return;
  FreeSegments(pool, pool->first);
  IMG_Memory_FreeUpper(pool->memory, pool);
}
