// The store of a sink: the ALLA formatter that keeps the pages a fallback
// renders, and the ALLA decoder that reads them back.
#include "es_internal.h"

int32_t ES_Store_Create(const ES_SinkConfig* config, ES_LinePool* pool, ES_Buffer* input, int32_t resolutionX,
                        int32_t resolutionY, ES_Heap* heap, ES_Formatter** formatter, ES_Stage** decoder) {
  *formatter = nullptr;
  *decoder = nullptr;
  if (config->formatterType != ES_FORMATTER_ALLA || config->encoderType != ES_ENCODER_ALLA) return -1;
  // Each takes a reference to the pool, which its Destroy drops.
  ES_LinePool_AddRef(pool);
  *formatter = ES_Formatter_Create(config, pool, 0, nullptr, resolutionX, resolutionY, heap);
  if (!*formatter) {
    ES_LinePool_Release(pool);
    return -1;
  }
  const ES_PlaneSet& a = config->setA;
  const ES_PlaneSet& b = config->setB;
  ES_LinePool_AddRef(pool);
  *decoder = ES_ALLADecoder_Create(a.depth, a.extra, &a.format, b.depth, b.extra, &b.format, pool, input, nullptr,
                                   heap);
  if (!*decoder) {
    ES_LinePool_Release(pool);
    (*formatter)->ops.Destroy(*formatter);
    *formatter = nullptr;
    return -1;
  }
  return 0;
}
