// The display-list renderer: creation, jobs and the render pass set-up.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Renderer/src/rnd_compose.h"
#include "Renderer/src/rnd_distributor.h"
#include "Renderer/src/rnd_raster_support.h"
#include "Renderer/src/spans/rnd_span_list.h"
#include "Renderer/src/rnd_state.h"
#include "Imager/src/colour/cst_convert.h"
#include "Imager/src/memory/img_memory.h"

namespace {

// Reads the renderer's heap, so the renderer must not be null.
#define RND_FAIL(renderer)                                               \
  do {                                                                   \
    RND_ReportFailure((renderer)->heap, RND_PATH_DL_RENDERER, __LINE__); \
    return 1;                                                            \
  } while (0)

// A failure is remembered in ok, which is not set back, so creation can take all its blocks and
// check once at the end.
void* Take(RND_DLRenderer* r, uint32_t bytes, bool* ok) {
  void* block = IMG_Memory_Alloc(r->heap, bytes);
  if (!block) *ok = false;
  return block;
}

// Also used on a half-built renderer, so blocks, spans and support may be null here. The heap is
// read first, as the renderer itself goes last. Callers select the render heap beforehand.
void FreeAll(RND_DLRenderer* r) {
  IMG_MemoryContext* heap = r->heap;
  RND_SpanList_Destroy(r->spans);
  RND_DLRasterSupport_Destroy(r->support);
  for (void* block : {static_cast<void*>(r->lineA.runs), static_cast<void*>(r->lineA.data),
                      static_cast<void*>(r->lineB.runs), static_cast<void*>(r->lineB.data),
                      static_cast<void*>(r->tagLine), static_cast<void*>(r->resultScratch),
                      static_cast<void*>(r->sourceScratch), static_cast<void*>(r->patternScratch)})
    IMG_Memory_Free(heap, block);
  IMG_Memory_Free(heap, r);
}

struct ChannelSetUp {
  // map[i] is the byte position of internal channel i within an output pixel.
  int32_t map[4];
  bool identity;
  uint32_t outputWhite;
};

// The channel map, identity flag and output white of an internal colour
// kind and an output plane format; false for a combination not supported.
bool SetUpChannels(int32_t kind, const ES_PlaneFormat& f, ChannelSetUp* out) {
  const int32_t order = f.order;
  if (kind == 0) {
    switch (f.colorMode) {
      case 0:
        *out = {{0, 1, 2, 3}, true, 0x000000FF};
        return true;
      case 1:
        *out = {{0, 1, 2, 3}, true, 0xFFFFFF00};
        return true;
      case 2:
      case 3:
        // Order 0 reverses the three colours and order 1 keeps them; extraPosition 1 puts the
        // fourth byte first, 2 puts it last. Map 2, 1, 0, 3 turns 10 20 30 00 into 30 20 10 00.
        // The white word leaves the fourth byte zero.
        if (order == 0 && f.extraPosition == 1) *out = {{3, 2, 1, 0}, false, 0xFFFFFF00};
        else if (order == 0 && f.extraPosition == 2) *out = {{2, 1, 0, 3}, false, 0x00FFFFFF};
        else if (order == 1 && f.extraPosition == 1) *out = {{1, 2, 3, 0}, false, 0xFFFFFF00};
        else if (order == 1 && f.extraPosition == 2) *out = {{0, 1, 2, 3}, true, 0x00FFFFFF};
        else return false;
        return true;
      case 4: {
        static const int32_t maps[4][4] = {{3, 2, 1, 0}, {1, 2, 3, 0}, {0, 1, 2, 3}, {0, 3, 2, 1}};
        // Checked before order is used as an index into the table.
        if (order < 0 || order > 3) return false;
        *out = {{maps[order][0], maps[order][1], maps[order][2], maps[order][3]}, order == 2, 0xFFFFFFFF};
        return true;
      }
      default:
        return false;
    }
  }
  // Kind 2 goes to colour mode 4 alone, and its order numbers mean other layouts than for kind 0:
  // the unchanged one is 3 here and 2 there.
  if (kind == 2 && f.colorMode == 4) {
    static const int32_t maps[4][4] = {{3, 2, 1, 0}, {3, 2, 1, 0}, {0, 3, 2, 1}, {0, 1, 2, 3}};
    if (order < 0 || order > 3) return false;
    *out = {{maps[order][0], maps[order][1], maps[order][2], maps[order][3]}, order == 3, 0xFFFFFFFF};
    return true;
  }
  return false;
}

// A missing file becomes -1, the same value an absent pair is given.
int64_t Descriptor(RND_DLRenderer* r, FILE* file) {
  return file ? IMG_File_GetDescriptor(r->heap, file) : -1;
}

int32_t Render(RND_DLRenderer* r, ES_Distributor* distributor, PM_DLPage* page, const ES_PlaneFormat* format,
               const int64_t* outputs, void* work, int32_t workSize) {
  if (!page || !page->lineIndex) RND_FAIL(r);
  // The line buffers were sized for the widest and tallest page at creation.
  if (page->width <= 0 || page->height < 0 || page->width > r->maxWidth || page->height > r->maxHeight)
    RND_FAIL(r);
  // The object check.
  r->width = page->width;
  r->height = page->height;
  // All bytes 0xFF read as -1 in signed fields. Entry 3 of each side then gets the full page, and
  // the other entries stay unset.
  std::memset(&r->geometry, 0xFF, sizeof r->geometry);
  r->geometry.header[0] = 0;
  r->geometry.header[1] = page->ropFlag + page->backgroundRopFlag;
  r->geometry.header[2] = page->patternFlag + page->backgroundPatternFlag;
  r->geometry.header[3] = page->fallbackRender;
  r->geometry.left[3] = 0;
  r->geometry.top[3] = 0;
  r->geometry.right[3] = page->width - 1;
  r->geometry.bottom[3] = page->height - 1;

  r->distributor = distributor;
  // A page that names its output files decides the format itself; otherwise the caller must pass
  // one.
  r->fileMode = page->output[0] != nullptr ? 1 : 0;
  if (!r->fileMode) {
    if (!format) RND_FAIL(r);
    r->format = *format;
  }
  r->input = page->background[0] ? ES_FilePair{Descriptor(r, page->background[0]), Descriptor(r, page->background[1])}
                                 : ES_FilePair{-1, -1};
  if (r->fileMode) {
    r->output = {Descriptor(r, page->output[0]), Descriptor(r, page->output[1])};
  } else {
    r->output = outputs ? ES_FilePair{outputs[0], outputs[1]} : ES_FilePair{-1, -1};
  }

  // Modes 2 and 3 use raster operations, modes 1 and 3 the colour converter. A kind 0 page with
  // ropFlag going to colour mode 4 gets mode 3: operations on internal colours first, conversion
  // of the finished line after.
  int32_t mode;
  if (r->fileMode) {
    mode = page->ropFlag ? 2 : 0;
  } else if (page->colourKind == 2) {
    // Kind 2 is passed through unconverted, and raster operations are not supported for it.
    if (r->format.colorMode != 4 || page->ropFlag) RND_FAIL(r);
    mode = 0;
  } else if (page->colourKind == 0) {
    if (r->format.colorMode == 2) mode = page->ropFlag ? 2 : 0;
    else if (r->format.colorMode >= 0 && r->format.colorMode <= 4) mode = page->ropFlag ? 3 : 1;
    else RND_FAIL(r);
  } else {
    RND_FAIL(r);
  }
  // Files receive the internal layout of kind 0, so nothing is converted or reordered. It must be
  // set before SetUpChannels, which turns down kind 2 with this format.
  if (r->fileMode) r->format = {2, 4, 2, 1};

  r->internal = page->colourKind == 0 ? ES_PlaneFormat{2, 4, 2, 1} : ES_PlaneFormat{4, 4, 0, 3};
  r->tagRule = page->fallbackRender;
  ChannelSetUp channels;
  if (!SetUpChannels(page->colourKind, r->format, &channels)) RND_FAIL(r);
  std::memcpy(r->channelMap, channels.map, sizeof r->channelMap);
  r->identity = channels.identity ? 1 : 0;
  r->outputWhiteMask = channels.outputWhite;
  r->sourceWhiteMask = page->colourKind == 0 ? 0x00FFFFFF : 0xFFFFFFFF;
  r->componentMask = r->sourceWhiteMask;
  r->outputBytes = r->format.bytesPerPixel;
  // Lines can be composed with four bytes or one byte a pixel, and no other size.
  if (r->outputBytes != 4 && r->outputBytes != 1) RND_FAIL(r);
  const bool ropPath = mode == 2 || mode == 3;
  // With raster operations solids are painted in the internal layout, so its mask applies;
  // otherwise they are painted in the output's.
  r->solidMask = ropPath ? r->sourceWhiteMask : r->outputWhiteMask;
  // A null converter tells the rest of the pass that colours are not converted.
  RQ_ColorParam* converter = mode == 1 || mode == 3 ? r->converter : nullptr;

  // Tag 3 over the full width. The 16-bit end column is why creation limits the width to 32767.
  r->internalBackground = ES_Run{3, 0, static_cast<int16_t>(page->width - 1), {}};
  if (page->colourKind == 0) {
    const uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0x00};
    std::memcpy(r->internalBackground.value.color, white, 4);
  }
  r->outputBackground = r->internalBackground;
  // Done once here, so that run lines can use the converted background without converting it
  // again.
  RND_ConvertFill(r, &r->outputBackground, converter);

  IMG_Message_Print(r->heap, "RND : type %ld, w %ld, h %ld, colorspace %d, bytes %d, order %d \n", long(mode),
                    long(page->width), long(page->height), r->format.colorMode, r->format.bytesPerPixel,
                    r->format.order);

  RND_SpanList_SetGeometry(r->spans, page->width, page->height);
  RND_DLRasterSupport_StartPage(r->support, page->width, page->height, r->channelMap, r->outputBytes,
                                page->lineIndex->imageFile);
  const RND_DistributorCalls& calls = RND_Distributor();
  // A replaced table may have gaps, so it is checked before the pass begins.
  if (!calls.beginPass || !calls.getLine || !calls.putLine || !calls.endPass) RND_FAIL(r);
  if (calls.beginPass(distributor, r->fileMode, work, workSize, page->width, page->height, &r->format, r->input,
                      r->output, &r->geometry) != 0)
    RND_FAIL(r);
  if (converter && CST_Prepare(converter) != 0) RND_FAIL(r);
  if (RND_ComposePage(r, page, ropPath, converter) != 0) return 1;
  if (converter) CST_Finish();
  calls.endPass(distributor);
  RND_SpanList_EndPage(r->spans);
  RND_DLRasterSupport_EndPage(r->support);
  return 0;
}

}  // namespace

void RND_ReportFailure(IMG_MemoryContext* heap, const char* path, int line) {
  std::printf("ERR:%s,%d\n", path, line);
  IMG_Message_Print(heap, "ERR:%s,%d\n", path, line);
}

RND_DLRenderer* RND_DLRenderer_Create(IMG_MemoryContext* heap, int32_t resolutionX, int32_t resolutionY,
                                      int32_t extraWidth, int32_t extraHeight, RQ_ColorParam* converter) {
  if (!heap || !converter || resolutionX <= 0 || resolutionY > 1200) return nullptr;
  // Added in 64 bits, so that large extras cannot overflow before the range check.
  const int64_t w = int64_t(resolutionX) + extraWidth, h = int64_t(resolutionY) + extraHeight;
  // Run columns are 16-bit.
  if (w <= 0 || w > 32767 || h < 0 || h > 32767) return nullptr;
  const int32_t W = static_cast<int32_t>(w);
  // The blocks below come from the render heap. Each way out from here selects the list heap
  // again.
  IMG_Memory_UseRenderHeap(heap);
  auto* r = static_cast<RND_DLRenderer*>(IMG_Memory_Alloc(heap, sizeof(RND_DLRenderer)));
  if (!r) {
    IMG_Memory_UseListHeap(heap);
    return nullptr;
  }
  *r = RND_DLRenderer{};
  r->heap = heap;
  r->converter = converter;
  r->maxWidth = W;
  r->maxHeight = static_cast<int32_t>(h);
  bool ok = true;
  // Sized for the worst case: one run per column and four bytes a pixel. A width of 100 gives 100
  // runs, 400 bytes of pixels and a tag line of 7 words.
  const uint32_t runs = uint32_t(W) * sizeof(ES_Run), words = uint32_t(W) * 4;
  r->lineA = {static_cast<ES_Run*>(Take(r, runs, &ok)), static_cast<uint8_t*>(Take(r, words, &ok)), 0};
  r->lineB = {static_cast<ES_Run*>(Take(r, runs, &ok)), static_cast<uint8_t*>(Take(r, words, &ok)), 0};
  r->tagLine = static_cast<uint32_t*>(Take(r, (uint32_t(W) + 15) / 16 * 4, &ok));
  r->resultScratch = static_cast<uint32_t*>(Take(r, words, &ok));
  r->sourceScratch = static_cast<uint32_t*>(Take(r, words, &ok));
  r->patternScratch = static_cast<uint32_t*>(Take(r, words, &ok));
  r->spans = RND_SpanList_Create(heap, W, r->maxHeight);
  r->support = RND_DLRasterSupport_Create(heap, converter, W);
  if (!ok || !r->spans || !r->support) {
    FreeAll(r);
    IMG_Memory_UseListHeap(heap);
    return nullptr;
  }
  for (int k = 0; k < 16; ++k) {
    // startMask[k] covers pixel k to the end of a tag word, endMask[k] the start up to and
    // including k. For k 2 they are 0x0FFFFFFF and 0xFC000000; ANDing a start and an end mask
    // selects a range inside one word.
    r->startMask[k] = 0xFFFFFFFFu >> (2 * k);
    r->endMask[k] = 0xFFFFFFFFu << (30 - 2 * k);
  }
  // Each tag repeated sixteen times, to fill or compare a whole word at once.
  const uint32_t tagWords[4] = {0x00000000, 0x55555555, 0xAAAAAAAA, 0xFFFFFFFF};
  std::memcpy(r->tagWord, tagWords, sizeof tagWords);
  r->bitsPerTag = 2;
  r->bitsPerWord = 32;
  r->pixelsPerWord = 16;
  IMG_Memory_UseListHeap(heap);
  return r;
}

int32_t RND_DLRenderer_Destroy(RND_DLRenderer* r) {
  if (!r || r->kind != 0) return 1;
  // Read before the renderer is freed, as it is needed afterwards to switch heaps.
  IMG_MemoryContext* heap = r->heap;
  IMG_Memory_UseRenderHeap(heap);
  FreeAll(r);
  IMG_Memory_UseListHeap(heap);
  return 0;
}

int32_t RND_DLRenderer_StartJob(RND_DLRenderer* r) {
  if (CST_Prepare(r->converter) != 0) RND_FAIL(r);
  return 0;
}

int32_t RND_DLRenderer_EndJob(RND_DLRenderer* r) {
  CST_ReleaseProfiles(r->converter);
  return 0;
}

int32_t RND_DLRenderer_MemorySize() { return 0x500000; }

int32_t RND_DLRenderer_RenderPage(RND_DLRenderer* r, ES_Distributor* distributor, PM_DLPage* page,
                                  const ES_PlaneFormat* format, int32_t, const int64_t* outputs) {
  // Plain return, since a failure report would need the renderer's heap.
  if (!r) return 1;
  IMG_Memory_UseListHeap(r->heap);
  void* work = nullptr;
  int32_t workSize = 0;
  // The free tail is borrowed while the list heap is selected and serves the distributor as work
  // area during the pass.
  IMG_Memory_LendFreeTail(r->heap, &work, &workSize);
  IMG_Memory_UseRenderHeap(r->heap);
  // The result is kept rather than returned at once, so the tail goes back after a failed pass
  // too.
  const int32_t result = Render(r, distributor, page, format, outputs, work, workSize);
  IMG_Memory_UseListHeap(r->heap);
  IMG_Memory_ReturnFreeTail(r->heap, work);
  return result;
}

#undef RND_FAIL
