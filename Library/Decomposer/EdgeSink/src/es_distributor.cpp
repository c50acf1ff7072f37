// The distributor between the renderer and the formatters: it hands out the
// lines of a pass, passes the painted ones on, and sends each pass to the
// main formatter or to the store formatter.
#include <unistd.h>

#include "es_internal.h"

namespace {

// Routes a job's lines from the pool or a stored page to one of two formatters. A job is opened
// and closed on both formatters, while a page selects and releases the main one's plane set;
// inside it, each pass picks the current formatter by its mode. During a pass, GetLine and PutLine
// alternate and share the pending line in the distributor's record. The state is 0 outside a job,
// 1 between passes, 2 in a main pass and 3 in a store pass, and EndPass relies on it to know what
// to release.
constexpr const char* kPath = ES_PATH("EdgeSink\\src", "ES_Distributor");

// A stored header is 32 bytes: these 4, six big-endian values of 4 bytes each, and the 4 of kTail.
constexpr uint8_t kMagic[4] = {0xC2, 0xC0, 0xCF, 0xBB};
constexpr uint8_t kTail[4] = {0x00, 0x00, 0x00, 0xFF};

}  // namespace

ES_Distributor* ES_Distributor_Create(const ES_SinkConfig* mainConfig, ES_Formatter* mainFormatter,
                                      const ES_SinkConfig* storeConfig, ES_Formatter* storeFormatter,
                                      ES_Buffer* input, ES_Stage* decoder, ES_LinePool* pool, ES_Heap* heap) {
  auto* d = ES_New<ES_Distributor>(heap);
  if (!d) {
    ES_Fatal(heap, kPath, 83);
    return nullptr;
  }
  // The configurations are copied, so the caller's need not outlive this call. The formatters,
  // input, decoder and pool are kept as pointers and must outlive the distributor.
  if (mainConfig) d->mainConfig = *mainConfig;
  if (storeConfig) d->storeConfig = *storeConfig;
  d->heap = heap;
  d->pool = pool;
  d->mainFormatter = mainFormatter;
  d->storeFormatter = storeFormatter;
  d->input = input;
  d->decoder = decoder;
  d->current = mainFormatter;
  return d;
}

// Frees the record alone; the formatters, decoder, input and pool stay with the caller. Null is
// accepted.
int32_t ES_Distributor_Destroy(ES_Distributor* d) {
  if (d) SIF_Memory_Free(d->heap, d);
  return 0;
}

int32_t ES_Distributor_StartJob(ES_Distributor* d, intptr_t a, intptr_t b, intptr_t c) {
  d->state = 1;
  if (d->mainFormatter) d->mainFormatter->ops.StartJob(d->mainFormatter, a, b, c);
  // The three job arguments are meant for the main formatter; the store formatter gets zeros.
  if (d->storeFormatter) d->storeFormatter->ops.StartJob(d->storeFormatter, 0, 0, 0);
  return 0;
}

// The main formatter ends first, and its failure returns at once, leaving the store formatter's
// EndJob uncalled. With neither formatter the result is -1.
int32_t ES_Distributor_EndJob(ES_Distributor* d, intptr_t a, intptr_t b, intptr_t c) {
  d->state = 0;
  int32_t result = -1;
  if (d->mainFormatter) {
    result = d->mainFormatter->ops.EndJob(d->mainFormatter, a, b, c);
    if (result != 0) {
      ES_Fatal(d->heap, kPath, 155);
      return result;
    }
  }
  if (d->storeFormatter) {
    result = d->storeFormatter->ops.EndJob(d->storeFormatter, 0, 0, 0);
    if (result != 0) ES_Fatal(d->heap, kPath, 162);
  }
  return result;
}

// Selects the main formatter's plane set for the whole page, across its passes. The store
// formatter's set lasts for one pass instead: BeginPass selects it and EndPass releases it.
int32_t ES_Distributor_StartPage(ES_Distributor* d, int32_t set, intptr_t value) {
  if (!d->mainFormatter) return -1;
  const int32_t r = d->mainFormatter->ops.SelectPlaneSet(d->mainFormatter, set, value);
  if (r != 0) ES_Fatal(d->heap, kPath, 184);
  return r;
}

int32_t ES_Distributor_EndPage(ES_Distributor* d, int32_t value) {
  if (!d->mainFormatter) return -1;
  const int32_t r = d->mainFormatter->ops.ReleasePlaneSet(d->mainFormatter, value);
  if (r != 0) ES_Fatal(d->heap, kPath, 205);
  return r;
}

int32_t ES_Distributor_BeginPass(ES_Distributor* d, int32_t mode, void* workArea, int32_t workSize, int32_t width,
                                 int32_t height, const ES_PlaneFormat* format, ES_FilePair input,
                                 ES_FilePair output, const ES_PageGeometry* geometry) {
  if (mode == 0) {
    if (d->mainFormatter) ES_Formatter_Rebind(d->mainFormatter, d->mainConfig.formatterType);
    d->state = 2;
    d->line = nullptr;
    d->current = d->mainFormatter;
  } else if (mode == 1) {
    if (d->storeFormatter) {
      if (d->storeFormatter->ops.SelectPlaneSet(d->storeFormatter, 0, 0) != 0) ES_Fatal(d->heap, kPath, 253);
      ES_Formatter_Rebind(d->storeFormatter, d->storeConfig.formatterType);
    }
    d->state = 3;
    d->line = nullptr;
    d->current = d->storeFormatter;
  } else {
    // An unknown mode leaves before state, line or current formatter change.
    ES_Fatal(d->heap, kPath, 264);
    return -1;
  }
  // The decoder follows the store configuration in both modes, also when its lines go to the main
  // formatter.
  if (d->decoder) ES_Decoder_Rebind(d->decoder, &d->storeConfig);
  // A first descriptor of -1 means no stored page: the lines come from the pool.
  if (input.first == -1) {
    d->fromDecoder = 0;
  } else {
    d->fromDecoder = 1;
    // The stored page must be the page of this pass: a decoder reading
    // another size would hand out lines of the wrong width or count.
    ES_StoredHeader header{};
    int32_t r = ES_Distributor_ReadStoredHeader(int(input.first), &header);
    if (r == 0 && (header.width != width || header.height != height)) r = -3;
    // The header is read a second time in there. That works because each read seeks to the start
    // first, so the file again stands at byte 32, behind the header.
    if (r == 0) r = d->decoder ? ES_Distributor_OpenStoredPage(d->decoder, input, d->input) : -1;
    if (r != 0) {
      ES_Fatal(d->heap, kPath, 280);
      return r;
    }
  }
  if (!d->current) return -1;
  const int32_t r = d->current->ops.StartPage(d->current, workArea, workSize, width, height, format, input, output,
                                              geometry);
  if (r != 0) ES_Fatal(d->heap, kPath, 301);
  return r;
}

ES_RunLine* ES_Distributor_GetLine(ES_Distributor* d) {
  ES_RunLine* line = d->fromDecoder ? (d->decoder ? d->decoder->ops.GetLine(d->decoder) : nullptr)
                                    : ES_LinePool_GetRunLine(d->pool);
  d->line = line;
  if (!line) ES_Fatal(d->heap, kPath, 403);
  return line;
}

int32_t ES_Distributor_PutLine(ES_Distributor* d) {
  if (!d->current) return -1;
  ES_RunLine* line = d->line;
  // Cleared before the line is passed on, so that one line cannot reach a formatter twice, even
  // when the formatter refuses it.
  d->line = nullptr;
  const int32_t r = d->current->ops.PutLine(d->current, line);
  if (r != 0) ES_Fatal(d->heap, kPath, 429);
  return r;
}

// Closes the source before the formatter, and releases the store's plane set last, after its page
// has ended. A failure of either EndPage returns at once and skips the steps after it.
int32_t ES_Distributor_EndPass(ES_Distributor* d) {
  // Kept because the state goes back to 1 here, while the last step must still know whether this
  // was a store pass.
  const int32_t previous = d->state;
  d->state = 1;
  int32_t result = -1;
  if (d->fromDecoder && d->decoder) {
    result = d->decoder->ops.EndPage(d->decoder);
    if (result != 0) {
      ES_Fatal(d->heap, kPath, 337);
      return result;
    }
    result = d->decoder->ops.ReleasePlaneSet(d->decoder);
  }
  if (d->current) {
    result = d->current->ops.EndPage(d->current);
    if (result != 0) {
      ES_Fatal(d->heap, kPath, 346);
      return result;
    }
  }
  if (previous == 3 && d->storeFormatter) {
    result = d->storeFormatter->ops.ReleasePlaneSet(d->storeFormatter, 0);
    if (result != 0) ES_Fatal(d->heap, kPath, 355);
  }
  return result;
}

// Answers -1 for a failed seek or a wrong start and -2 for a wrong tail. The caller's header is
// filled in only on success.
int32_t ES_Distributor_ReadStoredHeader(int fd, ES_StoredHeader* header) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return -1;
  uint8_t magic[4];
  if (::read(fd, magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) return -1;
  int32_t values[6];
  for (int32_t& v : values) {
    uint8_t b[4];
    // A value cut off by the end of the file becomes 0; the tail then cannot be read either, so
    // the result is -2. The bytes 00 00 00 10 give 16.
    v = ::read(fd, b, 4) == 4 ? int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]) : 0;
  }
  uint8_t tail[4];
  if (::read(fd, tail, 4) != 4 || std::memcmp(tail, kTail, 4) != 0) return -2;
  header->width = values[0];
  header->height = values[1];
  header->format = ES_PlaneFormat{values[2], values[3], values[4], values[5]};
  return 0;
}

// The header is checked before the decoder is touched. The input must be open before the decoder's
// StartPage, which takes its size and format from the header and not from the pass.
int32_t ES_Distributor_OpenStoredPage(ES_Stage* decoder, ES_FilePair input, ES_Buffer* buffer) {
  ES_StoredHeader header{};
  const int fd = int(input.first);
  const int32_t r = ES_Distributor_ReadStoredHeader(fd, &header);
  if (r != 0) return r;
  decoder->ops.SelectPlaneSet(decoder, 0);
  if (!buffer) return -1;
  const int32_t opened = buffer->ops.Open(buffer, nullptr, 0, 0, fd);
  if (opened != 0) return opened;
  return decoder->ops.StartPage(decoder, header.width, header.height, &header.format);
}
