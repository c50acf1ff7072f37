// The edge-sink set: sizes the line pool for the whole chain, builds the
// first-generation objects around the formatter and forwards the job and
// page calls to the distributor.
#include "es_edge_sink2_mgr.h"

#include <algorithm>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/src/es_page_formatter2.h"
#include "es_stage2.h"
#include "sif/hooks/sif_es2_hooks.h"
#include "Imager/sif_device.h"
#include "Imager/sif_streams.h"

namespace {

// Sums the needs of encoder, filters, store encoder and main formatter into one descriptor, sizes
// the line pool from it once, then builds formatter, band buffer, store and distributor, each from
// what came before. The creator returns a working set, in which only the store may be missing, or
// reports a numbered failure and returns null. The formatter type decides whether the first
// generation, ALLA2, LRLE2 or the device layer serves the set. Once built, the set mainly holds
// pointers: job and page calls go straight to the distributor, and a function table offers the
// same calls on a void pointer.
constexpr const char* kPath = ES_PATH("EdgeSink2", "ES_EdgeSink2Mgr");

// The number is passed by hand and marks the place of failure; it is not __LINE__. The tests look
// for 118 and 179, so these values stay as they are when code moves.
void Fail(ES_Heap* memory, int line) { ES_Fatal(memory, kPath, line); }

// The shared rule: counts and margins the larger, alignments combined.
void AddShared(ES_Descriptor* sum, const ES_Descriptor* d) {
  // One pool serves both users, so the needs are not added: a margin of 32 against one of 8 stays
  // 32 and does not become 40.
  sum->runLines = std::max(sum->runLines, d->runLines);
  sum->bandBuffers = std::max(sum->bandBuffers, d->bandBuffers);
  sum->before = std::max(sum->before, d->before);
  sum->after = std::max(sum->after, d->after);
  sum->marginAlign = ES_Descriptor_CombineAlign(sum->marginAlign, d->marginAlign);
  sum->widthAlign = ES_Descriptor_CombineAlign(sum->widthAlign, d->widthAlign);
}

// Formatters that keep no tag plane: their plane sets' tag word has no use.
bool WithoutTags(int32_t type) {
  return type == ES_FORMATTER_PDF || type == ES_FORMATTER_RAW || type == ES_FORMATTER_BMP ||
         type == ES_FORMATTER_RUNDUMP;
}

}  // namespace

ES_SinkConfig ES_EdgeSink2Mgr_Config(const SIF_SinkConfig* in) {
  // The copy below maps fields by position, and this checks the size alone. Two fields swapped in
  // one of the structs would still compile, so both layouts have to change together.
  static_assert(sizeof(SIF_SinkConfig) == sizeof(ES_SinkConfig));
  ES_SinkConfig c{};
  std::memcpy(&c, in, sizeof c);
  // Set-up words 11 and 17 are read twice: the device context takes them as
  // the plane set's direct-output flag (it hands the renderer the output
  // handle), the sink as the tag word. A formatter without a tag plane
  // reads no tag word, so for it the word is the flag alone.
  if (WithoutTags(c.formatterType)) c.setA.extra = c.setB.extra = 0;
  return c;
}

// Starts from the encoder's descriptor and chains each filter slot onto it. On 0 the sum is not
// usable: an unknown encoder leaves it untouched, an unknown filter leaves it half added.
int32_t ES_EdgeSink2Mgr_SumDescriptors(ES_Descriptor* sum, const int32_t filterCodes[], int32_t encoderType) {
  const ES_Descriptor* e = ES_EdgeSink2Mgr_GetEncoderDescriptor(encoderType);
  if (!e) return 0;
  *sum = *e;
  sum->accepted = sum->output = 0;
  static constexpr ES_Descriptor kNeutral{0, 0, 0, 0, 0, 0, 1, 1};
  for (int32_t i = 0; i < ES_FILTER_SLOTS; ++i) {
    const int32_t code = filterCodes[i];
    // Code 0 is an empty slot and not the end of the list. A code of 11 in slot 3 behind three
    // zeros is still looked up, and fails the whole sum.
    const ES_Descriptor* f = code == 0 ? &kNeutral : ES_EdgeSink2Mgr_GetFilterDescriptor(code);
    if (!f) return 0;
    ES_Descriptor_AddChain(sum, f);
  }
  return 1;
}

// Splits by type: below 0x6100 the first generation adds its needs, 0x6100 and 0x6101 add nothing,
// and higher types ask the device layer.
int32_t ES_EdgeSink2Mgr_AddFormatterNeeds(const ES_SinkConfig* config, ES_Descriptor* sum) {
  if (config->formatterType < ES_FORMATTER2_ALLA2) return ES_Formatter_AddRequirements(config, sum);
  if (config->formatterType == ES_FORMATTER2_ALLA2 || config->formatterType == ES_FORMATTER2_LRLE2) return 0;
  return SIF_ES_AddSink2Needs(config, sum);
}

ES_Formatter* ES_EdgeSink2Mgr_CreateFormatter(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                              int32_t resolutionY, const int32_t* layouts,
                                              SIF_StreamSet* const streams[4], void* spareStream,
                                              SIF_OutputWriter* writer, const uint8_t* table16,
                                              const uint8_t* table256, ES_Heap* memory, SIF_DeviceContext* device) {
  if (config->formatterType <= ES_FORMATTER_FIRST_GEN_LAST) {
    // First-generation formatters get no streams, layouts or tables, just the writer's callback.
    // Without a writer, or without its table, the callback is null.
    RQ_WriteCallback write = writer && writer->ops ? writer->ops->getCallback(writer) : nullptr;
    return ES_Formatter_Create(config, pool, 1, write, resolutionX, resolutionY, memory);
  }
  if (config->formatterType == ES_FORMATTER2_ALLA2)
    return ES_EdgeSink2ALLA_Create(config, pool, resolutionX, resolutionY, layouts, streams[0], streams[1],
                                   streams[2], streams[3], spareStream, writer, table16, table256, memory);
  if (config->formatterType == ES_FORMATTER2_LRLE2)
    return ES_EdgeSink2LRLE_Create(config, pool, resolutionX, resolutionY, layouts, streams[0], streams[1],
                                   streams[2], streams[3], spareStream, writer, table16, table256, memory);
  // Types no branch above has claimed end here. For one that nobody creates, such as 0x6300, the
  // result is null, which the set's creator reports as 179.
  return SIF_ES_CreateSink2(config, pool, resolutionX, resolutionY, layouts, streams, spareStream, writer, table16,
                            table256, memory, device);
}

ES_EdgeSinkSet* ES_EdgeSink2Mgr_Create(const ES_EdgeSink2Args* args) {
  ES_Heap* memory = args->memory;
  auto* set = ES_New<ES_EdgeSinkSet>(memory);
  if (!set) {
    Fail(memory, 86);
    return nullptr;
  }
  RQ_WriteCallback write =
      args->writer && args->writer->ops ? args->writer->ops->getCallback(args->writer) : nullptr;
  set->pageWidth = args->maxPageWidth;
  set->pageHeight = args->maxPageHeight;
  set->bytesPerPixel = args->constant;
  set->resolutionX = args->resolutionX;
  set->resolutionY = args->resolutionY;
  // Both configurations are copies, so clearing the tag words leaves the caller's untouched: with
  // word 11 at 1 and a PDF formatter, the caller keeps 1 and the set reads 0.
  set->sinkConfig = ES_EdgeSink2Mgr_Config(args->sink);
  set->allaConfig = ES_EdgeSink2Mgr_Config(args->formatter);
  set->memory = memory;

  ES_Descriptor sum{};
  if (!ES_EdgeSink2Mgr_SumDescriptors(&sum, set->sinkConfig.filterTypes, set->sinkConfig.encoderType)) {
    Fail(memory, 118);
    // Goes out after the failure report; the test expects this text to be the last message.
    ES_FormatMessage(memory, "Filter spec Error\n");  // "EdgeSink : " comes with the hook
    SIF_Memory_Free(memory, set);
    return nullptr;
  }
  // The store's encoder shares the lines with the main chain, so the larger need counts, while its
  // pair is chained on top. Either descriptor may be null and then adds nothing.
  if (const ES_Descriptor* alla = ES_Encoder_GetDescriptor(set->allaConfig.encoderType)) AddShared(&sum, alla);
  if (const ES_Descriptor* pair = ES_Encoder_GetPairDescriptor(set->allaConfig.encoderType))
    ES_Descriptor_AddChain(&sum, pair);
  ES_EdgeSink2Mgr_AddFormatterNeeds(&set->sinkConfig, &sum);
  // Has to come after all sums and before the pool is made, since the pool is sized just once. The
  // test's PDF set ends up with 4 lines, these two included.
  sum.runLines += 2;

  set->pool = ES_LinePool_Create(memory, set->pageWidth, set->pageHeight, set->bytesPerPixel, &sum);
  if (!set->pool) {
    Fail(memory, 153);
    SIF_Memory_Free(memory, set);
    return nullptr;
  }
  // The order is fixed by the creators: page write, page read, spare write, spare read. All four
  // have the same type, so the compiler would not notice a swap.
  SIF_StreamSet* const streams[4] = {args->writeA, args->readA, args->writeB, args->readB};
  set->formatter = ES_EdgeSink2Mgr_CreateFormatter(&set->sinkConfig, set->pool, set->resolutionX, set->resolutionY,
                                                   args->encoderTable, streams, args->reserved, args->writer,
                                                   SIF_ES_GetTable16(), SIF_ES_GetTable256(), memory, args->device);
  if (!set->formatter) {
    Fail(memory, 179);
    // No stage exists yet that could be destroyed, so pool and set are given back directly. The
    // test repeats this path 3000 times on one heap, which would run out if either stayed behind.
    ES_LinePool_Release(set->pool);
    SIF_Memory_Free(memory, set);
    return nullptr;
  }
  const int32_t inputKind = ES_Encoder_GetInputKind(set->allaConfig.encoderType);
  // An input kind of 0 still gets one line. At width 120 and 4 bytes per pixel, kinds 0 and 1 give
  // 480 bytes and kind 3 gives 1440.
  set->bandBuffer = ES_Buffer_Create(ES_BUFFER_FILE_READER, std::max(inputKind, 1) * set->pageWidth * set->bytesPerPixel,
                                     set->bytesPerPixel, write, memory);
  if (!set->bandBuffer) {
    Fail(memory, 232);
    set->formatter->ops.Destroy(set->formatter);
    SIF_Memory_Free(memory, set);
    return nullptr;
  }
  // The store for the display list's fallback; without it a pass into the
  // store fails, as it must.
  ES_Store_Create(&set->allaConfig, set->pool, set->bandBuffer, set->resolutionX, set->resolutionY, memory,
                  &set->allaFormatter, &set->allaDecoder);
  set->distributor = ES_Distributor_Create(&set->sinkConfig, set->formatter, &set->allaConfig, set->allaFormatter,
                                           set->bandBuffer, set->allaDecoder, set->pool, memory);
  if (!set->distributor) {
    // Everything built so far goes, the store too: its formatter and
    // decoder each hold a reference to the pool.
    ES_EdgeSink2Mgr_Destroy(set);
    return nullptr;
  }
  return set;
}

// Also clears up a set whose distributor could not be made, so the stages are checked one by one.
// A null set is accepted and answers 0.
int32_t ES_EdgeSink2Mgr_Destroy(ES_EdgeSinkSet* set) {
  if (!set) return 0;
  ES_Heap* memory = set->memory;
  if (set->formatter) {
    // A stage without a Destroy entry is reported and passed over; the remaining ones are still
    // destroyed, and the result is 0 all the same.
    if (set->formatter->ops.Destroy) set->formatter->ops.Destroy(set->formatter);
    else Fail(memory, 335);
  }
  if (set->allaFormatter) {
    if (set->allaFormatter->ops.Destroy) set->allaFormatter->ops.Destroy(set->allaFormatter);
    else Fail(memory, 344);
  }
  if (set->bandBuffer) {
    if (set->bandBuffer->ops.Destroy) set->bandBuffer->ops.Destroy(set->bandBuffer);
    else Fail(memory, 353);
  }
  if (set->allaDecoder) {
    if (set->allaDecoder->ops.Destroy) set->allaDecoder->ops.Destroy(set->allaDecoder);
    else Fail(memory, 362);
  }
  ES_Distributor_Destroy(set->distributor);
  SIF_Memory_Free(memory, set);
  return 0;
}

// The three values are passed on uninterpreted. They are pointer-sized because the stage table
// sends the location's address through the first one.
int32_t ES_EdgeSink2Mgr_StartJob(ES_EdgeSinkSet* set, intptr_t a, intptr_t b, intptr_t c) {
  return ES_Distributor_StartJob(set->distributor, a, b, c);
}
int32_t ES_EdgeSink2Mgr_EndJob(ES_EdgeSinkSet* set, intptr_t a, intptr_t b, intptr_t c) {
  return ES_Distributor_EndJob(set->distributor, a, b, c);
}
int32_t ES_EdgeSink2Mgr_StartPage(ES_EdgeSinkSet* set, int32_t flag, intptr_t page) {
  return ES_Distributor_StartPage(set->distributor, flag, page);
}
int32_t ES_EdgeSink2Mgr_EndPage(ES_EdgeSinkSet* set, int32_t a) { return ES_Distributor_EndPage(set->distributor, a); }

ES_EdgeSink2Stage ES_EdgeSink2Mgr_Stage() {
  ES_EdgeSink2Stage stage{};
  // The lambdas capture nothing and so convert to plain function pointers. The others cast the
  // void pointer back unchecked, so it must be one that this entry returned.
  stage.create = [](const ES_EdgeSink2Args* args) -> void* { return ES_EdgeSink2Mgr_Create(args); };
  stage.destroy = [](void* set) { return ES_EdgeSink2Mgr_Destroy(static_cast<ES_EdgeSinkSet*>(set)); };
  stage.startJob = [](void* set, SIF_Location* location, int32_t zero) {
    return ES_EdgeSink2Mgr_StartJob(static_cast<ES_EdgeSinkSet*>(set), reinterpret_cast<intptr_t>(location), zero, 0);
  };
  stage.endJob = [](void* set, int32_t zero) {
    return ES_EdgeSink2Mgr_EndJob(static_cast<ES_EdgeSinkSet*>(set), zero, 0, 0);
  };
  stage.startPage = [](void* set, int32_t useSetA, SIF_PageRecord* record) {
    return ES_EdgeSink2Mgr_StartPage(static_cast<ES_EdgeSinkSet*>(set), useSetA, reinterpret_cast<intptr_t>(record));
  };
  stage.endPage = [](void* set, int32_t argument) {
    return ES_EdgeSink2Mgr_EndPage(static_cast<ES_EdgeSinkSet*>(set), argument);
  };
  // Hands out the distributor itself, so that lines can be drawn into it without passing through
  // the set.
  stage.distributor = [](void* set) -> void* { return static_cast<ES_EdgeSinkSet*>(set)->distributor; };
  return stage;
}
