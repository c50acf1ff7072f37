// The three LRLE2 op writers. They share the operation bytes and the
// buffering; each differs in the streams that get the operation bytes and
// each value byte, and in its report lines.
#include "EdgeSink2/Codec2/lrle2/es_lrle2_op_writer.h"

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_streams.h"

namespace {

// Packs LRLE2 operations and pixel values into bytes, one 1 MiB buffer per output stream, and
// hands each buffer to the stream set when it fills or when End runs. Create picks the arrangement
// and allocates the buffers. SelectVariant must then succeed before any Put call, since it sets
// the byte routing, empties the buffers and opens the streams. Write errors are only remembered in
// the writer, so the Put functions return 0 regardless and End reports the failure.
constexpr int32_t kBuffer = 1048576;

struct Arrangement {
  int32_t streams;  // output stream count that chooses it
  const char* path;
  // Line numbers given to ES_Fatal, indexed by stream: full for a buffer that filled up, end for
  // the flush in End.
  int32_t full[5];
  int32_t end[5];
};

constexpr Arrangement kPixel{1, ES_PATH("EdgeSink2\\Codec2", "ES_LRLE2EncodeHuffmanPixelInterleave"),
                             {148, 0, 0, 0, 0}, {355, 0, 0, 0, 0}};
constexpr Arrangement kPlane{4, ES_PATH("EdgeSink2\\Codec2", "ES_LRLE2EncodeHuffmanPlaneInterleave"),
                             {126, 127, 128, 129, 0}, {182, 183, 184, 185, 0}};
constexpr Arrangement kSymSep{5, ES_PATH("EdgeSink2\\Codec2", "ES_LRLE2EncodeHuffmanSymbolSeparation"),
                              {130, 126, 127, 128, 129}, {188, 184, 185, 186, 187}};

struct Variant {
  int32_t tagBits;
  const ES_PlaneFormat* format;
};

struct Writer {
  ES_LRLE2OpWriterOps ops;
  Variant a;
  Variant b;
  int32_t flag;
  int32_t tagBits;
  const ES_PlaneFormat* format;
  int32_t active;
  SIF_StreamSet* streams;
  ES_Heap* memory;
  const Arrangement* arrangement;
  // Buffers really allocated, so that Destroy also works on a writer whose creation stopped
  // halfway.
  int32_t bufferCount;
  uint8_t* buffer[5];
  int32_t fill[5];
  // Where the bytes go: operation bytes to opStreams, value byte j (taken
  // from slot byte source[j]) to stream target[j].
  uint8_t opStreams;
  int32_t valueBytes;
  uint8_t source[4];
  uint8_t target[4];
  bool failed;  // a write failed since SelectVariant: End fails
};

// The cast holds because ops is the first member of Writer, just as it is of ES_LRLE2OpWriter.
Writer* W(ES_LRLE2OpWriter* w) { return reinterpret_cast<Writer*>(w); }

// An empty buffer causes no transfer. A failed one sets the flag and goes on, because the callers
// have no error path of their own.
void Flush(Writer* w, int32_t i, int32_t line) {
  if (w->fill[i] == 0) return;
  if (w->streams->ops->transferOne(w->streams, i, w->buffer[i], w->fill[i]) != 0) {
    ES_Fatal(w->memory, w->arrangement->path, line);
    w->failed = true;
  }
  // The page is lost after a failed write; the buffer keeps its bounds.
  w->fill[i] = 0;
}

// Flushing as soon as the buffer is full keeps fill below kBuffer between calls, so the store
// needs no check before it.
inline void Put(Writer* w, int32_t i, uint8_t byte) {
  w->buffer[i][w->fill[i]++] = byte;
  if (w->fill[i] == kBuffer) Flush(w, i, w->arrangement->full[i]);
}

// Operations go to one stream in most arrangements: both bytes with one
// check when the buffer has room for them.
inline void PutOp(Writer* w, uint8_t b0, uint8_t b1) {
  // Strictly less, so this path can never fill the buffer and needs no flush. At fill 1048574 the
  // pair goes through Put instead, whose second byte triggers the flush.
  if (w->opStreams == 1 && w->fill[0] + 2 < kBuffer) [[likely]] {
    uint8_t* out = w->buffer[0] + w->fill[0];
    out[0] = b0;
    out[1] = b1;
    w->fill[0] += 2;
    return;
  }
  // Bit i of opStreams stands for stream i. With 0x0F each of the four plane streams gets its own
  // copy of both bytes.
  for (int32_t i = 0, m = w->opStreams; m; ++i, m >>= 1) {
    if (!(m & 1)) continue;
    Put(w, i, b0);
    Put(w, i, b1);
  }
}

// Values are 32-bit slots. When every stream they go to has room for all
// of them, the bytes are stored without a check each (one-byte values in
// a loop of their own); otherwise byte by byte, handing over full buffers.
inline void PutValueBytes(Writer* w, int32_t n, const uint8_t* values) {
  // Counts the bytes of all components against each target, which is exact when they share one
  // stream and merely cautious when they don't: 10 CMYK pixels ask for 40 free bytes in each
  // plane, though each receives 10.
  const int32_t total = n * w->valueBytes;
  bool room = true;
  for (int32_t j = 0; j < w->valueBytes; ++j) room = room && w->fill[w->target[j]] + total <= kBuffer;
  if (room && w->valueBytes == 1) {
    uint8_t* out = w->buffer[w->target[0]] + w->fill[w->target[0]];
    const uint8_t* in = values + w->source[0];
    for (int32_t v = 0; v < n; ++v) out[v] = in[4 * v];
    w->fill[w->target[0]] += n;
    // The room test lets a buffer become exactly full, so it must be handed over here to keep fill
    // below kBuffer.
    if (w->fill[w->target[0]] == kBuffer) Flush(w, w->target[0], w->arrangement->full[w->target[0]]);
    return;
  }
  if (room) {
    for (int32_t v = 0; v < n; ++v, values += 4)
      for (int32_t j = 0; j < w->valueBytes; ++j) w->buffer[w->target[j]][w->fill[w->target[j]]++] = values[w->source[j]];
    // When several components share a target, the first flush resets fill to 0 and the later turns
    // of the loop find nothing to do.
    for (int32_t j = 0; j < w->valueBytes; ++j)
      if (w->fill[w->target[j]] == kBuffer) Flush(w, w->target[j], w->arrangement->full[w->target[j]]);
    return;
  }
  for (int32_t v = 0; v < n; ++v, values += 4)
    for (int32_t j = 0; j < w->valueBytes; ++j) Put(w, w->target[j], values[w->source[j]]);
}

// Returns -1, with the streams unopened, for nonzero tag bits or a colour model the arrangement
// can't carry. The variant fields are already changed by then.
int32_t SelectVariant(ES_LRLE2OpWriter* base, int32_t flag) {
  Writer* w = W(base);
  const Variant& v = flag ? w->a : w->b;
  w->flag = flag;
  w->tagBits = v.tagBits;
  w->format = v.format;
  if (v.tagBits != 0) return -1;
  const int32_t model = v.format->colorMode;
  const int32_t kind = w->arrangement->streams;
  const bool gray = model == 0 || model == 1;
  int32_t active = 0;
  w->opStreams = 1;
  if (gray) {
    w->valueBytes = 1;
    w->source[0] = 0;
    // With symbol separation stream 0 holds operations only, so gray values go to stream 1 and two
    // streams are in use. Otherwise they follow their operations in stream 0.
    w->target[0] = kind == 5 ? 1 : 0;
    active = kind == 5 ? 2 : 1;
  } else if (model == 4) {
    w->valueBytes = 4;
    for (uint8_t j = 0; j < 4; ++j) {
      w->source[j] = j;
      // Component j goes to stream 0 when interleaved by pixel, to stream j with four planes, and
      // to stream j + 1 when stream 0 is kept for operations.
      w->target[j] = kind == 1 ? 0 : kind == 4 ? j : uint8_t(j + 1);
    }
    active = kind == 1 ? 1 : kind == 4 ? 4 : 5;
    if (kind == 4) w->opStreams = 0x0F;
  } else if ((model == 2 || model == 3) && kind == 1) {
    const int32_t layout = v.format->extraPosition;
    if (layout != 1 && layout != 2) return -1;
    w->valueBytes = 3;
    for (uint8_t j = 0; j < 3; ++j) {
      // Skips the slot's unused byte: position 1 takes bytes 1 to 3, position 2 takes bytes 0 to
      // 2.
      w->source[j] = uint8_t(layout == 1 ? j + 1 : j);
      w->target[j] = 0;
    }
    active = 1;
  } else {
    return -1;
  }
  w->active = active;
  w->failed = false;
  for (int32_t i = 0; i < w->bufferCount; ++i) w->fill[i] = 0;
  w->streams->ops->setInUse(w->streams, active);
  w->streams->ops->openAll(w->streams);
  return 0;
}

int32_t End(ES_LRLE2OpWriter* base) {
  Writer* w = W(base);
  const int32_t inUse = w->streams->ops->inUse(w->streams);
  for (int32_t i = 0; i < w->active; ++i) {
    // The flag is cleared around the flush so that now tells of this stream's last write alone,
    // then merged back. An earlier failure thus doesn't stop the closing but still makes the
    // result -1.
    const bool before = w->failed;
    w->failed = false;
    Flush(w, i, w->arrangement->end[i]);
    const bool now = w->failed;
    w->failed = before || now;
    // One stream: give up at once, the streams stay open.
    if (now && w->arrangement->streams == 1) return -1;
  }
  if (w->streams->ops->closeAll(w->streams) != 0) return -1;
  if (w->arrangement->streams != 1 && inUse != w->active) return -1;
  return w->failed ? -1 : 0;
}

// Only literals carry values; for other kinds the pointer isn't read. A literal run of 300 has n =
// 299 and gives the bytes 5 * 32 + 24 + 1 = 185 and 43. Counts up to 2048 fit the three high bits.
int32_t PutRun(ES_LRLE2OpWriter* base, int32_t kind, int32_t count, const uint8_t* values) {
  Writer* w = W(base);
  const ES_LRLE2Op op = ES_LRLE2_RunOp(kind, count);
  PutOp(w, op.first, op.second);
  if (kind == ES_LRLE2_LITERAL) PutValueBytes(w, count, values);
  return 0;
}

// Each count must be 1 to 32 to fit its five bits. Kind 0 with 10 and kind 5 with 3 give 20 + 1 =
// 21 and 1 * 32 + 2 = 34. The values follow in the order of the two runs.
int32_t PutPair(ES_LRLE2OpWriter* base, int32_t kind1, int32_t count1, const uint8_t* values1, int32_t kind2,
                int32_t count2, const uint8_t* values2) {
  Writer* w = W(base);
  const ES_LRLE2Op op = ES_LRLE2_PairOp(kind1, count1, kind2, count2);
  PutOp(w, op.first, op.second);
  if (kind1 == ES_LRLE2_LITERAL) PutValueBytes(w, count1, values1);
  if (kind2 == ES_LRLE2_LITERAL) PutValueBytes(w, count2, values2);
  return 0;
}

// The total must be 1 to 256, as total - 1 fills one byte. No values are written here; they come
// through PutValues.
int32_t PutPattern(ES_LRLE2OpWriter* base, int32_t code, int32_t total) {
  const ES_LRLE2Op op = ES_LRLE2_PatternOp(code, total);
  PutOp(W(base), op.first, op.second);
  return 0;
}

int32_t PutValues(ES_LRLE2OpWriter* base, int32_t n, const uint8_t* values) {
  PutValueBytes(W(base), n, values);
  return 0;
}

// Frees the buffers and the writer without flushing; the stream set is left alone.
int32_t Destroy(ES_LRLE2OpWriter* base) {
  Writer* w = W(base);
  ES_Heap* memory = w->memory;
  for (int32_t i = 0; i < w->bufferCount; ++i) SIF_Memory_Free(memory, w->buffer[i]);
  SIF_Memory_Free(memory, w);
  return 0;
}

}  // namespace

bool ES_LRLE2OpWriter_Direct(ES_LRLE2OpWriter* base, int32_t bytes, ES_LRLE2Direct* direct) {
  Writer* w = W(base);
  if (w->opStreams != 1 || w->valueBytes != 1) return false;
  const int32_t t = w->target[0];
  // Short of the block, so that the buffers fill where the byte-wise
  // writes would fill them.
  if (w->fill[0] + bytes >= kBuffer || w->fill[t] + bytes >= kBuffer) return false;
  *direct = {w->buffer[0] + w->fill[0], w->buffer[t] + w->fill[t], w->source[0], t == 0};
  return true;
}

// Nothing is flushed, as Direct left room to spare. No Put may come between the two calls, because
// fill is overwritten from the pointers. For a shared stream op alone marks the end, and value is
// ignored.
void ES_LRLE2OpWriter_Commit(ES_LRLE2OpWriter* base, const ES_LRLE2Direct& direct) {
  Writer* w = W(base);
  const int32_t t = w->target[0];
  if (direct.shared) {
    w->fill[0] = int32_t(direct.op - w->buffer[0]);
    return;
  }
  w->fill[0] = int32_t(direct.op - w->buffer[0]);
  w->fill[t] = int32_t(direct.value - w->buffer[t]);
}

ES_LRLE2OpWriter* ES_LRLE2EncodeHuffman_Create(int32_t, int32_t tagWordA, const ES_PlaneFormat* formatA,
                                               const ES_OutputLayout* layoutA, int32_t, int32_t tagWordB,
                                               const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                               SIF_StreamSet* streams, const uint8_t*, ES_Heap* memory) {
  // Both variants use the same buffers and arrangement, so their stream counts must agree.
  if (!layoutA || !layoutB || !streams || layoutA->streams != layoutB->streams) return nullptr;
  const Arrangement* arrangement = layoutA->streams == 1   ? &kPixel
                                   : layoutA->streams == 4 ? &kPlane
                                   : layoutA->streams == 5 ? &kSymSep
                                                           : nullptr;
  if (!arrangement) return nullptr;
  auto* w = ES_New<Writer>(memory);
  if (!w) return nullptr;
  w->ops = ES_LRLE2OpWriterOps{
      .SelectVariant = SelectVariant,
      .End = End,
      .PutRun = PutRun,
      .PutPair = PutPair,
      .PutPattern = PutPattern,
      .PutValues = PutValues,
      .Destroy = Destroy,
  };
  w->a = {ES_TagBits(tagWordA), formatA};
  w->b = {ES_TagBits(tagWordB), formatB};
  w->flag = ES_NO_VARIANT;
  w->streams = streams;
  w->memory = memory;
  w->arrangement = arrangement;
  for (int32_t i = 0; i < arrangement->streams; ++i) {
    w->buffer[i] = static_cast<uint8_t*>(SIF_Memory_Alloc(memory, kBuffer));
    if (!w->buffer[i]) {
      // Limits Destroy to the buffers obtained so far: if the third fails, i is 2 and buffers 0
      // and 1 are freed.
      w->bufferCount = i;
      Destroy(reinterpret_cast<ES_LRLE2OpWriter*>(w));
      return nullptr;
    }
  }
  w->bufferCount = arrangement->streams;
  return reinterpret_cast<ES_LRLE2OpWriter*>(w);
}
