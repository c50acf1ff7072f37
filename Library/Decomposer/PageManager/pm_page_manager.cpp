// The page manager: the entry of page building. It owns the generator and
// the clip manager and hands every call to one of them.
#include "PageManager/clip/pm_clip_manager.h"
#include "PageManager/pm_report.h"
#include "PageManager/pm_types.h"
#include "Imager/src/memory/img_memory.h"

// Sets up the generator and the clip manager and then forwards calls to them. Painting and drawing
// go to the clip manager, which was given the generator at creation; only ReleasePage and
// EndObject go straight to the generator. Creation is all or nothing: a failure frees what was
// made before and gives null. Apart from Destroy and the calls that do nothing with it, the
// functions use the manager without a test, so it must not be null.
PM_PageManager* PM_PageManager_Create(IMG_MemoryContext* memory, void* renderer, void* edgeSinkSet,
                                      int32_t resolutionX, int32_t resolutionY, int32_t maxPageWidth,
                                      int32_t maxPageHeight, int32_t saveLevels) {
  if (!memory || !renderer) return nullptr;
  // Resolutions count as pixels per inch, since one inch of them is added to the page size below.
  if (resolutionX < 1 || resolutionX > 1200 || resolutionY < 1 || resolutionY > 1200) return nullptr;
  // Room for one inch more than the largest page each way; the clip figures
  // keep columns and rows in 16 bits, so a larger page is refused here.
  const int64_t width = static_cast<int64_t>(resolutionX) + maxPageWidth;
  // Added in 64 bits so that a huge page size cannot wrap round and pass the limit. At resolution
  // 600, a page height of 7000 gives 7600.
  const int64_t height = static_cast<int64_t>(resolutionY) + maxPageHeight;
  if (maxPageWidth < 0 || maxPageHeight < 0 || width > PM_MAX_PAGE_PIXELS || height > PM_MAX_PAGE_PIXELS)
    return nullptr;
  auto* manager = static_cast<PM_PageManager*>(IMG_Memory_Alloc(memory, sizeof(PM_PageManager)));
  if (!manager) return nullptr;
  *manager = PM_PageManager{memory, nullptr, nullptr};
  // The page manager always builds a display list; the band-buffer kind is not chosen here. The
  // generator must come first because the clip manager is given it.
  manager->generator = PM_Generator_Create(memory, renderer, edgeSinkSet, static_cast<int32_t>(width),
                                           static_cast<int32_t>(height), PM_GENERATOR_DISPLAY_LIST);
  if (!manager->generator) {
    IMG_Memory_Free(memory, manager);
    return nullptr;
  }
  manager->clip = PM_ClipManager_Create(memory, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                        saveLevels, manager->generator);
  // The clip manager did not come into being, so only the generator and the manager's own block
  // are released.
  if (!manager->clip) {
    PM_Generator_Destroy(manager->generator);
    IMG_Memory_Free(memory, manager);
    return nullptr;
  }
  return manager;
}

int32_t PM_PageManager_Destroy(PM_PageManager* manager) {
  if (!manager) return PM_ReportFailure(nullptr, PM_PATH_PAGE_MANAGER, __LINE__);
  // Kept in a local because the manager's block, which holds the pointer, is itself freed last.
  IMG_MemoryContext* memory = manager->memory;
  if (manager->generator) PM_Generator_Destroy(manager->generator);
  if (manager->clip) PM_ClipManager_Destroy(manager->clip);
  IMG_Memory_Free(memory, manager);
  return 0;
}

// Job start and end have nothing to do: they ignore the manager and report success, even for null.
int32_t PM_PageManager_StartJob(PM_PageManager*) { return 0; }
int32_t PM_PageManager_EndJob(PM_PageManager*) { return 0; }
// A fixed 8 MiB (0x800000 bytes), whatever the two arguments are.
int32_t PM_PageManager_GetMemorySize(int16_t, int16_t) { return 0x800000; }

int32_t PM_PageManager_StartPage(PM_PageManager* m, int32_t width, int32_t height, int32_t modeFlag,
                                 const int32_t* colourMode) {
  return PM_ClipManager_StartPage(m->clip, width, height, modeFlag, colourMode);
}
int32_t PM_PageManager_EndPage(PM_PageManager* m, PM_DLPage** page) { return PM_ClipManager_EndPage(m->clip, page); }
// Goes past the clip manager, although StartPage and EndPage go through it.
int32_t PM_PageManager_ReleasePage(PM_PageManager* m) { return PM_Generator_ReleasePage(m->generator); }

int32_t PM_PageManager_InitClip(PM_PageManager* m) { return PM_ClipManager_InitClip(m->clip); }
int32_t PM_PageManager_StartClip(PM_PageManager* m, int32_t mode) { return PM_ClipManager_StartClip(m->clip, mode); }
int32_t PM_PageManager_EndClip(PM_PageManager* m) { return PM_ClipManager_EndClip(m->clip); }
int32_t PM_PageManager_SaveClip(PM_PageManager* m) { return PM_ClipManager_SaveClip(m->clip); }
int32_t PM_PageManager_RestoreClip(PM_PageManager* m) { return PM_ClipManager_RestoreClip(m->clip); }
int32_t PM_PageManager_OffsetClip(PM_PageManager* m, int32_t dx, int32_t dy) {
  return PM_ClipManager_OffsetClip(m->clip, dx, dy);
}
// The answer comes back through verdict, spans and count. The rectangle is not const either, so a
// caller should not count on its values staying as they were.
int32_t PM_PageManager_TestClipRect(PM_PageManager* m, int32_t rect[4], int32_t* verdict, PM_PixelSpan** spans,
                                    int32_t* count) {
  return PM_ClipManager_TestClipRect(m->clip, rect, verdict, spans, count);
}

int32_t PM_PageManager_SetPaint(PM_PageManager* m, int32_t paintKind, uint32_t colour, const void* pattern,
                                uint32_t ropWord) {
  // Goes through the clip manager and not straight to the generator, so the clip manager sees each
  // paint that is set here.
  return PM_ClipManager_SetPaint(m->clip, paintKind, colour, pattern, ropWord);
}
int32_t PM_PageManager_EndObject(PM_PageManager* m) { return PM_Generator_EndObject(m->generator); }

int32_t PM_PageManager_DrawBox(PM_PageManager* m, const PM_Box* box) { return PM_ClipManager_Box(m->clip, box); }
int32_t PM_PageManager_DrawBoxCentred(PM_PageManager* m, const PM_Box* box) {
  return PM_ClipManager_BoxCentred(m->clip, box);
}
// Trapezoids are passed without const, unlike boxes, spans and lines, so a caller that needs its
// values afterwards should keep a copy.
int32_t PM_PageManager_DrawTrapezoid(PM_PageManager* m, PM_Trapezoid* t) {
  return PM_ClipManager_Trapezoid(m->clip, t);
}
int32_t PM_PageManager_DrawTrapezoidCentred(PM_PageManager* m, PM_Trapezoid* t) {
  return PM_ClipManager_TrapezoidCentred(m->clip, t);
}
// Spans and columns come in as PM_Span, while the generator takes PM_PixelSpan; the plain and
// centred calls stay apart up to the clip manager.
int32_t PM_PageManager_DrawSpan(PM_PageManager* m, const PM_Span* span) { return PM_ClipManager_Span(m->clip, span); }
int32_t PM_PageManager_DrawSpanCentred(PM_PageManager* m, const PM_Span* span) {
  return PM_ClipManager_SpanCentred(m->clip, span);
}
int32_t PM_PageManager_DrawColumn(PM_PageManager* m, const PM_Span* column) {
  return PM_ClipManager_Column(m->clip, column);
}
int32_t PM_PageManager_DrawColumnCentred(PM_PageManager* m, const PM_Span* column) {
  return PM_ClipManager_ColumnCentred(m->clip, column);
}
int32_t PM_PageManager_DrawHairline(PM_PageManager* m, const PM_Line* line) {
  return PM_ClipManager_Hairline(m->clip, line);
}
int32_t PM_PageManager_DrawBitmapScaled(PM_PageManager* m, const PM_ScaledMask* mask) {
  return PM_ClipManager_BitmapScaled(m->clip, mask);
}
int32_t PM_PageManager_DrawBitmap(PM_PageManager* m, const PM_Bitmap* bitmap) {
  return PM_ClipManager_Bitmap(m->clip, bitmap);
}
// The set is handled as glyph runs from here on; the generator's DrawGlyphRuns takes the same
// type.
int32_t PM_PageManager_DrawBitmapSet(PM_PageManager* m, const PM_BitmapSet* set) {
  return PM_ClipManager_GlyphRuns(m->clip, set);
}
// The image calls come in pairs, begin and end, both through the clip manager; the generator's
// span and stream steps for images are not offered at this level.
int32_t PM_PageManager_BeginImage(PM_PageManager* m, PM_Image* image) {
  return PM_ClipManager_ImageBegin(m->clip, image);
}
int32_t PM_PageManager_EndImage(PM_PageManager* m) { return PM_ClipManager_ImageEnd(m->clip); }
// Byte images have a begin and end pair of their own, which must not be mixed with the pair for
// ordinary images.
int32_t PM_PageManager_BeginByteImage(PM_PageManager* m, PM_ByteImage* image) {
  return PM_ClipManager_ByteImageBegin(m->clip, image);
}
int32_t PM_PageManager_EndByteImage(PM_PageManager* m) { return PM_ClipManager_ByteImageEnd(m->clip); }
