// The first filter of every page's chain. It is meant to record sequences
// of non-copy raster operations for the ROP reducer; until the reducer is
// part of the library no ROP is a reduction candidate, so the filter stays
// in pass-through and every command goes on unchanged, at once.
#include "img_command_filter.h"
#include "img_memory.h"
#include "img_report.h"

namespace {

struct RopFilter {
  IMG_CommandFilter base;
  int32_t ropKind;
  int32_t ropCode;
  int32_t mode;  // 0 pass-through, 1 recording, 2 pending
};

RopFilter* Self(IMG_CommandFilter* f) { return reinterpret_cast<RopFilter*>(f); }
bool Ready(IMG_CommandFilter* f) { return f && f->context && f->next; }

// Whether a ROP can start a reducible sequence: none can without a reducer.
bool IsCandidateRop(int32_t, int32_t) { return false; }

int32_t FlushSelf(IMG_CommandFilter* f) {
  if (!Ready(f)) return -1;
  // Pending falls back to pass-through; nothing is recorded without a reducer.
  Self(f)->mode = 0;
  return 0;
}

// Commands a reduction cannot record end one first, then go on.
#define IMG_UNSUPPORTED(name, params, args)                   \
  [[maybe_unused]] int32_t Unsupported##name(IMG_CommandFilter* f IMG_STRIP params) { \
    if (!Ready(f) || f->Flush(f) != 0) return -1;             \
    return f->next->name(f->next IMG_STRIP args);             \
  }

#define IMG_PASS(name, params, args)                    \
  int32_t Pass##name(IMG_CommandFilter* f IMG_STRIP params) { \
    if (!Ready(f)) return -1;                           \
    return f->next->name(f->next IMG_STRIP args);       \
  }

IMG_COMMAND_OPERATIONS(IMG_PASS)
IMG_COMMAND_OPERATIONS(IMG_UNSUPPORTED)
#undef IMG_PASS
#undef IMG_UNSUPPORTED

int32_t Destroy(IMG_CommandFilter* f) {
  if (!Ready(f)) return -1;
  if (f->next->Destroy(f->next) != 0) return -1;
  IMG_Memory_Free(f->context->memory, f);
  return 0;
}

int32_t ShowPage(IMG_CommandFilter* f, SIF_Location* location, const int32_t* rndParameter) {
  if (!Ready(f)) return -1;
  Self(f)->mode = 0;
  return f->next->ShowPage(f->next, location, rndParameter);
}

// Image data in a file cannot be recorded; data and a file together are refused.
int32_t DrawImage(IMG_CommandFilter* f, IMG_ImageRecord* record, const uint8_t* maskData, const uint8_t* palette,
                  const uint8_t* imageData, const char* dataFileName) {
  if (!Ready(f) || (imageData && dataFileName)) return -1;
  if (dataFileName && f->Flush(f) != 0) return -1;
  return f->next->DrawImage(f->next, record, maskData, palette, imageData, dataFileName);
}

int32_t SetRopMode(IMG_CommandFilter* f, int32_t kind, int32_t code) {
  if (!Ready(f)) return -1;
  RopFilter* self = Self(f);
  self->ropKind = kind;
  self->ropCode = code;
  if (!IsCandidateRop(kind, code) && !IMG_IsPlainCopy(kind, code)) {
    IMG_Context_Report(f->context, "%4d:%s %3d Unsupported\n", f->pageNumber, kind == 0 ? "R2" : "R3", code);
  }
  self->mode = 0;
  return f->next->SetRopMode(f->next, kind, code);
}

}  // namespace

IMG_CommandFilter* IMG_CommandFilterRopReduction_Create(IMG_Context* context, int32_t pageCount,
                                                        IMG_CommandFilter* next) {
  if (!context || !next || !context->memory) return nullptr;
  auto* self = static_cast<RopFilter*>(IMG_Memory_Alloc(context->memory, sizeof(RopFilter)));
  if (!self) {
    velgfx::imager::ReportAllocation(context, "IMG_CommandFilterRopReduction", velgfx::imager::kRopFilterFile,
                                     __LINE__);
    return nullptr;
  }
  *self = RopFilter{};
  IMG_CommandFilter_InitBase(&self->base, context, pageCount, next);
  IMG_CommandFilter& b = self->base;
#define IMG_SET(name, params, args) b.name = Pass##name;
  IMG_COMMAND_OPERATIONS(IMG_SET)
#undef IMG_SET
  b.Destroy = Destroy;
  b.Flush = FlushSelf;
  b.ShowPage = ShowPage;
  b.SetRopMode = SetRopMode;
  b.DrawImage = DrawImage;
  // Commands a reduction cannot record.
  b.DrawImageMask = UnsupportedDrawImageMask;
  b.DrawFont = UnsupportedDrawFont;
  b.DrawCodeFont = UnsupportedDrawCodeFont;
  b.DrawDataFont = UnsupportedDrawDataFont;
  b.StartFontRegister = UnsupportedStartFontRegister;
  b.EndFontRegister = UnsupportedEndFontRegister;
  b.GetFontRegister = UnsupportedGetFontRegister;
  b.SetClipRegion = UnsupportedSetClipRegion;
  b.OffsetClip = UnsupportedOffsetClip;
  b.SaveClip = UnsupportedSaveClip;
  b.RestoreClip = UnsupportedRestoreClip;
  b.StartClip = UnsupportedStartClip;
  b.EndClip = UnsupportedEndClip;
  b.SetGraphicMode = UnsupportedSetGraphicMode;
  b.AdjustStroke = UnsupportedAdjustStroke;
  b.StartFixedTag = UnsupportedStartFixedTag;
  b.EndFixedTag = UnsupportedEndFixedTag;
  self->ropKind = 0;
  self->ropCode = 13;
  self->mode = 0;
  return &self->base;
}
