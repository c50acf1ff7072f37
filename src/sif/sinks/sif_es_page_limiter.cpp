// The page-size limiter: an arena per page, and the re-coder's run over the
// two plane file sets when a colour page is over its byte budget.
#include "sif_es_page_limiter.h"

#include <climits>

#include "EdgeSink/src/es_internal.h"
#include "sif/recoder/sif_es_recoder.h"
#include "Imager/sif_streams.h"

namespace {

int32_t Zero(SIF_ES_PageLimiter*) { return 0; }

// The re-coder allocates from the page's arena; release gives nothing back
// (the arena goes as a whole at the end of the page).
void* ArenaAlloc(uint32_t size, void* ctx) {
  auto* l = static_cast<SIF_ES_PageLimiter*>(ctx);
  const int64_t rounded = (int64_t(size) + 7) & ~int64_t(7);
  if (!l->arena || rounded > l->arenaLeft) return nullptr;
  void* p = l->arenaCursor;
  l->arenaCursor += rounded;
  l->arenaLeft -= rounded;
  return p;
}
void ArenaRelease(void*, void*) {}

int ReadStream(uint8_t** buffer, int size, void* ctx) {
  auto* h = static_cast<SIF_ES_StreamHandle*>(ctx);
  if (!h->stream) return -1;
  return h->stream->ops->transfer(h->stream, *buffer, size);
}

int WriteStream(unsigned char* data, int size, void* ctx) {
  auto* h = static_cast<SIF_ES_StreamHandle*>(ctx);
  if (!h->stream) return -1;
  return h->stream->ops->transfer(h->stream, data, size);
}

// Set 0: the files of set A (read through B); set 1: those of C (read
// through D).
SIF_StreamSet* Reading(SIF_ES_PageLimiter* l, int32_t set) { return set == 0 ? l->setB : l->setD; }
SIF_StreamSet* Writing(SIF_ES_PageLimiter* l, int32_t set) { return set == 0 ? l->setA : l->setC; }

void EndPass(void* ctx) {
  auto* l = static_cast<SIF_ES_PageLimiter*>(ctx);
  if (l->reading) l->reading->ops->closeAll(l->reading);
  if (l->writing) l->writing->ops->closeAll(l->writing);
  l->reading = l->writing = nullptr;
}

int32_t BeginPass(void* ctx, int32_t source, int32_t target, int32_t* codedBytes) {
  auto* l = static_cast<SIF_ES_PageLimiter*>(ctx);
  // Every set has as many streams in use as the encoder filled in A.
  const int32_t n = l->setA->ops->inUse(l->setA);
  if (n > SIF_MAX_PAGE_STREAMS) return -1;
  l->reading = Reading(l, source);
  l->writing = target >= 0 ? Writing(l, target) : nullptr;
  if (l->reading->ops->setInUse(l->reading, n) != 0 || l->reading->ops->openAll(l->reading) != 0) {
    l->writing = nullptr;
    EndPass(l);
    return -1;
  }
  if (l->writing && (l->writing->ops->setInUse(l->writing, n) != 0 || l->writing->ops->openAll(l->writing) != 0)) {
    EndPass(l);
    return -1;
  }
  int64_t coded = 0;
  for (int32_t k = 0; k < SIF_MAX_PAGE_STREAMS; ++k) {
    SIF_FileStream* r = k < n ? l->reading->ops->stream(l->reading, k) : nullptr;
    SIF_FileStream* w = l->writing && k < n ? l->writing->ops->stream(l->writing, k) : nullptr;
    l->readers[k] = {r, k};
    l->writers[k] = {w, k};
    if (r) coded += r->ops->size(r);
  }
  l->codedSize = coded > INT32_MAX ? INT32_MAX : int32_t(coded);
  *codedBytes = l->codedSize;
  return 0;
}

// The page's coded size in set A's files, or -1.
int64_t MeasureSetA(SIF_ES_PageLimiter* l) {
  int32_t coded = 0;
  if (BeginPass(l, 0, -1, &coded) != 0) return -1;
  EndPass(l);
  return coded;
}

}  // namespace

SIF_ES_PageLimiter* SIF_ES_PageLimiter_Create(ES_Heap* allocator, SIF_StreamSet* setA, SIF_StreamSet* setB,
                                              SIF_StreamSet* setC, SIF_StreamSet* setD) {
  auto* l = ES_New<SIF_ES_PageLimiter>(allocator);
  if (!l) return nullptr;
  l->allocator = allocator;
  l->setA = setA;
  l->setB = setB;
  l->setC = setC;
  l->setD = setD;
  for (int32_t k = 0; k < SIF_MAX_PAGE_STREAMS; ++k) {
    l->readers[k].index = k;
    l->writers[k].index = k;
    l->readerList[k] = &l->readers[k];
    l->writerList[k] = &l->writers[k];
  }
  SIF_ES_PageLimiter_InstallOps(l);
  return l;
}

void SIF_ES_PageLimiter_InstallOps(SIF_ES_PageLimiter* l) {
  l->ops = SIF_ES_PageLimiterOps{
      .Reserved0 = Zero,
      .StartBand = SIF_ES_PageLimiter_StartBand,
      .Reserved2 = Zero,
      .Recode = SIF_ES_PageLimiter_Recode,
      .EndBand = SIF_ES_PageLimiter_EndBand,
      .Destroy = SIF_ES_PageLimiter_Destroy,
  };
}

int32_t SIF_ES_PageLimiter_StartBand(SIF_ES_PageLimiter* l, int32_t width, int32_t lineCount, int32_t depth,
                                     int32_t planeCount, const int64_t* budget) {
  l->width = width;
  l->lineCount = lineCount;
  l->depth = depth;
  l->planeCount = planeCount;
  l->budget = budget ? *budget : 0;
  SIF_ES_PageLimiter_EndBand(l);
  // Without a budget nothing is ever re-coded: no arena is needed.
  if (l->budget <= 0) return 0;
  const uint64_t size = uint64_t(SIF_ES_Recoder_ArenaSize(width, 4, 2)) + 65536;
  if (size > UINT32_MAX) return -1;
  l->arena = static_cast<uint8_t*>(SIF_Memory_Alloc(l->allocator, uint32_t(size)));
  if (!l->arena) return -1;
  l->arenaCursor = l->arena;
  l->arenaLeft = int64_t(size);
  return 0;
}

int32_t SIF_ES_PageLimiter_Recode(SIF_ES_PageLimiter* l, SIF_StreamSet* readingSet, SIF_StreamSet* writingSet,
                                  int32_t) {
  // The sink hands over its page in set A (read through B), C as spare.
  if (readingSet != l->setB || writingSet != l->setC) return -1;
  const int64_t coded = MeasureSetA(l);
  if (coded < 0) return -1;
  // No limit, or under it: the page goes out as coded.
  if (l->budget <= 0 || coded <= l->budget) return 0;
  const int32_t budget = l->budget > INT32_MAX ? INT32_MAX : int32_t(l->budget);
  const SIF_ES_RecoderPageIO io{BeginPass, EndPass, ReadStream, l->readerList, WriteStream, l->writerList, l};
  return SIF_ES_Recoder_RecodePage(l->width, l->lineCount, int32_t(coded), budget, ArenaAlloc, l, ArenaRelease, l,
                                   &io);
}

int32_t SIF_ES_PageLimiter_EndBand(SIF_ES_PageLimiter* l) {
  if (l->arena) SIF_Memory_Free(l->allocator, l->arena);
  l->arena = l->arenaCursor = nullptr;
  l->arenaLeft = 0;
  return 0;
}

int32_t SIF_ES_PageLimiter_Destroy(SIF_ES_PageLimiter* l) {
  SIF_ES_PageLimiter_EndBand(l);
  SIF_Memory_Free(l->allocator, l);
  return 0;
}
