// The LRLE2 page formatter (formatter type 0x6101).
#include "EdgeSink/src/es_internal.h"
#include "es_page_formatter2.h"

namespace {

// Describes LRLE2 to the shared page formatter and leaves the rest of the work to it: creation and
// the configuration check both forward with kLrleKind. At each image start the shared code calls
// LrleHeader through that record, with the number of streams in use, and goes by its answer and
// toAll.
constexpr const char* kLrleExtensions[10] = {"lrl", "lr2", "lr2", "lr2", "lr2", "i", "0", "1", "2", "3"};

// Width, height, pixel size in bytes, 0; with five streams the size 8 in
// stream 0 only.
int32_t LrleHeader(int32_t streams, int32_t model, bool tag, int32_t width, int32_t height, uint8_t bytes[16],
                   bool* toAll) {
  int32_t size = 0;
  const bool oneComponent = model == 0 || model == 1;
  const bool rgb = model == 2 || model == 3;
  *toAll = true;
  if (streams == 1) {
    // A tag adds one byte to the pixel for models 0 to 3; model 4 in one stream stays at 4 with or
    // without it.
    if (oneComponent) size = tag ? 2 : 1;
    else if (rgb) size = tag ? 4 : 3;
    else if (model == 4) size = 4;
    else return ES_PAGE_HEADER_REFUSED;
  } else if (streams == 4) {
    // Size counts a single component here, so model 4 gives 1, or 2 with a tag.
    if (oneComponent || model == 4) size = tag ? 2 : 1;
    else return ES_PAGE_HEADER_REFUSED;
  } else if (streams == 5) {
    if (!oneComponent && model != 4) return ES_PAGE_HEADER_REFUSED;
    size = 8;
    *toAll = false;
  } else {
    return ES_PAGE_HEADER_NONE;
  }
  // Big-endian: a 60 by 40 page of size 1 becomes 0 0 0 60, 0 0 0 40, 0 0 0 1, 0 0 0 0.
  ES_PutBE32(bytes, uint32_t(width));
  ES_PutBE32(bytes + 4, uint32_t(height));
  ES_PutBE32(bytes + 8, uint32_t(size));
  ES_PutBE32(bytes + 12, 0);
  return ES_PAGE_HEADER_MADE;
}

constexpr ES_PageFormatter2Kind kLrleKind{ES_ENCODER2_LRLE2, ES_PATH("EdgeSink2\\src", "ES_EdgeSink2LRLE"), "LRLE2",
                                          kLrleExtensions, LrleHeader};

}  // namespace

ES_Formatter2* ES_EdgeSink2LRLE_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t, int32_t,
                                       const int32_t* layouts, SIF_StreamSet* writeStreams,
                                       SIF_StreamSet* readStreams, SIF_StreamSet* spareWrite,
                                       SIF_StreamSet* spareRead, void* spareStream, SIF_OutputWriter* writer,
                                       const uint8_t* table16, const uint8_t* table256, ES_Heap* memory) {
  return ES_PageFormatter2_Create(&kLrleKind, config, pool, layouts,
                                  writeStreams, readStreams, spareWrite, spareRead, spareStream, writer, table16,
                                  table256, memory);
}

int32_t ES_EdgeSink2LRLE_CheckConfig(const ES_SinkConfig* config, ES_Heap* memory) {
  return ES_PageFormatter2_CheckConfig(&kLrleKind, config, memory);
}
