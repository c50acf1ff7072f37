// The ALLA2 page formatter (formatter type 0x6100).
#include "EdgeSink/src/es_internal.h"
#include "es_page_formatter2.h"

namespace {

// Supplies what is particular to ALLA2, the file extensions and a 16-byte page header, and bundles
// both with the encoder type in one constant record. Creation and configuration check pass that
// record to the shared page formatter, which does the rest.
constexpr const char* kExtensions[10] = {"ala", "al2", "al2", "al2", "al2", "i", "0", "1", "2", "3"};

// C2 C0 CF BA, width, height, 0, pixel size in bits; none with five streams.
int32_t Header(int32_t streams, int32_t model, bool tag, int32_t width, int32_t height, uint8_t bytes[16],
               bool* toAll) {
  int32_t bits = 0;
  const bool oneComponent = model == 0 || model == 1;
  const bool rgb = model == 2 || model == 3;
  if (streams == 1) {
    // With one stream the size covers the whole pixel: model 2 gives 24 bits, or 32 with a tag.
    // Model 4 is 32 either way.
    if (oneComponent) bits = tag ? 16 : 8;
    else if (rgb) bits = tag ? 32 : 24;
    else if (model == 4) bits = 32;
    else return ES_PAGE_HEADER_REFUSED;
  } else if (streams == 4) {
    // With four streams the size is 8 or 16 bits, and models 2 and 3 are refused.
    if (oneComponent || model == 4) bits = tag ? 16 : 8;
    else return ES_PAGE_HEADER_REFUSED;
  } else if (streams == 5) {
    return oneComponent || model == 4 ? ES_PAGE_HEADER_NONE : ES_PAGE_HEADER_REFUSED;
  } else {
    // Other stream counts go without a header whatever the model. Bytes and toAll are written only
    // when a header is made.
    return ES_PAGE_HEADER_NONE;
  }
  const uint8_t magic[4] = {0xC2, 0xC0, 0xCF, 0xBA};
  std::memcpy(bytes, magic, 4);
  // High byte first: a width of 600 is stored as 00 00 02 58.
  ES_PutBE32(bytes + 4, uint32_t(width));
  ES_PutBE32(bytes + 8, uint32_t(height));
  bytes[12] = bytes[13] = 0;
  bytes[14] = uint8_t(bits >> 8);
  bytes[15] = uint8_t(bits);
  *toAll = true;
  return ES_PAGE_HEADER_MADE;
}

constexpr ES_PageFormatter2Kind kKind{ES_ENCODER2_ALLA2, ES_PATH("EdgeSink2\\src", "ES_EdgeSink2ALLA"), "ALLA2",
                                      kExtensions, Header};

}  // namespace

// The two unnamed parameters are the resolutions; they are accepted to match the call and not
// passed on.
ES_Formatter2* ES_EdgeSink2ALLA_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t, int32_t,
                                       const int32_t* layouts, SIF_StreamSet* writeStreams,
                                       SIF_StreamSet* readStreams, SIF_StreamSet* spareWrite,
                                       SIF_StreamSet* spareRead, void* spareStream, SIF_OutputWriter* writer,
                                       const uint8_t* table16, const uint8_t* table256, ES_Heap* memory) {
  return ES_PageFormatter2_Create(&kKind, config, pool, layouts,
                                  writeStreams, readStreams, spareWrite, spareRead, spareStream, writer, table16,
                                  table256, memory);
}

int32_t ES_EdgeSink2ALLA_CheckConfig(const ES_SinkConfig* config, ES_Heap* memory) {
  return ES_PageFormatter2_CheckConfig(&kKind, config, memory);
}
